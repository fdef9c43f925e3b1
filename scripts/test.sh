#!/usr/bin/env bash
# Runs every check of the project: checks that every include points down
# the layers, builds it twice, the release build in build/ and a build with
# AddressSanitizer and UndefinedBehaviorSanitizer in build-san/, runs all
# tests of both, imports the art corpus with the release build and compares
# its pictures with the files' own, builds the fuzz targets in build-fuzz/
# and runs each for a short fixed time, builds the Windows DLLs and programs
# in build-windows/ and checks them against the release build (under Wine
# where they can run), builds the WebAssembly host and module in build-wasm/
# and checks them against the release build under Node, drives the page
# built there in headless Chromium (the browser tests), makes the Debian
# package and the Windows zip and runs each from where it was unpacked, and
# checks the formatting of the C and C++ sources.
# Exits non-zero when any step fails; the last line says which.
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$KAVRO_ROOT" || exit 1

failed=()
skipped=()
# step NAME COMMAND...: runs one step, noting its failure, or that it was
# skipped in part (exit code 77: what this machine cannot run).
step() {
  local name="$1" code started=$SECONDS
  shift
  echo "==> test.sh: $name"
  "$@"
  code=$?
  echo "==> test.sh: $name took $((SECONDS - started)) s (exit code $code)"
  ((code == 0)) && return 0
  if ((code == 77)); then
    skipped+=("$name")
    return 0
  fi
  failed+=("$name")
  return 1
}

# As many tests at once as the machine has processors.
run_tests() {
  ctest --test-dir "$1" --output-on-failure --no-tests=error --parallel "$(nproc)"
}

build_sanitized() {
  cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKAVRO_SANITIZE=ON &&
    cmake --build build-san -j2
}

# Each fuzz target for a fixed time, on a copy of its seed corpus in a
# temporary folder; the folder stays, and is named, when a target found
# something.
fuzz_briefly() {
  local work
  work="$(mktemp -d "${TMPDIR:-/tmp}/kavro-fuzz.XXXXXX")" || return 1
  if bash scripts/fuzz.sh --work "$work" all "${KAVRO_FUZZ_SECONDS:-25}"; then
    rm -rf "$work"
    return 0
  fi
  echo "test.sh: the fuzz findings are kept in $work"
  return 1
}

# The Windows checks compare with the release build in build/.
windows_build_and_tests() {
  bash scripts/build-windows.sh && bash scripts/test-windows.sh
}

# The WebAssembly checks compare with the release build in build/ too.
wasm_build_and_tests() {
  bash scripts/build-wasm.sh && bash scripts/test-wasm.sh
}

# The page's tests (web/tests/): the page of build-wasm/playground/ in
# headless Chromium, what it exports replayed by build/app/kavro; and the
# tests of the page's own modules (web/tests/page/), which need Node alone.
browser_tests() {
  node --test web/tests/
}

# The packages, unpacked and run as a user would; after the Windows checks,
# whose Wine prefix they use.
packages_and_tests() {
  bash scripts/package.sh && bash scripts/test-packages.sh
}

# Every tracked C and C++ file must be as clang-format leaves it (a tracked
# file deleted in the working tree is left out).
check_format() {
  local file files=()
  while IFS= read -r -d '' file; do
    [[ -f "$file" ]] && files+=("$file")
  done < <(git ls-files -z -- '*.h' '*.cpp' '*.c')
  if ((${#files[@]} == 0)); then
    echo "no C or C++ files are tracked" >&2
    return 1
  fi
  clang-format --dry-run --Werror -- "${files[@]}"
}

# Every include points down the layers of docs/architecture.md; the checker's
# own tests first.
check_layers() {
  python3 -m unittest --quiet scripts/check_layers_test.py && python3 scripts/check_layers.py
}

# Real SVG art imported by the release build's kavro and drawn as the files
# themselves are (scripts/art_corpus.py); the checker's own tests first.
# Debian's interpreter, which has the packaged libraries the checker uses,
# whatever python3 comes first on the PATH.
check_art_corpus() {
  /usr/bin/python3 -m unittest --quiet scripts/art_corpus_test.py &&
    /usr/bin/python3 scripts/art_corpus.py check --kavro build/app/kavro
}

if ! step "setup" bash scripts/setup.sh; then
  echo "test.sh: FAILED: setup"
  exit 1
fi

step "include layers" check_layers

if step "release build" build_release; then
  step "release tests" run_tests build
  step "art corpus" check_art_corpus
fi

export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
step "sanitizer build" build_sanitized && step "sanitizer tests" run_tests build-san

step "fuzz targets" fuzz_briefly

step "windows build and tests" windows_build_and_tests

step "webassembly build and tests" wasm_build_and_tests

step "browser tests" browser_tests

step "packages" packages_and_tests

step "format check" check_format

if ((${#failed[@]} > 0)); then
  summary="$(printf '%s, ' "${failed[@]}")"
  echo "test.sh: FAILED: ${summary%, }"
  exit 1
fi
if ((${#skipped[@]} > 0)); then
  summary="$(printf '%s, ' "${skipped[@]}")"
  echo "test.sh: SKIPPED in part: ${summary%, } (what this machine cannot run; see above); every other step passed"
  exit 0
fi
echo "test.sh: OK: include layers, release tests, art corpus, sanitizer tests, fuzz targets, Windows build and tests, WebAssembly build and tests, browser tests, packages and format check all passed"
