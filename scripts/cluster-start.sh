#!/usr/bin/env bash
# Starts a MariaDB Galera cluster of three voting members on 127.0.0.1 for this checkout (no system
# service): two database nodes and Galera's arbitrator (garbd), which votes but keeps no data, so
# that either node (or the arbitrator) may die and the other two still hold the majority and go on.
# Node 1 founds the cluster (later, the node Galera marked safe to found it again), gets the
# program's database user and (unless told otherwise) the demo company "sistema"; the arbitrator
# and node 2 join, node 2 receiving everything by state transfer (rsync). Returns once both nodes
# are synced in a cluster of three.
#   scripts/cluster-start.sh [--dir FOLDER] [--port N] [--galera-port G] [--no-demo] [--volatile]
# Node 1 answers on port N (default 3320), node 2 on N+1; the nodes talk on G and G+1 (default
# 4570), receive state transfers on G+2, G+3 and increments on G+4, G+5; the arbitrator talks on
# G+6. A member that is not running is started (a node that died rejoins and catches up); one
# that runs is left alone.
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
command -v garbd > /dev/null || { echo "O árbitro do Galera (garbd) não está instalado; rode scripts/deps.sh" >&2; exit 1; }

# Started by root, the servers and the arbitrator run as the mysql user and own their folders (so a
# folder under /root, which that user cannot reach, will not do); otherwise as whoever starts them.
me="$(id -un)"
run_as="$me"
[ "$(id -u)" -eq 0 ] && run_as=mysql
mkdir -p "$dir"
chmod 755 "$dir"
members="127.0.0.1:$gport,127.0.0.1:$((gport + 1)),127.0.0.1:$((gport + 6))"

node_dir() { echo "$dir/node$1"; }
client_n() { local n="$1"; shift; mariadb --no-defaults --socket="$(node_dir "$n")/mysqld.sock" -u root "$@"; }
node_status() { client_n "$1" -N -e "SHOW STATUS LIKE '$2'" 2>/dev/null | awk '{print $2}'; }
running() {
  local d; d="$(node_dir "$1")"
  [ -f "$d/mysqld.pid" ] && kill -0 "$(cat "$d/mysqld.pid")" 2>/dev/null && client_n "$1" -e 'SELECT 1' >/dev/null 2>&1
}
synced() {
  [ "$(node_status "$1" wsrep_local_state_comment)" = Synced ] && [ "$(node_status "$1" wsrep_cluster_size)" = 3 ]
}
arbiter_running() { [ -f "$dir/arbitro/garbd.pid" ] && kill -0 "$(cat "$dir/arbitro/garbd.pid")" 2>/dev/null; }
# Whether a node that runs in no cluster may found it again: Galera marks so (safe_to_bootstrap: 1)
# the last member to leave a cluster in order; a node that never ran in one (no grastate.dat yet)
# holds the first data.
safe_to_found() {
  local g; g="$(node_dir "$1")/data/grastate.dat"
  if [ -f "$g" ]; then grep -Eq '^safe_to_bootstrap: *1' "$g"; else [ -d "$(node_dir "$1")/data/mysql" ]; fi
}

node_args() {   # node: its server's arguments, in the array args
  local n="$1" d; d="$(node_dir "$1")"
  local cport=$((port + n - 1)) g=$((gport + n - 1)) sst=$((gport + 1 + n)) ist=$((gport + 3 + n))
  args=(--no-defaults --user="$run_as" --datadir="$d/data" --port="$cport" --bind-address=127.0.0.1
    --socket="$d/mysqld.sock" --pid-file="$d/mysqld.pid" --tmpdir="$d/tmp" --lower-case-table-names=1
    --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci
    --innodb-buffer-pool-size=64M --innodb-log-file-size=16M
    --skip-name-resolve --log-error="$d/error.log"
    --binlog-format=ROW --default-storage-engine=InnoDB --innodb-autoinc-lock-mode=2
    --log-bin-trust-function-creators=1
    --wsrep-on=ON --wsrep-provider="$provider" --wsrep-cluster-name=zelmora
    --wsrep-cluster-address="gcomm://$members"
    --wsrep-node-name="node$n" --wsrep-node-address="127.0.0.1:$g"
    --wsrep-provider-options="gmcast.listen_addr=tcp://127.0.0.1:$g;ist.recv_addr=127.0.0.1:$ist;gcache.size=64M"
    --wsrep-sst-method=rsync --wsrep-sst-receive-address="127.0.0.1:$sst")
  if [ "$volatile" = 1 ]; then
    args+=(--innodb-flush-log-at-trx-commit=0 --skip-innodb-doublewrite --innodb-flush-method=nosync)
  else
    args+=(--innodb-flush-log-at-trx-commit=2)
  fi
}

# A node that died (seqno -1 in grastate.dat) does not know how far it got, but its tables do: as
# Galera's own start-up wrapper does, the server runs once to recover that position ("uuid:seqno",
# printed; nothing for a node that stopped in order).
recovered_position() {   # node
  local d args; d="$(node_dir "$1")"
  grep -Eq '^seqno: *-1' "$d/data/grastate.dat" 2>/dev/null || return 0
  node_args "$1"
  rm -f "$d/recover.log"
  mariadbd "${args[@]}" --wsrep-recover --log-error="$d/recover.log" > /dev/null 2>&1 || true
  sed -n 's/.*WSREP: Recovered position: *\([0-9a-f-]*:[0-9][0-9]*\).*/\1/p' "$d/recover.log" 2>/dev/null | tail -n 1
}

start_node() {   # node, "found" when it founds the cluster
  local n="$1" d args pos; d="$(node_dir "$1")"
  # Temporary files in the node's own folder, not in the shared /tmp (see db-start.sh).
  mkdir -p "$d/tmp"
  [ "$run_as" = "$me" ] || chown "$run_as" "$d/tmp"
  # With the position it recovered, a node that died rejoins receiving only what it missed (IST)
  # rather than a whole copy (SST).
  pos="$(recovered_position "$n")"
  node_args "$n"
  [ -z "$pos" ] || args+=(--wsrep-start-position="$pos")
  [ "${2:-}" = found ] && args+=(--wsrep-new-cluster)
  rm -f "$d/mysqld.sock" "$d/mysqld.pid"
  mariadbd "${args[@]}" > /dev/null 2>&1 &
}

# The arbitrator joins a running cluster (it keeps no state and cannot found one); its working
# folder holds its log and the last view it saw.
start_arbiter() {
  local a="$dir/arbitro" as=()
  mkdir -p "$a"
  if [ "$run_as" != "$me" ]; then
    chown "$run_as" "$a"
    as=(setpriv --reuid="$run_as" --regid="$run_as" --init-groups)
  fi
  ( cd "$a" && exec "${as[@]}" garbd --group zelmora --name arbitro --address "gcomm://$members" \
      --options "gmcast.listen_addr=tcp://127.0.0.1:$((gport + 6))" --log "$a/garbd.log" ) > /dev/null 2>&1 &
  echo $! > "$a/garbd.pid"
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

# With a node running, the others join it; with none, the node Galera marked safe founds the
# cluster again (an arbitrator left over from it goes first: it cannot found one). When neither is
# marked (both died, or the cluster lost its majority), only a person can tell which node is the
# most advanced: the script says so and starts nothing.
if running 1; then
  echo "Nó 1 do cluster já está em execução (porta $port)."
  first=1
elif running 2; then
  first=2
else
  if arbiter_running; then
    kill -INT "$(cat "$dir/arbitro/garbd.pid")" 2>/dev/null || true
    for _ in $(seq 1 20); do arbiter_running || break; sleep 0.5; done
  fi
  if safe_to_found 1; then first=1
  elif safe_to_found 2; then first=2
  else
    {
      echo "Nenhum nó está marcado como seguro para fundar o cluster de novo (safe_to_bootstrap: 1 em"
      echo "grastate.dat). A última posição gravada em cada um:"
      for n in 1 2; do
        mkdir -p "$(node_dir "$n")/tmp"
        echo "  nó $n: $(recovered_position "$n")"
      done
      echo "Marque o mais adiantado (o maior número depois de ':') com safe_to_bootstrap: 1 no seu"
      echo "data/grastate.dat e rode este script de novo (veja o README)."
    } >&2
    exit 1
  fi
  start_node "$first" found
  wait_for "$first" running 120
fi

# The arbitrator and the other node join while the program's user and the demo company are set up
# through the first node; the cluster copies them to the other node, by its state transfer or
# after it.
arbiter_running || start_arbiter
for n in 1 2; do
  if running "$n"; then
    [ "$n" = "$first" ] || echo "Nó $n do cluster já está em execução (porta $((port + n - 1)))."
  else
    start_node "$n"
  fi
done
client() { client_n "$first" "$@"; }
. "$here/scripts/db-setup.sh"
for n in 1 2; do wait_for "$n" running 300; done
for n in 1 2; do wait_for "$n" synced 300; done
echo "Cluster em 127.0.0.1:$port e 127.0.0.1:$((port + 1)), com o árbitro em 127.0.0.1:$((gport + 6))"
