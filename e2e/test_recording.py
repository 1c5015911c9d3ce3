"""Recording from the hotkeys and the command line: the panel, the tray's stop form, the file on the
Desktop read back with ffprobe, and what quitting, the screen lock and bad folders do to it."""

import glob
import json
import os
import signal
import subprocess
import sys
import time

from harness import LumzoTestCase, wait_until

SYSTEM_PYTHON = "/usr/bin/python3"
HERE = os.path.dirname(os.path.abspath(__file__))


class RecordingCase(LumzoTestCase):
    """A desktop with a sound server (a null sink for the speakers, a virtual microphone) and lumzo."""

    def setUp(self):
        super().setUp()
        # A temporary folder of this test's own, so leftovers are seen and nothing else is.
        self.desktop.env["TMPDIR"] = os.path.join(self.desktop.home, "tmp")
        os.makedirs(self.desktop.env["TMPDIR"])
        self.start_sound_server()
        self.before_lumzo()
        self.desktop.start_lumzo()
        wait_until(lambda: self.desktop.xdotool("search", "--classname", "lumzo", check=False),
                   what="lumzo's tray icon")
        self.icon = int(self.desktop.xdotool("search", "--classname", "lumzo").split()[0])

    def before_lumzo(self):
        pass

    # ---- sound

    def start_sound_server(self):
        d = self.desktop
        d._spawn(["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit",
                  "--log-target=stderr", "-L", "module-native-protocol-unix",
                  "-L", "module-null-sink sink_name=speakers",
                  "-L", "module-null-sink sink_name=mic_feed",
                  "-L", "module-remap-source master=mic_feed.monitor source_name=virtual_mic "
                        "source_properties=device.description=Microfone_virtual"], "pulseaudio")
        wait_until(lambda: d.run(["pactl", "info"], check=False).returncode == 0, timeout=15,
                   what="the sound server")
        d.run(["pactl", "set-default-sink", "speakers"])
        d.run(["pactl", "set-default-source", "virtual_mic"])

    def play_tone(self, seconds=30):
        """A 440 Hz tone into the virtual microphone."""
        self.desktop._spawn(["ffmpeg", "-nostdin", "-loglevel", "error", "-re", "-f", "lavfi", "-i",
                             f"sine=frequency=440:duration={seconds}", "-f", "pulse", "-device", "mic_feed",
                             "tone"], "tone")

    # ---- what is on screen

    def panel(self, title):
        return wait_until(lambda: self.desktop.lumzo_windows(title), what=f"the panel {title!r}")[0]

    def open_screen_panel(self):
        return self.desktop.press_until("ctrl+shift+4", lambda: self.desktop.lumzo_windows("Gravar tela"),
                                        what="the panel 'Gravar tela'")

    def no_window(self, title):
        return not self.desktop.lumzo_windows(title)

    def dialog(self):
        """The result dialog: a window of ours titled exactly "Lumzo". The tray icon's window has no
        title of its own and so reads the program's name too: it is never the dialog."""
        return wait_until(lambda: [w for w in self.desktop.lumzo_windows("Lumzo")
                                   if w != self.icon and self.desktop.title(w) == "Lumzo"],
                          what="the result dialog")[0]

    def icon_is_red(self):
        out = subprocess.run(["import", "-window", str(self.icon), "-depth", "8", "txt:-"],
                             env=self.desktop.env, capture_output=True, text=True, timeout=10).stdout
        red = total = 0
        for line in out.splitlines()[1:]:
            try:
                r, g, b = (int(float(v)) for v in line.split("(")[1].split(")")[0].split(",")[:3])
            except (IndexError, ValueError):
                continue
            total += 1
            red += r > 150 and g < 90 and b < 90
        return total > 0 and red / total > 0.15

    # ---- files

    def desktop_files(self, pattern="*"):
        return sorted(glob.glob(os.path.join(self.desktop.home, "Desktop", pattern)))

    def probe(self, path):
        out = subprocess.run(["ffprobe", "-v", "error", "-show_streams", "-of", "json", path],
                             capture_output=True, text=True, timeout=30)
        self.assertEqual(out.returncode, 0, out.stderr)
        return json.loads(out.stdout)["streams"]

    def temporary_movies(self):
        tmp = self.desktop.env.get("TMPDIR", "/tmp")
        return glob.glob(os.path.join(tmp, "lumzo-rec-*", "*.mov"))

    def record_screen_for(self, seconds):
        d = self.desktop
        self.open_screen_panel()
        d.key("Return")
        wait_until(self.icon_is_red, timeout=15, what="the red tray icon")
        time.sleep(seconds)


class ScreenRecording(RecordingCase):
    def test_hotkey_records_the_screen_and_the_stop_key_saves_it(self):
        d = self.desktop
        self.play_tone()
        self.record_screen_for(3)
        d.key("ctrl+super+Escape")
        self.dialog()
        wait_until(lambda: not self.icon_is_red(), what="the icon restored")
        movies = self.desktop_files("Gravação *.mov")
        self.assertEqual(len(movies), 1, self.desktop_files())
        streams = self.probe(movies[0])
        video = [s for s in streams if s["codec_type"] == "video"]
        audio = [s for s in streams if s["codec_type"] == "audio"]
        self.assertEqual(video[0]["codec_name"], "h264")
        self.assertEqual((video[0]["width"], video[0]["height"]), (1920, 1080))
        self.assertEqual(audio[0]["codec_name"], "aac")

    def test_names_taken_beforehand_are_never_replaced(self):
        # Every name the next seconds could give, numbered ones included.
        made = []
        now = time.time()
        for offset in range(0, 40):
            stamp = time.strftime("%Y-%m-%d às %H.%M.%S", time.localtime(now + offset))
            for name in (f"Gravação {stamp}.mov", f"Gravação {stamp} (2).mov"):
                path = os.path.join(self.desktop.home, "Desktop", name)
                with open(path, "w") as f:
                    f.write("mine")
                made.append(path)
        self.record_screen_for(1)
        self.desktop.key("ctrl+super+Escape")
        self.dialog()
        for path in made:
            with open(path) as f:
                self.assertEqual(f.read(), "mine", path)
        new = [p for p in self.desktop_files("Gravação *.mov") if p not in made]
        self.assertEqual(len(new), 1)
        self.assertTrue(new[0].endswith(" (3).mov"), new[0])

    def test_a_click_on_the_red_icon_stops_instead_of_opening_the_menu(self):
        d = self.desktop
        self.record_screen_for(1)
        x, y, w, h = d.geometry(self.icon)
        d.xdotool("mousemove", x + w // 2, y + h // 2)
        d.xdotool("click", 1)
        self.dialog()
        wait_until(lambda: not self.icon_is_red(), what="the icon restored")
        self.assertEqual(len(self.desktop_files("Gravação *.mov")), 1)

    def test_a_second_command_brings_a_minimised_panel_back(self):
        # The panel has no taskbar entry: the command is the only way back to it.
        d = self.desktop
        d.command("--record-screen")
        panel = self.panel("Gravar tela")
        d.xdotool("windowminimize", panel)
        wait_until(lambda: not d.lumzo_windows("Gravar tela"), what="the panel minimised")
        d.command("--record-screen")
        self.assertEqual(self.panel("Gravar tela"), panel)

    def test_sigterm_while_recording_closes_the_file_and_exits_cleanly(self):
        self.record_screen_for(2)
        status = self.desktop.stop_lumzo(timeout=20)
        self.assertEqual(status, 0, self.desktop.lumzo_output())
        movies = self.desktop_files("Gravação *.mov")
        self.assertEqual(len(movies), 1)
        self.assertEqual(self.probe(movies[0])[0]["codec_name"], "h264")


class ScreenLock(RecordingCase):
    def claim_screen_saver(self):
        """A stand-in screen saver that owns the name and emits when told to."""
        script = os.path.join(HERE, "fake_screensaver.py")
        proc = self.desktop._spawn([SYSTEM_PYTHON, script], "screensaver")
        wait_until(lambda: self.desktop.bus_name_has_owner("org.freedesktop.ScreenSaver"), what="the screen saver")
        return proc

    def emit_from_another_peer(self):
        self.desktop.run(["gdbus", "emit", "--session", "--object-path", "/org/freedesktop/ScreenSaver",
                          "--signal", "org.freedesktop.ScreenSaver.ActiveChanged", "true"])

    def test_only_the_owner_of_the_name_stops_a_recording(self):
        saver = self.claim_screen_saver()
        self.record_screen_for(1)
        self.emit_from_another_peer()
        time.sleep(1.5)
        self.assertTrue(self.icon_is_red(), "a signal from any peer must not stop the recording")
        saver.send_signal(signal.SIGUSR1)  # the owner emits ActiveChanged(true)
        self.dialog()
        self.assertFalse(self.icon_is_red())
        self.assertEqual(len(self.desktop_files("Gravação *.mov")), 1)


class AudioRecording(RecordingCase):
    def settings_text(self):
        path = os.path.join(self.desktop.home, "config", "lumzo", "lumzo.conf")
        return open(path, encoding="utf-8", errors="replace").read() if os.path.exists(path) else ""

    def record_audio_for(self, seconds):
        d = self.desktop
        d.command("--record-audio")
        self.panel("Gravar áudio")
        d.key("Return")
        wait_until(self.icon_is_red, timeout=15, what="the red tray icon")
        time.sleep(seconds)

    def mean_volume(self, path):
        out = subprocess.run(["ffmpeg", "-nostdin", "-i", path, "-af", "volumedetect", "-f", "null", "-"],
                             capture_output=True, text=True, timeout=60).stderr
        for line in out.splitlines():
            if "mean_volume:" in line:
                return float(line.split("mean_volume:")[1].split()[0])
        return -200.0

    def test_the_command_records_the_default_microphone_and_stops_on_the_second_call(self):
        self.play_tone()
        self.record_audio_for(3)
        self.assertIn("virtual_mic", self.settings_text(), "the default input was preselected")
        self.desktop.command("--record-audio")
        self.dialog()
        files = self.desktop_files("Áudio *.m4a")
        self.assertEqual(len(files), 1, self.desktop_files())
        streams = self.probe(files[0])
        self.assertEqual([s["codec_type"] for s in streams], ["audio"])
        self.assertEqual(streams[0]["codec_name"], "aac")
        self.assertGreater(self.mean_volume(files[0]), -40, "the tone is in the file")
        self.assertEqual(self.temporary_movies(), [])
        self.assertEqual(self.desktop_files("*.mov"), [])

    def test_sigterm_right_after_an_audio_recording_stops_keeps_the_audio(self):
        self.play_tone()
        self.record_audio_for(2)
        self.desktop.command("--record-audio")
        status = self.desktop.stop_lumzo(timeout=30)
        self.assertEqual(status, 0, self.desktop.lumzo_output())
        files = self.desktop_files("Áudio *.m4a")
        self.assertEqual(len(files), 1, self.desktop_files())
        self.assertEqual(self.probe(files[0])[0]["codec_name"], "aac")
        self.assertEqual(self.temporary_movies(), [])


class Countdown(RecordingCase):
    SIDE = 180

    def before_lumzo(self):
        folder = os.path.join(self.desktop.home, "config", "lumzo")
        os.makedirs(folder, exist_ok=True)
        options = ('{\\"target\\":{\\"mainDisplay\\":{}},\\"systemAudio\\":false,\\"showClicks\\":true,'
                   '\\"showCursor\\":true,\\"countdown\\":3}')
        with open(os.path.join(folder, "lumzo.conf"), "w") as f:
            f.write('[General]\nopcoesGravacao="@ByteArray(' + options + ')"\n')

    def countdowns(self):
        d = self.desktop
        found = []
        for w in d.windows("", pid=d.lumzo.pid):
            try:
                if d.geometry(w)[2:] == (self.SIDE, self.SIDE):
                    found.append(w)
            except subprocess.CalledProcessError:
                continue
        return found

    def test_a_countdown_of_3_runs_before_the_recording_and_the_command_waits_it_out(self):
        d = self.desktop
        self.open_screen_panel()
        d.key("Return")
        started = time.monotonic()
        wait_until(self.countdowns, timeout=3, interval=0.05, what="the countdown")
        d.command("--record-screen")  # ignored while counting
        self.assertFalse(d.lumzo_windows("Gravar tela"))
        self.assertFalse(self.icon_is_red())
        wait_until(self.icon_is_red, timeout=10, what="the recording after the countdown")
        self.assertGreaterEqual(time.monotonic() - started, 2.7, "recording started before the countdown ended")
        self.assertEqual(self.countdowns(), [])
        d.key("ctrl+super+Escape")
        self.dialog()
        self.assertEqual(len(self.desktop_files("Gravação *.mov")), 1)


class MicrophoneGone(RecordingCase):
    def test_a_microphone_unloaded_after_the_panel_asks_and_recording_goes_on_without_it(self):
        d = self.desktop
        d.command("--record-audio")
        panel = self.panel("Gravar áudio")
        d.key("Tab", "space")  # "Som do Mac" on, beside the preselected microphone
        modules = d.run(["pactl", "list", "short", "modules"]).stdout
        remap = next(line.split()[0] for line in modules.splitlines() if "module-remap-source" in line)
        d.run(["pactl", "unload-module", remap])
        d.key("Return")
        self.dialog()
        self.assertFalse(self.icon_is_red())
        self.assertFalse(d.lumzo_windows("Gravar áudio") and panel in d.lumzo_windows("Gravar áudio"))
        d.key("Tab", "Return")  # "Gravar sem microfone"
        wait_until(self.icon_is_red, timeout=15, what="the recording without the microphone")
        time.sleep(1)
        d.command("--record-audio")
        self.dialog()
        files = self.desktop_files("Áudio *.m4a")
        self.assertEqual(len(files), 1, self.desktop_files())


class UnwritableDesktop(RecordingCase):
    def before_lumzo(self):
        # The desktop folder lies under a plain file: it can be neither made nor written.
        home = self.desktop.home
        open(os.path.join(home, "blocker"), "w").close()
        with open(os.path.join(home, "config", "user-dirs.dirs"), "w") as f:
            f.write('XDG_DESKTOP_DIR="$HOME/blocker/Mesa"\n')

    def test_the_failure_is_shown_nothing_is_left_and_the_next_command_opens_the_panel(self):
        d = self.desktop
        d.command("--record-audio")
        self.panel("Gravar áudio")
        d.key("Return")
        dialog = self.dialog()
        self.assertFalse(self.icon_is_red())
        self.assertEqual(self.temporary_movies(), [])
        d.key("Return")  # OK
        wait_until(lambda: self.no_window("Lumzo") or not [w for w in d.lumzo_windows("Lumzo") if w == dialog],
                   what="the dialog closed")
        d.command("--record-screen")
        self.panel("Gravar tela")


if __name__ == "__main__":
    import unittest
    unittest.main()
