"""Reading text: the command-line reader, and the text panel over an area dragged on screen."""

import os
import subprocess
import time

from harness import LUMZO, LumzoTestCase, wait_until

LINES = ["Relatório de ação concluído às 14h", "user_name@example.com.br"]


class ReadText(LumzoTestCase):
    def text_image(self, name, lines=LINES, size="600x200"):
        path = os.path.join(self.desktop.home, name)
        draw = []
        for i, line in enumerate(lines):
            draw += ["-draw", f"text 20,{50 + 40 * i} '{line}'"]
        subprocess.run(["convert", "-size", size, "xc:white", "-font", "DejaVu-Sans", "-pointsize", "14",
                        "-fill", "#1d1d1f", *draw, path], check=True)
        return path

    def read_text(self, path):
        started = time.monotonic()
        result = self.desktop.run([LUMZO, "--read-text", path], check=False, timeout=60)
        return result, time.monotonic() - started

    def test_prints_the_text_of_an_image_and_answers_with_its_status(self):
        result, seconds = self.read_text(self.text_image("texto.png"))
        print(f"\n--read-text of a 600 x 200 area of 14 px text: {seconds * 1000:.0f} ms")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout, "\n".join(LINES) + "\n")
        # It ran no launch sequence: no tray icon, no bus service.
        self.assertFalse(self.desktop.bus_name_has_owner("org.tarvena.Lumzo"))

        blank = self.make_image("branco.png", colour="white")
        result, _ = self.read_text(blank)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stdout, "")
        self.assertIn("no text", result.stderr)

        not_image = os.path.join(self.desktop.home, "notas.png")
        with open(not_image, "w") as f:
            f.write("isto não é uma imagem\n")
        for path, message in ((not_image, "not an image"),
                              (os.path.join(self.desktop.home, "não-existe.png"), "does not exist")):
            result, _ = self.read_text(path)
            self.assertEqual(result.returncode, 2)
            self.assertIn(message, result.stderr)


    def test_the_running_copy_reads_the_file_with_its_loaded_engine(self):
        path = self.text_image("texto.png")
        self.desktop.start_lumzo()
        # Without trained data here, only the running copy can have read it.
        client = dict(self.desktop.env, TESSDATA_PREFIX=os.path.join(self.desktop.home, "sem-dados"))

        def read(*argv, cwd=None):
            return subprocess.run([LUMZO, "--read-text", *argv], env=client, cwd=cwd, capture_output=True,
                                  text=True, timeout=60)

        result = read(path)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout, "\n".join(LINES) + "\n")
        # A path relative to the caller's folder, not the running copy's.
        elsewhere = os.path.join(self.desktop.home, "outra")
        os.makedirs(elsewhere)
        os.rename(path, os.path.join(elsewhere, "texto.png"))
        result = read("texto.png", cwd=elsewhere)
        self.assertEqual(result.stdout, "\n".join(LINES) + "\n", result.stderr)

        # Its answers carry the same statuses and messages as a local reading.
        blank = self.make_image("branco.png", colour="white")
        fifo = os.path.join(self.desktop.home, "fila.png")
        os.mkfifo(fifo)
        for argv, status, message in (([blank], 1, "no text"), ([fifo], 2, "not an image"),
                                      ([os.path.join(self.desktop.home, "não-existe.png")], 2, "does not exist")):
            result = read(*argv)
            self.assertEqual((result.returncode, result.stdout), (status, ""), argv)
            self.assertIn(message, result.stderr)

        # The bus method takes absolute paths only: a relative one would name the copy's own files.
        call = self.desktop.run(["dbus-send", "--session", "--print-reply", "--dest=org.tarvena.Lumzo",
                                 "/org/tarvena/Lumzo", "org.tarvena.Lumzo.Commands.ReadTextFile",
                                 "string:lumzo.log"], check=False)
        self.assertNotEqual(call.returncode, 0)
        self.assertIn("absolute", call.stderr)

        started = time.monotonic()
        read(os.path.join(elsewhere, "texto.png"))
        print(f"\n--read-text answered by the running copy: {(time.monotonic() - started) * 1000:.0f} ms")
        self.assertTrue(self.desktop.lumzo.poll() is None)


class TextPanel(LumzoTestCase):
    def show_text_on_screen(self):
        path = os.path.join(self.desktop.home, "tela.png")
        draw = []
        for i, line in enumerate(LINES):
            draw += ["-draw", f"text 30,{60 + 40 * i} '{line}'"]
        subprocess.run(["convert", "-size", "700x180", "xc:white", "-font", "DejaVu-Sans", "-pointsize", "16",
                        "-fill", "#1d1d1f", *draw, path], check=True)
        viewer = subprocess.Popen(["display", "-geometry", "+200+200", "-title", "texto-na-tela", path],
                                  env=self.desktop.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.desktop.processes.append(viewer)
        wait_until(lambda: self.desktop.windows("texto-na-tela"), what="the text on screen")
        time.sleep(0.5)
        window = self.desktop.windows("texto-na-tela")[0]
        return self.desktop.geometry(window)

    def start_selection(self):
        self.desktop.start_lumzo()
        before = set(self.desktop.lumzo_windows())
        self.assertEqual(self.desktop.command("--extract-text").returncode, 0)
        wait_until(lambda: set(self.desktop.lumzo_windows()) - before, timeout=5, what="the area selector")
        time.sleep(0.4)

    def panels(self):
        return self.desktop.lumzo_windows("Extrair texto")

    def drag(self, x0, y0, x1, y1):
        self.desktop.drag(x0, y0, x1, y1)

    def test_a_dragged_area_is_read_into_the_panel_and_copied(self):
        x, y, w, h = self.show_text_on_screen()
        self.start_selection()
        self.drag(x + 5, y + 5, x + w - 5, y + h - 5)
        panel = wait_until(self.panels, timeout=20, what="the text panel")[0]
        # Ctrl+Return copies the text on show (the text view has the focus).
        def copied():
            self.desktop.xdotool("windowactivate", "--sync", panel, check=False)
            self.desktop.key("ctrl+Return")
            data = self.desktop.clipboard_bytes("UTF8_STRING")
            return data.decode() if data else None
        text = wait_until(copied, timeout=20, interval=0.5, what="the read text on the clipboard")
        self.assertEqual(text, "\n".join(LINES))

        # Escape closes the panel.
        self.desktop.key("Escape")
        wait_until(lambda: not self.panels(), what="the panel to close")

    def test_escape_during_the_selection_shows_nothing(self):
        self.show_text_on_screen()
        self.start_selection()
        self.desktop.key("Escape")
        time.sleep(2)
        self.assertEqual(self.panels(), [])
