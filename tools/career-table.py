#!/usr/bin/env python3
"""Markdown tables of docs/balance.md from career lines (squadrun-sim career).

usage: tools/career-table.py REPORT.jsonl [TUNE.jsonl]
Per level: first-attempt wins of the report seeds with the 95 % Wilson interval (and of the
tuning seeds when given), median attempts to clear, median run duration; then the careers'
simulated time to reach levels 10, 30 and 60.
"""
import collections, json, math, statistics, sys


def load(path):
    by = collections.defaultdict(list)
    for line in open(path):
        r = json.loads(line)
        by[r["level"]].append(r)
    return by


def wilson(k, n, z=1.959964):
    if n == 0:
        return 0.0, 1.0
    p = k / n
    d = 1 + z * z / n
    c = (p + z * z / (2 * n)) / d
    h = z * math.sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / d
    return max(0.0, c - h), min(1.0, c + h)


def first(rows):
    f = [r for r in rows if r["attempt"] == 1]
    return sum(r["result"] == "Victory" for r in f), len(f)


report = load(sys.argv[1])
tune = load(sys.argv[2]) if len(sys.argv) > 2 else None
head = "| level | first-attempt wins, report seeds | 95 % interval |"
head += " tuning seeds |" if tune else ""
head += " median attempts to clear | median run (s) |"
print(head)
print("|---" * (head.count("|") - 1) + "|")
for level in sorted(report):
    rows = report[level]
    k, n = first(rows)
    lo, hi = wilson(k, n)
    cleared = [r["attempt"] for r in rows if r["result"] == "Victory"]
    line = "| %d | %d/%d (%.0f %%) | %.0f–%.0f %% |" % (level, k, n, 100 * k / n, 100 * lo, 100 * hi)
    if tune:
        tk, tn = first(tune.get(level, []))
        line += " %.0f %% |" % (100 * tk / tn) if tn else " – |"
    line += " %s | %.0f |" % (
        "%g" % statistics.median(cleared) if cleared else "–",
        statistics.median(r["duration"] for r in rows),
    )
    print(line)

# Career clock: simulated seconds of every attempt (run and screens) before a level's first attempt.
clock, reached = collections.defaultdict(float), collections.defaultdict(dict)
rows = sorted((r for lv in report.values() for r in lv), key=lambda r: (r["seed"], r["level"], r["attempt"]))
last = max(report)
for r in rows:
    reached[r["seed"]].setdefault(r["level"], clock[r["seed"]])
    clock[r["seed"]] += r["sim_seconds"]
    if r["result"] == "Victory" and r["level"] == last:
        reached[r["seed"]].setdefault(last + 1, clock[r["seed"]])
print()
print("| reach level | careers | median | 90th percentile |")
print("|---|---|---|---|")
for m in (10, 30, 60):
    t = sorted(v[m] / 60 for v in reached.values() if m in v)
    if t:
        p90 = t[min(len(t) - 1, int(0.9 * (len(t) - 1) + 0.5))]
        print("| %d | %d/%d | %.0f min | %.0f min |" % (m, len(t), len(reached), statistics.median(t), p90))
