"""The kit's services on a real desktop: the crash report and the welcome card."""

import glob
import json
import os
import signal
import stat
import subprocess
import unittest

from harness import LUMZO, LumzoTestCase, wait_until


def write_script(path, body):
    with open(path, "w") as f:
        f.write("#!/bin/sh\nPATH=/usr/bin:/bin\n" + body)
    os.chmod(path, 0o755)


class CrashReport(LumzoTestCase):
    def setUp(self):
        super().setUp()
        # The crash look is skipped under the harness's test variable: these runs go without it.
        self.desktop.env.pop("LUMZO_AUTOTESTE", None)
        self.desktop.env["LUMZO_PLANTED_SECRET"] = "planted-environment-value-123"
        self.bin = os.path.join(self.desktop.home, "bin")
        os.makedirs(self.bin)
        self.desktop.env["PATH"] = self.bin + ":" + self.desktop.env["PATH"]
        self.reports = os.path.join(self.desktop.home, "state", "lumzo", "DiagnosticReports")
        self.record = os.path.join(self.desktop.home, "mail.args")

    def alerts(self):
        return [w for w in self.desktop.lumzo_windows() if self.desktop.geometry(w)[2] > 100]

    def crash(self):
        self.desktop.start_lumzo()
        # The first start notes when it looked; the crash must come after that look.
        settings = os.path.join(self.desktop.home, "config", "lumzo", "lumzo.conf")
        wait_until(lambda: "relatorioDeErroVistoAte" in open(settings).read(), what="the first look for reports")
        self.desktop.set_clipboard("clipboard-text-456")
        self.desktop.lumzo.send_signal(signal.SIGSEGV)
        self.desktop.lumzo.wait(timeout=30)
        self.assertEqual(self.desktop.lumzo.returncode, -signal.SIGSEGV)

    def recorded_arguments(self, complete=bool):
        """What the recorded programs were called with, once `complete` holds for it."""
        def read():
            if not os.path.exists(self.record):
                return None
            with open(self.record, "rb") as f:
                args = [a.decode(errors="replace") for a in f.read().split(b"\0") if a]
            return args if complete(args) else None
        return wait_until(read, timeout=15, what="the mail program to be called")

    def test_a_crash_leaves_a_clean_report_that_the_next_start_offers_once(self):
        write_script(os.path.join(self.bin, "xdg-email"),
                     f'for a in "$@"; do printf "%s\\0" "$a"; done > "{self.record}"\n')
        self.crash()
        files = glob.glob(os.path.join(self.reports, "lumzo-*.ips"))
        self.assertEqual(len(files), 1, files)
        self.assertEqual(stat.S_IMODE(os.stat(files[0]).st_mode), 0o600)
        with open(files[0], "rb") as f:
            content = f.read()
        first = content.split(b"\n", 1)[0]
        self.assertLess(len(first), 4096)
        self.assertEqual(json.loads(first)["bug_type"], "309")
        self.assertNotIn(b"planted-environment-value-123", content)
        self.assertNotIn(b"clipboard-text-456", content)

        self.desktop.start_lumzo()
        alert = wait_until(self.alerts, timeout=15, what="the crash alert")[0]
        self.desktop.xdotool("windowactivate", "--sync", alert, check=False)
        self.desktop.key("Return")
        # Written an argument at a time: read once the last one, the body, is there.
        args = self.recorded_arguments(lambda args: "--body" in args and args.index("--body") + 1 < len(args))
        attached = args[args.index("--attach") + 1]
        self.assertEqual(attached, files[0])
        self.assertTrue(args[args.index("--subject") + 1].endswith("relatório de erro"), args)
        self.assertTrue(args[args.index("--body") + 1].startswith(
            "Se lembrar, conte o que estava fazendo quando o app fechou:"), args)
        self.assertFalse(any("planted-environment-value-123" in a for a in args))
        self.desktop.stop_lumzo()

        # Offered once: the start after says nothing and captures as usual.
        os.remove(self.record)
        self.desktop.start_lumzo()
        self.assertEqual(self.desktop.command("--capture-screen").returncode, 0)
        wait_until(self.desktop.editor_windows, timeout=15, what="an editor")
        self.assertEqual(len(self.alerts()), 1)  # the editor alone
        self.assertFalse(os.path.exists(self.record))

    def test_without_a_composer_one_mailto_address_goes_to_the_opener(self):
        # The system's xdg-email must not be found: every other program of /usr/bin stays reachable.
        tools = os.path.join(self.desktop.home, "tools")
        os.makedirs(tools)
        for name in os.listdir("/usr/bin"):
            if name != "xdg-email":
                os.symlink(os.path.join("/usr/bin", name), os.path.join(tools, name))
        self.desktop.env["PATH"] = self.bin + ":" + tools
        write_script(os.path.join(self.bin, "xdg-open"), f'for a in "$@"; do printf "%s\\0" "$a"; done >> "{self.record}"\n')
        write_script(os.path.join(self.bin, "xdg-mime"),
                     'case "$3" in *mailto) echo thunderbird.desktop;; *) echo firefox-esr.desktop;; esac\n')
        self.crash()
        self.desktop.start_lumzo()
        alert = wait_until(self.alerts, timeout=15, what="the crash alert")[0]
        # The start waits on this alert: a command sent now is taken, and runs once the start is over.
        self.assertEqual(self.desktop.command("--capture-screen").returncode, 0)
        self.assertEqual(self.desktop.editor_windows(), [])
        self.desktop.xdotool("windowactivate", "--sync", alert, check=False)
        self.desktop.key("Return")
        # The report's folder is shown as well, through the same opener and in no set order.
        args = self.recorded_arguments(lambda args: any(a.startswith("mailto:") for a in args))
        wait_until(self.desktop.editor_windows, timeout=15, what="the editor of the command sent during the start")
        mails = [a for a in args if a.startswith("mailto:")]
        self.assertEqual(len(mails), 1, args)
        from urllib.parse import parse_qs, urlsplit
        query = parse_qs(urlsplit(mails[0]).query)
        self.assertTrue(query["subject"][0].endswith("relatório de erro"))
        self.assertIn("anexe a este e-mail o arquivo do relatório", query["body"][0])


class SingleCopy(LumzoTestCase):
    def setUp(self):
        super().setUp()
        # Hand-over is off under the harness's test variable.
        self.desktop.env.pop("LUMZO_AUTOTESTE", None)

    def all_editors(self):
        return [w for w in self.desktop.windows(".") if self.desktop.title(w).startswith("Lumzo — ")]

    def test_a_second_start_hands_its_image_to_the_first_and_exits(self):
        self.desktop.start_lumzo()
        folder = os.path.join(self.desktop.home, "elsewhere")
        os.makedirs(folder)
        image = self.make_image(os.path.join("elsewhere", "x.png"))
        second = subprocess.run([LUMZO, "./x.png"], env=self.desktop.env, cwd=folder, capture_output=True,
                                timeout=30)
        self.assertEqual(second.returncode, 0, second.stderr)
        wait_until(self.desktop.editor_windows, timeout=15, what="the image in the first copy")
        self.assertIsNone(self.desktop.lumzo.poll())
        self.assertTrue(os.path.exists(image))

    def test_a_plain_second_start_shows_the_card_in_the_first(self):
        self.desktop.start_lumzo()
        second = subprocess.run([LUMZO], env=self.desktop.env, capture_output=True, timeout=30)
        self.assertEqual(second.returncode, 0, second.stderr)
        wait_until(lambda: self.desktop.lumzo_windows("Bem-vindo ao Lumzo"), timeout=15, what="the welcome card")

    def test_two_started_at_once_give_one_copy_and_two_editors(self):
        a = self.make_image("a.png", colour="red")
        b = self.make_image("b.png", colour="blue")
        log = open(os.path.join(self.desktop.home, "second.log"), "wb")
        first = self.desktop.start_lumzo(a, wait_for_bus=False)
        second = subprocess.Popen([LUMZO, b], env=self.desktop.env, stdout=log, stderr=subprocess.STDOUT)
        log.close()
        wait_until(lambda: len(self.all_editors()) == 2, timeout=30, what="two editors")
        # One of the two serves; the other handed its image over and ended.
        wait_until(lambda: (first.poll() is None) != (second.poll() is None), timeout=15, what="one copy left")
        survivor = first if first.poll() is None else second
        self.addCleanup(lambda: survivor.poll() is None and survivor.terminate())
        ended = second if survivor is first else first
        self.assertEqual(ended.returncode, 0)


class Welcome(LumzoTestCase):
    desktop_options = {"first_run": True}

    def test_first_start_shows_the_card_and_return_closes_it(self):
        self.desktop.start_lumzo()
        card = wait_until(lambda: self.desktop.lumzo_windows("Bem-vindo ao Lumzo"), timeout=15,
                          what="the welcome card")[0]
        self.assertEqual(self.desktop.geometry(card)[2:], (520, 364))
        self.desktop.xdotool("windowactivate", "--sync", card, check=False)
        self.desktop.key("Return")
        wait_until(lambda: not self.desktop.lumzo_windows("Bem-vindo ao Lumzo"), what="the card to close")
        self.desktop.stop_lumzo()
        # A returning user sees no card.
        self.desktop.start_lumzo()
        self.assertEqual(self.desktop.command("--capture-screen").returncode, 0)
        wait_until(self.desktop.editor_windows, timeout=15, what="an editor")
        self.assertFalse(self.desktop.lumzo_windows("Bem-vindo ao Lumzo"))


if __name__ == "__main__":
    unittest.main()


from test_menu import TrayMenu  # noqa: E402


class KitRows(TrayMenu):
    """The menu's kit rows acting on a real desktop."""

    def click_row(self, rows, name):
        x, y, w, h = self.row(rows, name)["rect"]
        self.desktop.xdotool("mousemove", x + w // 2, y + h // 2)
        self.desktop.xdotool("click", 1)

    def bus_owner_pid(self):
        out = self.desktop.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                                "/org/freedesktop/DBus", "org.freedesktop.DBus.GetConnectionUnixProcessID",
                                "string:org.tarvena.Lumzo"], check=False).stdout
        found = [int(w) for w in out.split() if w.isdigit()]
        return found[-1] if found else None

    def test_the_login_switch_makes_and_removes_the_autostart_entry(self):
        self.start()
        entry = os.path.join(self.desktop.home, "config", "autostart", "org.tarvena.Lumzo.desktop")
        self.open_menu()
        self.click_row(self.read_menu(), "Abrir ao entrar na sessão")
        wait_until(lambda: os.path.exists(entry), what="the autostart entry")
        check = self.desktop.run(["desktop-file-validate", entry], check=False)
        self.assertEqual(check.returncode, 0, check.stdout + check.stderr)
        with open(entry) as f:
            text = f.read()
        self.assertIn("Exec=", text)
        self.open_menu()
        rows = self.read_menu()
        self.assertTrue(self.row(rows, "Abrir ao entrar na sessão")["checked"])
        self.click_row(rows, "Abrir ao entrar na sessão")
        wait_until(lambda: not os.path.exists(entry), what="the autostart entry to go")

    def test_choosing_english_starts_again_in_english(self):
        self.start()
        first = self.desktop.lumzo.pid
        self.open_menu()
        rows = self.read_menu()
        self.click_row(rows, "Idioma")
        languages = self.read_menu("Down")
        self.click_row(languages, "English")
        self.assertEqual(self.desktop.lumzo.wait(timeout=15), 0)
        again = wait_until(lambda: self.bus_owner_pid() not in (None, first) and self.bus_owner_pid(), timeout=20,
                           what="a new copy")
        self.addCleanup(lambda: subprocess.run(["kill", str(again)], check=False))
        settings = os.path.join(self.desktop.home, "config", "lumzo", "lumzo.conf")
        with open(settings) as f:
            self.assertIn("AppleLanguages", f.read())
        # The new copy's menu speaks English.
        icon = wait_until(lambda: self.desktop.xdotool("search", "--classname", "lumzo", check=False),
                          what="the new tray icon")
        self.icon = int(icon.split()[0])
        self.open_menu()
        names = [r["name"] for r in self.read_menu()]
        self.assertIn("Capture Screen", names)
        self.assertIn("Language", names)

    def test_about_twice_leaves_the_second_card_focused(self):
        self.start()
        for _ in range(2):
            self.open_menu()
            footer = self.row(self.read_menu(), "TARVENA · TR-01")
            x, y, w, h = footer["rect"]
            # "Sobre" starts 14 points into the footer.
            self.desktop.xdotool("mousemove", x + 24, y + h // 2)
            self.desktop.xdotool("click", 1)
            card = wait_until(lambda: self.desktop.lumzo_windows("Bem-vindo ao Lumzo"), what="the welcome card")
        wait_until(lambda: len(self.desktop.lumzo_windows("Bem-vindo ao Lumzo")) == 1, what="one card")
        card = self.desktop.lumzo_windows("Bem-vindo ao Lumzo")[0]
        wait_until(lambda: self.desktop.active_window() == card, what="the card to have the focus")
