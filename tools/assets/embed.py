"""Writes the embedding of the built resources: an assembly file that includes
each file's bytes and a C++ table that names them."""
import os


def write_if_changed(path, data):
    if isinstance(data, str):
        data = data.encode("utf-8")
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except OSError:
        pass
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def write_embedding(out_dir, written):
    asm = [".section .rodata"]
    table = ['#include "render/Resources.h"', "", "namespace quill {", "namespace {"]
    for i, (name, kind, path) in enumerate(written):
        sym = f"quill_res_{i}"
        asm += [f".global {sym}_begin", f".global {sym}_end", ".balign 16",
                f"{sym}_begin:", f'.incbin "{os.path.abspath(path)}"', f"{sym}_end:"]
    asm += ['.section .note.GNU-stack,"",@progbits', ""]
    table += ['extern "C" {']
    for i, _ in enumerate(written):
        table.append(f"extern const unsigned char quill_res_{i}_begin[];")
        table.append(f"extern const unsigned char quill_res_{i}_end[];")
    table += ["}", "const EmbeddedResource kResources[] = {"]
    for i, (name, kind, _) in enumerate(written):
        table.append(f'    {{"{kind}", "{name}", quill_res_{i}_begin, quill_res_{i}_end}},')
    table += ["};", "}  // namespace", "",
              "std::span<const EmbeddedResource> AllResources() { return kResources; }", "",
              "}  // namespace quill", ""]
    write_if_changed(os.path.join(out_dir, "resources.S"), "\n".join(asm))
    write_if_changed(os.path.join(out_dir, "resource_table.cpp"), "\n".join(table))
