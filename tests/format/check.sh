#!/usr/bin/env bash
# Fails when a C++ file of the program, its tests, benchmarks or tools differs from the style
# that .clang-format writes down. Run "clang-format -i <file>" to mend one.
set -u
cd "$1" || exit 1
formatter=$(command -v clang-format || command -v clang-format-14 || true)
if [ -z "$formatter" ]; then
    echo "clang-format is needed (scripts/dev.sh installs it)"
    exit 77
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' 'tools/*.cpp' 'tools/*.h')
else
    mapfile -t files < <(find src tests bench tools -name '*.cpp' -o -name '*.h')
fi
"$formatter" --dry-run --Werror "${files[@]}" || { echo "FAIL: files above are not formatted"; exit 1; }
echo "${#files[@]} files formatted as .clang-format says"
