#!/usr/bin/env bash
# Runs every libFuzzer target in a folder for a few seconds each, seeded from tests/data/fuzz/<name>.
set -euo pipefail
dir=$1; seconds=${2:-30}
root=$(cd "$(dirname "$0")/.." && pwd)
status=0
for bin in "$dir"/fuzz_*; do
    [ -x "$bin" ] || continue
    name=$(basename "$bin")
    corpus=$(mktemp -d)
    seeds="$root/tests/data/fuzz/${name#fuzz_}"
    [ -d "$seeds" ] && cp -r "$seeds"/. "$corpus"/ 2>/dev/null || true
    echo "== $name ($seconds s)"
    if ! "$bin" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=65536 \
            -artifact_prefix="$dir/${name}-" "$corpus" >"$dir/$name.log" 2>&1; then
        echo "FAILED: $name"; tail -n 40 "$dir/$name.log"; status=1
    fi
    rm -rf "$corpus"
done
exit $status
