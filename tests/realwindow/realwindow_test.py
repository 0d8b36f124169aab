#!/usr/bin/env python3
"""The built program in a real X server (Xvfb): its window, its shape, the chip
hint window, the floating keyboard and the history window, the single instance,
idle CPU, and leaving by Ctrl+X and by SIGTERM.

usage: realwindow_test.py PATH_TO_QUILL
Exit 0 when every check passed, 1 on a failure, 77 when an X tool is missing.
"""
import os
import signal
import subprocess
import sys
import time

from xsession import composed_pieces, refuse_to_start, program_copy, run_in_session, wait_until

TITLE = "TypingFennika"
KEYBOARD = "Quill keyboard"
HISTORY = "Quill history"
ROOT_COLOUR = (18, 201, 77)  # a colour the program's art does not use
WIDTH, HEIGHT = 798, 567


def cpu_seconds(pid):
    total = 0
    for tid in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
            total += int(f.read().split()[0])
    return total / 1e9


def exit_code_within(proc, seconds):
    try:
        return proc.wait(timeout=seconds)
    except subprocess.TimeoutExpired:
        return None


def check_chip_hint(x, check, work, wid, left, top):
    """A right press on eXit opens the shaped hint window; dragging moves it and a key
    release closes it, and the program goes on."""
    hint_title = "Quill hint"
    before = x.screenshot(os.path.join(work, "before-hint.png"))
    x.run("xdotool", "mousemove", str(left + 720), str(top + 20))
    time.sleep(0.2)
    x.run("xdotool", "click", "3")
    found = wait_until(lambda: x.windows(hint_title), 3)
    if not check(len(found) == 1, "a right press on eXit opens the hint window"):
        return
    hint = found[0]
    hx, hy, hw, hh = x.geometry(hint)
    check((hw, hh) == (411, 113), f"the hint window is 411 x 113 (it is {hw} x {hh})")
    want = (min(left + 720 - 60, 1024 - 411 - 2), top + 20 + 20)
    check((hx, hy) == want, f"the hint sits near the press at {want} (it is at {(hx, hy)})")
    time.sleep(0.3)
    shown = x.screenshot(os.path.join(work, "hint.png"))
    # Outside the hexagon the window below shows through; inside, the hint's picture.
    corner, middle = (hx + 3, hy + 3), (hx + 205, hy + 56)
    check(shown.getpixel(corner) == before.getpixel(corner),
          "the hint's corner lets the window below show through (it is shaped)")
    check(shown.getpixel(middle) != before.getpixel(middle), "the hint's middle shows the hint")
    check(bool(x.windows(TITLE)), "the right press on eXit did not end the program")
    # Drag it by its middle: it follows and stays open.
    x.run("xdotool", "mousemove", str(hx + 200), str(hy + 56), "mousedown", "1")
    time.sleep(0.1)
    for i in range(1, 6):
        x.run("xdotool", "mousemove", str(hx + 200 + 6 * i), str(hy + 56 + 4 * i))
        time.sleep(0.05)
    x.run("xdotool", "mouseup", "1")
    time.sleep(0.3)
    moved = x.geometry(hint)[:2]
    check(moved == (hx + 30, hy + 20) and bool(x.windows(hint_title)),
          f"dragging moves the hint by (30, 20) and leaves it open (it is at {moved})")
    x.run("xdotool", "key", "a")
    check(bool(wait_until(lambda: not x.windows(hint_title), 3)), "a key release closes the hint")
    check(bool(x.windows(TITLE)), "the program goes on after the hint")


def shaped(x, wid):
    return "Window shape extents" in x.run("xwininfo", "-shape", "-id", wid).stdout


def on_top(x, wid):
    return "_NET_WM_STATE_ABOVE" in x.run("xprop", "-id", wid, "_NET_WM_STATE").stdout


def shown_window(x, check, title, size, what):
    """The one visible window of that title, checked for its size and shape:
    (id, left, top), or None."""
    found = wait_until(lambda: x.windows(title), 5)
    if not check(len(found) == 1, what):
        return None
    wid = found[0]
    left, top, w, h = x.geometry(wid)
    check((w, h) == size, f"{title} is {size[0]} x {size[1]} (it is {w} x {h})")
    check(shaped(x, wid), f"{title} has its own shape")
    return wid, left, top


def check_floating_keyboard(x, check, main_wid, work):
    found = shown_window(x, check, KEYBOARD, (132, 31), "the opening shows the floating keyboard")
    if not found:
        return
    kid, left, top = found
    check(on_top(x, kid), "the floating keyboard asks to stay on top")
    shown = x.screenshot(os.path.join(work, "keyboard.png"))
    x.run("xdotool", "windowfocus", "--sync", main_wid)
    x.run("xdotool", "key", "--clearmodifiers", "ctrl+k")
    check(bool(wait_until(lambda: not x.windows(KEYBOARD), 3)), "Ctrl+K hides the floating keyboard")
    time.sleep(0.1)
    behind = x.screenshot(os.path.join(work, "behind-keyboard.png"))
    # The cut corners show what lies behind; the keyboard image covers it.
    for corner in ((left, top), (left + 131, top + 2), (left + 131, top + 30)):
        check(shown.getpixel(corner) == behind.getpixel(corner),
              f"its cut corner {corner[0] - left, corner[1] - top} shows what lies behind it")
    inside = [(left + px, top + py) for px in range(14, 100, 6) for py in range(6, 28, 5)]
    covered = sum(shown.getpixel(p) != behind.getpixel(p) for p in inside)
    check(covered > 0.5 * len(inside), f"its keyboard image shows ({covered} of {len(inside)})")
    x.run("xdotool", "key", "--clearmodifiers", "ctrl+k")
    check(bool(wait_until(lambda: x.windows(KEYBOARD), 3)), "Ctrl+K shows it again")


def check_history_window(x, check, main_wid, work):
    left, top, _, _ = x.geometry(main_wid)
    before = x.screenshot(os.path.join(work, "before-history.png"))
    # A right press on the first character of the problem board.
    x.run("xdotool", "mousemove", str(left + 75), str(top + 240), "click", "3")
    found = shown_window(x, check, HISTORY, (790, 523),
                         "a right press on a problem character opens the history window")
    if not found:
        return
    _, hl, ht = found
    check((hl - left, ht - top) == (4, 22), f"it is centred on the main window ({hl - left}, {ht - top})")
    check(not x.windows(KEYBOARD), "the floating keyboard is away while the history window is up")
    time.sleep(0.3)
    image = x.screenshot(os.path.join(work, "history.png"))
    check(image.getpixel((hl + 2, ht + 2)) == ROOT_COLOUR,
          "the history window's corner shows what lies behind it")
    # Its outcome grid covers what the main window showed there.
    points = [(hl + px, ht + py) for px in range(100, 690, 40) for py in range(120, 255, 30)]
    changed = sum(image.getpixel(p) != before.getpixel(p) for p in points)
    check(changed > 0.8 * len(points), f"the history window's picture shows ({changed} of {len(points)})")
    x.run("xdotool", "key", "Escape")
    check(bool(wait_until(lambda: not x.windows(HISTORY), 3)), "Escape closes the history window")
    check(bool(wait_until(lambda: x.windows(KEYBOARD), 3)), "the floating keyboard comes back")


def run_checks(x, check, quill, work, program_dir):
    first = subprocess.Popen([quill], cwd=work, env=x.env)
    try:
        found = wait_until(lambda: x.windows(TITLE), 10)
        if not check(len(found) == 1, f"one visible window titled {TITLE} appears"):
            return
        wid = found[0]
        left, top, w, h = x.geometry(wid)
        check((w, h) == (WIDTH, HEIGHT), f"the window is {WIDTH} x {HEIGHT} (it is {w} x {h})")

        time.sleep(1.0)  # the first frames are drawn
        image = x.screenshot(os.path.join(work, "shot.png"))
        outside = image.getpixel((left + 0, top + 0))
        inside = image.getpixel((left + 400, top + 300))
        check(outside == ROOT_COLOUR, f"window pixel (0, 0) shows the desktop (it is {outside})")
        check(inside != ROOT_COLOUR, f"window pixel (400, 300) shows the program (it is {inside})")

        # Idle: the opening sequence has settled after a few seconds; the music
        # plays on.
        time.sleep(4.0)
        before, t0 = cpu_seconds(first.pid), time.monotonic()
        time.sleep(10.0)
        used = (cpu_seconds(first.pid) - before) / (time.monotonic() - t0) * 100
        # About 0.9 % here, three quarters of it the synthesiser rendering the
        # music; the bound leaves room for a busier machine and still catches a
        # repaint too many per frame.
        check(used <= 1.25, f"idle CPU at most 1.25 % of one core with the music (it is {used:.2f} %)")
        # The music has loaded its soundfont by now (realwindow_sound hears it
        # play): no pool of helper threads.
        threads = len(os.listdir(f"/proc/{first.pid}/task"))
        check(threads <= 4, f"at most 4 threads while the music plays (it has {threads})")
        # Resident memory with the music playing: 31 MB when this was written;
        # the whole soundfont, the distribution's synthesiser library, a second
        # copy of each window or unreturned start-up buffers would each add more
        # than the margin.
        with open(f"/proc/{first.pid}/status") as status:
            rss = next(int(l.split()[1]) for l in status if l.startswith("VmRSS:")) / 1024
        check(rss <= 35, f"at most 35 MB resident while the music plays (it has {rss:.1f} MB)")
        # Of the program's own file only code and tables stay (1.9 MB): the
        # embedded pictures and sounds read at start-up have been handed back.
        own = 0
        with open(f"/proc/{first.pid}/smaps") as smaps:
            mapping = ""
            for line in smaps:
                fields = line.split()
                if "-" in fields[0] and len(fields) >= 5 and ":" in fields[3]:
                    mapping = fields[5] if len(fields) > 5 else ""
                elif fields[0] == "Rss:" and os.path.basename(mapping) == "quill":
                    own += int(fields[1])
        check(own <= 2600, f"at most 2.6 MB of the program's file resident (it has {own} kB)")

        check_chip_hint(x, check, work, wid, left, top)
        check_floating_keyboard(x, check, wid, work)
        check_history_window(x, check, wid, work)

        files_before = sorted(os.listdir(program_dir))
        second = subprocess.run([quill], cwd=work, env=x.env, timeout=15)
        check(second.returncode == 0, f"a second start exits with 0 (it gave {second.returncode})")
        check(len(x.windows(TITLE, visible_only=False)) == 1, "a second start leaves one window")
        check(sorted(os.listdir(program_dir)) == files_before, "a second start touches no file")
        check(first.poll() is None, "the first copy still runs after the second start")

        # Minimised (Ctrl+M), a second start brings the running copy back.
        x.run("xdotool", "windowfocus", "--sync", wid)
        x.run("xdotool", "key", "--clearmodifiers", "ctrl+m")
        check(bool(wait_until(lambda: not x.windows(TITLE), 3)), "Ctrl+M takes the window off the screen")
        check(not x.windows(KEYBOARD), "the floating keyboard goes with it")
        second = subprocess.run([quill], cwd=work, env=x.env, timeout=15)
        check(second.returncode == 0 and bool(wait_until(lambda: x.windows(TITLE), 3)),
              "a second start restores the minimised copy")
        time.sleep(0.5)
        image = x.screenshot(os.path.join(work, "restored.png"))
        left, top, _, _ = x.geometry(wid)
        inside = image.getpixel((left + 400, top + 300))
        check(inside != ROOT_COLOUR and image.getpixel((left, top)) == ROOT_COLOUR,
              f"the restored window is painted and still shaped ({inside})")
        check(bool(wait_until(lambda: x.windows(KEYBOARD), 3)), "the floating keyboard is back too")

        # The reaction editor takes romaji keys and input-method text, and the
        # edited key sentences are saved at exit.
        x.run("xdotool", "windowfocus", "--sync", wid)
        x.run("xdotool", "key", "--clearmodifiers", "ctrl+e")
        time.sleep(1.0)
        x.run("xdotool", "key", "--clearmodifiers", "s", "ctrl+End", "n", "e", "k", "o")
        x.run("xdotool", "type", "--delay", "100", "いぬ")
        x.run("xdotool", "key", "--clearmodifiers", "Escape")
        time.sleep(0.3)

        x.run("xdotool", "key", "--clearmodifiers", "ctrl+x")
        code = exit_code_within(first, 5)
        check(code == 0, f"Ctrl+X ends the program with exit code 0 (it gave {code})")
        check(bool(wait_until(lambda: not x.windows(TITLE, visible_only=False), 3)),
              "no window is left after Ctrl+X")
        settings = os.path.join(program_dir, "Quill.ini")
        check(os.path.isfile(settings), "closing saved the settings beside the program")
        sentences = os.path.join(program_dir, "QuillT0.dat")
        last = ""
        if os.path.isfile(sentences):
            with open(sentences, "rb") as f:
                last = f.read().decode("cp932").split("\r\n")[-2]
        check(last == "ねこいぬ", f"a key sentence typed in the editor is saved ({last!r})")
        if first.poll() is None:
            first.kill()
            first.wait()

        # A termination signal closes the main window as the window manager
        # would, and the program saves on its way out.
        if os.path.exists(settings):
            os.remove(settings)
        first = subprocess.Popen([quill], cwd=work, env=x.env)
        if check(bool(wait_until(lambda: x.windows(TITLE), 10)), "the program starts again"):
            time.sleep(0.5)
            first.send_signal(signal.SIGTERM)
            code = exit_code_within(first, 5)
            check(code == 0, f"SIGTERM ends the program with exit code 0 (it gave {code})")
            check(os.path.isfile(settings), "SIGTERM saved the settings")
    finally:
        if first.poll() is None:
            first.kill()
            first.wait()


def main():
    refused = refuse_to_start(2, __doc__)
    if refused is not None:
        return refused
    def body(x, check, work):
        # With the composed music beside it, as the program is shipped.
        program_dir, quill = program_copy(work, sys.argv[1], composed_pieces(sys.argv[1]))
        run_checks(x, check, quill, work, program_dir)

    return run_in_session("quill-realwindow-", ROOT_COLOUR, body)

if __name__ == "__main__":
    sys.exit(main())
