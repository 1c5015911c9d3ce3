"""Delayed screenshots from the tray menu: a countdown on the screen under the pointer (or the one
the area lies on), then a capture with no trace of the countdown in it."""

import json
import os
import subprocess
import time

import test_menu
from harness import HERE, wait_until
from test_capture import CaptureCase

SIDE = 180  # the countdown's side in points; one point is one pixel here


class DelayedCase(CaptureCase):
    """A desktop showing a known picture, lumzo in the tray, its menu read as a screen reader would."""

    desktop_options = {"extra_env": {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}}

    # The tray menu's helpers, shared with the menu's own tests.
    open_menu = test_menu.TrayMenu.open_menu
    read_menu = test_menu.TrayMenu.read_menu
    row = test_menu.TrayMenu.row

    def before_lumzo(self):
        # The accessibility bus is up before lumzo looks for it.
        self.desktop.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                          "org.a11y.Bus.GetAddress"], check=False)

    def setUp(self):
        super().setUp()
        self.icon = int(self.desktop.xdotool("search", "--classname", "lumzo").split()[0])

    # ---- choosing a delayed entry

    def choose_with_the_pointer(self, title):
        """Opens the tray menu, hovers the delayed row and clicks the entry in its submenu."""
        self.open_menu()
        delayed = self.row(self.read_menu(), "Capturar com atraso")
        self.desktop.xdotool("mousemove", *test_menu.centre(delayed["rect"]))
        time.sleep(0.5)
        entry = self.row(self.read_menu("Down"), title)
        self.desktop.xdotool("mousemove", *test_menu.centre(entry["rect"]))
        time.sleep(0.2)
        self.desktop.xdotool("click", 1)

    def focus(self, key):
        """Presses the key on the open menu; the name of the row that takes the focus."""
        for _ in range(3):
            out = self.desktop.run([test_menu.SYSTEM_PYTHON, os.path.join(HERE, "a11y_menu.py"), key], timeout=30).stdout
            focused = json.loads(out).get("focused")
            if focused:
                return focused
        self.fail(f"no menu row took the focus after {key}")

    def choose_with_the_keyboard(self, title, park_pointer_at):
        """Opens the tray menu, parks the pointer elsewhere and walks to the entry with the keys."""
        self.open_menu()
        self.desktop.xdotool("mousemove", *park_pointer_at)
        time.sleep(0.3)
        focused = None
        for _ in range(len(test_menu.ROWS)):
            focused = self.focus("Down")
            if focused == "Capturar com atraso":
                break
        self.assertEqual(focused, "Capturar com atraso")
        focused = self.focus("Right")
        while focused != title:
            focused = self.focus("Down")
        self.desktop.xdotool("key", "Return")

    # ---- the countdown

    def countdowns(self):
        """Lumzo's visible windows of the countdown's size (the tray icon is the only other one
        while a delayed capture runs)."""
        d = self.desktop
        found = []
        for w in d.windows("", pid=d.lumzo.pid):
            try:
                geometry = d.geometry(w)
            except subprocess.CalledProcessError:
                continue  # gone meanwhile
            if geometry[2:] == (SIDE, SIDE):
                found.append((w, geometry))
        return found

    def is_frameless(self, window):
        """No frame around it: its parent is the root window itself."""
        info = self.desktop.run(["xwininfo", "-children", "-id", str(window)]).stdout
        parent_line = info.split("Parent window id:", 1)[1].splitlines()[0]
        return "(the root window)" in parent_line

    def crop_now(self, x, y, w, h):
        """That part of the screen as it is now, in a file of its own (crop_of_screen names its
        file after the rectangle alone)."""
        path = os.path.join(self.desktop.home, f"now-{time.monotonic_ns()}.png")
        subprocess.run(["convert", self.screen_now(), "-crop", f"{w}x{h}+{x}+{y}", "+repage", path], check=True)
        return path

    def check_countdown(self, screen, reference, started):
        """The countdown is up within a second, alone, frameless, centred on the screen (x, y, w, h),
        and its figure changes as it counts; it is gone by the time the editor opens."""
        countdown = wait_until(self.countdowns, timeout=3, interval=0.02, what="the countdown")
        self.assertLess(time.monotonic() - started, 1.5, "the countdown came late")
        self.assertEqual(len(countdown), 1, countdown)
        window, (x, y, w, h) = countdown[0]
        sx, sy, sw, sh = screen
        self.assertEqual((x, y), (sx + (sw - SIDE) // 2, sy + (sh - SIDE) // 2), "centred on the screen")
        self.assertTrue(self.is_frameless(window), "the countdown has no frame")
        # It shows on screen, and a second later shows another figure.
        beneath = self.crop_of_screen(reference, x, y, w, h)

        def painted():
            crop = self.crop_now(x, y, w, h)
            return crop if self.differing_pixels(crop, beneath) > 1000 else None

        first = wait_until(painted, timeout=1.0, interval=0.05, what="the countdown painted")

        def next_figure():
            crop = self.crop_now(x, y, w, h)
            return self.differing_pixels(crop, first) > 100 and self.differing_pixels(crop, beneath) > 1000

        wait_until(next_figure, timeout=1.5, interval=0.1, what="the next figure of the countdown")
        return window

    def wait_for_delayed_editor(self, started, seconds):
        editor = wait_until(self.desktop.editor_windows, timeout=seconds + 10, what="the delayed capture")[0]
        elapsed = time.monotonic() - started
        self.assertGreaterEqual(elapsed, seconds - 0.3, "captured before the countdown ended")
        self.assertEqual(self.countdowns(), [], "the countdown is still up")
        return editor


class DelayedOnOneScreen(DelayedCase):
    def test_screen_in_3_s_counts_down_then_captures_the_screen_without_it(self):
        d = self.desktop
        reference = self.screen_now()
        self.choose_with_the_pointer("Tela em 3 s")
        started = time.monotonic()
        self.check_countdown((0, 0, d.width, d.height), reference, started)
        editor = self.wait_for_delayed_editor(started, 3)
        self.assertEqual(d.title(editor), f"Lumzo — {d.width} × {d.height}")
        # The tray icon is ours and on screen in both; nothing else of ours may show.
        self.assertEqual(self.differing_pixels(self.copied_png(editor), reference), 0)

    def test_area_in_3_s_selects_first_then_counts_down_and_captures_the_area(self):
        d = self.desktop
        reference = self.screen_now()
        self.choose_with_the_pointer("Área em 3 s")
        self.wait_for_overlay()
        time.sleep(0.3)
        self.assertEqual(self.countdowns(), [], "no countdown before the area is chosen")
        self.drag(700, 600, 250, 150)  # up and left, over the lime block
        started = time.monotonic()
        self.check_countdown((0, 0, d.width, d.height), reference, started)
        editor = self.wait_for_delayed_editor(started, 3)
        self.assertEqual(d.title(editor), "Lumzo — 450 × 450")
        self.assertEqual(self.differing_pixels(self.copied_png(editor),
                                               self.crop_of_screen(reference, 250, 150, 450, 450)), 0)


class DelayedOnTwoScreens(DelayedCase):
    """A 1280 x 720 screen left of the 1920 x 1080 primary, 200 pixels down from the top: the
    tray sits on the primary's top edge, the secondary has another size and is not aligned."""

    desktop_options = {"width": 3200, "height": 1080, "extra_env": DelayedCase.desktop_options["extra_env"]}
    SECONDARY = (0, 200, 1280, 720)

    def before_lumzo(self):
        super().before_lumzo()
        d = self.desktop
        d.run(["xrandr", "--setmonitor", "*primary", "1920/508x1080/286+1280+0", "screen"])
        d.run(["xrandr", "--setmonitor", "left", "1280/338x720/190+0+200", "none"])

    def test_screen_in_3_s_counts_down_on_the_screen_under_the_pointer(self):
        d = self.desktop
        reference = self.screen_now()
        x, y, w, h = self.SECONDARY
        self.choose_with_the_keyboard("Tela em 3 s", park_pointer_at=(x + 300, y + 500))
        started = time.monotonic()
        self.check_countdown(self.SECONDARY, reference, started)
        editor = self.wait_for_delayed_editor(started, 3)
        self.assertEqual(d.title(editor), f"Lumzo — {w} × {h}")
        self.assertEqual(self.differing_pixels(self.copied_png(editor), self.crop_of_screen(reference, x, y, w, h)), 0)

    def test_area_in_3_s_counts_down_on_the_screen_of_the_area(self):
        d = self.desktop
        reference = self.screen_now()
        # Chosen with the pointer on the primary, dragged on the secondary.
        self.choose_with_the_pointer("Área em 3 s")
        wait_until(lambda: len(self.overlays()) == 2, what="an overlay on each screen")
        time.sleep(0.3)
        self.drag(100, 300, 500, 600)
        started = time.monotonic()
        self.check_countdown(self.SECONDARY, reference, started)
        editor = self.wait_for_delayed_editor(started, 3)
        self.assertEqual(d.title(editor), "Lumzo — 400 × 300")
        self.assertEqual(self.differing_pixels(self.copied_png(editor),
                                               self.crop_of_screen(reference, 100, 300, 400, 300)), 0)
