#!/usr/bin/env bash
# Installs what is missing, builds everything, starts a private test database on its own port,
# runs every test with ctest and stops the database.   Usage: ./test.sh
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/deps.sh
inicio=$SECONDS
jobs="$(nproc)"

free_port() {   # first port from $1 up with nothing listening on it or on the next $2 - 1
  local p="$1" n="$2" i
  while :; do
    for ((i = 0; i < n; i++)); do
      (exec 3<>/dev/tcp/127.0.0.1/$((p + i))) 2>/dev/null && break
    done
    [ "$i" -eq "$n" ] && { echo "$p"; return; }
    p=$((p + n))
  done
}

# The test servers keep their data in memory when /dev/shm has room for it (2 GiB free), on disk
# otherwise; either way they flush nothing (--volatile): their data lives only as long as the run.
datadir=/tmp
if [ -d /dev/shm ] && [ -w /dev/shm ] \
   && [ "$(df -Pk /dev/shm | awk 'NR == 2 { print $4 }')" -ge $((2 * 1024 * 1024)) ]; then
  datadir=/dev/shm
fi

# The cluster (two nodes and the arbitrator) starts in the background while the build runs; its
# suite runs at the end.
clusterdir="$(mktemp -d "$datadir/zelmora-testcluster.XXXXXX")"
cport="$(free_port 3330 2)"
gport="$(free_port 4580 7)"
cluster_args=(--dir "$clusterdir" --port "$cport" --galera-port "$gport" --no-demo --volatile)
bash scripts/cluster-start.sh "${cluster_args[@]}" > "$clusterdir/start.log" 2>&1 &
clusterpid=$!
dbdir=""
watchpid=""
cleanup() {
  [ -z "$watchpid" ] || kill "$watchpid" 2>/dev/null || true
  wait "$clusterpid" 2>/dev/null || true
  bash scripts/cluster-stop.sh --dir "$clusterdir"
  rm -rf "$clusterdir"
  if [ -n "$dbdir" ]; then bash scripts/db-stop.sh --dir "$dbdir"; rm -rf "$dbdir"; fi
}
trap cleanup EXIT

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Testes -DZELMORA_TESTS=ON -DZELMORA_BENCH=ON > /dev/null
cmake --build build -j "$jobs"
compilado=$SECONDS

# Readers of outside input under libFuzzer with AddressSanitizer, for a bounded time each: 10 s
# from 8 cores up, less on a smaller machine (the targets share the cores), never under 3 s.
fuzz_seconds=$(( jobs >= 8 ? 10 : jobs * 10 / 8 ))
[ "$fuzz_seconds" -ge 3 ] || fuzz_seconds=3
bash scripts/fuzz.sh "${ZELMORA_FUZZ_SECONDS:-$fuzz_seconds}" build-fuzz
fuzz=$SECONDS

dbdir="$(mktemp -d "$datadir/zelmora-testdb.XXXXXX")"
port=3311
while (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null; do port=$((port + 1)); done
bash scripts/db-start.sh --port "$port" --dir "$dbdir" --no-demo --volatile > /dev/null

# Tests wait on the server as much as they compute: one more at a time than the cores. The
# program user's password is the one db-start.sh keeps beside the server; the server's folder lets
# the access tests run its set-up again and act as its administrator.
export ZELMORA_TEST_DB_HOST=127.0.0.1 ZELMORA_TEST_DB_PORT="$port" QT_QPA_PLATFORM=offscreen
export ZELMORA_TEST_DB_PASSWORD="$(head -n 1 "$dbdir/senha-programa")" ZELMORA_TEST_DB_DIR="$dbdir"
ctest --test-dir build --output-on-failure -j "$((jobs + 1))" --timeout 900
# Its server is not needed any more: its memory goes back to the cluster's nodes.
bash scripts/db-stop.sh --dir "$dbdir"
rm -rf "$dbdir"
dbdir=""

# The cluster suite again, on the two nodes: node 1 creates its databases, two workers on each;
# the cases that kill node 2 start it again as it was started here.
if ! wait "$clusterpid"; then
  cat "$clusterdir/start.log" >&2
  echo "O cluster de teste não iniciou." >&2
  exit 1
fi
# What both nodes were doing whenever a row lock or a statement was waited on long (see the
# script): printed after the suite, failed or not, since a unit of work that waited out a lock
# time-out runs again and may still pass.
bash scripts/cluster-esperas.sh --dir "$clusterdir" --out "$clusterdir/esperas.log" &
watchpid=$!
cluster_ok=1
export ZELMORA_TEST_DB_PORT="$cport" ZELMORA_TEST_CLUSTER_PORTS="$cport,$((cport + 1))" ZELMORA_TEST_DB_DIR=
export ZELMORA_TEST_DB_PASSWORD="$(head -n 1 "$clusterdir/senha-programa")"
export ZELMORA_TEST_CLUSTER_START="${cluster_args[*]}"
# A schema change holds the whole cluster while it runs, so every case's database is made before
# the suite and none is dropped during it (see tests/cluster/cluster_test.cpp).
build/tests/cluster/test_cluster --gtest_filter=ClusterWorker.DISABLED_PrepararBancos \
  --gtest_also_run_disabled_tests > "$clusterdir/preparar.log" 2>&1 || { cat "$clusterdir/preparar.log" >&2; cluster_ok=0; }
# The nodes' counters of conflicts, flow control, lock waits and schema changes, one line a node.
contadores_cluster() {
  local n
  for n in 1 2; do
    echo "nó $n: $(mariadb --no-defaults --socket="$clusterdir/node$n/mysqld.sock" -u root -N -e "
      SELECT GROUP_CONCAT(CONCAT(LOWER(VARIABLE_NAME), '=', VARIABLE_VALUE) SEPARATOR ' ')
        FROM information_schema.GLOBAL_STATUS WHERE VARIABLE_NAME IN
        ('WSREP_LOCAL_BF_ABORTS', 'WSREP_LOCAL_CERT_FAILURES', 'WSREP_FLOW_CONTROL_PAUSED_NS',
         'WSREP_FLOW_CONTROL_SENT', 'WSREP_LOCAL_RECV_QUEUE_MAX', 'INNODB_ROW_LOCK_WAITS',
         'INNODB_ROW_LOCK_TIME_MAX', 'INNODB_DEADLOCKS', 'COM_ALTER_TABLE', 'COM_FLUSH')" 2>&1)"
  done
}
antes_do_cluster="$(contadores_cluster)"
# One case at a time: each runs four processes on the two nodes, which keep two cores busy, so
# cases side by side finish no sooner, and a stall on the nodes would hold them all.
[ "$cluster_ok" = 0 ] || ctest --test-dir build --output-on-failure -j 1 --timeout 600 -R '^ClusterTest\.' || cluster_ok=0
kill "$watchpid" 2>/dev/null || true
watchpid=""
if [ -s "$clusterdir/esperas.log" ]; then
  echo "== Esperas longas nos nós do cluster:" >&2
  head -c 200000 "$clusterdir/esperas.log" >&2
fi
if [ "$cluster_ok" = 0 ]; then
  # The nodes' own account of the failure, before their folder is removed.
  for n in 1 2; do
    echo "== Fim do registro de erros do nó $n do cluster:" >&2
    tail -n 80 "$clusterdir/node$n/error.log" >&2 || true
  done
  echo "== Fim do registro do árbitro:" >&2
  tail -n 20 "$clusterdir/arbitro/garbd.log" >&2 || true
  # Last, as the end of a long output is the part most often kept: what the nodes counted during
  # the suite, their warnings, and when sessions were seen waiting long.
  {
    echo "== Contadores dos nós antes e depois da suíte do cluster:"
    echo "$antes_do_cluster"
    contadores_cluster
    for n in 1 2; do
      echo "== Avisos do nó $n:"
      grep -E '\[(Warning|ERROR)\]' "$clusterdir/node$n/error.log" | tail -n 8 || true
    done
    echo "== Esperas longas vistas às: $(grep '^== Nó 1' "$clusterdir/esperas.log" 2>/dev/null | awk '{print $NF}' | head -n 20 | tr '\n' ' ')"
  } >&2
  exit 1
fi
echo "Tempos: compilação $((compilado - inicio)) s, fuzzing $((fuzz - compilado)) s, testes $((SECONDS - fuzz)) s."
