#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for SECONDS each and fails on any finding.
#   bash tools/run-fuzzers.sh BUILD_DIR SECONDS
# Seeds: the committed corpus fuzz/corpus/<target>/ plus the small table fixtures; new
# inputs go to BUILD_DIR/fuzz-corpus/<target>/, crashes to BUILD_DIR/fuzz-artifacts/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:?usage: run-fuzzers.sh BUILD_DIR SECONDS}"
seconds="${2:?usage: run-fuzzers.sh BUILD_DIR SECONDS}"
[[ "$build" = /* ]] || build="$root/$build"

shopt -s nullglob
fuzzers=("$build"/bin/fuzz_*)
if ((${#fuzzers[@]} == 0)); then
    echo "run-fuzzers: no fuzz_* programs in $build/bin (build with: cmake --preset fuzz)" >&2
    exit 1
fi

status=0
for fuzzer in "${fuzzers[@]}"; do
    name="$(basename "$fuzzer")"
    target="${name#fuzz_}"
    corpus="$build/fuzz-corpus/$target"
    artifacts="$build/fuzz-artifacts/$target/"
    mkdir -p "$corpus" "$artifacts"
    seeds=()
    [[ -d "$root/fuzz/corpus/$target" ]] && seeds+=("$root/fuzz/corpus/$target")
    # The NRBF fixtures written by the real formatter are the best seeds; the large one
    # would only slow every run down.
    if [[ "$target" == nrbf_* ]]; then
        mkdir -p "$build/fuzz-seeds/$target"
        find "$root/tests/fixtures/nrbf" -name '*.bytes' -size -16k -exec cp -f {} "$build/fuzz-seeds/$target/" \;
        seeds+=("$build/fuzz-seeds/$target")
    fi
    echo "== $name for ${seconds}s"
    if ! "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=512 \
        -max_len=65536 -print_final_stats=1 -artifact_prefix="$artifacts" "$corpus" "${seeds[@]}" \
        2>"$build/fuzz-$target.log"; then
        echo "run-fuzzers: $name found a problem; see $build/fuzz-$target.log and $artifacts" >&2
        tail -n 40 "$build/fuzz-$target.log" >&2
        status=1
    else
        grep -E "stat::number_of_executed_units|cov:" "$build/fuzz-$target.log" | tail -n 2 || true
    fi
done
exit $status
