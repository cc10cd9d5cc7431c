#!/usr/bin/env bash
# Rebuilds Resources/Fonts/GameFont.ttf: WenQuanYi Micro Hei (Debian's fonts-wqy-microhei,
# Apache-2.0 / GPLv3 with font exception) cut down to printable ASCII plus every character of
# the game's quoted texts, which keeps the shipped font small.
# Usage: tools/make-font-subset.sh TEXTS_FILE  (a UTF-8 file holding the game's texts)
# The texts file comes from tools/font-texts.py, which collects every character the game shows.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
texts=${1:?usage: make-font-subset.sh TEXTS_FILE}
src=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
[[ -f $src ]] || { echo "make-font-subset: install fonts-wqy-microhei" >&2; exit 1; }
py=/usr/bin/python3
"$py" -c 'import fontTools' 2>/dev/null || { echo "make-font-subset: install python3-fonttools" >&2; exit 1; }

chars=$(mktemp)
trap 'rm -f "$chars"' EXIT
# Every text between double quotes, plus printable ASCII.
"$py" - "$texts" "$chars" <<'PY'
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
found = set("".join(re.findall(r'"([^"\n]*)"', text)))
found |= {chr(c) for c in range(32, 127)}
found |= set("，。！？：；、“”（）《》…—·%")
open(sys.argv[2], "w", encoding="utf-8").write("".join(sorted(found)))
PY
"$py" -m fontTools.subset "$src" --font-number=0 --text-file="$chars" \
    --output-file="$here/Resources/Fonts/GameFont.ttf" --layout-features='' --no-hinting --desubroutinize
cp /usr/share/doc/fonts-wqy-microhei/copyright "$here/Resources/Fonts/GameFont.LICENSE.txt"
echo "make-font-subset: $(wc -c <"$here/Resources/Fonts/GameFont.ttf") bytes, $(wc -m <"$chars") characters"
