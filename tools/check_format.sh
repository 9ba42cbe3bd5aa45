#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what the repository's .clang-format makes of it.
# The generated catalogue is left as its generator writes it.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z -- '*.h' '*.cpp' ':!:core/generated/*' |
    xargs -0 -r clang-format --dry-run --Werror ||
    { echo "check_format: run clang-format -i on the files named above" >&2; exit 1; }
