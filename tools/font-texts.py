#!/usr/bin/env python3
"""Writes every character the game can show to stdout, for tools/make-font-subset.sh:
the non-ASCII characters of Resources/ (templates, scenes), data/tables/ and the game's
sources, plus the design's quoted texts when a design file is given as the first argument.
    python3 tools/font-texts.py [DESIGN.md] > /tmp/texts.txt
    bash tools/make-font-subset.sh /tmp/texts.txt"""
import glob
import os
import re
import sys

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
chars = set()
patterns = ["Resources/**/*.json", "data/tables/*.csv", "src/**/*.cpp", "src/**/*.h"]
for pattern in patterns:
    for path in glob.glob(os.path.join(root, pattern), recursive=True):
        with open(path, encoding="utf-8", errors="ignore") as f:
            chars |= {c for c in f.read() if ord(c) > 127}
if len(sys.argv) > 1:
    with open(sys.argv[1], encoding="utf-8") as f:
        chars |= set("".join(re.findall(r'"([^"\n]*)"', f.read())))
# make-font-subset.sh takes the characters between double quotes.
sys.stdout.write('"' + "".join(sorted(c for c in chars if c not in '"\n')) + '"\n')
