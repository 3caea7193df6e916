#!/usr/bin/env bash
# Stops the private MariaDB server started by db-start.sh.
#   scripts/db-stop.sh [--dir FOLDER]
set -uo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
dir="$here/var/db"
[ "${1:-}" = "--dir" ] && dir="$2"
pidf="$dir/mysqld.pid"
[ -f "$pidf" ] || exit 0
pid="$(cat "$pidf")"
kill "$pid" 2>/dev/null || exit 0
for _ in $(seq 1 60); do
  kill -0 "$pid" 2>/dev/null || exit 0
  sleep 0.5
done
kill -9 "$pid" 2>/dev/null
exit 0
