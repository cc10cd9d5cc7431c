#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what .clang-format makes of it; prints the places.
# Fix with: git ls-files '*.h' '*.cpp' | xargs clang-format -i
set -euo pipefail
cd "$(dirname "$0")/.."
if git ls-files -z '*.h' '*.cpp' | xargs -0 clang-format --dry-run -Werror; then
    echo "check-format: every C++ file is formatted"
else
    echo "check-format: run clang-format -i on the files above" >&2
    exit 1
fi
