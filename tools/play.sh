#!/usr/bin/env bash
# Builds and plays: the windowed game when there is a display and it was built,
# otherwise a headless demo run of level 1 that prints its result as one JSON line.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" && -x build/bin/squadrun ]]; then
    exec build/bin/squadrun "$@"
fi
echo "play: no display (or no windowed build): running a headless demo of level 1" >&2
exec build/bin/squadrun-sim run --level 1 --seed 1 --bot seeker "$@"
