"""Pinning the clipboard image: a frameless window above the others that moves, zooms and copies."""

import os
import subprocess
import time

from harness import LumzoTestCase, wait_until
from test_capture import ask_to_close

PIN_TITLE = "Imagem fixada"


def image_size(data):
    out = subprocess.run(["identify", "-format", "%w %h", "png:-"], input=data, capture_output=True, check=True)
    w, h = out.stdout.decode().split()
    return int(w), int(h)


class PinnedImage(LumzoTestCase):
    def pin_clipboard_image(self, size="300x200"):
        path = self.make_image("pin.png", size, "orange")
        with open(path, "rb") as f:
            self.desktop.set_clipboard(f.read(), "image/png")
        self.desktop.start_lumzo()
        result = self.desktop.command("--pin-clipboard")
        self.assertEqual(result.returncode, 0, result.stderr)
        return wait_until(lambda: self.desktop.lumzo_windows(PIN_TITLE), what="the pin window")[0]

    def pixel(self, x, y):
        out = self.desktop.run(["import", "-window", "root", "-crop", f"1x1+{x}+{y}", "-depth", "8", "txt:-"]).stdout
        return out.splitlines()[-1].split()[2]  # the #RRGGBB column

    def xprop(self, window, prop):
        return self.desktop.run(["xprop", "-id", str(window), prop], check=False).stdout

    def test_pin_floats_above_a_raised_window_and_is_frameless(self):
        pin = self.pin_clipboard_image("300x200")
        wait_until(lambda: self.desktop.geometry(pin)[2:] == (300, 200), what="the pin at the image's size")
        self.assertIn("_NET_WM_STATE_ABOVE", self.xprop(pin, "_NET_WM_STATE"))
        if "_NET_WM_STATE_STICKY" in self.desktop.run(["xprop", "-root", "_NET_SUPPORTED"]).stdout:
            self.assertIn("_NET_WM_STATE_STICKY", self.xprop(pin, "_NET_WM_STATE"))
        self.assertIn("_NET_WM_STATE_SKIP_TASKBAR", self.xprop(pin, "_NET_WM_STATE"))
        # On every desktop: the window manager kept the all-desktops number.
        self.assertIn("4294967295", self.xprop(pin, "_NET_WM_DESKTOP"))

        terminal = self.desktop._spawn(["xterm", "-geometry", "300x90+0+0"], "xterm")
        self.assertIsNone(terminal.poll())
        xterm = int(wait_until(lambda: self.desktop.xdotool("search", "--onlyvisible", "--classname", "xterm", check=False),
                               what="the xterm").split()[0])
        self.desktop.xdotool("windowactivate", "--sync", xterm)
        self.desktop.xdotool("windowraise", xterm)
        time.sleep(0.5)
        # The raised terminal covers the pin's place, yet the pin shows.
        x, y, w, h = self.desktop.geometry(pin)
        xx, xy, xw, xh = self.desktop.geometry(xterm)
        self.assertTrue(xx <= x and xy <= y and x + w <= xx + xw and y + h <= xy + xh,
                        f"the xterm {(xx, xy, xw, xh)} must cover the pin {(x, y, w, h)}")
        colour = self.pixel(x + w // 2, y + h // 2)
        r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
        self.assertTrue(r > 240 and 150 < g < 180 and b < 20, f"the pin must stay above the raised xterm: {colour}")
        # The pin did not take the focus from the terminal.
        self.assertEqual(self.desktop.active_window(), xterm)

    def test_drag_moves_wheel_zooms_within_limits_and_ctrl_c_copies(self):
        pin = self.pin_clipboard_image("300x200")
        x, y, w, h = wait_until(lambda: self.desktop.geometry(pin)[2:] == (300, 200) and self.desktop.geometry(pin),
                                what="the pin")
        d = self.desktop
        d.xdotool("mousemove", x + 100, y + 100)
        d.xdotool("mousedown", 1)
        for step in range(1, 11):
            d.xdotool("mousemove", x + 100 + step * 12, y + 100 + step * 6)
            time.sleep(0.02)
        d.xdotool("mouseup", 1)
        moved = wait_until(lambda: d.geometry(pin)[0] != x and d.geometry(pin), what="the pin to move")
        self.assertAlmostEqual(moved[0] - x, 120, delta=3)
        self.assertAlmostEqual(moved[1] - y, 60, delta=3)

        # Wheel up, far past the limit: four times natural size at most.
        cx, cy = moved[0] + 150, moved[1] + 100
        d.xdotool("mousemove", cx, cy)
        d.xdotool("click", "--repeat", 40, "--delay", 10, 4)
        grown = wait_until(lambda: d.geometry(pin)[2] >= 1199 and d.geometry(pin), what="the pin at 4x")
        self.assertLessEqual(grown[2], 1201)
        # Wheel down, far past the limit: the shorter side stops at 60.
        d.xdotool("mousemove", grown[0] + 20, grown[1] + 20)
        d.xdotool("click", "--repeat", 80, "--delay", 10, 5)
        small = wait_until(lambda: d.geometry(pin)[3] <= 61 and d.geometry(pin), what="the pin at its smallest")
        self.assertGreaterEqual(small[3], 59)

        # Ctrl+C in the pin puts the image back on the clipboard.
        d.set_clipboard("something else")
        d.xdotool("mousemove", small[0] + 10, small[1] + 10)
        d.xdotool("click", 1)
        time.sleep(0.3)
        d.key("ctrl+c")
        png = wait_until(lambda: "image/png" in d.clipboard_targets() and d.clipboard_bytes("image/png"),
                         what="the pin's image on the clipboard")
        self.assertEqual(image_size(png), (300, 200))

    def test_escape_closes_and_close_pinned_closes_all(self):
        pin = self.pin_clipboard_image("120x90")
        self.desktop.command("--pin-clipboard")
        wait_until(lambda: len(self.desktop.lumzo_windows(PIN_TITLE)) == 2, what="two pins")
        x, y, _, _ = self.desktop.geometry(pin)
        self.desktop.xdotool("mousemove", x + 20, y + 20)
        self.desktop.xdotool("click", 1)
        time.sleep(0.3)
        self.desktop.key("Escape")
        wait_until(lambda: len(self.desktop.lumzo_windows(PIN_TITLE)) == 1, what="one pin closed")
        self.assertIsNone(self.desktop.lumzo.poll())
        # The close-pins command (the menu item's) closes every pin left.
        self.desktop.command("--pin-clipboard")
        wait_until(lambda: len(self.desktop.lumzo_windows(PIN_TITLE)) == 2, what="two pins again")
        self.desktop.run(["dbus-send", "--session", "--type=method_call", "--dest=org.tarvena.Lumzo",
                          "/org/tarvena/Lumzo", "org.tarvena.Lumzo.Commands.ClosePinned"])
        wait_until(lambda: not self.desktop.lumzo_windows(PIN_TITLE), what="every pin closed")
        self.assertIsNone(self.desktop.lumzo.poll())

    def test_focus_goes_back_to_the_terminal_after_a_cancelled_save(self):
        d = self.desktop
        d.env["QT_LOGGING_RULES"] = "org.tarvena.Lumzo.pins.debug=true"
        pin = self.pin_clipboard_image("300x200")
        # The terminal is started and activated after lumzo: only the activation watch can know it.
        terminal = d._spawn(["xterm", "-geometry", "80x20+0+0"], "xterm")
        self.assertIsNone(terminal.poll())
        xterm = int(wait_until(lambda: d.xdotool("search", "--onlyvisible", "--classname", "xterm", check=False),
                               what="the xterm").split()[0])
        d.xdotool("windowactivate", "--sync", xterm)
        time.sleep(0.3)
        x, y, w, h = d.geometry(pin)
        d.xdotool("mousemove", x + w // 2, y + h // 2)
        d.xdotool("click", 1)
        wait_until(lambda: d.active_window() == pin, what="the clicked pin to be active")
        d.key("ctrl+s")
        dialog = wait_until(lambda: [w for w in d.lumzo_windows() if w != pin and d.title(w) != PIN_TITLE],
                            timeout=10, what="the save dialog")[0]
        d.xdotool("windowactivate", "--sync", dialog, check=False)
        time.sleep(0.3)
        d.key("Escape")
        wait_until(lambda: d.active_window() == xterm, timeout=5, what="the focus back on the terminal")
        # The watch on the active window saw the terminal come to the front.
        self.assertIn(f"focus goes back to window {xterm}", d.lumzo_output())

    def test_a_screen_capture_leaves_the_pin_out(self):
        d = self.desktop
        pin = self.pin_clipboard_image("300x200")
        x, y, w, h = wait_until(lambda: d.geometry(pin)[2:] == (300, 200) and d.geometry(pin), what="the pin")
        time.sleep(0.3)
        self.assertEqual(d.command("--capture-screen").returncode, 0)
        editor = wait_until(d.editor_windows, timeout=8, what="the capture's editor")[0]
        png = self.copied_capture(editor)
        self.assertEqual(image_size(png), (d.width, d.height))
        # Where the pin floats, the capture holds the screen beneath it, not the orange image.
        self.assert_no_pin_in(png, x + 20, y + 20, w - 40, h - 40)

    def copied_capture(self, editor):
        """The editor's image through its own copy command, as PNG bytes."""
        d = self.desktop
        d.xdotool("windowactivate", "--sync", editor, check=False)
        time.sleep(0.3)
        d.key("ctrl+c")
        return wait_until(lambda: "image/png" in d.clipboard_targets() and d.clipboard_bytes("image/png"),
                          timeout=10, what="the capture on the clipboard")

    def assert_no_pin_in(self, png, x, y, w, h):
        shot = os.path.join(self.desktop.home, f"capture-{time.monotonic_ns()}.png")
        with open(shot, "wb") as f:
            f.write(png)
        out = subprocess.run(["convert", shot, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-fill", "white",
                              "-fuzz", "10%", "-opaque", "orange", "-format", "%[fx:mean]", "info:"],
                             capture_output=True, text=True, check=True).stdout
        self.assertLess(float(out), 0.5, "the pin's pixels are in the capture")

    def placement(self, pin):
        """The window manager's view of the pin's place: its states (in any order) and its desktop."""
        state = self.xprop(pin, "_NET_WM_STATE").split("=", 1)[-1]
        return sorted(a.strip() for a in state.split(",")), self.xprop(pin, "_NET_WM_DESKTOP").strip()

    def test_a_pin_keeps_its_place_through_screen_and_area_captures_and_a_text_reading(self):
        d = self.desktop
        pin = self.pin_clipboard_image("300x200")
        x, y, w, h = wait_until(lambda: d.geometry(pin)[2:] == (300, 200) and d.geometry(pin), what="the pin")
        before = wait_until(lambda: "_NET_WM_STATE_SKIP_TASKBAR" in self.xprop(pin, "_NET_WM_STATE")
                            and self.placement(pin), what="the pin's states")
        self.assertIn("4294967295", before[1])

        def settled_after(what):
            # Hidden for the grab and shown again: the manager has it mapped with its states back.
            wait_until(lambda: pin in d.lumzo_windows(PIN_TITLE) and self.placement(pin) == before,
                       timeout=5, what=f"the pin's place after {what}: {self.placement(pin)} != {before}")

        self.assertEqual(d.command("--capture-screen").returncode, 0)
        editor = wait_until(d.editor_windows, timeout=8, what="the screen capture's editor")[0]
        settled_after("a screen capture")
        ask_to_close(d.display, editor)
        wait_until(lambda: not d.editor_windows(), what="the editor closed")

        # An area over the pin: the capture holds what lies beneath it, not the orange image.
        self.assertEqual(d.command("--capture-area").returncode, 0)
        wait_until(lambda: [p for p in d.lumzo_windows() if d.title(p) == "Lumzo"], what="the area overlay")
        time.sleep(0.3)
        d.drag(x - 20, y - 20, x + w + 20, y + h + 20, steps=4, step_pause=0.05)
        editor = wait_until(d.editor_windows, timeout=8, what="the area capture's editor")[0]
        settled_after("an area capture")
        self.assert_no_pin_in(self.copied_capture(editor), 40, 40, w - 40, h - 40)
        ask_to_close(d.display, editor)
        wait_until(lambda: not d.editor_windows(), what="the editor closed")

        self.assertEqual(d.command("--extract-text").returncode, 0)
        wait_until(lambda: [p for p in d.lumzo_windows() if d.title(p) == "Lumzo"], what="the text selector")
        time.sleep(0.3)
        d.drag(20, 20, 220, 120, steps=4, step_pause=0.05)
        wait_until(lambda: d.lumzo_windows("Extrair texto"), timeout=15, what="the text panel")
        settled_after("a text reading")


class PinnedImageHiDPI(LumzoTestCase):
    desktop_options = {"extra_env": {"QT_SCALE_FACTOR": "2"}}

    def test_pin_at_natural_size_shows_every_image_pixel_unchanged(self):
        d = self.desktop
        path = os.path.join(d.home, "fine.png")
        # One-pixel checkerboard: any resampling turns it into grey.
        subprocess.run(["convert", "-size", "400x200", "pattern:gray50", path], check=True)
        with open(path, "rb") as f:
            d.set_clipboard(f.read(), "image/png")
        d.start_lumzo()
        d.command("--pin-clipboard")
        pin = wait_until(lambda: d.lumzo_windows(PIN_TITLE), what="the pin window")[0]
        # 200 × 100 points at scale 2: the window has the image's 400 × 200 pixels.
        x, y, w, h = wait_until(lambda: d.geometry(pin)[2:] == (400, 200) and d.geometry(pin), what="the pin's size")
        time.sleep(0.5)
        shot = os.path.join(d.home, "shot.png")
        d.run(["import", "-window", "root", "-crop", f"{w}x{h}+{x}+{y}", "+repage", shot])

        def centre(p):
            out = subprocess.run(["convert", p, "-crop", "100x50+150+75", "+repage", "-depth", "8", "txt:-"],
                                 capture_output=True, text=True, check=True).stdout.splitlines()[1:]
            return [line.split()[2] for line in out]
        self.assertEqual(centre(shot), centre(path))
