#!/usr/bin/env bash
# Builds the project (installing what is missing) and runs the whole suite.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
ordanix_build
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$(nproc)" "$@"
