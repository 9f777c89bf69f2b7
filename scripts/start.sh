#!/usr/bin/env bash
# Builds and starts the program. Warehouse files ck<N>.mdb are made beside the executable (build/bin).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/bin/stockry
fi
echo "No display found: starting the program on a virtual display (xvfb-run)."
exec xvfb-run -a -s "-screen 0 1920x1080x24" build/bin/stockry
