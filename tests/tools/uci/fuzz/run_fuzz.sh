#!/usr/bin/env bash
# Builds the UCI fuzz target with clang (libFuzzer, ASan, UBSan) and runs it
# for a bounded time: run_fuzz.sh [seconds, default 60] [build dir].
# Crashes land in the build dir as crash-* files and fail the run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../../.." && pwd)
seconds=${1:-60}
out=${2:-$root/build-fuzz}
cxx=${CXX_FUZZ:-clang++}
mkdir -p "$out/corpus"

sources=("$here/uci_fuzz.cpp" "$root"/tools/uci/{engine_facade,engine_registry,uci_session,zaz_facade}.cpp
         "$root"/engines/zaz/zazchess/*.cpp)
binary="$out/uci_fuzz"
if [[ ! -x "$binary" ]] || [[ -n $(find "${sources[@]}" "$root"/tools/uci/*.h "$root"/engines/zaz/zazchess/*.h \
                                       -newer "$binary" 2>/dev/null) ]]; then
  "$cxx" -std=c++20 -O1 -g -Wall -Wextra -I"$root" -fsanitize=fuzzer,address,undefined \
    -fno-sanitize-recover=undefined -pthread "${sources[@]}" -o "$binary"
fi

# The fresh corpus grows in the build dir; the committed seeds stay as they are.
cd "$out"
"$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -dict="$here/uci.dict" "$out/corpus" "$here/corpus"
