# shellcheck shell=bash
# Shared by the scripts in this folder; sourced, not run.

# The repository's root folder.
KAVRO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Configures and builds the release build in build/.
build_release() {
  cmake -S "$KAVRO_ROOT" -B "$KAVRO_ROOT/build" -G Ninja -DCMAKE_BUILD_TYPE=Release &&
    cmake --build "$KAVRO_ROOT/build" -j2
}

# install_missing_packages WHO PACKAGE...: asks dpkg about each Debian
# package and, only when some are missing, runs apt-get update once and
# installs them (as root; otherwise it names them and fails). WHO names the
# calling script in messages.
install_missing_packages() {
  local who="$1" package missing=()
  shift
  for package in "$@"; do
    dpkg -s "$package" 2>/dev/null | grep -q '^Status: install ok installed$' ||
      missing+=("$package")
  done
  ((${#missing[@]} == 0)) && return 0
  if ((EUID != 0)); then
    echo "$who: missing packages: ${missing[*]}; run this script as root to install them" >&2
    return 1
  fi
  echo "$who: installing ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive apt-get update </dev/null &&
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}" </dev/null
}

# Sets up the environment Debian's Emscripten needs: its tools find the
# JavaScript parser they run under Node (acorn) through NODE_PATH, in the
# folder where Debian installs Node modules.
use_emscripten() {
  local folder
  for folder in /usr/share/nodejs /usr/lib/nodejs; do
    if [[ -d $folder/acorn ]]; then
      export NODE_PATH="$folder${NODE_PATH:+:$NODE_PATH}"
      return 0
    fi
  done
  echo "Emscripten needs Node's acorn module (Debian's node-acorn), found in no module folder" >&2
  return 1
}

# check NAME COMMAND...: runs one check of a test script, noting its failure
# in the caller's `failed` list.
check() {
  local name="$1"
  shift
  echo "--> $name"
  if "$@"; then
    return 0
  fi
  failed+=("$name")
  return 1
}

# show_error_output FILE: the last lines of a command's error output,
# indented (without the carriage returns of Windows programs), or a note
# that there was none.
show_error_output() {
  if [[ -s "$1" ]]; then
    tail -n 20 "$1" | tr -d '\r' | sed 's/^/    /' >&2
  else
    echo "    (none)" >&2
  fi
}

# --- 32-bit Windows programs (scripts/setup.sh installs what they need) -------
# Debian's 32-bit Wine, run by qemu's user-mode i386 emulator: binfmt_misc
# hands it every i386 program, or, where binfmt_misc cannot be used, a
# wrapper in the place of Wine's preloader runs Wine under it.
wine32_loader=/usr/lib/wine/wine
wine32_preloader=/usr/lib/wine/wine-preloader
wine32_wrapper_mark="# Runs the i386 Wine loader under qemu (made by Kavro's scripts/setup.sh)."
qemu_i386=/usr/bin/qemu-i386
qemu_binfmt_entry=qemu-i386

# Whether the emulator installed is new enough: 10 or later.
qemu_is_recent() {
  local version
  [[ -x $qemu_i386 ]] || return 1
  version="$("$qemu_i386" --version 2>/dev/null | sed -n 's/^qemu-i386 version \([0-9]*\)\..*/\1/p')"
  [[ -n $version ]] && ((version >= 10))
}

# Whether binfmt_misc hands i386 programs to the emulator.
qemu_binfmt_enabled() {
  local entry=/proc/sys/fs/binfmt_misc/$qemu_binfmt_entry
  [[ -f $entry ]] && [[ "$(head -n 1 "$entry")" == enabled ]] &&
    grep -qx "interpreter $qemu_i386" "$entry"
}

# Whether Wine's preloader is the wrapper that runs Wine under the emulator.
wine32_preloader_wrapped() {
  [[ -x $wine32_preloader ]] && grep -qxF "$wine32_wrapper_mark" "$wine32_preloader" 2>/dev/null
}

# Prints why 32-bit Windows programs cannot run here and fails; prints
# nothing when they can.
wine32_missing_reason() {
  if [[ ! -x $wine32_loader ]]; then
    echo "Debian's wine32 (i386) is not installed: no $wine32_loader"
  elif ! qemu_is_recent; then
    echo "qemu's i386 emulator, version 10 or later, is not installed as $qemu_i386"
  elif ! qemu_binfmt_enabled && ! wine32_preloader_wrapped; then
    echo "the kernel hands i386 programs to no emulator (no enabled binfmt_misc entry $qemu_binfmt_entry, no wrapper in place of $wine32_preloader)"
  else
    return 0
  fi
  return 1
}

# Sets the array wine32 to the command that starts the 32-bit Wine loader:
# the loader itself where binfmt_misc runs it, else the emulator on it.
wine32_command() {
  if qemu_binfmt_enabled; then
    wine32=("$wine32_loader")
  else
    wine32=("$qemu_i386" "$wine32_loader")
  fi
}

# One line on the 32-bit route: the emulator, how programs reach it, Wine.
wine32_describe() {
  local route="binfmt_misc"
  qemu_binfmt_enabled || route="a wrapper of $wine32_preloader"
  wine32_command
  echo "$("$qemu_i386" --version | head -n 1) through $route, $("${wine32[@]}" --version 2>&1 | head -n 1)"
}
