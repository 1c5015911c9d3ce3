"""The editor as a user drives it: open an image from the command line, draw, copy, close."""

import os
import subprocess
import time
import unittest

from harness import LumzoTestCase, wait_until


def rgb_pixels(desktop, png_path):
    """(width, height, bytes) of a PNG file, read through ImageMagick."""
    size = desktop.run(["identify", "-format", "%w %h", png_path]).stdout.split()
    raw = subprocess.run(["convert", png_path, "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
    return int(size[0]), int(size[1]), raw


def pixel(raw, width, x, y):
    i = (y * width + x) * 3
    return tuple(raw[i:i + 3])


def is_red(p):
    return p[0] > 150 and p[1] < 110 and p[2] < 110


class Editor(LumzoTestCase):
    def open_editor(self, name="shot.png", size="800x600"):
        path = self.make_image(name, size, "white")
        self.desktop.start_lumzo("./" + name, cwd=self.desktop.home)
        window = wait_until(lambda: self.desktop.editor_windows(), what="the editor window")[0]
        self.desktop.xdotool("windowactivate", "--sync", window)
        wait_until(lambda: self.desktop.active_window() == window, what="the editor to take the keyboard")
        return window, path

    def shows_red(self, x, y):
        """Whether the screen is red near (x, y)."""
        shot = self.desktop.screenshot(os.path.join(self.desktop.home, "check.png"))
        width, _, raw = rgb_pixels(self.desktop, shot)
        return any(is_red(pixel(raw, width, x + dx, y + dy)) for dx in range(-3, 4) for dy in range(-3, 4))

    def page_origin(self):
        """The screen position of the shown picture: the top-left of the white page.

        Waits until the page is painted and stays put: a window just shown may not have drawn its
        picture yet, or may still be placed by the window manager."""
        def found():
            shot = self.desktop.screenshot(os.path.join(self.desktop.home, "screen.png"))
            width, height, raw = rgb_pixels(self.desktop, shot)
            # The page's middle row and column are white from edge to edge of the picture.
            cy, cx = height // 2, width // 2
            if pixel(raw, width, cx, cy) != (255, 255, 255):
                return None
            left = cx
            while left > 0 and pixel(raw, width, left - 1, cy) == (255, 255, 255):
                left -= 1
            top = cy
            while top > 0 and pixel(raw, width, cx, top - 1) == (255, 255, 255):
                top -= 1
            return left, top

        seen = []

        def settled():
            seen.append(found())
            return seen[-1] if seen[-1] and seen[-2:] == [seen[-1]] * 2 else None

        return wait_until(settled, what="the picture to show and stay put")

    def drag(self, x0, y0, x1, y1, steps=10):
        self.desktop.drag(x0, y0, x1, y1, steps=steps, settle=0.2)

    def question_windows(self):
        return [w for w in self.desktop.lumzo_windows() if not self.desktop.title(w).startswith("Lumzo — ")
                and self.desktop.geometry(w)[2] > 100]

    def status_text(self, window):
        """The status bar's text, read with the text recogniser from a magnified screenshot."""
        x, y, w, h = self.desktop.geometry(window)
        shot = self.desktop.screenshot(os.path.join(self.desktop.home, "status.png"))
        bar = os.path.join(self.desktop.home, "bar.png")
        # A band over the window's bottom edge: xdotool's position and size need not agree on
        # whether the frame is counted, so the band is taller than the bar.
        subprocess.run(["convert", shot, "-crop", f"{w}x70+{x}+{max(0, y + h - 70)}", "+repage", "-resize", "400%",
                        bar], check=True)
        return self.desktop.run(["tesseract", bar, "-", "-l", "por"], check=False).stdout

    def test_draw_copy_and_close_without_a_question(self):
        window, _ = self.open_editor()
        left, top = self.page_origin()
        # An 800 x 600 picture on a 1920 x 1080 screen is shown at one pixel per pixel.
        self.drag(left + 100, top + 100, left + 300, top + 250)          # arrow (the first tool)
        # On a busy machine the first press can come before the canvas takes it: draw again until
        # the arrow shows, then go on.
        for _ in range(3):
            if self.shows_red(left + 200, top + 175):
                break
            self.drag(left + 100, top + 100, left + 300, top + 250)
        self.desktop.key("r")
        self.drag(left + 400, top + 300, left + 600, top + 450)          # rectangle
        wait_until(lambda: self.shows_red(left + 500, top + 300), what="the rectangle on the page")
        self.desktop.key("ctrl+c")
        targets = wait_until(lambda: "image/png" in self.desktop.clipboard_targets() and
                             self.desktop.clipboard_targets(), what="the picture on the clipboard")
        self.assertIn("image/tiff", targets)
        self.assertLess(targets.index("image/png"), targets.index("image/tiff"))

        png = self.desktop.clipboard_bytes("image/png")
        path = os.path.join(self.desktop.home, "clip.png")
        with open(path, "wb") as f:
            f.write(png)
        width, height, raw = rgb_pixels(self.desktop, path)
        self.assertEqual((width, height), (800, 600))
        # The marks are where they were drawn: the arrow's middle, the rectangle's four sides.
        self.assertTrue(any(is_red(pixel(raw, width, 200 + d, 175)) for d in range(-3, 4)))
        for x, y in [(500, 300), (500, 450), (400, 375), (600, 375)]:
            self.assertTrue(any(is_red(pixel(raw, width, x + dx, y + dy)) for dx in range(-2, 3)
                                for dy in range(-2, 3)), (x, y))
        self.assertEqual(pixel(raw, width, 700, 60), (255, 255, 255))
        self.assertEqual(pixel(raw, width, 500, 375), (255, 255, 255))  # inside the outline
        tiff = os.path.join(self.desktop.home, "clip.tiff")
        with open(tiff, "wb") as f:
            f.write(self.desktop.clipboard_bytes("image/tiff"))
        self.assertEqual(self.desktop.run(["identify", "-format", "%w %h", tiff]).stdout.split(), ["800", "600"])
        self.assertIn("Copiado", self.status_text(window))

        self.desktop.key("ctrl+w")
        wait_until(lambda: not self.desktop.editor_windows(), what="the editor to close")
        self.assertEqual(self.question_windows(), [])

    def test_text_begun_in_the_margin_beside_the_picture_lands_on_it(self):
        window, _ = self.open_editor()
        left, top = self.page_origin()
        self.desktop.key("t")
        # In the grey margin right of the 800 x 600 picture.
        self.desktop.xdotool("mousemove", left + 800 + 10, top + 300)
        self.desktop.xdotool("click", 1)
        self.desktop.xdotool("type", "--delay", "20", "Oi")
        self.desktop.key("Return")
        wait_until(lambda: self.desktop.title(window).endswith("*"), what="the edited mark in the title")
        self.desktop.key("ctrl+c")
        wait_until(lambda: "image/png" in self.desktop.clipboard_targets(), what="the picture on the clipboard")
        path = os.path.join(self.desktop.home, "clip.png")
        with open(path, "wb") as f:
            f.write(self.desktop.clipboard_bytes("image/png"))
        width, height, raw = rgb_pixels(self.desktop, path)
        self.assertEqual((width, height), (800, 600))
        # The text shows on the picture, against its right edge, at the height of the click.
        marked = [(x, y) for y in range(240, 340) for x in range(600, 800) if is_red(pixel(raw, width, x, y))]
        self.assertGreater(len(marked), 20, "the text mark is not on the picture")

    def test_closing_unsaved_marks_asks_escape_keeps_ctrl_d_discards(self):
        window, _ = self.open_editor()
        left, top = self.page_origin()
        self.drag(left + 100, top + 100, left + 300, top + 250)
        self.desktop.key("ctrl+w")
        wait_until(self.question_windows, what="the closing question")
        self.desktop.key("Escape")
        wait_until(lambda: not self.question_windows(), what="the question to go")
        self.assertEqual(self.desktop.editor_windows(), [window])
        # The marks are still there.
        shot = self.desktop.screenshot(os.path.join(self.desktop.home, "kept.png"))
        width, _, raw = rgb_pixels(self.desktop, shot)
        self.assertTrue(any(is_red(pixel(raw, width, left + 200 + d, top + 175)) for d in range(-3, 4)))

        self.desktop.key("ctrl+w")
        wait_until(self.question_windows, what="the closing question again")
        self.desktop.key("ctrl+d")
        wait_until(lambda: not self.desktop.editor_windows(), what="the editor to close without saving")
        self.assertEqual(os.listdir(os.path.join(self.desktop.home, "Desktop")), [])


if __name__ == "__main__":
    unittest.main()


class QuittingWithMarks(Editor):
    def alert_text(self, window):
        x, y, w, h = self.desktop.geometry(window)
        shot = self.desktop.screenshot(os.path.join(self.desktop.home, "alert-screen.png"))
        crop = os.path.join(self.desktop.home, "alert.png")
        # Leave the warning sign out (next to it the recogniser loses the first line), and start
        # higher than the reported position, which may leave out the frame's title bar.
        top = max(0, y - 40)
        subprocess.run(["convert", shot, "-crop", f"{w - 48}x{h + y - top}+{x + 48}+{top}", "+repage", "-resize",
                        "300%", crop], check=True)
        return " ".join(self.desktop.run(["tesseract", crop, "-", "-l", "por"], check=False).stdout.split())

    def test_quit_asks_and_cancel_keeps_everything(self):
        window, _ = self.open_editor()
        left, top = self.page_origin()
        self.desktop.key("r")
        self.drag(left + 100, top + 100, left + 300, top + 250)

        self.assertEqual(self.desktop.command("--quit").returncode, 0)
        alert = wait_until(self.question_windows, what="the unsaved-marks alert")[0]
        self.assertEqual(self.desktop.title(alert), "Lumzo")
        text = self.alert_text(alert)
        self.assertIn("Um print tem marcações não salvas.", text)
        self.assertIn("Se você continuar, essas marcações serão perdidas.", text)
        self.assertIn("Cancelar", text)
        self.assertIn("Continuar sem salvar", text)

        # "Cancelar" is the default button: Return keeps the program, the editor and its marks.
        self.desktop.xdotool("windowactivate", "--sync", alert, check=False)
        self.desktop.key("Return")
        wait_until(lambda: not self.question_windows(), what="the alert to close")
        wait_until(lambda: self.desktop.active_window() == window, what="the editor back in front")
        self.assertIsNone(self.desktop.lumzo.poll())
        self.assertEqual(self.desktop.editor_windows(), [window])

        # SIGTERM goes through the same decision.
        self.desktop.lumzo.send_signal(15)
        alert = wait_until(self.question_windows, what="the alert after SIGTERM")[0]
        self.desktop.xdotool("windowactivate", "--sync", alert, check=False)
        self.desktop.key("Escape")
        wait_until(lambda: not self.question_windows(), what="the alert to close")
        wait_until(lambda: self.desktop.active_window() == window, what="the editor back in front")
        self.assertIsNone(self.desktop.lumzo.poll())
