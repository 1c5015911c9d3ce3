"""A screenshot backend for xdg-desktop-portal that refuses every request, as a desktop does when
the user says no: owns org.freedesktop.impl.portal.desktop.lumzotest and answers Screenshot (and the access
dialog, which the frontend wants beside it) with response 2. The frontend uses it when XDG_DESKTOP_PORTAL_DIR names a folder whose only .portal
file is this backend's (see test_wayland_capture.py).

Run with the system Python, which has the GObject bindings.
"""

import signal

from gi.repository import Gio, GLib

NAME = "org.freedesktop.impl.portal.desktop.lumzotest"
PORTAL_FILE = f"""[portal]
DBusName={NAME}
Interfaces=org.freedesktop.impl.portal.Screenshot;org.freedesktop.impl.portal.Access;
UseIn=sway;KDE;
"""
NODE = Gio.DBusNodeInfo.new_for_xml("""
<node>
  <interface name="org.freedesktop.impl.portal.Access">
    <method name="AccessDialog">
      <arg type="o" name="handle" direction="in"/>
      <arg type="s" name="app_id" direction="in"/>
      <arg type="s" name="parent_window" direction="in"/>
      <arg type="s" name="title" direction="in"/>
      <arg type="s" name="subtitle" direction="in"/>
      <arg type="s" name="body" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="u" name="response" direction="out"/>
      <arg type="a{sv}" name="results" direction="out"/>
    </method>
  </interface>
  <interface name="org.freedesktop.impl.portal.Screenshot">
    <method name="Screenshot">
      <arg type="o" name="handle" direction="in"/>
      <arg type="s" name="app_id" direction="in"/>
      <arg type="s" name="parent_window" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="u" name="response" direction="out"/>
      <arg type="a{sv}" name="results" direction="out"/>
    </method>
    <method name="PickColor">
      <arg type="o" name="handle" direction="in"/>
      <arg type="s" name="app_id" direction="in"/>
      <arg type="s" name="parent_window" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="u" name="response" direction="out"/>
      <arg type="a{sv}" name="results" direction="out"/>
    </method>
    <property name="version" type="u" access="read"/>
  </interface>
</node>""")


def call(connection, sender, path, interface, method, parameters, invocation):
    invocation.return_value(GLib.Variant("(ua{sv})", (2, {})))


def get_property(connection, sender, path, interface, name):
    return GLib.Variant("u", 2)


if __name__ == "__main__":
    import sys
    if sys.argv[1:] == ["--portal-file"]:
        print(PORTAL_FILE, end="")
        sys.exit(0)
    loop = GLib.MainLoop()
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    for interface in NODE.interfaces:
        bus.register_object("/org/freedesktop/portal/desktop", interface, call, get_property, None)
    Gio.bus_own_name_on_connection(bus, NAME, Gio.BusNameOwnerFlags.NONE, None, None)
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, lambda: (loop.quit(), False)[1])
    loop.run()
