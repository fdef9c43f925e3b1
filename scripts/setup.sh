#!/usr/bin/env bash
# Installs what building, testing and running Kavro needs on a Debian 12
# machine, and the Node packages of web/. Run as root. Packages already
# installed are left alone, so on a ready machine this does nothing.
set -euo pipefail

packages=(
  cmake ninja-build g++                      # compiler and build tools
  googletest libgtest-dev libgmock-dev       # tests
  libbenchmark-dev                           # benchmarks
  nlohmann-json3-dev libcli11-dev            # JSON output, command line
  librapidxml-dev                            # reads SVG files (header only, so the WebAssembly build has it too)
  libxml2-dev                                # reads the SVG output back in tests
  llvm                                       # llvm-rc: compiles the module's resources
  binutils                                   # objcopy: puts the resources into the module
  clang-format                               # format check
  clang libclang-rt-14-dev                   # the fuzz targets: clang, libFuzzer and its sanitizers
  python3                                    # icon and cursor generator, its check
  librsvg2-bin                               # rsvg-convert: pictures of the demo output
  inkscape                                   # opens the SVG output in a test, as an editor would
  emscripten nodejs                          # the WebAssembly build, and Node to run it
  chromium                                   # the browser the page's tests drive
  help2man                                   # the kavro manual page, made of its --help
  time                                       # /usr/bin/time: wall time and peak memory in bench/write_outputs.sh
  dpkg-dev file                              # the Debian package: dpkg-shlibdeps finds its dependencies
)

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing_packages setup.sh "${packages[@]}"

# The browser tests' Node packages, exactly as web/package-lock.json pins
# them. npm keeps a copy of the lock it installed in node_modules; a lock
# changed since then installs them afresh.
web="$KAVRO_ROOT/web"
if [[ ! -f $web/node_modules/.package-lock.json || $web/package-lock.json -nt $web/node_modules/.package-lock.json ]]; then
  echo "setup.sh: installing the Node packages of web/"
  npm ci --prefix "$web" --no-audit --no-fund
fi
