#!/usr/bin/env bash
# Serves the Kavro page on this machine: builds it first when it is missing
# or older than its sources (with scripts/build-wasm.sh), then starts the
# page's server on 127.0.0.1 and prints the address to open. Stop it with
# Ctrl+C.
#
#   scripts/playground.sh [--port N] [--rebuild]
#
#   --port N    the port to serve on (default 8080; 0: any free port)
#   --rebuild   build the page even when it looks up to date
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$KAVRO_ROOT"

usage="usage: scripts/playground.sh [--port N] [--rebuild]"
site=build-wasm/playground

# What the page needs from the build, and what it is built from.
built=(index.html host/host_client.js host/host_worker.js kavro_page.js kavro_page.wasm kavro.wasm)
sources=(CMakeLists.txt cmake hostapi plugin host app portable web/page web/bridge)

# Succeeds when a built file is missing, or when any source is newer than
# the oldest of them.
site_is_stale() {
  local file oldest=""
  for file in "${built[@]}"; do
    [[ -f $site/$file ]] || return 0
    if [[ -z $oldest || $site/$file -ot $oldest ]]; then
      oldest="$site/$file"
    fi
  done
  local existing=()
  for file in "${sources[@]}"; do
    [[ -e $file ]] && existing+=("$file")
  done
  [[ -n $(find "${existing[@]}" -newer "$oldest" -print -quit) ]]
}

rebuild=false
server_args=()
while (($# > 0)); do
  case "$1" in
    --rebuild) rebuild=true ;;
    --port)
      if (($# < 2)); then
        echo "playground.sh: --port needs a value; $usage" >&2
        exit 2
      fi
      server_args+=(--port "$2")
      shift
      ;;
    *)
      echo "playground.sh: unknown argument \"$1\"; $usage" >&2
      exit 2
      ;;
  esac
  shift
done

if $rebuild || site_is_stale; then
  echo "playground.sh: building the page"
  bash scripts/build-wasm.sh
fi

exec node web/server/serve.mjs --root "$site" "${server_args[@]}"
