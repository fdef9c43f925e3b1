#!/usr/bin/env bash
# Checks the packages scripts/package.sh made as a user meets them, each
# unpacked into a temporary folder of its own, with no KAVRO_MODULE set:
#
#  - the Debian package declares its dependencies, and unpacked with
#    `dpkg -x` it holds the programs, the module, the manual page and the
#    documents; its `kavro demo` draws the demo and its `kavro --version`
#    names the module in its own lib/kavro/, both without --module;
#  - the Windows zip holds kavro.exe with the 64-bit module beside it, the
#    32-bit module in 32-bit/ (checked as a file: machine, export, resources)
#    and the documents; its kavro.exe, run under Wine from the unpacked
#    folder without --module, draws the very demo the Debian package draws;
#    so does the zip's 32-bit module, the file real hosts load (stripped, so
#    not the build's own file), run by the 32-bit kavro.exe of the build
#    under 32-bit Wine.
#
# Wine runs as in scripts/test-windows.sh, in the prefixes that script makes
# (build-windows/wine-prefix, build-windows/wine-prefix-32): run that first.
# Goes on after a failed check; exits non-zero when any failed, and the last
# line says which. Where 32-bit Windows programs cannot run, the 32-bit run
# is skipped as there, with exit code 77 (a failure under CI).
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$KAVRO_ROOT" || exit 1

wine=/usr/lib/wine/wine64
export WINEPREFIX="$KAVRO_ROOT/build-windows/wine-prefix" WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
unset KAVRO_MODULE

work="$(mktemp -d "${TMPDIR:-/tmp}/kavro-packages.XXXXXX")" || exit 1
trap 'rm -rf "$work"' EXIT

failed=()

# the_package FOLDER PATTERN: the one file of FOLDER matching PATTERN.
the_package() {
  local files
  mapfile -t files < <(compgen -G "$1/$2")
  if ((${#files[@]} != 1)); then
    echo "expected one package $1/$2 (make it with scripts/package.sh)" >&2
    return 1
  fi
  echo "${files[0]}"
}

# expect_files ROOT FILE...: each FILE exists under ROOT.
expect_files() {
  local root="$1" file status=0
  shift
  for file in "$@"; do
    [[ -f "$root/$file" ]] || {
      echo "the package lacks $file" >&2
      status=1
    }
  done
  return "$status"
}

check_deb() {
  local deb depends root="$work/deb"
  deb="$(the_package build/packages '*.deb')" || return 1
  depends="$(dpkg-deb --field "$deb" Depends)" || return 1
  if [[ $depends != *libc6* || $depends != *libstdc++6* ]]; then
    echo "$deb: the declared dependencies lack libc6 or libstdc++6: \"$depends\"" >&2
    return 1
  fi
  dpkg -x "$deb" "$root" || return 1
  expect_files "$root/usr" bin/kavro bin/kavro_list_resources lib/kavro/kavro.so \
    lib/kavro/libkavro_platform.so share/man/man1/kavro.1 share/doc/kavro/README.md \
    share/doc/kavro/script-format.md
}

# In a folder of its own, the unpacked kavro draws the demo and names the
# module it loads, its own.
check_deb_runs() {
  local run="$work/deb-run" kavro="$work/deb/usr/bin/kavro" module
  mkdir -p "$run" || return 1
  (cd "$run" && "$kavro" demo demo.svg >demo.out 2>demo.err) || {
    echo "the unpacked kavro demo failed:" >&2
    show_error_output "$run/demo.err"
    return 1
  }
  grep -q '<svg' "$run/demo.svg" || {
    echo "the unpacked kavro demo drew no SVG document" >&2
    return 1
  }
  module="$("$kavro" --version | sed -n 's/^module \(.*\): property list.*/\1/p')"
  if [[ $module != "$work/deb/usr/lib/kavro/kavro.so" ]]; then
    echo "the unpacked kavro --version names the module \"$module\", not its own" >&2
    return 1
  fi
}

check_zip() {
  local zip root="$work/zip"
  zip="$(the_package build-windows/x86_64/packages '*.zip')" || return 1
  mkdir -p "$root" && (cd "$root" && cmake -E tar xf "$KAVRO_ROOT/$zip") || return 1
  # The zip's one top folder is what a user unpacks and moves as a whole.
  local top=("$root"/*)
  if ((${#top[@]} != 1)); then
    echo "$zip: expected one top folder, found: ${top[*]##*/}" >&2
    return 1
  fi
  mv "${top[0]}" "$work/kavro-windows" || return 1
  expect_files "$work/kavro-windows" kavro.exe kavro_list_resources.exe kavro.dll \
    32-bit/kavro.dll doc/README.md doc/building.md || return 1
  python3 scripts/check-windows-dll.py "$work/kavro-windows/32-bit/kavro.dll" --machine i386 \
    --res build-windows/i686/plugin/resources/kavro.res &&
    python3 scripts/check-windows-dll.py "$work/kavro-windows/kavro.dll" --machine amd64 \
      --res build-windows/x86_64/plugin/resources/kavro.res
}

# The zipped kavro.exe, from its own folder, draws what the Debian package's
# kavro drew.
check_zip_runs() {
  local folder="$work/kavro-windows"
  if [[ ! -f $WINEPREFIX/system.reg ]]; then
    echo "no Wine prefix in $WINEPREFIX: run scripts/test-windows.sh first" >&2
    return 1
  fi
  (cd "$folder" && "$wine" kavro.exe demo demo.svg >demo.out 2>demo.err) || {
    echo "the zipped kavro.exe demo failed:" >&2
    show_error_output "$folder/demo.err"
    return 1
  }
  cmp "$work/deb-run/demo.svg" "$folder/demo.svg"
}

# The zip's 32-bit module, the file real hosts load, loaded by the 32-bit
# kavro.exe of the build, draws what the Debian package's kavro drew.
check_zip_32bit_runs() {
  local folder="$work/kavro-windows" wine32
  export WINEPREFIX="$KAVRO_ROOT/build-windows/wine-prefix-32" WINEARCH=win32
  if [[ ! -f $WINEPREFIX/system.reg ]]; then
    echo "no Wine prefix in $WINEPREFIX: run scripts/test-windows.sh first" >&2
    return 1
  fi
  wine32_command
  (cd "$folder" && "${wine32[@]}" "$KAVRO_ROOT/build-windows/i686/app/kavro.exe" demo demo32.svg \
    --module 32-bit/kavro.dll >demo32.out 2>demo32.err) || {
    echo "the 32-bit kavro.exe demo with the zipped 32-bit module failed:" >&2
    show_error_output "$folder/demo32.err"
    return 1
  }
  cmp "$work/deb-run/demo.svg" "$folder/demo32.svg"
}

check "Debian package contents" check_deb && check "Debian package runs" check_deb_runs
if check "Windows zip contents" check_zip; then
  check "Windows zip runs under Wine" check_zip_runs
  if wine32_missing="$(wine32_missing_reason)"; then
    check "the zip's 32-bit module runs under 32-bit Wine" check_zip_32bit_runs
  else
    echo "test-packages.sh: SKIPPED: the zip's 32-bit module's run: 32-bit Windows programs cannot run here: $wine32_missing"
  fi
fi

if ((${#failed[@]} > 0)); then
  summary="$(printf '%s, ' "${failed[@]}")"
  echo "test-packages.sh: FAILED: ${summary%, }"
  exit 1
fi
if [[ -n ${wine32_missing:-} ]]; then
  if [[ ${CI:-} == true ]]; then
    echo "test-packages.sh: FAILED: the zip's 32-bit module's run was skipped, and CI must run it ($wine32_missing)"
    exit 1
  fi
  echo "test-packages.sh: SKIPPED in part: the zip's 32-bit module did not run ($wine32_missing); the rest passed"
  exit 77
fi
echo "test-packages.sh: OK: the Debian package and the Windows zip run from where they were unpacked"
