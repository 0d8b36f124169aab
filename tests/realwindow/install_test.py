#!/usr/bin/env python3
"""The installed program: `cmake --install` into an empty prefix, the
installed launcher started in a real X server (Xvfb) and closed, its records
found in the user's data folder and read by the installed quill-stats, and an
uninstall that leaves the prefix empty.

usage: install_test.py CMAKE BUILD_DIR PROGRAM_DIR
Exit 0 when every check passed, 1 on a failure, 77 when an X tool is missing.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

from xsession import refuse_to_start, run_in_session, wait_until

TITLE = "TypingFennika"
ROOT_COLOUR = (18, 201, 77)
# What the build dir keeps about an install of its own, put back afterwards.
BOOKKEEPING = ("install_manifest.txt", "install_created_dirs.txt")


def tree(root):
    found = []
    for base, dirs, files in os.walk(root):
        for name in dirs + files:
            found.append(os.path.relpath(os.path.join(base, name), root))
    return sorted(found)


def run_checks(x, check, cmake, build, built, prefix, data_home):
    done = subprocess.run([cmake, "--install", build, "--prefix", prefix],
                          capture_output=True, text=True)
    if not check(done.returncode == 0, "cmake --install into an empty prefix"):
        print(done.stdout, done.stderr)
        return
    installed = tree(prefix)
    share = os.path.join(prefix, "share", "quill")
    for name in ("bin/quill", "bin/quill-stats", "share/quill/quill", "share/quill/Quillm1.mid",
                 "share/quill/Quillm3.mid", "share/quill/FluidSynth-LICENSE.txt",
                 "share/applications/quill.desktop",
                 "share/icons/hicolor/256x256/apps/quill.png",
                 "share/icons/hicolor/48x48/apps/quill.png"):
        check(name in installed, f"the install holds {name}")
    voices = sorted(n for n in os.listdir(built) if n.startswith("z") and n.endswith(".wav"))
    check(sorted(n for n in os.listdir(share) if n.startswith("z") and n.endswith(".wav")) == voices,
          f"the {len(voices)} voices built beside the program are installed with it")
    with open(os.path.join(prefix, "share/applications/quill.desktop"), encoding="utf-8") as f:
        entry = f.read()
    launcher = os.path.join(prefix, "bin", "quill")
    check(f"Exec={launcher}\n" in entry and "Icon=quill\n" in entry,
          "the desktop entry starts the installed launcher and names the icon")
    if shutil.which("desktop-file-validate"):
        valid = subprocess.run(["desktop-file-validate",
                                os.path.join(prefix, "share/applications/quill.desktop")],
                               capture_output=True, text=True)
        check(valid.returncode == 0 and not valid.stdout.strip(),
              f"desktop-file-validate accepts the entry {valid.stdout.strip()}")
    from PIL import Image
    for size in (48, 64, 128, 256):
        with Image.open(os.path.join(prefix, f"share/icons/hicolor/{size}x{size}/apps/quill.png")) as im:
            check(im.size == (size, size) and im.mode == "RGBA", f"the {size} px icon is {im.size}")

    env = dict(x.env, XDG_DATA_HOME=data_home)
    before = tree(share)
    program = subprocess.Popen([launcher], cwd=data_home, env=env)
    try:
        found = wait_until(lambda: x.windows(TITLE), 10)
        if not check(len(found) == 1, "the installed program shows its window"):
            return
        wid = found[0]
        x.run("xdotool", "windowfocus", "--sync", wid)
        x.run("xdotool", "key", "--clearmodifiers", "ctrl+x")
        try:
            code = program.wait(timeout=10)
        except subprocess.TimeoutExpired:
            code = None
        check(code == 0, f"Ctrl+X ends the installed program with 0 (it gave {code})")
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()
    records = os.path.join(data_home, "quill")
    saved = sorted(os.listdir(records)) if os.path.isdir(records) else []
    for name in ("Quill.ini", "QuillRC.txt", "QuillSA.dat", "QuillSE.dat", "QuillSS.dat"):
        check(name in saved, f"{name} is in the data folder")
    check(tree(share) == before, "nothing was written into the installed program's folder")

    stats = subprocess.run([os.path.join(prefix, "bin", "quill-stats"), "--table", "stages"],
                           env=env, capture_output=True, text=True)
    report = json.loads(stats.stdout) if stats.returncode == 0 else {}
    check(report.get("folder") == records + "/" and report.get("files", {}).get("QuillRC.txt") == "loaded",
          f"the installed quill-stats reads the records from the data folder ({report.get('folder')})")

    done = subprocess.run([cmake, "--build", build, "--target", "uninstall"],
                          capture_output=True, text=True)
    check(done.returncode == 0, "the uninstall runs")
    left = tree(prefix)
    check(left == [], f"the uninstall leaves the prefix empty (left: {left[:5]})")
    check(os.path.isfile(os.path.join(records, "QuillRC.txt")), "the player's records stay")


def main():
    refused = refuse_to_start(4, __doc__)
    if refused is not None:
        return refused
    cmake, build, built = sys.argv[1], os.path.abspath(sys.argv[2]), sys.argv[3]
    with tempfile.TemporaryDirectory(prefix="quill-install-kept-") as keep:
        kept = []
        for name in BOOKKEEPING:
            if os.path.exists(os.path.join(build, name)):
                shutil.move(os.path.join(build, name), os.path.join(keep, name))
                kept.append(name)

        def body(x, check, work):
            prefix, data_home = os.path.join(work, "prefix"), os.path.join(work, "data")
            os.mkdir(prefix)
            os.mkdir(data_home)
            run_checks(x, check, cmake, build, built, prefix, data_home)

        try:
            return run_in_session("quill-install-", ROOT_COLOUR, body)
        finally:
            for name in BOOKKEEPING:
                path = os.path.join(build, name)
                if os.path.exists(path):
                    os.remove(path)
                if name in kept:
                    shutil.move(os.path.join(keep, name), path)


if __name__ == "__main__":
    sys.exit(main())
