#!/usr/bin/env bash
# Checks the WebAssembly build in build-wasm/ (scripts/build-wasm.sh) against
# the Linux release build in build/ (or $KAVRO_LINUX_BUILD), running the
# WebAssembly kavro command under Node with the real file system:
#
#  - the host lists the side module's resources, read from its custom
#    section, exactly as the Linux host lists the ones it reads from kavro.so;
#  - `kavro run SCRIPT --json --svg` exits with the same code and writes the
#    very dump and SVG, byte for byte, as the Linux `kavro run`, for the demo
#    gallery (with its own seed and with another), for a session with
#    options dialogs, an unload and a reload of the module, for the user's
#    layer edits, and for a script whose symbols are SVG files, one added
#    between strokes;
#  - files that are no sound module are refused with one line and exit code
#    2: a file that is no WebAssembly module, the module without its
#    resources, the module without its entry point, the module with code
#    that does not compile.
#
# Goes on after a failed check; exits non-zero when any failed, and the last
# line says which.
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$KAVRO_ROOT" || exit 1

linux_build="${KAVRO_LINUX_BUILD:-build}"
wasm_build=build-wasm
out="$wasm_build/checks"
kavro_wasm=("node" "$wasm_build/app/kavro.js")

failed=()

check_resource_listing() {
  local linux="$out/resources.linux" wasm="$out/resources.wasm"
  "$linux_build/app/kavro_list_resources" "$linux_build/plugin/kavro.so" >"$linux.out" \
    2>"$linux.err" || { show_error_output "$linux.err"; return 1; }
  node "$wasm_build/app/kavro_list_resources.js" "$wasm_build/plugin/kavro.wasm" >"$wasm.out" \
    2>"$wasm.err" || { show_error_output "$wasm.err"; return 1; }
  if [[ ! -s "$linux.out" ]]; then
    echo "the Linux host listed no resources" >&2
    return 1
  fi
  diff -u "$linux.out" "$wasm.out"
}

# check_same_run NAME SCRIPT [OPTION...]: plays the script on both builds;
# same exit code, the same dump and the same SVG, byte for byte.
check_same_run() {
  local name="$1" script="$2" linux_code wasm_code file
  shift 2
  "$linux_build/app/kavro" run "$script" --module "$linux_build/plugin/kavro.so" "$@" \
    --json "$out/$name.linux.json" --svg "$out/$name.linux.svg" >/dev/null \
    2>"$out/$name.linux.err"
  linux_code=$?
  "${kavro_wasm[@]}" run "$script" --module "$wasm_build/plugin/kavro.wasm" "$@" \
    --json "$out/$name.wasm.json" --svg "$out/$name.wasm.svg" >/dev/null \
    2>"$out/$name.wasm.err"
  wasm_code=$?
  if ((linux_code != wasm_code)); then
    echo "$script: exit code $linux_code on Linux, $wasm_code in WebAssembly" >&2
    echo "  Linux error output ($out/$name.linux.err):" >&2
    show_error_output "$out/$name.linux.err"
    echo "  WebAssembly error output ($out/$name.wasm.err):" >&2
    show_error_output "$out/$name.wasm.err"
    return 1
  fi
  for file in json svg; do
    if [[ ! -s "$out/$name.linux.$file" ]]; then
      echo "$script: the Linux run wrote no $file (exit code $linux_code); its error output:" >&2
      show_error_output "$out/$name.linux.err"
      return 1
    fi
    cmp "$out/$name.linux.$file" "$out/$name.wasm.$file" || return 1
  done
}

# expect_refused NAME MODULE LINE: the WebAssembly kavro given MODULE exits
# with code 2 and one line of error output that ends with LINE.
expect_refused() {
  local name="$1" module="$2" line="$3" code lines
  "${kavro_wasm[@]}" run scripts/windows-parity/session.json --module "$module" >/dev/null \
    2>"$out/$name.err"
  code=$?
  lines=$(wc -l <"$out/$name.err")
  if ((code != 2 || lines != 1)) ||
    ! grep -q "^kavro: cannot load the module: .*$line\$" "$out/$name.err"; then
    echo "kavro.js given $module: exit code $code, $lines line(s) of error output," \
      "expected one ending with: $line" >&2
    show_error_output "$out/$name.err"
    return 1
  fi
}

# damaged_modules: copies of the module without its resources
# ($out/no-resources.wasm), with its export PluginMain renamed
# ($out/no-entry.wasm), and with bytes in a function's code that are no
# instructions ($out/bad-code.wasm).
damaged_modules() {
  python3 - "$wasm_build/plugin/kavro.wasm" "$out" <<'PYTHON'
import sys
source, folder = sys.argv[1], sys.argv[2]
data = open(source, "rb").read()

def leb(at):
    value = shift = 0
    while True:
        byte = data[at]; at += 1
        value |= (byte & 0x7F) << shift; shift += 7
        if not byte & 0x80:
            return value, at

kept, at, code = bytearray(data[:8]), 8, None
while at < len(data):
    size, body = leb(at + 1)
    length, name = leb(body)
    if not (data[at] == 0 and data[name:name + length] == b".kavro_rsrc"):
        kept += data[at:body + size]
    if data[at] == 10:
        code = (body, body + size)
    at = body + size
if len(kept) == len(data):
    sys.exit(f"{source}: no .kavro_rsrc section to remove")
open(f"{folder}/no-resources.wasm", "wb").write(kept)
export = b"\x0aPluginMain\x00"
if data.count(export) != 1:
    sys.exit(f"{source}: the export of PluginMain occurs {data.count(export)} times, not once")
open(f"{folder}/no-entry.wasm", "wb").write(data.replace(export, b"\x0aPluginMaix\x00"))
if code is None:
    sys.exit(f"{source}: no code section")
# Inside the largest function's body, so that the section's layout (each
# body's size) stays whole and only the instructions are wrong.
count, at = leb(code[0])
bodies = []
for _ in range(count):
    size, body = leb(at)
    bodies.append((size, body))
    at = body + size
size, body = max(bodies)
middle = body + size // 2
broken = bytearray(data)
broken[middle:middle + 64] = b"\xff" * 64
open(f"{folder}/bad-code.wasm", "wb").write(broken)
PYTHON
}

check_bad_modules_refused() {
  local status=0
  expect_refused not-wasm scripts/windows-parity/session.json "not a WebAssembly module" ||
    status=1
  damaged_modules || return 1
  expect_refused no-resources "$out/no-resources.wasm" \
    "no section .kavro_rsrc (the module's resources are added to it when the module is built)" ||
    status=1
  expect_refused no-entry "$out/no-entry.wasm" \
    "the module defines and exports no function PluginMain (its property list's entry point)" ||
    status=1
  # Passes the host's checks; Emscripten's loader refuses it, and says why.
  expect_refused bad-code "$out/bad-code.wasm" \
    "Could not load dynamic lib: .*CompileError: WebAssembly.Module(): Compiling function .*" ||
    status=1
  return "$status"
}

for program in "$linux_build/app/kavro" "$linux_build/app/kavro_list_resources"; do
  if [[ ! -x "$program" ]]; then
    echo "test-wasm.sh: FAILED: no Linux build in $linux_build to compare with" \
      "(build it first: scripts/test.sh does)"
    exit 1
  fi
done
if ! command -v node >/dev/null || [[ ! -f "$wasm_build/app/kavro.js" ]]; then
  echo "test-wasm.sh: FAILED: no Node or no WebAssembly build in $wasm_build" \
    "(scripts/build-wasm.sh makes it)"
  exit 1
fi
rm -rf "$out"
mkdir -p "$out"

check "resources read from the side module" check_resource_listing
check "same run in WebAssembly: demo gallery" check_same_run gallery app/demo_gallery.json
check "same run in WebAssembly: demo gallery, seed 7" check_same_run gallery-seed-7 \
  app/demo_gallery.json --seed 7
check "same run in WebAssembly: dialogs, unload and reload" check_same_run session \
  scripts/windows-parity/session.json
check "same run in WebAssembly: SVG files as symbols" check_same_run svg-symbols \
  scripts/wasm-checks/svg-symbols.json
check "same run in WebAssembly: layer edits and refused strokes" check_same_run layers \
  scripts/windows-parity/layers.json
check "same run in WebAssembly: the SVG document the Linux run wrote" check_same_run \
  svg-document "$out/svg-symbols.linux.svg"
check "files that are no sound module are refused" check_bad_modules_refused

if ((${#failed[@]} > 0)); then
  summary="$(printf '%s, ' "${failed[@]}")"
  echo "test-wasm.sh: FAILED: ${summary%, }"
  exit 1
fi
echo "test-wasm.sh: OK: resources and runs of the WebAssembly build match the Linux build"
