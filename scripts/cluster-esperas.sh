#!/usr/bin/env bash
# Watches the two nodes of a test cluster (scripts/cluster-start.sh) until stopped, and whenever a
# session on either node has waited for a row lock, or for a statement, longer than a while,
# appends to a file what both nodes were doing at that moment: replication state and flow control,
# open transactions, lock waits, sessions and the engine's list of transactions. A wait that ends
# in a time-out leaves no trace in the nodes' own logs, and the test cluster's folder goes with
# the run.
#   scripts/cluster-esperas.sh --dir FOLDER --out FILE [--after SECONDS]
set -uo pipefail
dir=""
out=""
after=15
while [ $# -gt 0 ]; do
  case "$1" in
    --dir) dir="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    --after) after="$2"; shift 2 ;;
    *) echo "opção desconhecida: $1" >&2; exit 2 ;;
  esac
done
[ -n "$dir" ] && [ -n "$out" ] || { echo "uso: $0 --dir PASTA --out ARQUIVO [--after SEGUNDOS]" >&2; exit 2; }

client_n() { local n="$1"; shift; timeout 10 mariadb --no-defaults --socket="$dir/node$n/mysqld.sock" -u root "$@" 2>&1; }

snapshot() {
  local n
  for n in 1 2; do
    echo "== Nó $n, $(date -u +%H:%M:%S)"
    client_n "$n" -t -e "
      SELECT VARIABLE_NAME, VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS WHERE VARIABLE_NAME IN
        ('WSREP_LOCAL_STATE_COMMENT', 'WSREP_FLOW_CONTROL_PAUSED', 'WSREP_FLOW_CONTROL_SENT',
         'WSREP_FLOW_CONTROL_RECV', 'WSREP_LOCAL_RECV_QUEUE', 'WSREP_LOCAL_SEND_QUEUE', 'WSREP_LAST_COMMITTED',
         'WSREP_LOCAL_BF_ABORTS', 'WSREP_LOCAL_CERT_FAILURES', 'WSREP_APPLY_WINDOW', 'WSREP_COMMIT_WINDOW');
      SELECT trx_id, trx_state, trx_started, trx_wait_started, trx_mysql_thread_id AS thread,
             trx_operation_state, trx_rows_locked, trx_is_read_only AS ro, LEFT(trx_query, 160) AS query
        FROM information_schema.INNODB_TRX ORDER BY trx_started;
      SELECT * FROM information_schema.INNODB_LOCK_WAITS;
      SELECT ID, USER, DB, COMMAND, TIME, STATE, LEFT(INFO, 160) AS INFO FROM information_schema.PROCESSLIST
        WHERE ID <> CONNECTION_ID() AND (COMMAND <> 'Sleep' OR TIME > $after) ORDER BY TIME DESC;"
    # The engine's own list of transactions says which are replication appliers (high priority)
    # and which locks each waits for.
    client_n "$n" -N -r -B -e "SHOW ENGINE INNODB STATUS" | sed -n '/^TRANSACTIONS$/,/^FILE I\/O$/p' | head -n 300
  done
}

# Whether a node has a row lock waited for, or a statement running, for longer than $after seconds
# (a read that waits for the node to catch up with the cluster, or a commit held up by it, waits on
# no row lock).
waiting() {
  local n v
  for n in 1 2; do
    v="$(client_n "$n" -N -e "SELECT (SELECT COUNT(*) FROM information_schema.INNODB_TRX
          WHERE trx_wait_started < NOW() - INTERVAL $after SECOND) + (SELECT COUNT(*) FROM
          information_schema.PROCESSLIST WHERE COMMAND IN ('Query', 'Execute') AND TIME > $after AND ID <> CONNECTION_ID())" 2>/dev/null)"
    [ "${v:-0}" -gt 0 ] 2>/dev/null && return 0
  done
  return 1
}

last=-100
while :; do
  # One account every 10 s at most while a wait lasts.
  if [ $((SECONDS - last)) -ge 10 ] && waiting; then
    snapshot >> "$out"
    last=$SECONDS
  fi
  sleep 2
done
