"""Screenshots as a user takes them: the whole screen, a dragged area, cancelling, refused overlaps."""

import ctypes
import ctypes.util
import os
import re
import subprocess
import time

from harness import LumzoTestCase, wait_until


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _ClientMessage), ("pad", ctypes.c_long * 24)]


def ask_to_close(display_name, window):
    """Asks a window to close as its close button would (WM_DELETE_WINDOW), unlike xdotool's
    windowclose, which destroys the X window behind the program's back."""
    x = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(_XEvent)]
    x.XFlush.argtypes = [ctypes.c_void_p]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    dpy = x.XOpenDisplay(display_name.encode())
    if not dpy:
        raise RuntimeError("cannot open the display")
    try:
        event = _XEvent()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = window
        event.xclient.message_type = x.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
        event.xclient.format = 32
        event.xclient.data[0] = x.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
        x.XSendEvent(dpy, window, 0, 0, ctypes.byref(event))
        x.XFlush(dpy)
    finally:
        x.XCloseDisplay(dpy)


class CaptureCase(LumzoTestCase):
    """A desktop showing a known picture (no symmetry, so a flip or an offset shows)."""

    def setUp(self):
        super().setUp()
        d = self.desktop
        self.background = os.path.join(d.home, "background.png")
        subprocess.run(["convert", "-size", f"{d.width}x{d.height}", "gradient:navy-gold",
                        "-fill", "red", "-draw", f"rectangle 0,{d.height - 80} 200,{d.height - 1}",
                        "-fill", "lime", "-draw", "rectangle 300,120 520,260",
                        "-fill", "white", "-draw", "circle 1500,700 1560,760", self.background], check=True)
        if d.compositor:
            # A compositing manager paints its own root; show the picture in a window instead.
            d._spawn(["display", "-geometry", "+0+0", self.background], "display")
            wait_until(lambda: d.windows("background.png|ImageMagick"), timeout=15, what="the picture")
            time.sleep(1.0)
        else:
            # ImageMagick sets the root background and answers 1 all the same.
            d.run(["display", "-window", "root", self.background], timeout=30, check=False)
        self.before_lumzo()
        d.start_lumzo()
        wait_until(lambda: d.xdotool("search", "--classname", "lumzo", check=False), what="the tray icon")
        time.sleep(0.3)

    def before_lumzo(self):
        pass

    # ---- helpers

    def monitors(self):
        """The screens as (x, y, w, h), read once lumzo is up (tests may set them before it starts)."""
        if not getattr(self, "_monitors", None):
            out = self.desktop.run(["xrandr", "--listmonitors"]).stdout
            found = [tuple(int(v) for v in m) for m in re.findall(r"(\d+)/\d+x(\d+)/\d+\+(\d+)\+(\d+)", out)]
            whole = (0, 0, self.desktop.width, self.desktop.height)
            self._monitors = [(x, y, w, h) for w, h, x, y in found] or [whole]
        return self._monitors

    def overlays(self):
        """Our full-screen overlays on screen: the bare program name as title, over a whole screen.
        Any window of ours with no title of its own (the tray icon's among them) reads that name
        too, so the title alone does not tell an overlay."""
        d = self.desktop
        found = []
        for w in d.lumzo_windows():
            if d.title(w) != "Lumzo":
                continue
            try:
                geometry = d.geometry(w)
            except subprocess.CalledProcessError:
                continue  # gone meanwhile
            if geometry in self.monitors():
                found.append(w)
        return found

    def wait_for_overlay(self):
        return wait_until(self.overlays, timeout=10, what="the capture overlay")

    def wait_for_editor(self, count=1):
        return wait_until(lambda: len(self.desktop.editor_windows()) >= count and self.desktop.editor_windows(),
                          timeout=10, what=f"{count} editor window(s)")

    def close(self, window):
        ask_to_close(self.desktop.display, window)
        wait_until(lambda: window not in self.desktop.editor_windows(), what="the editor closed")
        time.sleep(0.2)

    def drag(self, x0, y0, x1, y1):
        self.desktop.drag(x0, y0, x1, y1, steps=4, step_pause=0.05)

    def copied_png(self, editor):
        """The editor's image through its own copy command, as a PNG file."""
        d = self.desktop
        d.xdotool("windowactivate", "--sync", editor, check=False)
        time.sleep(0.3)
        d.key("ctrl+c")
        data = wait_until(lambda: "image/png" in d.clipboard_targets() and d.clipboard_bytes("image/png"),
                          timeout=10, what="a PNG on the clipboard")
        path = os.path.join(d.home, f"copied-{time.monotonic_ns()}.png")
        with open(path, "wb") as f:
            f.write(data)
        return path

    def differing_pixels(self, a, b):
        out = subprocess.run(["compare", "-metric", "AE", a, b, "null:"], capture_output=True, text=True)
        return int(float(out.stderr.split()[0]))

    def crop_of_screen(self, reference, x, y, w, h):
        path = os.path.join(self.desktop.home, f"crop-{x}-{y}-{w}-{h}.png")
        subprocess.run(["convert", reference, "-crop", f"{w}x{h}+{x}+{y}", "+repage", path], check=True)
        return path

    def screen_now(self):
        return self.desktop.screenshot(os.path.join(self.desktop.home, f"screen-{time.monotonic_ns()}.png"))


class ScreenCapture(CaptureCase):
    def test_whole_screen_opens_an_editor_with_the_screen_pixel_for_pixel(self):
        reference = self.screen_now()
        result = self.desktop.command("--capture-screen")
        self.assertEqual(result.returncode, 0, result.stderr)
        editors = self.wait_for_editor()
        self.assertEqual(self.desktop.title(editors[0]), f"Lumzo — {self.desktop.width} × {self.desktop.height}")
        self.assertEqual(self.differing_pixels(self.copied_png(editors[0]), reference), 0)

    def test_our_own_editor_is_not_in_the_next_capture(self):
        reference = self.screen_now()
        self.desktop.command("--capture-screen")
        first = self.wait_for_editor()[0]
        x, y, w, h = self.desktop.geometry(first)
        self.assertGreater(w * h, 10000)  # the editor lies over the screen
        self.desktop.command("--capture-screen")
        editors = self.wait_for_editor(2)
        second = [e for e in editors if e != first][0]
        self.assertEqual(self.differing_pixels(self.copied_png(second), reference), 0)
        # And the first editor came back where it was.
        self.assertEqual(self.desktop.geometry(first)[:2], (x, y))

    def test_time_from_command_to_editor(self):
        timings = []
        for _ in range(3):
            before = set(self.desktop.editor_windows())
            start = time.monotonic()
            self.desktop.command("--capture-screen")
            wait_until(lambda: set(self.desktop.editor_windows()) - before, timeout=10, interval=0.005,
                       what="a new editor")
            timings.append((time.monotonic() - start) * 1000)
            for w in self.desktop.editor_windows():
                self.close(w)
        print(f"\n--capture-screen to editor mapped, {self.desktop.width} x {self.desktop.height}: "
              + ", ".join(f"{t:.0f} ms" for t in timings))


class AreaCapture(CaptureCase):
    def test_a_drag_gives_exactly_the_dragged_rectangle_in_every_direction(self):
        reference = self.screen_now()
        cases = [
            ((100, 100, 400, 300), (100, 100, 300, 200)),   # down and right
            ((700, 600, 450, 450), (450, 450, 250, 150)),   # up and left
            ((250, 900, 600, 1000), (250, 900, 350, 100)),  # over the red corner
            # Off the bottom-right corner: the pointer stops at the last pixel.
            ((1800, 1000, 2400, 1400), (1800, 1000, self.desktop.width - 1 - 1800, self.desktop.height - 1 - 1000)),
        ]
        for drag, (x, y, w, h) in cases:
            with self.subTest(drag=drag):
                self.desktop.command("--capture-area")
                self.wait_for_overlay()
                time.sleep(0.2)
                self.drag(*drag)
                editor = self.wait_for_editor()[0]
                wait_until(lambda: not self.overlays(), what="the overlay gone")
                self.assertEqual(self.desktop.title(editor), f"Lumzo — {w} × {h}")
                copied = self.copied_png(editor)
                self.assertEqual(self.differing_pixels(copied, self.crop_of_screen(reference, x, y, w, h)), 0)
                self.close(editor)

    def test_escape_cancels_with_no_editor_and_the_next_command_works(self):
        d = self.desktop
        typed = os.path.join(d.home, "typed.txt")
        d._spawn(["xterm", "-title", "lumzo-test-typing", "-e", "sh", "-c", f"read line; echo \"$line\" > '{typed}'"],
                 "xterm-typing")
        terminal = wait_until(lambda: d.windows("lumzo-test-typing"), what="the terminal")[0]
        time.sleep(0.5)
        d.command("--capture-area")
        self.wait_for_overlay()
        time.sleep(0.3)
        d.key("Escape")
        wait_until(lambda: not self.overlays(), what="the overlay gone")
        time.sleep(0.5)
        self.assertEqual(d.editor_windows(), [])
        # The keyboard is free again: another program gets what is typed.
        d.xdotool("windowactivate", "--sync", terminal, check=False)
        time.sleep(0.3)
        d.xdotool("type", "--delay", "50", "free")
        d.key("Return")
        wait_until(lambda: os.path.exists(typed) and open(typed).read().strip() == "free", what="the typed line")
        self.desktop.command("--capture-screen")
        self.wait_for_editor()

    def test_a_small_area_gives_nothing_and_the_next_command_works(self):
        self.desktop.command("--capture-area")
        self.wait_for_overlay()
        time.sleep(0.2)
        self.drag(100, 100, 110, 300)  # 10 points wide
        wait_until(lambda: not self.overlays(), what="the overlay gone")
        time.sleep(0.5)
        self.assertEqual(self.desktop.editor_windows(), [])
        self.desktop.command("--capture-screen")
        self.wait_for_editor()

    def test_a_second_capture_while_one_runs_is_ignored(self):
        self.desktop.command("--capture-area")
        first = self.wait_for_overlay()
        for flag in ("--capture-screen", "--capture-area", "--capture-window"):
            self.desktop.command(flag)
        time.sleep(0.8)
        self.assertEqual(self.desktop.editor_windows(), [])
        self.assertEqual(self.overlays(), first)  # the same overlay, not a new one
        self.drag(200, 200, 500, 400)
        editors = self.wait_for_editor()
        self.assertEqual(self.desktop.title(editors[0]), "Lumzo — 300 × 200")
        time.sleep(0.8)
        self.assertEqual(len(self.desktop.editor_windows()), 1)
        self.desktop.command("--capture-screen")
        self.wait_for_editor(2)


class AreaCaptureWithCompositor(AreaCapture):
    """The same with a compositing manager: the overlay is translucent instead of a still."""

    desktop_options = {"compositor": True}


class WindowCapture(CaptureCase):
    def xterm(self, colour, geometry):
        d = self.desktop
        before = set(d.windows("."))
        d._spawn(["xterm", "-bg", colour, "-fg", colour, "-geometry", geometry, "-title", f"lumzo-test-{colour}"],
                 f"xterm-{colour}")
        return wait_until(lambda: [w for w in d.windows(f"lumzo-test-{colour}") if w not in before],
                          timeout=10, what=f"the {colour} xterm")[0]

    def colours(self, png):
        out = subprocess.run(["convert", png, "-alpha", "off", "-depth", "8", "-format", "%c", "histogram:info:-"],
                             capture_output=True, text=True, check=True).stdout
        counts = {}
        for line in out.splitlines():
            parts = line.split()
            if len(parts) >= 3 and parts[0].endswith(":"):
                counts[parts[2].upper()] = int(parts[0][:-1])
        return counts

    def test_a_half_covered_window_is_captured_whole_without_the_one_over_it(self):
        d = self.desktop
        self.xterm("red", "80x24+100+100")
        time.sleep(0.5)
        blue = self.xterm("blue", "80x24+400+250")  # covers the red one's lower right part
        time.sleep(0.8)
        d.command("--capture-window")
        self.wait_for_overlay()
        time.sleep(0.3)
        d.xdotool("mousemove", 150, 150)
        time.sleep(0.2)
        d.xdotool("click", 1)
        editor = self.wait_for_editor()[0]
        wait_until(lambda: not self.overlays(), what="the overlay gone")
        counts = self.colours(self.copied_png(editor))
        red = counts.get("#FF0000", 0)
        self.assertGreater(red, 400 * 300)  # a whole 80 x 24 terminal is far more than that
        self.assertEqual(counts.get("#0000FF", 0), 0, "nothing of the covering window")
        self.assertIn(blue, d.windows("lumzo-test-blue"))

    def test_escape_ends_the_pick_with_no_editor(self):
        self.xterm("red", "80x24+100+100")
        self.desktop.command("--capture-window")
        self.wait_for_overlay()
        time.sleep(0.3)
        self.desktop.key("Escape")
        wait_until(lambda: not self.overlays(), what="the overlay gone")
        time.sleep(0.5)
        self.assertEqual(self.desktop.editor_windows(), [])
        self.desktop.command("--capture-screen")
        self.wait_for_editor()


class HighDensityCapture(CaptureCase):
    """Scale 2: a point is two pixels, and every image keeps the screen's own pixels."""

    desktop_options = {"extra_env": {"QT_SCALE_FACTOR": "2"}}

    def test_whole_screen_and_area_keep_every_pixel(self):
        reference = self.screen_now()
        self.desktop.command("--capture-screen")
        editor = self.wait_for_editor()[0]
        self.assertEqual(self.desktop.title(editor), f"Lumzo — {self.desktop.width} × {self.desktop.height}")
        self.assertEqual(self.differing_pixels(self.copied_png(editor), reference), 0)
        self.close(editor)

        # 300 x 200 pixels of screen are 150 x 100 points, and give 300 x 200 pixels again.
        self.desktop.command("--capture-area")
        self.wait_for_overlay()
        time.sleep(0.2)
        self.drag(400, 300, 100, 100)
        editor = self.wait_for_editor()[0]
        self.assertEqual(self.desktop.title(editor), "Lumzo — 300 × 200")
        self.assertEqual(self.differing_pixels(self.copied_png(editor), self.crop_of_screen(reference, 100, 100, 300, 200)), 0)


class SeveralScreens(CaptureCase):
    """A 1280 x 720 screen left of and above the 1920 x 1080 primary: the root's origin is the
    secondary's corner, not the primary's."""

    desktop_options = {"width": 3200, "height": 1800}

    def before_lumzo(self):
        d = self.desktop
        d.run(["xrandr", "--setmonitor", "*primary", "1920/508x1080/286+1280+720", "screen"])
        d.run(["xrandr", "--setmonitor", "left", "1280/338x720/190+0+0", "none"])

    def test_the_screen_under_the_pointer_is_captured(self):
        reference = self.screen_now()
        for (px, py), (x, y, w, h) in (((100, 100), (0, 0, 1280, 720)), ((2000, 1000), (1280, 720, 1920, 1080))):
            with self.subTest(pointer=(px, py)):
                self.desktop.xdotool("mousemove", px, py)
                self.desktop.command("--capture-screen")
                editor = self.wait_for_editor()[0]
                self.assertEqual(self.desktop.title(editor), f"Lumzo — {w} × {h}")
                self.assertEqual(self.differing_pixels(self.copied_png(editor), self.crop_of_screen(reference, x, y, w, h)), 0)
                self.close(editor)

    def test_an_area_dragged_onto_the_next_screen_is_cut_to_the_first(self):
        reference = self.screen_now()
        self.desktop.command("--capture-area")
        wait_until(lambda: len(self.overlays()) == 2, what="an overlay on each screen")
        time.sleep(0.2)
        self.drag(1000, 500, 1500, 900)  # from the secondary onto the primary
        editor = self.wait_for_editor()[0]
        self.assertEqual(self.desktop.title(editor), "Lumzo — 280 × 220")
        self.assertEqual(self.differing_pixels(self.copied_png(editor), self.crop_of_screen(reference, 1000, 500, 280, 220)), 0)
