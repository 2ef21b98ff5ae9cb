#!/usr/bin/env bash
# Runs every libFuzzer target in a folder for a few seconds each, seeded from tests/data/fuzz/<name>,
# and prints each target's executions a second; a target below MIN_EXEC_PER_SEC (1000) is named.
# With STRICT_SPEED=1 a slow target fails the run (a loaded machine makes every target slow).
# Any sanitizer report fails the run, even one the target went on after.
set -euo pipefail
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
dir=$1; seconds=${2:-30}
min=${MIN_EXEC_PER_SEC:-1000}
root=$(cd "$(dirname "$0")/.." && pwd)
status=0
for bin in "$dir"/fuzz_*; do
    [ -x "$bin" ] || continue
    name=$(basename "$bin")
    corpus=$(mktemp -d)
    seeds="$root/tests/data/fuzz/${name#fuzz_}"
    [ -d "$seeds" ] && cp -r "$seeds"/. "$corpus"/ 2>/dev/null || true
    if ! "$bin" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
            -artifact_prefix="$dir/${name}-" "$corpus" >"$dir/$name.log" 2>&1; then
        echo "FAILED: $name"; tail -n 40 "$dir/$name.log"; status=1
    elif grep -qE 'runtime error:|ERROR: [A-Za-z]+Sanitizer' "$dir/$name.log"; then
        echo "FAILED: $name (sanitizer report)"
        grep -m 1 -A 20 -E 'runtime error:|ERROR: [A-Za-z]+Sanitizer' "$dir/$name.log"; status=1
    fi
    rate=$(sed -n 's/^stat::average_exec_per_sec:[[:space:]]*//p' "$dir/$name.log" | tail -n 1)
    printf '%-28s %8s exec/s (%s s)\n' "$name" "${rate:-?}" "$seconds"
    if [ -z "$rate" ] || [ "$rate" -lt "$min" ]; then
        echo "SLOW: $name below $min exec/s"
        [ "${STRICT_SPEED:-0}" = 1 ] && status=1
    fi
    rm -rf "$corpus"
done
exit $status
