#!/usr/bin/env bash
# Runs every libFuzzer target of build/asan for the given number of seconds each, starting from
# the seed corpus in tests/fuzz/corpus/<target>/ (new inputs go to build/fuzz-corpus/, crashes
# to build/fuzz-artifacts/). Targets run side by side, FUZZ_JOBS at a time (half the cores by
# default): each is single-threaded, so the time per target stays what was asked. Prints the
# executions per target; fails when a target fails.
set -uo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
jobs="${FUZZ_JOBS:-$(( $(nproc) / 2 ))}"
(( jobs >= 1 )) || jobs=1
bins=(build/asan/tests/fuzz/fuzz_*)
[[ -x "${bins[0]}" ]] || { echo "no fuzz targets: build them with 'make fuzz'" >&2; exit 2; }
mkdir -p build/fuzz-artifacts

run_one() {
    local bin="$1" name target work log
    name="$(basename "$bin")"
    target="${name#fuzz_}"
    work="build/fuzz-corpus/$target"
    log="build/fuzz-artifacts/$target.log"
    mkdir -p "$work"
    # Absolute paths: a target may change its working folder while an input runs.
    "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$PWD/build/fuzz-artifacts/$target-" "$PWD/$work" "$PWD/tests/fuzz/corpus/$target" \
        >"$log" 2>&1
    echo $? >"build/fuzz-artifacts/$target.rc"
}

running=0
for bin in "${bins[@]}"; do
    if (( running >= jobs )); then
        wait -n
        running=$((running - 1))
    fi
    run_one "$bin" &
    running=$((running + 1))
done
wait

status=0
summary=""
for bin in "${bins[@]}"; do
    target="$(basename "$bin")"
    target="${target#fuzz_}"
    log="build/fuzz-artifacts/$target.log"
    rc="$(cat "build/fuzz-artifacts/$target.rc" 2>/dev/null || echo 1)"
    runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)"
    if [[ $rc -ne 0 ]]; then
        status=1
        echo "== $target FAILED (exit $rc); see $log" >&2
        tail -30 "$log" >&2
    fi
    summary+=$(printf '%-16s %12s executions%s' "$target" "${runs:-?}" "$([[ $rc -ne 0 ]] && echo '  FAILED')")$'\n'
done
printf 'fuzzing, %s s per target, %s at a time:\n%s' "$seconds" "$jobs" "$summary"
exit $status
