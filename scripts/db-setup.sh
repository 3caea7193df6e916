# Shared by db-start.sh and cluster-start.sh: the program's database user, the administrator's
# routine that creates company databases, and the demo company. The caller defines client() (the
# administrator's client on the server) and sets here, port, dir, demo and volatile.

# Same default as the program's config.ini ([PARAMETRO] usuario).
DB_USER="${ZELMORA_DB_USER:-K7wpRt2xQe}"
[[ "$DB_USER" =~ ^[A-Za-z0-9_]{1,32}$ ]] || { echo "Usuário do banco inválido: $DB_USER" >&2; exit 2; }

# The program user's password. A new server gets a random one, kept in $dir/senha-programa (its
# owner's alone) for later starts and for run.sh, which writes it into config.ini. The password
# every installation once had built in stays only where that user already exists with it (an
# installation made before), and on the test run's servers (--volatile), whose tests know it.
SENHA_ANTIGA=Mx8dWo4tLb
senha_arq="$dir/senha-programa"
usuario_existe="$(client -N -e "SELECT COUNT(*) FROM mysql.global_priv WHERE User = '$DB_USER'")"
if [ -n "${ZELMORA_DB_PASSWORD:-}" ]; then
  DB_PASS="$ZELMORA_DB_PASSWORD"
elif [ -s "$senha_arq" ]; then
  DB_PASS="$(head -n 1 "$senha_arq")"
elif [ "$usuario_existe" != 0 ] || [ "${volatile:-0}" = 1 ]; then
  DB_PASS="$SENHA_ANTIGA"
else
  DB_PASS="$(head -c 48 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 24)"
fi
[[ "$DB_PASS" =~ ^[A-Za-z0-9_.,:@%+=-]{8,64}$ ]] \
  || { echo "Senha do usuário do banco inválida (8 a 64 letras, algarismos ou _.,:@%+=-)." >&2; exit 2; }
( umask 077; printf '%s\n' "$DB_PASS" > "$senha_arq" )
chmod 600 "$senha_arq"

# The program's user holds no global privilege and cannot grant: it works inside its company
# databases, each granted on its own, and creates a new one only through zelmora_admin.criar_empresa,
# which runs as the administrator, refuses a name that exists, creates the database, notes it in
# zelmora_admin.empresas and grants that database alone. A "_" in a granted name is escaped: unescaped
# it matches any character, and the grant would reach other databases.
# The routine is replaced only when its version changed: replacing it drops the user's right to
# call it for a moment, and a server is set up again while programs and tests use it.
lista_nova="$(client -N -e "SELECT COUNT(*) FROM information_schema.tables
    WHERE table_schema = 'zelmora_admin' AND table_name = 'empresas'")"
versao_rotina="$(client -N -e "SELECT routine_comment FROM information_schema.routines
    WHERE routine_schema = 'zelmora_admin' AND routine_name = 'criar_empresa'")"
client <<SQL
CREATE USER IF NOT EXISTS '$DB_USER'@'127.0.0.1' IDENTIFIED BY '$DB_PASS';
CREATE USER IF NOT EXISTS '$DB_USER'@'localhost' IDENTIFIED BY '$DB_PASS';
REVOKE ALL PRIVILEGES ON *.* FROM '$DB_USER'@'127.0.0.1';
REVOKE ALL PRIVILEGES ON *.* FROM '$DB_USER'@'localhost';
REVOKE GRANT OPTION ON *.* FROM '$DB_USER'@'127.0.0.1';
REVOKE GRANT OPTION ON *.* FROM '$DB_USER'@'localhost';
CREATE DATABASE IF NOT EXISTS zelmora_admin;
CREATE TABLE IF NOT EXISTS zelmora_admin.empresas (
  nome VARCHAR(64) NOT NULL PRIMARY KEY,
  criada_em DATETIME NOT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
SQL

if [ "$versao_rotina" != "zelmora 2" ]; then
  client <<SQL
DELIMITER //
CREATE OR REPLACE DEFINER='root'@'localhost' PROCEDURE zelmora_admin.criar_empresa(IN nome VARCHAR(64))
  SQL SECURITY DEFINER
  COMMENT 'zelmora 2'
BEGIN
  DECLARE msg VARCHAR(200);
  DECLARE concedido VARCHAR(200);
  IF nome IS NULL OR nome NOT REGEXP '^[A-Za-z0-9_]{1,64}\$'
     OR LOWER(nome) IN ('mysql', 'information_schema', 'performance_schema', 'sys', 'zelmora_admin') THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Nome de banco de dados inválido';
  END IF;
  IF EXISTS (SELECT 1 FROM information_schema.schemata WHERE LOWER(schema_name) = LOWER(nome)) THEN
    SET msg = CONCAT('O banco de dados "', nome, '" já existe no servidor: escolha outro nome.');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = msg;
  END IF;
  -- Without IF NOT EXISTS: one made by someone else in the meantime is refused as well.
  SET @zel_sql = CONCAT('CREATE DATABASE \`', nome, '\` CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci');
  PREPARE s FROM @zel_sql; EXECUTE s; DEALLOCATE PREPARE s;
  INSERT INTO zelmora_admin.empresas (nome, criada_em) VALUES (LOWER(nome), NOW())
    ON DUPLICATE KEY UPDATE criada_em = NOW();
  SET concedido = REPLACE(nome, '_', CONCAT(CHAR(92), '_'));
  SET @zel_sql = CONCAT('GRANT ALL PRIVILEGES ON \`', concedido, '\`.* TO ''$DB_USER''@''127.0.0.1''');
  PREPARE s FROM @zel_sql; EXECUTE s; DEALLOCATE PREPARE s;
  SET @zel_sql = CONCAT('GRANT ALL PRIVILEGES ON \`', concedido, '\`.* TO ''$DB_USER''@''localhost''');
  PREPARE s FROM @zel_sql; EXECUTE s; DEALLOCATE PREPARE s;
  SET @zel_sql = NULL;
END//
DELIMITER ;
SQL
fi
client -e "GRANT EXECUTE ON PROCEDURE zelmora_admin.criar_empresa TO '$DB_USER'@'127.0.0.1';
           GRANT EXECUTE ON PROCEDURE zelmora_admin.criar_empresa TO '$DB_USER'@'localhost';"

# A server set up by the older script has no list yet: its company databases are the ones that
# hold the program's own tables (the older script granted every database it found, another
# application's too).
if [ "$lista_nova" = 0 ]; then
  client -N -r -e "SELECT table_schema FROM information_schema.tables
      WHERE table_name IN ('empresa', 'log', 'identificador', 'utaltarq', 'utlogatu')
        AND table_schema NOT IN ('mysql', 'information_schema', 'performance_schema', 'sys', 'zelmora_admin')
      GROUP BY table_schema HAVING COUNT(DISTINCT table_name) = 5" | while read -r base; do
    [[ "$base" =~ ^[A-Za-z0-9_]{1,64}$ ]] || continue
    client -e "INSERT IGNORE INTO zelmora_admin.empresas (nome, criada_em) VALUES ('$base', NOW())"
    echo "Empresa existente mantida: $base"
  done
fi

# The user reaches the company databases of the list, and nothing else: grants on any other
# database (given by the older script to every database it found) go. The grants are read before
# the list, so a company the routine adds meanwhile (listed before it is granted) keeps its grant;
# new grants come first, so a program working meanwhile never loses its own.
concedidos="$(client -N -r -e "SELECT Host, Db FROM mysql.db WHERE User = '$DB_USER'
    AND Host IN ('127.0.0.1', 'localhost')")"
sql=""
declare -A manter=()
while read -r base; do
  [[ "$base" =~ ^[A-Za-z0-9_]{1,64}$ ]] || continue
  esc="${base//_/\\_}"
  manter["$esc"]=1
  sql+="GRANT ALL PRIVILEGES ON \`$esc\`.* TO '$DB_USER'@'127.0.0.1'; GRANT ALL PRIVILEGES ON \`$esc\`.* TO '$DB_USER'@'localhost'; "
done < <(client -N -r -e "SELECT nome FROM zelmora_admin.empresas")
while IFS=$'\t' read -r host db; do
  [ -n "$db" ] || continue
  [ -n "${manter[$db]:-}" ] && continue
  alvo="\`${db//\`/\`\`}\`.* FROM '$DB_USER'@'$host'"
  sql+="REVOKE GRANT OPTION ON $alvo; REVOKE ALL PRIVILEGES ON $alvo; "
done <<< "$concedidos"
[ -z "$sql" ] || client -e "$sql"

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
  # db/demo_venda: what a first sale needs (kept apart from db/demo, which the tests share).
  cat "$here"/db/schema/*.sql "$here"/db/routines/*.sql "$here"/db/demo/*.sql "$here"/db/demo_venda/*.sql \
    | mariadb --defaults-file="$opcoes" --default-character-set=utf8mb4 sistema
  rm -f "$opcoes"
fi
