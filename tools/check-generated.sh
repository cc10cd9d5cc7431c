#!/usr/bin/env bash
# Checks that the generators in tools/ reproduce what Resources/ holds: pictures, sounds and the
# generated road, enemy, squad and shop-preview templates are made again in a scratch copy of the committed
# tree and compared byte for byte; the font must cover every character the game shows. Fails
# naming each file that differs, so a hand edit of generated data cannot drift from its source.
set -euo pipefail
cd "$(dirname "$0")/.."
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The committed tree, not the working one: uncommitted edits are not what others get.
git archive HEAD | tar -x -C "$scratch"
python3 "$scratch/tools/make-images.py" >/dev/null
python3 "$scratch/tools/make-sounds.py" >/dev/null
python3 "$scratch/tools/gen-road-prefabs.py" >/dev/null
python3 "$scratch/tools/gen-squad-prefabs.py" >/dev/null
python3 "$scratch/tools/gen-shop-models.py" >/dev/null

status=0
while IFS= read -r line; do
    echo "check-generated: $line" >&2
    status=1
done < <(diff -rq --exclude=Fonts "$scratch/Resources" Resources | sed "s|$scratch/||g" || true)

# The font is cut from a system font by tools/make-font-subset.sh; what matters is that it
# holds every character the game can show.
# Debian's python3 carries python3-fonttools (tools/install-deps.sh --ci installs it).
py=python3
[[ -x /usr/bin/python3 ]] && py=/usr/bin/python3
"$py" - "$scratch" <<'PY' || status=1
import subprocess, sys
try:
    from fontTools.ttLib import TTFont
except ImportError:
    print("check-generated: python3-fonttools missing; font coverage not checked", file=sys.stderr)
    sys.exit(0)
texts = subprocess.run([sys.executable, sys.argv[1] + "/tools/font-texts.py"], capture_output=True,
                       text=True, check=True).stdout
cmap = TTFont("Resources/Fonts/GameFont.ttf").getBestCmap()
missing = sorted({c for c in texts if c.strip() and ord(c) not in cmap})
if missing:
    print("check-generated: Resources/Fonts/GameFont.ttf lacks " + "".join(missing) +
          " (run tools/font-texts.py and tools/make-font-subset.sh)", file=sys.stderr)
    sys.exit(1)
PY

if ((status != 0)); then
    echo "check-generated: regenerate with the tool named in tools/README.md and commit the result" >&2
    exit 1
fi
echo "check-generated: tools/ reproduce Resources/"
