#!/usr/bin/env bash
# Checks that every source includes only from its own folder and the layers below it: reads
# each `#include "..."` of the sources under ROOT (default: this checkout), prints
# file:line for each one that reaches into a layer above, beside or outside the table below,
# and fails if there is one. Includes that name no file of the tree (generated headers such
# as the moc output or stockry/config.h) are not checked.
#   check-layers.sh [ROOT]
set -euo pipefail
root=$(realpath "${1:-$(dirname "$0")/..}")

# One row per folder (or single file), lowest layer first. A source may include from its own
# row, from a row of a lower level on its own side, and from the rows of side "all" below it;
# a row of side "all" may include from every row below it. Rows of one level and side form one
# library and may include each other. The benches stand above the tests: they borrow the
# tests' private database server.
#   folder            level  side
layers='
platform              0      all
controls              1      grid
stock/database        1      stock
stock/rules           1      stock
stock/gridclient      2      stock
stock/startup         3      stock
stock/views           4      stock
stock/vouchers        5      stock
stock/mainwindow      6      stock
stock/main.cpp        7      stock
data                  8      all
examples              8      all
fuzz                  9      all
tests                 10     all
bench                 11     all
'

declare -A level side
folders=()
while read -r folder lvl sd; do
  [ -n "$folder" ] || continue
  level[$folder]=$lvl
  side[$folder]=$sd
  folders+=("$folder")
done <<<"$layers"

# The row a path of the tree belongs to: the longest folder of the table that holds it.
row_of() {
  local path=$1 best= f
  for f in "${folders[@]}"; do
    if [[ $path == "$f" || $path == "$f"/* ]] && [ ${#f} -gt ${#best} ]; then
      best=$f
    fi
  done
  printf '%s' "$best"
}

may_include() {
  local from=$1 to=$2
  [ "$from" = "$to" ] && return 0
  local lf=${level[$from]} lt=${level[$to]} sf=${side[$from]} st=${side[$to]}
  if [ "$lt" -lt "$lf" ]; then
    [ "$sf" = all ] || [ "$st" = all ] || [ "$sf" = "$st" ]
  else
    [ "$lt" -eq "$lf" ] && [ "$sf" = "$st" ] && [ "$sf" != all ]
  fi
}

describe() {
  printf '%s (level %s, side %s)' "$1" "${level[$1]}" "${side[$1]}"
}

cd "$root"
# Every source under the table's top folders, so that one in a folder the table lacks is found.
mapfile -t tops < <(printf '%s\n' "${folders[@]%%/*}" | sort -u)
mapfile -t sources < <(for t in "${tops[@]}"; do
                         [ -e "$t" ] && find "$t" -type f \( -name '*.cpp' -o -name '*.h' \)
                       done | sort)

findings=0
for src in "${sources[@]}"; do
  from=$(row_of "$src")
  if [ -z "$from" ]; then
    echo "$src: lies in no layer of the table"
    findings=$((findings + 1))
    continue
  fi
  while IFS=: read -r line included; do
    # Written from the top of the tree, or else beside the including file.
    if [ -f "$included" ]; then
      target=$included
    elif [ -f "$(dirname "$src")/$included" ]; then
      target=$(realpath --relative-to=. "$(dirname "$src")/$included")
    else
      continue
    fi
    to=$(row_of "$target")
    if [ -z "$to" ]; then
      echo "$src:$line: includes $target, which lies in no layer of the table"
      findings=$((findings + 1))
    elif ! may_include "$from" "$to"; then
      echo "$src:$line: $(describe "$from") includes $target from $(describe "$to")"
      findings=$((findings + 1))
    fi
  done < <(awk 'match($0, /^[ \t]*#[ \t]*include[ \t]*"[^"]*"/) {
                  name = substr($0, RSTART, RLENGTH); sub(/^[^"]*"/, "", name); sub(/"$/, "", name)
                  print FNR ":" name
                }' "$src")
done

if [ "$findings" -gt 0 ]; then
  echo "check-layers: $findings finding(s) against the order of layers (table in $0)"
  exit 1
fi
echo "check-layers: ${#sources[@]} sources, every include within its layer or below"
