#!/usr/bin/env bash
# Stops the cluster started by cluster-start.sh: the arbitrator, then node 2, then node 1, each
# leaving in order, so that node 1 is the last member and Galera marks it safe to found the cluster
# again (safe_to_bootstrap: 1).
#   scripts/cluster-stop.sh [--dir FOLDER]
set -uo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
dir="$here/var/cluster"
[ "${1:-}" = "--dir" ] && dir="$2"
# The arbitrator leaves the cluster in order on SIGINT (on SIGTERM not always).
for pidf in "$dir/arbitro/garbd.pid" "$dir/node2/mysqld.pid" "$dir/node1/mysqld.pid"; do
  [ -f "$pidf" ] || continue
  pid="$(cat "$pidf")"
  sinal=TERM
  [ "$pidf" = "$dir/arbitro/garbd.pid" ] && sinal=INT
  kill -s "$sinal" "$pid" 2>/dev/null || continue
  for _ in $(seq 1 60); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.5
  done
  kill -9 "$pid" 2>/dev/null
done
exit 0
