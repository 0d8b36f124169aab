#!/usr/bin/env python3
"""The SDL platform alone in a real X server (Xvfb), through a probe program
that prints the events it receives: window shape, JIS keys sent as X keycodes,
mouse buttons and wheel in client coordinates, clicks through the cut-out
part, minimising without a window manager, and one close on SIGTERM.

usage: platform_probe_test.py PATH_TO_PROBE
"""
import os
import signal
import subprocess
import sys
import threading
import time

from xsession import refuse_to_start, run_in_session, wait_until

TITLE = "QuillProbe"
ROOT_COLOUR = (18, 201, 77)
LEFT, TOP = 100, 80


class Lines:
    def __init__(self, stream):
        self.lines = []
        self._lock = threading.Lock()
        threading.Thread(target=self._read, args=(stream,), daemon=True).start()

    def _read(self, stream):
        for line in stream:
            with self._lock:
                self.lines.append(line.strip())

    def snapshot(self):
        with self._lock:
            return list(self.lines)

    def since(self, n):
        return self.snapshot()[n:]

    def wait_for(self, text, start=0, seconds=3):
        return wait_until(lambda: text in self.since(start), seconds)


def run_checks(x, check, probe_path, work):
    probe = subprocess.Popen([probe_path], cwd=work, env=x.env, text=True,
                             stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    out = Lines(probe.stdout)

    def say(command):
        probe.stdin.write(command + "\n")
        probe.stdin.flush()

    try:
        if not check(bool(wait_until(lambda: out.snapshot(), 10)), "the probe starts"):
            return
        check(out.snapshot()[0] == "ready shaped 1", f"the x11 driver gives a shaped window ({out.snapshot()[0]})")
        found = wait_until(lambda: x.windows(TITLE), 5)
        if not check(len(found) == 1, "the probe window is shown"):
            return
        wid = found[0]
        check(x.geometry(wid) == (LEFT, TOP, 300, 200), f"placed at ({LEFT}, {TOP}), 300 x 200")

        time.sleep(0.5)
        image = x.screenshot(os.path.join(work, "probe.png"))
        px = lambda cx, cy: image.getpixel((LEFT + cx, TOP + cy))
        check(px(250, 150) == ROOT_COLOUR, f"outside the shape shows the desktop ({px(250, 150)})")
        check(px(50, 150) == (230, 40, 40), f"inside the shape shows the presented pixels ({px(50, 150)})")
        check(px(10, 10) == (40, 40, 230), f"the top band is presented too ({px(10, 10)})")
        check(px(299, 0) == (40, 40, 230), f"the shape reaches the window's corner ({px(299, 0)})")

        x.run("xdotool", "windowfocus", "--sync", wid)
        time.sleep(0.2)
        start = len(out.snapshot())
        # 132 and 97 are the X keycodes of the yen key and the lower ro key.
        x.run("xdotool", "key", "132", "97", "shift+132", "ctrl+x", "KP_1", "KP_Add", "minus",
              "equal", "bracketleft", "bracketright", "semicolon", "apostrophe", "backslash", "slash")
        wait_until(lambda: "key up 0x2F shift 0 repeat 0" in out.since(start)
                   or len([l for l in out.since(start) if l.startswith("key up")]) >= 18, 3)
        # xdotool may toggle Num Lock (0x90) to reach the keypad keysyms.
        downs = [l for l in out.since(start) if l.startswith("key down") and " 0x90 " not in l]
        expected = ["key down 0x%02X shift %d repeat 0" % (vk, s) for vk, s in [
            (0xDC, 0), (0xE2, 0), (0x10, 1), (0xDC, 1), (0x11, 2), (0x58, 2), (0x61, 0), (0x6B, 0),
            (0xBD, 0), (0xDE, 0), (0xC0, 0), (0xDB, 0), (0xBB, 0), (0xBA, 0), (0xDD, 0), (0xBF, 0)]]
        check(downs == expected, "keys arrive as JIS virtual-key codes with shift state"
              + ("" if downs == expected else f"\n     got {downs}\n     expected {expected}"))

        # Text as an input method commits it, and the desktop's clipboard.
        start = len(out.snapshot())
        x.run("xdotool", "type", "--delay", "100", "ねこ")
        out.wait_for("text こ", start)
        texts = [l for l in out.since(start) if l.startswith("text")]
        check(texts == ["text ね", "text こ"], f"typed Japanese text arrives as text input ({texts})")
        start = len(out.snapshot())
        say("clip-set ありがとう ＧＯＯＤ")
        say("clip-get")
        out.wait_for("clip ありがとう ＧＯＯＤ", start)
        clip = [l for l in out.since(start) if l.startswith("clip")]
        check(clip == ["clip ありがとう ＧＯＯＤ"], f"the clipboard gives back what was put in ({clip})")

        start = len(out.snapshot())
        x.run("xdotool", "mousemove", str(LEFT + 10), str(TOP + 20), "click", "1")
        x.run("xdotool", "mousemove", str(LEFT + 20), str(TOP + 150), "click", "3", "click", "4",
              "click", "5")
        # Below the band on the right the window is cut away: the click is the desktop's.
        x.run("xdotool", "mousemove", str(LEFT + 250), str(TOP + 150), "click", "1")
        x.run("xdotool", "mousemove", str(LEFT + 30), str(TOP + 30), "click", "1")
        out.wait_for("mouse up left 30 30 shift 0", start)
        mouse = [l for l in out.since(start) if l.startswith(("mouse", "wheel"))]
        expected = ["mouse down left 10 20 shift 8", "mouse up left 10 20 shift 0",
                    "mouse down right 20 150 shift 16", "mouse up right 20 150 shift 0",
                    "wheel 1 20 150", "wheel -1 20 150",
                    "mouse down left 30 30 shift 8", "mouse up left 30 30 shift 0"]
        check(mouse == expected, "mouse buttons and wheel in client coordinates; the cut-out passes clicks"
              + ("" if mouse == expected else f"\n     got {mouse}"))

        # Pointer shapes: exact pixels and hot spot, switched by number, hidden by -1.
        x.run("xdotool", "mousemove", str(LEFT + 60), str(TOP + 60))
        time.sleep(0.2)
        shapes = {}
        for command in ("cursor 1", "cursor 2", "cursor -1", "cursor 1"):
            start = len(out.snapshot())
            say(command)
            out.wait_for("did " + command, start)
            say("cursorinfo")
            got = wait_until(lambda: [l for l in out.since(start) if l.startswith("cursor ")], 2)
            shapes.setdefault(command, []).append(got[0] if got else None)
        first = "cursor 32x32 hot 15 2 black 256 white 256 clear 512 other 0 black-rows 16"
        check(shapes["cursor 1"] == [first, first], f"cursor 1 as installed ({shapes['cursor 1']})")
        check(shapes["cursor 2"][0] == "cursor 32x32 hot 0 0 black 1024 white 0 clear 0 other 0 black-rows 32",
              f"cursor 2 after switching ({shapes['cursor 2']})")
        hidden = shapes["cursor -1"][0] or ""
        check(" black 0 white 0 " in hidden, f"cursor -1 shows no pointer ({hidden})")

        # Dragging by the band: every step moves the window by the pointer's
        # step, however fast the steps come.
        start = len(out.snapshot())
        x.run("xdotool", "mousemove", str(LEFT + 50), str(TOP + 10), "mousedown", "1")
        for _ in range(8):
            x.run("xdotool", "mousemove_relative", "--", "6", "4")
        x.run("xdotool", *sum([["mousemove_relative", "--", "3", "-2"] for _ in range(20)], []))
        x.run("xdotool", "mouseup", "1")
        want = (LEFT + 8 * 6 + 20 * 3, TOP + 8 * 4 - 20 * 2)
        out.wait_for("dragged to %d %d" % want, start)
        dragged = [l for l in out.since(start) if l.startswith("dragged")]
        check(dragged == ["dragged to %d %d" % want] and x.geometry(wid)[:2] == want,
              f"a drag moves the window exactly with the pointer ({dragged}, {x.geometry(wid)[:2]})")

        start = len(out.snapshot())
        say("minimise")
        check(bool(out.wait_for("minimised", start)), "minimising without a window manager reports it")
        check(bool(wait_until(lambda: not x.windows(TITLE), 2)), "and takes the window off the screen")
        start = len(out.snapshot())
        say("raise")
        check(bool(out.wait_for("restored", start)), "raising brings it back and reports it")
        check(bool(wait_until(lambda: x.windows(TITLE), 2)), "and shows the window again")

        start = len(out.snapshot())
        probe.send_signal(signal.SIGTERM)
        probe.send_signal(signal.SIGTERM)
        try:
            code = probe.wait(timeout=5)
        except subprocess.TimeoutExpired:
            code = None
        time.sleep(0.2)
        closes = out.since(start).count("close")
        check(code == 0 and closes == 1, f"SIGTERM twice: one close, exit 0 (closes {closes}, exit {code})")
    finally:
        if probe.poll() is None:
            probe.kill()
            probe.wait()


def main():
    refused = refuse_to_start(2, __doc__)
    if refused is not None:
        return refused
    return run_in_session("quill-probe-", ROOT_COLOUR,
                          lambda x, check, work: run_checks(x, check, os.path.abspath(sys.argv[1]), work))

if __name__ == "__main__":
    sys.exit(main())
