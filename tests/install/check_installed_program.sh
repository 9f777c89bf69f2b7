#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks the tree a user gets: every file in
# its place, the grid library under its SONAME without a development link, a menu entry
# desktop-file-validate accepts, no path of the build or source tree inside any installed
# file; then tst_installedtree finds and loads the library and the template from it with
# the program's own lookup; then the installed program, started on a virtual display with
# a private HOME, shows its warehouse prompt with the installed library loaded, and the
# warehouse chosen there appears in that HOME's data folder with the mode umask 022 gives.
# Runs on the display xvfb-run gives it.
#   check_installed_program.sh CMAKE BUILD_DIR SOURCE_DIR LIBDIR TST_INSTALLEDTREE
set -euo pipefail
cmake=$1 build=$2 source=$3 libdir=$4 tree_test=$5

work=$(mktemp -d /tmp/stockry-install.XXXXXX)
work=$(realpath "$work")
prefix=$work/prefix
pid=
cleanup() {
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
umask 022

# As the package is made: stripped, so that no debugging record of the build remains.
"$cmake" --install "$build" --prefix "$prefix" --strip >"$work/install.log" || fail "cmake --install: $(cat "$work/install.log")"

echo "== installed tree"
for f in bin/stockry bin/tabulon-gallery "$libdir/libtabulon.so.1" share/stockry/ck.mdb \
         share/applications/stockry.desktop share/icons/hicolor/scalable/apps/stockry.svg; do
  [ -e "$prefix/$f" ] || fail "$f is not installed"
done
[ -x "$prefix/bin/stockry" ] && [ -x "$prefix/bin/tabulon-gallery" ] || fail "the programs are not executable"
[ ! -e "$prefix/$libdir/libtabulon.so" ] || fail "the development link libtabulon.so is installed"
soname=$(readelf -d "$prefix/$libdir/libtabulon.so.1" | sed -n 's/.*Library soname: \[\(.*\)\]/\1/p')
[ "$soname" = libtabulon.so.1 ] || fail "libtabulon's SONAME is '$soname'"
cmp -s "$build/bin/ck.mdb" "$prefix/share/stockry/ck.mdb" || fail "the installed template differs from the built one"
desktop=$prefix/share/applications/stockry.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the menu entry"
for line in 'Name=仓库管理' 'GenericName=Stock Keeping' 'Exec=stockry' 'Icon=stockry' 'Categories=Office;'; do
  grep -qxF "$line" "$desktop" || fail "the menu entry lacks '$line'"
done
grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/stockry.svg" || fail "the icon is not an SVG drawing"
# Assertion and sanitizer builds keep the names of source files for their messages; those
# are no place the installed program looks for anything, so only other texts count.
while IFS= read -r -d '' f; do
  if found=$(strings -a "$f" | grep -F -e "$build/" -e "$source/" | grep -vE '\.(h|cpp)$'); then
    fail "$f names the build machine's trees: $found"
  fi
done < <(find "$prefix" -type f -print0)
for elf in bin/stockry bin/tabulon-gallery "$libdir/libtabulon.so.1"; do
  if readelf -d "$prefix/$elf" | grep -E 'R(UN)?PATH'; then fail "$elf carries a library search path"; fi
done

echo "== library and template found from the installed program folder"
STOCKRY_INSTALLED_PROGRAM_FOLDER=$prefix/bin QT_QPA_PLATFORM=offscreen "$tree_test" || fail "tst_installedtree"

echo "== the installed program started with a private HOME"
home=$work/home
mkdir "$home"
find "$prefix" | sort >"$work/tree-before"
env -u XDG_DATA_HOME -u QT_QPA_PLATFORM HOME="$home" "$prefix/bin/stockry" >"$work/stockry.log" 2>&1 &
pid=$!
prompt=$(timeout 30 xdotool search --sync --onlyvisible --name '^换库$' | head -n1) ||
  fail "no warehouse prompt appeared; the program wrote: $(cat "$work/stockry.log")"
grep -qF "$prefix/$libdir/libtabulon.so.1" "/proc/$pid/maps" ||
  fail "the program has not loaded the installed libtabulon: $(grep tabulon "/proc/$pid/maps")"
# Warehouse 7, as a user types it, then the sign-in dialog of the new warehouse.
xdotool windowfocus --sync "$prompt" type --delay 50 7
xdotool key Return
timeout 30 xdotool search --sync --onlyvisible --name '^账号验证$' >/dev/null ||
  fail "no sign-in dialog after warehouse 7 was chosen; the program wrote: $(cat "$work/stockry.log")"
warehouse=$home/.local/share/Stockry/ck7.mdb
[ -f "$warehouse" ] || fail "warehouse 7 is not in the user's data folder: $(find "$home" -type f)"
[ "$(stat -c %a "$warehouse")" = 644 ] || fail "warehouse 7 has mode $(stat -c %a "$warehouse") under umask 022"
cmp -s "$warehouse" "$prefix/share/stockry/ck.mdb" || fail "warehouse 7 is not a copy of the installed template"
find "$prefix" | sort | diff "$work/tree-before" - || fail "the program changed the installed tree"
echo "installed program: prompt shown, installed library loaded, warehouse 7 made in $warehouse"
