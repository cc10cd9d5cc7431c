#!/usr/bin/env bash
# Fails when code outside src/Platform (or the Platform-only backends' apps) includes a
# third-party engine header: the game reaches SDL, GL, Bullet and JSON only through Platform.
set -euo pipefail
cd "$(dirname "$0")/.."
pattern='^\s*#\s*include\s*[<"](SDL[^">]*|GL/|GLES[0-9]/|EGL/|nlohmann/|btBullet|Bullet(Collision|Dynamics)/|LinearMath/)'
hits=$(grep -rnE "$pattern" src apps tests bench --include='*.h' --include='*.cpp' | grep -v '^src/Platform/' || true)
if [[ -n "$hits" ]]; then
    echo "third-party headers outside src/Platform:" >&2
    echo "$hits" >&2
    exit 1
fi
echo "check-layering: game code includes no third-party engine headers"
