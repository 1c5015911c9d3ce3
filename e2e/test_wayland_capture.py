"""Still captures on a Wayland session, as a user takes them: the whole screen and a dragged area
through the screenshot portal, compared pixel for pixel with grim's picture of the same screen,
and a portal that refuses, which explains the permission and opens no editor."""

import os
import subprocess
import time

from harness import wait_until
from wayland_session import SYSTEM_PYTHON, WaylandTestCase, require_wayland_session

HERE = os.path.dirname(os.path.abspath(__file__))
REFUSING_PORTAL = os.path.join(HERE, "refusing_screenshot_portal.py")


def differing_pixels(a, b):
    """How many pixels differ between two images (ImageMagick's absolute error count)."""
    out = subprocess.run(["compare", "-metric", "AE", a, b, "null:"], capture_output=True, text=True)
    if out.returncode == 2:
        raise AssertionError(f"compare failed: {out.stderr}")
    return int(float(out.stderr.split()[0]))


def size_of(path):
    return subprocess.run(["identify", "-format", "%wx%h", path], capture_output=True, text=True,
                          check=True).stdout


@require_wayland_session()
class WaylandCaptureTest(WaylandTestCase):
    desktop_options = {"tray": False}

    def setUp(self):
        super().setUp()
        d = self.desktop
        # Noise: every pixel its own, so an offset, a flip, a scale or a dimmed copy shows.
        self.pattern = os.path.join(d.home, "pattern.png")
        subprocess.run(["convert", "-size", f"{d.width}x{d.height}", "xc:", "+noise", "Random", "-depth", "8",
                        f"PNG24:{self.pattern}"], check=True)
        self.still = d.spawn_wayland(["ffplay", "-loglevel", "error", "-an", "-nostats", "-window_title",
                                      "lumzo-still", self.pattern], "still")
        d.fullscreen(self.still.pid)
        self.reference = wait_until(self.stable_grim, timeout=15, what="the picture on the screen")

    def stable_grim(self):
        """grim's picture of the screen once it shows the picture and two in a row agree, or None."""
        d = self.desktop
        first = d.grim(os.path.join(d.home, "grim-a.png"))
        started = time.monotonic()
        second = d.grim(os.path.join(d.home, "grim-b.png"))
        self.grim_seconds = time.monotonic() - started
        out = subprocess.run(["compare", "-fuzz", "5%", "-metric", "AE", second, self.pattern, "null:"],
                             capture_output=True, text=True)
        shown = out.returncode != 2 and float(out.stderr.split()[0]) < d.width * d.height * 0.01
        return second if shown and differing_pixels(first, second) == 0 else None

    # ---- helpers

    def editor_image(self, name):
        """Copies the front editor's image (Ctrl+C, as a user would) and reads the clipboard's PNG."""
        d = self.desktop
        path = os.path.join(d.home, name)
        # sway keeps a full-screen window in front of a new one: the picture goes, the editor
        # gets the keyboard.
        if self.still.poll() is None:
            self.still.terminate()
            self.still.wait(timeout=10)
        wait_until(lambda: (d.focused_window() or {}).get("name", "").startswith("Lumzo — "), timeout=10,
                   what="the editor in front")

        def copied():
            d.type_keys("c", modifiers=("ctrl",))
            with open(path, "wb") as f:
                out = subprocess.run(["wl-paste", "--no-newline", "-t", "image/png"], env=d.wayland_env(), stdout=f,
                                     stderr=subprocess.PIPE, timeout=20)
            return out.returncode == 0 and os.path.getsize(path) > 0
        wait_until(copied, timeout=20, what="the editor's image on the clipboard")
        return path

    def timed_command(self, flag, until, what):
        d = self.desktop
        started = time.monotonic()
        self.assertEqual(d.command(flag).returncode, 0)
        found = wait_until(until, timeout=20, interval=0.01, what=what)
        return found, time.monotonic() - started

    def dimmed(self):
        d = self.desktop
        shot = d.grim(os.path.join(d.home, "overlay.png"))
        return differing_pixels(shot, self.reference) > d.width * d.height * 0.99

    def overlays(self):
        d = self.desktop
        return [w for w in d.lumzo_windows("Lumzo") if w.get("name") == "Lumzo" and w.get("fullscreen_mode") == 1
                and w["rect"]["width"] == d.width and w["rect"]["height"] == d.height]

    # ---- tests

    def test_the_whole_screen_equals_grims_picture_in_every_pixel(self):
        d = self.desktop
        d.start_lumzo()
        editors, seconds = self.timed_command("--capture-screen", d.editor_windows, "the editor")
        self.assertEqual(editors[0]["name"], f"Lumzo — {d.width} × {d.height}")
        image = self.editor_image("screen.png")
        self.assertEqual(size_of(image), f"{d.width}x{d.height}")
        self.assertEqual(differing_pixels(image, self.reference), 0)
        self.assertFalse(os.path.exists("/tmp/out.png"), "the portal's temporary picture stays behind")
        print(f"\nmeasure: command -> editor {seconds * 1000:.0f} ms; grim alone {self.grim_seconds * 1000:.0f} ms")

    def test_an_area_drag_gives_exactly_its_rectangle(self):
        d = self.desktop
        d.start_lumzo()
        # The overlay is mapped only once its still is in, so the window's arrival is when it shows.
        _, to_overlay = self.timed_command("--capture-area", self.overlays, "the selector's overlay")
        # It shows the screen under its dimming: no pixel of the screen is its own any more.
        wait_until(self.dimmed, timeout=10, what="the dimmed screen")
        started = time.monotonic()
        # The pointer leaves the area with the release, before the portal takes the picture.
        d.pointer_drag(300, 150, 700, 450, park=(d.width - 1, d.height - 1))
        editors = wait_until(d.editor_windows, timeout=20, interval=0.01, what="the editor")
        to_editor = time.monotonic() - started
        self.assertEqual(editors[0]["name"], "Lumzo — 400 × 300")
        image = self.editor_image("area.png")
        expected = os.path.join(d.home, "expected.png")
        subprocess.run(["convert", self.reference, "-crop", "400x300+300+150", "+repage", expected], check=True)
        self.assertEqual(size_of(image), "400x300")
        self.assertEqual(differing_pixels(image, expected), 0)
        print(f"\nmeasure: command -> overlay {to_overlay * 1000:.0f} ms; release -> editor "
              f"{to_editor * 1000:.0f} ms (the pointer script included); grim alone {self.grim_seconds * 1000:.0f} ms")

    def test_a_refusing_portal_explains_the_permission_and_opens_no_editor(self):
        d = self.desktop
        # Nothing full-screen in front of the alert.
        self.still.terminate()
        self.still.wait(timeout=10)
        portals = os.path.join(d.home, "portals")
        os.makedirs(portals)
        with open(os.path.join(portals, "lumzotest.portal"), "w") as f:
            f.write(subprocess.run([SYSTEM_PYTHON, REFUSING_PORTAL, "--portal-file"], capture_output=True,
                                   text=True, check=True).stdout)
        d._spawn([SYSTEM_PYTHON, REFUSING_PORTAL], "refusing-portal")
        wait_until(lambda: d.bus_name_has_owner("org.freedesktop.impl.portal.desktop.lumzotest"), timeout=10,
                   what="the refusing backend")
        # The frontend reads its backends when it starts: start it again with only ours.
        d.run(["dbus-update-activation-environment", f"XDG_DESKTOP_PORTAL_DIR={portals}"])
        d._restart_portals()
        wait_until(lambda: d.portal_version("org.freedesktop.portal.Screenshot", timeout=2) is not None, timeout=15,
                   what="the portal with the refusing backend")
        self.assertNotEqual(d.portal_client("screenshot")["response"], 0)

        d.start_lumzo()
        self.assertEqual(d.command("--capture-screen").returncode, 0)
        alert = wait_until(lambda: d.lumzo_windows("Lumzo"), timeout=20, what="the permission alert")
        self.assertEqual(alert[0]["name"], "Lumzo")
        wait_until(lambda: "capture not allowed by the system" in d.lumzo_output(), timeout=5,
                   what="the refusal in the log")
        self.assertNotIn("Não deu para tirar a foto", d.lumzo_output())
        # "Agora não" (Escape) closes it; nothing else opens, and the next command is taken.
        d.type_keys("Escape")
        wait_until(lambda: not d.lumzo_windows(), timeout=10, what="the alert to close")
        time.sleep(0.5)
        self.assertEqual(d.editor_windows(), [])
        self.assertEqual(d.command("--capture-screen").returncode, 0)
        wait_until(lambda: d.lumzo_windows("Lumzo"), timeout=20, what="the alert again")
        self.assertEqual(d.editor_windows(), [])
