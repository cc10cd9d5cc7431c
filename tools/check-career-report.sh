#!/usr/bin/env bash
# The designer tools end to end on a small career: the lines do not depend on the number of
# processes, the report is one self-contained page whose charts render (rsvg-convert turns
# each inline SVG into a PNG that is checked for its plot), and a recorded run replays to
# the same result line while a recording of other data is refused.
# Usage: tools/check-career-report.sh SQUADRUN-SIM
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
sim=${1:?usage: check-career-report.sh SQUADRUN-SIM}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
command -v rsvg-convert >/dev/null || { echo "check-career-report: rsvg-convert missing (librsvg2-bin)"; exit 77; }

"$sim" career --from 1 --to 3 --seeds 1-3 --player buyer --jobs 1 --out "$out/one.jsonl" 2>/dev/null
"$sim" career --from 1 --to 3 --seeds 1-3 --player buyer --jobs 3 --out "$out/three.jsonl" 2>/dev/null
cmp "$out/one.jsonl" "$out/three.jsonl" || { echo "career lines depend on --jobs"; exit 1; }
"$sim" career --from 1 --to 3 --seeds 1-2 --player idle --attempts 2 --out "$out/idle.jsonl" 2>/dev/null
echo '{"seed":9,"level":1,' >"$out/damaged.jsonl"
"$sim" report "$out/one.jsonl" "$out/idle.jsonl" "$out/damaged.jsonl" --out "$out/report.html" 2>"$out/report.err"
grep -q "damaged.jsonl:1: error" "$out/report.err" || { echo "a damaged line is not reported with its place"; exit 1; }

# Replays: the same line back; other data refused.
"$sim" run --level 2 --seed 5 --record "$out/rec.json" >/dev/null 2>&1
"$sim" replay "$out/rec.json" >"$out/replayed.txt" 2>/dev/null
sed 's/"balance":"[0-9a-f]*"/"balance":"0000000000000000"/' "$out/rec.json" >"$out/other.json"
set +e
"$sim" replay "$out/other.json" >/dev/null 2>"$out/other.err"
other=$?
set -e
[[ $other == 2 ]] && grep -q "balance data differ" "$out/other.err" ||
    { echo "a recording of other balance data was not refused ($other)"; cat "$out/other.err"; exit 1; }

python3 - "$here/tools" "$out" <<'PY'
import json, re, subprocess, sys
sys.path.insert(0, sys.argv.pop(1))
from pngread import read_png
out = sys.argv[1]
lines = [json.loads(l) for l in open(out + "/one.jsonl")]
need = {"seed", "level", "attempt", "result", "duration", "coins_before", "coins_after", "fire_rate_lv",
        "damage_lv", "soldiers", "merges", "skills_used"}
assert lines and all(need <= set(l) for l in lines), "career lines lack fields"
starts = set()
for seed in (1, 2, 3):
    mine = [l for l in lines if l["seed"] == seed]
    assert (mine[0]["level"], mine[0]["attempt"]) == (1, 1)
    starts.add(mine[0]["coins_before"])
    for a, b in zip(mine, mine[1:]):  # the next attempt starts with what the last one left, less upgrades
        assert b["coins_before"] <= a["coins_after"], (a, b)
        assert (b["level"], b["attempt"]) in ((a["level"] + 1, 1), (a["level"], a["attempt"] + 1)), (a, b)
assert len(starts) == 1, "careers start on fresh stores alike: %s" % starts
assert any(l["damage_lv"] + l["fire_rate_lv"] > 2 for l in lines), "the buyer never bought an upgrade"
assert all(l["damage_lv"] == 1 and l["fire_rate_lv"] == 1 for l in map(json.loads, open(out + "/idle.jsonl")))

rec = json.load(open(out + "/rec.json"))
replayed = open(out + "/replayed.txt").read().strip()
assert replayed == rec["result"], (replayed, rec["result"])

html = open(out + "/report.html", encoding="utf-8").read()
for bad in ("http:", "https:", "<script", "<link", "<img", "url("):
    assert bad not in html, "the report refers outside itself: " + bad
assert "level 10" in html and "buyer" in html and "idle" in html
svgs = re.findall(r"<svg .*?</svg>", html, re.S)
assert len(svgs) >= 5, "charts missing"

def rgba(path):
    w, h, rows = read_png(path)
    return w, h, [(r[i], r[i + 1], r[i + 2]) for r in rows for i in range(0, w * 4, 4)]

for i, svg in enumerate(svgs):
    name = "%s/chart%d" % (out, i)
    open(name + ".svg", "w").write(svg.replace("<svg ", '<svg xmlns="http://www.w3.org/2000/svg" ', 1))
    subprocess.run(["rsvg-convert", "-o", name + ".png", name + ".svg"], check=True)
    w, h, px = rgba(name + ".png")
    assert (w, h) == (760, 280), (w, h)
    near = lambda p, q: all(abs(x - y) < 40 for x, y in zip(p, q))
    blue = sum(near(p, (0x2a, 0x6f, 0xdb)) for p in px)
    green = sum(near(p, (0x3a, 0x9d, 0x4a)) for p in px)
    ink = sum(p != (255, 255, 255) for p in px)
    # Each chart draws both policies' lines and a frame, and is mostly white paper.
    assert blue > 60 and green > 60, ("chart %d: series not drawn" % i, blue, green)
    assert 0.02 < ink / len(px) < 0.6, ("chart %d: blank or smeared" % i, ink / len(px))
print("career, report and replay checks passed: %d attempts, %d charts" % (len(lines), len(svgs)))
PY
