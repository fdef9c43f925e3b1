#!/usr/bin/env bash
# Builds every Windows artefact of Kavro into build-windows/, cross-compiling
# with MinGW-w64 (installed when missing; run as root on a fresh machine):
#
#   build-windows/i686/plugin/kavro.dll      the module, 32-bit: what real hosts load
#   build-windows/i686/app/kavro.exe         the kavro command (host included), 32-bit
#   build-windows/i686/app/kavro_list_resources.exe
#   build-windows/x86_64/plugin/kavro.dll    the module, 64-bit
#   build-windows/x86_64/app/kavro.exe       the kavro command, 64-bit
#   build-windows/x86_64/app/kavro_list_resources.exe
#
# Every program and DLL carries its C and C++ runtime inside. Needs what
# scripts/setup.sh installs besides (CMake, Ninja, llvm-rc, the header-only
# libraries).
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$KAVRO_ROOT"

install_missing_packages build-windows.sh \
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix \
  binutils-mingw-w64-i686 binutils-mingw-w64-x86-64

# build_windows ARCH CMAKE-OPTION...: configures and builds one target.
build_windows() {
  local arch="$1"
  shift
  cmake -S . -B "build-windows/$arch" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="cmake/mingw-$arch.cmake" \
    -DKAVRO_TESTS=OFF -DKAVRO_BENCHMARKS=OFF "$@"
  cmake --build "build-windows/$arch" -j2
}

# Each: the module, the host and the command, which run the module under Wine
# here. The 32-bit module is the one real hosts load.
build_windows i686
build_windows x86_64

echo "build-windows.sh: built"
for arch in i686 x86_64; do
  for artefact in plugin/kavro.dll app/kavro.exe app/kavro_list_resources.exe; do
    echo "  build-windows/$arch/$artefact"
  done
done
