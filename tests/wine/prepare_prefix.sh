#!/bin/sh
# Makes the Wine prefix that the tests run their Windows stand-ins in: once per build
# folder, since a new prefix takes Wine several seconds to fill in.
set -eu
prefix=$1
[ -f "$prefix/system.reg" ] && exit 0

# The 64-bit loader itself: a launcher that tries its 32-bit twin first fails where
# the kernel cannot run 32-bit code.
loader=/usr/lib/wine/wine64
[ -x "$loader" ] || loader=$(command -v wine64 || command -v wine || true)
if [ -z "$loader" ]; then
  echo "Wine is not installed: the tests of the Windows stand-ins will be skipped."
  exit 0
fi
server=$(dirname "$loader")/wineserver
[ -x "$server" ] || server=$(command -v wineserver || true)

export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
rm -rf "$prefix"
"$loader" wineboot.exe --init >/dev/null 2>&1 || true
# The registry reaches the disk when the server ends.
[ -n "$server" ] && "$server" -w
if [ ! -f "$prefix/system.reg" ]; then
  echo "Wine could not make its prefix in $prefix" >&2
  exit 1
fi
echo "Wine prefix ready: $prefix"
