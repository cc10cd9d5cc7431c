#!/usr/bin/env python3
# Interleaved A/B runs of squadrun-bench binaries, for comparing two builds on a machine whose
# speed drifts: the binaries take turns, so each sees the same minutes.
#   tools/bench-ab.py FILTER COUNTER ROUNDS BIN_A [BIN_B ...]
# Each BIN is a path, optionally followed by ENV=VALUE settings in the same argument. Prints the
# median, min and max of COUNTER per benchmark and binary.
# Example: tools/bench-ab.py 'BM_Run_Headless' sim_per_wall 8 /tmp/old-bench build/bin/squadrun-bench
import subprocess, sys, re, statistics, os
filt, counter, n = sys.argv[1], sys.argv[2], int(sys.argv[3]); vs = sys.argv[4:]
res = {}
for i in range(n):
    for v in vs:
        parts = v.split(); env = dict(os.environ)
        for kv in parts[1:]:
            k, val = kv.split('=', 1); env[k] = val
        out = subprocess.run([parts[0], '--benchmark_filter=' + filt], env=env, capture_output=True, text=True).stdout
        for line in out.splitlines():
            m = re.search(r'\b' + counter + r'=([0-9.]+)(k?)', line)
            if m and line.startswith('BM'): res.setdefault((line.split()[0], v), []).append(float(m.group(1)) * (1000 if m.group(2) else 1))
for (name, v), x in sorted(res.items(), key=lambda kv: (kv[0][0], vs.index(kv[0][1]))):
    print('%-34s %-44s median %.3f  min %.3f  max %.3f  n=%d' % (name[:34], v[-44:], statistics.median(x), min(x), max(x), len(x)))
