"""A pointer device for a Wayland session without input hardware (the headless compositor).

Usage: virtual_pointer.py WIDTH HEIGHT X Y

Connects to $WAYLAND_DISPLAY (an absolute path, or a name in $XDG_RUNTIME_DIR), creates one virtual
pointer (zwlr_virtual_pointer_manager_v1) on the compositor's seat, which gives the seat a pointer,
and moves it to (X, Y) on an output of WIDTH x HEIGHT pixels. Then it reads commands, one a line,
on its standard input:

    move X Y            absolute position in output pixels
    press B, release B  button B as X11 numbers it: 1 left, 2 middle, 3 right, 8 back, 9 forward
    scroll AXIS STEPS   AXIS v or h; STEPS wheel notches, positive down or right

A press or a scroll first repeats the position, so that a window which appeared under the still
pointer gets it. Each command is sent as one pointer frame, followed by a display sync: "ok" is printed once the
compositor has handled it (clients get the events after that, as from a real device). A bad
command prints "error ..." and the program goes on; a protocol error or a lost connection ends it
with the message on standard error. It ends when its standard input closes.

Speaks the Wayland wire protocol itself: these requests carry no file descriptors, and the
protocol's description is not packaged on this system.
"""

import os
import socket
import struct
import sys
import time

MANAGER = "zwlr_virtual_pointer_manager_v1"
# Linux input event codes of the buttons, by X11 button number.
BUTTONS = {1: 0x110, 2: 0x112, 3: 0x111, 8: 0x113, 9: 0x114}
AXES = {"v": 0, "h": 1}
WHEEL_SOURCE = 0
STEP_DISTANCE = 15  # what one wheel notch scrolls, as libinput reports it

# Request opcodes.
DISPLAY_SYNC, DISPLAY_GET_REGISTRY = 0, 1
REGISTRY_BIND = 0
MANAGER_CREATE_VIRTUAL_POINTER = 0
POINTER_MOTION_ABSOLUTE, POINTER_BUTTON, POINTER_FRAME, POINTER_AXIS_SOURCE, POINTER_AXIS_STOP, \
    POINTER_AXIS_DISCRETE = 1, 2, 4, 5, 6, 7
# Event opcodes.
DISPLAY_ERROR = 0
REGISTRY_GLOBAL = 0
CALLBACK_DONE = 0


def uint(value):
    return struct.pack("=I", value & 0xFFFFFFFF)


def fixed(value):
    return struct.pack("=i", round(value * 256))


def string(text):
    data = text.encode() + b"\0"
    return uint(len(data)) + data + b"\0" * (-len(data) % 4)


def read_string(payload, offset):
    """The string at offset and the offset after it."""
    (length,) = struct.unpack_from("=I", payload, offset)
    start = offset + 4
    return payload[start:start + length - 1].decode(), start + length + (-length % 4)


class ProtocolError(Exception):
    pass


class Connection:
    DISPLAY = 1

    def __init__(self, path):
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(path)
        self.next_id = 2
        self.incoming = b""
        self.registry = None
        self.globals = {}  # interface -> (name, version)

    def new_id(self):
        self.next_id += 1
        return self.next_id - 1

    def send(self, obj, opcode, *args):
        payload = b"".join(args)
        self.sock.sendall(uint(obj) + uint((8 + len(payload)) << 16 | opcode) + payload)

    def roundtrip(self):
        """Returns once the compositor has handled every request sent before."""
        callback = self.new_id()
        self.send(self.DISPLAY, DISPLAY_SYNC, uint(callback))
        while True:
            obj, opcode, payload = self.read_event()
            if obj == callback and opcode == CALLBACK_DONE:
                return
            self.dispatch(obj, opcode, payload)

    def read_event(self):
        while True:
            if len(self.incoming) >= 8:
                obj, word = struct.unpack_from("=II", self.incoming)
                size = word >> 16
                if size < 8:
                    raise ProtocolError(f"malformed message of {size} bytes from the compositor")
                if len(self.incoming) >= size:
                    payload = self.incoming[8:size]
                    self.incoming = self.incoming[size:]
                    return obj, word & 0xFFFF, payload
            data = self.sock.recv(65536)
            if not data:
                raise ProtocolError("the compositor closed the connection")
            self.incoming += data

    def dispatch(self, obj, opcode, payload):
        if obj == self.DISPLAY and opcode == DISPLAY_ERROR:
            culprit, code = struct.unpack_from("=II", payload)
            message, _ = read_string(payload, 8)
            raise ProtocolError(f"protocol error {code} on object {culprit}: {message}")
        if obj == self.registry and opcode == REGISTRY_GLOBAL:
            (name,) = struct.unpack_from("=I", payload)
            interface, offset = read_string(payload, 4)
            (version,) = struct.unpack_from("=I", payload, offset)
            self.globals.setdefault(interface, (name, version))
        # Anything else (delete_id, events of objects this program does not use) needs no answer.

    def bind_globals(self):
        self.registry = self.new_id()
        self.send(self.DISPLAY, DISPLAY_GET_REGISTRY, uint(self.registry))
        self.roundtrip()

    def bind(self, interface, version):
        name, offered = self.globals[interface]
        obj = self.new_id()
        self.send(self.registry, REGISTRY_BIND, uint(name), string(interface), uint(min(version, offered)),
                  uint(obj))
        return obj


class VirtualPointer:
    def __init__(self, connection, width, height):
        self.conn = connection
        self.width, self.height = width, height
        self.position = None
        if MANAGER not in connection.globals:
            raise ProtocolError(f"the compositor offers no {MANAGER}")
        manager = connection.bind(MANAGER, 1)
        self.pointer = connection.new_id()
        # No seat given: the compositor's own (the session has one).
        connection.send(manager, MANAGER_CREATE_VIRTUAL_POINTER, uint(0), uint(self.pointer))

    def request(self, opcode, *args):
        self.conn.send(self.pointer, opcode, *args)

    @staticmethod
    def now():
        return uint(time.monotonic_ns() // 1_000_000)

    def move(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise ValueError(f"({x}, {y}) is outside the {self.width}x{self.height} output")
        self.request(POINTER_MOTION_ABSOLUTE, self.now(), uint(x), uint(y), uint(self.width), uint(self.height))
        self.position = (x, y)

    def refocus(self):
        """Sends the position again: the compositor gives the pointer's focus to a surface that
        appeared under it since it last moved, which it does only on motion."""
        self.move(*self.position)

    def button(self, number, pressed):
        if number not in BUTTONS:
            raise ValueError(f"no button {number} (known: {sorted(BUTTONS)})")
        if pressed:
            self.refocus()
        self.request(POINTER_BUTTON, self.now(), uint(BUTTONS[number]), uint(1 if pressed else 0))

    def scroll(self, axis, steps):
        if axis not in AXES:
            raise ValueError(f"no axis {axis!r} (v or h)")
        self.refocus()
        self.request(POINTER_AXIS_SOURCE, uint(WHEEL_SOURCE))
        self.request(POINTER_AXIS_DISCRETE, self.now(), uint(AXES[axis]), fixed(steps * STEP_DISTANCE),
                     uint(steps))

    def frame(self):
        self.request(POINTER_FRAME)


def perform(pointer, words):
    match words:
        case ["move", x, y]:
            pointer.move(int(x), int(y))
        case ["press", b]:
            pointer.button(int(b), True)
        case ["release", b]:
            pointer.button(int(b), False)
        case ["scroll", axis, steps]:
            pointer.scroll(axis, int(steps))
        case _:
            raise ValueError(f"unknown command {' '.join(words)!r}")
    pointer.frame()


def socket_path():
    display = os.environ.get("WAYLAND_DISPLAY", "wayland-0")
    return display if os.path.isabs(display) else os.path.join(os.environ["XDG_RUNTIME_DIR"], display)


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__.split("\n\n")[1])
    width, height, x, y = map(int, sys.argv[1:])
    try:
        conn = Connection(socket_path())
        conn.bind_globals()
        pointer = VirtualPointer(conn, width, height)
        perform(pointer, ["move", x, y])
        conn.roundtrip()
        print("ok", flush=True)
        for line in sys.stdin:
            if not line.split():
                continue
            try:
                perform(pointer, line.split())
            except ValueError as e:
                print(f"error {e}", flush=True)
                continue
            conn.roundtrip()
            print("ok", flush=True)
    except (ProtocolError, OSError) as e:
        sys.exit(f"virtual pointer: {e}")


if __name__ == "__main__":
    main()
