#!/usr/bin/env bash
# Runs every fuzz target for a set time and stops at the first finding: a crash, a sanitizer
# report, a leak, a failed check or an input slower than a second.
# usage: fuzz/run.sh BUILD_FOLDER [SECONDS_PER_TARGET [MAX_INPUT_BYTES]]   (defaults 300, 4096)
# A design of three files can name its sheets thousands of times over, so the work a run does grows
# with the product of their sizes; the short runs of CI keep inputs smaller, so that no design is
# slow merely for being large.
set -euo pipefail
build=$(cd "$1" && pwd)
seconds=${2:-300}
max_len=${3:-4096}
here=$(cd "$(dirname "$0")" && pwd)
for target in process_run settings_document table_finishing modern_schematic workbook \
              ranges_and_order project_file title_block perechen; do
    corpus="$build/fuzz-corpus/$target"
    mkdir -p "$corpus"
    args=(-max_total_time="$seconds" -timeout=1 -max_len="$max_len" -rss_limit_mb=2048
          -print_final_stats=1 -artifact_prefix="$build/fuzz-finding-$target-")
    [ -f "$here/$target.dict" ] && args+=(-dict="$here/$target.dict")
    log="$build/fuzz-$target.log"
    echo "== fuzz_$target for ${seconds}s"
    if ! "$build/fuzz/fuzz_$target" "${args[@]}" "$corpus" "$here/seeds/$target" >"$log" 2>&1; then
        tail -n 60 "$log"
        echo "fuzz_$target found a fault; the input is saved as $build/fuzz-finding-$target-*"
        exit 1
    fi
    grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || true
done
