#!/usr/bin/env bash
# Starts a private MariaDB server for this checkout (no system service), creates the program's
# database user and, unless told otherwise, the demo company database "sistema".
#   scripts/db-start.sh [--port N] [--dir FOLDER] [--no-demo] [--volatile]
# --volatile: for the test run's server only: nothing is flushed to disk (a crash loses the data),
# which with FOLDER in memory makes creating and emptying tables several times quicker.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
port=3310
dir="$here/var/db"
demo=1
volatile=0
while [ $# -gt 0 ]; do
  case "$1" in
    --port) port="$2"; shift 2 ;;
    --dir) dir="$2"; shift 2 ;;
    --no-demo) demo=0; shift ;;
    --volatile) volatile=1; shift ;;
    *) echo "opção desconhecida: $1" >&2; exit 2 ;;
  esac
done
mkdir -p "$dir"
sock="$dir/mysqld.sock"
me="$(id -un)"
if [ ! -d "$dir/data/mysql" ]; then
  mkdir -p "$dir/data"
  mariadb-install-db --no-defaults --user="$me" --datadir="$dir/data" \
    --auth-root-authentication-method=socket --auth-root-socket-user="$me" \
    --lower-case-table-names=1 --skip-test-db > "$dir/install.log" 2>&1 \
    || { cat "$dir/install.log" >&2; exit 1; }
fi

client() { mariadb --no-defaults --socket="$sock" -u root "$@"; }

if [ -f "$dir/mysqld.pid" ] && kill -0 "$(cat "$dir/mysqld.pid")" 2>/dev/null && client -e 'SELECT 1' >/dev/null 2>&1; then
  echo "Banco de dados já está em execução (porta $port)."
else
  rm -f "$sock" "$dir/mysqld.pid"
  # Temporary files (sorts, temporary tables) in a folder of its own: others clearing the shared
  # /tmp would pull them away from under a running statement.
  mkdir -p "$dir/tmp"
  extra=(--innodb-buffer-pool-size=64M --innodb-log-file-size=16M --innodb-flush-log-at-trx-commit=2)
  if [ "$volatile" = 1 ]; then
    # Tests open many copies of the company tables; the caches hold them all.
    extra=(--innodb-buffer-pool-size=256M --innodb-log-file-size=64M --innodb-flush-log-at-trx-commit=0 --skip-innodb-doublewrite
           --innodb-flush-method=nosync --table-definition-cache=8192 --table-open-cache=8192)
  fi
  mariadbd --no-defaults --user="$me" --datadir="$dir/data" --port="$port" --bind-address=127.0.0.1 \
    --socket="$sock" --pid-file="$dir/mysqld.pid" --tmpdir="$dir/tmp" --lower-case-table-names=1 \
    --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci \
    "${extra[@]}" \
    --skip-name-resolve --log-error="$dir/error.log" > /dev/null 2>&1 &
  for _ in $(seq 1 120); do
    client -e 'SELECT 1' >/dev/null 2>&1 && break
    sleep 0.5
  done
  client -e 'SELECT 1' >/dev/null 2>&1 || { echo "O banco de dados não iniciou; veja $dir/error.log" >&2; tail -20 "$dir/error.log" >&2; exit 1; }
fi

. "$here/scripts/db-setup.sh"
echo "Banco de dados em 127.0.0.1:$port"
