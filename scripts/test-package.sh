#!/usr/bin/env bash
# Builds the Debian package from a clean clone of the current commit, offline (the font
# from a local copy), installs it with dpkg, loads both plug-ins from where hosts look and
# removes it again. Needs root (or sudo) and dpkg, so it runs in `make test-hosts`, not in
# `make test`. A second clone in another folder builds the same commit again; the two
# builds' plug-ins must be the same bytes.
set -euo pipefail

cd "$(dirname "$0")/.."
source scripts/font.env
SUDO=()
[[ $(id -u) -eq 0 ]] || SUDO=(sudo)
JOBS=${JOBS:-$(nproc)}
work="$PWD/${BUILD:-build}-package"
rm -rf "$work" && mkdir -p "$work"
trap 'rm -rf "$work"' EXIT

# Step 1: two clean clones of this commit, each built offline against a copy of the font.
cp "$FONT_FILE" "$work/Jost_500Medium.ttf"
for side in a b; do
  git clone -q --no-local . "$work/$side/ostrel"
  git -C "$work/$side/ostrel" checkout -q "$(git rev-parse HEAD)"
  cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOSTREL_FONT_FILE="$work/Jost_500Medium.ttf" \
    -S "$work/$side/ostrel" -B "$work/$side/ostrel/build" >/dev/null
  cmake --build "$work/$side/ostrel/build" -j"$JOBS" --target install-plugins >"$work/$side/build.log" 2>&1 ||
    { cat "$work/$side/build.log"; exit 1; }
done

# Step 2: the same commit gave the same plug-ins.
for module in Ostrel.clap Ostrel.lv2/Ostrel.so Ostrel.lv2/Ostrel_ui.so Ostrel.lv2/Ostrel.ttl Ostrel.lv2/manifest.ttl; do
  if ! cmp -s "$work/a/ostrel/build/$module" "$work/b/ostrel/build/$module"; then
    echo "FAIL: two builds of one commit differ in $module"
    exit 1
  fi
done
echo "ok: two builds of $(git rev-parse --short HEAD) in different folders gave byte-identical plug-ins"

# Step 3: the package, its dependencies and its separate debug information.
build="$work/a/ostrel/build"
(cd "$build" && cpack >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
deb=$(compgen -G "$build/ostrel_*.deb" | head -1 || true)
[[ -n $deb ]] || { echo "FAIL: cpack made no package"; cat "$work/cpack.log"; exit 1; }
dbg=$(compgen -G "$build/ostrel-dbgsym_*.*deb" | head -1 || true)
# (Outputs are read whole before grep looks at them: grep -q leaving early would break the pipe.)
depends=$(dpkg-deb -f "$deb" Depends)
grep -q libcairo2 <<<"$depends" || { echo "FAIL: $deb names no library dependencies"; exit 1; }
debug_files=$([[ -n $dbg ]] && dpkg-deb -c "$dbg" || true)
grep -q '/usr/lib/debug/.build-id/' <<<"$debug_files" || { echo "FAIL: no debug package beside $deb"; exit 1; }
echo "ok: $(basename "$deb") depends on $(tr ',' '\n' <<<"$depends" | wc -l) packages; debug information in $(basename "$dbg")"

# Step 4: installed, both plug-ins load from the system's folders; then removed.
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "$deb" >/dev/null
trap '"${SUDO[@]}" dpkg -r ostrel >/dev/null; rm -rf "$work"' EXIT
sections=$(readelf -S /usr/lib/clap/Ostrel.clap)
grep -q '\.debug_info' <<<"$sections" && { echo "FAIL: Ostrel.clap is not stripped"; exit 1; }
info=$(orvane-host info /usr/lib/clap/Ostrel.clap)
grep -q labs.quenby.ostrel <<<"$info" || { echo "FAIL: orvane-host cannot load /usr/lib/clap/Ostrel.clap"; exit 1; }
lv2=$(env -u LV2_PATH lv2info urn:labs.quenby.ostrel)
grep -q /usr/lib/lv2/Ostrel.lv2/ <<<"$lv2" || { echo "FAIL: no LV2 host finds /usr/lib/lv2/Ostrel.lv2"; exit 1; }
man -w orvane-host >/dev/null || { echo "FAIL: no man page"; exit 1; }
echo "ok: the package installs /usr/lib/clap/Ostrel.clap, /usr/lib/lv2/Ostrel.lv2 and orvane-host(1); both load"
