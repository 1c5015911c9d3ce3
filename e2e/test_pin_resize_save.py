"""A pin resized from its edges keeps the image's proportions; a pin closed while its save is still
being prepared still saves."""

import os
import subprocess

from harness import LumzoTestCase, wait_until

PIN_TITLE = "Imagem fixada"


def image_size(path):
    out = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, text=True, check=True)
    w, h = out.stdout.split()
    return int(w), int(h)


class PinResizeAndSave(LumzoTestCase):
    def pin_image(self, path):
        with open(path, "rb") as f:
            self.desktop.set_clipboard(f.read(), "image/png")
        self.desktop.start_lumzo()
        self.assertEqual(self.desktop.command("--pin-clipboard").returncode, 0)
        return wait_until(lambda: self.desktop.lumzo_windows(PIN_TITLE), what="the pin window")[0]

    def test_a_pin_resized_from_its_corners_keeps_its_proportions(self):
        d = self.desktop
        pin = self.pin_image(self.make_image("pin.png", "300x200", "orange"))
        x, y, w, h = wait_until(lambda: d.geometry(pin)[2:] == (300, 200) and d.geometry(pin), what="the pin")

        # The bottom-right corner (inside the rounded shape), pulled further right than down: the
        # width leads, the top-left stays.
        d.drag(x + w - 4, y + h - 4, x + w + 146, y + h + 36)
        grown = wait_until(lambda: d.geometry(pin)[2] > 400 and d.geometry(pin), what="the pin to grow")
        grown = wait_until(lambda: d.geometry(pin) == grown and grown, what="the pin to settle")
        self.assertAlmostEqual(grown[2], 450, delta=3)
        self.assertAlmostEqual(grown[2] / grown[3], 1.5, delta=0.02)
        self.assertEqual(grown[:2], (x, y))

        # The top-left corner, pulled in: the bottom-right stays.
        gx, gy, gw, gh = grown
        d.drag(gx + 3, gy + 3, gx + 153, gy + 63)
        shrunk = wait_until(lambda: d.geometry(pin)[2] < 400 and d.geometry(pin), what="the pin to shrink")
        sx, sy, sw, sh = shrunk
        self.assertAlmostEqual(sw, 300, delta=3)
        self.assertAlmostEqual(sw / sh, 1.5, delta=0.02)
        self.assertAlmostEqual(sx + sw, gx + gw, delta=1)
        self.assertAlmostEqual(sy + sh, gy + gh, delta=1)

    def test_a_pin_closed_during_its_save_still_saves(self):
        d = self.desktop
        # Noise compresses slowly: the pin is closed long before its PNG is ready.
        big = os.path.join(d.home, "big.png")
        subprocess.run(["convert", "-size", "3000x2000", "xc:", "+noise", "Random", big], check=True)
        pin = self.pin_image(big)
        x, y, w, h = d.geometry(pin)
        d.xdotool("mousemove", x + w // 2, y + h // 2)
        d.xdotool("click", 1)
        wait_until(lambda: d.active_window() == pin, what="the clicked pin to be active")
        d.xdotool("key", "--clearmodifiers", "ctrl+s", "Escape")

        wait_until(lambda: not d.lumzo_windows(PIN_TITLE), what="the pin to close")
        dialog = wait_until(lambda: [w for w in d.lumzo_windows() if d.title(w).startswith(("Salvar", "Save"))],
                            timeout=30, what="the save dialog of the closed pin")[0]
        d.xdotool("windowactivate", "--sync", dialog, check=False)
        wait_until(lambda: d.active_window() == dialog, what="the save dialog to take the keyboard")
        target = os.path.join(d.home, "saved-after-close.png")
        d.xdotool("key", "--clearmodifiers", "ctrl+a")
        d.xdotool("type", "--delay", "5", target)
        d.xdotool("key", "--clearmodifiers", "Return")
        wait_until(lambda: os.path.exists(target), timeout=20, what="the saved file")
        wait_until(lambda: subprocess.run(["identify", target], capture_output=True).returncode == 0,
                   what="the saved file to be whole")
        self.assertEqual(image_size(target), (3000, 2000))
        self.assertIsNone(d.lumzo.poll())
