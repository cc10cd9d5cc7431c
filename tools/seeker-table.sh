#!/usr/bin/env bash
# Share of seeds the seeker bot wins per level, as a markdown table, from squadrun-sim runs.
# usage: tools/seeker-table.sh [SIM] [FIRST_LEVEL] [LAST_LEVEL] [SEEDS]
set -euo pipefail
sim=${1:-build/bin/squadrun-sim}
first=${2:-1}
last=${3:-30}
seeds=${4:-10}
echo "| level | wins / ${seeds} seeds |"
echo "|---|---|"
for level in $(seq "$first" "$last"); do
    wins=$(seq 1 "$seeds" | xargs -P "$(nproc)" -I{} "$sim" run --level "$level" --seed {} --bot seeker 2>/dev/null |
        grep -c '"result":"Victory"' || true)
    echo "| $level | $wins |"
done
