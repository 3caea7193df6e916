#!/usr/bin/env bash
# Stops the two-node cluster started by cluster-start.sh (node 2 first, so node 1 can found it again).
#   scripts/cluster-stop.sh [--dir FOLDER]
set -uo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
dir="$here/var/cluster"
[ "${1:-}" = "--dir" ] && dir="$2"
for n in 2 1; do
  pidf="$dir/node$n/mysqld.pid"
  [ -f "$pidf" ] || continue
  pid="$(cat "$pidf")"
  kill "$pid" 2>/dev/null || continue
  for _ in $(seq 1 60); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.5
  done
  kill -9 "$pid" 2>/dev/null
done
exit 0
