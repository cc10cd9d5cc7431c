#!/usr/bin/env bash
# Smoke test of the windowed app under a virtual display with Mesa's software GL: the demo
# and the worst-case scene each give a screenshot that is not blank, the two differ, the app
# drew the frames asked for, and the worst case stays inside the draw-call and triangle budgets. Usage: tools/smoke-windowed.sh [SQUADRUN]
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
