#!/usr/bin/env bash
# setup.sh -- installs what building, playing or testing needs, on Debian.
# Usage: tools/setup.sh [play|test|bench]
set -euo pipefail
what=${1:-play}

pkgs=(g++ cmake make pkg-config libsdl2-dev libjpeg-dev libfreetype-dev
      libfontconfig-dev fontconfig fonts-ipafont-gothic)
case "$what" in
  test)  pkgs+=(libgtest-dev xvfb xdotool openbox wmctrl imagemagick x11-utils clang libclang-rt-dev) ;;
  bench) pkgs+=(libbenchmark-dev libsdl2-ttf-dev) ;;
esac

missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "These Debian packages are missing: ${missing[*]}" >&2
  echo "Install them as root, then run this again:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
apt-get update -qq
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
