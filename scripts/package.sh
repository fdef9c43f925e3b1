#!/usr/bin/env bash
# Makes Kavro's two packages with CPack, building first what is missing or
# out of date (the release build in build/, the Windows builds through
# scripts/build-windows.sh):
#
#   build/packages/kavro_VERSION_amd64.deb
#       the Linux build, installed under /usr: bin/kavro,
#       bin/kavro_list_resources, lib/kavro/ (the module and the platform
#       library), the manual page and the documents
#   build-windows/x86_64/packages/kavro-VERSION-win64.zip
#       kavro.exe and kavro_list_resources.exe with the 64-bit module beside
#       them, the 32-bit module for real hosts in 32-bit/, the documents in doc/
#
# Prints the two packages' paths, one a line, last. Needs what
# scripts/setup.sh installs.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$KAVRO_ROOT"

build_release
bash scripts/build-windows.sh

# make_package BUILD: CPack's package of BUILD, made afresh in BUILD/packages.
make_package() {
  rm -rf "$1/packages"
  cpack --config "$1/CPackConfig.cmake" >"$1/cpack.log" || {
    echo "package.sh: CPack failed for $1 (its output: $1/cpack.log)" >&2
    tail -n 20 "$1/cpack.log" >&2
    return 1
  }
}

make_package build
make_package build-windows/x86_64
echo "package.sh: made"
ls build/packages/*.deb build-windows/x86_64/packages/*.zip
