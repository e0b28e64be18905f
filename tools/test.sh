#!/usr/bin/env bash
# Builds everything and runs every test: once in a normal build (build/),
# once with AddressSanitizer and UndefinedBehaviorSanitizer (build-sanitize/),
# once cross-built for Windows (build-windows/) with the tests under Wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)
summary=$(mktemp)
trap 'rm -f "$summary"' EXIT
# Each ctest run's summary, repeated together at the end.
run_ctest() {
  local name=$1
  shift
  ctest "$@" | tee >(grep -E "tests passed|tests failed" | sed "s/^/$name: /" >>"$summary")
}
"$root/tools/install-deps.sh" test

if [[ ! -d "$root/tests/web/node_modules" || "$root/tests/web/package-lock.json" -nt "$root/tests/web/node_modules" ]]; then
  (cd "$root/tests/web" && npm ci --no-audit --no-fund && touch node_modules)
fi

# Here the browser tests run or fail; they never report themselves skipped.
cmake -S "$root" -B "$root/build" -G Ninja -DBRELO_REQUIRE_WEB_TESTS=ON
cmake --build "$root/build"
run_ctest build --test-dir "$root/build" --output-on-failure -j "$jobs"

cmake -S "$root" -B "$root/build-sanitize" -G Ninja -DBRELO_SANITIZE=ON -DBRELO_BUILD_BENCHMARKS=OFF
cmake --build "$root/build-sanitize"
# The browser tests run no C++ code, and the benches would take minutes here; both ran above.
run_ctest build-sanitize --test-dir "$root/build-sanitize" --output-on-failure -j "$jobs" -LE "browser|bench"

# Windows: the program and its tests, run under Wine in one prefix that the
# first test makes and the others reuse.
cmake -S "$root" -B "$root/build-windows" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/tools/cmake/mingw-w64-x86_64.cmake"
cmake --build "$root/build-windows"
run_ctest build-windows --test-dir "$root/build-windows" --output-on-failure -j "$jobs"

# UCI front end fuzzing: its own clang/libFuzzer build in build-fuzz/, 60 s.
"$root/tests/uci/fuzz/run_fuzz.sh" 60 "$root/build-fuzz"

echo "== every test passed"
cat "$summary"
echo "UCI fuzzing: 60 s, no fault"
