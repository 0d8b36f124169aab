#!/usr/bin/env python3
"""The built program in a real X server with SDL's disk audio driver, which
writes what the program plays to a file: the opening's effects reach the
output with the music off, and with the music on the pieces are mixed under
them, the effects still heard.

usage: sound_test.py PATH_TO_QUILL
Exit 0 when every check passed, 1 on a failure, 77 when a tool is missing.
"""
import array
import math
import os
import signal
import subprocess
import sys
import time

from xsession import composed_pieces, refuse_to_start, program_copy, run_in_session, wait_until

TITLE = "TypingFennika"
ROOT_COLOUR = (18, 201, 77)
RATE = 22050  # frames a second of the program's output, 16-bit stereo
SECONDS = 7


def levels(path):
    """RMS level of every second of the recorded output."""
    samples = array.array("h")
    with open(path, "rb") as f:
        samples.frombytes(f.read())
    per_second = RATE * 2
    return [math.sqrt(sum(s * s for s in samples[i:i + per_second]) / per_second)
            for i in range(0, len(samples) - per_second + 1, per_second)]


def record(x, check, quill, work, music_on):
    """Runs the program for a few seconds; the levels of what it played."""
    folder = os.path.dirname(quill)
    if not music_on:
        with open(os.path.join(folder, "Quill.ini"), "w") as ini:
            ini.write("[Quill]\nb_2=0\n")
    out = os.path.join(work, f"sound-{'on' if music_on else 'off'}.raw")
    env = dict(x.env, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=out)
    program = subprocess.Popen([quill], cwd=work, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        check(bool(wait_until(lambda: x.windows(TITLE), 10)), "the window appears")
        time.sleep(SECONDS)
    finally:
        program.send_signal(signal.SIGTERM)
        try:
            program.wait(timeout=10)
        except subprocess.TimeoutExpired:
            program.kill()
            program.wait()
    return levels(out) if os.path.exists(out) else []


def main():
    refused = refuse_to_start(2, __doc__)
    if refused is not None:
        return refused

    def body(x, check, work):
        pieces = composed_pieces(sys.argv[1])
        check(len(pieces) == 3, "the three composed pieces lie beside the program")
        off_dir = os.path.join(work, "off")
        os.mkdir(off_dir)
        _, quiet = program_copy(off_dir, sys.argv[1], pieces)
        on_dir = os.path.join(work, "on")
        os.mkdir(on_dir)
        _, loud = program_copy(on_dir, sys.argv[1], pieces)
        without = record(x, check, quiet, off_dir, music_on=False)
        with_music = record(x, check, loud, on_dir, music_on=True)
        print("levels without music:", [round(v) for v in without])
        print("levels with music:   ", [round(v) for v in with_music])
        if not check(len(without) >= SECONDS - 1 and len(with_music) >= SECONDS - 1,
                     "the output was written for the whole run"):
            return
        # The opening plays its effects in the first seconds.
        check(max(without[:3]) > 300, "the opening's effects are heard with the music off")
        check(min(without[4:]) < 50, "and then silence: nothing plays without the music")
        # Once the greeting is over the music plays, the opening's sounds over it.
        check(min(with_music[4:]) > 300, "with the music on, the music goes on playing")
        check(max(with_music[:3]) >= max(without[:3]) * 0.9,
              "the effects are not lost under the music")

    return run_in_session("quill-sound-", ROOT_COLOUR, body)


if __name__ == "__main__":
    sys.exit(main())
