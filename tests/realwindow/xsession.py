"""A private Xvfb display and the X tools the real-window tests use."""
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import time

TOOLS = ("Xvfb", "xdpyinfo", "xdotool", "xwininfo", "xprop", "xsetroot", "import")


class Checks:
    def __init__(self):
        self.failures = []

    def __call__(self, ok, what):
        print(("ok   " if ok else "FAIL ") + what, flush=True)
        if not ok:
            self.failures.append(what)
        return ok

    def summary(self):
        print("all checks passed" if not self.failures else f"{len(self.failures)} check(s) failed")
        return 1 if self.failures else 0


def missing_tool():
    for tool in TOOLS:
        if shutil.which(tool) is None:
            return tool
    return None


def refuse_to_start(argc, usage, extra_tools=()):
    """The exit code when the command line is wrong (2) or a tool is missing
    (77, a skip); None when the test can run."""
    if len(sys.argv) != argc:
        print(usage)
        return 2
    tool = missing_tool() or next((t for t in extra_tools if shutil.which(t) is None), None)
    if tool:
        print(f"skipped: {tool} is not installed")
        return 77
    return None


def wait_until(predicate, seconds, step=0.05):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = predicate()
        if value:
            return value
        time.sleep(step)
    return predicate()


class XSession:
    """Xvfb on a free display with a plain root colour; env is for the programs."""

    def __init__(self, root_colour, runtime_dir):
        # Xvfb picks a free display itself and tells its number, so tests
        # running side by side never race for one.
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-noreset",
                                        "-nolisten", "tcp", "-screen", "0", "1024x768x24"],
                                       pass_fds=(write_end,),
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as f:
            number = f.readline().strip()
        if not number.isdigit():
            self.close()
            raise RuntimeError("Xvfb did not start")
        self.display = int(number)
        self.env = dict(os.environ)
        self.env.update(DISPLAY=f":{self.display}", SDL_AUDIODRIVER="dummy",
                        # a private place for the single-instance socket, away from a real session
                        XDG_RUNTIME_DIR=runtime_dir)
        if not wait_until(lambda: self.run("xdpyinfo").returncode == 0, 10):
            self.close()
            raise RuntimeError("Xvfb does not answer")
        # -noreset keeps this colour when the last client leaves.
        self.run("xsetroot", "-solid", "#%02x%02x%02x" % root_colour)

    def run(self, *args, timeout=10):
        return subprocess.run(args, env=self.env, capture_output=True, text=True, timeout=timeout)

    def windows(self, title, visible_only=True):
        args = ["xdotool", "search"] + (["--onlyvisible"] if visible_only else []) + ["--name", f"^{title}$"]
        return [w for w in self.run(*args).stdout.split() if w.strip()]

    def geometry(self, wid):
        info = {}
        for line in self.run("xwininfo", "-id", wid).stdout.splitlines():
            key, _, value = line.strip().partition(":")
            info[key.strip()] = value.strip()
        return (int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"]),
                int(info["Width"]), int(info["Height"]))

    def screenshot(self, path):
        from PIL import Image
        self.run("import", "-window", "root", path)
        return Image.open(path).convert("RGB")

    def close(self):
        self.server.terminate()
        try:
            self.server.wait(timeout=5)
        except subprocess.TimeoutExpired:
            self.server.kill()
            self.server.wait()


def run_in_session(prefix, root_colour, body):
    """body(x, check, work) under a fresh Xvfb with a scratch folder `work`
    (removed afterwards); the exit code of the checks."""
    work = tempfile.mkdtemp(prefix=prefix)
    runtime_dir = os.path.join(work, "runtime")
    os.mkdir(runtime_dir, 0o700)
    check = Checks()
    x = XSession(root_colour, runtime_dir)
    try:
        body(x, check, work)
    finally:
        x.close()
        shutil.rmtree(work, ignore_errors=True)
    return check.summary()


def composed_pieces(program):
    """The music the build places beside the program (Quillm1.mid to Quillm3.mid)."""
    return sorted(glob.glob(os.path.join(os.path.dirname(program), "Quillm*.mid")))


def program_copy(work, program, files=()):
    """A copy of the program in a folder of its own under `work`, where the
    files it writes land, with `files` beside it; (folder, copy)."""
    folder = os.path.join(work, "program")
    os.mkdir(folder)
    copy = os.path.join(folder, os.path.basename(program))
    shutil.copy2(os.path.abspath(program), copy)
    for f in files:
        shutil.copy(f, folder)
    return folder, copy
