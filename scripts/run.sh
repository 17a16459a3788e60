#!/usr/bin/env bash
# Installs what is missing, builds Corvane, installs it into the system
# folder ($HOME/Corvane unless CORVANE_PREFIX names another) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
prefix="${CORVANE_PREFIX:-$HOME/Corvane}"
bash scripts/setup.sh
bash scripts/build.sh -DCMAKE_INSTALL_PREFIX="$prefix"
cmake --install build >/dev/null
echo "Corvane is installed in $prefix"
exec "$prefix/corvane" "$@"
