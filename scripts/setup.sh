#!/usr/bin/env bash
# Installs what building and testing Corvane needs on Debian 12 and is not
# there yet, and the further packages named as arguments (scripts/fuzz.sh
# adds clang and its runtimes). Safe to run again: only missing packages are
# installed.
set -euo pipefail

packages=(
  g++ make cmake ccache python3 gfortran
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev qt6-qpa-plugins libgl1-mesa-dev fonts-dejavu-core
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xdg-utils poppler-utils
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
