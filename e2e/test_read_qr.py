"""Reading codes on screen as a user does: `--read-qr`, a drag over the code, the panel."""

import os
import stat
import subprocess
import time

from harness import LumzoTestCase, wait_until

HERE = os.path.dirname(os.path.abspath(__file__))
CODES = os.path.join(HERE, "..", "tests", "data", "codes")
URL = "https://example.com/lumzo?q=1"
PANEL_TITLE = "Ler QR code"


class ReadQR(LumzoTestCase):
    def setUp(self):
        super().setUp()
        d = self.desktop
        # The web browser the desktop hands links to: it only writes down what it was given.
        self.opened = os.path.join(d.home, "opened.txt")
        browser = os.path.join(d.home, "browser")
        with open(browser, "w") as f:
            f.write(f"#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '{self.opened}'\n")
        os.chmod(browser, os.stat(browser).st_mode | stat.S_IEXEC)
        d.env["BROWSER"] = browser
        # A screen with one code on the left and two side by side on the right.
        background = os.path.join(d.home, "background.png")
        subprocess.run(["convert", "-size", f"{d.width}x{d.height}", "xc:#dde3ea",
                        os.path.join(CODES, "qr-url.png"), "-geometry", "+200+300", "-composite",
                        os.path.join(CODES, "qr-two.png"), "-geometry", "+1000+300", "-composite",
                        background], check=True)
        d.run(["display", "-window", "root", background], timeout=30, check=False)
        d.start_lumzo()
        wait_until(lambda: d.xdotool("search", "--classname", "lumzo", check=False), what="the tray icon")
        time.sleep(0.3)

    def overlays(self):
        return [w for w in self.desktop.lumzo_windows() if self.desktop.title(w) == "Lumzo"]

    def read_area(self, x0, y0, x1, y1):
        d = self.desktop
        self.assertEqual(d.command("--read-qr").returncode, 0)
        wait_until(self.overlays, timeout=5, what="the area overlay")
        d.drag(x0, y0, x1, y1, steps=4, step_pause=0.05)
        panel = wait_until(lambda: d.lumzo_windows(PANEL_TITLE), timeout=10, what="the code panel")[0]
        d.xdotool("windowactivate", "--sync", panel)
        time.sleep(0.3)
        return panel

    def clipboard_text(self):
        return (self.desktop.clipboard_bytes("UTF8_STRING") or b"").decode()

    def test_one_link_is_shown_copied_and_opened_as_one_argument(self):
        d = self.desktop
        self.read_area(170, 270, 420, 520)
        d.key("Return")  # Copy is the default button
        wait_until(lambda: self.clipboard_text() == URL, what="the link on the clipboard")
        d.key("Tab", "Tab", "space")  # past Close to Open link
        wait_until(lambda: os.path.exists(self.opened), what="the browser to be called")
        with open(self.opened) as f:
            self.assertEqual(f.read().splitlines(), ["1", URL])
        wait_until(lambda: not d.lumzo_windows(PANEL_TITLE), what="the panel to close after opening")

    def test_two_codes_are_both_listed_and_nothing_is_offered_to_open(self):
        d = self.desktop
        self.read_area(980, 280, 1700, 560)
        d.key("Return")
        wait_until(lambda: self.clipboard_text() == URL + "\n\nsegundo código", what="both codes on the clipboard")
        d.key("Tab", "Tab", "space")  # past Close, Copy: no Open link button
        time.sleep(1)
        self.assertFalse(os.path.exists(self.opened))
