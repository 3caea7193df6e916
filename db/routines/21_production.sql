-- Production: the three procedures the production control calls by name.

-- This file's routines carry its version mark (COMMENT 'zelmora N'): raise it when a body here
-- changes, and the set-up brings the new bodies to every company (scripts/db-setup.sh).

DELIMITER $$

-- Starting an item: its standard materials (the product's technical sheet, quantity per unit
-- times the item's quantity, nothing used yet) and its standard sectors (the sheet's sectors, not
-- started). An item that already has standard rows keeps them, so starting twice adds nothing.
CREATE OR REPLACE PROCEDURE mrp_mec_inicializaproducao(IN p_id_item_producao INT)
  COMMENT 'zelmora 1'
BEGIN
  DECLARE v_produto INT DEFAULT NULL;
  DECLARE v_quantidade DOUBLE DEFAULT 0;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_produto = NULL;
  SELECT id_produto, COALESCE(quantidade, 0) INTO v_produto, v_quantidade
    FROM mrp_mec_oproducao_itens WHERE id = p_id_item_producao FOR UPDATE;
  IF v_produto IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Item de produção inexistente.';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM mrp_mec_materia_prima WHERE id_item_producao = p_id_item_producao AND original = 'S') THEN
    INSERT INTO mrp_mec_materia_prima (id_item_producao, id_materiaprima, original, quantidade_original, quantidade)
    SELECT p_id_item_producao, f.id_materia_prima, 'S', ROUND(COALESCE(f.quantidade, 0) * v_quantidade, 4), 0
      FROM ficha_tecnica_materiaprima f
     WHERE f.id_ficha_tecnica = v_produto AND f.id_materia_prima IS NOT NULL
     ORDER BY f.id;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM mrp_mec_setores WHERE id_item_producao = p_id_item_producao AND original = 'S') THEN
    INSERT INTO mrp_mec_setores (id_item_producao, original, setor, status)
    SELECT p_id_item_producao, 'S', LEFT(s.nome, 40), '0'
      FROM ficha_tecnica_setores s
     WHERE s.id_ficha_tecnica = v_produto
     ORDER BY s.id;
  END IF;
END$$

-- Individual consumption of one material row: the quantity is added to what was used.
CREATE OR REPLACE PROCEDURE mrp_mec_movimentamateriaprima(IN p_id INT, IN p_quantidade DOUBLE)
  COMMENT 'zelmora 1'
BEGIN
  UPDATE mrp_mec_materia_prima
     SET quantidade = ROUND(COALESCE(quantidade, 0) + COALESCE(p_quantidade, 0), 4)
   WHERE id = p_id;
  IF ROW_COUNT() = 0 THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Matéria-prima do item de produção inexistente.';
  END IF;
END$$

-- After an item is finished or cancelled. The program reads nothing back; the procedure only
-- refuses an item that is not closed, so a call out of turn is reported.
CREATE OR REPLACE PROCEDURE mrp_mec_finalizaproducao(IN p_id INT)
  COMMENT 'zelmora 1'
BEGIN
  IF NOT EXISTS (SELECT 1 FROM mrp_mec_oproducao_itens WHERE id = p_id AND status IN ('2', '3')) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Item de produção não está finalizado nem cancelado.';
  END IF;
END$$

DELIMITER ;
