#!/usr/bin/env bash
# Builds the whole suite with the address and undefined-behaviour sanitizers into build-asan/
# (or $KESTRANE_SANITIZE_DIR) and runs it; any sanitizer report fails the test that raised it.
# Extra arguments go to ctest (e.g. -R test_data to run a few tests).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTRANE_SANITIZE_DIR:-$root/build-asan}
# -O1 keeps the sanitized build and its runs quick enough for every CI run.
KESTRANE_BUILD_DIR="$build" "$root/scripts/build.sh" -DKESTRANE_TESTS=ON -DKESTRANE_SANITIZE=ON \
  -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" "-DCMAKE_C_FLAGS_DEBUG=-O1 -g1"
export FONTCONFIG_FILE="$root/config/fonts.conf"
# Leaks are reported too; the suppressions name only what the platform libraries keep until exit.
# strndup is not intercepted: the keyboard library of the X display copies counted names that
# have no terminating zero, which strict string checking takes for an overflow.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:intercept_strndup=0:detect_stack_use_after_return=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
# Sanitized code runs several times slower: a test function gets 30 minutes instead of 5 (the
# tests' own time limits are tripled in this build).
export QTEST_FUNCTION_TIMEOUT=${QTEST_FUNCTION_TIMEOUT:-1800000}
cd "$build"
ctest --output-on-failure --timeout 1800 "$@"
