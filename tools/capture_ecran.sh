#!/usr/bin/env bash
# The screenshots of the software-centre entry and of the user's guide, made again from
# the real program:
#   tools/capture_ecran.sh [tavren] [dossier]
# starts Tavren (default build/tavren) under Xvfb on a small scenery fixture in a
# temporary home and Wine prefix, with a source file opened as "Ouvrir avec Tavren" does,
# and captures with ImageMagick's import, one after the other:
#   resources/captures/fenetre-principale.png  the main window, as it opens
#   docs/captures/options.png                   the Options window
#   docs/captures/echec.png                     a failed build's error box, details unfolded
#   docs/captures/journal.png                   the build journal after that build
# (under `dossier` instead of the source tree when one is given). The failing compiler is
# a script of the fixture standing for BGLComp.exe, added once the main window is taken.
# Needs xvfb, x11-utils, xdotool and imagemagick.
set -euo pipefail
cd "$(dirname "$0")/.."
programme=$(realpath "${1:-build/tavren}")
sortie=$(realpath -m "${2:-.}")
for outil in xvfb-run xwininfo xdotool import; do
  command -v "$outil" >/dev/null ||
    { echo "$outil manque (paquets xvfb, x11-utils, xdotool et imagemagick)." >&2; exit 1; }
done
[ -x "$programme" ] || { echo "Programme introuvable : $programme (./run ou ./test le construit)." >&2; exit 1; }

# A fixed folder, so that the paths the windows show are the same from one run to the next.
fixture=/tmp/tavren-captures
mkdir "$fixture" || { echo "$fixture existe : une autre capture est en cours, ou ce dossier est resté." >&2; exit 1; }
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
# What the compiler says of a source with a mistake, and no .bgl.
cat > "$fixture/compilateur" <<'FIN'
#!/bin/sh
echo "BGLComp - compilation de $1"
echo "Ligne 14, colonne 23 : attribut inconnu « hauteur » dans <SceneryObject>"
echo "Ligne 14 : erreur de validation, fichier non compilé"
exit 1
FIN
chmod +x "$fixture/compilateur"

export HOME="$fixture/home" WINEPREFIX="$fixture/prefix" XDG_CONFIG_HOME="$fixture/config" \
  XDG_STATE_HOME="$fixture/state" XDG_RUNTIME_DIR="$fixture/run" LANG=C.UTF-8
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$sortie/resources/captures" "$sortie/docs/captures"
# shellcheck disable=SC2016  # expanded by the inner shell, from its arguments
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  set -eu
  programme=$1 source=$2 sortie=$3 fixture=$4
  # The id of the shown window of that title, once there is one (within 20 s).
  fenetre_montree() {
    local id
    for _ in $(seq 1 100); do
      for id in $(xwininfo -root -tree | sed -n "s/^ *\(0x[0-9a-f]*\) \"$1\":.*/\1/p"); do
        if xwininfo -id "$id" | grep -q "Map State: IsViewable"; then echo "$id"; return; fi
      done
      sleep 0.2
    done
    echo "La fenêtre « $1 » ne s'"'"'est pas montrée." >&2
    return 1
  }
  # The window, once it has settled, into the image.
  capture() {
    sleep 1
    import -window "$1" "$2"
    echo "Capture : $2"
  }
  # Keys typed into the window, as a user types them.
  touches() {
    local fenetre=$1
    shift
    xdotool windowactivate --sync "$fenetre" 2>/dev/null || xdotool windowfocus --sync "$fenetre"
    xdotool key --clearmodifiers "$@"
  }
  "$programme" "$source" &
  tavren=$!
  trap "kill $tavren 2>/dev/null || true" EXIT

  principale=$(fenetre_montree Tavren)
  capture "$principale" "$sortie/resources/captures/fenetre-principale.png"

  # Options, through its button (where the main window'"'"'s layout puts it).
  xdotool mousemove --window "$principale" 406 419 click 1
  options=$(fenetre_montree Options)
  capture "$options" "$sortie/docs/captures/options.png"
  touches "$options" Escape

  # A failed build: its box, the details unfolded (the button after "OK"), then the journal.
  cp "$fixture/compilateur" "$fixture/drive_c/Scenes/Outils/BGLComp.exe"
  touches "$principale" F9
  boite=$(fenetre_montree Erreur)
  touches "$boite" Tab space
  capture "$boite" "$sortie/docs/captures/echec.png"
  touches "$boite" Escape
  touches "$principale" ctrl+j
  journal=$(fenetre_montree "Journal de compilation")
  capture "$journal" "$sortie/docs/captures/journal.png"
' capture "$programme" "C:\\Scenes\\Sources\\Tour_de_controle.xml" "$sortie" "$fixture"
