"""What each process carries: the command maps only what a bus call needs, and the engines come
into the tray program only when they are used."""

import os
import subprocess

from harness import LUMZO, LumzoTestCase, wait_until

HEAVY = ("libQt6Gui", "libQt6Widgets", "libxcb", "libtesseract", "libleptonica", "libZXing", "libavcodec",
         "libpulse", "lumzo-ocr", "lumzo-codes")


def mapped_libraries(pid):
    with open(f"/proc/{pid}/maps") as f:
        return {line.split()[-1] for line in f if "/" in line}


def heavy_in(paths):
    return sorted(name for name in HEAVY if any(name in p for p in paths))


class Footprint(LumzoTestCase):
    def test_the_command_needs_only_qt_core_and_dbus(self):
        libraries = subprocess.run(["ldd", LUMZO], capture_output=True, text=True, check=True).stdout
        self.assertEqual(heavy_in(libraries.splitlines()), [])
        self.assertIn("libQt6DBus", libraries)

    def test_a_command_reaches_the_running_copy_and_the_program_has_no_code_reader_until_asked(self):
        d = self.desktop
        d.start_lumzo()
        pid = d.lumzo.pid
        # The program replaced the command in the same process.
        self.assertIn("/lumzo", os.readlink(f"/proc/{pid}/exe"))
        self.assertNotEqual(os.path.realpath(LUMZO), os.readlink(f"/proc/{pid}/exe"))
        with open(f"/proc/{pid}/environ", "rb") as f:
            self.assertIn(b"OMP_THREAD_LIMIT=1", f.read().split(b"\0"))
        self.assertEqual([n for n in heavy_in(mapped_libraries(pid)) if "ZXing" in n or "codes" in n
                          or "avcodec" in n or "pulse" in n], [])
        # A command through the light client still gets there.
        picture = os.path.join(d.home, "words.png")
        subprocess.run(["convert", "-size", "600x120", "xc:white", "-fill", "black", "-pointsize", "40",
                        "-annotate", "+20+70", "Lumzo reads this", picture], check=True)
        reading = d.command("--read-text", picture, timeout=60)
        self.assertEqual(reading.returncode, 0, reading.stderr)
        self.assertIn("Lumzo", reading.stdout)
        self.assertIn("lumzo-ocr", " ".join(heavy_in(mapped_libraries(pid))))
        result = d.command("--quit")
        self.assertEqual(result.returncode, 0, result.stderr)
        wait_until(lambda: d.lumzo.poll() is not None, what="the program ended")

    def test_with_no_copy_running_the_command_starts_one(self):
        result = self.desktop.command("--pin-clipboard", timeout=30)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(self.desktop.bus_name_has_owner("org.tarvena.Lumzo"))
        self.desktop.command("--quit")
