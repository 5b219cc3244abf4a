#!/bin/bash
# tavren.exe --compiler from a console, as a user runs it on Windows: a batch of two
# sources with the compiler stand-in as BGLComp.exe, one building (its name accented, its
# folders with blanks), one failing. Checks what is printed, the exit status, that the
# source name reached the compiler as one argument, and the copy.
#   compilation_console_test.sh WINE_RUN PREFIX DLL_FOLDERS TAVREN.EXE STANDIN.EXE
set -eu
wine_run=$1 prefix=$2 dlls=$3 tavren=$4 standin=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/Comp" "$work/Mes sources" "$work/Sortie Scn"
cp "$standin" "$work/Comp/BGLComp.exe"
echo "<ok/>" > "$work/Mes sources/Tour été.xml"
echo "<echec/>" > "$work/Mes sources/Raté.xml"
# The folder through Wine's Z: drive, which is the POSIX root in every prefix.
win=$(printf 'Z:%s' "$work" | tr '/' '\\')

status=0
printed=$(sh "$wine_run" "$prefix" "$dlls" "$tavren" --compiler --bglcomp "$win\\Comp" \
  --copier "$win\\Sortie Scn" "$win\\Mes sources\\Tour été.xml" "$win\\Mes sources\\Raté.xml" 2>&1) \
  || status=$?
printed=$(printf '%s\n' "$printed" | tr -d '\r')
fail() { echo "$1" >&2; printf 'Sortie :\n%s\n' "$printed" >&2; exit 1; }

[ "$status" -eq 1 ] || fail "code de sortie $status au lieu de 1 (un des deux fichiers échoue)"
grep -qF "$win\\Mes sources\\Tour été.xml : Créé et Copié" <<< "$printed" || fail "la réussite n'est pas annoncée"
grep -qF "Compilation non réussie : BGLComp.exe s'est terminé sans produire Raté.bgl (code 1)" <<< "$printed" \
  || fail "l'échec n'est pas annoncé"
bgl="$work/Sortie Scn/Tour été.bgl"
[ -f "$bgl" ] || fail "Tour été.bgl n'a pas été copié"
grep -qx 'argc=1' "$bgl" || fail "le compilateur n'a pas reçu un seul argument"
grep -qx 'argument=Tour été.xml' "$bgl" || fail "le compilateur n'a pas reçu le nom du fichier"
[ ! -e "$work/Sortie Scn/Raté.bgl" ] || fail "un .bgl a été copié pour l'échec"
echo "Compilation en ligne de commande vérifiée"
