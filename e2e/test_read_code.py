"""`lumzo --read-code FILE` as a script uses it: no display, one content a line, the exit status."""

import os
import shutil
import subprocess
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
LUMZO = os.environ.get("LUMZO_BIN", os.path.join(HERE, "..", "build", "bin", "lumzo"))
CODES = os.path.join(HERE, "..", "tests", "data", "codes")
URL = "https://example.com/lumzo?q=1"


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

    def test_runs_no_launch_sequence(self):
        result = self.read(os.path.join(CODES, "qr-url.png"))
        self.assertEqual(result.returncode, 0)
        # Nothing of the resident program: no settings written, no crash-report folder.
        self.assertFalse(os.path.exists(os.path.join(self.home, "config")))
        self.assertFalse(os.path.exists(os.path.join(self.home, "state", "lumzo")))


if __name__ == "__main__":
    unittest.main()
