#!/usr/bin/env python3
"""Command latency against a running copy, on a private desktop (e2e/harness.py).

For `lumzo --capture-area`: the client's own time (fork to exit) and the time from the fork to
the overlay's MapNotify; for `lumzo --capture-screen`: the time to the editor's frame being
mapped. Medians of N runs. MapNotify times come from `xev` watching the root's children, so no
polling interval is in the figures.

    bench/scripts/command_latency.py [--lumzo build/bin/lumzo] [--runs 20] [--size 1920x1080]
"""

import argparse
import os
import re
import statistics
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "e2e"))
import harness  # noqa: E402


class MapWatch:
    """Every map and unmap of a child of the root, with the time its line arrived."""

    def __init__(self, desktop):
        self.events = []
        self.lock = threading.Lock()
        self.proc = subprocess.Popen(["stdbuf", "-oL", "xev", "-root", "-event", "substructure"], env=desktop.env,
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, bufsize=1)
        desktop.processes.append(self.proc)
        self.thread = threading.Thread(target=self._read, daemon=True)
        self.thread.start()
        time.sleep(0.3)

    def _read(self):
        pending = None
        for line in self.proc.stdout:
            if line.startswith(("MapNotify", "UnmapNotify")):
                pending = (time.monotonic(), line.split()[0])
            elif pending and "window 0x" in line:
                m = re.search(r"window (0x[0-9a-f]+)(?:, override (YES|NO))?", line.split("event 0x")[-1])
                if m:
                    with self.lock:
                        self.events.append((pending[0], pending[1], int(m.group(1), 16), m.group(2) == "YES"))
                pending = None

    def first_after(self, start, kind, override=None, timeout=10):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            with self.lock:
                for t, k, window, over in self.events:
                    if t >= start and k == kind and (override is None or over == override):
                        return t, window
            time.sleep(0.002)
        raise AssertionError(f"no {kind} within {timeout} s")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--lumzo", default=harness.LUMZO)
    parser.add_argument("--runs", type=int, default=20)
    parser.add_argument("--size", default="1920x1080")
    args = parser.parse_args()
    harness.LUMZO = os.path.abspath(args.lumzo)
    width, height = map(int, args.size.split("x"))

    with harness.Desktop(width=width, height=height) as desktop:
        desktop.start_lumzo()
        time.sleep(2)
        watch = MapWatch(desktop)
        client, overlay = [], []
        for _ in range(args.runs):
            start = time.monotonic()
            subprocess.run([harness.LUMZO, "--capture-area"], env=desktop.env, check=True)
            client.append((time.monotonic() - start) * 1000)
            mapped, window = watch.first_after(start, "MapNotify", override=True)
            overlay.append((mapped - start) * 1000)
            time.sleep(0.3)
            desktop.xdotool("key", "Escape")
            watch.first_after(mapped, "UnmapNotify")
            time.sleep(0.3)
        editor = []
        from test_capture import ask_to_close  # the close button's request, not a destroy
        for _ in range(max(3, args.runs // 4)):
            start = time.monotonic()
            subprocess.run([harness.LUMZO, "--capture-screen"], env=desktop.env, check=True)
            mapped, _ = watch.first_after(start, "MapNotify", override=False)
            editor.append((mapped - start) * 1000)
            windows = harness.wait_until(desktop.editor_windows, what="the editor")
            for w in windows:
                ask_to_close(desktop.display, w)
            harness.wait_until(lambda: not desktop.editor_windows(), what="the editor closed")
            time.sleep(0.3)

        def line(name, values):
            return (f"{name}: median {statistics.median(values):.1f} ms, min {min(values):.1f}, "
                    f"max {max(values):.1f} (n={len(values)})")

        print(f"screen {width}x{height}, {harness.LUMZO}")
        print(line("--capture-area client, fork to exit", client))
        print(line("--capture-area to overlay mapped", overlay))
        print(line("--capture-screen to editor mapped", editor))


if __name__ == "__main__":
    main()
