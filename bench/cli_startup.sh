#!/usr/bin/env bash
# Start-up of quentorix-cli against a plain C++ program that prints one line, in paired,
# alternating runs (bench/cli_startup_runner.cpp); target: kv, setting and check within 2x.
# Also lists what the tool loads: the commands that do not draw load no Qt.
# Usage: bench/cli_startup.sh [BUILD_DIR [CLI [ROUNDS]]]   (defaults: build, BUILD_DIR/cli/quentorix-cli, 300)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cli=${2:-$build/cli/quentorix-cli}
rounds=${3:-300}
runner=$build/bench/cli_startup_runner
plain=$build/bench/cli_startup_hello
project=$PWD/tests/fixtures/project_building.json
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

echo "$cli: $(ldd "$cli" | wc -l) libraries, Qt among them: $(ldd "$cli" | grep -c libQt || true)"
ldd "$cli" | sed 's/^/  /'
for command in "kv --index 0,0,0 1" \
               "setting --index 0,0,0 --flow 300 --dp 10" \
               "check $project" \
               "report $project --format json" \
               "table --index 0,0,0 --format sylk" \
               "chart --index 0,0,0 -o $out/chart.png"; do
    # shellcheck disable=SC2086
    if ! "$cli" $command >/dev/null 2>&1 && [ $? -gt 1 ]; then
        echo "skipped: $command (fails)"; continue
    fi
    printf '%-45s ' "$command"
    # shellcheck disable=SC2086
    "$runner" "$rounds" "$plain" -- "$cli" $command
done
