#!/usr/bin/env python3
"""Resident size of the tray program when idle, on a private desktop (e2e/harness.py).

Reads VmRSS from /proc 90 s after start with no work, then 90 s after one screen capture (editor
closed) and one text reading, and times a capture after that idle. Also tells which engine
libraries are mapped at each point.

    bench/scripts/idle_memory.py [--lumzo build/bin/lumzo] [--size 1920x1080] [--idle 90]
"""

import argparse
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "e2e"))
sys.path.insert(0, HERE)
import harness  # noqa: E402
from command_latency import MapWatch  # noqa: E402

ENGINES = ("libtesseract", "libleptonica", "libZXing", "libavcodec", "libpulse", "lumzo-ocr", "lumzo-codes")


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def engines_mapped(pid):
    with open(f"/proc/{pid}/maps") as f:
        text = f.read()
    return sorted({name for name in ENGINES if name in text})


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--lumzo", default=harness.LUMZO)
    parser.add_argument("--size", default="1920x1080")
    parser.add_argument("--idle", type=float, default=90)
    args = parser.parse_args()
    harness.LUMZO = os.path.abspath(args.lumzo)
    width, height = map(int, args.size.split("x"))
    with harness.Desktop(width=width, height=height) as desktop:
        desktop.start_lumzo()
        pid = desktop.lumzo.pid
        time.sleep(args.idle)
        print(f"{width}x{height} idle {args.idle:.0f} s after start: {rss_mb(pid):.1f} MB, engines {engines_mapped(pid)}")

        watch = MapWatch(desktop)
        from test_capture import ask_to_close
        desktop.command("--capture-screen")
        windows = harness.wait_until(desktop.editor_windows, what="the editor")
        for w in windows:
            ask_to_close(desktop.display, w)
        harness.wait_until(lambda: not desktop.editor_windows(), what="the editor closed")
        picture = os.path.join(desktop.home, "text.png")
        subprocess.run(["convert", "-size", "600x120", "xc:white", "-fill", "black", "-pointsize", "40",
                        "-annotate", "+20+70", "Lumzo reads this", picture], check=True)
        reading = desktop.command("--read-text", picture, timeout=60)
        print(f"  read: {reading.stdout.strip()!r} (status {reading.returncode})")
        time.sleep(args.idle)
        print(f"{width}x{height} idle {args.idle:.0f} s after a capture and a reading: {rss_mb(pid):.1f} MB, "
              f"engines {engines_mapped(pid)}")

        start = time.monotonic()
        desktop.command("--capture-screen")
        mapped, _ = watch.first_after(start, "MapNotify", override=False)
        print(f"  capture after idle to editor mapped: {(mapped - start) * 1000:.0f} ms")


if __name__ == "__main__":
    main()
