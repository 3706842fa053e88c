#!/usr/bin/env bash
# Installs what building and testing Ostrel needs: Debian packages (only when one is
# missing, with a single `apt-get update` first) and the Jost Medium font from npm.
set -euo pipefail

cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake pkg-config make
  clang libclang-rt-14-dev clang-19 libclang-rt-19-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libcairo2-dev libfreetype-dev libspng-dev
  libxcb1-dev libxcb-shm0-dev libxcb-cursor-dev libxkbcommon-x11-dev libxkbcommon-dev
  libutf8proc-dev libsndfile1-dev libfmt-dev libsleef-dev libdbus-1-dev
  xvfb xauth xdotool
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# npm may come with a nodejs build of its own; Debian's npm package is needed only without it.
command -v npm >/dev/null || missing+=(nodejs npm)

if ((${#missing[@]})); then
  if [[ $(id -u) -ne 0 ]]; then
    if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
      SUDO=(sudo)
    else
      echo "Missing packages. Install them with:"
      echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}"
      exit 1
    fi
  else
    SUDO=()
  fi
  echo "Installing: ${missing[*]}"
  "${SUDO[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

FONT=third_party/fonts/node_modules/@expo-google-fonts/jost/500Medium/Jost_500Medium.ttf
if [[ ! -f $FONT ]]; then
  echo "Fetching the Jost Medium font"
  mkdir -p third_party/fonts
  (cd third_party/fonts && npm install --no-audit --no-fund --silent --prefix . @expo-google-fonts/jost@0.4.2 >/dev/null)
fi
[[ -f $FONT ]] || { echo "font not found at $FONT after npm install"; exit 1; }
