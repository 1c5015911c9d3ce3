#!/usr/bin/env python3
"""Takes the AppStream screenshots with the real program on a private X server.

  LUMZO_BIN=build/bin/lumzo python3 data/screenshots/take.py [LANG]

Writes menu.png (the tray menu, open) and editor.png (a capture with markup) beside this file,
in English unless LANG says otherwise. Needs what the end-to-end tests need.
"""

import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "e2e"))
from harness import Desktop, wait_until  # noqa: E402


def crop(desktop, box, target):
    shot = desktop.screenshot(os.path.join(desktop.home, "screen.png"))
    x, y, w, h = box
    subprocess.run(["convert", shot, "-crop", f"{w}x{h}+{x}+{y}", "+repage", target], check=True)


def main(lang="en_US.UTF-8"):
    env = {"LANG": lang, "LANGUAGE": lang.split(".")[0]}
    wallpaper = None
    with Desktop(width=1280, height=800, extra_env=env) as desktop:
        # Something to capture: a few coloured windows on a plain desktop.
        wallpaper = os.path.join(desktop.home, "wallpaper.png")
        subprocess.run(["convert", "-size", "1280x800", "gradient:#3b4a63-#1c2230", wallpaper], check=True)
        desktop.run(["display", "-window", "root", wallpaper], check=False, timeout=30)
        desktop.start_lumzo()
        icon = int(wait_until(lambda: desktop.xdotool("search", "--classname", "lumzo", check=False),
                              what="the tray icon").split()[0])
        time.sleep(0.8)
        desktop.xdotool("mousemove", "--window", icon, 8, 8)
        desktop.xdotool("click", 1)
        menu = wait_until(lambda: [w for w in desktop.windows(".", pid=desktop.lumzo.pid)
                                   if desktop.geometry(w)[3] > 200], what="the open menu")[0]
        time.sleep(0.8)
        x, y, w, h = desktop.geometry(menu)
        left = max(0, x - 40)
        crop(desktop, (left, 0, min(1280 - left, w + 80), min(800, y + h + 40)), os.path.join(HERE, "menu.png"))
        desktop.xdotool("key", "Escape")
        time.sleep(0.5)

        # A window with some text, so the capture shows something worth marking up.
        desktop._spawn(["xterm", "-geometry", "72x16+260+170", "-fa", "DejaVu Sans Mono", "-fs", "13",
                        "-bg", "#fdfdfd", "-fg", "#202020", "-e", "sh", "-c",
                        "printf '$ make test\\n\\n  412 tests passed, 0 failed\\n\\n"
                        "$ lumzo --read-code ticket.png\\n  https://example.org/t/8841\\n'; sleep 600"], "xterm")
        wait_until(lambda: desktop.windows("xterm|sh"), what="the text window")
        time.sleep(1.0)
        desktop.run([os.environ.get("LUMZO_BIN", "lumzo"), "--capture-screen"], check=False, timeout=30)
        editor = wait_until(lambda: desktop.editor_windows(), timeout=20, what="the editor")[0]
        desktop.xdotool("windowactivate", "--sync", editor)
        time.sleep(0.8)
        ex, ey, ew, eh = desktop.geometry(editor)
        desktop.drag(ex + ew // 3, ey + eh // 3, ex + ew // 2, ey + eh // 2, settle=0.3)       # an arrow
        desktop.key("r")
        desktop.drag(ex + ew // 2 + 20, ey + eh // 2 - 60, ex + 3 * ew // 4, ey + 2 * eh // 3, settle=0.3)
        desktop.key("c")
        desktop.drag(ex + ew // 4, ey + 2 * eh // 3, ex + ew // 4 + 1, ey + 2 * eh // 3 + 1, settle=0.3)
        time.sleep(0.5)
        desktop.run(["import", "-window", str(editor), os.path.join(HERE, "editor.png")], timeout=30)
        desktop.key("ctrl+d")


if __name__ == "__main__":
    main(*sys.argv[1:2])
