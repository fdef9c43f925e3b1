#!/usr/bin/env bash
# Builds Kavro for WebAssembly into build-wasm/ with Debian's Emscripten
# (installed when missing; run as root on a fresh machine):
#
#   build-wasm/app/kavro.js, kavro.wasm     the kavro command (host included),
#                                           the main module, run with Node
#   build-wasm/app/kavro_list_resources.js  lists a module's resources
#   build-wasm/plugin/kavro.wasm            the module, a side module that the
#                                           host loads at run time, with its
#                                           resources in a custom section
#
# Needs what scripts/setup.sh installs besides (CMake, Ninja, llvm-rc, the
# header-only libraries).
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$KAVRO_ROOT"

install_missing_packages build-wasm.sh emscripten nodejs
use_emscripten

emcmake cmake -S . -B build-wasm -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DKAVRO_TESTS=OFF -DKAVRO_BENCHMARKS=OFF
cmake --build build-wasm -j2

echo "build-wasm.sh: built"
for artefact in app/kavro.js app/kavro_list_resources.js plugin/kavro.wasm; do
  echo "  build-wasm/$artefact"
done
