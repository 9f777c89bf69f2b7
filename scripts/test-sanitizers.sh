#!/usr/bin/env bash
# The tests' sanitizer stage: builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan/ and runs the tests there. Every finding stops
# the program and fails its test; only leaks inside Qt and fontconfig are suppressed. Compiler
# warnings are errors here, as in the first stage.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTOCKRY_SANITIZE=ON -DSTOCKRY_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build build-asan

export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd build-asan
QT_QPA_PLATFORM=offscreen ctest --output-on-failure
