#!/bin/sh
# Runs one Windows test program of the cross build under Wine: the emulator ctest and
# GoogleTest's discovery put in front of each (CMAKE_CROSSCOMPILING_EMULATOR).
#   wine_run.sh PREFIX DLL_FOLDERS PROGRAM.exe [ARGUMENTS...]
# PREFIX is the build folder's own Wine prefix, made on first use (under a lock, since
# ctest starts several programs at once); DLL_FOLDERS (':'-separated POSIX folders) is
# where the Qt and mingw DLLs are found. Qt's display is chosen by argument
# (-platform offscreen), since QT_ variables do not reach the Windows process.
set -eu
prefix=$1 dlls=$2
shift 2
loader=/usr/lib/wine/wine64
[ -x "$loader" ] || loader=$(command -v wine64 || command -v wine)
server=$(dirname "$loader")/wineserver
[ -x "$server" ] || server=$(command -v wineserver || true)
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$(dirname "$prefix")"
(
  flock 9
  if [ ! -f "$prefix/system.reg" ]; then
    rm -rf "$prefix"
    "$loader" wineboot.exe --init >/dev/null 2>&1 || true
    [ -n "$server" ] && "$server" -w
  fi
) 9>"$prefix.lock"
# Wine's own path list takes Windows paths: Z: is the POSIX root in every prefix.
winepath=
old_ifs=$IFS
IFS=':'
for folder in $dlls; do
  winepath="${winepath:+$winepath;}Z:$(printf '%s' "$folder" | tr '/' '\\')"
done
IFS=$old_ifs
export WINEPATH="$winepath"
exec "$loader" "$@"
