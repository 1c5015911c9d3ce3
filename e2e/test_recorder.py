"""The recording engine end to end: the driver records a private desktop into a movie file, and
ffprobe, ffmpeg and GStreamer's discoverer read what it wrote."""

import json
import math
import os
import shutil
import signal
import struct
import subprocess
import tempfile
import time
import unittest

from harness import LUMZO, SANITIZER_MARKS, LumzoTestCase, wait_until

DRIVER = os.environ.get("LUMZO_RECORD_DRIVER", os.path.join(os.path.dirname(LUMZO), "lumzo-record-driver"))
FRAME = 1 / 60


def probe(path):
    out = subprocess.run(["ffprobe", "-v", "error", "-show_entries",
                          "stream=codec_type,codec_name,width,height,pix_fmt,r_frame_rate,sample_rate,channels,"
                          "start_time,duration", "-of", "json", path],
                         capture_output=True, text=True, check=True).stdout
    return {s["codec_type"]: s for s in json.loads(out)["streams"]}


def decode_errors(path):
    """What ffmpeg says while decoding the whole file (empty: it decodes cleanly). The frames keep
    their own times, in the movie's own time base, on the way out: the frame rate is variable, and a
    time base made from a guessed rate (a short partial movie guesses 30 or less) rounds two frames a
    slot apart onto one timestamp, which the null output then reports as out of order."""
    return subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-fps_mode", "passthrough", "-enc_time_base", "-1",
                           "-f", "null", "-"],
                          capture_output=True, text=True).stderr.strip()


def tone_strength(path, frequency, start=1.5, seconds=2.0):
    """Goertzel power of one frequency in the movie's sound, relative to the signal's power."""
    rate = 8000
    raw = subprocess.run(["ffmpeg", "-v", "error", "-ss", str(start), "-t", str(seconds), "-i", path, "-vn",
                          "-ac", "1", "-ar", str(rate), "-f", "s16le", "-"], capture_output=True, check=True).stdout
    samples = struct.unpack(f"<{len(raw) // 2}h", raw)
    # Short blocks (25 Hz wide): the measure does not depend on the phase across the whole span.
    block = rate // 25
    coeff = 2 * math.cos(2 * math.pi * frequency / rate)
    ratios = []
    for start_at in range(0, len(samples) - block + 1, block):
        part = samples[start_at:start_at + block]
        s1 = s2 = 0.0
        for x in part:
            s1, s2 = x + coeff * s1 - s2, s1
        power = s1 * s1 + s2 * s2 - coeff * s1 * s2
        energy = sum(x * x for x in part) or 1
        ratios.append(power / (energy * block / 2))
    return sum(ratios) / len(ratios) if ratios else 0.0


class RecorderTestCase(LumzoTestCase):
    def record(self, out, seconds, *args, timeout=60):
        started = time.monotonic()
        proc = subprocess.run([DRIVER, "--display", self.desktop.display, "--out", out, "--seconds", str(seconds),
                               *args], env=self.desktop.env, capture_output=True, text=True, timeout=timeout)
        for mark in SANITIZER_MARKS:
            self.assertNotIn(mark, proc.stderr)
        report = json.loads(proc.stdout.strip().splitlines()[-1])
        report["elapsed"] = time.monotonic() - started
        report["stderr"] = proc.stderr
        return report

    def busy_screen(self, geometry="240x75+0+0", title="busy"):
        """An xterm that scrolls without pause: every slot has something new."""
        self.desktop._spawn(["xterm", "-T", title, "-geometry", geometry, "-e", "sh", "-c",
                             "while :; do head -c 3000 /dev/urandom | base64; done"], title)
        return self.window_named(title)

    def window_named(self, title):
        return int(wait_until(lambda: self.desktop.xdotool("search", "--name", f"^{title}$",
                                                           check=False).split(),
                              timeout=10, what=f"window {title}")[0])

    def movie(self, name):
        return os.path.join(self.desktop.home, "Desktop", name)


class DisplayWithSound(RecorderTestCase):
    desktop_options = {"sound": True, "tray": False}

    def test_display_records_picture_and_both_sounds_on_one_clock(self):
        # A microphone with its own clock in the sound server, as a real one has: a tone fed through
        # a pipe by another process comes late and in bursts when the machine is busy.
        module = self.desktop.run(["pactl", "load-module", "module-sine-source", "source_name=tone_microphone",
                                   "rate=48000", "frequency=1250"]).stdout.strip()
        self.addCleanup(lambda: self.desktop.run(["pactl", "unload-module", module], check=False))
        self.desktop.play_tone(440, 30)
        self.busy_screen()
        # Both sounds are under way before the recording starts.
        wait_until(lambda: self.desktop.run(["pactl", "list", "short", "sink-inputs"]).stdout.strip(),
                   timeout=10, what="the tone playing")
        out = self.movie("display.mov")
        report = self.record(out, 10, "--system-sound", "--microphone", "tone_microphone")
        self.assertEqual(report["result"], "saved", report)
        streams = probe(out)
        video, audio = streams["video"], streams["audio"]
        self.assertEqual((video["codec_name"], video["pix_fmt"], video["width"], video["height"]),
                         ("h264", "yuv420p", 1920, 1080))
        self.assertEqual(video["r_frame_rate"], "60/1")
        self.assertEqual((audio["codec_name"], audio["sample_rate"], audio["channels"]), ("aac", "48000", 2))
        self.assertAlmostEqual(float(video["start_time"]), float(audio["start_time"]), delta=FRAME)
        self.assertAlmostEqual(float(video["duration"]), float(audio["duration"]), delta=FRAME)
        self.assertAlmostEqual(float(video["duration"]), 10.0, delta=0.1)
        # Both tones are in the one track; a frequency nobody played is not.
        self.assertGreater(tone_strength(out, 440), 0.1)
        self.assertGreater(tone_strength(out, 1250), 0.1)
        self.assertLess(tone_strength(out, 700), 0.02)
        self.assertEqual(decode_errors(out), "")
        if shutil.which("gst-discoverer-1.0"):
            found = subprocess.run(["gst-discoverer-1.0", out], capture_output=True, text=True, timeout=30).stdout
            self.assertIn("H.264", found)
            self.assertIn("AAC", found)
            self.assertNotIn("error", found.lower())

    def test_missing_microphone_fails_at_once_and_leaves_no_file(self):
        out = self.movie("nomic.mov")
        report = self.record(out, 2, "--microphone", "no-such-source")
        self.assertEqual(report["result"], "startFailed")
        self.assertEqual(report["reason"], "o microfone não está disponível")
        self.assertLess(report["elapsed"], 5)
        self.assertFalse(os.path.exists(out))


class WithoutSoundServer(RecorderTestCase):
    desktop_options = {"tray": False}

    def test_sound_fails_at_once_and_a_silent_recording_still_records(self):
        out = self.movie("sound.mov")
        report = self.record(out, 1, "--system-sound")
        self.assertEqual(report["result"], "startFailed")
        self.assertEqual(report["reason"], "o servidor de som não respondeu")
        self.assertLess(report["elapsed"], 5)
        self.assertFalse(os.path.exists(out))

        silent = self.movie("silent.mov")
        report = self.record(silent, 1)
        self.assertEqual(report["result"], "saved", report)
        self.assertNotIn("audio", probe(silent))
        # A still screen takes a frame a second, not sixty.
        self.assertLess(report["frames"], 10, report)


class OneWindow(RecorderTestCase):
    desktop_options = {"tray": False}

    def test_covered_window_records_whole_and_closing_it_gives_a_playable_partial(self):
        self.desktop._spawn(["xterm", "-T", "target", "-bg", "red", "-geometry", "60x20+50+50"], "target")
        target = self.window_named("target")
        self.desktop._spawn(["xterm", "-T", "cover", "-bg", "blue", "-geometry", "60x20+250+150"], "cover")
        self.window_named("cover")
        out = self.movie("window.mov")
        proc = subprocess.Popen([DRIVER, "--display", self.desktop.display, "--out", out, "--seconds", "20",
                                 "--window", str(target), "--size", "640x480"], env=self.desktop.env,
                                stdout=subprocess.PIPE, text=True)
        self.assertIn("started", proc.stdout.readline())
        time.sleep(1.5)  # a second and a half of the window on screen, then it closes
        self.desktop.xdotool("windowkill", str(target))
        out_text, _ = proc.communicate(timeout=20)
        report = json.loads(out_text.strip().splitlines()[-1])
        self.assertEqual(report["result"], "partial", report)
        self.assertEqual(report["reason"], "a janela foi fechada")
        self.assertEqual(decode_errors(out), "")
        # The part under the blue window is red in the movie: read whole, not through the screen.
        frame = subprocess.run(["ffmpeg", "-v", "error", "-ss", "0.8", "-i", out, "-frames:v", "1",
                                "-f", "rawvideo", "-pix_fmt", "rgb24", "-"], capture_output=True, check=True).stdout
        width, height = 640, 480
        reds = 0
        for fx, fy in ((0.75, 0.75), (0.85, 0.8), (0.7, 0.85)):  # inside the covered corner
            i = (int(fy * height) * width + int(fx * width)) * 3
            r, g, b = frame[i], frame[i + 1], frame[i + 2]
            reds += r > 150 and b < 100
        self.assertEqual(reds, 3)


FLASHER = os.path.join(os.path.dirname(DRIVER), "lumzo-flash-on-press")


class ClicksOnOneClock(RecorderTestCase):
    desktop_options = {"tray": False}

    def test_each_click_ring_comes_within_a_frame_of_its_flash_for_a_minute(self):
        """A window that flashes at every press, clicked every 2 s for a minute: the ring the
        recorder draws for a press and the flash the press causes land one frame apart at most."""
        window = (100, 100, 400, 300)
        flasher = subprocess.Popen([FLASHER, *map(str, window)], env=self.desktop.env, stdout=subprocess.PIPE,
                                   stderr=subprocess.DEVNULL, text=True)
        self.addCleanup(lambda: (flasher.kill(), flasher.wait(), flasher.stdout.close()))
        self.assertEqual(flasher.stdout.readline().strip(), "ready")
        self.window_named("flash-on-press")
        pointer = (window[0] + window[2] // 2, window[1] + window[3] // 2)
        self.desktop.xdotool("mousemove", *pointer)
        out = self.movie("clicks.mov")
        presses, seconds = 30, 62
        driver = subprocess.Popen([DRIVER, "--display", self.desktop.display, "--out", out, "--seconds", str(seconds),
                                   "--rect", "0,0,640,480", "--size", "640x480", "--clicks"],
                                  env=self.desktop.env, stdout=subprocess.PIPE, text=True)
        self.addCleanup(lambda: driver.stdout.close())
        self.assertIn("started", driver.stdout.readline())
        begun = time.monotonic()
        for n in range(presses):
            # The pace of a hand, kept to the clock so the presses do not drift later and later.
            time.sleep(max(0.0, begun + 1 + 2 * n - time.monotonic()))
            self.desktop.xdotool("click", 1)
        report = driver.communicate(timeout=seconds + 30)[0]
        self.assertEqual(driver.returncode, 0, report)

        # Half size is enough to tell a flash and a ring; every frame with its own time.
        width, height = 320, 240
        times = [float(line.split(",")[0]) for line in subprocess.run(
            ["ffprobe", "-v", "error", "-select_streams", "v", "-show_entries", "frame=pts_time", "-of", "csv=p=0",
             out], capture_output=True, text=True, check=True).stdout.split()]
        raw = subprocess.run(["ffmpeg", "-v", "error", "-i", out, "-fps_mode", "passthrough", "-vf",
                              f"scale={width}:{height}", "-f", "rawvideo", "-pix_fmt", "gray", "-"],
                             capture_output=True, check=True).stdout
        self.assertEqual(len(raw), len(times) * width * height)
        cx, cy = pointer[0] // 2, pointer[1] // 2
        corner = [(window[1] // 2 + 8 + dy) * width + window[0] // 2 + 8 + dx for dy in range(4) for dx in range(4)]
        # Where a growing ring passes (radius 4 to 15 at half size), away from the window's edges.
        ring = [int(cy + r * math.sin(a * math.pi / 6)) * width + int(cx + r * math.cos(a * math.pi / 6))
                for r in (3, 5, 7, 9, 11, 13) for a in range(12)]
        flashes, rings = [], []
        was_white, last_ring = False, None
        for i, t in enumerate(times):
            frame = raw[i * width * height:(i + 1) * width * height]
            background = sum(frame[p] for p in corner) / len(corner)
            white = background > 128
            has_ring = any(abs(frame[p] - background) > 60 for p in ring)
            if white != was_white:
                flashes.append(t)
            # A fading ring can slip under the threshold for a frame: a new ring is one that comes
            # after a ring's whole life (under half a second) without one.
            if has_ring and (last_ring is None or t - last_ring > 0.5):
                rings.append(t)
            if has_ring:
                last_ring = t
            was_white = white
        self.assertEqual(len(flashes), presses, flashes)
        self.assertEqual(len(rings), presses, rings)
        late = [(f, r) for f, r in zip(flashes, rings) if abs(f - r) > FRAME + 0.001]
        self.assertEqual(late, [])


class Interruptions(RecorderTestCase):
    desktop_options = {"tray": False}

    def test_a_killed_recording_reads_to_its_last_fragment(self):
        self.busy_screen()
        out = self.movie("killed.mov")
        proc = subprocess.Popen([DRIVER, "--display", self.desktop.display, "--out", out, "--seconds", "60"],
                                env=self.desktop.env, stdout=subprocess.PIPE, text=True)
        self.assertIn("started", proc.stdout.readline())
        time.sleep(15)
        proc.send_signal(signal.SIGKILL)
        proc.wait()
        last = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "v", "-show_entries", "packet=pts_time",
                               "-of", "csv=p=0", out], capture_output=True, text=True, check=True).stdout.split()
        # Killed 15 s in: at most the last fragment and the kill's moment are lost.
        self.assertGreaterEqual(float(last[-1]), 13)

    @unittest.skipUnless(os.geteuid() == 0, "mounting a small file system needs root")
    def test_a_full_disk_stops_the_recording_and_keeps_a_file_that_decodes(self):
        folder = tempfile.mkdtemp(prefix="lumzo-full-")
        if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=32m", "tmpfs", folder]).returncode != 0:
            self.skipTest("no tmpfs")
        self.addCleanup(lambda: (subprocess.run(["umount", folder]), os.rmdir(folder)))
        # Noise everywhere: the heaviest picture there is.
        self.desktop._spawn(["ffplay", "-v", "error", "-noborder", "-left", "0", "-top", "0", "-f", "lavfi",
                             "nullsrc=s=1920x1080:r=60,geq=random(1)*255:128:128"], "noise")
        self.window_named("nullsrc=s=1920x1080:r=60,geq=random\\(1\\)\\*255:128:128")
        out = os.path.join(folder, "full.mov")
        report = self.record(out, 60, timeout=90)
        self.assertEqual(report["result"], "partial", report)
        self.assertEqual(report["reason"], "o disco ficou cheio")
        self.assertLess(report["elapsed"], 50)
        self.assertTrue(os.path.exists(out))
        self.assertEqual(decode_errors(out), "", report)


if __name__ == "__main__":
    unittest.main()
