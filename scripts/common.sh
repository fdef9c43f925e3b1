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
