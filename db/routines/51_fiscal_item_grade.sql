-- Fiscal records: the grid rows of a note's items.

-- The colour/size grid of a note's item (NOTA_FISCAL_ITEM_GRADE): every writer of it goes
-- through these routines, so the rows are written one way. The rows come as one JSON text of
-- numbers, [[line, column, quantity], ...], read here in their order; a quantity is a double,
-- stored as the client held it. The program's login may call them with anything, so each checks
-- what it is given before it changes a row (zel_grade_recusa) and refuses the rest with a message;
-- and each is whole on its own: inside the caller's transaction it undoes only its own part when
-- it fails (a savepoint of its own), outside one it runs as a transaction of its own.
-- Replaced in one statement each, and kept in a file of their own, which can run again: a set-up
-- bringing them to an older company meanwhile meets no gap. The routines carry this file's
-- version mark (COMMENT): raise it whenever a body here changes, and the set-up brings the new
-- bodies to every company.
DELIMITER $$

-- Why the rows given do not fit the grid, NULL when they do (or when none are given). They must be
-- a JSON array of rows [line, column, quantity]: line and column the ids (plain integers) of a line
-- and of a column of the grid, each cell at most once, so never more rows than the grid has cells;
-- the quantity a number from 0 up to what a stock movement's cell holds (the item's rows are copied
-- there). Each value is checked as it is written, before the server would turn a text into 0, a
-- list into NULL or a number too large into the largest it holds.
CREATE OR REPLACE FUNCTION zel_grade_recusa(linhas LONGTEXT, grade INT) RETURNS VARCHAR(300)
  READS SQL DATA
  COMMENT 'zelmora 2'
BEGIN
  DECLARE v_linhas, v_colunas, v_dadas, v_boas, v_celulas BIGINT DEFAULT 0;
  IF linhas IS NULL THEN
    RETURN NULL;
  END IF;
  IF NOT JSON_VALID(linhas) OR JSON_TYPE(linhas) <> 'ARRAY' THEN
    RETURN 'A grade do item não é uma lista de linhas [linha, coluna, quantidade]: nada foi gravado.';
  END IF;
  SET v_dadas = JSON_LENGTH(linhas);
  IF v_dadas = 0 THEN
    RETURN NULL;
  END IF;
  SELECT COUNT(*) INTO v_linhas FROM GRADE_LINHA WHERE grl_grd_id = grade;
  SELECT COUNT(*) INTO v_colunas FROM GRADE_COLUNA WHERE grc_grd_id = grade;
  IF v_linhas * v_colunas = 0 THEN
    RETURN 'O produto do item não tem grade de linhas e colunas: o item não leva quantidades de grade; nada foi gravado.';
  END IF;
  IF v_dadas > v_linhas * v_colunas THEN
    RETURN CONCAT('A grade do item traz ', v_dadas, ' quantidades, mais do que as ', v_linhas * v_colunas,
                  ' células da grade do produto: nada foi gravado.');
  END IF;
  SELECT COUNT(*), COUNT(DISTINCT CAST(j.l AS UNSIGNED), CAST(j.c AS UNSIGNED))
    INTO v_boas, v_celulas
    FROM JSON_TABLE(linhas, '$[*]' COLUMNS (r JSON PATH '$', l JSON PATH '$[0]', c JSON PATH '$[1]',
                                            q JSON PATH '$[2]')) j
   WHERE JSON_TYPE(j.r) = 'ARRAY' AND JSON_LENGTH(j.r) = 3
     AND j.l REGEXP '^[0-9]{1,10}$' AND j.c REGEXP '^[0-9]{1,10}$'
     AND JSON_TYPE(j.q) IN ('INTEGER', 'DOUBLE')
     AND CAST(j.q AS DOUBLE) BETWEEN 0 AND 9999999999.9999
     AND EXISTS (SELECT 1 FROM GRADE_LINHA WHERE grl_grd_id = grade AND grl_id = CAST(j.l AS UNSIGNED))
     AND EXISTS (SELECT 1 FROM GRADE_COLUNA WHERE grc_grd_id = grade AND grc_id = CAST(j.c AS UNSIGNED));
  IF v_boas <> v_dadas THEN
    RETURN CONCAT('A grade do item traz linhas que não são [linha, coluna, quantidade] com a linha e a coluna ',
                  'da grade do produto e uma quantidade de 0 a 9999999999,9999 (', v_dadas - v_boas, ' de ', v_dadas,
                  '): nada foi gravado.');
  END IF;
  IF v_celulas <> v_dadas THEN
    RETURN 'A grade do item traz a mesma linha e coluna mais de uma vez: nada foi gravado.';
  END IF;
  RETURN NULL;
END$$

-- The rows of an item on a note of this company: checked against the grid of the item's product,
-- then the item's rows deleted first when apagar is set, and the rows given inserted (none for
-- NULL).
CREATE OR REPLACE PROCEDURE zel_nota_fiscal_item_grade(IN item INT, IN linhas LONGTEXT, IN apagar TINYINT)
  MODIFIES SQL DATA
  COMMENT 'zelmora 2'
BEGIN
  DECLARE v_existe TINYINT DEFAULT 0;
  DECLARE v_grd INT DEFAULT NULL;
  DECLARE v_recusa VARCHAR(300) DEFAULT NULL;
  -- With autocommit off the caller's transaction is open even before its first change.
  DECLARE v_propria TINYINT DEFAULT @@in_transaction = 0 AND @@autocommit = 1;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION
  BEGIN
    BEGIN
      -- The server may have rolled the whole transaction back (a deadlock), the savepoint with it.
      DECLARE CONTINUE HANDLER FOR SQLEXCEPTION BEGIN END;
      IF v_propria THEN
        ROLLBACK;
      ELSE
        ROLLBACK TO SAVEPOINT zel_grade_item;
      END IF;
    END;
    RESIGNAL;
  END;
  IF v_propria THEN
    START TRANSACTION;
  ELSE
    SAVEPOINT zel_grade_item;
  END IF;
  SELECT I.NFI_ID IS NOT NULL, M.PTR_GRD_ID INTO v_existe, v_grd
    FROM (SELECT 1 AS UM) U
    LEFT JOIN NOTA_FISCAL_ITEM I ON I.NFI_ID = item
          AND EXISTS (SELECT 1 FROM NOTA_FISCAL N WHERE N.NFE_ID = I.NFI_NFE_ID)
    LEFT JOIN MATERIA_PRIMA M ON M.ID = I.NFI_PRD_ID;
  IF NOT v_existe THEN
    SET v_recusa = CONCAT('O item ', IFNULL(item, '(sem código)'),
                          ' não está em nenhuma nota fiscal desta empresa: a grade não foi gravada.');
  ELSE
    SET v_recusa = zel_grade_recusa(linhas, v_grd);
  END IF;
  IF v_recusa IS NOT NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_recusa;
  END IF;
  IF apagar THEN
    DELETE FROM NOTA_FISCAL_ITEM_GRADE WHERE NIG_NFI_ID = item;
  END IF;
  IF linhas IS NOT NULL THEN
    INSERT INTO NOTA_FISCAL_ITEM_GRADE (NIG_NFI_ID, NIG_GRL_LINHA_ID, NIG_GRL_COLUNA_ID, NIG_QUANTIDADE)
    SELECT item, g.linha, g.coluna, g.quantidade
      FROM JSON_TABLE(linhas, '$[*]' COLUMNS (n FOR ORDINALITY, linha INT PATH '$[0]',
                                              coluna INT PATH '$[1]', quantidade DOUBLE PATH '$[2]')) g
     ORDER BY g.n;
  END IF;
  IF v_propria THEN
    COMMIT;
  END IF;
END$$

-- What the save of a new item asks of the server before its row is written, in one call and in
-- this order of locks: the note's row (none when the note has no row yet), whichever other item
-- holds the number (as the users before us committed it), and when one does, or no number was
-- given, the note's highest item, whose next number the item takes; the product's grid and lot
-- flags are read without a lock, so the product's row stays free for whoever edits it meanwhile.
-- Then the item's key, when it has none, from the sequence gen_nota_fiscal_item_id (its row stays
-- locked until the caller's transaction ends), and the grid rows given under that key when the
-- product has a grid (a product without one stores none): only on a note that has its row, under a
-- key no item holds yet, and checked against the product's grid. One row back: NFE_ID, NFI_NITEM
-- (the number to take, NULL to keep the one given), NFI_ID, PTR_UTILIZAR_GRADE, controlar_lote,
-- PTR_GRD_ID.
CREATE OR REPLACE PROCEDURE zel_nota_fiscal_item_novo(IN nota INT, IN numero INT, IN chave INT, IN produto INT,
                                                      IN linhas LONGTEXT)
  MODIFIES SQL DATA
  COMMENT 'zelmora 2'
BEGIN
  DECLARE v_nota, v_outro, v_numero, v_chave, v_grd INT DEFAULT NULL;
  DECLARE v_grade, v_lote CHAR(1) DEFAULT NULL;
  DECLARE v_recusa VARCHAR(300) DEFAULT NULL;
  DECLARE v_propria TINYINT DEFAULT @@in_transaction = 0 AND @@autocommit = 1;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION
  BEGIN
    BEGIN
      DECLARE CONTINUE HANDLER FOR SQLEXCEPTION BEGIN END;
      IF v_propria THEN
        ROLLBACK;
      ELSE
        ROLLBACK TO SAVEPOINT zel_grade_item_novo;
      END IF;
    END;
    RESIGNAL;
  END;
  IF v_propria THEN
    START TRANSACTION;
  ELSE
    SAVEPOINT zel_grade_item_novo;
  END IF;
  SELECT N.NFE_ID,
         (SELECT I.NFI_ID FROM NOTA_FISCAL_ITEM I WHERE I.NFI_NFE_ID = nota AND I.NFI_NITEM = numero
             AND NOT (I.NFI_ID <=> chave) LIMIT 1 FOR UPDATE),
         (SELECT PTR_UTILIZAR_GRADE FROM MATERIA_PRIMA WHERE ID = produto),
         (SELECT controlar_lote FROM MATERIA_PRIMA WHERE ID = produto),
         (SELECT PTR_GRD_ID FROM MATERIA_PRIMA WHERE ID = produto)
    INTO v_nota, v_outro, v_grade, v_lote, v_grd
    FROM (SELECT 1 AS UM) U LEFT JOIN NOTA_FISCAL N ON N.NFE_ID = nota FOR UPDATE;
  IF v_grade <=> 'S' AND linhas IS NOT NULL THEN
    IF v_nota IS NULL THEN
      SET v_recusa = CONCAT('A nota fiscal ', IFNULL(nota, '(sem código)'),
                            ' não está gravada nesta empresa: a grade do item não foi gravada.');
    ELSEIF chave IS NOT NULL AND EXISTS (SELECT 1 FROM NOTA_FISCAL_ITEM WHERE NFI_ID = chave) THEN
      SET v_recusa = CONCAT('O código ', chave, ' já é de outro item: a grade do item novo não foi gravada.');
    ELSE
      SET v_recusa = zel_grade_recusa(linhas, v_grd);
    END IF;
    IF v_recusa IS NOT NULL THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_recusa;
    END IF;
  END IF;
  IF v_outro IS NOT NULL OR numero IS NULL THEN
    SELECT COALESCE((SELECT I.NFI_NITEM FROM NOTA_FISCAL_ITEM I WHERE I.NFI_NFE_ID = N.NFE_ID
                     ORDER BY I.NFI_NITEM DESC LIMIT 1 FOR UPDATE), 0) + 1
      INTO v_numero
      FROM (SELECT 1 AS UM) U LEFT JOIN NOTA_FISCAL N ON N.NFE_ID = nota FOR UPDATE;
  END IF;
  IF chave IS NULL THEN
    SET v_chave = zel_proximo_da_sequencia('gen_nota_fiscal_item_id');
  ELSE
    SET v_chave = chave;
  END IF;
  IF v_grade <=> 'S' AND v_chave IS NOT NULL AND linhas IS NOT NULL THEN
    INSERT INTO NOTA_FISCAL_ITEM_GRADE (NIG_NFI_ID, NIG_GRL_LINHA_ID, NIG_GRL_COLUNA_ID, NIG_QUANTIDADE)
    SELECT v_chave, g.linha, g.coluna, g.quantidade
      FROM JSON_TABLE(linhas, '$[*]' COLUMNS (n FOR ORDINALITY, linha INT PATH '$[0]',
                                              coluna INT PATH '$[1]', quantidade DOUBLE PATH '$[2]')) g
     ORDER BY g.n;
  END IF;
  IF v_propria THEN
    COMMIT;
  END IF;
  SELECT v_nota AS NFE_ID, v_numero AS NFI_NITEM, v_chave AS NFI_ID, v_grade AS PTR_UTILIZAR_GRADE,
         v_lote AS controlar_lote, v_grd AS PTR_GRD_ID;
END$$

-- The grid of an item already stored, inside the save that updates its row: the product's flags
-- read without a lock, then its rule: a product without a grid keeps no rows (the item's are
-- deleted); with one, the rows given replace the item's as a whole, and NULL leaves them as
-- stored. One row back: PTR_UTILIZAR_GRADE, controlar_lote, PTR_GRD_ID.
CREATE OR REPLACE PROCEDURE zel_nota_fiscal_item_grade_conferida(IN item INT, IN produto INT, IN linhas LONGTEXT)
  MODIFIES SQL DATA
  COMMENT 'zelmora 2'
BEGIN
  DECLARE v_grd INT DEFAULT NULL;
  DECLARE v_grade, v_lote CHAR(1) DEFAULT NULL;
  SELECT M.PTR_UTILIZAR_GRADE, M.controlar_lote, M.PTR_GRD_ID INTO v_grade, v_lote, v_grd
    FROM (SELECT 1 AS UM) U LEFT JOIN MATERIA_PRIMA M ON M.ID = produto;
  -- The call below checks the item and the rows and is whole on its own; nothing is changed here.
  IF NOT (v_grade <=> 'S') THEN
    CALL zel_nota_fiscal_item_grade(item, NULL, 1);
  ELSEIF linhas IS NOT NULL THEN
    CALL zel_nota_fiscal_item_grade(item, linhas, 1);
  END IF;
  SELECT v_grade AS PTR_UTILIZAR_GRADE, v_lote AS controlar_lote, v_grd AS PTR_GRD_ID;
END$$

DELIMITER ;
