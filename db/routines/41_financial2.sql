-- The cash book and account statement routines. Every condition is a typed parameter (NULL: no
-- condition); no statement is built from text.
--
-- A cash movement is an instalment settled in cash (status 'Paga' or 'Reembolso Paga', on its
-- payment day, for its amount paid: receivables in, payables out) or a transfer with the cash on
-- one side (credit side cash: in; debit side cash: out). Instalments settled through a bank
-- ('Banco Paga', 'Banco Reem Paga') and titles passed on ('26') are not cash movements.

-- This file's routines carry its version mark (COMMENT 'zelmora N'): raise it when a body here
-- changes, and the set-up brings the new bodies to every company (scripts/db-setup.sh).

DELIMITER $$

-- The cash balance before a day: the days' net movements before it.
CREATE OR REPLACE PROCEDURE caixa_saldo_antes(IN p_data DATE, OUT p_saldo DECIMAL(32,2))
  COMMENT 'zelmora 1'
BEGIN
  SELECT COALESCE(SUM(valor), 0) INTO p_saldo FROM caixa_saldo_dia WHERE dia < p_data;
END$$

-- r_caixa_saldo: one row, saldo_i = the cash balance before the day.
CREATE OR REPLACE PROCEDURE r_caixa_saldo(IN p_data DATE)
  COMMENT 'zelmora 1'
BEGIN
  DECLARE v_saldo DECIMAL(32,2);
  CALL caixa_saldo_antes(p_data, v_saldo);
  SELECT v_saldo AS saldo_i;
END$$

-- The cash movements of the range that pass the screen's conditions, in the session's work table
-- tmp_caixa_mov. Transfers are limited by the range and, like the screen's list, by the issue or
-- due-date range applied to their date.
CREATE OR REPLACE PROCEDURE caixa_movimentos(IN p_data1 DATE, IN p_data2 DATE, IN p_tipo VARCHAR(10),
                                  IN p_cli_for INT, IN p_cat INT, IN p_item INT, IN p_vendedor INT,
                                  IN p_emissao1 DATE, IN p_emissao2 DATE,
                                  IN p_venc1 DATE, IN p_venc2 DATE)
  COMMENT 'zelmora 1'
BEGIN
  DROP TEMPORARY TABLE IF EXISTS tmp_caixa_mov;
  CREATE TEMPORARY TABLE tmp_caixa_mov (
    ordem INT NOT NULL,
    chave INT NOT NULL,
    historico VARCHAR(70) NULL,
    doc VARCHAR(29) NULL,
    debito DECIMAL(14,2) NOT NULL,
    credito DECIMAL(14,2) NOT NULL,
    data_paga DATE NULL,
    vencimento DATE NULL
  ) ENGINE=MEMORY;

  INSERT INTO tmp_caixa_mov
  SELECT 0, p.id, LEFT(COALESCE(c.nome, a.historico, ''), 70),
         LEFT(CONCAT(COALESCE(a.numero, ''), ' / ', COALESCE(p.numero, '')), 29),
         CASE WHEN a.tipo = 'despesa' THEN COALESCE(p.total_pago, 0) ELSE 0 END,
         CASE WHEN a.tipo = 'receita' THEN COALESCE(p.total_pago, 0) ELSE 0 END,
         DATE(p.data_paga), p.vencimento
    FROM contas_pagar_receber_parcelas p
    JOIN contas_pagar_receber a ON a.id = p.id_contas_pagar_receber
    LEFT JOIN clientes_fornecedores_colaboradores c ON c.id = a.id_cli_for
   WHERE p.data_paga >= p_data1 AND p.data_paga < p_data2 + INTERVAL 1 DAY
     AND p.status IN ('Paga', 'Reembolso Paga')
     AND (p_tipo IS NULL AND a.tipo IN ('receita', 'despesa') OR a.tipo = p_tipo)
     AND (p_cli_for IS NULL OR a.id_cli_for = p_cli_for)
     AND (p_cat IS NULL OR a.id_cat_centrocusto = p_cat)
     AND (p_item IS NULL OR a.id_centrocusto = p_item)
     AND (p_vendedor IS NULL OR a.id_vendedor = p_vendedor)
     AND (p_emissao1 IS NULL OR a.emissao BETWEEN p_emissao1 AND p_emissao2)
     AND (p_venc1 IS NULL OR p.vencimento BETWEEN p_venc1 AND p_venc2);

  INSERT INTO tmp_caixa_mov
  SELECT 1, t.id_trans, LEFT(COALESCE(t.hitorico, ''), 70),
         LEFT(CONCAT(COALESCE(t.numero, ''), ' / T'), 29), t.valor, 0, t.data, t.data
    FROM transferencia t
   WHERE t.caixa_debito = 'S' AND t.data BETWEEN p_data1 AND p_data2
     AND (p_tipo IS NULL OR p_tipo = 'despesa')
     AND (p_venc1 IS NULL OR t.data BETWEEN p_venc1 AND p_venc2)
     AND (p_venc1 IS NOT NULL OR p_emissao1 IS NULL OR t.data BETWEEN p_emissao1 AND p_emissao2);

  INSERT INTO tmp_caixa_mov
  SELECT 2, t.id_trans, LEFT(COALESCE(t.hitorico, ''), 70),
         LEFT(CONCAT(COALESCE(t.numero, ''), ' / T'), 29), 0, t.valor, t.data, t.data
    FROM transferencia t
   WHERE t.caixa_credito = 'S' AND t.data BETWEEN p_data1 AND p_data2
     AND (p_tipo IS NULL OR p_tipo = 'receita')
     AND (p_venc1 IS NULL OR t.data BETWEEN p_venc1 AND p_venc2)
     AND (p_venc1 IS NOT NULL OR p_emissao1 IS NULL OR t.data BETWEEN p_emissao1 AND p_emissao2);
END$$

-- r_caixa: the cash movements by payment day with the balance before the range (saldo_i) and the
-- running balance after each row (saldo).
CREATE OR REPLACE PROCEDURE r_caixa(IN p_data1 DATE, IN p_data2 DATE, IN p_tipo VARCHAR(10),
                         IN p_cli_for INT, IN p_cat INT, IN p_item INT, IN p_vendedor INT,
                         IN p_emissao1 DATE, IN p_emissao2 DATE, IN p_venc1 DATE, IN p_venc2 DATE)
  COMMENT 'zelmora 1'
BEGIN
  DECLARE v_saldo_i DECIMAL(32,2);
  CALL caixa_saldo_antes(p_data1, v_saldo_i);
  CALL caixa_movimentos(p_data1, p_data2, p_tipo, p_cli_for, p_cat, p_item, p_vendedor,
                        p_emissao1, p_emissao2, p_venc1, p_venc2);
  SELECT CAST(ROW_NUMBER() OVER o AS SIGNED) AS id, m.historico, m.doc, m.debito, m.credito, m.data_paga,
         v_saldo_i AS saldo_i,
         CAST(v_saldo_i + SUM(m.credito - m.debito) OVER w AS DECIMAL(32,2)) AS saldo
    FROM tmp_caixa_mov m
  WINDOW o AS (ORDER BY m.data_paga, m.ordem, m.chave),
         w AS (o ROWS UNBOUNDED PRECEDING)
   ORDER BY m.data_paga, m.ordem, m.chave;
  DROP TEMPORARY TABLE IF EXISTS tmp_caixa_mov;
END$$

-- r_caixa_1: the same movements by due date (transfers by their date), with vencimento.
CREATE OR REPLACE PROCEDURE r_caixa_1(IN p_data1 DATE, IN p_data2 DATE, IN p_tipo VARCHAR(10),
                           IN p_cli_for INT, IN p_cat INT, IN p_item INT, IN p_vendedor INT,
                           IN p_emissao1 DATE, IN p_emissao2 DATE, IN p_venc1 DATE, IN p_venc2 DATE)
  COMMENT 'zelmora 1'
BEGIN
  DECLARE v_saldo_i DECIMAL(32,2);
  CALL caixa_saldo_antes(p_data1, v_saldo_i);
  CALL caixa_movimentos(p_data1, p_data2, p_tipo, p_cli_for, p_cat, p_item, p_vendedor,
                        p_emissao1, p_emissao2, p_venc1, p_venc2);
  SELECT CAST(ROW_NUMBER() OVER o AS SIGNED) AS id, m.historico, m.doc, m.debito, m.credito, m.data_paga,
         v_saldo_i AS saldo_i,
         CAST(v_saldo_i + SUM(m.credito - m.debito) OVER w AS DECIMAL(32,2)) AS saldo,
         m.vencimento
    FROM tmp_caixa_mov m
  WINDOW o AS (ORDER BY m.vencimento, m.ordem, m.chave),
         w AS (o ROWS UNBOUNDED PRECEDING)
   ORDER BY m.vencimento, m.ordem, m.chave;
  DROP TEMPORARY TABLE IF EXISTS tmp_caixa_mov;
END$$

-- r_extrato1: the movements of one bank or cash account over the range. Money into the account
-- (receivables settled through it, transfers crediting it) is in debito, money out (payables
-- settled through it, transfers debiting it) in credito, as the statement grid shows them under
-- "Crédito" and "Débito". saldo_i: the account's opening balance plus every movement before the
-- range; saldo: the balance after each row, in date order.
CREATE OR REPLACE PROCEDURE r_extrato1(IN p_data1 DATE, IN p_data2 DATE, IN p_id INT)
  COMMENT 'zelmora 1'
BEGIN
  DECLARE v_abertura DECIMAL(32,2) DEFAULT 0;
  DECLARE v_parcelas DECIMAL(32,2) DEFAULT 0;
  DECLARE v_saldo_i DECIMAL(32,2);
  SELECT COALESCE(MAX(valor), 0) INTO v_abertura FROM conta WHERE id = p_id;
  SELECT COALESCE(SUM(valor), 0) INTO v_parcelas FROM conta_saldo_dia WHERE id_conta = p_id AND dia < p_data1;
  SET v_saldo_i = v_abertura + v_parcelas;

  SELECT CAST(ROW_NUMBER() OVER o AS SIGNED) AS id, m.data, m.numero_banco,
         CAST(m.debito AS DECIMAL(32,2)) AS debito, CAST(m.credito AS DECIMAL(32,2)) AS credito,
         'N' AS agrupar_remover, v_saldo_i AS saldo_i,
         CAST(v_saldo_i + SUM(m.debito - m.credito) OVER w AS DECIMAL(32,2)) AS saldo
    FROM (
      SELECT 0 AS ordem, p.id AS chave, DATE(p.data_paga) AS data,
             LEFT(CONCAT_WS(' - ', NULLIF(p.numero_banco, ''), COALESCE(c.nome, a.historico)), 49) AS numero_banco,
             CASE WHEN a.tipo = 'receita' THEN p.total_pago ELSE 0 END AS debito,
             CASE WHEN a.tipo = 'despesa' THEN p.total_pago ELSE 0 END AS credito
        FROM contas_pagar_receber_parcelas p
        JOIN contas_pagar_receber a ON a.id = p.id_contas_pagar_receber
        LEFT JOIN clientes_fornecedores_colaboradores c ON c.id = a.id_cli_for
       WHERE p.id_conta = p_id AND p.data_paga >= p_data1 AND p.data_paga < p_data2 + INTERVAL 1 DAY
         AND p.status IN ('Banco Paga', 'Banco Reem Paga') AND a.tipo IN ('receita', 'despesa')
      UNION ALL
      SELECT 1, t.id_trans, t.data, LEFT(CONCAT('Transferência ', COALESCE(t.hitorico, '')), 49), t.valor, 0
        FROM transferencia t
       WHERE t.id_credito = p_id AND t.data BETWEEN p_data1 AND p_data2
      UNION ALL
      SELECT 2, t.id_trans, t.data, LEFT(CONCAT('Transferência ', COALESCE(t.hitorico, '')), 49), 0, t.valor
        FROM transferencia t
       WHERE t.id_debito = p_id AND t.data BETWEEN p_data1 AND p_data2
    ) m
  WINDOW o AS (ORDER BY m.data, m.ordem, m.chave),
         w AS (o ROWS UNBOUNDED PRECEDING)
   ORDER BY m.data, m.ordem, m.chave;
END$$

-- The daily balances. An instalment settled in cash counts for the cash on its payment day; one
-- settled through a bank ('Banco Paga', 'Banco Reem Paga') for its account; a transfer for the
-- cash and for the accounts on its sides. sinal is 1 to add a row's share, -1 to take it back.
CREATE OR REPLACE PROCEDURE fin_saldo_parcela(IN p_sinal INT, IN p_conta_pr INT, IN p_status VARCHAR(20),
                                   IN p_total DECIMAL(14,2), IN p_paga TIMESTAMP, IN p_id_conta INT)
  COMMENT 'zelmora 1'
BEGIN
  DECLARE v_tipo VARCHAR(15);
  DECLARE v_valor DECIMAL(32,2);
  IF p_paga IS NOT NULL AND p_total IS NOT NULL
     AND p_status IN ('Paga', 'Reembolso Paga', 'Banco Paga', 'Banco Reem Paga') THEN
    SELECT tipo INTO v_tipo FROM contas_pagar_receber WHERE id = p_conta_pr;
    IF v_tipo IN ('receita', 'despesa') THEN
      SET v_valor = p_sinal * IF(v_tipo = 'receita', p_total, -p_total);
      IF p_status IN ('Paga', 'Reembolso Paga') THEN
        INSERT INTO caixa_saldo_dia (dia, valor) VALUES (DATE(p_paga), v_valor)
          ON DUPLICATE KEY UPDATE valor = valor + VALUES(valor);
      ELSEIF p_id_conta IS NOT NULL THEN
        INSERT INTO conta_saldo_dia (id_conta, dia, valor) VALUES (p_id_conta, DATE(p_paga), v_valor)
          ON DUPLICATE KEY UPDATE valor = valor + VALUES(valor);
      END IF;
    END IF;
  END IF;
END$$

CREATE OR REPLACE PROCEDURE fin_saldo_transferencia(IN p_sinal INT, IN p_data DATE, IN p_valor DECIMAL(16,2),
                                         IN p_debito INT, IN p_credito INT, IN p_cx_debito CHAR(1),
                                         IN p_cx_credito CHAR(1))
  COMMENT 'zelmora 1'
BEGIN
  DECLARE v_caixa DECIMAL(32,2) DEFAULT 0;
  IF p_data IS NOT NULL AND p_valor IS NOT NULL THEN
    IF p_cx_credito = 'S' THEN SET v_caixa = v_caixa + p_valor; END IF;
    IF p_cx_debito = 'S' THEN SET v_caixa = v_caixa - p_valor; END IF;
    IF p_cx_credito = 'S' OR p_cx_debito = 'S' THEN
      INSERT INTO caixa_saldo_dia (dia, valor) VALUES (p_data, p_sinal * v_caixa)
        ON DUPLICATE KEY UPDATE valor = valor + VALUES(valor);
    END IF;
    IF p_credito IS NOT NULL THEN
      INSERT INTO conta_saldo_dia (id_conta, dia, valor) VALUES (p_credito, p_data, p_sinal * p_valor)
        ON DUPLICATE KEY UPDATE valor = valor + VALUES(valor);
    END IF;
    IF p_debito IS NOT NULL THEN
      INSERT INTO conta_saldo_dia (id_conta, dia, valor) VALUES (p_debito, p_data, -p_sinal * p_valor)
        ON DUPLICATE KEY UPDATE valor = valor + VALUES(valor);
    END IF;
  END IF;
END$$

CREATE OR REPLACE TRIGGER tg_fin_parcela_ins AFTER INSERT ON contas_pagar_receber_parcelas FOR EACH ROW
  CALL fin_saldo_parcela(1, NEW.id_contas_pagar_receber, NEW.status, NEW.total_pago, NEW.data_paga, NEW.id_conta)$$
CREATE OR REPLACE TRIGGER tg_fin_parcela_upd AFTER UPDATE ON contas_pagar_receber_parcelas FOR EACH ROW
BEGIN
  CALL fin_saldo_parcela(-1, OLD.id_contas_pagar_receber, OLD.status, OLD.total_pago, OLD.data_paga, OLD.id_conta);
  CALL fin_saldo_parcela(1, NEW.id_contas_pagar_receber, NEW.status, NEW.total_pago, NEW.data_paga, NEW.id_conta);
END$$
CREATE OR REPLACE TRIGGER tg_fin_parcela_del AFTER DELETE ON contas_pagar_receber_parcelas FOR EACH ROW
  CALL fin_saldo_parcela(-1, OLD.id_contas_pagar_receber, OLD.status, OLD.total_pago, OLD.data_paga, OLD.id_conta)$$

CREATE OR REPLACE TRIGGER tg_fin_transf_ins AFTER INSERT ON transferencia FOR EACH ROW
  CALL fin_saldo_transferencia(1, NEW.data, NEW.valor, NEW.id_debito, NEW.id_credito, NEW.caixa_debito, NEW.caixa_credito)$$
CREATE OR REPLACE TRIGGER tg_fin_transf_upd AFTER UPDATE ON transferencia FOR EACH ROW
BEGIN
  CALL fin_saldo_transferencia(-1, OLD.data, OLD.valor, OLD.id_debito, OLD.id_credito, OLD.caixa_debito, OLD.caixa_credito);
  CALL fin_saldo_transferencia(1, NEW.data, NEW.valor, NEW.id_debito, NEW.id_credito, NEW.caixa_debito, NEW.caixa_credito);
END$$
CREATE OR REPLACE TRIGGER tg_fin_transf_del AFTER DELETE ON transferencia FOR EACH ROW
  CALL fin_saldo_transferencia(-1, OLD.data, OLD.valor, OLD.id_debito, OLD.id_credito, OLD.caixa_debito, OLD.caixa_credito)$$

-- An account whose kind changes moves its settled instalments to the other side.
CREATE OR REPLACE TRIGGER tg_fin_conta_tipo AFTER UPDATE ON contas_pagar_receber FOR EACH ROW
BEGIN
  IF NOT (OLD.tipo <=> NEW.tipo) THEN
    CALL fin_recalcular_saldos();
  END IF;
END$$

-- Rebuilds both daily tables from the rows (a database that had movements before they existed).
CREATE OR REPLACE PROCEDURE fin_recalcular_saldos()
  COMMENT 'zelmora 1'
BEGIN
  DELETE FROM caixa_saldo_dia;
  DELETE FROM conta_saldo_dia;
  INSERT INTO caixa_saldo_dia (dia, valor)
  SELECT m.dia, SUM(m.valor) FROM (
    SELECT DATE(p.data_paga) AS dia, IF(a.tipo = 'receita', p.total_pago, -p.total_pago) AS valor
      FROM contas_pagar_receber_parcelas p JOIN contas_pagar_receber a ON a.id = p.id_contas_pagar_receber
     WHERE p.status IN ('Paga', 'Reembolso Paga') AND p.data_paga IS NOT NULL AND p.total_pago IS NOT NULL
       AND a.tipo IN ('receita', 'despesa')
    UNION ALL
    SELECT t.data, IF(t.caixa_credito = 'S', t.valor, 0) - IF(t.caixa_debito = 'S', t.valor, 0)
      FROM transferencia t WHERE (t.caixa_credito = 'S' OR t.caixa_debito = 'S') AND t.data IS NOT NULL
  ) m GROUP BY m.dia;
  INSERT INTO conta_saldo_dia (id_conta, dia, valor)
  SELECT m.id_conta, m.dia, SUM(m.valor) FROM (
    SELECT p.id_conta, DATE(p.data_paga) AS dia, IF(a.tipo = 'receita', p.total_pago, -p.total_pago) AS valor
      FROM contas_pagar_receber_parcelas p JOIN contas_pagar_receber a ON a.id = p.id_contas_pagar_receber
     WHERE p.status IN ('Banco Paga', 'Banco Reem Paga') AND p.id_conta IS NOT NULL AND p.data_paga IS NOT NULL
       AND p.total_pago IS NOT NULL AND a.tipo IN ('receita', 'despesa')
    UNION ALL
    SELECT t.id_credito, t.data, t.valor FROM transferencia t WHERE t.id_credito IS NOT NULL AND t.data IS NOT NULL
    UNION ALL
    SELECT t.id_debito, t.data, -t.valor FROM transferencia t WHERE t.id_debito IS NOT NULL AND t.data IS NOT NULL
  ) m GROUP BY m.id_conta, m.dia;
END$$

DELIMITER ;

-- In one transaction: the set-up runs this file again on a company in use when its routines change,
-- and a settlement stored meanwhile then waits for the rebuild instead of falling between its
-- delete and its insert.
START TRANSACTION;
CALL fin_recalcular_saldos();
COMMIT;
