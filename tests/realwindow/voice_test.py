#!/usr/bin/env python3
"""The built program with its voice pack in a real X server (Xvfb), SDL's dummy
audio: it starts, greets, introduces the stage, reads the problem aloud in the
reading's rhythm and answers the typing, file by file as the headless platform's
sound log has it for the same script.

The program reads a voice file each time it plays one, so the opens of the
files in its folder (inotifywait) are what it spoke, with their times.

usage: voice_test.py PATH_TO_QUILL PACK_DIR PATH_TO_QUILL_HEADLESS
Exit 0 when every check passed, 1 on a failure, 77 when a tool is missing.
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

from xsession import refuse_to_start, program_copy, run_in_session, wait_until

TITLE = "TypingFennika"
ROOT_COLOUR = (18, 201, 77)
FRAME_MS = 50
READ_STEP_MS = 31 * FRAME_MS  # one character of the question voice at speed 0
READ_CHARACTERS = 3  # characters heard before typing starts
RHYTHM_TOLERANCE_MS = 100  # two frames
MAX_STRETCH = 0.08  # how much longer than 50 ms the real frames may be on average


def is_character(name):
    """z001.wav .. z153.wav: the character voices."""
    m = re.fullmatch(r"z(\d{3})\.wav", name)
    return bool(m) and 1 <= int(m.group(1)) <= 153


def letter_key(name):
    """The key of a letter voice (z001.wav is Ａ)."""
    n = int(name[1:4]) - 1
    return chr(ord("a") + n) if 0 <= n < 26 else None


class OpenLog:
    """The voice files opened in a folder, with the monotonic time of each open."""

    def __init__(self, folder):
        self.events = []
        self.lock = threading.Lock()
        self.proc = subprocess.Popen(["inotifywait", "-m", "-q", "-e", "open", "--format", "%f",
                                      folder], stdout=subprocess.PIPE, text=True, bufsize=1)
        threading.Thread(target=self._read, daemon=True).start()
        time.sleep(0.3)  # the watch is set

    def _read(self):
        for line in self.proc.stdout:
            name = line.strip()
            if re.fullmatch(r"z\d+\.wav", name):
                with self.lock:
                    self.events.append((time.monotonic(), name))

    def snapshot(self):
        with self.lock:
            return list(self.events)

    def close(self):
        self.proc.terminate()
        self.proc.wait()


def spoken_until_reading(events):
    """The events up to and including the READ_CHARACTERS-th character voice of
    the reading, or None before it."""
    seen = 0
    for i, (_, name) in enumerate(events):
        if is_character(name):
            seen += 1
            if seen == READ_CHARACTERS:
                return events[: i + 1]
    return None


def headless_log(headless, pack, script):
    """The voice files of the headless platform's sound log for a script, as
    (milliseconds, name)."""
    work = tempfile.mkdtemp(prefix="quill-voice-headless-")
    try:
        for f in os.listdir(pack):
            shutil.copy(os.path.join(pack, f), work)
        dump = os.path.join(work, "dump.json")
        script_path = os.path.join(work, "script.txt")
        with open(script_path, "w") as f:
            f.write(script + f"\ndump {dump}\n")
        subprocess.run([headless, "--dir", work, "--seed", "7", script_path], check=True,
                       timeout=60, capture_output=True)
        with open(dump) as f:
            sounds = json.load(f)["sounds"]
        return [(s["tick"], s["name"]) for s in sounds if s["what"] == "voice"]
    finally:
        shutil.rmtree(work, ignore_errors=True)


def intervals(times):
    return [round(b - a) for a, b in zip(times, times[1:])]


def run_checks(x, check, quill, program_dir, pack, headless, work):
    log = OpenLog(program_dir)
    proc = subprocess.Popen([quill], cwd=work, env=x.env)
    try:
        found = wait_until(lambda: x.windows(TITLE), 10)
        if not check(len(found) == 1, "the window appears with the voice pack beside the program"):
            return
        wid = found[0]
        opening = wait_until(lambda: spoken_until_reading(log.snapshot()), 40)
        if not check(opening is not None, f"she reads {READ_CHARACTERS} characters of the "
                     f"first problem (heard: {[n for _, n in log.snapshot()]})"):
            return
        # Typing starts and the first two characters read are typed back.
        read = [n for _, n in opening if is_character(n)]
        keys = [letter_key(n) for n in read[:2]]
        if not check(all(keys), f"the first problem starts with letters ({read})"):
            return
        x.run("xdotool", "windowfocus", "--sync", wid)
        x.run("xdotool", "key", "--clearmodifiers", "space")
        time.sleep(0.3)
        for k in keys:
            x.run("xdotool", "key", "--clearmodifiers", k)
            time.sleep(0.3)
        time.sleep(0.5)
        real = log.snapshot()
        x.run("xdotool", "key", "--clearmodifiers", "ctrl+x")
        try:
            code = proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            code = None
        check(code == 0, f"Ctrl+X ends the program with exit code 0 (it gave {code})")
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
        log.close()

    # The same script on the headless platform: the opening until the same
    # character of the reading, Space, the two first characters of its problem.
    first = headless_log(headless, pack, "frames 600")
    reading = spoken_until_reading([(t, n) for t, n in first])
    if not check(reading is not None, "the headless program reads the first problem too"):
        return
    last_tick = reading[-1][0]
    head_keys = [letter_key(n) for _, n in reading if is_character(n)][:2]
    script = (f"ms {last_tick + 10}\nkey SPACE\nframes 6\n" +
              "".join(f"key {k.upper()}\nframes 6\n" for k in head_keys) + "frames 10")
    expected = headless_log(headless, pack, script)

    t0 = real[0][0]
    real_ms = [((t - t0) * 1000, n) for t, n in real]
    print("real window: " + ", ".join(f"{n}@{t:.0f}" for t, n in real_ms))
    print("headless:    " + ", ".join(f"{n}@{t}" for t, n in expected))

    def shape(events):
        # Lines and fixed voices by name; the problem's characters (drawn at
        # random) as the place of their first reading.
        out, read_names = [], []
        for _, n in events:
            if is_character(n):
                if n not in read_names:
                    read_names.append(n)
                out.append(f"char{read_names.index(n)}")
            else:
                out.append(n)
        return out

    check(shape(real) == shape(expected),
          f"the files spoken follow the headless sound log ({shape(real)} / {shape(expected)})")
    # Her rhythm: the greeting, the stage introduction and the reading are as far
    # apart as the frames make them. A frame steps once 50 ms have passed since
    # the last one, so a real timer's lateness stretches every frame a little,
    # evenly: each interval must keep the common stretch, which must stay small;
    # a stall (a voice file loading on the frame's time) would stand out.
    n = len(opening)
    real_steps = intervals([t for t, _ in real_ms[:n]])
    head_steps = intervals([t for t, _ in expected[:n]])
    if not check(len(real_steps) == len(head_steps) and head_steps,
                 f"as many steps as the headless run ({real_steps} / {head_steps})"):
        return
    stretch = sorted(a / b for a, b in zip(real_steps, head_steps))[len(head_steps) // 2]
    worst = max(abs(a - b * stretch) for a, b in zip(real_steps, head_steps))
    check(1.0 - MAX_STRETCH <= stretch <= 1.0 + MAX_STRETCH and worst <= RHYTHM_TOLERANCE_MS,
          f"the opening and the reading keep the frames' rhythm (real {real_steps} ms, headless "
          f"{head_steps} ms: frames {100 * (stretch - 1):+.1f} % long, worst step {worst:.0f} ms "
          f"off that)")
    chars = [t for t, name in real_ms[:n] if is_character(name)]
    steps = intervals(chars)
    check(all(abs(s - READ_STEP_MS * stretch) <= RHYTHM_TOLERANCE_MS for s in steps),
          f"one character every {READ_STEP_MS} ms of frames (measured {steps} ms)")
    answered = [name for _, name in real[n:] if name != "z98.wav"]
    check(answered == read[:2], f"each typed character is spoken back ({answered})")


def main():
    refused = refuse_to_start(4, __doc__, extra_tools=("inotifywait",))
    if refused is not None:
        return refused
    quill_src, pack, headless = (os.path.abspath(a) for a in sys.argv[1:])

    def body(x, check, work):
        voices = [os.path.join(pack, f) for f in os.listdir(pack)]
        program_dir, quill = program_copy(work, quill_src, voices)
        run_checks(x, check, quill, program_dir, pack, headless, work)

    return run_in_session("quill-voice-", ROOT_COLOUR, body)

if __name__ == "__main__":
    sys.exit(main())
