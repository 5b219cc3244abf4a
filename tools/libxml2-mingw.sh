#!/usr/bin/env bash
# libxml2 for the Windows build (mingw-w64, x86_64), which Debian does not package: built
# static from Debian's own source package, once per machine, into a cache outside any
# clone. Prints the folder it is in (include/libxml2, lib/libxml2.a) on its last line.
#   tools/libxml2-mingw.sh
# The cache is ${TAVREN_LIBXML2_CACHE:-/var/cache/tavren}/libxml2-mingw64-<Debian version>;
# a build there is reused as it is. The source comes from Debian's mirror through a private
# apt list of source lines (the machine's own apt sources stay as they are). Built without
# the network clients, compression and iconv: the sources are read from memory, and
# windows-1252 is read by Tavren's own table (verification/EncodageSource.cpp).
set -euo pipefail
cd "$(dirname "$0")/.."

say() { echo "libxml2-mingw : $*" >&2; }
die() { say "erreur : $*"; exit 1; }

cache=${TAVREN_LIBXML2_CACHE:-/var/cache/tavren}
hote=x86_64-w64-mingw32
miroir=http://deb.debian.org/debian
securite=http://deb.debian.org/debian-security
cle=/usr/share/keyrings/debian-archive-keyring.gpg

sudo=()
as_root() {
  if [ "$(id -u)" -ne 0 ] && [ ${#sudo[@]} -eq 0 ]; then
    command -v sudo >/dev/null || die "il faut être root ou disposer de sudo pour : $*"
    sudo=(sudo)
  fi
  "${sudo[@]}" "$@"
}

# A build already in the cache, the newest one: its folder.
deja=$(ls -d "$cache"/libxml2-mingw64-*/lib/libxml2.a 2>/dev/null | sort -V | tail -n 1 || true)
if [ -n "$deja" ] && [ -f "$(dirname "$(dirname "$deja")")/include/libxml2/libxml/parser.h" ]; then
  dirname "$(dirname "$deja")"
  exit 0
fi

command -v $hote-gcc >/dev/null || command -v $hote-gcc-posix >/dev/null ||
  die "$hote-gcc est introuvable (paquet gcc-mingw-w64-x86-64)"
command -v dpkg-source >/dev/null || die "dpkg-source est introuvable (paquet dpkg-dev)"
command -v autoreconf >/dev/null && command -v libtoolize >/dev/null ||
  die "autoreconf ou libtoolize est introuvable (paquets autoconf, automake, libtool)"

# apt on a private list of Debian's source lines for bookworm: the machine's list untouched.
apt_prive() {
  local dir=$cache/apt-sources-bookworm
  as_root mkdir -p "$dir/lists/partial" "$dir/cache/archives/partial"
  printf '%s\n' \
    "deb-src [signed-by=$cle] $miroir bookworm main" \
    "deb-src [signed-by=$cle] $miroir bookworm-updates main" \
    "deb-src [signed-by=$cle] $securite bookworm-security main" |
    as_root tee "$dir/sources.list" >/dev/null
  local cmd=$1; shift
  as_root "$cmd" -q -o APT::Sandbox::User=root -o Dir::Etc::SourceList="$dir/sources.list" \
    -o Dir::Etc::SourceParts=/dev/null -o Dir::State::Lists="$dir/lists" -o Dir::Cache="$dir/cache" "$@"
}

say "téléchargement de la source Debian de libxml2"
apt_prive apt-get update -qq >&2 || die "apt-get update (sources) a échoué"
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
(cd "$travail" && apt_prive apt-get source -qq libxml2 >&2) || die "la source de libxml2 n'a pas pu être téléchargée"
dsc=$(ls "$travail"/libxml2_*.dsc | head -n 1)
version=$(sed -n 's/^Version: *//p' "$dsc" | head -n 1)
[ -n "$version" ] || die "version de libxml2 illisible dans $dsc"
source=$(find "$travail" -mindepth 1 -maxdepth 1 -type d -name 'libxml2-*' | head -n 1)
[ -n "$source" ] || die "la source de libxml2 n'a pas été dépaquetée"
prefixe=$cache/libxml2-mingw64-${version//[:~+]/_}

say "construction de libxml2 $version pour $hote dans $prefixe"
cc=$hote-gcc
command -v $hote-gcc-posix >/dev/null && cc=$hote-gcc-posix
(
  cd "$source"
  # Debian's patches touch the automake files: the build system is made again from them,
  # as Debian's own build does.
  autoreconf -fi >&2
  ./configure -q --host=$hote --prefix="$travail/installe" CC=$cc \
    --without-python --without-http --without-ftp --without-lzma --without-zlib --without-iconv \
    --without-icu --without-readline --without-history --without-debug \
    --disable-shared --enable-static >&2
  nice -n 10 make -s -j2 libxml2.la >&2
  make -s install-libLTLIBRARIES >&2
  make -s -C include install >&2
) || die "la construction de libxml2 a échoué"
[ -f "$travail/installe/lib/libxml2.a" ] || die "libxml2.a n'a pas été produit"
as_root mkdir -p "$prefixe"
as_root cp -r "$travail/installe/include" "$travail/installe/lib" "$prefixe/"
echo "$prefixe"
