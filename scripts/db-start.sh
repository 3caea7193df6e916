#!/usr/bin/env bash
# Starts a private MariaDB server for this checkout (no system service), creates the program's
# database user and, unless told otherwise, the demo company database "sistema".
#   scripts/db-start.sh [--port N] [--dir FOLDER] [--no-demo]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
port=3310
dir="$here/var/db"
demo=1
while [ $# -gt 0 ]; do
  case "$1" in
    --port) port="$2"; shift 2 ;;
    --dir) dir="$2"; shift 2 ;;
    --no-demo) demo=0; shift ;;
    *) echo "opção desconhecida: $1" >&2; exit 2 ;;
  esac
done
# Same defaults as the program's config.ini ([PARAMETRO] usuario / senha).
DB_USER="${ZELMORA_DB_USER:-K7wpRt2xQe}"
DB_PASS="${ZELMORA_DB_PASSWORD:-Mx8dWo4tLb}"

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
  mariadbd --no-defaults --user="$me" --datadir="$dir/data" --port="$port" --bind-address=127.0.0.1 \
    --socket="$sock" --pid-file="$dir/mysqld.pid" --lower-case-table-names=1 \
    --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci \
    --innodb-buffer-pool-size=64M --innodb-log-file-size=16M --innodb-flush-log-at-trx-commit=2 \
    --skip-name-resolve --log-error="$dir/error.log" > /dev/null 2>&1 &
  for _ in $(seq 1 120); do
    client -e 'SELECT 1' >/dev/null 2>&1 && break
    sleep 0.5
  done
  client -e 'SELECT 1' >/dev/null 2>&1 || { echo "O banco de dados não iniciou; veja $dir/error.log" >&2; tail -20 "$dir/error.log" >&2; exit 1; }
fi

# The program's user holds no global privilege and cannot grant: it works inside its company
# databases, each granted on its own, and creates a new one only through zelmora_admin.criar_empresa,
# which runs as the administrator, checks the name and grants that database alone.
client <<SQL
CREATE USER IF NOT EXISTS '$DB_USER'@'127.0.0.1' IDENTIFIED BY '$DB_PASS';
CREATE USER IF NOT EXISTS '$DB_USER'@'localhost' IDENTIFIED BY '$DB_PASS';
REVOKE ALL PRIVILEGES, GRANT OPTION FROM '$DB_USER'@'127.0.0.1';
REVOKE ALL PRIVILEGES, GRANT OPTION FROM '$DB_USER'@'localhost';
CREATE DATABASE IF NOT EXISTS zelmora_admin;
DELIMITER //
CREATE OR REPLACE DEFINER='root'@'localhost' PROCEDURE zelmora_admin.criar_empresa(IN nome VARCHAR(64))
  SQL SECURITY DEFINER
BEGIN
  IF nome IS NULL OR nome NOT REGEXP '^[A-Za-z0-9_]{1,64}\$'
     OR LOWER(nome) IN ('mysql', 'information_schema', 'performance_schema', 'sys', 'zelmora_admin') THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Nome de banco de dados inválido';
  END IF;
  SET @zel_sql = CONCAT('CREATE DATABASE IF NOT EXISTS \`', nome,
                        '\` CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci');
  PREPARE s FROM @zel_sql; EXECUTE s; DEALLOCATE PREPARE s;
  SET @zel_sql = CONCAT('GRANT ALL PRIVILEGES ON \`', nome, '\`.* TO ''$DB_USER''@''127.0.0.1''');
  PREPARE s FROM @zel_sql; EXECUTE s; DEALLOCATE PREPARE s;
  SET @zel_sql = CONCAT('GRANT ALL PRIVILEGES ON \`', nome, '\`.* TO ''$DB_USER''@''localhost''');
  PREPARE s FROM @zel_sql; EXECUTE s; DEALLOCATE PREPARE s;
  SET @zel_sql = NULL;
END//
DELIMITER ;
GRANT EXECUTE ON PROCEDURE zelmora_admin.criar_empresa TO '$DB_USER'@'127.0.0.1';
GRANT EXECUTE ON PROCEDURE zelmora_admin.criar_empresa TO '$DB_USER'@'localhost';
FLUSH PRIVILEGES;
SQL

# Company databases made before (when the user could reach every database) stay reachable.
for base in $(client -N -e "SELECT schema_name FROM information_schema.schemata
    WHERE schema_name NOT IN ('mysql','information_schema','performance_schema','sys','zelmora_admin')"); do
  # Only plain names reach the administrator's SQL text; the routine refuses the others anyway.
  [[ "$base" =~ ^[A-Za-z0-9_]{1,64}$ ]] && client -e "CALL zelmora_admin.criar_empresa('$base')" \
    || echo "Aviso: o banco \"$base\" não foi concedido ao usuário do programa." >&2
done

if [ "$demo" = 1 ] && ! client -e 'USE sistema' >/dev/null 2>&1; then
  echo "Criando a empresa de demonstração (banco \"sistema\")..."
  client -e "CALL zelmora_admin.criar_empresa('sistema')"
  # Loaded as the program's user, so that its routines belong to it (the backup dumps them); the
  # password goes through an option file only the owner reads, never the command line.
  opcoes="$(mktemp "$dir/cliente-XXXXXX.cnf")"
  chmod 600 "$opcoes"
  trap 'rm -f "$opcoes"' EXIT
  printf '[client]\nuser=%s\npassword=%s\nhost=127.0.0.1\nport=%s\nprotocol=TCP\n' "$DB_USER" "$DB_PASS" "$port" > "$opcoes"
  shopt -s nullglob
  cat "$here"/db/schema/*.sql "$here"/db/routines/*.sql "$here"/db/demo/*.sql \
    | mariadb --defaults-file="$opcoes" --default-character-set=utf8mb4 sistema
  rm -f "$opcoes"
fi
echo "Banco de dados em 127.0.0.1:$port"
