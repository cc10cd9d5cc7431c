#!/usr/bin/env bash
# Builds the Mono fixture program and (re)writes the table asset fixtures under
# tests/fixtures/nrbf/: each <name>.bytes is a real BinaryFormatter graph, each <name>.json
# the records it must yield. Needs mcs and mono (Debian: mono-mcs, mono-runtime).
#   make-fixtures.sh              rewrite the fixtures
#   make-fixtures.sh dump FILE    print FILE's records as the real formatter reads them
#   make-fixtures.sh time [FILE]  time the real formatter reading FILE (default: the ShopData_1,
#                                 _8 and _500 fixtures BM_Nrbf_Read reads), one JSON line each
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
out="$root/tests/fixtures/nrbf"
work="${TMPDIR:-/tmp}/nrbf-fixtures.$$"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT

# The assembly is named like the game's so the graphs carry the same library name.
mcs -nologo -warn:4 -out:"$work/Assembly-CSharp.exe" "$here/Fixtures.cs"
if [[ "${1:-}" == "time" ]]; then
    shift
    if [[ $# -eq 0 ]]; then set -- "$out"/ShopData_1.bytes "$out"/ShopData_8.bytes "$out"/ShopData_500.bytes; fi
    mono --optimize=all "$work/Assembly-CSharp.exe" time "$@"
    exit
fi
if [[ "${1:-}" == "dump" ]]; then
    mono "$work/Assembly-CSharp.exe" dump "${2:?usage: make-fixtures.sh dump FILE.bytes}"
    exit
fi
mono "$work/Assembly-CSharp.exe" make "$out"
echo "make-fixtures: wrote $(ls "$out"/*.bytes | wc -l) fixtures to $out"
