#!/usr/bin/env bash
# Tests the browser build in Debian's chromium, headless with touch emulation at 1080x2340 and
# pixel ratio 3 (tools/web-test.js, through puppeteer-core from npm; no browser is downloaded):
# serves build-web/ on 127.0.0.1, plays level 1 to its result screen, reloads, and prints the
# first-frame time, the frame rates and the download size. Screenshots land in
# build-web/test-shots/. Builds build-web/ first unless given --no-build (the ctest label web).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
puppeteer=puppeteer-core@24.8.2 # talks the DevTools protocol to the system's chromium
cache=${SR_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/squadrun-web}

bash tools/install-deps.sh --web
if [[ "${1:-}" != "--no-build" ]]; then
    bash tools/build-web.sh
fi
[[ -f build-web/index.wasm ]] || { echo "test-web: no build-web/; run tools/build-web.sh" >&2; exit 1; }

modules="$cache/npm/node_modules"
if [[ "$(cat "$cache/npm/.installed" 2>/dev/null)" != "$puppeteer" ]]; then
    mkdir -p "$cache/npm"
    # Puppeteer must not fetch a browser of its own: the test drives Debian's chromium.
    PUPPETEER_SKIP_DOWNLOAD=1 npm install --prefix "$cache/npm" --no-audit --no-fund --silent "$puppeteer"
    echo "$puppeteer" >"$cache/npm/.installed"
fi
NODE_PATH="$modules" CHROMIUM=${CHROMIUM:-/usr/bin/chromium} node tools/web-test.js build-web build-web/test-shots
