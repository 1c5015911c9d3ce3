"""Holds a key combination on the X root window, as another program with the same shortcut would.

Usage: hold_keys.py KEYSYM MODIFIERS...  (e.g. `hold_keys.py 1 control shift`)
Prints "held" once the grabs are in place and keeps them until its standard input closes or it
is terminated. Talks to libX11 directly, so it needs nothing beyond the X libraries.
"""

import ctypes
import ctypes.util
import signal
import sys

MASKS = {"shift": 1, "lock": 2, "control": 4, "mod1": 8, "mod2": 16, "mod4": 64}

x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XGrabKey.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                         ctypes.c_int]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

display = x11.XOpenDisplay(None)
if not display:
    sys.exit("no display")
root = x11.XDefaultRootWindow(display)
keycode = x11.XKeysymToKeycode(display, x11.XStringToKeysym(sys.argv[1].encode()))
mask = 0
for name in sys.argv[2:]:
    mask |= MASKS[name]
for lock in (0, MASKS["lock"], MASKS["mod2"], MASKS["lock"] | MASKS["mod2"]):
    x11.XGrabKey(display, keycode, mask | lock, root, 1, 1, 1)  # GrabModeAsync
x11.XSync(display, 0)
print("held", flush=True)
signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
try:
    sys.stdin.read()
finally:
    x11.XCloseDisplay(display)
