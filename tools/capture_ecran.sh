#!/usr/bin/env bash
# The screenshot of the software-centre entry, made again from the real program:
#   tools/capture_ecran.sh [tavren] [image]
# starts Tavren (default build/tavren) under Xvfb on a small scenery fixture in a
# temporary home and Wine prefix, with a source file opened as "Ouvrir avec Tavren" does,
# and captures its window with ImageMagick's import into the image (default
# resources/captures/fenetre-principale.png). Needs xvfb, x11-utils and imagemagick.
set -euo pipefail
cd "$(dirname "$0")/.."
programme=$(realpath "${1:-build/tavren}")
image=$(realpath -m "${2:-resources/captures/fenetre-principale.png}")
for outil in xvfb-run xwininfo import; do
  command -v "$outil" >/dev/null || { echo "$outil manque (paquets xvfb, x11-utils et imagemagick)." >&2; exit 1; }
done
[ -x "$programme" ] || { echo "Programme introuvable : $programme (./run ou ./test le construit)." >&2; exit 1; }

fixture=$(mktemp -d)
trap 'rm -rf "$fixture"' EXIT
# Drive C: with the sources, drive D: with the simulator's scenery folders.
mkdir -p "$fixture/prefix/dosdevices" "$fixture/config" "$fixture/home" \
  "$fixture/drive_c/Scenes/Sources" "$fixture/drive_c/Scenes/Outils" \
  "$fixture/drive_d/FS2004/Addon Scenery/Lyon Bron/scenery" "$fixture/drive_d/FS2004/Addon Scenery/Lyon Bron/texture" \
  "$fixture/drive_d/FS2004/Addon Scenery/Annecy"
ln -s "$fixture/drive_c" "$fixture/prefix/dosdevices/c:"
ln -s "$fixture/drive_d" "$fixture/prefix/dosdevices/d:"
for source in Aérogare Balisage Hangars Parking Tour_de_controle Végétation; do
  printf '<?xml version="1.0"?>\n<FSData version="9.0"/>\n' > "$fixture/drive_c/Scenes/Sources/$source.xml"
done
printf '[Dossiers]\r\nSource=C:\\Scenes\\Sources\r\nDestination=D:\\FS2004\\Addon Scenery\\Lyon Bron\\scenery\r\nBGLComp=C:\\Scenes\\Outils\r\n[Execute]\r\nCompile=1\r\nCopie=1\r\n' \
  > "$fixture/config/Tavren.ini"

export HOME="$fixture/home" WINEPREFIX="$fixture/prefix" XDG_CONFIG_HOME="$fixture/config" \
  XDG_STATE_HOME="$fixture/state" XDG_RUNTIME_DIR="$fixture/run" LANG=C.UTF-8
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$(dirname "$image")"
# shellcheck disable=SC2016  # expanded by the inner shell, from its arguments
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  set -eu
  # The id of the shown window titled Tavren, once there is one.
  fenetre_montree() {
    local id
    for id in $(xwininfo -root -tree | sed -n "s/^ *\(0x[0-9a-f]*\) \"Tavren\":.*/\1/p"); do
      if xwininfo -id "$id" | grep -q "Map State: IsViewable"; then echo "$id"; return; fi
    done
  }
  "$1" "$2" &
  tavren=$!
  fenetre=""
  for _ in $(seq 1 100); do
    fenetre=$(fenetre_montree)
    [ -n "$fenetre" ] && break
    sleep 0.2
  done
  [ -n "$fenetre" ] || { echo "La fenêtre de Tavren ne s'"'"'est pas montrée." >&2; kill "$tavren"; exit 1; }
  sleep 1
  import -window "$fenetre" "$3"
  kill "$tavren"
' capture "$programme" "C:\\Scenes\\Sources\\Tour_de_controle.xml" "$image"
echo "Capture : $image"
