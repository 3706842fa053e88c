#!/usr/bin/env bash
# Installs what building and testing Ostrel needs: Debian packages (only when one is
# missing, with a single `apt-get update` first) and the Jost Medium font from npm, checked
# against its pinned SHA-256.
set -euo pipefail

cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake pkg-config make
  clang-19 libclang-rt-19-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libcairo2-dev libfreetype-dev libfontconfig-dev fonts-dejavu-core libspng-dev
  libxcb1-dev libxcb-shm0-dev libxcb-cursor-dev libxkbcommon-x11-dev libxkbcommon-dev
  libutf8proc-dev libsndfile1-dev libfmt-dev libdbus-1-dev dbus-daemon
  lv2-dev liblilv-dev lilv-utils dpkg-dev file
  xvfb xauth xdotool xclip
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
  # Another apt run (an unattended upgrade on a fresh machine) may hold the lock for a
  # while; wait for it rather than fail.
  APT=("${SUDO[@]}" apt-get -o DPkg::Lock::Timeout=600)
  "${APT[@]}" update -qq
  DEBIAN_FRONTEND=noninteractive "${APT[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# shellcheck source=font.env
source scripts/font.env
font_ok() { [[ -f $FONT_FILE ]] && sha256sum "$FONT_FILE" | grep -q "^$FONT_SHA256 "; }
if ! font_ok; then
  echo "Fetching the Jost Medium font ($FONT_PACKAGE)"
  rm -rf third_party/fonts
  mkdir -p third_party/fonts
  log=third_party/fonts/npm.log
  if ! (cd third_party/fonts && npm install --no-audit --no-fund --prefix . "$FONT_PACKAGE") >"$log" 2>&1; then
    cat "$log"
    echo "npm could not install $FONT_PACKAGE (output above)"
    exit 1
  fi
  if [[ ! -f $FONT_FILE ]]; then
    cat "$log"
    echo "$FONT_PACKAGE installed, but $FONT_FILE is not in it (npm output above)"
    exit 1
  fi
  font_ok || { echo "$FONT_FILE does not have the pinned SHA-256 $FONT_SHA256"; exit 1; }
fi
