#!/usr/bin/env bash
# Builds the UCI fuzz target with clang (libFuzzer, ASan, UBSan) and runs it
# for a bounded time: run_fuzz.sh [seconds, default 60] [build dir].
# Crashes land in the build dir as crash-* files and fail the run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
seconds=${1:-60}
out=${2:-$root/build-fuzz}
mkdir -p "$out/corpus"

cmake -S "$root" -B "$out" -G Ninja -DCMAKE_CXX_COMPILER="${CXX_FUZZ:-clang++}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBRELO_FUZZ=ON -DBRELO_BUILD_HOST=OFF -DBRELO_BUILD_TESTS=OFF -DBRELO_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$out" --target uci_fuzz

# The fresh corpus grows in the build dir; the committed seeds stay as they are.
cd "$out"
"$out/test-bin/uci_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -dict="$here/uci.dict" "$out/corpus" "$here/corpus"
