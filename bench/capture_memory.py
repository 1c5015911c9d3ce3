#!/usr/bin/env python3
"""Resident memory of the tray program under use: N screen captures in a row, each copied and
its editor closed, on a private X desktop. Prints RSS (from /proc/PID/status) at idle, after each
tenth capture, right after the last editor closed and after a short wait.

Usage: LUMZO_BIN=build/bin/lumzo LUMZO_TEST_ENV=e2e/env bench/capture_memory.py [captures] [WxH]
Not part of the test run: it takes a minute or two and measures, it does not check.
"""

import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from harness import Desktop, wait_until  # noqa: E402
from test_capture import ask_to_close  # noqa: E402


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return float("nan")


def main():
    captures = int(sys.argv[1]) if len(sys.argv) > 1 else 60
    width, height = (int(v) for v in (sys.argv[2] if len(sys.argv) > 2 else "1920x1080").split("x"))
    with Desktop(width=width, height=height) as d:
        d.run(["xsetroot", "-solid", "steelblue"], check=False)
        lumzo = d.start_lumzo()
        time.sleep(5)
        idle = rss_mb(lumzo.pid)
        print(f"idle after start: {idle:.0f} MB")
        for n in range(1, captures + 1):
            d.command("--capture-screen")
            editor = wait_until(d.editor_windows, timeout=15, what="the editor")[0]
            d.xdotool("windowactivate", "--sync", editor, check=False)
            d.key("ctrl+c", delay=0.05)
            wait_until(lambda: "image/png" in d.clipboard_targets(), timeout=10, what="the copy")
            ask_to_close(d.display, editor)
            wait_until(lambda: not d.editor_windows(), timeout=10, what="the editor closed")
            if n % 10 == 0:
                print(f"after {n:3d} captures: {rss_mb(lumzo.pid):.0f} MB")
        time.sleep(0.5)
        last = rss_mb(lumzo.pid)
        time.sleep(5)
        later = rss_mb(lumzo.pid)
        print(f"last editor closed: {last:.0f} MB; 5 s later: {later:.0f} MB; idle was {idle:.0f} MB")


if __name__ == "__main__":
    main()
