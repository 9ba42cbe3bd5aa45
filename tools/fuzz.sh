#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs them for the given number of seconds in all
# (default 60): about a third to the packed-file reader, a fifth to the valve-data CSV reader,
# 15 % to the project-file reader, a tenth each to the valve-data JSON reader, to CSV packed
# and read back, and to the quantity readers, 5 % to the design-values reader, at least a second
# each, each on a fresh copy of its seed corpus. Every input must finish within 2 s and the fuzzer stay below its memory
# limit, so that a quadratic path or a blow-up fails like a crash. Exits non-zero on any
# crash, leak, timeout, memory excess or sanitizer finding; the input that caused it is kept
# under build-fuzz/artifacts/. With QX_FUZZ_CORPUS set, the packed reader's corpus lives in
# that folder and is kept, e.g. to measure coverage.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
share() { # percent of the total, at least one second
    local s=$((seconds * $1 / 100))
    echo $((s > 0 ? s : 1))
}
csv_seconds=$(share 20)
project_seconds=$(share 15)
json_seconds=$(share 10)
pack_seconds=$(share 10)
quantity_seconds=$(share 10)
design_seconds=$(share 5)
# libFuzzer overruns each run by about a second: the packed reader gives up the overrun of the
# six runs that come after it, so that the whole takes as long as asked.
packed_seconds=$((seconds - csv_seconds - project_seconds - json_seconds - pack_seconds -
    quantity_seconds - design_seconds - 6))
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
    valve_json_fuzz valve_pack_fuzz project_json_fuzz quantity_fuzz design_csv_fuzz -j"$(nproc)"

# run_fuzzer NAME SECONDS MAX_LEN CORPUS: one target on its corpus; a finding fails the script.
# An input of at most 64 kB needs a few megabytes: no single allocation may take 64 MB, and the
# whole process, with the sanitizers' share, stays below 1 GB.
run_fuzzer() {
    echo "fuzz: $1 for ${2}s"
    ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} \
        "build-fuzz/fuzz/$1" -max_total_time="$2" -max_len="$3" -timeout=2 \
        -rss_limit_mb=1024 -malloc_limit_mb=64 -print_final_stats=1 \
        -artifact_prefix=build-fuzz/artifacts/ "$4"
}

corpus=${QX_FUZZ_CORPUS:-$work/corpus}
mkdir -p "$corpus" build-fuzz/artifacts "$work/csv" "$work/json" "$work/pack" "$work/project" \
    "$work/quantity" "$work/design"
build-fuzz/fuzz/packed_fuzz_seeds "$corpus"
cp fuzz/valve_csv_seeds/* "$work/csv/"
cp fuzz/valve_csv_seeds/* "$work/pack/"
cp fuzz/valve_json_seeds/* "$work/json/"
cp fuzz/project_json_seeds/* tests/fixtures/project_building.json "$work/project/"
cp fuzz/quantity_seeds/* "$work/quantity/"
cp fuzz/design_csv_seeds/* "$work/design/"

run_fuzzer packed_reader_fuzz "$packed_seconds" 34816 "$corpus"
run_fuzzer valve_csv_fuzz "$csv_seconds" 65536 "$work/csv"
run_fuzzer valve_json_fuzz "$json_seconds" 65536 "$work/json"
run_fuzzer valve_pack_fuzz "$pack_seconds" 65536 "$work/pack"
run_fuzzer project_json_fuzz "$project_seconds" 65536 "$work/project"
run_fuzzer quantity_fuzz "$quantity_seconds" 256 "$work/quantity"
run_fuzzer design_csv_fuzz "$design_seconds" 65536 "$work/design"
