#!/usr/bin/env bash
# Installs the Debian packages the build needs, only when some are missing. Extra package
# names given as arguments are installed the same way (scripts/fuzz.sh asks for clang).
set -euo pipefail
pkgs=("$@" build-essential cmake pkg-config libsdl2-dev libsdl2-ttf-dev libgles-dev
      libegl-dev libglm-dev libsqlite3-dev nlohmann-json3-dev libfmt-dev libstb-dev
      libgtest-dev libgmock-dev libbenchmark-dev fontconfig libfontconfig-dev fonts-dejavu-core
      libgl1-mesa-dri)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
