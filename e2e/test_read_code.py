"""`lumzo --read-code FILE` as a script uses it: no display, one content a line, the exit status."""

import os
import shutil
import struct
import subprocess
import tempfile
import unittest
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
LUMZO = os.environ.get("LUMZO_BIN", os.path.join(HERE, "..", "build", "bin", "lumzo"))
CODES = os.path.join(HERE, "..", "tests", "data", "codes")
URL = "https://example.com/lumzo?q=1"
SANITIZER_MARKS = (b"ERROR: AddressSanitizer", b"runtime error:", b"ERROR: LeakSanitizer")
SVG = (b'<svg xmlns="http://www.w3.org/2000/svg" width="200" height="80">'
       b'<text x="10" y="40" font-family="DejaVu Sans" font-size="20">Texto</text></svg>\n')


def png_header_claiming(width, height):
    """A PNG whose header claims a huge picture and whose data is one tiny, broken chunk."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(b"\0" * 64)) + chunk(b"IEND", b"")


class ReadCode(unittest.TestCase):
    def setUp(self):
        self.home = tempfile.mkdtemp(prefix="lumzo-read-code-")
        self.addCleanup(shutil.rmtree, self.home, ignore_errors=True)
        # No display and no session bus: the reader needs neither, and starts nothing else.
        self.env = {k: v for k, v in os.environ.items()
                    if k not in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "QT_QPA_PLATFORM")}
        self.env.update({"HOME": self.home, "XDG_CONFIG_HOME": os.path.join(self.home, "config"),
                         "XDG_STATE_HOME": os.path.join(self.home, "state"), "LANG": "C.UTF-8"})

    def read(self, *args):
        return subprocess.run([LUMZO, "--read-code", *args], env=self.env, capture_output=True, timeout=60)

    def test_codes_print_one_a_line_in_reading_order(self):
        cases = {
            "qr-url.png": [URL],
            "qr-two.png": [URL, "segundo código"],
            "qr-on-busy.png": [URL],
            "qr-inverted.png": [URL],
            "ean13.png": ["5901234123457"],
        }
        for name, expected in cases.items():
            with self.subTest(name=name):
                result = self.read(os.path.join(CODES, name))
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(result.stdout.decode("utf-8").splitlines(), expected)

    def test_no_code_exits_one_and_prints_nothing(self):
        for name in ("empty-white.png", "empty-noise.png", "busy-no-code.png"):
            with self.subTest(name=name):
                result = self.read(os.path.join(CODES, name))
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertEqual(result.stdout, b"")

    def test_a_file_that_is_not_an_image_exits_two(self):
        folder = os.path.join(self.home, "folder.png")
        os.mkdir(folder)
        for path in (os.path.join(CODES, "not-an-image.png"), os.path.join(self.home, "missing.png"), folder):
            with self.subTest(path=path):
                result = self.read(path)
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stdout, b"")
                self.assertIn(b"lumzo:", result.stderr)
        self.assertEqual(self.read().returncode, 2)

    def test_bad_input_never_crashes_either_reader_and_says_what_is_wrong(self):
        with open(os.path.join(CODES, "qr-url.png"), "rb") as f:
            png = f.read()
        files = {
            "desenho.svg": (SVG, "is an SVG drawing"),
            # The content decides, not the name.
            "desenho.png": (SVG, "is an SVG drawing"),
            "desenho.svgz": (__import__("gzip").compress(SVG), "is an SVG drawing"),
            "enorme.png": (png_header_claiming(100000, 100000), "too large to read: 100000 × 100000 pixels"),
            "cortado.png": (png[: len(png) // 3], "not an image file that can be read"),
            "vazio.png": (b"", "not an image file that can be read"),
            "texto.png": (b"this is not an image\n", "not an image file that can be read"),
            "lixo.jpg": (os.urandom(4096), "not an image file that can be read"),
        }
        cases = []
        for name, (content, message) in files.items():
            path = os.path.join(self.home, name)
            with open(path, "wb") as f:
                f.write(content)
            cases.append((path, message))
        folder = os.path.join(self.home, "pasta.png")
        os.mkdir(folder)
        cases += [(folder, "not a regular file"), (os.path.join(self.home, "não-existe.png"), "does not exist")]
        for flag in ("--read-code", "--read-text"):
            for path, message in cases:
                with self.subTest(flag=flag, file=os.path.basename(path)):
                    result = subprocess.run([LUMZO, flag, path], env=self.env, capture_output=True, timeout=60)
                    for mark in SANITIZER_MARKS:
                        self.assertNotIn(mark, result.stderr)
                    self.assertEqual((result.returncode, result.stdout), (2, b""), result.stderr)
                    self.assertIn(("lumzo: " + path + " ").encode(), result.stderr)
                    self.assertIn(message.encode(), result.stderr)

    def test_runs_no_launch_sequence(self):
        result = self.read(os.path.join(CODES, "qr-url.png"))
        self.assertEqual(result.returncode, 0)
        # Nothing of the resident program: no settings written, no crash-report folder.
        self.assertFalse(os.path.exists(os.path.join(self.home, "config")))
        self.assertFalse(os.path.exists(os.path.join(self.home, "state", "lumzo")))


if __name__ == "__main__":
    unittest.main()
