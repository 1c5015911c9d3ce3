"""End-to-end harness: a private desktop for each test, and the real lumzo binary on it.

Each Desktop starts its own Xvfb (display number chosen by the server through -displayfd),
a D-Bus session bus, openbox with a configuration that grabs no keys, and trayer as the tray
host. Lumzo runs on it as a user would start it; the test drives it with xdotool and reads the
clipboard with xclip. A failing test leaves a screenshot of the screen in the artifacts folder.
"""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
LUMZO = os.environ.get("LUMZO_BIN", os.path.join(HERE, "..", "build", "bin", "lumzo"))
ARTIFACTS = os.environ.get("LUMZO_E2E_ARTIFACTS", os.path.join(tempfile.gettempdir(), "lumzo-e2e"))
ENV_DIR = os.environ.get("LUMZO_TEST_ENV", os.path.join(HERE, "env"))
SANITIZER_MARKS = ("ERROR: AddressSanitizer", "runtime error:", "ERROR: LeakSanitizer")


def wait_until(predicate, timeout=10.0, interval=0.05, what="condition"):
    """Polls until predicate() is truthy; returns its value or raises AssertionError."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)


class Desktop:
    """A private X desktop: Xvfb, D-Bus, openbox, trayer. Use as a context manager."""

    def __init__(self, width=1920, height=1080, depth=24, compositor=False, tray=True, screens=None,
                 extra_env=None, sound=False, first_run=False):
        self.width, self.height, self.depth = width, height, depth
        self.compositor = compositor
        self.tray = tray
        self.screens = screens  # e.g. ["1920x1080x24", ...] for several X screens is not used; RandR monitors are
        self.extra_env = dict(extra_env or {})
        self.sound = sound  # opt in: a private sound server (see _start_sound)
        self.first_run = first_run
        self.processes = []
        self.lumzo = None
        self.lumzo_log = None
        self.home = None
        self.env = None
        self.display = None

    # ---- life cycle

    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.stop()
            raise
        return self

    def __exit__(self, *exc):
        self.stop()
        return False

    def start(self):
        self.home = tempfile.mkdtemp(prefix="lumzo-e2e-")
        runtime = os.path.join(self.home, "runtime")
        os.makedirs(runtime, mode=0o700)
        for sub in ("config", "state", "cache", "data", "Desktop"):
            os.makedirs(os.path.join(self.home, sub))
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("DBUS_", "XDG_", "WAYLAND", "QT_")) and k not in ("DISPLAY", "XAUTHORITY")}
        env.update({
            "HOME": self.home,
            "XDG_CONFIG_HOME": os.path.join(self.home, "config"),
            "XDG_STATE_HOME": os.path.join(self.home, "state"),
            "XDG_CACHE_HOME": os.path.join(self.home, "cache"),
            "XDG_DATA_HOME": os.path.join(self.home, "data"),
            "XDG_RUNTIME_DIR": runtime,
            "XDG_DESKTOP_DIR": os.path.join(self.home, "Desktop"),
            "LANG": "pt_BR.UTF-8",
            "LANGUAGE": "pt_BR",
            "QT_QPA_PLATFORM": "xcb",
            "LUMZO_AUTOTESTE": "1",
            "NO_AT_BRIDGE": "1",
        })
        env.update(self.extra_env)
        self.env = env
        if not self.first_run:
            # The welcome card belongs to a user's first start; other tests start as a returning user.
            os.makedirs(os.path.join(self.home, "config", "lumzo"))
            with open(os.path.join(self.home, "config", "lumzo", "lumzo.conf"), "w") as f:
                f.write("[General]\nboasVindasVista=true\n")
        self._start_xvfb()
        self._start_dbus()
        self._start_window_manager()
        if self.compositor:
            self._spawn(["xcompmgr"], "xcompmgr")
        if self.tray:
            self._start_tray()
        if self.sound:
            self._start_sound()

    def stop(self):
        self.stop_lumzo()
        for proc in reversed(self.processes):
            if proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(timeout=3)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
        self.processes.clear()
        if self.home and not os.environ.get("LUMZO_E2E_KEEP"):
            shutil.rmtree(self.home, ignore_errors=True)

    def _spawn(self, argv, name, **kwargs):
        log = open(os.path.join(self.home, f"{name}.log"), "wb")
        proc = subprocess.Popen(argv, env=self.env, stdout=log, stderr=subprocess.STDOUT,
                                stdin=subprocess.DEVNULL, **kwargs)
        log.close()
        self.processes.append(proc)
        return proc

    def _start_xvfb(self):
        read_end, write_end = os.pipe()
        screen = f"{self.width}x{self.height}x{self.depth}"
        proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen, "-nolisten", "tcp",
             "-noreset", "+extension", "RANDR", "+extension", "Composite", "-dpi", "96"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            stdin=subprocess.DEVNULL)
        os.close(write_end)
        self.processes.append(proc)
        number = b""
        deadline = time.monotonic() + 15
        while not number.endswith(b"\n"):
            if time.monotonic() > deadline or proc.poll() is not None:
                os.close(read_end)
                raise RuntimeError("Xvfb did not start")
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
        os.close(read_end)
        self.display = ":" + number.decode().strip()
        self.env["DISPLAY"] = self.display

    def _start_dbus(self):
        proc = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"],
                                env=self.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                stdin=subprocess.DEVNULL)
        self.processes.append(proc)
        address = proc.stdout.readline().decode().strip()
        if not address:
            raise RuntimeError("dbus-daemon did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address

    def _start_window_manager(self):
        self._spawn(["openbox", "--config-file", os.path.join(ENV_DIR, "openbox-rc.xml")], "openbox")
        wait_until(lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)" in self.run(["xprop", "-root"], check=False).stdout,
                   timeout=10, what="the window manager")

    def _start_tray(self):
        self._spawn(["trayer", "--edge", "top", "--align", "right", "--widthtype", "request", "--height", "24",
                     "--SetDockType", "true", "--SetPartialStrut", "true", "--transparent", "false",
                     "--tint", "0x333333"], "trayer")
        wait_until(self.tray_ready, timeout=10, what="the tray host")
        time.sleep(0.3)  # the tray selection is taken right after the window appears

    # ---- sound (opt in)

    MICROPHONE = "virtmic"

    def _start_sound(self):
        """A private PulseAudio in this desktop's runtime folder: a null sink as the default (what
        the computer plays), and a virtual microphone fed from a pipe (see feed_microphone)."""
        runtime = self.env["XDG_RUNTIME_DIR"]
        self.microphone_pipe = os.path.join(runtime, "microphone.fifo")
        self._spawn(["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                     "--log-target=stderr", "-L", "module-native-protocol-unix",
                     "-L", "module-null-sink sink_name=nullsink",
                     "-L", f"module-pipe-source source_name={self.MICROPHONE} file={self.microphone_pipe} "
                           "format=float32le rate=48000 channels=2"], "pulseaudio")
        wait_until(lambda: self.run(["pactl", "info"], check=False).returncode == 0, timeout=10,
                   what="the sound server")
        self.run(["pactl", "set-default-sink", "nullsink"])

    def play_tone(self, frequency, seconds):
        """Plays a sine tone into the default sink; returns the process."""
        tone = subprocess.Popen(["ffmpeg", "-v", "error", "-re", "-f", "lavfi", "-i",
                                 f"sine=frequency={frequency}:duration={seconds}", "-ac", "2", "-ar", "48000",
                                 "-f", "wav", "-"], env=self.env, stdout=subprocess.PIPE,
                                stdin=subprocess.DEVNULL)
        player = subprocess.Popen(["paplay", "-d", "nullsink"], env=self.env, stdin=tone.stdout)
        tone.stdout.close()
        self.processes.extend([tone, player])
        return player

    def feed_microphone(self, frequency, seconds):
        """Feeds a sine tone into the virtual microphone in real time; returns the process."""
        proc = subprocess.Popen(["sh", "-c", 'exec ffmpeg -v error -re -f lavfi -i "$1" -ac 2 -ar 48000 '
                                 '-f f32le - > "$2"', "sh", f"sine=frequency={frequency}:duration={seconds}",
                                 self.microphone_pipe], env=self.env, stdin=subprocess.DEVNULL)
        self.processes.append(proc)
        return proc

    # ---- lumzo

    def start_lumzo(self, *args, cwd=None, wait_for_bus=True):
        """Starts lumzo with the given arguments; waits until its bus commands answer."""
        self.lumzo_log = os.path.join(self.home, "lumzo.log")
        log = open(self.lumzo_log, "wb")
        self.lumzo = subprocess.Popen([LUMZO, *args], env=self.env, cwd=cwd or self.home,
                                      stdout=log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        log.close()
        if wait_for_bus:
            wait_until(lambda: self.lumzo.poll() is not None or self.bus_name_has_owner("org.tarvena.Lumzo"),
                       timeout=20, what="lumzo's bus service")
            if self.lumzo.poll() is not None:
                raise AssertionError(f"lumzo exited with {self.lumzo.returncode}:\n{self.lumzo_output()}")
        return self.lumzo

    def lumzo_output(self):
        if not self.lumzo_log or not os.path.exists(self.lumzo_log):
            return ""
        with open(self.lumzo_log, "rb") as f:
            return f.read().decode(errors="replace")

    def sanitizer_reports(self):
        text = self.lumzo_output()
        return [line for line in text.splitlines() if any(mark in line for mark in SANITIZER_MARKS)]

    def command(self, *flags, timeout=20):
        """Runs `lumzo FLAG` as a desktop shortcut would; returns the CompletedProcess."""
        return self.run([LUMZO, *flags], timeout=timeout, check=False)

    def stop_lumzo(self, timeout=10):
        """Ends lumzo with SIGTERM (the quit decision runs); returns its exit status."""
        if not self.lumzo or self.lumzo.poll() is not None:
            return self.lumzo.returncode if self.lumzo else None
        self.lumzo.send_signal(signal.SIGTERM)
        try:
            return self.lumzo.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.lumzo.kill()
            self.lumzo.wait()
            return None

    # ---- X and desktop helpers

    def run(self, argv, timeout=20, check=True, input=None):
        return subprocess.run(argv, env=self.env, capture_output=True, text=input is None or isinstance(input, str),
                              timeout=timeout, check=check, input=input)

    def xdotool(self, *args, check=True):
        return self.run(["xdotool", *map(str, args)], check=check).stdout.strip()

    def key(self, *keys, delay=0.2):
        for k in keys:
            self.xdotool("key", "--clearmodifiers", k)
            time.sleep(delay)

    def press_until(self, keys, predicate, what, timeout=20.0, every=2.0):
        """Presses a hotkey until predicate() holds. The tray icon can show before the hotkeys are
        grabbed (they come later in the launch), so a first press may go nowhere; a second press of
        a hotkey that did arrive only brings the same window back."""
        deadline = time.monotonic() + timeout
        while True:
            self.xdotool("key", "--clearmodifiers", keys)
            try:
                return wait_until(predicate, timeout=min(every, max(0.1, deadline - time.monotonic())), what=what)
            except AssertionError:
                if time.monotonic() > deadline:
                    raise

    def drag(self, x0, y0, x1, y1, steps=10, step_pause=0.02, settle=0.0):
        """Presses at (x0, y0), moves in even steps and releases at (x1, y1), as a hand would."""
        self.xdotool("mousemove", x0, y0)
        time.sleep(0.1)
        self.xdotool("mousedown", 1)
        for i in range(1, steps + 1):
            self.xdotool("mousemove", x0 + (x1 - x0) * i // steps, y0 + (y1 - y0) * i // steps)
            time.sleep(step_pause)
        self.xdotool("mouseup", 1)
        time.sleep(settle)

    def windows(self, name_pattern=".", pid=None, visible=True):
        """Window ids whose title matches the regular expression, in stacking order (bottom first)."""
        args = ["search"]
        if visible:
            args.append("--onlyvisible")
        if pid is not None:
            args += ["--pid", str(pid)]
        args += ["--name", name_pattern]
        out = self.xdotool(*args, check=False)
        return [int(w) for w in out.split()] if out else []

    def lumzo_windows(self, title_prefix=""):
        """Lumzo's visible windows whose title starts with the prefix (titles hold non-ASCII text,
        which xdotool's regular expressions do not match reliably)."""
        if not self.lumzo:
            return []
        return [w for w in self.windows(".", pid=self.lumzo.pid) if self.title(w).startswith(title_prefix)]

    def editor_windows(self):
        return self.lumzo_windows("Lumzo — ")

    def title(self, window):
        return self.xdotool("getwindowname", window, check=False)

    def active_window(self):
        out = self.xdotool("getactivewindow", check=False)
        return int(out) if out.isdigit() else None

    def geometry(self, window):
        out = self.xdotool("getwindowgeometry", "--shell", window)
        values = dict(line.split("=", 1) for line in out.splitlines() if "=" in line)
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def tray_ready(self):
        return bool(self.xdotool("search", "--classname", "trayer", check=False))

    def bus_name_has_owner(self, name):
        out = self.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                        "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", f"string:{name}"],
                       check=False).stdout
        return "boolean true" in out

    def screenshot(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        self.run(["import", "-window", "root", path], check=False, timeout=30)
        return path

    # ---- clipboard

    def clipboard_targets(self):
        out = self.run(["xclip", "-selection", "clipboard", "-o", "-t", "TARGETS"], check=False, timeout=5)
        return out.stdout.split() if out.returncode == 0 else []

    def clipboard_bytes(self, target):
        out = subprocess.run(["xclip", "-selection", "clipboard", "-o", "-t", target], env=self.env,
                             capture_output=True, timeout=5)
        return out.stdout if out.returncode == 0 else None

    def set_clipboard(self, data, target="UTF8_STRING"):
        """Puts data on the clipboard; xclip stays alive in the background as its owner."""
        path = os.path.join(self.home, f"clip-{time.monotonic_ns()}")
        with open(path, "wb") as f:
            f.write(data if isinstance(data, bytes) else data.encode())
        proc = subprocess.Popen(["xclip", "-selection", "clipboard", "-t", target, "-i", path], env=self.env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(proc)
        wait_until(lambda: target in self.clipboard_targets(), timeout=5, what=f"{target} on the clipboard")


class LumzoTestCase(unittest.TestCase):
    """A test with its own desktop; a failure saves a screenshot and lumzo's output."""

    desktop_options = {}

    def setUp(self):
        self.desktop = Desktop(**self.desktop_options)
        self.desktop.start()
        self.addCleanup(self.desktop.stop)

    def tearDown(self):
        reports = self.desktop.sanitizer_reports()
        if reports:
            self.fail("sanitizer reports in lumzo's output:\n" + "\n".join(reports[:20]))

    def _callTestMethod(self, method):
        try:
            method()
        except BaseException:
            name = re.sub(r"[^A-Za-z0-9_.-]", "_", self.id())
            shot = self.desktop.screenshot(os.path.join(ARTIFACTS, f"{name}.png"))
            with open(os.path.join(ARTIFACTS, f"{name}.log"), "w") as f:
                f.write(self.desktop.lumzo_output())
            print(f"\nscreenshot: {shot}")
            raise

    def make_image(self, name, size="320x200", colour="red"):
        """A real image file made with ImageMagick, in the desktop's home folder."""
        path = os.path.join(self.desktop.home, name)
        subprocess.run(["convert", "-size", size, f"xc:{colour}", path], check=True)
        return path
