#!/usr/bin/env bash
# Runs one fuzzer of a MARVELO_FUZZ build (see docs/RELIABILITY.md):
#   tests/fuzz/run.sh <preferences|names|updaterecord|composite|loadimage|savedgame|voice> [seconds=600] [build dir=build-fuzz]
# New inputs go to <build dir>/fuzz/work/<target>, faults to <build dir>/fuzz/findings/<target>.
set -euo pipefail
cd "$(dirname "$0")/../.."
target=${1:?target}
seconds=${2:-600}
build=${3:-build-fuzz}
work="$build/fuzz/work/$target"
findings="$build/fuzz/findings/$target"
mkdir -p "$work" "$findings"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The JPEG decoder's complaints about broken input would otherwise fill the log and slow the run.
export QT_LOGGING_RULES="qt.gui.imageio*=false"
exec nice "$build/fuzz/fuzz_$target" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -dict="tests/fuzz/$target.dict" -artifact_prefix="$findings/" \
    "$work" "tests/fuzz/corpus/$target" "tests/fuzz/regressions/$target"
