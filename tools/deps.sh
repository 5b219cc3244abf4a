# Installs the Debian packages the build, the tests and the program need, once.
# Sourced by ./run and ./test.
#
# Wine runs the compiler, a Windows program. The real BGLComp.exe is 32-bit: on amd64
# that takes Debian's i386 architecture and wine32:i386 besides wine and wine64. Set
# TAVREN_SANS_WINE=1 to leave Wine alone (a Wine installed some other way is used as
# it is, found on PATH).
tavren_packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-svg-dev qt6-translations-l10n qt6-qpa-plugins
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation2 fonts-dejavu-core
  xvfb xauth
  librsvg2-bin dpkg-dev file
  libxml2-dev
)
# libxml2-dev reads and validates the sources before a build (verification/).
# librsvg2-bin draws the icon's PNG sizes; dpkg-dev and file let CPack compute the
# package's library dependencies (cmake --build build --target package).
# The tests add the cross compilers of the compiler's Windows stand-ins (run under Wine),
# the tools a distribution checks the package with (xdg-mime reads the MIME database
# through File::MimeInfo outside a desktop), clang with its sanitizer and libFuzzer
# runtimes for the fuzz targets (tools/fuzz.sh), and clang-format for the style check
# (tools/verifie_format.sh), the session bus the desktop notifications' test starts
# (dbus-daemon), and xmllint, what the source check's benchmark measures itself against
# (bench/source_check_bench.cpp).
tavren_test_packages=(
  gcc-mingw-w64-i686 gcc-mingw-w64-x86-64
  desktop-file-utils appstream lintian
  shared-mime-info xdg-utils libfile-mimeinfo-perl
  clang-14 libclang-rt-14-dev
  clang-format
  dbus-daemon
  libxml2-utils
)

tavren_wine_packages() {
  [ "${TAVREN_SANS_WINE:-}" = 1 ] && return 0
  if [ "$(dpkg --print-architecture)" = amd64 ]; then
    echo wine wine64 wine32:i386
  else
    echo wine
  fi
}

tavren_missing() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || echo "$p"
  done
}

# `tavren_install_packages` for running Tavren, `tavren_install_packages test` for the tests too.
tavren_install_packages() {
  local wanted=("${tavren_packages[@]}")
  local wine
  read -r -a wine <<< "$(tavren_wine_packages)"
  wanted+=("${wine[@]}")
  [ "${1:-}" = test ] && wanted+=("${tavren_test_packages[@]}")
  local missing
  read -r -a missing <<< "$(tavren_missing "${wanted[@]}" | tr '\n' ' ')"
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installation des paquets : ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  local p
  for p in "${missing[@]}"; do
    if [[ $p == *:i386 ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
      echo "Ajout de l'architecture i386 (programmes Windows 32 bits sous Wine)"
      "${sudo[@]}" dpkg --add-architecture i386
      break
    fi
  done
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

tavren_configure_and_build() {
  local dir=$1; shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S . -B "$dir" -G Ninja "$@"
  fi
  cmake --build "$dir" -j "$(nproc)"
}
