#!/usr/bin/env bash
# Runs every libFuzzer target of build/fuzz for the given number of seconds each, starting from
# the seed corpus in tests/fuzz/corpus/<target>/ (new inputs go to build/fuzz-corpus/, crashes
# to build/fuzz-artifacts/). Prints the executions per target; fails when a target fails.
set -uo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
bins=(build/fuzz/tests/fuzz/fuzz_*)
[[ -x "${bins[0]}" ]] || { echo "no fuzz targets: build them with 'make fuzz'" >&2; exit 2; }
mkdir -p build/fuzz-artifacts
status=0
summary=""
for bin in "${bins[@]}"; do
    name="$(basename "$bin")"
    target="${name#fuzz_}"
    work="build/fuzz-corpus/$target"
    mkdir -p "$work"
    log="build/fuzz-artifacts/$target.log"
    # Absolute paths: a target may change its working folder while an input runs.
    "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$PWD/build/fuzz-artifacts/$target-" "$PWD/$work" "$PWD/tests/fuzz/corpus/$target" \
        >"$log" 2>&1
    rc=$?
    runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)"
    if [[ $rc -ne 0 ]]; then
        status=1
        echo "== $target FAILED (exit $rc); see $log" >&2
        tail -30 "$log" >&2
    fi
    summary+=$(printf '%-16s %12s executions%s' "$target" "${runs:-?}" "$([[ $rc -ne 0 ]] && echo '  FAILED')")$'\n'
done
printf 'fuzzing, %s s per target:\n%s' "$seconds" "$summary"
exit $status
