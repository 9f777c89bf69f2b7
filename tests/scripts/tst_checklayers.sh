#!/usr/bin/env bash
# Runs check-layers.sh on small trees of its own: one that keeps the order of layers passes,
# and each include against it fails the check with its file and line named.
#   tst_checklayers.sh CHECK_LAYERS_SCRIPT
set -euo pipefail
check=$1
work=$(mktemp -d /tmp/checklayers.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# put TREE FILE [INCLUDED...]: writes FILE into TREE, including each INCLUDED in turn.
put() {
  local tree=$1 file=$2 included
  shift 2
  mkdir -p "$(dirname "$tree/$file")"
  : >"$tree/$file"
  for included in "$@"; do
    printf '#include "%s"\n' "$included" >>"$tree/$file"
  done
}

# A tree that keeps every rule: one source per row of the table, each including from below.
base() {
  local tree=$1
  put "$tree" platform/variant.h
  put "$tree" platform/dialogs.cpp platform/variant.h
  put "$tree" controls/grid/tabulon.h platform/variant.h
  put "$tree" controls/grid/tabulon.cpp controls/grid/tabulon.h "tabulon.moc"
  put "$tree" stock/database/stockdatabase.h platform/variant.h stock/rules/records.h
  put "$tree" stock/rules/records.h stock/database/stockdatabase.h
  put "$tree" stock/gridclient/gridinterface.h platform/variant.h
  put "$tree" stock/startup/startup.cpp stock/gridclient/gridinterface.h stockry/config.h
  put "$tree" stock/views/listing.h stock/gridclient/gridinterface.h stock/database/stockdatabase.h
  put "$tree" stock/views/listing.cpp listing.h
  put "$tree" stock/vouchers/form2.h stock/views/listing.h
  put "$tree" stock/mainwindow/form1.h stock/vouchers/form2.h stock/startup/startup.cpp
  put "$tree" stock/main.cpp stock/mainwindow/form1.h
  put "$tree" data/maketemplate.cpp stock/rules/records.h
  put "$tree" examples/gallery/main.cpp controls/grid/tabulon.h
  put "$tree" bench/gridbench.cpp controls/grid/tabulon.h stock/views/listing.h tests/support/responder.h
  put "$tree" fuzz/fuzz_records.cpp stock/rules/records.h
  put "$tree" tests/support/responder.h platform/dialogs.cpp
  put "$tree" tests/stock/tst_form1.cpp tests/support/responder.h stock/mainwindow/form1.h examples/gallery/main.cpp
}

tree=$work/keeps
base "$tree"
if ! out=$(bash "$check" "$tree"); then
  fail "a tree that keeps the layers fails the check: $out"
fi

# file | what it includes | the line the check must name
cases=(
  "platform/olecolor.cpp|controls/grid/tabulon.h|platform/olecolor.cpp:2:"
  "controls/grid/tabulonpaint.cpp|stock/database/stockdatabase.h|controls/grid/tabulonpaint.cpp:2:"
  "stock/gridclient/gridhost.cpp|controls/grid/tabulon.h|stock/gridclient/gridhost.cpp:2:"
  "stock/database/cursor.cpp|stock/gridclient/gridinterface.h|stock/database/cursor.cpp:2:"
  "stock/views/stockview.h|stock/mainwindow/form1.h|stock/views/stockview.h:2:"
  "stock/views/monthly.cpp|../vouchers/form2.h|stock/views/monthly.cpp:2:"
  "stock/startup/signin.cpp|tests/support/responder.h|stock/startup/signin.cpp:2:"
  "examples/gallery/window.cpp|tests/support/responder.h|examples/gallery/window.cpp:2:"
  "tests/stock/tst_listing.cpp|bench/gridbench.cpp|tests/stock/tst_listing.cpp:2:"
  "stock/reports/report.cpp|platform/variant.h|stock/reports/report.cpp:"
)
for c in "${cases[@]}"; do
  IFS='|' read -r file included where <<<"$c"
  tree=$work/breaks-${file//\//_}
  base "$tree"
  # The breaking include comes second, after one that keeps the rule.
  put "$tree" "$file" platform/variant.h "$included"
  if out=$(bash "$check" "$tree"); then
    fail "$file including $included passes the check"
  elif ! grep -q "^$where" <<<"$out"; then
    fail "$file including $included: the check does not name $where but says: $out"
  elif [ "$(grep -c '^[a-z]' <<<"$out")" -ne 2 ]; then
    fail "$file including $included: the check names more than that include: $out"
  fi
done

[ "$failures" -eq 0 ] || exit 1
echo "tst_checklayers: the kept tree passes, ${#cases[@]} breaking includes each found"
