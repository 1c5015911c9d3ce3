"""Lumzo as installed: the files `cmake --install` lays into an empty prefix, bus activation,
the StatusNotifierItem export, and the languages, all driven with the installed binary."""

import json
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

from harness import LUMZO, LumzoTestCase, wait_until

HERE = os.path.dirname(os.path.abspath(__file__))
SYSTEM_PYTHON = "/usr/bin/python3"
APP_ID = "org.tarvena.Lumzo"
PREFIX = None


def setUpModule():
    global PREFIX
    build = os.path.dirname(os.path.dirname(os.path.abspath(LUMZO)))
    PREFIX = tempfile.mkdtemp(prefix="lumzo-prefix-")
    subprocess.run(["cmake", "--install", build, "--prefix", PREFIX], check=True, capture_output=True)


def tearDownModule():
    if PREFIX and not os.environ.get("LUMZO_E2E_KEEP"):
        shutil.rmtree(PREFIX, ignore_errors=True)


def installed(*parts):
    return os.path.join(PREFIX, *parts)


def help_flags():
    out = subprocess.run([installed("bin", "lumzo"), "--help"], capture_output=True, text=True, check=True).stdout
    return sorted(set(re.findall(r"(?<![\w-])(--?[a-z][a-z-]*)", out)))


class InstalledFilesTest(unittest.TestCase):
    def test_the_prefix_holds_every_desktop_file(self):
        expected = [
            ("bin", "lumzo"),
            ("share", "applications", f"{APP_ID}.desktop"),
            ("share", "metainfo", f"{APP_ID}.metainfo.xml"),
            ("share", "dbus-1", "services", f"{APP_ID}.service"),
            ("share", "man", "man1", "lumzo.1"),
            ("share", "bash-completion", "completions", "lumzo"),
            ("share", "icons", "hicolor", "scalable", "apps", f"{APP_ID}.svg"),
            ("share", "icons", "hicolor", "symbolic", "apps", f"{APP_ID}-symbolic.svg"),
            ("share", "lumzo", "translations", "menu_en.qm"),
        ] + [("share", "icons", "hicolor", f"{s}x{s}", "apps", f"{APP_ID}.png") for s in (16, 32, 48, 128, 256, 512)]
        missing = [os.path.join(*p) for p in expected if not os.path.isfile(installed(*p))]
        self.assertEqual(missing, [])

    def test_entry_and_service_start_the_installed_binary(self):
        binary = installed("bin", "lumzo")
        with open(installed("share", "dbus-1", "services", f"{APP_ID}.service")) as f:
            service = f.read()
        self.assertIn(f"Name={APP_ID}\n", service)
        self.assertIn(f"Exec={binary}\n", service)
        with open(installed("share", "applications", f"{APP_ID}.desktop")) as f:
            entry = f.read()
        execs = re.findall(r"^Exec=(.*)$", entry, re.M)
        self.assertEqual(execs[0], binary)
        self.assertEqual(sorted(execs[1:]), sorted(f"{binary} --{a}" for a in (
            "capture-screen", "capture-area", "capture-window", "extract-text", "read-qr")))
        self.assertIn("StartupNotify=false", entry)

    def test_validators_report_no_error_or_warning(self):
        for argv in (["desktop-file-validate", installed("share", "applications", f"{APP_ID}.desktop")],
                     ["appstreamcli", "validate", "--no-net", "--no-color",
                      installed("share", "metainfo", f"{APP_ID}.metainfo.xml")]):
            with self.subTest(argv[0]):
                run = subprocess.run(argv, capture_output=True, text=True)
                output = run.stdout + run.stderr
                self.assertEqual(run.returncode, 0, output)
                self.assertNotRegex(output, r"(?m)(error|warning)|^[EW]:", output)

    def test_man_page_and_completion_know_every_help_flag(self):
        flags = help_flags()
        self.assertIn("--capture-screen", flags)
        page = subprocess.run(["man", "-l", installed("share", "man", "man1", "lumzo.1")], capture_output=True,
                              text=True, env=dict(os.environ, MANWIDTH="100", MAN_KEEP_FORMATTING="0",
                                                  MANPAGER="cat", PAGER="cat"), check=True).stdout
        page = re.sub(r".\x08", "", page).replace("\u2010", "-").replace("\u2212", "-")
        self.assertIn("EXIT STATUS", page)
        script = (f"source {installed('share', 'bash-completion', 'completions', 'lumzo')}; "
                  "COMP_WORDS=(lumzo -); COMP_CWORD=1; _lumzo; printf '%s\\n' \"${COMPREPLY[@]}\"")
        offered = subprocess.run(["bash", "-c", script], capture_output=True, text=True, check=True).stdout.split()
        for flag in flags:
            with self.subTest(flag):
                self.assertRegex(page, rf"(?<![\w-]){re.escape(flag)}(?![\w-])")
                if flag.startswith("--"):
                    self.assertIn(flag, offered)


class InstalledDesktop(LumzoTestCase):
    """A desktop whose session bus and icon theme see the installed prefix."""

    desktop_options = {"tray": True}

    def setUp(self):
        self.desktop_options = dict(self.desktop_options, extra_env=dict(
            self.desktop_options.get("extra_env", {}),
            XDG_DATA_DIRS=f"{installed('share')}:/usr/local/share:/usr/share"))
        super().setUp()

    def bus_owner_pid(self):
        out = self.desktop.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                                "/org/freedesktop/DBus", "org.freedesktop.DBus.GetConnectionUnixProcessID",
                                f"string:{APP_ID}"], check=False).stdout
        found = re.search(r"uint32 (\d+)", out)
        return int(found.group(1)) if found else None

    def end_process(self, pid):
        try:
            os.kill(pid, signal.SIGTERM)
        except ProcessLookupError:
            return
        wait_until(lambda: not os.path.exists(f"/proc/{pid}") or _is_zombie(pid), timeout=10, what="lumzo to end")

    def start_installed(self, *args, env=None):
        """Starts the installed binary as the harness starts the built one."""
        self.desktop.lumzo_log = os.path.join(self.desktop.home, "lumzo.log")
        with open(self.desktop.lumzo_log, "wb") as log:
            self.desktop.lumzo = subprocess.Popen([installed("bin", "lumzo"), *args], env=env or self.desktop.env,
                                                  cwd=self.desktop.home, stdout=log, stderr=subprocess.STDOUT,
                                                  stdin=subprocess.DEVNULL)
        wait_until(lambda: self.desktop.lumzo.poll() is not None or self.desktop.bus_name_has_owner(APP_ID),
                   timeout=20, what="lumzo's bus service")
        self.assertIsNone(self.desktop.lumzo.poll(), self.desktop.lumzo_output())


class BusActivationTest(InstalledDesktop):
    def test_a_command_with_no_copy_running_starts_lumzo_through_the_bus(self):
        self.assertFalse(self.desktop.bus_name_has_owner(APP_ID))
        run = self.desktop.run([installed("bin", "lumzo"), "--capture-screen"], timeout=60, check=False)
        self.assertEqual(run.returncode, 0, run.stderr)
        pid = wait_until(self.bus_owner_pid, timeout=10, what="the activated copy")
        self.addCleanup(self.end_process, pid)
        # Started by the bus, not by the client's own fallback: the bus marks what it starts.
        with open(f"/proc/{pid}/environ", "rb") as f:
            self.assertIn(b"DBUS_STARTER_BUS_TYPE=session", f.read().split(b"\0"))
        # The bus starts the command, which becomes the program in the private folder.
        self.assertEqual(os.path.realpath(f"/proc/{pid}/exe"), os.path.realpath(installed("lib", "lumzo", "lumzo")))
        editors = wait_until(lambda: [w for w in self.desktop.windows(".", pid=pid)
                                      if self.desktop.title(w).startswith("Lumzo — ")],
                             timeout=20, what="the editor of the capture")
        self.assertEqual(len(editors), 1)

    def test_without_a_watcher_the_icon_docks_in_the_tray(self):
        self.start_installed()
        wait_until(lambda: self.desktop.xdotool("search", "--classname", "lumzo", check=False),
                   what="lumzo's icon docked in the tray host")


class StatusNotifierTest(InstalledDesktop):
    desktop_options = {"tray": False}

    def start_watcher(self):
        self.watcher_log = os.path.join(self.desktop.home, "watcher.log")
        with open(self.watcher_log, "wb") as log:
            proc = subprocess.Popen([SYSTEM_PYTHON, os.path.join(HERE, "sni_watcher.py")], env=self.desktop.env,
                                    stdout=log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        self.desktop.processes.append(proc)
        wait_until(lambda: self.watcher_lines(), timeout=10, what="the watcher on the bus")

    def watcher_lines(self):
        with open(self.watcher_log) as f:
            return [json.loads(line) for line in f if line.startswith("{")]

    def registered_item(self):
        return wait_until(lambda: [i for i in self.watcher_lines() if "service" in i], timeout=20,
                          what="lumzo's item on the watcher")[0]

    def test_the_item_registers_with_its_icon_tooltip_and_menu_rows_in_order(self):
        self.start_watcher()
        self.start_installed()
        item = self.registered_item()
        self.assertNotIn("error", item, item)
        self.assertEqual(item["icon_name"], f"{APP_ID}-symbolic")
        self.assertEqual(item["tooltip"], "Lumzo")
        labels = [r["label"] for r in item["menu"] if r["visible"] and r["type"] != "separator"]
        commands = ["Capturar tela", "Capturar área", "Capturar janela", "Capturar com atraso", "Gravar tela…",
                    "Gravar áudio…", "Extrair texto", "Ler QR code", "Abrir imagem…"]
        self.assertEqual([label.replace("_", "") for label in labels if label.replace("_", "") in commands],
                         commands, labels)
        self.assertEqual(labels[-1].replace("_", ""), "Sair do Lumzo", labels)
        self.assertNotIn("", labels)
        delayed = next(r for r in item["menu"] if r["label"].replace("_", "") == "Capturar com atraso")
        self.assertEqual(len([c for c in delayed.get("children", []) if c["type"] != "separator"]), 6, delayed)
        # No window of its own at start: the menu lives with the host.
        self.assertEqual(self.desktop.lumzo_windows(), [])
        # A left click on the item still opens our own menu, with its plates, at the pointer.
        self.desktop.xdotool("mousemove", 900, 30)
        self.desktop.run(["dbus-send", "--session", "--type=method_call", f"--dest={item['service']}", item["path"],
                          "org.kde.StatusNotifierItem.Activate", "int32:900", "int32:30"])
        menu = wait_until(lambda: [w for w in self.desktop.lumzo_windows() if self.desktop.geometry(w)[3] > 200],
                          what="our own menu after a left click")
        self.assertEqual(len(menu), 1)

    def test_english_desktop_gets_an_english_menu_and_help(self):
        env = dict(self.desktop.env, LANG="en_US.UTF-8", LANGUAGE="en")
        self.start_watcher()
        self.start_installed(env=env)
        labels = [r["label"].replace("_", "") for r in self.registered_item()["menu"]
                  if r["visible"] and r["type"] != "separator"]
        self.assertEqual(labels[:3], ["Capture Screen", "Capture Area", "Capture Window"], labels)
        self.assertEqual(labels[-1], "Quit Lumzo", labels)
        out = subprocess.run([installed("bin", "lumzo"), "--help"], env=env, capture_output=True, text=True).stdout
        self.assertTrue(out.startswith("Usage: lumzo"), out)
        self.assertNotRegex(out, r"[ãáâçéêíóôõú]")


class LanguageTest(InstalledDesktop):
    def test_the_save_dialog_speaks_the_interface_language(self):
        for lang, language, title in (("pt_BR.UTF-8", "pt_BR", "Salvar como"), ("en_US.UTF-8", "en", "Save As")):
            with self.subTest(lang):
                env = dict(self.desktop.env, LANG=lang, LANGUAGE=language)
                self.start_installed(env=env)
                run = self.desktop.run([installed("bin", "lumzo"), "--capture-screen"], timeout=60, check=False)
                self.assertEqual(run.returncode, 0, run.stderr)
                editor = wait_until(lambda: self.desktop.editor_windows(), timeout=20, what="the editor")[0]
                self.desktop.xdotool("windowactivate", "--sync", editor)
                time.sleep(0.5)
                self.desktop.key("ctrl+s")
                wait_until(lambda: [w for w in self.desktop.lumzo_windows() if self.desktop.title(w) == title],
                           timeout=20, what=f"the save dialog titled {title!r}")
                self.desktop.key("Escape")
                wait_until(lambda: not [w for w in self.desktop.lumzo_windows() if self.desktop.title(w) == title],
                           what="the save dialog to close")
                self.assertEqual(self.desktop.stop_lumzo(), 0, self.desktop.lumzo_output())


def _is_zombie(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            return "\nState:\tZ" in f.read()
    except FileNotFoundError:
        return True


if __name__ == "__main__":
    unittest.main()
