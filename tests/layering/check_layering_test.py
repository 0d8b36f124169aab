#!/usr/bin/env python3
"""The layering check passes on the tree and fails on a planted include.

usage: check_layering_test.py SOURCE_ROOT
"""
import pathlib
import shutil
import subprocess
import sys
import tempfile

root = pathlib.Path(sys.argv[1])
checker = pathlib.Path(__file__).with_name("check_layering.py")


def run(tree):
    return subprocess.run([sys.executable, str(checker), str(tree)], capture_output=True, text=True)


failures = []
real = run(root)
if real.returncode != 0:
    failures.append("the source tree does not pass:\n" + real.stdout)

# A scratch copy of the engine with one include planted per case.
plants = [
    ("typing/Text.h", '#include "app/QuillMainU.h"'),
    ("render/Surface.h", '#include "lessons/StageCatalogue.h"'),
    ("records/ShiftJis.cpp", '#include "platform/headless/HeadlessPlatform.h"'),
    ("lessons/Random.h", '#include "records/Settings.h"'),
]
with tempfile.TemporaryDirectory() as scratch:
    for folder in ("typing", "lessons", "records", "render"):
        shutil.copytree(root / folder, pathlib.Path(scratch) / folder)
    if run(scratch).returncode != 0:
        failures.append("the scratch copy does not pass before planting")
    for name, line in plants:
        path = pathlib.Path(scratch) / name
        original = path.read_text(encoding="utf-8")
        path.write_text(line + "\n" + original, encoding="utf-8")
        result = run(scratch)
        if result.returncode != 1 or name not in result.stdout:
            failures.append(f"planted {line} in {name}: not reported ({result.stdout!r})")
        path.write_text(original, encoding="utf-8")

for f in failures:
    print(f)
sys.exit(1 if failures else 0)
