#!/usr/bin/env bash
# Checks the Windows build in build-windows/ (scripts/build-windows.sh) against
# the Linux release build in build/ (or $KAVRO_LINUX_BUILD):
#
#  - both module DLLs as files (scripts/check-windows-dll.py): machine, DLL
#    flag, PluginMain the only export, no MinGW runtime DLL imported, and every
#    resource as the host expects it and byte for byte as llvm-rc compiled it;
#  - the apt source scripts/setup.sh makes for the emulator's suite
#    (scripts/backports_source_test.py);
#
# then for each of the 64-bit and the 32-bit build, under Wine (Debian's
# wine64, installed when missing, and its 32-bit wine32 on qemu's i386
# emulator, which scripts/setup.sh installs; each loader called by its path):
#
#  - each type of the host that asks for more than 8-byte alignment comes off
#    the heap so aligned (host_heap_alignment_test.exe, which also says it
#    ran with 4- or 8-byte pointers);
#  - the Windows host lists the DLL's resources, read through the Windows
#    resource functions, exactly as the Linux host lists the ones it reads
#    from kavro.so;
#  - `kavro.exe run SCRIPT --json` writes the very dump, byte for byte, and
#    exits with the same code as the Linux `kavro run` for every script in
#    scripts/windows-parity/ and the demo gallery;
#  - damaged DLLs are refused with one line: an entry point forwarded to
#    another DLL, one the DLL only imports, a cursor with a bad hot spot.
#
# Each architecture's Wine runs in its own prefix, build-windows/wine-prefix
# (64-bit) and build-windows/wine-prefix-32, made once and waited for before
# any check, and in one Wine session kept open across its checks. A check
# that fails prints the exit code and the error output of the command that
# failed. Goes on after a failed check; exits non-zero when any failed, and
# the last line says which.
#
# Where 32-bit Windows programs cannot run (scripts/setup.sh said why), their
# checks are skipped: one line says so, and the script exits with code 77
# (skipped) once the rest has passed; under CI (CI=true) a skip is a failure.
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$KAVRO_ROOT" || exit 1

linux_build="${KAVRO_LINUX_BUILD:-build}"
windows_build=build-windows
checks="$windows_build/checks"
out="$checks"

wineserver=/usr/lib/wine/wineserver

failed=()

# use_arch ARCH: the Wine loader, prefix, programs and output folder of the
# checks of one architecture, x86_64 or i686.
use_arch() {
  arch="$1"
  out="$checks/$arch"
  kavro_exe="$windows_build/$arch/app/kavro.exe"
  module="$windows_build/$arch/plugin/kavro.dll"
  mkdir -p "$out"
  if [[ $arch == x86_64 ]]; then
    wine=(/usr/lib/wine/wine64)
    pointer_size=8
    export WINEPREFIX="$KAVRO_ROOT/$windows_build/wine-prefix"
    unset WINEARCH
  else
    wine32_command
    wine=("${wine32[@]}")
    pointer_size=4
    export WINEPREFIX="$KAVRO_ROOT/$windows_build/wine-prefix-32" WINEARCH=win32
  fi
}

check_dlls() {
  local arch machine status=0
  for arch in i686 x86_64; do
    machine=$([[ $arch == i686 ]] && echo i386 || echo amd64)
    python3 scripts/check-windows-dll.py "$windows_build/$arch/plugin/kavro.dll" \
      --machine "$machine" --res "$windows_build/$arch/plugin/resources/kavro.res" || status=1
  done
  return "$status"
}

# The file check must see a wrong machine: a 64-bit DLL is no 32-bit module.
check_dll_check_fails() {
  local report
  if report="$(python3 scripts/check-windows-dll.py "$windows_build/x86_64/plugin/kavro.dll" \
    --machine i386)"; then
    echo "check-windows-dll.py accepted the 64-bit DLL as a 32-bit one" >&2
    return 1
  fi
  grep -q "machine 0x8664, expected i386" <<<"$report" || {
    echo "check-windows-dll.py failed for another reason: $report" >&2
    return 1
  }
}

# run_logged NAME COMMAND...: runs a command with its output in
# $out/NAME.out and its error output in $out/NAME.err; when it fails, says
# how and shows the end of its error output.
run_logged() {
  local name="$1" code
  shift
  "$@" >"$out/$name.out" 2>"$out/$name.err"
  code=$?
  ((code == 0)) && return 0
  echo "$* exited with code $code; its error output ($out/$name.err):" >&2
  show_error_output "$out/$name.err"
  return "$code"
}

# The prefixes live in the build folder: no check touches the user's ~/.wine.
export WINEDEBUG=-all
# No Mono or Gecko: the prefix needs neither, and asking for them only slows
# its creation down.
export WINEDLLOVERRIDES="mscoree,mshtml="

# Installs Wine when missing, creates the prefix on the first start and waits
# until Wine has finished with it, then starts the session that the checks
# share and makes sure Wine runs the Windows kavro. Left alone, the first
# start of Wine goes on setting the prefix up in the background while the
# first checks run, and they fail at random. Debian's wineserver ends a
# session as soon as its last program ends, and the next program starts the
# prefix's own processes anew (seconds each time under the emulator): the
# session here stays open until stop_wine.
start_wine() {
  install_missing_packages test-windows.sh wine64 || return 1
  local program
  for program in "${wine[0]}" "$wineserver"; do
    if [[ ! -x $program ]]; then
      echo "test-windows.sh: Wine cannot start: $program is missing" >&2
      return 1
    fi
  done
  # A session left open by an interrupted run would never end: waiting for
  # it below would wait for ever.
  "$wineserver" --kill 2>/dev/null
  # A prefix is complete once Wine has saved its registry and stamped it
  # (.update-timestamp); one left half-made by an interrupted run is made anew.
  if [[ ! -f "$WINEPREFIX/system.reg" || ! -f "$WINEPREFIX/.update-timestamp" ]]; then
    echo "test-windows.sh: creating the Wine prefix $WINEPREFIX"
    rm -rf "$WINEPREFIX"
    run_logged wineboot "${wine[@]}" wineboot --init || return 1
    "$wineserver" --wait
    if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
      echo "test-windows.sh: wineboot left no registry in $WINEPREFIX" >&2
      show_error_output "$out/wineboot.err"
      return 1
    fi
  fi
  "$wineserver" --wait
  "$wineserver" --persistent || return 1
  run_logged wine-start "${wine[@]}" "$kavro_exe" --help
}

stop_wine() {
  "$wineserver" --kill 2>/dev/null
  "$wineserver" --wait 2>/dev/null
}

# Every over-aligned type of the host comes off the Windows heap aligned; the
# program's last line names the pointer size it ran with.
check_heap_alignment() {
  run_logged heap-alignment "${wine[@]}" "$windows_build/$arch/host/host_heap_alignment_test.exe" ||
    {
      tail -n 5 "$out/heap-alignment.out" | tr -d '\r' | sed 's/^/    /' >&2
      return 1
    }
  tr -d '\r' <"$out/heap-alignment.out" | grep -q "^pointer size $pointer_size: [1-9][0-9]* objects checked, 0 misplaced$" || {
    echo "host_heap_alignment_test.exe did not report a $pointer_size-byte pointer run:" >&2
    tail -n 5 "$out/heap-alignment.out" >&2
    return 1
  }
}

check_resource_listing() {
  run_logged resources.linux \
    "$linux_build/app/kavro_list_resources" "$linux_build/plugin/kavro.so" || return 1
  run_logged resources.windows "${wine[@]}" "$windows_build/$arch/app/kavro_list_resources.exe" \
    "$module" || return 1
  if [[ ! -s "$out/resources.linux.out" ]]; then
    echo "the Linux host listed no resources" >&2
    return 1
  fi
  # Windows programs end their lines with CR LF on standard output.
  diff -u "$out/resources.linux.out" <(tr -d '\r' <"$out/resources.windows.out")
}

# check_same_run SCRIPT: plays the script on both builds; same exit code and
# the same dump, byte for byte. Paths are relative: the Windows command line
# takes an argument starting with a slash for an option.
check_same_run() {
  local script="$1" name linux_code windows_code
  name="$(basename "$script" .json)"
  "$linux_build/app/kavro" run "$script" --module "$linux_build/plugin/kavro.so" \
    --json "$out/$name.linux.json" >/dev/null 2>"$out/$name.linux.err"
  linux_code=$?
  "${wine[@]}" "$kavro_exe" run "$script" --module "$module" \
    --json "$out/$name.windows.json" >/dev/null 2>"$out/$name.windows.err"
  windows_code=$?
  if ((linux_code != windows_code)); then
    echo "$script: exit code $linux_code on Linux, $windows_code on Windows" >&2
    echo "  Linux error output ($out/$name.linux.err):" >&2
    show_error_output "$out/$name.linux.err"
    echo "  Windows error output ($out/$name.windows.err):" >&2
    show_error_output "$out/$name.windows.err"
    return 1
  fi
  if [[ ! -f "$out/$name.linux.json" ]]; then
    echo "$script: the Linux run wrote no dump (exit code $linux_code); its error output:" >&2
    show_error_output "$out/$name.linux.err"
    return 1
  fi
  cmp "$out/$name.linux.json" "$out/$name.windows.json"
}

# Without --module, kavro.exe loads the DLL beside it and finds its sixteen
# tools.
check_default_module() {
  run_logged default-module "${wine[@]}" "$kavro_exe" info || return 1
  if [[ "$(tr -d '\r' <"$out/default-module.out" | grep -c '^  [0-9]*: "')" != 16 ]]; then
    echo "kavro.exe info without --module did not list sixteen tools:" >&2
    tail -n 5 "$out/default-module.out" >&2
    show_error_output "$out/default-module.err"
    return 1
  fi
}

# expect_refused NAME MODULE LINE: kavro.exe given MODULE exits with code 2
# and one line of error output that ends with LINE.
expect_refused() {
  local name="$1" module="$2" line="$3" code lines
  "${wine[@]}" "$kavro_exe" run scripts/windows-parity/session.json \
    --module "$module" >/dev/null 2>"$out/$name.err"
  code=$?
  lines=$(tr -d '\r' <"$out/$name.err" | wc -l)
  if ((code != 2 || lines != 1)) ||
    ! tr -d '\r' <"$out/$name.err" | grep -q "^kavro: cannot load the module: .*$line\$"; then
    echo "kavro.exe given $module: exit code $code, $lines line(s) of error output," \
      "expected one ending with: $line" >&2
    show_error_output "$out/$name.err"
    return 1
  fi
}

# A file that is no DLL is refused with one line and exit code 2, as on Linux.
check_bad_module_refused() {
  expect_refused bad-module scripts/windows-parity/session.json "the Windows loader refused it: .*"
}

# damaged_copy NAME FROM TO: a copy of the DLL with the bytes FROM (the one
# place they occur, as Python bytes literals) changed to TO.
damaged_copy() {
  python3 - "$module" "$out/$1.dll" "$2" "$3" <<'PYTHON'
import ast, sys
source, target, old, new = sys.argv[1], sys.argv[2], ast.literal_eval(sys.argv[3]), ast.literal_eval(sys.argv[4])
data = open(source, "rb").read()
if data.count(old) != 1:
    sys.exit(f"{source}: {old!r} occurs {data.count(old)} times, not once")
open(target, "wb").write(data.replace(old, new))
PYTHON
}

# Only a function of the DLL's own is taken as its entry point; a resource
# the host reads is checked when the DLL loads.
check_damaged_dlls_refused() {
  local status=0 entry="b'\\x0c\\0\\0\\0PluginMain\\0\\0'"
  local own="the module defines and exports no function"
  # PluginMain forwarded to the system's ExitProcess, with the module's
  # resources; its C runtime inside, as every DLL of ours (the 32-bit
  # compiler would otherwise import libgcc_s_dw2-1.dll, which Wine lacks).
  run_logged forwarding-link "$arch-w64-mingw32-g++" -shared -static -static-libgcc \
    -o "$out/forwarding.dll" \
    "$windows_build/$arch/plugin/kavro_res.o" host/testdata/forwarding_module.def || return 1
  expect_refused forwarding "$out/forwarding.dll" \
    "$own PluginMain (its property list's entry point)" || status=1
  # The property list names a function the DLL imports but does not define.
  damaged_copy imported "$entry" "b'\\x0c\\0\\0\\0ExitProcess\\0'" || return 1
  expect_refused imported "$out/imported.dll" \
    "$own ExitProcess (its property list's entry point)" || status=1
  # The cursor's hot spot (16, 15) moved below its 32 x 32 picture.
  damaged_copy hot-spot "b'\\x10\\0\\x0f\\0(\\0\\0\\0 \\0\\0\\0@\\0\\0\\0'" \
    "b'\\x10\\0(\\0(\\0\\0\\0 \\0\\0\\0@\\0\\0\\0'" || return 1
  expect_refused hot-spot "$out/hot-spot.dll" \
    "cursor group 16001: image 17: hot spot (16, 40) lies outside the 32 x 32 cursor" || status=1
  return "$status"
}

if [[ ! -x "$linux_build/app/kavro" || ! -x "$linux_build/app/kavro_list_resources" ]]; then
  echo "test-windows.sh: FAILED: no Linux build in $linux_build to compare with" \
    "(build it first: scripts/test.sh does)"
  exit 1
fi
rm -rf "$checks"
mkdir -p "$checks"

check "DLL files" check_dlls
# How setup makes the apt source of the emulator's suite.
check "the backports suite's apt source" python3 -m unittest --quiet scripts/backports_source_test.py
check "DLL check rejects a wrong machine" check_dll_check_fails

# run_under_wine ARCH: every check that runs the Windows programs of one
# architecture, in its Wine session; the check names say which.
run_under_wine() {
  local bits="$1-bit" script
  use_arch "$2"
  check "$bits Wine start" start_wine || return
  check "$bits heap alignment" check_heap_alignment
  check "$bits resources read through Windows" check_resource_listing
  check "$bits kavro.exe loads the DLL beside it" check_default_module
  check "$bits a file that is no module is refused" check_bad_module_refused
  check "$bits damaged DLLs are refused" check_damaged_dlls_refused
  for script in scripts/windows-parity/*.json app/demo_gallery.json; do
    check "$bits same run on Windows: $script" check_same_run "$script"
  done
  stop_wine
}

run_under_wine 64 x86_64
if wine32_missing="$(wine32_missing_reason)"; then
  run_under_wine 32 i686
else
  echo "test-windows.sh: SKIPPED: the 32-bit DLL's runs: 32-bit Windows programs cannot run here: $wine32_missing"
fi

if ((${#failed[@]} > 0)); then
  summary="$(printf '%s, ' "${failed[@]}")"
  echo "test-windows.sh: FAILED: ${summary%, }${wine32_missing:+ (the 32-bit runs were skipped)}"
  exit 1
fi
if [[ -n $wine32_missing ]]; then
  if [[ ${CI:-} == true ]]; then
    echo "test-windows.sh: FAILED: the 32-bit DLL's runs were skipped, and CI must run them ($wine32_missing)"
    exit 1
  fi
  echo "test-windows.sh: SKIPPED in part: the 32-bit DLL did not run ($wine32_missing); DLL files and the 64-bit runs match the Linux build"
  exit 77
fi
echo "test-windows.sh: OK: DLL files, resources and runs of both DLLs under Wine match the Linux build"
