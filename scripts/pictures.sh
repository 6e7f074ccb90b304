#!/usr/bin/env bash
# Draws the pictures of the windows in docs/images/ again, after a window
# changed: the same as `cmake --build build --target pictures`, installing
# and configuring first when needed. Commit the pictures that changed.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
ordanix_build pictures
