#!/usr/bin/env bash
# Lists the C++ files that differ from .clang-format and fails if there are
# any; with --fix, formats them instead. Files that builders generate stay as
# their builders write them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
generated='^(engines/zaz/zazchess/opening_library_data\.cpp|engines/gorvel/gorvelchess/magic_numbers\.cpp|engines/gorvel/chessopenings/zq_openings_book\.cpp|engines/contracts/level_ratings\.h)$'
mapfile -t files < <(git ls-files '*.cpp' '*.h' | grep -Ev "$generated")
if [[ "${1:-}" == "--fix" ]]; then
  clang-format -i "${files[@]}"
  exit 0
fi
clang-format --dry-run -Werror "${files[@]}"
