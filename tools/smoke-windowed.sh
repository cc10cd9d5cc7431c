#!/usr/bin/env bash
# Smoke test of the windowed app under a virtual display with Mesa's software GL: the demo
# and the worst-case scene each give a screenshot that is not blank, the two differ, the app
# drew the frames asked for, the worst case stays inside the draw-call and triangle budgets, and
# the shop's 3D preview shows its model. Usage: tools/smoke-windowed.sh [SQUADRUN]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
app=${1:-$here/build/bin/squadrun}
if ! command -v xvfb-run >/dev/null; then
    echo "smoke-windowed: skipped, xvfb-run is not installed (bash tools/install-deps.sh)"
    exit 77
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy

run() { # scene, png
    xvfb-run -a -s "-screen 0 540x960x24" "$app" --frames 30 --scene "$1" --screenshot "$2" \
        --store "$out/store" --tap 270,480@10 | tail -n 1
}
demo=$(run demo "$out/a.png")
worst=$(run worst-case "$out/b.png")
echo "demo: $demo"
echo "worst-case: $worst"

# Not blank: many distinct colours. Different: the two pictures' bytes differ.
python3 - "$out/a.png" "$out/b.png" "$worst" <<'PY'
import json, struct, sys, zlib
def pixels(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path + ": not a PNG"
    pos, idat, w, h = 8, b"", 0, 0
    while pos < len(data):
        n, = struct.unpack(">I", data[pos:pos + 4]); kind = data[pos + 4:pos + 8]; body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR": w, h = struct.unpack(">II", body[:8])
        if kind == b"IDAT": idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    return w, h, raw
wa, ha, a = pixels(sys.argv[1]); wb, hb, b = pixels(sys.argv[2])
assert (wa, ha) == (540, 960), "unexpected size %dx%d" % (wa, ha)
colours = {a[i:i + 3] for i in range(1, len(a) - 3, 4 * 97)}
assert len(colours) > 20, "%s looks blank (%d colours)" % (sys.argv[1], len(colours))
assert a != b, "the two scenes gave the same picture"
stats = json.loads(sys.argv[3])
assert stats["frames"] == 30, "asked for 30 frames, drew %d" % stats["frames"]
assert stats["draw_calls"] <= 30, "worst case needs %d draw calls" % stats["draw_calls"]
assert stats["triangles"] <= 100000, "worst case draws %d triangles" % stats["triangles"]
print("smoke-windowed: ok (%d colours, worst case %d draw calls, %d triangles)" % (len(colours), stats["draw_calls"], stats["triangles"]))
PY

# The shop's 3D preview is drawn into a texture and shown by a raw image: the first weapon's
# model must appear as dark gun-metal pixels inside the preview area (on a light card, where
# nothing else there is dark). The area is where the shop template puts it on a 9:16 screen.
xvfb-run -a -s "-screen 0 540x960x24" "$app" --frames 150 --panel ShopUI --screenshot "$out/shop.png" \
    --store "$out/shop-store" >/dev/null
python3 - "$out/shop.png" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
pos, idat = 8, b""
while pos < len(data):
    n, = struct.unpack(">I", data[pos:pos + 4]); kind = data[pos + 4:pos + 8]; body = data[pos + 8:pos + 8 + n]
    if kind == b"IHDR": w, h, depth, ctype = struct.unpack(">IIBB", body[:10])
    if kind == b"IDAT": idat += body
    pos += 12 + n
assert ctype == 6 and depth == 8, "expected 8-bit RGBA"
raw, stride, rows, prev = zlib.decompress(idat), w * 4, [], bytearray(w * 4)
for y in range(h):  # undo the PNG row filters
    f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - 4] if i >= 4 else 0; b = prev[i]; c = prev[i - 4] if i >= 4 else 0
        if f == 1: line[i] = (line[i] + a) & 255
        elif f == 2: line[i] = (line[i] + b) & 255
        elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
        elif f == 4:
            p = a + b - c; pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    rows.append(line); prev = line
area = [(x, y) for y in range(int(h * 0.20), int(h * 0.40)) for x in range(int(w * 0.30), int(w * 0.70))]
dark = sum(1 for x, y in area if sum(rows[y][x * 4:x * 4 + 3]) < 330)
# Some model, on a light card (a loading cover or a missing panel is dark all over).
assert 150 < dark < len(area) // 2, "the shop's preview area shows no model (%d of %d pixels dark)" % (dark, len(area))
print("smoke-windowed: the shop preview shows its model (%d dark pixels)" % dark)
PY
