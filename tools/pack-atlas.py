#!/usr/bin/env python3
"""Packs the UI pictures of Resources/Image/ into atlas pages, so that a screen's images draw
from one texture in one call. Run by the build:
    python3 tools/pack-atlas.py IMAGE_DIR OUT_DIR
writes OUT_DIR/Atlas/UI.png and OUT_DIR/Atlas/UI.txt, the index the game reads:
    page Atlas/UI W H             a page image and its size
    sprite Image/<name> X Y W H   where a picture sits (pixels, origin top-left)
    white X Y W H                 an opaque white block for plain-coloured images
Each picture is surrounded by a copy of its own edge pixels, so filtering at its border
never samples a neighbour. Standard library only; the same bytes on every run."""

import os
import struct
import sys
import zlib

from pngread import read_png

PAGE_WIDTH = 2048
GUTTER = 3  # pixels of repeated edge around each picture
WHITE = 8


def write_png(path, w, h, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(png)
    os.replace(tmp, path)


def pack(sizes):
    """Shelves, tallest first: {name: (w, h)} -> {name: (x, y)}, page height."""
    order = sorted(sizes, key=lambda n: (-sizes[n][1], -sizes[n][0], n))
    places, x, y, shelf = {}, 0, 0, 0
    for n in order:
        w, h = sizes[n][0] + 2 * GUTTER, sizes[n][1] + 2 * GUTTER
        if x + w > PAGE_WIDTH:
            x, y, shelf = 0, y + shelf, 0
        places[n] = (x + GUTTER, y + GUTTER)
        x += w
        shelf = max(shelf, h)
    height = -(-(y + shelf) // 128) * 128  # rows of 128: no power of two is needed
    return places, height


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: pack-atlas.py IMAGE_DIR OUT_DIR")
    src, out = sys.argv[1], os.path.join(sys.argv[2], "Atlas")
    images = {}
    for name in sorted(os.listdir(src)):
        if name.endswith(".png"):
            images[name[:-4]] = read_png(os.path.join(src, name))
    sizes = {n: (img[0], img[1]) for n, img in images.items()}
    sizes[""] = (WHITE, WHITE)
    places, height = pack(sizes)
    page = [bytearray(PAGE_WIDTH * 4) for _ in range(height)]

    def blit(x0, y0, w, h, rows):
        # The picture, then its edge rows and columns repeated into the gutter.
        for yy in range(-GUTTER, h + GUTTER):
            r = rows[min(max(yy, 0), h - 1)]
            line = page[y0 + yy]
            left, right = r[0:4], r[(w - 1) * 4:w * 4]
            line[(x0 - GUTTER) * 4:x0 * 4] = left * GUTTER
            line[x0 * 4:(x0 + w) * 4] = r[:w * 4]
            line[(x0 + w) * 4:(x0 + w + GUTTER) * 4] = right * GUTTER

    index = [f"page Atlas/UI {PAGE_WIDTH} {height}"]
    for n in sorted(sizes):
        x, y = places[n]
        w, h = sizes[n]
        if n == "":
            blit(x, y, w, h, [bytearray(b"\xff" * (4 * w)) for _ in range(h)])
            index.append(f"white {x} {y} {w} {h}")
        else:
            blit(x, y, w, h, images[n][2])
            index.append(f"sprite Image/{n} {x} {y} {w} {h}")
    os.makedirs(out, exist_ok=True)
    write_png(os.path.join(out, "UI.png"), PAGE_WIDTH, height, page)
    path = os.path.join(out, "UI.txt")
    with open(path + ".tmp", "w") as f:
        f.write("\n".join(index) + "\n")
    os.replace(path + ".tmp", path)


if __name__ == "__main__":
    main()
