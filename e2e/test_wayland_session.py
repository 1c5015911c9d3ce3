"""The headless Wayland session itself: the portals, the stream, the tray watcher, input and clean-up.

The other Wayland tests rely on these; when one fails here, the failure is in the session, not in
lumzo.
"""

import os
import re
import shutil
import subprocess
import unittest
from urllib.parse import unquote, urlparse

from harness import LUMZO, wait_until
from wayland_session import WaylandTestCase, require_wayland_session

POINTER_PROBE = os.path.join(os.path.dirname(LUMZO), "lumzo-pointer-probe")


def differing_pixels(a, b):
    """How many pixels differ between two images (ImageMagick's absolute error count)."""
    out = subprocess.run(["compare", "-metric", "AE", a, b, "null:"], capture_output=True, text=True)
    if out.returncode == 2:
        raise AssertionError(f"compare failed: {out.stderr}")
    return int(float(out.stderr.split()[0]))


@require_wayland_session()
class WaylandSessionTest(WaylandTestCase):

    def show_still_pattern(self):
        """A fullscreen window with a fixed, detailed picture, so two captures can be compared."""
        d = self.desktop
        pattern = os.path.join(d.home, "pattern.png")
        subprocess.run(["convert", "-size", f"{d.width}x{d.height}", "pattern:checkerboard",
                        "-fill", "red", "-draw", "rectangle 100,100 700,400",
                        "-fill", "blue", "-draw", "circle 1200,600 1400,800", pattern], check=True)
        proc = d.spawn_wayland(["ffplay", "-loglevel", "error", "-an", "-nostats", "-window_title",
                                "lumzo-still", pattern], "still")
        d.fullscreen(proc.pid)
        return pattern

    def test_screenshot_portal_answers_with_the_picture_grim_sees(self):
        d = self.desktop
        self.show_still_pattern()
        reference = wait_until(lambda: self._stable_grim(), timeout=10, what="a settled screen")
        answer = d.portal_client("screenshot")
        self.assertEqual(answer["response"], 0, answer)
        self.assertEqual(urlparse(answer["uri"]).scheme, "file")
        portal_file = os.path.join(d.home, "portal.png")
        shutil.copy(unquote(urlparse(answer["uri"]).path), portal_file)
        self.assertEqual(subprocess.run(["identify", "-format", "%wx%h", portal_file], capture_output=True,
                                        text=True, check=True).stdout, f"{d.width}x{d.height}")
        self.assertEqual(differing_pixels(reference, portal_file), 0)

    def _stable_grim(self):
        """A grim capture equal to the one before it and showing the pattern's red, or None."""
        d = self.desktop
        first = d.grim(os.path.join(d.home, "grim-a.png"))
        second = d.grim(os.path.join(d.home, "grim-b.png"))
        red = subprocess.run(["convert", second, "-format", "%[pixel:p{400,250}]", "info:"], capture_output=True,
                             text=True).stdout
        return second if differing_pixels(first, second) == 0 and red in ("red", "srgb(255,0,0)") else None

    def test_screencast_portal_streams_frames_of_the_output_while_it_changes(self):
        d = self.desktop
        d.animated_window()
        answer = d.portal_client("screencast", 30, 20)
        self.assertEqual(answer["response"], 0, answer)
        self.assertEqual(answer["size"], [d.width, d.height])
        self.assertEqual(answer["frames"], 30, answer["gst_output"])
        self.assertIn("format=(string)BGRx", answer["caps"])
        self.assertIn(f"width=(int){d.width}, height=(int){d.height}", answer["caps"])
        self.assertIn("max-framerate=(fraction)30/1", answer["caps"])
        # 30 frames at up to 30 per second: well under the three seconds a stalled stream would take.
        self.assertLess(answer["seconds"], 3.0, answer)
        print(f"\nscreencast: setup {answer['setup_seconds'] * 1000:.0f} ms, 30 frames in "
              f"{answer['seconds']:.2f} s; session start {d.start_seconds:.2f} s")

    def test_desktop_services_are_on_the_bus(self):
        d = self.desktop
        self.assertGreaterEqual(d.portal_client("shortcuts-interface")["version"] or 0, 1,
                                "GlobalShortcuts portal (KDE backend) is missing")
        out = d.run(["gdbus", "call", "--session", "--dest", "org.kde.StatusNotifierWatcher", "--object-path",
                     "/StatusNotifierWatcher", "--method", "org.freedesktop.DBus.Properties.Get",
                     "org.kde.StatusNotifierWatcher", "IsStatusNotifierHostRegistered"]).stdout
        self.assertIn("true", out, "the bar's tray host is not registered with its watcher")
        self.assertEqual(d.status_notifier_items(), [])

    def test_keys_reach_clients_and_every_process_ends_with_the_session(self):
        d = self.desktop
        native = d.animated_window()
        xev = d.spawn_x11(["stdbuf", "-oL", "xev", "-event", "keyboard", "-event", "focus"], "xev")
        window = d.fullscreen(xev.pid)
        self.assertEqual(window["shell"], "xwayland")
        self.assertEqual([w["shell"] for w in d.windows(native.pid)], ["xdg_shell"])
        log = os.path.join(d.home, "xev.log")

        def seen(needle):
            with open(log) as f:
                return needle in f.read()

        def presses():
            with open(log) as f:
                return re.findall(r"KeyPress event.*\n.*\n\s+state (0x\w+), keycode \d+ \(keysym 0x\w+, (\w+)\)",
                                  f.read())

        # The compositor's focus reaches the X client a moment after the window shows: keys typed
        # before it would go nowhere.
        wait_until(lambda: seen("FocusIn") and (d.focused_window() or {}).get("pid") == xev.pid,
                   timeout=10, what="xev taking the keyboard")
        d.type_keys("a", modifiers=("ctrl",))
        d.type_text("ok")

        # Every press, the first after each new keymap too; Ctrl comes as the key's modifier state
        # (0x4), as the virtual keyboard sends it.
        expected = [("0x4", "a"), ("0x0", "o"), ("0x0", "k")]
        try:
            wait_until(lambda: presses() == expected, timeout=10, what=f"{expected} in xev's log")
        except AssertionError as e:
            raise AssertionError(f"{e}; it has {presses()}") from None
        self.assertIn(native.pid, d.stray_processes())
        d.stop()
        self.assertEqual(d.stray_processes(), [])


@require_wayland_session()
class WaylandPointerTest(WaylandTestCase):
    """The session's pointer as a Qt window sees it. Without a bar the window covers the output
    from its first frame, so its coordinates are the output's."""

    desktop_options = {"tray": False}

    def test_native_window_gets_the_pointer(self):
        self.check_pointer("wayland", "xdg_shell")

    def test_xwayland_window_gets_the_pointer(self):
        self.check_pointer("xcb", "xwayland")

    def check_pointer(self, qt_platform, shell):
        d = self.desktop
        spawn = d.spawn_wayland if qt_platform == "wayland" else d.spawn_x11
        probe = spawn([POINTER_PROBE, "pointer-probe"], "probe")
        self.assertEqual(d.fullscreen(probe.pid)["shell"], shell)
        log = os.path.join(d.home, "probe.log")

        def events():
            with open(log) as f:
                return f.read().splitlines()

        def wait_for(predicate, what):
            try:
                return wait_until(predicate, timeout=10, what=what)
            except AssertionError as e:
                raise AssertionError(f"{e}; the probe's events: {events()}") from None

        def until(line):
            """The events up to the first one equal to line, once it came."""
            return wait_for(lambda: line in events() and events()[:events().index(line) + 1], repr(line))

        wait_for(lambda: f"painted {d.width} {d.height}" in events(), "the probe to cover the output")
        # The pointer starts at the output's centre: a press before any move lands there.
        d.pointer_press()
        d.pointer_release()
        centre = f"{d.width // 2} {d.height // 2}"
        self.assertEqual(until(f"release {centre} left")[-2], f"press {centre} left")

        for button, name, x, y in ((1, "left", 300, 200), (2, "middle", 1500, 250), (3, "right", 200, 900)):
            d.click(x, y, button)
            self.assertEqual(until(f"release {x} {y} {name}")[-2], f"press {x} {y} {name}")

        # A drag comes as a press, motions along the way with the button held, and a release.
        d.pointer_drag(400, 300, 900, 600)
        seen = until("release 900 600 left")
        drag = seen[len(seen) - 1 - seen[::-1].index("press 400 300 left"):]
        self.assertTrue(all(e.startswith("move ") and e.endswith(" left") for e in drag[1:-1]), drag)
        motions = [tuple(map(int, e.split()[1:3])) for e in drag[1:-1]]
        self.assertGreaterEqual(len(motions), 3, drag)
        self.assertEqual(motions[-1], (900, 600), drag)
        self.assertEqual(motions, sorted(motions), drag)
        for x, y in motions:
            self.assertAlmostEqual(y, 300 + (x - 400) * 3 / 5, delta=1, msg=drag)

        if qt_platform != "wayland":
            # XWayland sends the wheel on as buttons 4 to 7 at once, but Qt's X11 client reads it from
            # the device's scroll position and sometimes holds a turn back until the next event.
            return

        def wheel():
            turns = [tuple(map(int, e.split()[1:])) for e in events() if e.startswith("wheel ")]
            return sum(t[0] for t in turns), sum(t[1] for t in turns)

        # Two notches down and one to the left, in Qt's signs.
        d.pointer_scroll(2)
        d.pointer_scroll(-1, horizontal=True)
        wait_for(lambda: wheel() == (1, -2), "the wheel's turns")

if __name__ == "__main__":
    unittest.main()
