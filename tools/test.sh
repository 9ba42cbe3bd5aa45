#!/usr/bin/env bash
# Sets up, builds and runs every test twice: a normal build, and a build with AddressSanitizer
# and UndefinedBehaviorSanitizer. Fuzz targets run briefly in between when clang is present.
# The normal build is also checked: the tree is clang-formatted, every header compiles on its
# own, and clang-tidy finds nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

bash tools/check_format.sh

# Release: the optimiser's inlining is where GCC's false -Wrestrict warnings appear, and a
# release build must stay warning-free.
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Release -DQX_WERROR=ON >/dev/null
cmake --build build-test -j"$jobs"
(cd build-test && ctest --output-on-failure -j"$jobs" --timeout 300)
python3 tools/check_headers.py build-test "$jobs"
bash tools/check_tidy.sh build-test "$jobs"

if [ -x tools/fuzz.sh ] && command -v clang++ >/dev/null 2>&1; then
    bash tools/fuzz.sh "${QX_FUZZ_SECONDS:-60}"
fi

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DQX_WERROR=ON -DQX_SANITIZE=ON -DQX_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tools/lsan.supp
(cd build-asan && ctest --output-on-failure -j"$jobs" --timeout 600)
