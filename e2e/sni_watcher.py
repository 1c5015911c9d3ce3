"""A minimal StatusNotifierWatcher that is also its host, for the end-to-end tests.

Owns org.kde.StatusNotifierWatcher on the session bus, says a host is registered, and for each
item that registers writes one JSON line to standard output: the item's bus name and path, its
Id, Title, IconName, ToolTip title, and its menu as the host would list it (label, type,
enabled, visible, submenu children), read with com.canonical.dbusmenu GetLayout.

Run with the system Python, which has the GObject bindings:  /usr/bin/python3 sni_watcher.py
"""

import json
import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

WATCHER = "org.kde.StatusNotifierWatcher"
XML = """
<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
  </interface>
</node>
"""

items = []


def item_property(bus, name, path, prop):
    try:
        reply = bus.call_sync(name, path, "org.freedesktop.DBus.Properties", "Get",
                              GLib.Variant("(ss)", ("org.kde.StatusNotifierItem", prop)),
                              GLib.VariantType("(v)"), Gio.DBusCallFlags.NONE, 5000, None)
        return reply.unpack()[0]
    except GLib.Error:
        return None


def menu_rows(node):
    _id, props, children = node
    row = {
        "label": props.get("label", ""),
        "type": props.get("type", "standard"),
        "enabled": props.get("enabled", True),
        "visible": props.get("visible", True),
    }
    if children:
        row["children"] = [menu_rows(child) for child in children]
    return row


def describe(bus, name, path):
    menu_path = item_property(bus, name, path, "Menu")
    rows = []
    if menu_path and menu_path != "/NO_DBUSMENU":
        bus.call_sync(name, menu_path, "com.canonical.dbusmenu", "AboutToShow", GLib.Variant("(i)", (0,)),
                      None, Gio.DBusCallFlags.NONE, 5000, None)
        reply = bus.call_sync(name, menu_path, "com.canonical.dbusmenu", "GetLayout",
                              GLib.Variant("(iias)", (0, -1, [])), None, Gio.DBusCallFlags.NONE, 5000, None)
        _revision, layout = reply.unpack()
        rows = menu_rows(layout).get("children", [])
    tooltip = item_property(bus, name, path, "ToolTip")
    return {
        "service": name,
        "path": path,
        "id": item_property(bus, name, path, "Id"),
        "title": item_property(bus, name, path, "Title"),
        "icon_name": item_property(bus, name, path, "IconName"),
        "tooltip": tooltip[2] if tooltip else None,
        "menu_path": menu_path,
        "menu": rows,
    }


def on_call(bus, sender, _path, _iface, method, params, invocation):
    if method == "RegisterStatusNotifierItem":
        (service,) = params.unpack()
        # An item names its bus name, or just its object path on the caller's connection.
        name, path = (sender, service) if service.startswith("/") else (service, "/StatusNotifierItem")
        items.append(f"{name}{path}")
        invocation.return_value(None)
        bus.emit_signal(None, "/StatusNotifierWatcher", WATCHER, "StatusNotifierItemRegistered",
                        GLib.Variant("(s)", (f"{name}{path}",)))
        # Read the item once its registration call has returned.
        GLib.timeout_add(300, lambda: report(bus, name, path))
    else:
        invocation.return_value(None)


def report(bus, name, path):
    try:
        print(json.dumps(describe(bus, name, path)), flush=True)
    except GLib.Error as e:
        print(json.dumps({"service": name, "error": e.message}), flush=True)
    return False


def on_get(_bus, _sender, _path, _iface, prop):
    if prop == "RegisteredStatusNotifierItems":
        return GLib.Variant("as", items)
    if prop == "IsStatusNotifierHostRegistered":
        return GLib.Variant("b", True)
    if prop == "ProtocolVersion":
        return GLib.Variant("i", 0)
    return None


def main():
    loop = GLib.MainLoop()
    node = Gio.DBusNodeInfo.new_for_xml(XML)

    def on_bus(bus, _name):
        bus.register_object("/StatusNotifierWatcher", node.interfaces[0], on_call, on_get, None)

    def on_name(_bus, _name):
        print(json.dumps({"watcher": "ready"}), flush=True)

    def on_lost(_bus, _name):
        print(json.dumps({"watcher": "lost"}), flush=True)
        loop.quit()

    Gio.bus_own_name(Gio.BusType.SESSION, WATCHER, Gio.BusNameOwnerFlags.NONE, on_bus, on_name, on_lost)
    loop.run()


if __name__ == "__main__":
    sys.exit(main())
