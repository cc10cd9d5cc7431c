#!/usr/bin/env bash
# Builds the game for a phone's browser into build-web/: index.html, index.js, index.wasm and
# the packed Resources/ (index.data with its loader index.data.js). Everything comes from
# Debian's packages: emscripten, and SDL2 and Bullet built for the web from their source
# packages by tools/web-deps.sh (cached between builds). The generated assets (tables, the UI
# atlas, the baked glyphs) come from a small host build in build-web/host.
# Usage: bash tools/build-web.sh            (JOBS=N to change the parallel jobs, default 3)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
out=$root/build-web
jobs=${JOBS:-3}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs} # emscripten's tools use Debian's node modules

bash tools/install-deps.sh --web
prefix=$(JOBS=$jobs bash tools/web-deps.sh | tail -1)

echo "== host tools and generated assets (build-web/host)"
cmake -S . -B "$out/host" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSR_BENCH=OFF >/dev/null
cmake --build "$out/host" -j "$jobs" --target sr_tables sr_glyphs sr_ui_atlas

echo "== the game for the browser (build-web/wasm)"
emcmake cmake -S . -B "$out/wasm" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSR_WERROR=ON \
    -DSR_WEB_PREFIX="$prefix" >/dev/null
cmake --build "$out/wasm" -j "$jobs" --target squadrun-web

echo "== packing Resources/"
# The source tree's resources, then the generated ones over them (the game's search order).
# The TrueType font stays behind: the browser draws the baked glyphs.
stage=$out/stage
rm -rf "$stage"
mkdir -p "$stage"
cp -r Resources "$stage/Resources"
cp -r "$out/host/Resources/." "$stage/Resources/"
rm -f "$stage"/Resources/Fonts/*.ttf
python3 /usr/share/emscripten/tools/file_packager.py "$out/index.data" --preload "$stage/Resources@/Resources" \
    --use-preload-plugins --js-output="$out/index.data.js" --no-heap-copy >/dev/null
cp "$out"/wasm/bin/index.{html,js,wasm} "$out/"

total=0
for f in index.html index.js index.wasm index.data index.data.js; do
    gz=$(gzip -9c "$out/$f" | wc -c)
    total=$((total + gz))
    printf '  %-14s %9d bytes, %9d compressed\n' "$f" "$(wc -c <"$out/$f")" "$gz"
done
echo "build-web: done; a phone downloads $total bytes compressed (serve build-web/ over HTTP)"
