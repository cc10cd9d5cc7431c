#!/usr/bin/env bash
# Smoke test of the windowed app under a virtual display with Mesa's software GL: the demo
# and the worst-case scene each give a screenshot that is not blank, the two differ, the app
# drew the frames asked for, the worst case stays inside the draw-call and triangle budgets, and
# the shop's 3D preview shows its model. Usage: tools/smoke-windowed.sh [SQUADRUN]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
app=${1:-$here/build/bin/squadrun}
source "$here/tools/xvfb.sh"
xvfb_ready smoke-windowed
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

run() { # scene, png
    xvfb_app 540x960 "$app" --frames 30 --scene "$1" --screenshot "$2" \
        --store "$out/store" --tap 270,480@10 | tail -n 1
}
demo=$(run demo "$out/a.png")
worst=$(run worst-case "$out/b.png")
echo "demo: $demo"
echo "worst-case: $worst"

# Not blank: many distinct colours. Different: the two pictures' pixels differ.
python3 - "$here/tools" "$out/a.png" "$out/b.png" "$worst" <<'PY'
import json, sys
sys.path.insert(0, sys.argv.pop(1))
from pngread import read_png
wa, ha, a = read_png(sys.argv[1]); wb, hb, b = read_png(sys.argv[2])
assert (wa, ha) == (540, 960), "unexpected size %dx%d" % (wa, ha)
colours = {bytes(r[x * 4:x * 4 + 3]) for r in a[::7] for x in range(0, wa, 7)}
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
xvfb_app 540x960 "$app" --frames 150 --panel ShopUI --screenshot "$out/shop.png" --store "$out/shop-store" \
    >/dev/null
python3 - "$here/tools" "$out/shop.png" <<'PY'
import sys
sys.path.insert(0, sys.argv.pop(1))
from pngread import read_png
w, h, rows = read_png(sys.argv[1])
area = [(x, y) for y in range(int(h * 0.20), int(h * 0.40)) for x in range(int(w * 0.30), int(w * 0.70))]
dark = sum(1 for x, y in area if sum(rows[y][x * 4:x * 4 + 3]) < 330)
# Some model, on a light card (a loading cover or a missing panel is dark all over).
assert 150 < dark < len(area) // 2, "the shop's preview area shows no model (%d of %d pixels dark)" % (dark, len(area))
print("smoke-windowed: the shop preview shows its model (%d dark pixels)" % dark)
PY
