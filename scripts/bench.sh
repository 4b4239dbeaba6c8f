#!/usr/bin/env bash
# Builds the benchmarks into their own folder (build-bench/, or $KESTRANE_BENCH_DIR) and runs
# them all, or only those named (e.g. `scripts/bench.sh bench_query bench_xls`), at their
# default sizes, then prints one table of every comparison: min/median/max wall seconds of
# each side, the ratios of the medians (wall and processor time) and the peak memory.
# KESTRANE_BENCH_REPEAT raises the number of alternating runs per side (at least 5).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTRANE_BENCH_DIR:-$root/build-bench}
KESTRANE_BUILD_DIR="$build" "$root/scripts/build.sh" -DKESTRANE_BENCH=ON -DKESTRANE_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo

export QT_QPA_PLATFORM=offscreen FONTCONFIG_FILE="$root/config/fonts.conf"
export KESTRANE_BENCH_SUMMARY="$build/bench-summary.tsv"
: >"$KESTRANE_BENCH_SUMMARY"

all=(bench_data bench_filter_exclusion bench_report bench_prepare bench_preview bench_export
     bench_pdf bench_xls bench_query bench_query_print)
chosen=("$@")
[ ${#chosen[@]} -gt 0 ] || chosen=("${all[@]}")
for name in "${chosen[@]}"; do
  exe=$(find "$build/bench" -type f -name "$name" -perm -u+x | head -n 1)
  if [ -z "$exe" ]; then
    echo "bench.sh: no benchmark named $name" >&2
    exit 1
  fi
  echo "=== $name"
  "$exe"
done

echo
echo "=== summary (wall seconds min/median/max; ratios of medians, ours / reference)"
{
  printf 'benchmark\tcomparison\tours\tmin/median/max\treference\tmin/median/max\twall ratio\tcpu ratio\tpeak MiB\n'
  cat "$KESTRANE_BENCH_SUMMARY"
} | column -t -s $'\t'
