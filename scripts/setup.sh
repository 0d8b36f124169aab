#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, when missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev clang-format clang-tidy
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libfreetype-dev libfontconfig-dev
  libx11-dev libxext-dev libglib2.0-dev
  libjpeg62-turbo-dev libpng-dev libinih-dev nlohmann-json3-dev libcsv-dev
  timgm6mb-soundfont fonts-ipafont-gothic fonts-dejavu-core
  python3 python3-pil python3-numpy python3-mido librsvg2-bin
  espeak-ng sox
  xvfb xdotool x11-xkb-utils x11-utils x11-xserver-utils imagemagick inotify-tools
  desktop-file-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
