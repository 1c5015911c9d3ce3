"""The spine as a user meets it: start-up, command-line images, bad files, the bus commands, quitting."""

import os
import re
import struct
import subprocess
import time
import zlib

from harness import LUMZO, LumzoTestCase, wait_until

SOURCE_ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def project_version():
    """The version as the build's project() line writes it."""
    with open(os.path.join(SOURCE_ROOT, "CMakeLists.txt")) as f:
        return re.search(r"project\(\s*\w+\s+VERSION\s+([0-9.]+)", f.read()).group(1)


def png_header_claiming(width, height):
    """A PNG whose header claims a huge picture and whose data is one tiny, broken chunk."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(b"\0" * 64)) + chunk(b"IEND", b"")


class StartUp(LumzoTestCase):
    def test_icon_in_tray_and_no_window(self):
        self.desktop.start_lumzo()
        tray_icons = wait_until(lambda: self.desktop.xdotool("search", "--classname", "lumzo", check=False),
                                what="lumzo's tray icon")
        self.assertTrue(tray_icons)
        # An accessory program: nothing in the taskbar, no window of its own beyond the icon.
        self.assertEqual(self.desktop.editor_windows(), [])

    def test_command_line_images_open_in_order_and_skip_the_rest(self):
        a = self.make_image("a.png", "320x200", "red")
        b = self.make_image("b.jpg", "640x480", "blue")
        self.desktop.start_lumzo("-x", a, os.path.join(self.desktop.home, "missing.png"), b)
        windows = wait_until(lambda: len(self.desktop.editor_windows()) == 2 and
                             self.desktop.editor_windows(), what="two editor windows")
        titles = sorted(self.desktop.title(w) for w in windows)
        self.assertEqual(titles, ["Lumzo — 320 × 200", "Lumzo — 640 × 480"])
        time.sleep(0.5)
        front = self.desktop.active_window()
        self.assertEqual(self.desktop.title(front), "Lumzo — 640 × 480")

    def test_a_drawing_opens_at_its_own_size_whatever_its_name(self):
        # The readers for scripts refuse drawings; the program itself renders them.
        svg = (b'<svg xmlns="http://www.w3.org/2000/svg" width="200" height="80">'
               b'<rect width="200" height="80" fill="#36c"/><circle cx="40" cy="40" r="30" fill="#fc3"/></svg>')
        paths = []
        for name in ("desenho.svg", "desenho-svg.png"):
            paths.append(os.path.join(self.desktop.home, name))
            with open(paths[-1], "wb") as f:
                f.write(svg)
        self.desktop.start_lumzo(*paths)
        windows = wait_until(lambda: len(self.desktop.editor_windows()) == 2 and self.desktop.editor_windows(),
                             what="both drawings in editors")
        self.assertEqual([self.desktop.title(w) for w in windows], ["Lumzo — 200 × 80"] * 2)
        self.assertIsNone(self.desktop.lumzo.poll())

    def test_each_skipped_argument_gets_one_line_and_lumzo_starts(self):
        good = self.make_image("good.png", "120x90", "green")
        missing = os.path.join(self.desktop.home, "missing.png")
        self.desktop.start_lumzo(missing, "/etc/passwd", "--bogus", good)
        wait_until(lambda: self.desktop.editor_windows(), what="the good image's window")
        self.assertEqual([self.desktop.title(w) for w in self.desktop.editor_windows()], ["Lumzo — 120 × 90"])
        lines = [line for line in self.desktop.lumzo_output().splitlines() if line.startswith("lumzo: ")]
        self.assertEqual(lines, [
            f"lumzo: {missing}: no such file, skipped",
            "lumzo: /etc/passwd: not an image, skipped",
            "lumzo: --bogus: unknown option, skipped",
        ])
        self.assertIsNone(self.desktop.lumzo.poll(), "lumzo must still run")

    def test_broken_files_are_skipped_without_harm(self):
        home = self.desktop.home
        good = self.make_image("good.png", "100x80", "green")
        with open(good, "rb") as f:
            data = f.read()
        files = {
            "truncated.png": data[: len(data) // 2],
            "empty.png": b"",
            "text.png": b"this is not an image\n",
            "huge.png": png_header_claiming(100000, 100000),
            "garbage.jpg": os.urandom(4096),
        }
        paths = []
        for name, content in files.items():
            path = os.path.join(home, name)
            with open(path, "wb") as f:
                f.write(content)
            paths.append(path)
        os.mkdir(os.path.join(home, "folder.png"))
        paths.append(os.path.join(home, "folder.png"))
        self.desktop.start_lumzo(*paths, good)
        wait_until(lambda: self.desktop.editor_windows(), what="the good image's window")
        time.sleep(0.5)
        self.assertEqual([self.desktop.title(w) for w in self.desktop.editor_windows()],
                         ["Lumzo — 100 × 80"])
        self.assertIsNone(self.desktop.lumzo.poll(), "lumzo must still run")


class Commands(LumzoTestCase):
    def test_pin_clipboard_with_text_reaches_the_running_copy(self):
        self.desktop.start_lumzo()
        self.desktop.set_clipboard("just some words")
        result = self.desktop.command("--pin-clipboard")
        self.assertEqual(result.returncode, 0, result.stderr)
        time.sleep(0.3)
        self.assertIsNone(self.desktop.lumzo.poll())
        self.assertEqual(self.desktop.editor_windows(), [])

    def test_a_command_starts_lumzo_when_none_runs(self):
        result = self.desktop.command("--pin-clipboard")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(self.desktop.bus_name_has_owner("org.tarvena.Lumzo"))
        # Stop the copy the command started.
        self.assertEqual(self.desktop.command("--quit").returncode, 0)
        wait_until(lambda: not self.desktop.bus_name_has_owner("org.tarvena.Lumzo"), what="lumzo to quit")


    def test_open_image_reads_a_format_beyond_png_under_its_own_title(self):
        photo = self.make_image("PHOTO.JPG", "200x150", "orange")
        self.desktop.start_lumzo()
        self.assertEqual(self.desktop.command("--open-image").returncode, 0)
        dialog = wait_until(lambda: self.desktop.lumzo_windows("Abrir imagem"), what="the open dialog")[0]
        # The dialog's own title, neither the executable's name nor the program's appended to it.
        self.assertEqual(self.desktop.title(dialog), "Abrir imagem…")
        self.desktop.xdotool("windowactivate", "--sync", dialog, check=False)
        time.sleep(0.3)
        self.desktop.xdotool("type", "--delay", "20", photo)
        self.desktop.key("Return")
        editors = wait_until(lambda: self.desktop.editor_windows(), what="the editor of the chosen JPEG")
        self.assertEqual(self.desktop.title(editors[0]), "Lumzo — 200 × 150")

    def test_every_command_of_the_help_is_a_bus_method(self):
        self.desktop.start_lumzo()
        help_text = self.desktop.command("--help").stdout
        flags = re.findall(r"^  (--[a-z-]+)\s", help_text.split("For scripts")[0], re.MULTILINE)
        self.assertIn("--capture-area", flags)
        introspection = self.desktop.run(["dbus-send", "--session", "--print-reply", "--dest=org.tarvena.Lumzo",
                                          "/org/tarvena/Lumzo", "org.freedesktop.DBus.Introspectable.Introspect"]).stdout
        methods = set(re.findall(r'<method name="(\w+)"', introspection))
        # Each flag's method by its spelling on the bus: --capture-area is CaptureArea.
        for flag in flags:
            words = flag[2:].split("-")
            method = "".join("QRCode" if w == "qr" else w.capitalize() for w in words)
            self.assertIn(method, methods, flag)


class Version(LumzoTestCase):
    desktop_options = {"tray": False}

    def test_version_comes_from_the_build_and_is_in_the_help(self):
        result = self.desktop.command("--version")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout, f"lumzo {project_version()}\n")
        self.assertIn("--version", self.desktop.command("--help").stdout)


class Quitting(LumzoTestCase):
    def test_quit_with_nothing_unsaved_exits_zero_at_once(self):
        image = self.make_image("a.png")
        self.desktop.start_lumzo(image)
        wait_until(lambda: self.desktop.editor_windows(), what="the editor")
        self.assertEqual(self.desktop.command("--quit").returncode, 0)
        self.assertEqual(self.desktop.lumzo.wait(timeout=10), 0)

    def test_sigterm_goes_through_the_quit_decision(self):
        self.desktop.start_lumzo()
        self.assertEqual(self.desktop.stop_lumzo(), 0)


class NoDisplay(LumzoTestCase):
    desktop_options = {"tray": False}

    def test_without_a_display_lumzo_says_why(self):
        env = {k: v for k, v in self.desktop.env.items() if k not in ("DISPLAY", "QT_QPA_PLATFORM")}
        result = subprocess.run([LUMZO], env=env, capture_output=True, text=True, timeout=20)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("DISPLAY", result.stderr)
        self.assertNotIn("Aborted", result.stderr)
