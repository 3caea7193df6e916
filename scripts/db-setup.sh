# Shared by db-start.sh and cluster-start.sh: the program's database user, the administrator's
# routines that create and drop company databases, and the demo company. The caller defines client() (the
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

# What the program's user may do inside a company database: everything but DROP, so that it can
# drop no database (a database dropped by hand would keep its grants, and reach whatever database
# is later made under its name); a company is dropped only through excluir_empresa, which takes its
# grants away with it. Without DROP it drops, renames and empties no table and replaces no view
# either: the program does none of these.
PRIVILEGIOS="SELECT, INSERT, UPDATE, DELETE, CREATE, INDEX, ALTER, CREATE TEMPORARY TABLES, LOCK TABLES, EXECUTE,
  CREATE VIEW, SHOW VIEW, CREATE ROUTINE, ALTER ROUTINE, EVENT, TRIGGER, REFERENCES, DELETE HISTORY"
# The program's user on both of its hosts, as written inside a quoted SQL text.
USUARIOS="''$DB_USER''@''127.0.0.1'', ''$DB_USER''@''localhost''"

# The program's user holds no global privilege and cannot grant: it works inside its company
# databases, each granted on its own. It creates a new one only through zelmora_admin.criar_empresa,
# which runs as the administrator and takes only a name beginning with "zelmora_" (no other
# application names its databases so); nova_empresa, the administrator's own, takes any valid name
# (the demo company "sistema"). Either refuses a name that exists, creates the database with a mark
# of its own in the database's comment, notes name and mark in zelmora_admin.empresas and grants
# that database alone. A "_" in a granted name is escaped: unescaped it matches any character, and
# the grant would reach other databases.
# A listed name stays granted only while its database is the company's: it carries the mark it was
# made with (a database just made, its tables still being loaded), or it holds the program's own
# tables (the companies of older versions, made without a mark). A database dropped and made again
# by someone else is neither, and loses the grant at the next set-up. excluir_empresa, the
# program's way of dropping a company, takes its grants and its place on the list away with it.
# The routines are replaced only when their version changed: replacing one drops the user's right
# to call it for a moment, and a server is set up again while programs and tests use it.
lista_nova="$(client -N -e "SELECT COUNT(*) FROM information_schema.tables
    WHERE table_schema = 'zelmora_admin' AND table_name = 'empresas'")"
rotinas_em_dia="$(client -N -e "SELECT COUNT(*) FROM information_schema.routines
    WHERE routine_schema = 'zelmora_admin' AND routine_comment = 'zelmora 6'")"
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
ALTER TABLE zelmora_admin.empresas ADD COLUMN IF NOT EXISTS marca CHAR(32) NULL;
SQL

if [ "$rotinas_em_dia" != 7 ]; then
  client <<SQL
DELIMITER //
CREATE OR REPLACE DEFINER='root'@'localhost' FUNCTION zelmora_admin.tem_esquema(banco VARCHAR(64))
  RETURNS TINYINT READS SQL DATA SQL SECURITY DEFINER
  COMMENT 'zelmora 6'
RETURN (SELECT COUNT(DISTINCT LOWER(table_name)) FROM information_schema.tables
        WHERE table_schema = banco
          AND LOWER(table_name) IN ('empresa', 'log', 'identificador', 'utaltarq', 'utlogatu')) = 5//

-- A database's name as a grant names it: "_" escaped, or it would match any character there.
CREATE OR REPLACE DEFINER='root'@'localhost' FUNCTION zelmora_admin.nome_concedido(banco VARCHAR(64))
  RETURNS VARCHAR(128) DETERMINISTIC NO SQL
  COMMENT 'zelmora 6'
RETURN REPLACE(LOWER(banco), '_', CONCAT(CHAR(92), '_'))//

CREATE OR REPLACE DEFINER='root'@'localhost' FUNCTION zelmora_admin.eh_empresa(banco VARCHAR(64))
  RETURNS TINYINT READS SQL DATA SQL SECURITY DEFINER
  COMMENT 'zelmora 6'
RETURN EXISTS (SELECT 1 FROM information_schema.schemata s
               JOIN zelmora_admin.empresas e ON e.nome = LOWER(s.schema_name)
               WHERE s.schema_name = banco
                 AND (s.schema_comment = CONCAT('zelmora ', e.marca) OR zelmora_admin.tem_esquema(s.schema_name)))//

CREATE OR REPLACE DEFINER='root'@'localhost' PROCEDURE zelmora_admin.nova_empresa(IN banco VARCHAR(64))
  SQL SECURITY DEFINER
  COMMENT 'zelmora 6'
BEGIN
  DECLARE msg VARCHAR(300);
  DECLARE selo CHAR(32) DEFAULT MD5(CONCAT(UUID(), RAND()));
  IF banco IS NULL OR banco NOT REGEXP '^[A-Za-z0-9_]{1,64}\$'
     OR LOWER(banco) IN ('mysql', 'information_schema', 'performance_schema', 'sys', 'zelmora_admin') THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Nome de banco de dados inválido';
  END IF;
  IF EXISTS (SELECT 1 FROM information_schema.schemata WHERE LOWER(schema_name) = LOWER(banco)) THEN
    SET msg = CONCAT('O banco de dados "', banco, '" já existe no servidor: escolha outro nome.');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = msg;
  END IF;
  -- The grant names the database with each "_" escaped, and the server takes no name longer than
  -- 64 characters there either: a name it could not grant is refused before anything is made.
  IF CHAR_LENGTH(zelmora_admin.nome_concedido(banco)) > 64 THEN
    SET msg = CONCAT('O nome "', banco, '" é longo demais para o servidor: o nome do banco de uma empresa tem ',
                     'no máximo 64 caracteres, cada "_" contando como dois.');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = msg;
  END IF;
  -- Without IF NOT EXISTS: one made by someone else in the meantime is refused as well.
  SET @zel_sql = CONCAT('CREATE DATABASE \`', banco, '\` CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci ',
                        'COMMENT ''zelmora ', selo, '''');
  PREPARE s FROM @zel_sql; EXECUTE s; DEALLOCATE PREPARE s;
  INSERT INTO zelmora_admin.empresas (nome, criada_em, marca) VALUES (LOWER(banco), NOW(), selo)
    ON DUPLICATE KEY UPDATE criada_em = NOW(), marca = selo;
  SET @zel_sql = CONCAT('GRANT $PRIVILEGIOS ON \`', zelmora_admin.nome_concedido(banco), '\`.* TO $USUARIOS');
  PREPARE s FROM @zel_sql; EXECUTE s; DEALLOCATE PREPARE s;
  SET @zel_sql = NULL;
END//

CREATE OR REPLACE DEFINER='root'@'localhost' PROCEDURE zelmora_admin.excluir_empresa(IN banco VARCHAR(64))
  SQL SECURITY DEFINER
  COMMENT 'zelmora 6'
BEGIN
  DECLARE msg VARCHAR(200);
  DECLARE da_empresa TINYINT;
  DECLARE alvo VARCHAR(200);
  DECLARE CONTINUE HANDLER FOR 1141 BEGIN END;   -- no such grant: nothing to take away
  IF banco IS NULL OR banco NOT REGEXP '^[A-Za-z0-9_]{1,64}\$'
     OR NOT EXISTS (SELECT 1 FROM zelmora_admin.empresas WHERE nome = LOWER(banco)) THEN
    SET msg = CONCAT('O banco de dados "', IFNULL(banco, ''), '" não é de uma empresa deste servidor.');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = msg;
  END IF;
  -- A database of that name that is no longer the company's (made again by someone else) stays.
  SET da_empresa = zelmora_admin.eh_empresa(banco);
  -- A name the server could never grant (made before names were checked) has no grant to take.
  IF CHAR_LENGTH(zelmora_admin.nome_concedido(banco)) <= 64 THEN
    SET alvo = CONCAT('\`', zelmora_admin.nome_concedido(banco), '\`.* FROM ''$DB_USER''@');
    SET @zel_sql = CONCAT('REVOKE ALL PRIVILEGES ON ', alvo, '''127.0.0.1''');
    PREPARE s FROM @zel_sql; EXECUTE s; DEALLOCATE PREPARE s;
    SET @zel_sql = CONCAT('REVOKE ALL PRIVILEGES ON ', alvo, '''localhost''');
    PREPARE s FROM @zel_sql; EXECUTE s; DEALLOCATE PREPARE s;
  END IF;
  DELETE FROM zelmora_admin.empresas WHERE nome = LOWER(banco);
  IF da_empresa THEN
    SET @zel_sql = CONCAT('DROP DATABASE IF EXISTS \`', banco, '\`');
    PREPARE s FROM @zel_sql; EXECUTE s; DEALLOCATE PREPARE s;
  END IF;
  SET @zel_sql = NULL;
END//

-- The user reaches the listed companies whose databases are still theirs, and nothing else: any
-- other grant goes (a dropped company's, or one an older set-up gave every database it found), and
-- so does the right to drop that older set-ups gave with the others. New grants come first, so a
-- program working meanwhile never loses its own; each grant to take away is checked against the
-- list as it is taken, so a company created meanwhile keeps its own. An entry the server refuses
-- (a name it cannot grant) is named in the answer and passed over: the entries after it are still
-- granted, and the grants to take away are still taken.
CREATE OR REPLACE DEFINER='root'@'localhost' PROCEDURE zelmora_admin.acertar_acessos()
  SQL SECURITY DEFINER
  COMMENT 'zelmora 6'
BEGIN
  DECLARE fim TINYINT DEFAULT 0;
  DECLARE v_nome VARCHAR(64);
  DECLARE v_host VARCHAR(255);
  DECLARE v_db VARCHAR(64);
  DECLARE falhas TEXT DEFAULT '';
  DECLARE empresas CURSOR FOR
    SELECT nome FROM zelmora_admin.empresas WHERE nome REGEXP '^[a-z0-9_]{1,64}\$' AND zelmora_admin.eh_empresa(nome);
  DECLARE concedidos CURSOR FOR
    SELECT Host, Db FROM mysql.db WHERE User = '$DB_USER' AND Host IN ('127.0.0.1', 'localhost');
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET fim = 1;
  OPEN empresas;
  concede: LOOP
    FETCH empresas INTO v_nome;
    IF fim THEN LEAVE concede; END IF;
    BEGIN
      DECLARE EXIT HANDLER FOR SQLEXCEPTION
      BEGIN
        GET DIAGNOSTICS CONDITION 1 @zel_erro = MESSAGE_TEXT;
        SET falhas = CONCAT(falhas, 'Empresa "', v_nome, '" sem acesso concedido: ', @zel_erro, '\n');
      END;
      IF CHAR_LENGTH(zelmora_admin.nome_concedido(v_nome)) > 64 THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'nome longo demais para o servidor conceder';
      END IF;
      SET @zel_sql = CONCAT('GRANT $PRIVILEGIOS ON \`', zelmora_admin.nome_concedido(v_nome), '\`.* TO $USUARIOS');
      PREPARE s FROM @zel_sql; EXECUTE s; DEALLOCATE PREPARE s;
      BEGIN
        DECLARE CONTINUE HANDLER FOR 1141 BEGIN END;   -- no such grant: nothing to take away
        SET @zel_sql = CONCAT('REVOKE DROP ON \`', zelmora_admin.nome_concedido(v_nome), '\`.* FROM $USUARIOS');
        PREPARE s FROM @zel_sql; EXECUTE s; DEALLOCATE PREPARE s;
      END;
    END;
  END LOOP;
  CLOSE empresas;
  SET fim = 0;
  OPEN concedidos;
  revoga: LOOP
    FETCH concedidos INTO v_host, v_db;
    IF fim THEN LEAVE revoga; END IF;
    IF NOT EXISTS (SELECT 1 FROM zelmora_admin.empresas
                   WHERE zelmora_admin.nome_concedido(nome) = LOWER(v_db) AND zelmora_admin.eh_empresa(nome)) THEN
      BEGIN
        DECLARE CONTINUE HANDLER FOR 1141 BEGIN END;   -- no such grant: nothing to take away
        DECLARE EXIT HANDLER FOR SQLEXCEPTION
        BEGIN
          GET DIAGNOSTICS CONDITION 1 @zel_erro = MESSAGE_TEXT;
          SET falhas = CONCAT(falhas, 'Acesso a "', v_db, '" não retirado: ', @zel_erro, '\n');
        END;
        SET @zel_sql = CONCAT('REVOKE GRANT OPTION ON \`', REPLACE(v_db, '\`', '\`\`'), '\`.* FROM ''$DB_USER''@''',
                              v_host, '''');
        PREPARE s FROM @zel_sql; EXECUTE s; DEALLOCATE PREPARE s;
        SET @zel_sql = CONCAT('REVOKE ALL PRIVILEGES ON \`', REPLACE(v_db, '\`', '\`\`'), '\`.* FROM ''$DB_USER''@''',
                              v_host, '''');
        PREPARE s FROM @zel_sql; EXECUTE s; DEALLOCATE PREPARE s;
      END;
    END IF;
  END LOOP;
  CLOSE concedidos;
  SET @zel_sql = NULL;
  SET @zel_erro = NULL;
  IF falhas <> '' THEN
    SELECT TRIM(TRAILING '\n' FROM falhas) AS 'Entradas não atendidas';
  END IF;
END//

-- Takes a name of any length, so that one too long is refused with its own words, not the server's
-- "Data too long for column".
CREATE OR REPLACE DEFINER='root'@'localhost' PROCEDURE zelmora_admin.criar_empresa(IN banco LONGTEXT)
  SQL SECURITY DEFINER
  COMMENT 'zelmora 6'
BEGIN
  DECLARE msg VARCHAR(300);
  IF CHAR_LENGTH(banco) > 64 THEN
    SET msg = CONCAT('O nome da nova empresa tem ', CHAR_LENGTH(banco), ' caracteres e é longo demais para o ',
                     'servidor: o nome do banco de uma empresa tem no máximo 64 caracteres.');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = msg;
  END IF;
  IF banco IS NULL OR LOWER(banco) NOT REGEXP '^zelmora_[a-z0-9_]+\$' OR LOWER(banco) = 'zelmora_admin' THEN
    SIGNAL SQLSTATE '45000'
      SET MESSAGE_TEXT = 'Nome de banco de dados inválido: o de uma nova empresa começa com "zelmora_".';
  END IF;
  CALL zelmora_admin.nova_empresa(banco);
END//
DELIMITER ;
SQL
fi
client -e "GRANT EXECUTE ON PROCEDURE zelmora_admin.criar_empresa TO '$DB_USER'@'127.0.0.1';
           GRANT EXECUTE ON PROCEDURE zelmora_admin.criar_empresa TO '$DB_USER'@'localhost';
           GRANT EXECUTE ON PROCEDURE zelmora_admin.excluir_empresa TO '$DB_USER'@'127.0.0.1';
           GRANT EXECUTE ON PROCEDURE zelmora_admin.excluir_empresa TO '$DB_USER'@'localhost';"

# A server set up by the older script has no list yet: its company databases are the ones that
# hold the program's own tables (the older script granted every database it found, another
# application's too).
if [ "$lista_nova" = 0 ]; then
  client -N -r -e "SELECT schema_name FROM information_schema.schemata
      WHERE schema_name NOT IN ('mysql', 'information_schema', 'performance_schema', 'sys', 'zelmora_admin')
        AND zelmora_admin.tem_esquema(schema_name)" | while read -r base; do
    [[ "$base" =~ ^[A-Za-z0-9_]{1,64}$ ]] || continue
    client -e "INSERT IGNORE INTO zelmora_admin.empresas (nome, criada_em) VALUES ('$base', NOW())"
    echo "Empresa existente mantida: $base"
  done
fi

client -N -r -e "CALL zelmora_admin.acertar_acessos()"

# SQL from standard input run on a company database as the program's user, so that the routines it
# makes belong to that user (the backup dumps them); the password goes through an option file only
# the owner reads, never the command line.
como_programa() {
  local opcoes rc=0
  opcoes="$(mktemp "$dir/cliente-XXXXXX.cnf")"
  chmod 600 "$opcoes"
  printf '[client]\nuser=%s\npassword=%s\nhost=127.0.0.1\nport=%s\nprotocol=TCP\n' "$DB_USER" "$DB_PASS" "$port" > "$opcoes"
  mariadb --defaults-file="$opcoes" --default-character-set=utf8mb4 "$1" || rc=$?
  rm -f "$opcoes"
  return "$rc"
}

if [ "$demo" = 1 ] && ! client -e 'USE sistema' >/dev/null 2>&1; then
  echo "Criando a empresa de demonstração (banco \"sistema\")..."
  client -e "CALL zelmora_admin.nova_empresa('sistema')"
  shopt -s nullglob
  # db/demo_venda: what a first sale needs (kept apart from db/demo, which the tests share).
  cat "$here"/db/schema/*.sql "$here"/db/routines/*.sql "$here"/db/demo/*.sql "$here"/db/demo_venda/*.sql \
    | como_programa sistema
fi

# Every routine of the program at its current body on every company. The procedures and functions
# of each file of db/routines carry that file's version mark (COMMENT 'zelmora N', raised whenever
# a body in the file changes); a company where one of them is missing or carries another mark (one
# made by an earlier version) gets the whole file run again, as the program's user. Those files
# make everything with CREATE OR REPLACE (a view with IF NOT EXISTS), so a program using a routine
# meanwhile meets no gap; a company whose routines are current is left alone. Files without a mark
# (views and triggers made once with the tables) are not run again.
rotinas_marcadas() {   # "file name mark" for each routine made with a version mark
  # One reading of every file (a program started per file cost the set-up seconds on a busy machine).
  awk '
    FNR == 1 { arquivo = FILENAME; sub(/.*\//, "", arquivo); nome = "" }
    match($0, /^[[:space:]]*CREATE[[:space:]]+(OR[[:space:]]+REPLACE[[:space:]]+)?(PROCEDURE|FUNCTION)[[:space:]]+[A-Za-z0-9_]+/) {
      n = split(substr($0, RSTART, RLENGTH), w, /[[:space:]]+/); nome = tolower(w[n]); next
    }
    nome != "" && match($0, /COMMENT[[:space:]]+\047zelmora [0-9]+\047/) {
      marca = substr($0, RSTART, RLENGTH); gsub(/[^0-9]/, "", marca); print arquivo, nome, marca; nome = ""
    }' "$here"/db/routines/*.sql
}
esperadas="$(rotinas_marcadas | awk '$1 ~ /^[A-Za-z0-9_.]+$/ && $2 ~ /^[a-z0-9_]+$/ {
    printf "%sSELECT \047%s\047 AS arquivo, \047%s\047 AS nome, \047zelmora %s\047 AS marca", (NR > 1 ? " UNION ALL " : ""), $1, $2, $3
  }')"
if [ -n "$esperadas" ]; then
  client -N -r -e "SELECT c.schema_name, x.arquivo
      FROM (SELECT s.schema_name FROM information_schema.schemata s
              JOIN zelmora_admin.empresas e ON e.nome = LOWER(s.schema_name)
             WHERE zelmora_admin.tem_esquema(s.schema_name)) c
      JOIN ($esperadas) x
     WHERE NOT EXISTS (SELECT 1 FROM information_schema.routines r
                       WHERE r.routine_schema = c.schema_name AND LOWER(r.routine_name) = x.nome
                         AND r.routine_comment = x.marca)
     GROUP BY c.schema_name, x.arquivo ORDER BY c.schema_name, x.arquivo" |
  while read -r base arquivo; do
    [[ "$base" =~ ^[A-Za-z0-9_]{1,64}$ ]] && [[ "$arquivo" =~ ^[A-Za-z0-9_.]+$ ]] || continue
    if como_programa "$base" < "$here/db/routines/$arquivo"; then
      echo "Rotinas desta versão ($arquivo) postas na empresa: $base"
    else
      echo "Não foi possível pôr as rotinas desta versão ($arquivo) na empresa $base." >&2
    fi
  done
fi
