#!/usr/bin/env bash
# Configures and builds everything into build/ (program, grid library, template, tests, benchmarks).
# Compiler warnings stay warnings unless the CMake options given as arguments say otherwise
# (the test stage passes -DSTOCKRY_WARNINGS_AS_ERRORS=ON).
#   build.sh [CMAKE_OPTION...]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTOCKRY_WARNINGS_AS_ERRORS=OFF "$@" >/dev/null
cmake --build build
