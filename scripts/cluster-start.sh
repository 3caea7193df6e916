#!/usr/bin/env bash
# Starts a two-node MariaDB Galera cluster on 127.0.0.1 for this checkout (no system service):
# node 1 founds the cluster, gets the program's database user and (unless told otherwise) the demo
# company "sistema", then node 2 joins and receives everything by state transfer (rsync). Returns
# once both nodes are synced.
#   scripts/cluster-start.sh [--dir FOLDER] [--port N] [--galera-port G] [--no-demo] [--volatile]
# Node 1 answers on port N (default 3320), node 2 on N+1; the nodes talk on G and G+1 (default
# 4570), receive state transfers on G+2, G+3 and increments on G+4, G+5.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
port=3320
gport=4570
dir="$here/var/cluster"
demo=1
volatile=0
while [ $# -gt 0 ]; do
  case "$1" in
    --port) port="$2"; shift 2 ;;
    --galera-port) gport="$2"; shift 2 ;;
    --dir) dir="$2"; shift 2 ;;
    --no-demo) demo=0; shift ;;
    --volatile) volatile=1; shift ;;
    *) echo "opção desconhecida: $1" >&2; exit 2 ;;
  esac
done
provider=/usr/lib/galera/libgalera_smm.so
[ -f "$provider" ] || { echo "Galera não está instalado ($provider); rode scripts/deps.sh" >&2; exit 1; }

# Started by root, the servers run as the mysql user and own their folders (so a folder under
# /root, which that user cannot reach, will not do); otherwise as whoever starts them.
me="$(id -un)"
run_as="$me"
[ "$(id -u)" -eq 0 ] && run_as=mysql
mkdir -p "$dir"
chmod 755 "$dir"

node_dir() { echo "$dir/node$1"; }
client_n() { local n="$1"; shift; mariadb --no-defaults --socket="$(node_dir "$n")/mysqld.sock" -u root "$@"; }
node_status() { client_n "$1" -N -e "SHOW STATUS LIKE '$2'" 2>/dev/null | awk '{print $2}'; }
running() {
  local d; d="$(node_dir "$1")"
  [ -f "$d/mysqld.pid" ] && kill -0 "$(cat "$d/mysqld.pid")" 2>/dev/null && client_n "$1" -e 'SELECT 1' >/dev/null 2>&1
}
synced() {
  [ "$(node_status "$1" wsrep_local_state_comment)" = Synced ] && [ "$(node_status "$1" wsrep_cluster_size)" = 2 ]
}

start_node() {
  local n="$1" d; d="$(node_dir "$n")"
  local cport=$((port + n - 1)) g=$((gport + n - 1)) sst=$((gport + 1 + n)) ist=$((gport + 3 + n))
  local extra=()
  if [ "$volatile" = 1 ]; then
    extra+=(--innodb-flush-log-at-trx-commit=0 --skip-innodb-doublewrite --innodb-flush-method=nosync)
  else
    extra+=(--innodb-flush-log-at-trx-commit=2)
  fi
  if [ "$n" = 1 ]; then
    # The first node founds the cluster unless the other one is already running.
    running 2 || extra+=(--wsrep-new-cluster)
  fi
  rm -f "$d/mysqld.sock" "$d/mysqld.pid"
  # Temporary files in the node's own folder, not in the shared /tmp (see db-start.sh).
  mkdir -p "$d/tmp"
  [ "$run_as" = "$me" ] || chown "$run_as" "$d/tmp"
  mariadbd --no-defaults --user="$run_as" --datadir="$d/data" --port="$cport" --bind-address=127.0.0.1 \
    --socket="$d/mysqld.sock" --pid-file="$d/mysqld.pid" --tmpdir="$d/tmp" --lower-case-table-names=1 \
    --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci \
    --innodb-buffer-pool-size=64M --innodb-log-file-size=16M \
    --skip-name-resolve --log-error="$d/error.log" \
    --binlog-format=ROW --default-storage-engine=InnoDB --innodb-autoinc-lock-mode=2 \
    --log-bin-trust-function-creators=1 \
    --wsrep-on=ON --wsrep-provider="$provider" --wsrep-cluster-name=zelmora \
    --wsrep-cluster-address="gcomm://127.0.0.1:$gport,127.0.0.1:$((gport + 1))" \
    --wsrep-node-name="node$n" --wsrep-node-address="127.0.0.1:$g" \
    --wsrep-provider-options="gmcast.listen_addr=tcp://127.0.0.1:$g;ist.recv_addr=127.0.0.1:$ist;gcache.size=64M" \
    --wsrep-sst-method=rsync --wsrep-sst-receive-address="127.0.0.1:$sst" \
    "${extra[@]}" > /dev/null 2>&1 &
}

wait_for() {   # node, what, seconds
  local n="$1" what="$2" secs="$3"
  for _ in $(seq 1 $((secs * 2))); do
    "$what" "$n" && return 0
    sleep 0.5
  done
  echo "O nó $n do cluster não ficou pronto; veja $(node_dir "$n")/error.log" >&2
  tail -20 "$(node_dir "$n")/error.log" >&2 || true
  return 1
}

for n in 1 2; do
  d="$(node_dir "$n")"
  mkdir -p "$d/data"
  [ "$run_as" = "$me" ] || chown -R "$run_as" "$d"
done
# Node 1 holds the first data; node 2 gets its whole data folder from it when it joins.
if [ ! -d "$(node_dir 1)/data/mysql" ]; then
  mariadb-install-db --no-defaults --user="$run_as" --datadir="$(node_dir 1)/data" \
    --auth-root-authentication-method=socket --auth-root-socket-user="$me" \
    --lower-case-table-names=1 --skip-test-db > "$dir/install.log" 2>&1 \
    || { cat "$dir/install.log" >&2; exit 1; }
fi

if running 1; then
  echo "Nó 1 do cluster já está em execução (porta $port)."
else
  start_node 1
  wait_for 1 running 120
fi

# The program's user and the demo company, through node 1; the cluster copies them to node 2.
client() { client_n 1 "$@"; }
. "$here/scripts/db-setup.sh"

if running 2; then
  echo "Nó 2 do cluster já está em execução (porta $((port + 1)))."
else
  start_node 2
  wait_for 2 running 300
fi
wait_for 1 synced 300
wait_for 2 synced 300
echo "Cluster em 127.0.0.1:$port e 127.0.0.1:$((port + 1))"
