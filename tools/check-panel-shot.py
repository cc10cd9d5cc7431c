#!/usr/bin/env python3
"""Checks a screenshot of one panel against the UI atlas, a few pixels at a time:
    python3 tools/check-panel-shot.py SHOT.png UI_DUMP.json ATLAS.png
UI_DUMP is the draw list squadrun --ui-dump wrote for the same frame. Points are taken inside
opaque pictures drawn from the atlas where nothing is drawn over them and the atlas is flat
around the point (no edge to blur); the screenshot must show the atlas colour times the
picture's tint there. Fails when the picture is blank (a handful of colours), when fewer than
four points could be taken, or when fewer than 85% of them match."""

import json
import os
import sys

from pngread import read_png

TOLERANCE = 24  # per channel: filtering, rounding and the renderer's blending
GRID = 6


def main():
    shot_path, dump_path, atlas_path = sys.argv[1:4]
    sw, sh, shot = read_png(shot_path)
    aw, ah, atlas = read_png(atlas_path)
    items = [json.loads(line) for line in open(dump_path) if line.strip()]
    colours = {bytes(shot[y][x * 4:x * 4 + 3]) for y in range(0, sh, 7) for x in range(0, sw, 7)}
    if len(colours) < 30:
        sys.exit(f"{shot_path}: blank ({len(colours)} colours)")

    def texel(u, v):
        x = min(max(int(u * aw), 0), aw - 1)
        y = min(max(int((1 - v) * ah), 0), ah - 1)
        return atlas[y][x * 4:x * 4 + 4]

    def flat(u, v, reach):
        # The atlas around the point is one opaque colour, as far as one screen pixel's filtering
        # reaches: 2 texels each way, more where the picture is drawn smaller than its texels.
        c = texel(u, v)
        if c[3] < 255:
            return None
        steps = sorted({-reach, -reach // 2, 0, reach // 2, reach})
        for dx in steps:
            for dy in steps:
                d = texel(u + dx / aw, v + dy / ah)
                if d[3] < 255 or max(abs(d[k] - c[k]) for k in range(3)) > 4:
                    return None
        return c

    checked = matched = 0
    misses = []
    for i, it in enumerate(items):
        if it["kind"] != "mesh" or not it["atlas"] or "quad" not in it or it["grey"] or it["color"][3] < 0.99:
            continue
        x0, y0, x1, y1 = it["quad"]
        u0, v0, u1, v1 = it["uv"]
        if x1 - x0 < 12 or y1 - y0 < 12 or u1 - u0 <= 0 or v1 - v0 <= 0:
            continue
        later = [o["rect"] for o in items[i + 1:]]
        per_pixel = max((u1 - u0) * aw / (x1 - x0), (v1 - v0) * ah / (y1 - y0))
        reach = max(2, int(per_pixel + 0.999) + 1)
        for gx in range(GRID):
            for gy in range(GRID):
                fx, fy = (gx + 0.5) / GRID, (gy + 0.5) / GRID
                px, py = x0 + (x1 - x0) * fx, y0 + (y1 - y0) * fy
                if any(r[0] - 2 <= px <= r[2] + 2 and r[1] - 2 <= py <= r[3] + 2 for r in later):
                    continue
                c = flat(u0 + (u1 - u0) * fx, v0 + (v1 - v0) * fy, reach)
                if c is None:
                    continue
                want = [c[k] * it["color"][k] for k in range(3)]
                sx, sy = int(px), sh - 1 - int(py)
                if not (0 <= sx < sw and 0 <= sy < sh):
                    continue
                got = shot[sy][sx * 4:sx * 4 + 3]
                checked += 1
                if max(abs(got[k] - want[k]) for k in range(3)) <= TOLERANCE:
                    matched += 1
                elif len(misses) < 5:
                    misses.append(f"({sx},{sy}) shows {tuple(got)}, the atlas says {tuple(round(w) for w in want)}")
    if checked < 4:
        sys.exit(f"{shot_path}: only {checked} points of atlas art to compare")
    if matched < 0.85 * checked:
        sys.exit(f"{shot_path}: {matched} of {checked} points match the atlas; " + "; ".join(misses))
    print(f"{os.path.basename(shot_path)}: {matched}/{checked} atlas points match, {len(colours)} colours")


if __name__ == "__main__":
    main()
