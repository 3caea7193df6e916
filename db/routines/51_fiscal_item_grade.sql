-- Fiscal records: the grid rows of a note's items.

-- The colour/size grid of a note's item (NOTA_FISCAL_ITEM_GRADE): every writer of it goes
-- through zel_nota_fiscal_item_grade, so the rows are written one way. The rows come as one JSON
-- text of numbers, [[line, column, quantity], ...], read here in their order; a quantity is a
-- double, stored as the client held it. A call of several statements is atomic only inside the
-- caller's transaction: the callers open one when the item's rows are deleted first.
-- Replaced in one statement each, and kept in a file of their own, which can run again: a set-up
-- adding them to an older company meanwhile meets no gap.
DELIMITER $$

-- Deletes the item's rows first when apagar is set; inserts the rows given (none for NULL).
CREATE OR REPLACE PROCEDURE zel_nota_fiscal_item_grade(IN item INT, IN linhas LONGTEXT, IN apagar TINYINT)
  MODIFIES SQL DATA
BEGIN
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
END$$

-- What the save of a new item asks of the server before its row is written, in one call and in
-- this order of locks: the note's row (none when the note has no row yet), whichever other item
-- holds the number (as the users before us committed it), and when one does, or no number was
-- given, the note's highest item, whose next number the item takes; the product's grid and lot
-- flags are read without a lock, so the product's row stays free for whoever edits it meanwhile.
-- Then the item's key, when it has none, from the sequence gen_nota_fiscal_item_id (its row stays
-- locked until the caller's transaction ends), and the grid rows given under that key when the
-- product has a grid (a product without one stores none). One row back: NFE_ID, NFI_NITEM (the
-- number to take, NULL to keep the one given), NFI_ID, PTR_UTILIZAR_GRADE, controlar_lote,
-- PTR_GRD_ID.
CREATE OR REPLACE PROCEDURE zel_nota_fiscal_item_novo(IN nota INT, IN numero INT, IN chave INT, IN produto INT,
                                                      IN linhas LONGTEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_nota, v_outro, v_numero, v_chave, v_grd INT DEFAULT NULL;
  DECLARE v_grade, v_lote CHAR(1) DEFAULT NULL;
  SELECT N.NFE_ID,
         (SELECT I.NFI_ID FROM NOTA_FISCAL_ITEM I WHERE I.NFI_NFE_ID = nota AND I.NFI_NITEM = numero
             AND NOT (I.NFI_ID <=> chave) LIMIT 1 FOR UPDATE),
         (SELECT PTR_UTILIZAR_GRADE FROM MATERIA_PRIMA WHERE ID = produto),
         (SELECT controlar_lote FROM MATERIA_PRIMA WHERE ID = produto),
         (SELECT PTR_GRD_ID FROM MATERIA_PRIMA WHERE ID = produto)
    INTO v_nota, v_outro, v_grade, v_lote, v_grd
    FROM (SELECT 1 AS UM) U LEFT JOIN NOTA_FISCAL N ON N.NFE_ID = nota FOR UPDATE;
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
  IF v_grade <=> 'S' AND v_chave IS NOT NULL THEN
    CALL zel_nota_fiscal_item_grade(v_chave, linhas, 0);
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
BEGIN
  DECLARE v_grd INT DEFAULT NULL;
  DECLARE v_grade, v_lote CHAR(1) DEFAULT NULL;
  SELECT M.PTR_UTILIZAR_GRADE, M.controlar_lote, M.PTR_GRD_ID INTO v_grade, v_lote, v_grd
    FROM (SELECT 1 AS UM) U LEFT JOIN MATERIA_PRIMA M ON M.ID = produto;
  IF NOT (v_grade <=> 'S') THEN
    CALL zel_nota_fiscal_item_grade(item, NULL, 1);
  ELSEIF linhas IS NOT NULL THEN
    CALL zel_nota_fiscal_item_grade(item, linhas, 1);
  END IF;
  SELECT v_grade AS PTR_UTILIZAR_GRADE, v_lote AS controlar_lote, v_grd AS PTR_GRD_ID;
END$$

DELIMITER ;
