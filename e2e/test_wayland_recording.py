"""Recording on a headless Wayland session: the screencast portal gives the stream, the recorder
writes the movie to the Desktop, and ffprobe reads it back."""

import glob
import json
import os
import re
import signal
import subprocess
import time

from harness import wait_until
from wayland_session import WaylandTestCase, require_wayland_session

FPS = 30  # the screencast backend's rate in this session


def packets(path):
    """The video packets' times, in seconds, as the file stores them."""
    out = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "v", "-show_entries", "packet=pts_time",
                          "-of", "csv=p=0", path], capture_output=True, text=True, timeout=60, check=True).stdout
    return sorted(float(t) for t in out.split())


def video_stream(path):
    out = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "v", "-show_entries",
                          "stream=codec_name,width,height,r_frame_rate,time_base", "-of", "json", path],
                         capture_output=True, text=True, timeout=60, check=True).stdout
    return json.loads(out)["streams"][0]


def decode_errors(path):
    return subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-fps_mode", "passthrough", "-enc_time_base", "-1",
                           "-f", "null", "-"],
                          capture_output=True, text=True, timeout=120).stderr.strip()


@require_wayland_session()
class WaylandRecording(WaylandTestCase):

    def moving_window(self):
        """A window that changes every frame, tiled beside whatever else opens (the panel). Through
        XWayland: the player's own Wayland output crashes now and then when the compositor retiles
        it, and a still screen would make a still movie."""
        d = self.desktop
        proc = d.spawn_x11(["ffplay", "-loglevel", "error", "-hide_banner", "-nostats", "-an", "-f", "lavfi",
                                "-window_title", "lumzo-animated", "-i",
                                f"testsrc2=size=640x480:rate={FPS}"], "animated")
        wait_until(lambda: d.windows(proc.pid), timeout=10, what="the moving window")
        return proc

    def still_moving(self, proc):
        """The moving window is still there: without it the screen is still and so is the movie."""
        log = os.path.join(self.desktop.home, "animated.log")
        text = open(log, errors="replace").read() if os.path.exists(log) else ""
        self.assertIsNone(proc.poll(), f"the moving window's player ended:\n{text}")

    def movies(self):
        return sorted(glob.glob(os.path.join(self.desktop.home, "Desktop", "*.mov")))

    def log_figure(self, pattern):
        found = re.findall(pattern, self.desktop.lumzo_output())
        return [int(x) for x in found]

    def start_lumzo(self, target='{\\"mainDisplay\\":{}}'):
        """lumzo with recording options of its own: no sound server runs in this session."""
        d = self.desktop
        options = ('{\\"target\\":' + target + ',\\"systemAudio\\":false,\\"showClicks\\":false,'
                   '\\"showCursor\\":false,\\"countdown\\":0}')
        with open(os.path.join(d.home, "config", "lumzo", "lumzo.conf"), "a") as f:
            f.write('opcoesGravacao="@ByteArray(' + options + ')"\n')
        d.start_lumzo()

    def record(self, nth=1):
        """Through the panel, as a user: the command, then the record button (Return); returns when
        the nth recording of this run has its first picture."""
        d = self.desktop
        d.command("--record-screen")
        wait_until(lambda: d.lumzo_windows("Gravar tela"), timeout=15, what="the recorder panel")
        d.type_keys("Return")
        wait_until(lambda: len(self.log_figure(r"first picture after (\d+) ms")) >= nth, timeout=20,
                   what="the stream's first picture")

    def result_dialog(self):
        d = self.desktop
        return wait_until(lambda: [w for w in d.lumzo_windows("Lumzo") if w.get("name") == "Lumzo"],
                          timeout=20, what="the result dialog:\n" + d.lumzo_output())[0]

    def test_a_screen_recording_comes_through_the_portal_to_the_desktop(self):
        d = self.desktop
        player = self.moving_window()
        self.start_lumzo()
        self.record()
        time.sleep(5)  # the length of the movie
        d.command("--record-screen")  # the command again stops it
        self.still_moving(player)
        self.result_dialog()
        movies = self.movies()
        self.assertEqual(len(movies), 1, movies)
        video = video_stream(movies[0])
        self.assertEqual((video["codec_name"], video["width"], video["height"]), ("h264", d.width, d.height))
        self.assertEqual(video["r_frame_rate"], f"{FPS}/1")
        self.assertEqual(decode_errors(movies[0]), "")
        times = packets(movies[0])
        # On the grid of the backend's rate, one frame a slot at most; with the window moving nearly
        # every slot has one (the window's own player and the compositor skip one now and then).
        slots = [round(t * FPS) for t in times]
        for t, slot in zip(times, slots):
            self.assertAlmostEqual(t * FPS, slot, delta=0.01)
        self.assertEqual(len(slots), len(set(slots)))
        # The engine's own count: no slot was passed over because the capture fell behind. On two
        # cores the sanitizer-built recorder shares them with the compositor and the player, and
        # may fall behind by a slot.
        two_cores = len(os.sched_getaffinity(0)) <= 2
        closed = re.search(r"recording closed: (\d+) frames on (\d+) slots at (\d+) fps, (\d+) missed, (\d+) dropped",
                           d.lumzo_output())
        self.assertTrue(closed, d.lumzo_output())
        self.assertEqual(int(closed.group(3)), FPS)
        self.assertLessEqual(int(closed.group(4)), 2 if two_cores else 0, closed.group(0))
        gaps = [b - a for a, b in zip(slots, slots[1:])]
        # On two cores the player and the compositor, sharing them with the recorder, skip more:
        # longer gaps and fewer frames.
        self.assertLessEqual(max(gaps), 6 if two_cores else 3, gaps)
        self.assertGreaterEqual(len(slots), (0.5 if two_cores else 0.7) * FPS * 5, slots)
        self.assertAlmostEqual(times[-1], 5, delta=0.6)
        setup = self.log_figure(r"the portal's setup took (\d+) ms")
        first = self.log_figure(r"first picture after (\d+) ms")
        print(f"\nscreencast through the program: portal setup {setup[0]} ms, first picture {first[0]} ms "
              f"after connecting; {len(slots)} frames in {times[-1]:.2f} s ({closed.group(0)})")

        # The user was asked once: the token is kept, and the next recording sends it back.
        with open(os.path.join(d.home, "config", "lumzo", "lumzo.conf")) as f:
            settings = f.read()
        self.assertIn("tokenRestauracaoTela=", settings)

        # The next recording is not asked about again: the portal gets the token back and keeps it.
        self.record(2)
        d.command("--record-screen")
        wait_until(lambda: len(self.movies()) == 2, timeout=20, what="the second movie")

    def test_a_stream_the_desktop_ends_midway_keeps_a_movie_that_plays(self):
        d = self.desktop
        self.moving_window()
        self.start_lumzo()
        self.record()
        time.sleep(2)
        # The screencast's provider goes away, as when the user revokes the sharing.
        backends = [pid for pid, program in d._portal_pids().items() if program == "xdg-desktop-portal-wlr"]
        self.assertEqual(len(backends), 1, d._portal_pids())
        os.kill(backends[0], signal.SIGTERM)
        self.result_dialog()
        movies = self.movies()
        self.assertEqual(len(movies), 1, movies)
        self.assertEqual(decode_errors(movies[0]), "")
        times = packets(movies[0])
        self.assertAlmostEqual(times[-1], 2, delta=0.7)
        self.assertIn("recording stopped on its own: \"o sistema encerrou a transmissão da tela\"", d.lumzo_output())

    def test_a_refused_screencast_explains_the_permission_and_leaves_no_file(self):
        d = self.desktop
        # The backend asks a chooser that picks nothing, as a user who declines: restarted with that
        # configuration, the bus starts it again on the next request.
        with open(os.path.join(d.home, "config", "xdg-desktop-portal-wlr", "config"), "w") as f:
            f.write("[screencast]\noutput_name=\nmax_fps=30\nchooser_type=dmenu\nchooser_cmd=false\n")
        for pid, program in d._portal_pids().items():
            if program == "xdg-desktop-portal-wlr":
                os.kill(pid, signal.SIGTERM)
        wait_until(lambda: "xdg-desktop-portal-wlr" not in d._portal_pids().values(), timeout=10,
                   what="the backend to end")
        # Started again, and answering, before anyone asks it to record. Started by the portal's own
        # first call, the backend can read that call while it takes its bus name and then sleep
        # with it unanswered until the next message comes (25 s later the portal gives up): each
        # ping that times out here is such a next message.
        wait_until(lambda: d.run(["gdbus", "call", "--session", "--timeout", "2", "--dest",
                                  "org.freedesktop.impl.portal.desktop.wlr", "--object-path",
                                  "/org/freedesktop/portal/desktop", "--method", "org.freedesktop.DBus.Peer.Ping"],
                                 check=False).returncode == 0, timeout=30, what="the backend to start again")
        self.moving_window()
        self.start_lumzo()
        d.command("--record-screen")
        wait_until(lambda: d.lumzo_windows("Gravar tela"), timeout=15, what="the recorder panel")
        d.type_keys("Return")
        wait_until(lambda: "the desktop did not let us record the screen" in d.lumzo_output(), timeout=20,
                   what="the refusal")
        # The permission's explanation, and nothing else: no failure dialog after it, no file.
        alert = self.result_dialog()
        d.type_keys("Escape")
        wait_until(lambda: not d.lumzo_windows("Lumzo"), timeout=10, what="the explanation to close")
        self.assertEqual(self.movies(), [])
        self.assertEqual(os.listdir(os.path.join(d.home, "Desktop")), [])
        self.assertNotIn("recording closed", d.lumzo_output())
        self.assertTrue(alert)


if __name__ == "__main__":
    import unittest
    unittest.main()
