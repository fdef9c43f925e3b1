#!/usr/bin/env bash
# Builds the fuzz targets in build-fuzz/ (clang, libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer) and runs them.
#
#   scripts/fuzz.sh [--work DIR] [TARGET|all] [SECONDS]
#
# Runs TARGET (default: all, one after the other) for SECONDS each (default
# 60). Each target's seed corpus, fuzz/corpus/TARGET/, is copied into
# DIR/TARGET/corpus/ (DIR defaults to build-fuzz/fuzz-runs), where the
# corpus grows from run to run; nothing is written into the repository.
# A finding (crash, sanitizer report, leak, input that runs too long or
# takes too much memory) stops its target and is kept in DIR/TARGET/findings/.
# Exits non-zero when any target had a finding or could not run; prints one
# line per target with the number of inputs it ran.
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$KAVRO_ROOT" || exit 1

targets=(script_reader path_data resources svg_import messages)
# Longest input each target takes: a script, path data, a module's whole
# .res data, a message sequence.
declare -A max_len=([script_reader]=4096 [path_data]=512 [resources]=20000 [svg_import]=4096
  [messages]=512)

work="$KAVRO_ROOT/build-fuzz/fuzz-runs"
if [[ "${1:-}" == "--work" ]]; then
  work="${2:?fuzz.sh: --work needs a folder}"
  shift 2
fi
selected="${1:-all}"
seconds="${2:-60}"
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "fuzz.sh: SECONDS must be a whole number above 0, not '$seconds'" >&2
  exit 2
fi
if [[ "$selected" != all ]]; then
  if [[ -z "${max_len[$selected]:-}" ]]; then
    echo "fuzz.sh: unknown target '$selected' (targets: ${targets[*]}, all)" >&2
    exit 2
  fi
  targets=("$selected")
fi

build_fuzz() {
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKAVRO_FUZZ=ON -DKAVRO_TESTS=OFF -DKAVRO_BENCHMARKS=OFF >/dev/null &&
    cmake --build build-fuzz -j2 --target "${targets[@]/%/_fuzz}"
}

# run_target NAME: runs one target; prints its line; fails on a finding.
run_target() {
  local name="$1" folder="$work/$1" log executions
  mkdir -p "$folder/corpus" "$folder/findings" || return 1
  cp -n "fuzz/corpus/$name/"* "$folder/corpus/" || return 1
  log="$folder/last-run.log"
  "build-fuzz/fuzz/${name}_fuzz" "$folder/corpus" \
    -max_total_time="$seconds" -max_len="${max_len[$name]}" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$folder/findings/" >"$log" 2>&1
  local status=$?
  executions="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
  if ((status == 0)); then
    echo "fuzz.sh: $name: ${executions:-?} inputs in ${seconds} s, no finding"
    return 0
  fi
  echo "fuzz.sh: $name: FINDING after ${executions:-?} inputs (exit $status); input and log in $folder/findings/ and $log"
  # What broke: the target's own words, an escaped exception, a sanitizer.
  grep -m 2 -E 'invariant broken|what\(\)|runtime error|ERROR: (Address|Leak)Sanitizer|SUMMARY' "$log" |
    cut -c1-200 | sed 's/^/  /'
  return 1
}

if ! build_fuzz; then
  echo "fuzz.sh: the fuzz build failed" >&2
  exit 1
fi
failed=0
for target in "${targets[@]}"; do
  run_target "$target" || failed=1
done
exit "$failed"
