#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the .deb with cpack, installs it with apt-get, checks that the installed game draws the
# main menu from another folder, checks the desktop files, and removes the package again.
# Without an argument it first builds the game as Debian's packaging would (build type None,
# the flags of dpkg-buildflags, no tests) in build-package/; with BUILD_DIR it packages that
# existing build (CI packages the default build it has just tested). Needs root (or sudo).
# Usage: scripts/check-package.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
if [ $# -ge 1 ]; then
  build=$(cd "$1" && pwd)
else
  build="$root/build-package"
  eval "$(dpkg-buildflags --export=sh)"
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None -DBUILD_TESTING=OFF -DFIFTYUP_BUILD_BENCH=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr
  cmake --build "$build" -j "${JOBS:-$(nproc)}"
fi
rm -f "$build"/fifty-up_*.deb
(cd "$build" && cpack -G DEB)
deb=$(ls "$build"/fifty-up_*.deb)
dpkg-deb --info "$deb" | sed -n '/Package:/,$p'

$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb"
trap '$SUDO env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq fifty-up' EXIT

# From a folder far from the source tree, with a home of its own.
run=$(mktemp -d)
(cd "$run" && HOME="$run" XDG_DATA_HOME="$run/data" SDL_AUDIODRIVER=dummy \
  /usr/bin/fifty-up --headless --frames 400 --screenshot menu.png)
python3 "$root/scripts/png-lit-share.py" "$run/menu.png" 0.5
rm -rf "$run"

desktop-file-validate /usr/share/applications/fifty-up.desktop
appstreamcli validate --no-net /usr/share/metainfo/*.metainfo.xml
man -l /usr/share/man/man6/fifty-up.6 > /dev/null
for size in 16 22 24 32 48 64 128 256 512; do
  test -f "/usr/share/icons/hicolor/${size}x${size}/apps/fifty-up.png"
done
test -f /usr/share/icons/hicolor/scalable/apps/fifty-up.svg
test -f /usr/share/doc/fifty-up/copyright

$SUDO env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq fifty-up
trap - EXIT
if [ -e /usr/bin/fifty-up ] || [ -e /usr/share/fifty-up ]; then
  echo "check-package: files left behind after removal" >&2
  exit 1
fi
echo "check-package: $(basename "$deb") installs, draws the main menu and removes cleanly"
