-- The cash book and account statement routines. Every condition is a typed parameter (NULL: no
-- condition); no statement is built from text.
--
-- A cash movement is an instalment settled in cash (status 'Paga' or 'Reembolso Paga', on its
-- payment day, for its amount paid: receivables in, payables out) or a transfer with the cash on
-- one side (credit side cash: in; debit side cash: out). Instalments settled through a bank
-- ('Banco Paga', 'Banco Reem Paga') and titles passed on ('26') are not cash movements.

DELIMITER $$

-- The cash balance before a day: every cash movement before it.
DROP PROCEDURE IF EXISTS caixa_saldo_antes$$
CREATE PROCEDURE caixa_saldo_antes(IN p_data DATE, OUT p_saldo DECIMAL(32,2))
BEGIN
  DECLARE v_parcelas DECIMAL(32,2) DEFAULT 0;
  DECLARE v_transf DECIMAL(32,2) DEFAULT 0;
  SELECT COALESCE(SUM(CASE WHEN a.tipo = 'receita' THEN p.total_pago ELSE -p.total_pago END), 0)
    INTO v_parcelas
    FROM contas_pagar_receber_parcelas p
    JOIN contas_pagar_receber a ON a.id = p.id_contas_pagar_receber
   WHERE p.data_paga < p_data
     AND p.status IN ('Paga', 'Reembolso Paga')
     AND a.tipo IN ('receita', 'despesa');
  SELECT COALESCE(SUM(CASE WHEN t.caixa_credito = 'S' THEN t.valor ELSE 0 END)
                - SUM(CASE WHEN t.caixa_debito = 'S' THEN t.valor ELSE 0 END), 0)
    INTO v_transf
    FROM transferencia t
   WHERE t.data < p_data AND (t.caixa_credito = 'S' OR t.caixa_debito = 'S');
  SET p_saldo = v_parcelas + v_transf;
END$$

-- r_caixa_saldo: one row, saldo_i = the cash balance before the day.
DROP PROCEDURE IF EXISTS r_caixa_saldo$$
CREATE PROCEDURE r_caixa_saldo(IN p_data DATE)
BEGIN
  DECLARE v_saldo DECIMAL(32,2);
  CALL caixa_saldo_antes(p_data, v_saldo);
  SELECT v_saldo AS saldo_i;
END$$

-- The cash movements of the range that pass the screen's conditions, in the session's work table
-- tmp_caixa_mov. Transfers are limited by the range and, like the screen's list, by the issue or
-- due-date range applied to their date.
DROP PROCEDURE IF EXISTS caixa_movimentos$$
CREATE PROCEDURE caixa_movimentos(IN p_data1 DATE, IN p_data2 DATE, IN p_tipo VARCHAR(10),
                                  IN p_cli_for INT, IN p_cat INT, IN p_item INT, IN p_vendedor INT,
                                  IN p_emissao1 DATE, IN p_emissao2 DATE,
                                  IN p_venc1 DATE, IN p_venc2 DATE)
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
DROP PROCEDURE IF EXISTS r_caixa$$
CREATE PROCEDURE r_caixa(IN p_data1 DATE, IN p_data2 DATE, IN p_tipo VARCHAR(10),
                         IN p_cli_for INT, IN p_cat INT, IN p_item INT, IN p_vendedor INT,
                         IN p_emissao1 DATE, IN p_emissao2 DATE, IN p_venc1 DATE, IN p_venc2 DATE)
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
DROP PROCEDURE IF EXISTS r_caixa_1$$
CREATE PROCEDURE r_caixa_1(IN p_data1 DATE, IN p_data2 DATE, IN p_tipo VARCHAR(10),
                           IN p_cli_for INT, IN p_cat INT, IN p_item INT, IN p_vendedor INT,
                           IN p_emissao1 DATE, IN p_emissao2 DATE, IN p_venc1 DATE, IN p_venc2 DATE)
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
DROP PROCEDURE IF EXISTS r_extrato1$$
CREATE PROCEDURE r_extrato1(IN p_data1 DATE, IN p_data2 DATE, IN p_id INT)
BEGIN
  DECLARE v_abertura DECIMAL(32,2) DEFAULT 0;
  DECLARE v_parcelas DECIMAL(32,2) DEFAULT 0;
  DECLARE v_transf DECIMAL(32,2) DEFAULT 0;
  DECLARE v_saldo_i DECIMAL(32,2);
  SELECT COALESCE(MAX(valor), 0) INTO v_abertura FROM conta WHERE id = p_id;
  SELECT COALESCE(SUM(CASE WHEN a.tipo = 'receita' THEN p.total_pago ELSE -p.total_pago END), 0)
    INTO v_parcelas
    FROM contas_pagar_receber_parcelas p
    JOIN contas_pagar_receber a ON a.id = p.id_contas_pagar_receber
   WHERE p.id_conta = p_id AND p.data_paga < p_data1
     AND p.status IN ('Banco Paga', 'Banco Reem Paga') AND a.tipo IN ('receita', 'despesa');
  SELECT COALESCE(SUM(CASE WHEN t.id_credito = p_id THEN t.valor ELSE 0 END)
                - SUM(CASE WHEN t.id_debito = p_id THEN t.valor ELSE 0 END), 0)
    INTO v_transf
    FROM transferencia t
   WHERE (t.id_credito = p_id OR t.id_debito = p_id) AND t.data < p_data1;
  SET v_saldo_i = v_abertura + v_parcelas + v_transf;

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

DELIMITER ;
