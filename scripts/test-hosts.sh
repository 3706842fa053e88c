#!/usr/bin/env bash
# The checks of the built plug-ins in real hosts, outside `make test`: jalv (console and its
# GTK window embedding the editor) and Ardour 7 without its GUI (ardour7-lua), both on a
# private JACK server with the dummy driver, under a virtual X server for the editor; then
# the Debian package (scripts/test-package.sh). Installs the hosts it needs.
set -euo pipefail

cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
JOBS=${JOBS:-$(nproc)}
TOOLS=(jalv ardour jackd2 xvfb xauth xdotool x11-utils)
missing=()
for p in "${TOOLS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=()
  [[ $(id -u) -eq 0 ]] || SUDO=(sudo)
  echo "Installing: ${missing[*]}"
  "${SUDO[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
  DEBIAN_FRONTEND=noninteractive "${SUDO[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
    --no-install-recommends "${missing[@]}" >/dev/null
fi

cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo -S . -B "$BUILD" >/dev/null
cmake --build "$BUILD" -j"$JOBS" --target Ostrel_lv2 Ostrel orvane-host >/dev/null
work=$(mktemp -d /tmp/ostrel-hosts.XXXXXX)
mkdir -p "$work/lv2"
cp -r "$BUILD/Ostrel.lv2" "$work/lv2/"
export LV2_PATH="$work/lv2" JACK_DEFAULT_SERVER="ostrel-hosts-$$" JACK_NO_AUDIO_RESERVATION=1
jackd -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 512 >"$work/jackd.log" 2>&1 &
jack=$!
trap 'kill $jack 2>/dev/null; wait $jack 2>/dev/null; rm -rf "$work"' EXIT
sleep 2

# Step 1: jalv loads it, takes a value and reads a saved state back: a state folder as LV2
# hosts write one, holding the ports and the blob of a CLAP render's saved state.
"$BUILD/orvane-host" demo-signal "$work/dry.wav" >/dev/null
"$BUILD/orvane-host" render "$BUILD/Ostrel.clap" "$work/dry.wav" "$work/wet.wav" --set "Bit Depth=5" \
  --set Stereo=0 --state-out "$work/clap.state" >/dev/null
mkdir -p "$work/state"
cat >"$work/state/manifest.ttl" <<TTL
@prefix lv2: <http://lv2plug.in/ns/lv2core#> .
@prefix pset: <http://lv2plug.in/ns/ext/presets#> .
@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .
<state.ttl> a pset:Preset ; lv2:appliesTo <urn:labs.quenby.ostrel> ; rdfs:seeAlso <state.ttl> .
TTL
cat >"$work/state/state.ttl" <<TTL
@prefix lv2: <http://lv2plug.in/ns/lv2core#> .
@prefix pset: <http://lv2plug.in/ns/ext/presets#> .
@prefix state: <http://lv2plug.in/ns/ext/state#> .
@prefix xsd: <http://www.w3.org/2001/XMLSchema#> .
<> a pset:Preset ; lv2:appliesTo <urn:labs.quenby.ostrel> ;
  lv2:port [ lv2:symbol "bit_depth" ; pset:value 5.0 ] , [ lv2:symbol "stereo" ; pset:value 0.0 ] ;
  state:state [ <urn:labs.quenby.ostrel#state> "$(base64 -w0 "$work/clap.state")"^^xsd:base64Binary ] .
TTL
controls=$( (sleep 2; echo "set mix 40"; echo controls; sleep 1) | timeout 20 jalv -l "$work/state" urn:labs.quenby.ostrel 2>&1)
for want in "bit_depth = 5.000000" "stereo = 0.000000" "mix = 40.000000"; do
  grep -q "$want" <<<"$controls" || { echo "FAIL: jalv shows no '$want':"; echo "$controls"; exit 1; }
done
echo "ok: jalv loads Ostrel.lv2, restores a saved state (Bit Depth 5, Stereo Mono) and takes Mix 40"

# Step 2: jalv's GTK window embeds the editor, at the faceplate's size.
cat >"$work/gtk.sh" <<'SH'
jalv.gtk3 urn:labs.quenby.ostrel >"$1/gtk.log" 2>&1 &
pid=$!
for _ in $(seq 50); do
  xwininfo -root -tree | grep -q '"Ostrel": ()  1290x150' && break
  sleep 0.2
done
xwininfo -root -tree >"$1/tree.txt"
kill $pid
SH
timeout 60 xvfb-run -a -s "-screen 0 2800x1000x24" bash "$work/gtk.sh" "$work"
grep -q '"Ostrel": ()  1290x150' "$work/tree.txt" || { echo "FAIL: no editor in jalv.gtk3's window:"; cat "$work/tree.txt" "$work/gtk.log"; exit 1; }
echo "ok: jalv.gtk3 embeds the editor (1290x150) in its window"

# Step 3: Ardour 7 without its GUI.
mkdir -p "$work/export"
OSTREL_SESSION="$work/session" OSTREL_EXPORT="$work/export" timeout 120 ardour7-lua scripts/hosts/ardour_session.lua \
  >"$work/ardour.log" 2>&1 || true
grep -q '^ok:' "$work/ardour.log" || { echo "FAIL: Ardour:"; cat "$work/ardour.log"; exit 1; }
grep '^ok:' "$work/ardour.log"
grep -rq 'urn:labs.quenby.ostrel#state' "$work/session/plugins" || { echo "FAIL: Ardour saved no Ostrel state"; exit 1; }
peak=$(python3 scripts/hosts/peak.py "$work"/export/*.wav)
python3 -c "import sys; sys.exit(0 if float('$peak') > 0 else 1)" || { echo "FAIL: Ardour's export is silent"; exit 1; }
echo "ok: Ardour saved Ostrel's state blob with the session; its export through Ostrel peaks at $peak"

# Step 4: the package.
scripts/test-package.sh
