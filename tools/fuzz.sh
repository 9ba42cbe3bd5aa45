#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs them for the given number of seconds in all
# (default 60): half to the packed-file reader, a quarter to the valve-data CSV reader, 15 % to
# the project-file reader and the rest to the quantity readers, at least a second each, each on
# a fresh copy of its seed corpus. Exits non-zero on any crash, leak or sanitizer finding; the
# input that caused it is kept under build-fuzz/artifacts/. With QX_FUZZ_CORPUS set, the packed
# reader's corpus lives in that folder and is kept, e.g. to measure coverage.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
share() { # percent of the total, at least one second
    local s=$((seconds * $1 / 100))
    echo $((s > 0 ? s : 1))
}
csv_seconds=$(share 25)
project_seconds=$(share 15)
quantity_seconds=$(share 10)
# libFuzzer overruns each run by about a second: the packed reader gives up the overrun of the
# two runs that came after it, so that the whole takes as long as with two targets.
packed_seconds=$((seconds - csv_seconds - project_seconds - quantity_seconds - 2))
packed_seconds=$((packed_seconds > 0 ? packed_seconds : 1))

if ! command -v clang++ >/dev/null 2>&1; then
    echo "fuzz: clang++ not found, skipped (tools/setup.sh installs it with QX_WITH_FUZZ=1)"
    exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '%s\n' '#include <cstddef>' '#include <cstdint>' \
    'extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }' >"$work/probe.cpp"
if ! clang++ -fsanitize=fuzzer,address,undefined "$work/probe.cpp" -o "$work/probe" 2>/dev/null; then
    echo "fuzz: clang++ has no libFuzzer runtime, skipped (tools/setup.sh installs it with QX_WITH_FUZZ=1)"
    exit 0
fi

cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQX_FUZZ=ON -DQX_BUILD_GUI=OFF \
    -DQX_BUILD_TESTS=OFF -DQX_BUILD_BENCH=OFF -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz --target packed_reader_fuzz packed_fuzz_seeds valve_csv_fuzz \
    project_json_fuzz quantity_fuzz -j"$(nproc)"

# run_fuzzer NAME SECONDS MAX_LEN CORPUS: one target on its corpus; a finding fails the script.
run_fuzzer() {
    echo "fuzz: $1 for ${2}s"
    ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} \
        "build-fuzz/fuzz/$1" -max_total_time="$2" -max_len="$3" \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix=build-fuzz/artifacts/ "$4"
}

corpus=${QX_FUZZ_CORPUS:-$work/corpus}
mkdir -p "$corpus" build-fuzz/artifacts "$work/csv" "$work/project" "$work/quantity"
build-fuzz/fuzz/packed_fuzz_seeds "$corpus"
cp fuzz/valve_csv_seeds/* "$work/csv/"
cp fuzz/project_json_seeds/* tests/fixtures/project_building.json "$work/project/"
cp fuzz/quantity_seeds/* "$work/quantity/"

run_fuzzer packed_reader_fuzz "$packed_seconds" 34816 "$corpus"
run_fuzzer valve_csv_fuzz "$csv_seconds" 65536 "$work/csv"
run_fuzzer project_json_fuzz "$project_seconds" 65536 "$work/project"
run_fuzzer quantity_fuzz "$quantity_seconds" 256 "$work/quantity"
