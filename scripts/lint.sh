#!/usr/bin/env bash
# Checks the project's sources against .clang-format and runs clang-tidy (.clang-tidy) over them;
# prints every finding and fails if there is one. Folders given as arguments limit both checks.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh clang-format clang-tidy

folders=("$@")
[ ${#folders[@]} -gt 0 ] || folders=(platform controls stock examples tests bench data fuzz)
mapfile -t sources < <(git ls-files -- "${folders[@]/%//*.cpp}" "${folders[@]/%//*.h}")

status=0
clang-format --dry-run --Werror "${sources[@]}" || status=1

# clang-tidy needs the compile commands and the generated sources the files include (moc output).
cmake -S . -B build-lint -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
mapfile -t generated < <(ninja -C build-lint -t targets all | sed -n 's/^\([^:]*_autogen\): .*/\1/p')
cmake --build build-lint --target "${generated[@]}" >/dev/null
mapfile -t units < <(printf '%s\n' "${sources[@]}" | grep '\.cpp$' | grep -v '^fuzz/')
run-clang-tidy -quiet -p build-lint -j "$(nproc)" "${units[@]/#/$PWD/}" >build-lint/tidy.log 2>&1 || status=1
sed "s/\x1b\[[0-9;]*m//g" build-lint/tidy.log | grep -E "warning:|error:" | sort -u || true
exit $status
