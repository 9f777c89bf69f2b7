#!/usr/bin/env bash
# Builds the Debian package build-deb/stockry_<version>_<arch>.deb: the program, the grid
# library, the template, the gallery, the menu entry and the icon, installed under /usr.
# Install it with: apt install ./build-deb/stockry_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# Only what the package holds is built: cpack then installs without building everything.
cmake -S . -B build-deb -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
      -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
cmake --build build-deb --target stockry tabulon tabulon-gallery warehouse_template
rm -f build-deb/stockry_*.deb
(cd build-deb && cpack -G DEB)
ls build-deb/stockry_*.deb
