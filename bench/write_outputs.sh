#!/usr/bin/env bash
# Measures what `kavro run` costs to write its outputs: the script of one
# Duplicate stroke of a million instances (bench/duplicate_1000x1000.json)
# is played three ways, with no output, with --json, and with --json and
# --svg together, into a temporary folder. Each line gives the wall time, the
# CPU time and the peak memory (the resident set's maximum, as
# /usr/bin/time reports it), and the peak per instance.
#
#   bench/write_outputs.sh [KAVRO]    (default: build/app/kavro of a Release build)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
kavro="${1:-$root/build/app/kavro}"
script="$root/bench/duplicate_1000x1000.json"
instances=1000000

if [[ ! -x /usr/bin/time ]]; then
  echo "write_outputs.sh: /usr/bin/time is missing (scripts/setup.sh installs it)" >&2
  exit 1
fi
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

measure() {
  local name="$1"
  shift
  /usr/bin/time -f '%e %U %S %M' -o "$out/time" "$kavro" run "$script" "$@" >/dev/null
  read -r wall user system kilobytes <"$out/time"
  awk -v name="$name" -v wall="$wall" -v user="$user" -v sys="$system" -v kb="$kilobytes" \
    -v n="$instances" 'BEGIN {
      printf "%-14s wall %5.2f s  cpu %5.2f s  peak %5.0f MB  %4.0f bytes per instance\n",
        name, wall, user + sys, kb / 1024, kb * 1024 / n }'
}

measure "no output"
measure "--json" --json "$out/dump.json"
measure "--json --svg" --json "$out/dump.json" --svg "$out/drawing.svg"
