#!/usr/bin/env python3
"""Draws the simple icons the screens load by name into Resources/Image/ (PNG, RGBA).

The coin ("t_qian_1"), one badge per skill of data/tables/SkillData.csv and one per shop item
of data/tables/ShopData.csv. Standard library only; run from anywhere:
    tools/make-ui-icons.py
"""
import csv
import math
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "Resources", "Image")


def write_png(path, w, h, pixel):
    rows = bytearray()
    for y in range(h):
        rows.append(0)
        for x in range(w):
            rows.extend(pixel(x, y))
    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def coin(size):
    c = (size - 1) / 2
    def px(x, y):
        d = math.hypot(x - c, y - c) / c
        if d > 1:
            return (0, 0, 0, 0)
        if d > 0.82:
            return (196, 128, 20, 255)   # rim
        if abs(x - c) < size * 0.08 and abs(y - c) < size * 0.3:
            return (230, 160, 30, 255)   # the stamp in the middle
        return (255, 208, 58, 255)
    return px


def badge(size, color, shape):
    r, g, b = color
    def inside_shape(u, v):  # u, v in -1..1
        if shape == 0:
            return u * u + v * v < 0.3
        if shape == 1:
            return abs(u) + abs(v) < 0.6
        if shape == 2:
            return abs(u) < 0.45 and abs(v) < 0.25
        return -0.5 < v < 0.5 and abs(u) < (0.5 - v) * 0.7
    def px(x, y):
        u = (x / (size - 1)) * 2 - 1
        v = (y / (size - 1)) * 2 - 1
        # rounded square
        q = max(abs(u), abs(v))
        corner = math.hypot(max(abs(u) - 0.75, 0), max(abs(v) - 0.75, 0))
        if q > 1 or corner > 0.25:
            return (0, 0, 0, 0)
        if q > 0.9 or corner > 0.17:
            return (255, 255, 255, 255)
        if inside_shape(u, v):
            return (255, 255, 255, 235)
        return (r, g, b, 255)
    return px


PALETTE = [(230, 90, 60), (70, 140, 230), (120, 190, 70), (160, 90, 200), (240, 170, 40), (60, 180, 180),
           (200, 70, 130), (110, 110, 120)]


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "t_qian_1.png"), 80, 80, coin(80))
    names = []
    for table, column in (("SkillData.csv", "Icon"), ("ShopData.csv", "Icon")):
        with open(os.path.join(ROOT, "data", "tables", table), encoding="utf-8") as f:
            names += [row[column] for row in csv.DictReader(f) if row.get(column)]
    for i, name in enumerate(names):
        write_png(os.path.join(OUT, name + ".png"), 128, 128, badge(128, PALETTE[i % len(PALETTE)], i % 4))
    print(f"{len(names) + 1} icons in {OUT}")


if __name__ == "__main__":
    main()
