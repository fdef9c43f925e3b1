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
  librsvg2-bin                               # rsvg-convert: pictures of the demo output and of the art corpus
  librsvg2-dev                               # kavro run --png: renders the SVG it writes (Linux builds)
  inkscape                                   # opens the SVG output in a test, as an editor would; its share folder is art of the corpus
  adwaita-icon-theme                         # SVG icons of the art corpus (scripts/art-corpus/)
  python3-pil python3-numpy                  # the art corpus check: reads and compares its pictures
  emscripten nodejs                          # the WebAssembly build, and Node to run it
  chromium                                   # the browser the page's tests drive
  help2man                                   # the kavro manual page, made of its --help
  time                                       # /usr/bin/time: wall time and peak memory in bench/write_outputs.sh
  dpkg-dev file                              # the Debian package: dpkg-shlibdeps finds its dependencies
)

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing_packages setup.sh "${packages[@]}"

# --- 32-bit Windows programs ---------------------------------------------------
# The module real hosts load is a 32-bit DLL, and the tests run it under
# Debian's 32-bit Wine. The kernel of our machines runs no 32-bit programs:
# qemu's user-mode i386 emulator runs them, in its 10.x version from the
# release's backports suite (bookworm's own 7.2 is far too slow, and
# crashes). Wine starts its loader anew for itself and for every process it
# makes, so the kernel must hand every i386 program to the emulator: binfmt_misc
# does that where the machine lets root register it; otherwise a wrapper in
# the place of Wine's preloader, which Wine starts its loader through, runs
# the loader under the emulator. On a machine where none of this can be done,
# one line says why and the 32-bit runs of the Windows checks are skipped
# (reported as such, and a failure under CI).

wine32_packages=(wine64 wine32:i386 libwine:i386)
# The i386 ELF header that binfmt_misc hands to the emulator: 32-bit,
# little-endian, an executable or a shared object, machine 3 (i386).
qemu_i386_magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
qemu_i386_mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
# Installs the i386 architecture and the emulator from the backports suite,
# whose apt source backports_source.py makes from the machine's own sources;
# sets `reason` and fails when it cannot.
install_qemu() {
  local codename backports sources=/etc/apt/sources.list.d/kavro-backports.sources
  codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"
  if [[ -z $codename ]]; then
    reason="/etc/os-release names no Debian release"
    return 1
  fi
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    echo "setup.sh: adding the i386 architecture"
    dpkg --add-architecture i386 || {
      reason="dpkg cannot add the i386 architecture"
      return 1
    }
  fi
  backports="$(python3 "$KAVRO_ROOT/scripts/backports_source.py" "$codename" 2>&1)" || {
    reason="$backports"
    return 1
  }
  if [[ -n $backports ]]; then
    echo "setup.sh: adding the apt source $sources:"
    sed 's/^/  /' <<<"$backports"
    printf '%s' "$backports" >"$sources" || {
      reason="cannot write $sources"
      return 1
    }
  fi
  echo "setup.sh: installing qemu-user from $codename-backports"
  DEBIAN_FRONTEND=noninteractive apt-get update </dev/null &&
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
      -t "$codename-backports" qemu-user </dev/null || {
    reason="apt-get could not install qemu-user from $codename-backports"
    return 1
  }
  qemu_is_recent || {
    reason="$("$qemu_i386" --version 2>&1 | head -n 1) is installed; 32-bit Wine needs 10 or later"
    return 1
  }
}

# Registers the emulator for i386 programs with binfmt_misc, mounting it
# first when it is not. The F flag opens the emulator now, so that it serves
# programs in any mount namespace.
register_qemu_binfmt() {
  local binfmt=/proc/sys/fs/binfmt_misc
  if [[ ! -f $binfmt/register ]]; then
    mount -t binfmt_misc binfmt_misc "$binfmt" 2>/dev/null || return 1
  fi
  # An entry that hands i386 programs to another emulator goes.
  if [[ -f $binfmt/$qemu_binfmt_entry ]] && ! grep -qx "interpreter $qemu_i386" "$binfmt/$qemu_binfmt_entry"; then
    echo -1 >"$binfmt/$qemu_binfmt_entry" 2>/dev/null || return 1
  fi
  if [[ ! -f $binfmt/$qemu_binfmt_entry ]]; then
    echo "setup.sh: registering $qemu_i386 with binfmt_misc for i386 programs"
    printf ':%s:M::%s:%s:%s:F' "$qemu_binfmt_entry" "$qemu_i386_magic" "$qemu_i386_mask" \
      "$qemu_i386" >"$binfmt/register" 2>/dev/null || return 1
  fi
  [[ "$(head -n 1 "$binfmt/$qemu_binfmt_entry")" == enabled ]] ||
    echo 1 >"$binfmt/$qemu_binfmt_entry" 2>/dev/null
}

# The fallback: Wine starts itself and every process it makes through the
# preloader beside its loader when there is one (Debian ships none), handing
# it the loader's path and arguments; a wrapper there runs the loader under
# the emulator. scripts/test-windows.sh starts the loader under the emulator.
wrap_wine_preloader() {
  [[ -e $wine32_preloader ]] && ! wine32_preloader_wrapped && return 1
  echo "setup.sh: binfmt_misc cannot be used here; $wine32_preloader runs Wine under $qemu_i386"
  printf '#!/bin/sh\n%s\nexec %s "$@"\n' "$wine32_wrapper_mark" "$qemu_i386" \
    >"$wine32_preloader.new" && chmod 755 "$wine32_preloader.new" &&
    mv "$wine32_preloader.new" "$wine32_preloader"
}

# The emulator first, then how the kernel reaches it, then Wine: the install
# scripts of the i386 packages run i386 programs (the GLib schemas, for one).
setup_wine32() {
  wine32_missing_reason >/dev/null && {
    echo "setup.sh: 32-bit Windows programs run: $(wine32_describe)"
    return 0
  }
  if ((EUID != 0)); then
    reason="$(wine32_missing_reason); run scripts/setup.sh as root to install what they need"
    return 1
  fi
  if ! qemu_is_recent || ! dpkg --print-foreign-architectures | grep -qx i386; then
    install_qemu || return 1
  fi
  qemu_binfmt_enabled || register_qemu_binfmt || wrap_wine_preloader || {
    reason="neither binfmt_misc nor a wrapper in place of $wine32_preloader can hand i386 programs to $qemu_i386"
    return 1
  }
  install_missing_packages setup.sh "${wine32_packages[@]}" || {
    reason="apt-get could not install ${wine32_packages[*]}"
    return 1
  }
  reason="$(wine32_missing_reason)" || return 1
  echo "setup.sh: 32-bit Windows programs run: $(wine32_describe)"
}

reason=""
setup_wine32 ||
  echo "setup.sh: SKIPPED: 32-bit Windows programs cannot run here ($reason); the Windows checks will skip the 32-bit DLL's runs"

# The browser tests' Node packages, exactly as web/package-lock.json pins
# them. npm keeps a copy of the lock it installed in node_modules; a lock
# changed since then installs them afresh.
web="$KAVRO_ROOT/web"
if [[ ! -f $web/node_modules/.package-lock.json || $web/package-lock.json -nt $web/node_modules/.package-lock.json ]]; then
  echo "setup.sh: installing the Node packages of web/"
  npm ci --prefix "$web" --no-audit --no-fund
fi
