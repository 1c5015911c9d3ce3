"""The headless Wayland session itself: the portals, the stream, the tray watcher, input and clean-up.

The other Wayland tests rely on these; when one fails here, the failure is in the session, not in
lumzo.
"""

import os
import shutil
import subprocess
import unittest
from urllib.parse import unquote, urlparse

from harness import wait_until
from wayland_session import WaylandTestCase, require_wayland_session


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

        def seen(*needles):
            text = open(log).read()
            return all(n in text for n in needles)

        # The compositor's focus reaches the X client a moment after the window shows: keys typed
        # before it would go nowhere.
        wait_until(lambda: seen("FocusIn") and (d.focused_window() or {}).get("pid") == xev.pid,
                   timeout=10, what="xev taking the keyboard")
        d.type_keys("a", modifiers=("ctrl",))
        d.type_text("ok")

        # Ctrl comes as the key's modifier state (0x4), as the virtual keyboard sends it.
        wait_until(lambda: seen("state 0x4, keycode", "keysym 0x61, a", "keysym 0x6f, o", "keysym 0x6b, k"),
                   timeout=10, what="the keys in xev's log")
        self.assertIn(native.pid, d.stray_processes())
        d.stop()
        self.assertEqual(d.stray_processes(), [])


if __name__ == "__main__":
    unittest.main()
