-- Stock: the movement view, the running balance of each movement, the two posting procedures and
-- the marker look-up of newly inserted rows.

-- This file's routines carry its version mark (COMMENT 'zelmora N'): raise it when a body here
-- changes, and the set-up brings the new bodies to every company (scripts/db-setup.sh). The
-- view is made once: the program's user can replace no view, and a run again leaves it.

CREATE VIEW IF NOT EXISTS estoque_movimento_vw AS
SELECT m.id, m.entrada_fisico, m.saida_fisico, m.entrada_uni_financeiro, m.saida_uni_financeiro,
       m.entrada_financeiro, m.saida_financeiro, m.data, m.id_tipo, m.id_cliente_fornecedor,
       m.id_produto, m.lote, m.lote_data_vencimento, p.nome
  FROM estoque_movimento m
  LEFT JOIN materia_prima p ON p.id = m.id_produto;

DELIMITER $$

-- The running balances after each new movement: the product's previous latest row plus this one.
-- Locking the product row makes two sessions posting the same product take turns, so neither
-- reads a balance the other is about to change.
CREATE OR REPLACE TRIGGER estoque_movimento_saldo BEFORE INSERT ON estoque_movimento FOR EACH ROW
BEGIN
  DECLARE v_fisico DECIMAL(14,4) DEFAULT 0;
  DECLARE v_financeiro DECIMAL(14,4) DEFAULT 0;
  DECLARE v_trava INT;
  DECLARE CONTINUE HANDLER FOR NOT FOUND BEGIN END;
  SELECT id INTO v_trava FROM materia_prima WHERE id = NEW.id_produto FOR UPDATE;
  SELECT COALESCE(estoque_atual_fisico, 0), COALESCE(estoque_atual_financeiro, 0)
    INTO v_fisico, v_financeiro
    FROM estoque_movimento WHERE id_produto = NEW.id_produto ORDER BY id DESC LIMIT 1;
  SET NEW.estoque_atual_fisico = v_fisico + COALESCE(NEW.entrada_fisico, 0) - COALESCE(NEW.saida_fisico, 0);
  SET NEW.estoque_atual_financeiro = v_financeiro + COALESCE(NEW.entrada_financeiro, 0)
      - COALESCE(NEW.saida_financeiro, 0);
END$$

-- One movement with its totals (unit value x quantity), its id from GEN_BAIXA_ID taken by one
-- atomic statement, dated now.
CREATE OR REPLACE PROCEDURE estoque_movimento_pro(
  IN p_id_produto INT, IN p_entrada_fisico DOUBLE, IN p_saida_fisico DOUBLE,
  IN p_entrada_uni_financeiro DOUBLE, IN p_saida_uni_financeiro DOUBLE,
  IN p_id_cliente_fornecedor INT, IN p_id_nf INT, IN p_id_tipo INT)
  COMMENT 'zelmora 1'
BEGIN
  DECLARE v_id INT;
  UPDATE IDENTIFICADOR SET VALOR = LAST_INSERT_ID(COALESCE(VALOR, 0) + 1) WHERE ID = 'GEN_BAIXA_ID';
  IF ROW_COUNT() = 0 THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Sequência GEN_BAIXA_ID inexistente.';
  END IF;
  SET v_id = LAST_INSERT_ID();
  INSERT INTO estoque_movimento (id, id_produto, entrada_fisico, saida_fisico, entrada_uni_financeiro,
    saida_uni_financeiro, entrada_financeiro, saida_financeiro, data, id_cliente_fornecedor, id_nf, id_tipo)
  VALUES (v_id, p_id_produto, COALESCE(p_entrada_fisico, 0), COALESCE(p_saida_fisico, 0),
    COALESCE(p_entrada_uni_financeiro, 0), COALESCE(p_saida_uni_financeiro, 0),
    COALESCE(p_entrada_uni_financeiro, 0) * COALESCE(p_entrada_fisico, 0),
    COALESCE(p_saida_uni_financeiro, 0) * COALESCE(p_saida_fisico, 0),
    NOW(), COALESCE(p_id_cliente_fornecedor, 0), COALESCE(p_id_nf, 0), p_id_tipo);
END$$

-- The same posting for the lot-aware callers; it takes the same eight arguments and no lot, so
-- it posts alike.
CREATE OR REPLACE PROCEDURE estoque_movimento_pro_lote(
  IN p_id_produto INT, IN p_entrada_fisico DOUBLE, IN p_saida_fisico DOUBLE,
  IN p_entrada_uni_financeiro DOUBLE, IN p_saida_uni_financeiro DOUBLE,
  IN p_id_cliente_fornecedor INT, IN p_id_nf INT, IN p_id_tipo INT)
  COMMENT 'zelmora 1'
BEGIN
  CALL estoque_movimento_pro(p_id_produto, p_entrada_fisico, p_saida_fisico, p_entrada_uni_financeiro,
    p_saida_uni_financeiro, p_id_cliente_fornecedor, p_id_nf, p_id_tipo);
END$$

-- The id of the row whose marker column holds the marker. Markers are unique (the column has a
-- unique key), so this is the row its caller just inserted even when others insert at once.
-- Table and column names come from this fixed list only.
CREATE OR REPLACE PROCEDURE get_lastid(IN tabela VARCHAR(64), IN campo_tmp VARCHAR(64), IN campo_id VARCHAR(64),
                            IN valor_temp VARCHAR(100))
  COMMENT 'zelmora 1'
BEGIN
  IF LOWER(tabela) = 'materia_prima' AND LOWER(campo_tmp) = 'tmp' AND LOWER(campo_id) = 'id' THEN
    SELECT CAST(COALESCE(MAX(id), 0) AS SIGNED) AS id FROM materia_prima WHERE tmp = valor_temp;
  ELSE
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'get_lastid: tabela ou coluna não permitida.';
  END IF;
END$$

DELIMITER ;
