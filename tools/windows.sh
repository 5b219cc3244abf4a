#!/usr/bin/env bash
# Tavren for Windows, in one command on a Debian machine:
#   tools/windows.sh
# installs what it needs (Debian 12, as root or with sudo), builds or reuses the Qt SDK for
# mingw-w64 (tools/qt-mingw-sdk.sh, cached outside the clone), cross-builds Tavren and its
# Windows tests into build-windows/, runs those tests under Wine (in a prefix of the build
# folder), and makes build-windows/tavren-<version>-windows-x86_64.zip, whose program is
# then started from the unpacked archive under Wine as a check, and the setup program
# build-windows/tavren-<version>-windows-x86_64-setup.exe (NSIS), installed, upgraded and
# uninstalled under Wine as a check. TAVREN_SDK_ARCHIVES names a folder holding a ready SDK
# archive (see tools/qt-mingw-sdk.sh).
# TAVREN_WINDOWS_SANS_TESTS=1 skips the tests (the package is still made).
#
#   tools/windows.sh --sans-qt
# builds and tests only the layers below the windows (platform, workspace, console: no Qt,
# hence no SDK) into build-windows-sans-qt/, in a few minutes: the platform layer's
# contract and the Windows-only cases under Wine. No program and no package.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
sans_qt=
if [ "${1:-}" = --sans-qt ]; then
  sans_qt=1
elif [ $# -gt 0 ]; then
  echo "usage : $0 [--sans-qt]" >&2
  exit 2
fi

# What the cross build adds to the Linux build's packages: the posix-thread mingw-w64
# compilers (the SDK's), GoogleTest's source, icotool for the program's icon, the 64-bit
# Wine that runs the tests, Xvfb for the package's window check, NSIS for the setup program,
# and make, dpkg-dev and the autotools for libxml2's cross build from its Debian source
# (tools/libxml2-mingw.sh).
windows_packages=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  make dpkg-dev autoconf automake libtool
  googletest icoutils librsvg2-bin wine64 xvfb xauth x11-utils nsis
  cmake ninja-build qt6-base-dev qt6-base-dev-tools qt6-translations-l10n
)
read -r -a missing <<< "$(tavren_missing "${windows_packages[@]}" | tr '\n' ' ')"
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installation des paquets : ${missing[*]}"
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# libxml2, which the source check reads with, static for mingw-w64: built once into the
# cache (tools/libxml2-mingw.sh), given to CMake by its files.
libxml2=$(tools/libxml2-mingw.sh | tail -n 1)
libxml2_options=(-DLIBXML2_INCLUDE_DIR="$libxml2/include/libxml2" -DLIBXML2_LIBRARY="$libxml2/lib/libxml2.a")

if [ -n "$sans_qt" ]; then
  build=build-windows-sans-qt
  if [ ! -f $build/build.ninja ]; then
    cmake -S . -B $build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVREN_TESTS=ON -DTAVREN_QT=OFF \
      -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_SYSTEM_PROCESSOR=x86_64 \
      -DCMAKE_C_COMPILER=x86_64-w64-mingw32-gcc-posix -DCMAKE_CXX_COMPILER=x86_64-w64-mingw32-g++-posix \
      -DCMAKE_RC_COMPILER=x86_64-w64-mingw32-windres "${libxml2_options[@]}"
  fi
else
  build=build-windows
  sdk=$(tools/qt-mingw-sdk.sh | tail -n 1)
  if [ ! -f $build/build.ninja ]; then
    cmake -S . -B $build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVREN_TESTS=ON \
      -DCMAKE_TOOLCHAIN_FILE="$sdk/lib/cmake/Qt6/qt.toolchain.cmake" "${libxml2_options[@]}"
  fi
fi
# A build folder made before the check existed learns where libxml2 is.
cmake -S . -B $build "${libxml2_options[@]}" >/dev/null
cmake --build $build -j "$(nproc)"

if [ "${TAVREN_WINDOWS_SANS_TESTS:-}" != 1 ]; then
  ctest --test-dir $build --output-on-failure -j "$(nproc)" --timeout 600
fi
if [ -z "$sans_qt" ]; then
  echo "Paquet Windows : $(ls $build/tavren-*-windows-x86_64.zip)"
  echo "Installateur Windows : $(ls $build/tavren-*-windows-x86_64-setup.exe)"
fi
