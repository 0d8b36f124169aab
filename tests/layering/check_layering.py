#!/usr/bin/env python3
"""Fails when a file of the engine includes a project header above its layer.

The engine (typing, lessons, records, render) knows nothing of the main window,
the screens, the heroine, the controls, the platform implementations or the
tools. Within it: typing needs nothing, lessons and render need typing, records
needs lessons and typing. Every engine folder may use the platform interface.

usage: check_layering.py SOURCE_ROOT
"""
import pathlib
import re
import sys

PLATFORM_INTERFACE = {"platform/Platform.h", "platform/VirtualKeys.h"}
ALLOWED = {
    "typing": {"typing"},
    "lessons": {"lessons", "typing"},
    "render": {"render", "typing"},
    "records": {"records", "lessons", "typing"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def violations(root: pathlib.Path):
    for folder, allowed in ALLOWED.items():
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                header = m.group(1)
                top = header.split("/", 1)[0]
                if header in PLATFORM_INTERFACE or top in allowed:
                    continue
                # A header beside the file, named without its folder.
                if "/" not in header and (path.parent / header).exists():
                    continue
                yield f"{path.relative_to(root)}:{number}: includes {header}"


def main() -> int:
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    found = list(violations(pathlib.Path(sys.argv[1])))
    for v in found:
        print(v)
    if found:
        print(f"{len(found)} include(s) cross the engine's layers", file=sys.stderr)
        return 1
    print("the engine includes nothing above its layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
