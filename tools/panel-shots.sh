#!/usr/bin/env bash
# One screenshot per panel under a virtual display with Mesa's software GL, each checked
# against the UI atlas a few pixels at a time (tools/check-panel-shot.py): the panel is not
# blank and draws its art. The results screen is shot on both pages. Pictures are kept in
# OUT_DIR when given. Usage: tools/panel-shots.sh SQUADRUN SQUADRUN_SIM ATLAS_PNG [OUT_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
app=${1:?usage: panel-shots.sh SQUADRUN SQUADRUN_SIM ATLAS_PNG [OUT_DIR]}
sim=${2:?}
atlas=${3:?}
source "$here/tools/xvfb.sh"
xvfb_ready panel-shots
out=${4:-}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
[[ -n $out ]] || out=$scratch
mkdir -p "$out"

# Every panel the game registers, as the layout walk opens them; these two draw nothing at rest.
panels=$("$sim" layout --size 720x1280 | python3 -c '
import json, sys
seen = []
for line in sys.stdin:
    p = json.loads(line)["panel"]
    if p not in seen and p not in ("FlyCoinUI", "LoadingAdUI"): seen.append(p)
print(" ".join(seen))')
shoot() { # panel page; a failure leaves a file behind
    local name=$1-$2 frames=150
    [[ $2 == 1 ]] && frames=420
    if ! xvfb_app 720x1280 "$app" --size 720x1280 --frames $frames --level 2 \
        --store "$scratch/store-$name" --panel "$1" --page "$2" --screenshot "$out/$name.png" \
        --ui-dump "$scratch/$name.json" >/dev/null 2>"$scratch/$name.log"; then
        { echo "panel-shots: $name: squadrun failed"; tail -3 "$scratch/$name.log"; } >"$scratch/$name.failed"
        return
    fi
    python3 "$here/tools/check-panel-shot.py" "$out/$name.png" "$scratch/$name.json" "$atlas" \
        >"$scratch/$name.out" 2>&1 || mv "$scratch/$name.out" "$scratch/$name.failed"
}
# Three at a time: each launch is mostly the software renderer's work.
jobs=0
for shot in $(for p in $panels; do echo "$p:0"; done) GameOverUI:1; do
    shoot "${shot%:*}" "${shot#*:}" &
    if (( ++jobs % 3 == 0 )); then wait; fi
done
wait
cat "$scratch"/*.out 2>/dev/null || true
if compgen -G "$scratch/*.failed" >/dev/null; then
    cat "$scratch"/*.failed
    exit 1
fi
exit 0
