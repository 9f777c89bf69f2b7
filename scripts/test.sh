#!/usr/bin/env bash
# Builds and runs every test headless, then again built with the sanitizers. Both builds
# treat compiler warnings as errors, so a new warning stops the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh -DSTOCKRY_WARNINGS_AS_ERRORS=ON
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure)
bash scripts/test-sanitizers.sh
