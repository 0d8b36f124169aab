"""Windows bitmap files (uncompressed, bottom-up) at 1, 4, 8 and 24 bits."""
import struct


def encode(width, height, bits, pixels, palette=None):
    """pixels: row-major list of palette indices (bits <= 8) or (r, g, b) tuples (24).
    palette: list of (r, g, b), at most 2**bits entries."""
    if bits not in (1, 4, 8, 24):
        raise ValueError("unsupported depth")
    if bits <= 8:
        palette = list(palette or [])
        colours = 1 << bits
        palette += [(0, 0, 0)] * (colours - len(palette))
        pal_bytes = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette[:colours])
    else:
        pal_bytes = b""
    row_bytes = ((width * bits + 31) // 32) * 4
    rows = []
    for y in range(height - 1, -1, -1):
        line = pixels[y * width:(y + 1) * width]
        if bits == 24:
            raw = b"".join(struct.pack("<BBB", b, g, r) for (r, g, b) in line)
        elif bits == 8:
            raw = bytes(line)
        else:
            per = 8 // bits
            out = bytearray()
            for i in range(0, width, per):
                v = 0
                for k in range(per):
                    idx = line[i + k] if i + k < width else 0
                    v |= (idx & ((1 << bits) - 1)) << (8 - bits * (k + 1))
                out.append(v)
            raw = bytes(out)
        rows.append(raw + b"\0" * (row_bytes - len(raw)))
    image = b"".join(rows)
    offset = 14 + 40 + len(pal_bytes)
    header = struct.pack("<2sIHHI", b"BM", offset + len(image), 0, 0, offset)
    colours_used = (1 << bits) if bits <= 8 else 0
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(image), 2835, 2835,
                       colours_used, 0)
    return header + info + pal_bytes + image
