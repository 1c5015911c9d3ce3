"""Reads the open menu of a program through the accessibility bus, as a screen reader would.

Run with the system Python (it needs the GObject bindings of the accessibility library). It
moves the menu's keyboard selection one row down, catches the focus event of that row, and
prints as JSON every row of the menu that holds it: name, role, states and screen rectangle.
Usage: a11y_menu.py [KEY]   (the key that moves the selection; Down by default)
"""

import json
import subprocess
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

KEY = sys.argv[1] if len(sys.argv) > 1 else "Down"
STATES = {"enabled": Atspi.StateType.ENABLED, "visible": Atspi.StateType.VISIBLE,
          "showing": Atspi.StateType.SHOWING, "checked": Atspi.StateType.CHECKED}
result = {}


def describe(node):
    states = node.get_state_set()
    row = {"name": node.get_name(), "role": node.get_role_name()}
    row.update({key: states.contains(value) for key, value in STATES.items()})
    try:
        row["keys"] = node.get_key_binding(0) if node.get_n_actions() else ""
    except GLib.Error:
        row["keys"] = ""
    try:
        box = node.get_extents(Atspi.CoordType.SCREEN)
        row["rect"] = [box.x, box.y, box.width, box.height]
    except GLib.Error:
        row["rect"] = None
    return row


def on_focus(event):
    if result or not event.detail1:
        return
    source = event.source
    if source.get_role_name() not in ("menu item", "check menu item", "menu"):
        return
    menu = source.get_parent()
    result["focused"] = source.get_name()
    result["menu"] = menu.get_name()
    result["rows"] = [describe(menu.get_child_at_index(i)) for i in range(menu.get_child_count())]
    Atspi.event_quit()


def press():
    subprocess.run(["xdotool", "key", KEY], check=False)
    return False


def give_up():
    Atspi.event_quit()
    return False


listener = Atspi.EventListener.new(on_focus)
listener.register("object:state-changed:focused")
GLib.timeout_add(300, press)
GLib.timeout_add(5000, give_up)
Atspi.event_main()
print(json.dumps(result, ensure_ascii=False))
