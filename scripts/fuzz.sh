#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer and runs each for FUZZ_SECONDS (default 180). Not part of the
# tests. An input that finds a fault is written to <build>/findings/<target>/; mend the fault
# and keep the input as a data row of the ordinary test of that code.
#   FUZZ_BUILD_DIR  build folder (default build-fuzz)
#   FUZZ_TARGETS    targets to run (default all four)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${FUZZ_BUILD_DIR:-build-fuzz}
seconds=${FUZZ_SECONDS:-180}
read -r -a targets <<<"${FUZZ_TARGETS:-fuzz_gridsettings fuzz_varianttext fuzz_datereaders fuzz_filtertext}"

bash scripts/install-deps.sh clang libclang-rt-dev

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DSTOCKRY_FUZZ=ON >/dev/null
cmake --build "$build" --target "${targets[@]}"

export ASAN_OPTIONS=detect_stack_use_after_return=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
for target in "${targets[@]}"; do
  corpus=$build/corpus/$target
  findings=$build/findings/$target
  mkdir -p "$corpus" "$findings"
  # Seeds: one input per line of fuzz/seeds/<target>.txt, with \xHH escapes for bytes.
  n=0
  while IFS= read -r line; do
    printf '%b' "$line" >"$corpus/seed-$n"
    n=$((n + 1))
  done <"fuzz/seeds/$target.txt"
  echo "== $target: ${seconds}s"
  "$build/bin/$target" -max_total_time="$seconds" -timeout=20 -max_len=512 \
    -artifact_prefix="$findings/" "$corpus" 2>"$build/$target.log" || {
    status=1
    echo "$target found a fault: see $build/$target.log and $findings/"
  }
  tail -n 2 "$build/$target.log"
done
exit $status
