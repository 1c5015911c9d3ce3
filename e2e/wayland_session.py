"""End-to-end harness for Wayland: a private headless Wayland session for each test.

Usage (like harness.Desktop / LumzoTestCase):

    from wayland_session import WaylandDesktop, WaylandTestCase, require_wayland_session

    @require_wayland_session()            # skips the class where sway or the portals are missing
    class ScreenTest(WaylandTestCase):
        desktop_options = {"tray": False}  # WaylandDesktop keyword arguments
        def test_something(self):
            d = self.desktop
            d.start_lumzo()                          # lumzo as on a Wayland desktop (Qt on wayland)
            reference = d.grim("reference.png")      # the output as the compositor shows it
            d.pointer_move(100, 100); d.pointer_drag(100, 100, 400, 300); d.type_keys("Escape")
            d.invoke_shortcut(component, "area")     # a KDE global shortcut -> Activated
            d.status_notifier_items()                # items registered with the bar's watcher

Each WaylandDesktop has:
- its own HOME and XDG folders (config, state, cache, data, Desktop) as the X11 Desktop;
- a private session bus (dbus-daemon with its own configuration and service folder: the system's
  service files, so the portals and kglobalaccel start on demand, and no other session's);
- sway on the headless backend with the pixman renderer, one output HEADLESS-1 (1920x1080 at 0,0),
  XWayland (started on first use) and a bar whose tray gives a StatusNotifierWatcher and host;
- from the first pointer command, one virtual pointer (virtual_pointer.py), starting at the
  output's centre, which native and XWayland clients get real pointer events from; keys through
  wtype's virtual keyboard;
- PipeWire and WirePlumber; xdg-desktop-portal with the wlr backend (Screenshot, ScreenCast, no
  chooser, 30 fps) and the KDE backend for GlobalShortcuts (XDG_CURRENT_DESKTOP=sway:KDE).

Who runs as whom. sway refuses to run as root, so when the tests run as root the compositor (and
what it starts: swaybar, XWayland, `swaymsg exec` programs) runs as uid/gid 65534 with its own
runtime folder, owned by that uid, holding its Wayland and IPC sockets. Everything else runs as
the test's own user, as lumzo runs under the X11 harness: the bus, PipeWire, WirePlumber, the
portals and lumzo, with the test home's runtime folder (owned by the test's user, so Qt and
PipeWire accept it). Root reaches the compositor's sockets through WAYLAND_DISPLAY given as an
absolute path; the bus listens on a socket in the compositor's folder and its policy admits both
uids, so swaybar can own the watcher. PipeWire and the portals share lumzo's uid and runtime
folder, so lumzo reaches the stream the portal opens. Run by an ordinary user, everything runs as
that user.

The wlr backend writes every screenshot to /tmp/out.png: Wayland test files (test_wayland_*.py)
share one ctest resource lock, and start() removes a stale /tmp/out.png.
The screencast backend gets a test-only preload (LUMZO_WAYLAND_PRELOAD, built from
tests/support/wayland/) so that it falls back to shared memory on the GPU-less compositor.
"""

import json
import os
import pwd
import re
import select
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

from harness import ARTIFACTS, LUMZO, SANITIZER_MARKS, wait_until

HERE = os.path.dirname(os.path.abspath(__file__))
SYSTEM_PYTHON = "/usr/bin/python3"
PORTAL_CLIENT = os.path.join(HERE, "portal_client.py")
VIRTUAL_POINTER = os.path.join(HERE, "virtual_pointer.py")
PRELOAD = os.environ.get("LUMZO_WAYLAND_PRELOAD",
                         os.path.join(HERE, "..", "build", "lib", "lumzo-screencopy-shm-as-dmabuf.so"))
COMPOSITOR_UID = 65534
OUTPUT = "HEADLESS-1"
SYSTEM_SERVICES = "/usr/share/dbus-1/services"
WLR_PORTAL = "/usr/libexec/xdg-desktop-portal-wlr"
KDE_PORTAL = "/usr/lib/x86_64-linux-gnu/libexec/xdg-desktop-portal-kde"
SCREENSHOT_FILE = "/tmp/out.png"
POINTER_SETTLE_SECONDS = 0.2
MARK = "E2E_WAYLAND_SESSION"  # in every session process's environment, to find strays at the end
NEEDED_PROGRAMS = ("sway", "swaymsg", "grim", "xhost", "ffplay", "pipewire", "wireplumber", "dbus-daemon",
                   "dbus-update-activation-environment", "gdbus", "wtype", "/usr/libexec/xdg-desktop-portal",
                   WLR_PORTAL, SYSTEM_PYTHON)


def missing_requirements():
    """What this machine lacks for a Wayland session, as a reason to skip (empty when complete)."""
    missing = [p for p in NEEDED_PROGRAMS if not shutil.which(p)]
    if not os.path.exists(PRELOAD):
        missing.append(f"the screencast preload ({PRELOAD})")
    return ", ".join(missing)


def require_wayland_session():
    """Class decorator: skips the tests with the reason when the session cannot start here."""
    reason = missing_requirements()
    return unittest.skipIf(bool(reason), f"no headless Wayland session on this machine: missing {reason}")


def _as_compositor_user():
    return ["setpriv", f"--reuid={COMPOSITOR_UID}", f"--regid={COMPOSITOR_UID}", "--clear-groups"] \
        if os.geteuid() == 0 else []


class WaylandDesktop:
    """A private headless Wayland session. Use as a context manager or start()/stop()."""

    def __init__(self, width=1920, height=1080, tray=True, qt_platform="wayland", extra_env=None,
                 first_run=False, max_fps=30):
        self.width, self.height = width, height
        self.tray = tray
        self.qt_platform = qt_platform  # QT_QPA_PLATFORM for lumzo; None leaves Qt to choose
        self.extra_env = dict(extra_env or {})
        self.first_run = first_run
        self.max_fps = max_fps
        self.session_id = f"{os.getpid()}-{time.monotonic_ns()}"
        self.processes = []
        self.lumzo = None
        self.lumzo_log = None
        self.home = None
        self.compositor_dir = None
        self.env = None
        self.sway_env = None
        self.display = None
        self.wayland_display = None
        self.swaysock = None
        self.pointer_process = None
        self.pointer_position = (width // 2, height // 2)  # where the pointer starts
        self._pointer_answers = b""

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
        started = time.monotonic()
        self._make_folders()
        self._remove_stale_screenshot()
        self._start_bus()
        self._start_sway()
        self._export_to_bus()
        self._start_pipewire()
        self._wait_for_portals()
        if self.tray:
            wait_until(lambda: self.bus_name_has_owner("org.kde.StatusNotifierWatcher"), timeout=10,
                       what="the bar's StatusNotifierWatcher")
        self.start_seconds = time.monotonic() - started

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
        if self.pointer_process:
            self.pointer_process.stdin.close()
            self.pointer_process.stdout.close()
            self.pointer_process = None
        self._end_strays()
        if not os.environ.get("LUMZO_E2E_KEEP"):
            for folder in (self.home, self.compositor_dir):
                if folder:
                    shutil.rmtree(folder, ignore_errors=True)

    def stray_processes(self):
        """Pids of processes still carrying this session's mark (bus-activated services, XWayland...)."""
        found = []
        wanted = f"{MARK}={self.session_id}".encode()
        for entry in os.listdir("/proc"):
            if not entry.isdigit() or int(entry) == os.getpid():
                continue
            try:
                with open(f"/proc/{entry}/environ", "rb") as f:
                    if wanted in f.read().split(b"\0"):
                        found.append(int(entry))
            except OSError:
                continue
        return found

    def _end_strays(self):
        for sig in (signal.SIGTERM, signal.SIGKILL):
            pids = self.stray_processes()
            for pid in pids:
                try:
                    os.kill(pid, sig)
                except ProcessLookupError:
                    pass
            try:
                wait_until(lambda: not self.stray_processes(), timeout=3, what="the session's processes to end")
                return
            except AssertionError:
                continue

    # ---- start-up steps

    def _make_folders(self):
        self.home = tempfile.mkdtemp(prefix="lumzo-e2e-wl-")
        runtime = os.path.join(self.home, "runtime")
        os.makedirs(runtime, mode=0o700)
        for sub in ("config", "state", "cache", "data", "Desktop"):
            os.makedirs(os.path.join(self.home, sub))
        # The compositor's own folder: its runtime folder (sockets), its configuration, the bus socket.
        self.compositor_dir = tempfile.mkdtemp(prefix="lumzo-wl-compositor-")
        if os.geteuid() == 0:
            os.chown(self.compositor_dir, COMPOSITOR_UID, COMPOSITOR_UID)
        os.chmod(self.compositor_dir, 0o711)
        self.sway_runtime = os.path.join(self.compositor_dir, "runtime")
        os.mkdir(self.sway_runtime, 0o700)
        if os.geteuid() == 0:
            os.chown(self.sway_runtime, COMPOSITOR_UID, COMPOSITOR_UID)

        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("DBUS_", "XDG_", "WAYLAND", "QT_", "SWAYSOCK", "I3SOCK"))
               and k not in ("DISPLAY", "XAUTHORITY")}
        env.update({
            "HOME": self.home,
            "XDG_CONFIG_HOME": os.path.join(self.home, "config"),
            "XDG_STATE_HOME": os.path.join(self.home, "state"),
            "XDG_CACHE_HOME": os.path.join(self.home, "cache"),
            "XDG_DATA_HOME": os.path.join(self.home, "data"),
            "XDG_RUNTIME_DIR": runtime,
            "XDG_DESKTOP_DIR": os.path.join(self.home, "Desktop"),
            "XDG_CURRENT_DESKTOP": "sway:KDE",
            "XDG_SESSION_TYPE": "wayland",
            "XDG_SESSION_DESKTOP": "sway",
            "LANG": "pt_BR.UTF-8",
            "LANGUAGE": "pt_BR",
            "LUMZO_AUTOTESTE": "1",
            "NO_AT_BRIDGE": "1",
            MARK: self.session_id,
        })
        if self.qt_platform:
            env["QT_QPA_PLATFORM"] = self.qt_platform
        env.update(self.extra_env)
        self.env = env
        if not self.first_run:
            os.makedirs(os.path.join(self.home, "config", "lumzo"))
            with open(os.path.join(self.home, "config", "lumzo", "lumzo.conf"), "w") as f:
                f.write("[General]\nboasVindasVista=true\n")
        portal_config = os.path.join(self.home, "config", "xdg-desktop-portal-wlr")
        os.makedirs(portal_config)
        with open(os.path.join(portal_config, "config"), "w") as f:
            f.write(f"[screencast]\noutput_name={OUTPUT}\nmax_fps={self.max_fps}\nchooser_type=none\n")

    def _remove_stale_screenshot(self):
        # The wlr backend cannot overwrite a file left by another user; the resource lock makes
        # sure no other session is using it now.
        try:
            os.remove(SCREENSHOT_FILE)
        except FileNotFoundError:
            pass

    def _start_bus(self):
        services = os.path.join(self.compositor_dir, "services")
        os.mkdir(services)
        # The screencast backend with its preload; the KDE services (Qt 5, which has no Wayland
        # plugin here) without a display, which the shortcuts and the portal do not need. The KDE
        # backend serves GlobalShortcuts only on a desktop named KDE alone ("sway:KDE" gets none of
        # its Plasma interfaces); the frontend still reads "sway:KDE" and sends it shortcuts only.
        own = {
            "org.freedesktop.impl.portal.desktop.wlr": f"LD_PRELOAD={os.path.abspath(PRELOAD)} {WLR_PORTAL}",
            "org.freedesktop.impl.portal.desktop.kde": f"QT_QPA_PLATFORM=offscreen XDG_CURRENT_DESKTOP=KDE {KDE_PORTAL}",
            "org.kde.kglobalaccel": "QT_QPA_PLATFORM=offscreen /usr/bin/kglobalaccel5",
        }
        for name in os.listdir(SYSTEM_SERVICES):
            if name.endswith(".service") and name[:-len(".service")] not in own:
                os.symlink(os.path.join(SYSTEM_SERVICES, name), os.path.join(services, name))
        for name, command in own.items():
            with open(os.path.join(services, f"{name}.service"), "w") as f:
                f.write(f"[D-BUS Service]\nName={name}\nExec=/usr/bin/env {command}\n")
        socket = os.path.join(self.compositor_dir, "bus")
        config = os.path.join(self.compositor_dir, "bus.conf")
        with open(config, "w") as f:
            f.write(f"""<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path={socket}</listen>
  <auth>EXTERNAL</auth>
  <servicedir>{services}</servicedir>
  <policy context="default">
    <allow user="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
""")
        # Services started on demand inherit the bus's environment: not lumzo's own settings.
        bus_env = {k: v for k, v in self.env.items() if not k.startswith(("QT_", "LUMZO_"))}
        proc = subprocess.Popen(["dbus-daemon", f"--config-file={config}", "--nofork", "--nopidfile",
                                 "--print-address=1"], env=bus_env, stdout=subprocess.PIPE,
                                stderr=self._log("dbus"), stdin=subprocess.DEVNULL)
        self.processes.append(proc)
        address = proc.stdout.readline().decode().strip()
        proc.stdout.close()
        if not address:
            raise RuntimeError("dbus-daemon did not start")
        if os.geteuid() == 0:
            os.chown(socket, COMPOSITOR_UID, COMPOSITOR_UID)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address

    def _start_sway(self):
        config = os.path.join(self.compositor_dir, "sway.conf")
        bar = "bar {\n    mode dock\n    position top\n    tray_output *\n}\n" \
            if self.tray else ""
        with open(config, "w") as f:
            f.write(f"output {OUTPUT} resolution {self.width}x{self.height} position 0 0\n"
                    "xwayland enable\n"
                    "default_border none\n"
                    "focus_follows_mouse no\n"
                    # XWayland admits only the compositor's uid: let the test's user in, then
                    # say which display it is.
                    f"exec xhost +si:localuser:{pwd.getpwuid(os.geteuid()).pw_name} && "
                    f"printenv DISPLAY > {self.compositor_dir}/display.tmp && "
                    f"mv {self.compositor_dir}/display.tmp {self.compositor_dir}/display\n"
                    + bar)
        self.sway_env = {k: v for k, v in self.env.items() if not k.startswith(("QT_", "LUMZO_"))}
        self.sway_env.update({
            "HOME": self.compositor_dir,
            "XDG_RUNTIME_DIR": self.sway_runtime,
            "XDG_CONFIG_HOME": os.path.join(self.compositor_dir, "config"),
            "XDG_CACHE_HOME": os.path.join(self.compositor_dir, "cache"),
            "WLR_BACKENDS": "headless",
            "WLR_LIBINPUT_NO_DEVICES": "1",
            "WLR_RENDERER": "pixman",
        })
        self.sway_env.pop("XDG_DATA_HOME", None)
        self.sway_env.pop("XDG_STATE_HOME", None)
        self.sway_env.pop("XDG_DESKTOP_DIR", None)
        log = self._log("sway")
        proc = subprocess.Popen([*_as_compositor_user(), "sway", "-c", config], env=self.sway_env, stdout=log,
                                stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        self.processes.append(proc)

        def sockets():
            if proc.poll() is not None:
                raise RuntimeError(f"sway exited with {proc.returncode}; see {self.home}/sway.log")
            names = os.listdir(self.sway_runtime)
            wayland = [n for n in names if re.fullmatch(r"wayland-\d+", n)]
            ipc = [n for n in names if n.startswith("sway-ipc.") and n.endswith(".sock")]
            return (wayland[0], ipc[0]) if wayland and ipc else None

        wayland, ipc = wait_until(sockets, timeout=10, what="sway's sockets")
        self.wayland_display = os.path.join(self.sway_runtime, wayland)
        self.swaysock = os.path.join(self.sway_runtime, ipc)
        self.env["WAYLAND_DISPLAY"] = self.wayland_display
        self.env["SWAYSOCK"] = self.swaysock
        wait_until(lambda: self.swaymsg("-t", "get_outputs", check=False).returncode == 0, timeout=10,
                   what="sway's IPC")
        display_file = os.path.join(self.compositor_dir, "display")
        self.display = wait_until(lambda: os.path.exists(display_file) and open(display_file).read().strip(),
                                  timeout=10, what="XWayland's display name")
        self.env["DISPLAY"] = self.display

    def _export_to_bus(self):
        self.run(["dbus-update-activation-environment", f"WAYLAND_DISPLAY={self.wayland_display}",
                  f"DISPLAY={self.display}", f"SWAYSOCK={self.swaysock}", "XDG_CURRENT_DESKTOP=sway:KDE",
                  "XDG_SESSION_TYPE=wayland", "XDG_SESSION_DESKTOP=sway"])

    def _start_pipewire(self):
        self._spawn(["pipewire"], "pipewire")
        socket = os.path.join(self.env["XDG_RUNTIME_DIR"], "pipewire-0")
        wait_until(lambda: os.path.exists(socket), timeout=10, what="PipeWire's socket")
        self._spawn(["wireplumber"], "wireplumber")
        wait_until(lambda: "wireplumber" in self.run(["pw-cli", "ls", "Client"], check=False).stdout.lower(), timeout=10,
                   what="WirePlumber")

    PORTAL_PROGRAMS = ("xdg-desktop-portal", "xdg-desktop-portal-wlr", "xdg-desktop-portal-kde")

    def _wait_for_portals(self, attempts=3):
        """Activates the portal frontend and waits until it answers, so a test's first call does not
        pay for the start. About one start in twenty, the frontend stalls for good while setting up
        its backends (it waits out a reply that never comes); then the portal processes are ended
        and started again."""
        for attempt in range(attempts):
            try:
                wait_until(lambda: self.portal_version("org.freedesktop.portal.Screenshot", timeout=2) is not None,
                           timeout=5, interval=0.1, what="xdg-desktop-portal")
                return
            except AssertionError:
                if attempt == attempts - 1:
                    raise
                self._restart_portals()

    def _portal_pids(self):
        found = {}
        for pid in self.stray_processes():
            try:
                with open(f"/proc/{pid}/cmdline", "rb") as f:
                    program = os.path.basename(f.read().split(b"\0")[0].decode())
            except OSError:
                continue
            if program in self.PORTAL_PROGRAMS:
                found[pid] = program
        return found

    def _restart_portals(self):
        pids = self._portal_pids()
        for pid in pids:
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        wait_until(lambda: not self._portal_pids(), timeout=5, what="the stalled portals to end")

    # ---- processes

    def _log(self, name):
        return open(os.path.join(self.home, f"{name}.log"), "ab")

    def _spawn(self, argv, name, env=None, **kwargs):
        log = self._log(name)
        proc = subprocess.Popen(argv, env=env or self.env, stdout=log, stderr=subprocess.STDOUT,
                                stdin=subprocess.DEVNULL, **kwargs)
        log.close()
        self.processes.append(proc)
        return proc

    def run(self, argv, timeout=20, check=True, input=None, env=None):
        return subprocess.run(argv, env=env or self.env, capture_output=True,
                              text=input is None or isinstance(input, str), timeout=timeout, check=check,
                              input=input)

    def wayland_env(self):
        """The environment of a native Wayland client (toolkits told to use Wayland)."""
        env = dict(self.env)
        env.update({"QT_QPA_PLATFORM": "wayland", "GDK_BACKEND": "wayland", "SDL_VIDEODRIVER": "wayland"})
        return env

    def x11_env(self):
        """The environment of an X11 client, shown through XWayland."""
        env = {k: v for k, v in self.env.items() if k != "WAYLAND_DISPLAY"}
        env.update({"QT_QPA_PLATFORM": "xcb", "GDK_BACKEND": "x11", "SDL_VIDEODRIVER": "x11"})
        return env

    def spawn_wayland(self, argv, name="client"):
        """Starts a native Wayland client in the session; returns the process (ended at stop)."""
        return self._spawn(argv, name, env=self.wayland_env())

    def spawn_x11(self, argv, name="x11-client"):
        """Starts an X11 client on the session's XWayland; returns the process (ended at stop)."""
        return self._spawn(argv, name, env=self.x11_env())

    # ---- the compositor

    def swaymsg(self, *args, check=True):
        return self.run(["swaymsg", "-s", self.swaysock, *map(str, args)], check=check)

    def tree(self):
        return json.loads(self.swaymsg("-t", "get_tree", "-r").stdout)

    def windows(self, pid=None):
        """The session's toplevel windows (sway tree nodes with a pid), optionally of one process."""
        found = []

        def walk(node):
            if node.get("pid") and node.get("type") in ("con", "floating_con"):
                if pid is None or node["pid"] == pid:
                    found.append(node)
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child)

        walk(self.tree())
        return found

    def lumzo_windows(self, title_prefix=""):
        if not self.lumzo:
            return []
        return [w for w in self.windows(self.lumzo.pid) if (w.get("name") or "").startswith(title_prefix)]

    def editor_windows(self):
        return self.lumzo_windows("Lumzo — ")

    def focused_window(self):
        found = [w for w in self.windows() if w.get("focused")]
        return found[0] if found else None

    def fullscreen(self, pid, timeout=10):
        """Waits for a window of the process, makes it fullscreen and waits until it covers the output."""
        wait_until(lambda: self.windows(pid), timeout=timeout, what=f"a window of process {pid}")
        self.swaymsg(f"[pid={pid}]", "fullscreen", "enable")
        return wait_until(lambda: [w for w in self.windows(pid) if w.get("fullscreen_mode") == 1
                                   and w["rect"]["width"] == self.width and w["rect"]["height"] == self.height],
                          timeout=timeout, what="the window to cover the output")[0]

    def animated_window(self, x11=False, rate=30):
        """A fullscreen window whose every frame differs (ffplay of a moving test pattern); returns
        the process. x11=True shows it through XWayland."""
        argv = ["ffplay", "-loglevel", "error", "-hide_banner", "-nostats", "-an", "-f", "lavfi",
                "-window_title", "lumzo-animated",
                "-i", f"testsrc2=size={self.width}x{self.height}:rate={rate}"]
        proc = self.spawn_x11(argv, "animated") if x11 else self.spawn_wayland(argv, "animated")
        self.fullscreen(proc.pid)
        return proc

    def grim(self, path, region=None):
        """The output as the compositor shows it, in a PNG (grim, the reference image); returns path.
        region=(x, y, w, h) captures only that rectangle."""
        os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
        argv = ["grim", "-t", "png"]
        if region:
            argv += ["-g", f"{region[0]},{region[1]} {region[2]}x{region[3]}"]
        self.run([*argv, path], timeout=30)
        return path

    def screenshot(self, path):
        """A screenshot of the session for a failure report (never raises)."""
        try:
            return self.grim(path)
        except (subprocess.SubprocessError, OSError):
            return None

    # ---- input: sway's headless backend has no devices. Keys go through the virtual keyboard
    # protocol (wtype), which gives the seat a keyboard while it runs. The pointer is one virtual
    # pointer (virtual_pointer.py), made at the first pointer command and kept to the end of the
    # session, so a drag is one device's motion; it starts at the output's centre. From then on
    # the compositor draws the cursor into the output's every frame, grim's pictures included (the
    # headless output has no cursor plane): a test comparing pixels moves it out of the way.

    def _start_pointer(self):
        log = self._log("pointer")
        self.pointer_process = subprocess.Popen(
            [SYSTEM_PYTHON, VIRTUAL_POINTER, str(self.width), str(self.height), *map(str, self.pointer_position)],
            env=self.wayland_env(), stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=log)
        log.close()
        self.processes.append(self.pointer_process)
        self._pointer_answer()
        # The clients running now learn of the new pointer from the seat and bind it in their own
        # time, which nothing outside them shows: a press sent at once could reach XWayland before
        # it has a pointer. A person, too, starts a moment after plugging a mouse in.
        time.sleep(POINTER_SETTLE_SECONDS)

    def _pointer_answer(self, timeout=10):
        """Waits for the pointer's answer to a command (it comes once the compositor handled it)."""
        fd = self.pointer_process.stdout.fileno()
        deadline = time.monotonic() + timeout
        while b"\n" not in self._pointer_answers:
            ready, _, _ = select.select([fd], [], [], max(0.0, deadline - time.monotonic()))
            chunk = os.read(fd, 256) if ready else b""
            if not chunk:
                raise AssertionError(f"the virtual pointer did not answer ({'timed out' if not ready else 'it ended'});"
                                     f" see {self.home}/pointer.log")
            self._pointer_answers += chunk
        answer, self._pointer_answers = self._pointer_answers.split(b"\n", 1)
        if answer != b"ok":
            raise AssertionError(f"the virtual pointer refused a command: {answer.decode()}")

    def _pointer(self, *commands):
        """Sends the commands (each a tuple of words) at once and waits for their answers."""
        if not self.pointer_process:
            self._start_pointer()
        self.pointer_process.stdin.write("".join(" ".join(map(str, c)) + "\n" for c in commands).encode())
        self.pointer_process.stdin.flush()
        for _ in commands:
            self._pointer_answer()

    def pointer_move(self, x, y):
        self._pointer(("move", x, y))
        self.pointer_position = (x, y)

    def pointer_press(self, button=1):
        """Presses a button (X11 numbers: 1 left, 2 middle, 3 right) where the pointer is."""
        self._pointer(("press", button))

    def pointer_release(self, button=1):
        self._pointer(("release", button))

    def pointer_scroll(self, steps, horizontal=False):
        """Turns the wheel by steps notches where the pointer is: positive is down (or right)."""
        self._pointer(("scroll", "h" if horizontal else "v", steps))

    def pointer(self, *steps):
        """Plays steps on the pointer: ("move", x, y), ("press",), ("release",), ("wait", ms)."""
        for step in steps:
            match step:
                case ("move", x, y):
                    self.pointer_move(x, y)
                case ("press",) | ("release",):
                    self._pointer((step[0], 1))
                case ("wait", ms):
                    time.sleep(ms / 1000)
                case _:
                    raise ValueError(f"no pointer step {step!r}")

    def click(self, x, y, button=1):
        self.pointer_move(x, y)
        self.pointer_press(button)
        self.pointer_release(button)

    def pointer_drag(self, x0, y0, x1, y1, steps=10, step_pause=0.02, park=None):
        """Presses at (x0, y0), moves in even steps and releases at (x1, y1); then moves to `park`
        (x, y), when given, in the same breath, so that a grab which the release starts does not
        show the pointer."""
        self.pointer_move(x0, y0)
        self.pointer_press()
        for i in range(1, steps + 1):
            self.pointer_move(x0 + (x1 - x0) * i // steps, y0 + (y1 - y0) * i // steps)
            time.sleep(step_pause)
        if park:
            self._pointer(("release", 1), ("move", *park))
            self.pointer_position = park
        else:
            self.pointer_release()

    def type_keys(self, *keys, modifiers=()):
        """Presses each named key (xkb keysym names: Escape, Return, a...) with the modifiers held
        (wtype names: ctrl, shift, alt, logo) into the focused window. The seat has a keyboard only
        while wtype runs: it waits until clients have bound it, or the first keys go nowhere."""
        argv = ["wtype", "-s", "300"]
        for m in modifiers:
            argv += ["-M", m]
        for k in keys:
            argv += ["-k", k]
        for m in reversed(modifiers):
            argv += ["-m", m]
        self.run(argv, env=self.wayland_env())

    def type_text(self, text):
        self.run(["wtype", "-s", "300", "--", text], env=self.wayland_env())

    # ---- the bus, the portals, the tray, global shortcuts

    def bus_name_has_owner(self, name):
        out = self.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                        "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", f"string:{name}"],
                       check=False).stdout
        return "boolean true" in out

    def portal_version(self, interface, timeout=20):
        """The version property of a portal interface, or None when the portal does not offer it."""
        out = self.run(["gdbus", "call", "--session", "--timeout", str(timeout), "--dest", "org.freedesktop.portal.Desktop",
                        "--object-path", "/org/freedesktop/portal/desktop", "--method",
                        "org.freedesktop.DBus.Properties.Get", interface, "version"], check=False,
                       timeout=timeout + 5)
        m = re.search(r"uint32 (\d+)", out.stdout)
        return int(m.group(1)) if out.returncode == 0 and m else None

    def portal_client(self, *args, timeout=60):
        """Runs e2e/portal_client.py (a real portal client) in the session; returns its JSON answer."""
        out = self.run([SYSTEM_PYTHON, PORTAL_CLIENT, *map(str, args)], timeout=timeout, check=False)
        if out.returncode != 0:
            raise AssertionError(f"portal_client {' '.join(map(str, args))} failed:\n{out.stdout}\n{out.stderr}")
        return json.loads(out.stdout.strip().splitlines()[-1])

    def status_notifier_items(self):
        """The items registered with the bar's StatusNotifierWatcher ("busname/path" strings)."""
        out = self.run(["gdbus", "call", "--session", "--dest", "org.kde.StatusNotifierWatcher",
                        "--object-path", "/StatusNotifierWatcher", "--method", "org.freedesktop.DBus.Properties.Get",
                        "org.kde.StatusNotifierWatcher", "RegisteredStatusNotifierItems"], check=False)
        return re.findall(r"'([^']*)'", out.stdout) if out.returncode == 0 else []

    def global_shortcut_components(self):
        """kglobalaccel's component object paths (one per GlobalShortcuts session)."""
        out = self.run(["gdbus", "call", "--session", "--dest", "org.kde.kglobalaccel", "--object-path",
                        "/kglobalaccel", "--method", "org.kde.KGlobalAccel.allComponents"], check=False)
        return re.findall(r"'(/component/[^']*)'", out.stdout) if out.returncode == 0 else []

    def global_shortcuts(self, component):
        """The shortcut ids kglobalaccel holds for a component path."""
        out = self.run(["gdbus", "call", "--session", "--dest", "org.kde.kglobalaccel", "--object-path",
                        component, "--method", "org.kde.kglobalaccel.Component.shortcutNames"], check=False)
        return re.findall(r"'([^']*)'", out.stdout) if out.returncode == 0 else []

    def invoke_shortcut(self, component, shortcut_id):
        """Fires a global shortcut as a key press would (kglobalaccel emits the portal's Activated)."""
        path = component if component.startswith("/") else f"/component/{component}"
        self.run(["gdbus", "call", "--session", "--dest", "org.kde.kglobalaccel", "--object-path", path,
                  "--method", "org.kde.kglobalaccel.Component.invokeShortcut", shortcut_id])

    # ---- lumzo

    def start_lumzo(self, *args, cwd=None, wait_for_bus=True, env=None):
        """Starts lumzo with the given arguments; waits until its bus commands answer."""
        self.lumzo_log = os.path.join(self.home, "lumzo.log")
        log = open(self.lumzo_log, "wb")
        self.lumzo = subprocess.Popen([LUMZO, *args], env=env or self.env, cwd=cwd or self.home,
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
        return [line for line in self.lumzo_output().splitlines() if any(m in line for m in SANITIZER_MARKS)]

    def command(self, *flags, timeout=20):
        """Runs `lumzo FLAG` as a desktop shortcut would; returns the CompletedProcess."""
        return self.run([LUMZO, *flags], timeout=timeout, check=False)

    def stop_lumzo(self, timeout=10):
        if not self.lumzo or self.lumzo.poll() is not None:
            return self.lumzo.returncode if self.lumzo else None
        self.lumzo.send_signal(signal.SIGTERM)
        try:
            return self.lumzo.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.lumzo.kill()
            self.lumzo.wait()
            return None


class WaylandTestCase(unittest.TestCase):
    """A test with its own Wayland session; a failure saves a grim screenshot and the logs."""

    desktop_options = {}

    def setUp(self):
        self.desktop = WaylandDesktop(**self.desktop_options)
        self.addCleanup(self.desktop.stop)
        self.desktop.start()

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
            os.makedirs(ARTIFACTS, exist_ok=True)
            with open(os.path.join(ARTIFACTS, f"{name}.log"), "w") as f:
                f.write(self.desktop.lumzo_output())
            for log in ("sway", "pipewire", "wireplumber", "dbus"):
                src = os.path.join(self.desktop.home, f"{log}.log")
                if os.path.exists(src):
                    shutil.copy(src, os.path.join(ARTIFACTS, f"{name}.{log}.log"))
            print(f"\nscreenshot: {shot}")
            raise
