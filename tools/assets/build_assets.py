#!/usr/bin/env python3
"""Builds every embedded resource of the program into OUT_DIR and writes the
assembly file and table that embed them.

Usage: build_assets.py SOURCE_DIR OUT_DIR

Each resource is produced by a maker function registered in RESOURCES. The
output is deterministic: the same sources give the same bytes.
"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import importlib  # noqa: E402

import embed  # noqa: E402

# Maker modules, in order; each has build(source_dir) -> [(name, kind, bytes)].
# A resource made by a later module replaces the one of the same name made by
# an earlier one.
MAKERS = ["ui_art", "heroine"]


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    source_dir, out_dir = argv[1], argv[2]
    os.makedirs(out_dir, exist_ok=True)
    resources = {}
    order = []
    here = os.path.dirname(os.path.abspath(__file__))
    for module_name in MAKERS:
        if not os.path.exists(os.path.join(here, module_name + ".py")):
            continue
        module = importlib.import_module(module_name)
        for name, kind, data in module.build(source_dir):
            if name not in resources:
                order.append(name)
            resources[name] = (kind, data)
    resources = [(n, resources[n][0], resources[n][1]) for n in order]
    written = []
    for name, kind, data in resources:
        path = os.path.join(out_dir, f"{name}.{kind.lower()}")
        embed.write_if_changed(path, data)
        written.append((name, kind, path))
    embed.write_embedding(out_dir, written)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
