"""The tray menu and the system-wide keys, as a user meets them on a desktop with a tray."""

import ctypes
import ctypes.util
import json
import os
import re
import subprocess
import sys
import time

from harness import HERE, LumzoTestCase, wait_until

# The accessibility library's bindings live with the system's Python.
SYSTEM_PYTHON = "/usr/bin/python3"

ROWS = [
    "Lumzo — Pronto para capturar", "—",
    "Capturar tela", "Capturar área", "Capturar janela", "Capturar com atraso",
    "Gravar tela…", "Gravar áudio…", "Extrair texto", "Ler QR code", "—",
    "Abrir imagem…", "Fixar o que está copiado", "—",
    "Abrir ao entrar na sessão", "Idioma", "Relatar um problema…", "TARVENA · TR-01",
]
KEYS = {"Capturar tela": "1", "Capturar área": "2", "Capturar janela": "3",
        "Gravar tela…": "4", "Gravar áudio…": "5", "Extrair texto": "6"}
KIT_ROWS = ["Abrir ao entrar na sessão", "Idioma", "Relatar um problema…"]
DELAYED = [("Tela em 3 s", "screen", 3), ("Tela em 5 s", "screen", 5), ("Tela em 10 s", "screen", 10),
           ("Área em 3 s", "area", 3), ("Área em 5 s", "area", 5), ("Área em 10 s", "area", 10)]


COMMAND_MARK = "org.tarvena.Lumzo.app: capture: "


def command_log(desktop):
    """The capture commands lumzo ran, from its debug log."""
    return [line.split(COMMAND_MARK, 1)[1] for line in desktop.lumzo_output().splitlines() if COMMAND_MARK in line]


def end_overlay(desktop):
    """An area or window command puts its overlay up, which holds the keyboard: Escape ends it."""
    time.sleep(0.5)
    desktop.xdotool("key", "Escape")
    time.sleep(0.5)


def centre(rect):
    x, y, w, h = rect
    return x + w // 2, y + h // 2


class TrayMenu(LumzoTestCase):
    desktop_options = {"extra_env": {
        "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
        # The command log shows which command a click or a key ran.
        "QT_LOGGING_RULES": "org.tarvena.Lumzo.app.debug=true",
    }}

    def start(self):
        # The accessibility bus is up before lumzo looks for it.
        self.desktop.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                          "org.a11y.Bus.GetAddress"], check=False)
        self.desktop.start_lumzo()
        icon = wait_until(lambda: self.desktop.xdotool("search", "--classname", "lumzo", check=False),
                          what="lumzo's tray icon")
        self.icon = int(icon.split()[0])
        time.sleep(0.5)

    def ancestors(self, window):
        found = []
        while True:
            info = self.desktop.run(["xwininfo", "-children", "-id", str(window)]).stdout
            parent = re.search(r"Parent window id: (0x[0-9a-f]+)", info).group(1)
            if "(the root window)" in info.split("Parent window id:", 1)[1].splitlines()[0] or int(parent, 16) == 0:
                return found
            window = int(parent, 16)
            found.append(window)

    def open_menu(self):
        self.desktop.xdotool("mousemove", "--window", self.icon, 8, 8)
        self.desktop.xdotool("click", 1)
        time.sleep(0.6)

    def read_menu(self, key="Down"):
        """Every row of the open menu (or of the submenu that `key` enters), as a screen reader reads it."""
        # A second try moves the selection once more, which reads the same rows.
        for _ in range(3):
            out = self.desktop.run([SYSTEM_PYTHON, os.path.join(HERE, "a11y_menu.py"), key], timeout=30).stdout
            rows = json.loads(out).get("rows")
            if rows:
                return rows
        self.fail("no menu row took the keyboard focus")

    @staticmethod
    def visible(rows):
        return [r for r in rows if r["showing"]]

    @staticmethod
    def titles(rows):
        return ["—" if r["role"] == "separator" else r["name"] for r in rows]

    def row(self, rows, name):
        found = [r for r in rows if r["name"] == name]
        self.assertEqual(len(found), 1, name)
        return found[0]

    def command_log(self):
        return command_log(self.desktop)

    def close_menu(self):
        self.desktop.xdotool("key", "Escape")
        time.sleep(0.3)

    # ---- the icon and the menu

    def test_the_icon_sits_in_the_tray_and_a_click_opens_the_menu_in_order(self):
        self.start()
        # Embedded by the tray host: the icon's window lies inside trayer's.
        classes = [self.desktop.run(["xprop", "-id", str(w), "WM_CLASS"], check=False).stdout
                   for w in self.ancestors(self.icon)]
        self.assertTrue(any('"trayer"' in c for c in classes), classes)
        # The viewfinder is drawn: dark ink and its light rim on the tray's dark grey.
        shot = os.path.join(self.desktop.home, "icon.png")
        self.desktop.run(["import", "-window", str(self.icon), shot])
        levels = self.desktop.run(["convert", shot, "-colorspace", "gray", "-format", "%[fx:minima] %[fx:maxima]",
                                   "info:"]).stdout.split()
        self.assertLess(float(levels[0]), 0.2)
        self.assertGreater(float(levels[1]), 0.8)

        self.open_menu()
        rows = self.read_menu()
        shown = self.visible(rows)
        self.assertEqual(self.titles(shown), ROWS)
        for name, digit in KEYS.items():
            self.assertEqual(self.row(rows, name)["keys"].replace("<", "").replace(">", "+").lower()
                             .replace("control", "ctrl"),
                             f"ctrl+shift+{digit}", name)
        for name in KIT_ROWS:
            self.assertTrue(self.row(rows, name)["enabled"], name)
        # Rows kept for later: the permission warning (granted here), close-pins (nothing pinned)
        # and the quit row that only answers Ctrl+Q.
        hidden = [r["name"] for r in rows if not r["showing"] and r["role"] != "separator"]
        # The hint to bind the commands in the desktop's settings shows only where keys cannot be had.
        self.assertEqual(hidden, ["Falta liberar a Gravação de Tela…",
                                  "Associe estes comandos a teclas nas configurações do sistema",
                                  "Fechar imagens fixadas", "Sair do Lumzo"])
        # Header and footer are the full width of the menu, header 50 high, footer 26.
        header, footer = shown[0], shown[-1]
        self.assertEqual(header["rect"][3], 50)
        self.assertEqual(footer["rect"][3], 26)
        self.assertGreaterEqual(header["rect"][2], 300)

    def test_the_delayed_submenu_runs_each_entry_with_its_mode_and_delay(self):
        self.start()
        expected = []
        for index, (title, mode, seconds) in enumerate(DELAYED):
            self.open_menu()
            rows = self.read_menu()
            delayed = self.row(rows, "Capturar com atraso")
            self.desktop.xdotool("mousemove", *centre(delayed["rect"]))
            time.sleep(0.5)
            sub = self.read_menu("Down")
            if index == 0:
                self.assertEqual(self.titles(self.visible(sub)),
                                 [t for t, _, _ in DELAYED[:3]] + ["—"] + [t for t, _, _ in DELAYED[3:]])
            self.desktop.xdotool("mousemove", *centre(self.row(sub, title)["rect"]))
            time.sleep(0.2)
            self.desktop.xdotool("click", 1)
            expected.append(f"{mode}, delay {seconds} s")
            wait_until(lambda: self.command_log() == expected, timeout=5, what=f"the command of {title}")
            if mode == "area":
                end_overlay(self.desktop)
            else:
                # The countdown runs, then the capture opens an editor; close it before the next entry.
                editor = wait_until(self.desktop.editor_windows, timeout=seconds + 10, what="the delayed capture")
                self.desktop.xdotool("windowactivate", "--sync", editor[0], check=False)
                self.desktop.key("ctrl+w")
                wait_until(lambda: not self.desktop.editor_windows(), timeout=5, what="the editor to close")

    def test_the_pin_row_follows_the_clipboard(self):
        self.start()
        self.desktop.set_clipboard("só umas palavras")
        self.open_menu()
        self.assertFalse(self.row(self.read_menu(), "Fixar o que está copiado")["enabled"])
        self.close_menu()

        image = self.make_image("copied.png", "40x30", "blue")
        with open(image, "rb") as f:
            self.desktop.set_clipboard(f.read(), target="image/png")
        self.open_menu()
        self.assertTrue(self.row(self.read_menu(), "Fixar o que está copiado")["enabled"])

    def test_a_command_key_on_the_open_menu_closes_it_and_runs(self):
        self.start()
        self.open_menu()
        self.read_menu()
        # The open menu holds the keyboard, so its own rows answer the key.
        self.desktop.xdotool("key", "ctrl+shift+2")
        wait_until(lambda: self.command_log() == ["area, delay 0 s"], timeout=5, what="the area command")
        end_overlay(self.desktop)
        self.assertEqual([w for w in self.desktop.windows(".", pid=self.desktop.lumzo.pid)
                          if self.desktop.geometry(w)[3] > 300], [], "the menu must have closed")

    def test_ctrl_q_on_the_open_menu_quits(self):
        self.start()
        self.open_menu()
        self.read_menu()
        self.desktop.xdotool("key", "ctrl+q")
        self.assertEqual(self.desktop.lumzo.wait(timeout=10), 0)

    def test_the_footer_quit_link_closes_the_menu_and_quits(self):
        self.start()
        self.open_menu()
        footer = self.row(self.read_menu(), "TARVENA · TR-01")
        x, y, w, h = footer["rect"]
        # "Sobre" starts 14 points in; "Sair" follows the dot. Aim at the first letters of "Sair".
        about_width = 40
        self.desktop.xdotool("mousemove", x + 14 + about_width + 10, y + h // 2)
        self.desktop.xdotool("click", 1)
        self.assertEqual(self.desktop.lumzo.wait(timeout=10), 0)


class SystemWideKeys(LumzoTestCase):
    desktop_options = {"extra_env": {"QT_LOGGING_RULES": "org.tarvena.Lumzo.app.debug=true"}}

    def command_log(self):
        return command_log(self.desktop)

    def press(self, keys):
        # No --clearmodifiers: it would switch Num Lock and Caps Lock off.
        self.desktop.xdotool("key", keys)
        time.sleep(0.2)

    def lock_on(self, name):
        """Whether the lock modifier is in force, read from the keyboard state the server keeps."""
        x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XQueryPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 7
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        display = x11.XOpenDisplay(self.desktop.display.encode())
        try:
            window = ctypes.c_ulong()
            coordinate = ctypes.c_int()
            mask = ctypes.c_uint()
            x11.XQueryPointer(display, x11.XDefaultRootWindow(display), ctypes.byref(window), ctypes.byref(window),
                              ctypes.byref(coordinate), ctypes.byref(coordinate), ctypes.byref(coordinate),
                              ctypes.byref(coordinate), ctypes.byref(mask))
        finally:
            x11.XCloseDisplay(display)
        # Caps Lock is the Lock modifier; Num Lock sits on Mod2 in the test server's keymap.
        return bool(mask.value & {"Caps Lock": 2, "Num Lock": 16}[name])

    def test_the_keys_reach_their_commands_whatever_the_locks(self):
        self.desktop.start_lumzo()
        # The icon shows before the keys are grabbed: the screen key is pressed until one arrives.
        self.desktop.press_until("ctrl+shift+1", lambda: len(self.command_log()) > 0, what="the keys grabbed",
                                 every=3.0)
        expected = self.command_log()
        for numlock, capslock in ((False, False), (True, False), (True, True), (False, True)):
            if numlock != self.lock_on("Num Lock"):
                self.press("Num_Lock")
            if capslock != self.lock_on("Caps Lock"):
                self.press("Caps_Lock")
            self.assertEqual((self.lock_on("Num Lock"), self.lock_on("Caps Lock")), (numlock, capslock))
            for keys, command in (("ctrl+shift+1", "screen"), ("ctrl+shift+2", "area"), ("ctrl+shift+3", "window")):
                self.press(keys)
                expected.append(f"{command}, delay 0 s")
                wait_until(lambda: self.command_log() == expected, timeout=5,
                           what=f"{keys} with Num Lock {numlock}, Caps Lock {capslock}")
                if command != "screen":
                    end_overlay(self.desktop)
        # Other modifiers are another key: nothing runs.
        self.press("ctrl+1")
        self.press("ctrl+alt+shift+1")
        time.sleep(0.5)
        self.assertEqual(self.command_log(), expected)

    def test_the_keys_follow_a_new_keyboard_mapping(self):
        self.desktop.start_lumzo()
        time.sleep(0.5)
        # The 1 moves to another key and the old key types q, as with another layout.
        self.desktop.run(["xmodmap", "-e", "keycode 10 = q Q", "-e", "keycode 24 = 1 exclam"])
        time.sleep(0.5)
        self.press("ctrl+shift+q")
        time.sleep(0.3)
        self.assertEqual(self.command_log(), [])
        self.press("ctrl+shift+1")
        wait_until(lambda: self.command_log() == ["screen, delay 0 s"], timeout=5, what="the 1 on its new key")
        # A whole new keyboard description, as a layout switch sends it, puts the 1 back.
        self.desktop.run(["setxkbmap", "-layout", "us"])
        time.sleep(0.5)
        self.press("ctrl+shift+1")
        wait_until(lambda: self.command_log() == ["screen, delay 0 s"] * 2, timeout=5, what="the 1 back on its key")
        self.assertIn("keycode  10 = 1", self.desktop.run(["xmodmap", "-pke"]).stdout)

    def test_a_key_held_elsewhere_is_retried_logged_and_picked_up_when_freed(self):
        def hold(keysym):
            proc = subprocess.Popen([sys.executable, os.path.join(HERE, "hold_keys.py"), keysym, "control", "shift"],
                                    env=self.desktop.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
            self.addCleanup(lambda: (proc.poll() is None and proc.terminate(), proc.wait()))
            self.assertEqual(proc.stdout.readline().strip(), b"held")
            return proc

        briefly = hold("1")
        for_good = hold("2")
        started = time.monotonic()
        self.desktop.start_lumzo()
        time.sleep(3)
        briefly.stdin.close()
        briefly.wait(timeout=5)
        # Within the retry time the freed key is taken up.
        time.sleep(2)
        self.press("ctrl+shift+1")
        wait_until(lambda: self.command_log() == ["screen, delay 0 s"], timeout=5, what="the freed key")

        # The held one is given up after ten tries, about nine seconds, with one log line.
        line = "atalho Ctrl+Shift+2: não registrou (10)"
        wait_until(lambda: line in self.desktop.lumzo_output(), timeout=15, what="the give-up log line")
        self.assertGreater(time.monotonic() - started, 8.5)
        time.sleep(1.5)
        output = self.desktop.lumzo_output()
        self.assertEqual(output.count(line), 1)
        self.assertNotIn("atalho Ctrl+Shift+1", output)
        # Its owner keeps it: the press does not reach lumzo.
        self.press("ctrl+shift+2")
        time.sleep(0.5)
        self.assertEqual(self.command_log(), ["screen, delay 0 s"])
        self.assertIsNone(for_good.poll())
