#!/bin/sh
# The Debian package as a distribution would check it: made by CPack from this build
# folder (into a temporary folder, so a package made by hand is left alone), its
# contents and fields, desktop-file-validate on the desktop entry, appstreamcli on the
# software-centre entry, lintian without errors, and the unpacked program's --version.
#   paquet_test.sh <build folder> <version> <AppStream id>
# Exits 77 (skipped) when a tool is missing; ./test installs them all.
set -eu
construction=$1
version=$2
id=$3

manque=""
for outil in cpack dpkg-deb dpkg-shlibdeps file desktop-file-validate appstreamcli lintian; do
  command -v "$outil" >/dev/null 2>&1 || manque="$manque $outil"
done
if [ -n "$manque" ]; then
  echo "Test du paquet sauté, outils absents :$manque (./test les installe)."
  exit 77
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
echecs=0
echec() {
  echo "ÉCHEC : $*"
  echecs=$((echecs + 1))
}

cd "$construction"
if ! cpack -G DEB -B "$tmp/cpack" >"$tmp/cpack.log" 2>&1; then
  cat "$tmp/cpack.log"
  echo "ÉCHEC : cpack n'a pas fait le paquet"
  exit 1
fi
deb="$tmp/cpack/tavren_${version}_$(dpkg --print-architecture).deb"
if [ ! -f "$deb" ]; then
  ls -l "$tmp/cpack"
  echo "ÉCHEC : pas de paquet nommé $(basename "$deb")"
  exit 1
fi
echo "Paquet : $(basename "$deb")"

# Fields: name and version, library dependencies computed by dpkg-shlibdeps, Wine recommended.
champ() { dpkg-deb -f "$deb" "$1"; }
[ "$(champ Package)" = tavren ] || echec "Package: $(champ Package)"
[ "$(champ Version)" = "$version" ] || echec "Version: $(champ Version), attendu $version"
dependances=$(champ Depends)
for bibliotheque in libc6 libstdc++6 libqt6core6 libqt6widgets6 libqt6svg6 libqt6network6; do
  echo "$dependances" | grep -q "$bibliotheque (>= " || echec "Depends sans $bibliotheque calculée : $dependances"
done
recommandes=$(champ Recommends | tr ',' '\n' | sed 's/^ *//; s/ .*//')
for paquet in wine wine32; do
  echo "$recommandes" | grep -qx "$paquet" || echec "Recommends sans $paquet : $(champ Recommends)"
done

# Contents.
racine="$tmp/racine"
dpkg-deb -x "$deb" "$racine"
metainfo="$racine/usr/share/metainfo/$id.metainfo.xml"
bureau="$racine/usr/share/applications/tavren.desktop"
for fichier in usr/bin/tavren usr/share/applications/tavren.desktop "usr/share/metainfo/$id.metainfo.xml" \
    usr/share/man/man1/tavren.1.gz usr/share/doc/tavren/copyright usr/share/doc/tavren/changelog.gz \
    usr/share/icons/hicolor/scalable/apps/tavren.svg; do
  [ -f "$racine/$fichier" ] || echec "le paquet n'a pas /$fichier"
done
for taille in 16 22 24 32 48 64 128 256; do
  icone="usr/share/icons/hicolor/${taille}x${taille}/apps/tavren.png"
  file -b "$racine/$icone" | grep -q "^PNG image data, $taille x $taille," ||
    echec "/$icone n'est pas une image PNG de $taille x $taille : $(file -b "$racine/$icone" 2>&1)"
done
grep -qx 'MimeType=application/xml;text/xml;' "$bureau" || echec "l'entrée de bureau ne déclare pas le type XML"
grep -q "^Exec=tavren %f$" "$bureau" || echec "l'entrée de bureau ne passe pas le fichier à tavren"
grep -q "<release version=\"$version\"" "$metainfo" || echec "la version $version manque aux versions de $id.metainfo.xml"
gzip -dc "$racine/usr/share/man/man1/tavren.1.gz" | grep -q "^\.TH TAVREN 1 .*\"Tavren $version\"" ||
  echec "la page de manuel ne porte pas la version $version"

# The validators a distribution runs.
echo "--- desktop-file-validate"
desktop-file-validate "$bureau" || echec "desktop-file-validate"
echo "--- appstreamcli validate --no-net"
appstreamcli validate --no-net "$metainfo" || echec "appstreamcli validate"
echo "--- lintian"
if lintian --fail-on error "$deb" >"$tmp/lintian.log" 2>&1; then
  resultat=0
else
  resultat=$?
fi
cat "$tmp/lintian.log"
[ "$resultat" -eq 0 ] || echec "lintian a échoué ($resultat)"
! grep -q '^E: ' "$tmp/lintian.log" || echec "lintian signale des erreurs"

# The unpacked program runs.
echo "--- tavren --version"
sortie=$(QT_QPA_PLATFORM=offscreen "$racine/usr/bin/tavren" --version) || echec "tavren --version a échoué"
[ "$sortie" = "Tavren $version" ] || echec "tavren --version : « $sortie », attendu « Tavren $version »"
echo "$sortie"

if [ "$echecs" -ne 0 ]; then
  echo "$echecs échec(s)."
  exit 1
fi
echo "Paquet conforme."
