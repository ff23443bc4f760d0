#!/usr/bin/env python3
"""xtest_play.py WIDTH HEIGHT: plays the game's window of WIDTH x HEIGHT points through the X
server's mouse and keyboard (XTest), as a player's hand would: it waits for the window, then
clicks, drags and presses keys at wall-clock times from then on, ending with Escape. Points are
the window's, top-left origin. Exit 77 when XTest or the display is not there, 1 when the
window does not show up."""
import ctypes
import ctypes.util
import sys
import time

# (seconds after the window showed, action, arguments): a new player's first level by mouse.
PLAY = [
    (1.5, "click", (270, 576)),                      # the middle packet
    (4.0, "drag", ((81, 528), (459, 528), 0.7)),     # the flaps, left to right
    (12.5, "click", (270, 523)),                     # the sport legs, under the frame
    (15.0, "drag", ((270, 523), (70, 523), 0.33)),   # the strip to the left
    (17.0, "click", (270, 477)),                     # the strong body
    (19.5, "click", (270, 800)),                     # play
    (24.0, "key", "Right"),                          # a key on the way
    (26.0, "escape", None),
]


def main():
    width, height = int(sys.argv[1]), int(sys.argv[2])
    try:
        x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
    except OSError as e:
        print(f"no XTest here: {e}")
        return 77
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                               ctypes.POINTER(ctypes.c_ulong),
                               ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                               ctypes.POINTER(ctypes.c_uint)]
    x11.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong)] + \
        [ctypes.POINTER(ctypes.c_int)] * 2 + [ctypes.POINTER(ctypes.c_uint)] * 4
    x11.XFree.argtypes = [ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XStringToKeysym.restype = ctypes.c_ulong
    x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
    x11.XKeysymToKeycode.restype = ctypes.c_ubyte
    x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                          ctypes.c_int, ctypes.c_ulong]
    xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                          ctypes.c_ulong]
    xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                       ctypes.c_ulong]

    display = x11.XOpenDisplay(None)
    if not display:
        print("cannot open the display")
        return 77
    root = x11.XDefaultRootWindow(display)

    def find_window():
        r, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        if not x11.XQueryTree(display, root, ctypes.byref(r), ctypes.byref(parent),
                              ctypes.byref(children), ctypes.byref(count)):
            return None
        found = None
        for i in range(count.value):
            x, y = ctypes.c_int(), ctypes.c_int()
            w, h, b, d = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
            if x11.XGetGeometry(display, children[i], ctypes.byref(r), ctypes.byref(x),
                                ctypes.byref(y), ctypes.byref(w), ctypes.byref(h),
                                ctypes.byref(b), ctypes.byref(d)):
                if w.value == width and h.value == height:
                    found = (x.value, y.value)
        if children:
            x11.XFree(children)
        return found

    origin = None
    give_up = time.monotonic() + 30.0
    while origin is None and time.monotonic() < give_up:
        origin = find_window()
        time.sleep(0.05)
    if origin is None:
        print(f"no {width}x{height} window showed up")
        return 1
    # The first frames of the game follow the window's showing closely.
    start = time.monotonic()

    def move(p):
        xtst.XTestFakeMotionEvent(display, -1, origin[0] + int(p[0]), origin[1] + int(p[1]), 0)
        x11.XFlush(display)

    def button(down):
        xtst.XTestFakeButtonEvent(display, 1, 1 if down else 0, 0)
        x11.XFlush(display)

    def key(name, hold=0.1):
        code = x11.XKeysymToKeycode(display, x11.XStringToKeysym(name.encode()))
        xtst.XTestFakeKeyEvent(display, code, 1, 0)
        x11.XFlush(display)
        time.sleep(hold)
        xtst.XTestFakeKeyEvent(display, code, 0, 0)
        x11.XFlush(display)

    for at, action, args in PLAY:
        time.sleep(max(0.0, start + at - time.monotonic()))
        if action == "click":
            move(args)
            time.sleep(0.05)
            button(True)
            time.sleep(0.08)
            button(False)
        elif action == "drag":
            a, b, seconds = args
            move(a)
            time.sleep(0.05)
            button(True)
            steps = max(2, int(seconds / 0.016))
            for i in range(1, steps + 1):
                time.sleep(seconds / steps)
                move((a[0] + (b[0] - a[0]) * i / steps, a[1] + (b[1] - a[1]) * i / steps))
            time.sleep(0.05)
            button(False)
        elif action == "key":
            key(args)
        elif action == "escape":
            key("Escape")
    return 0


if __name__ == "__main__":
    sys.exit(main())
