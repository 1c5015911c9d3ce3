"""A small desktop-portal client for the Wayland end-to-end tests: prints one JSON line.

  portal_client.py screenshot
      Screenshot portal, non-interactive: {"response": 0, "uri": "file:///..."} (response 1 or 2
      when refused or failed).
  portal_client.py screencast FRAMES [TIMEOUT]
      ScreenCast portal: a session on one monitor, started, its PipeWire remote opened, and FRAMES
      buffers pulled from the stream with gst-launch-1.0 pipewiresrc. Prints the stream's node,
      size, the negotiated caps, the setup time (to the PipeWire fd) and the time the frames took.
  portal_client.py shortcuts-interface
      {"version": N} of org.freedesktop.portal.GlobalShortcuts (null when absent).

Run with the system Python, which has the GObject bindings:  /usr/bin/python3 portal_client.py ...
"""

import json
import os
import re
import subprocess
import sys
import time

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

PORTAL = "org.freedesktop.portal.Desktop"
PORTAL_PATH = "/org/freedesktop/portal/desktop"


class Portal:
    def __init__(self):
        self.bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        self.sender = self.bus.get_unique_name()[1:].replace(".", "_")
        self.counter = 0

    def token(self):
        self.counter += 1
        return f"lumzo_e2e_{os.getpid()}_{self.counter}"

    def request(self, interface, method, args_before_options, options, signature, timeout=30):
        """Calls a portal method whose answer comes as Request.Response; returns (code, results)."""
        token = self.token()
        path = f"/org/freedesktop/portal/desktop/request/{self.sender}/{token}"
        answer = {}
        loop = GLib.MainLoop()

        def on_response(_bus, _sender, _path, _iface, _signal, params):
            answer["code"], answer["results"] = params.unpack()
            loop.quit()

        sub = self.bus.signal_subscribe(PORTAL, "org.freedesktop.portal.Request", "Response", path, None,
                                        Gio.DBusSignalFlags.NO_MATCH_RULE, on_response)
        options = dict(options)
        options["handle_token"] = GLib.Variant("s", token)
        self.bus.call_sync(PORTAL, PORTAL_PATH, interface, method,
                           GLib.Variant(signature, (*args_before_options, options)), None,
                           Gio.DBusCallFlags.NONE, timeout * 1000, None)
        GLib.timeout_add_seconds(timeout, loop.quit)
        loop.run()
        self.bus.signal_unsubscribe(sub)
        if "code" not in answer:
            raise SystemExit(f"no Response to {interface}.{method} within {timeout} s")
        return answer["code"], answer["results"]

    def property(self, interface, name):
        try:
            value = self.bus.call_sync(PORTAL, PORTAL_PATH, "org.freedesktop.DBus.Properties", "Get",
                                       GLib.Variant("(ss)", (interface, name)), None, Gio.DBusCallFlags.NONE,
                                       10000, None)
            return value.unpack()[0]
        except GLib.Error:
            return None


def screenshot(portal):
    code, results = portal.request("org.freedesktop.portal.Screenshot", "Screenshot", ("",),
                                   {"interactive": GLib.Variant("b", False)}, "(sa{sv})")
    return {"response": code, "uri": results.get("uri")}


def screencast(portal, frames, timeout):
    iface = "org.freedesktop.portal.ScreenCast"
    started = time.monotonic()
    code, results = portal.request(iface, "CreateSession", (),
                                   {"session_handle_token": GLib.Variant("s", portal.token())}, "(a{sv})")
    if code != 0:
        return {"step": "CreateSession", "response": code}
    session = results["session_handle"]
    code, _ = portal.request(iface, "SelectSources", (session,),
                             {"types": GLib.Variant("u", 1), "multiple": GLib.Variant("b", False)}, "(oa{sv})")
    if code != 0:
        return {"step": "SelectSources", "response": code}
    code, results = portal.request(iface, "Start", (session, ""), {}, "(osa{sv})")
    if code != 0:
        return {"step": "Start", "response": code}
    node, props = results["streams"][0]
    reply, fds = portal.bus.call_with_unix_fd_list_sync(
        PORTAL, PORTAL_PATH, iface, "OpenPipeWireRemote", GLib.Variant("(oa{sv})", (session, {})), None,
        Gio.DBusCallFlags.NONE, 10000, None, None)
    fd = fds.get(reply.unpack()[0])
    setup = time.monotonic() - started
    begun = time.monotonic()
    gst = subprocess.run(["gst-launch-1.0", "-v", "pipewiresrc", f"fd={fd}", f"path={node}",
                          f"num-buffers={frames}", "!", "video/x-raw", "!", "fakesink"],
                         pass_fds=(fd,), capture_output=True, text=True, timeout=timeout)
    elapsed = time.monotonic() - begun
    caps = re.findall(r"caps = (video/x-raw[^\n]*)", gst.stdout)
    return {"response": 0, "node": node, "size": list(props.get("size", ())), "setup_seconds": setup,
            "frames": frames if gst.returncode == 0 else 0, "seconds": elapsed, "gst_status": gst.returncode,
            "caps": caps[-1] if caps else None, "gst_output": gst.stdout[-2000:] + gst.stderr[-2000:]}


def main(argv):
    portal = Portal()
    if argv[1] == "screenshot":
        answer = screenshot(portal)
    elif argv[1] == "screencast":
        answer = screencast(portal, int(argv[2]), float(argv[3]) if len(argv) > 3 else 30.0)
    elif argv[1] == "shortcuts-interface":
        answer = {"version": portal.property("org.freedesktop.portal.GlobalShortcuts", "version")}
    else:
        raise SystemExit(__doc__)
    print(json.dumps(answer))


if __name__ == "__main__":
    main(sys.argv)
