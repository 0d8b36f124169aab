#!/usr/bin/env python3
"""The built program in a real X server (Xvfb): its window, its shape, the
single instance, idle CPU, and leaving by Ctrl+X and by SIGTERM.

usage: realwindow_test.py PATH_TO_QUILL
Exit 0 when every check passed, 1 on a failure, 77 when Xvfb is missing.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from PIL import Image

TITLE = "TypingFennika"
ROOT_COLOUR = (18, 201, 77)  # a colour the program's art does not use
WIDTH, HEIGHT = 798, 567

failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if not ok:
        failures.append(what)
    return ok


def free_display():
    for n in range(90, 200):
        if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
            return n
    raise RuntimeError("no free X display number")


def run(env, *args, timeout=10):
    return subprocess.run(args, env=env, capture_output=True, text=True, timeout=timeout)


def wait_until(predicate, seconds, step=0.1):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = predicate()
        if value:
            return value
        time.sleep(step)
    return predicate()


def windows(env, visible_only):
    args = ["xdotool", "search"] + (["--onlyvisible"] if visible_only else []) + ["--name", f"^{TITLE}$"]
    out = run(env, *args).stdout.split()
    return [w for w in out if w.strip()]


def geometry(env, wid):
    info = {}
    for line in run(env, "xwininfo", "-id", wid).stdout.splitlines():
        key, _, value = line.strip().partition(":")
        info[key.strip()] = value.strip()
    return (int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"]),
            int(info["Width"]), int(info["Height"]))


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


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    quill_built = os.path.abspath(sys.argv[1])
    for tool in ("Xvfb", "xdpyinfo", "xdotool", "xwininfo", "xsetroot", "import"):
        if shutil.which(tool) is None:
            print(f"skipped: {tool} is not installed")
            return 77

    work = tempfile.mkdtemp(prefix="quill-realwindow-")
    program_dir = os.path.join(work, "program")
    runtime_dir = os.path.join(work, "runtime")
    os.mkdir(program_dir)
    os.mkdir(runtime_dir, 0o700)
    quill = os.path.join(program_dir, "quill")
    shutil.copy2(quill_built, quill)  # files the program writes land beside this copy

    display = free_display()
    env = dict(os.environ)
    env.update(DISPLAY=f":{display}", SDL_AUDIODRIVER="dummy",
               # a private place for the single-instance socket, away from a real session
               XDG_RUNTIME_DIR=runtime_dir)
    xvfb = subprocess.Popen(["Xvfb", f":{display}", "-noreset", "-nolisten", "tcp",
                             "-screen", "0", "1024x768x24"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    first = second = None
    try:
        if not wait_until(lambda: run(env, "xdpyinfo").returncode == 0, 10):
            check(False, "Xvfb started")
            return 1
        run(env, "xsetroot", "-solid", "#%02x%02x%02x" % ROOT_COLOUR)

        first = subprocess.Popen([quill], cwd=work, env=env)
        found = wait_until(lambda: windows(env, True), 10)
        if not check(len(found) == 1, f"one visible window titled {TITLE} appears"):
            return 1
        wid = found[0]
        x, y, w, h = geometry(env, wid)
        check((w, h) == (WIDTH, HEIGHT), f"the window is {WIDTH} x {HEIGHT} (it is {w} x {h})")

        time.sleep(1.0)  # the first frames are drawn
        shot = os.path.join(work, "shot.png")
        run(env, "import", "-window", "root", shot)
        image = Image.open(shot).convert("RGB")
        outside = image.getpixel((x + 0, y + 0))
        inside = image.getpixel((x + 400, y + 300))
        check(outside == ROOT_COLOUR, f"window pixel (0, 0) shows the desktop (it is {outside})")
        check(inside != ROOT_COLOUR, f"window pixel (400, 300) shows the program (it is {inside})")

        # Idle: the opening sequence has settled after a few seconds.
        time.sleep(2.0)
        before, t0 = cpu_seconds(first.pid), time.monotonic()
        time.sleep(5.0)
        used = (cpu_seconds(first.pid) - before) / (time.monotonic() - t0) * 100
        check(used < 1.0, f"idle CPU under 1 % of one core (it is {used:.2f} %)")

        files_before = sorted(os.listdir(program_dir))
        second = subprocess.run([quill], cwd=work, env=env, timeout=15)
        check(second.returncode == 0, f"a second start exits with 0 (it gave {second.returncode})")
        check(len(windows(env, False)) == 1, "a second start leaves one window")
        check(sorted(os.listdir(program_dir)) == files_before, "a second start touches no file")
        check(first.poll() is None, "the first copy still runs after the second start")

        run(env, "xdotool", "windowfocus", "--sync", wid)
        run(env, "xdotool", "key", "--clearmodifiers", "ctrl+x")
        code = exit_code_within(first, 5)
        check(code == 0, f"Ctrl+X ends the program with exit code 0 (it gave {code})")
        check(bool(wait_until(lambda: not windows(env, False), 3)), "no window is left after Ctrl+X")

        # A termination signal closes the main window like the window manager would.
        first = subprocess.Popen([quill], cwd=work, env=env)
        if check(bool(wait_until(lambda: windows(env, True), 10)), "the program starts again"):
            time.sleep(0.5)
            first.send_signal(signal.SIGTERM)
            code = exit_code_within(first, 5)
            check(code == 0, f"SIGTERM ends the program with exit code 0 (it gave {code})")
    finally:
        for p in (first,):
            if p is not None and p.poll() is None:
                p.kill()
                p.wait()
        xvfb.terminate()
        try:
            xvfb.wait(timeout=5)
        except subprocess.TimeoutExpired:
            xvfb.kill()
        shutil.rmtree(work, ignore_errors=True)

    print("all checks passed" if not failures else f"{len(failures)} check(s) failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
