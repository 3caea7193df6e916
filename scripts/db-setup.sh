# Shared by db-start.sh and cluster-start.sh: the program's database user, the administrator's
# routine that creates company databases, and the demo company. The caller defines client() (the
# administrator's client on the server) and sets here, port, dir and demo.

# Same defaults as the program's config.ini ([PARAMETRO] usuario / senha).
DB_USER="${ZELMORA_DB_USER:-K7wpRt2xQe}"
DB_PASS="${ZELMORA_DB_PASSWORD:-Mx8dWo4tLb}"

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
