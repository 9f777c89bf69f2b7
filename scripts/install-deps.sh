#!/usr/bin/env bash
# Installs the Debian packages the build, the program, the tests and the package need, only
# those missing. The install test drives the installed program's windows with xdotool and
# checks its menu entry with desktop-file-validate; cpack's Debian package needs dpkg-dev.
# Packages given as arguments (the tools of one script) are installed with them.
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config qt6-base-dev libqt6sql6-sqlite libsqlite3-dev libxlsxwriter-dev
          fonts-wqy-microhei xvfb xauth unzip xdotool desktop-file-utils dpkg-dev libqt6sql6-psql postgresql libpq-dev
          "$@")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq "${missing[@]}"
