#!/usr/bin/env bash
# Builds every fuzz target with clang and libFuzzer into build-fuzz/ (or $KESTRANE_FUZZ_DIR)
# and runs each for the given seconds (default 600), two at a time (or $KESTRANE_FUZZ_JOBS).
# Each target starts from its seed corpus in fuzz/corpus/<target>/; the inputs it finds are
# kept in build-fuzz/corpus/<target>/ and any finding in build-fuzz/findings/<target>/.
# Prints one line per target: seconds, executions, findings. Exit status 1 on any finding.
#
#   scripts/fuzz.sh [seconds] [target ...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTRANE_FUZZ_DIR:-$root/build-fuzz}
seconds=${1:-600}
shift || true
jobs=${KESTRANE_FUZZ_JOBS:-2}
"$root/scripts/setup.sh" --tests
CC=clang CXX=clang++ KESTRANE_BUILD_DIR="$build" "$root/scripts/build.sh" -DKESTRANE_FUZZ=ON \
  -DKESTRANE_TESTS=OFF
export QT_QPA_PLATFORM=offscreen FONTCONFIG_FILE="$root/config/fonts.conf"
export ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for dir in "$root"/fuzz/*/; do
    name=$(basename "$dir")
    [ -x "$build/fuzz/$name/fuzz_$name" ] && targets+=("$name")
  done
fi

run_target() {
  local name=$1 corpus="$build/corpus/$1" findings="$build/findings/$1"
  mkdir -p "$corpus" "$findings"
  "$build/fuzz/$name/fuzz_$name" "$corpus" "$root/fuzz/corpus/$name" \
    -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$findings/" \
    >"$build/fuzz-$name.log" 2>&1 || true
  local runs found
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/fuzz-$name.log" | tail -1)
  found=$(find "$findings" -type f | wc -l)
  printf '%-20s %6s s %12s executions %3s findings\n' "$name" "$seconds" "${runs:-?}" "$found"
}

status=0
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c "$(declare -f run_target); \
  build='$build' root='$root' seconds='$seconds' run_target {}" | sort
for name in "${targets[@]}"; do
  if [ -n "$(find "$build/findings/$name" -type f 2>/dev/null)" ]; then
    echo "findings of $name: $build/findings/$name (log: $build/fuzz-$name.log)" >&2
    status=1
  fi
done
exit $status
