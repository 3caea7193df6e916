-- V_MATERIA_PRIMA_ESTOQUE: per product its physical balance (entries minus exits of its stock
-- movements), minimum and maximum stock and type label; read by the start-up stock warning.
-- The products and movements tables come with the stock subsystem, whose schema is loaded before
-- this file; without them the view has the same columns and no rows. Views are made, not replaced:
-- the program's database user has no right to drop one.

DELIMITER $$

DROP PROCEDURE IF EXISTS zel_cria_v_materia_prima_estoque$$
CREATE PROCEDURE zel_cria_v_materia_prima_estoque()
BEGIN
  DECLARE n INT DEFAULT 0;
  SELECT COUNT(*) INTO n FROM information_schema.TABLES
   WHERE TABLE_SCHEMA = DATABASE() AND LOWER(TABLE_NAME) IN ('materia_prima', 'estoque_movimento');
  IF n = 2 THEN
    SET @zel_sql = CONCAT(
      'CREATE VIEW V_MATERIA_PRIMA_ESTOQUE AS ',
      'SELECT p.id, p.nome, p.codigo, p.uni_medida, p.codigo_barras, ',
      'COALESCE((SELECT SUM(m.entrada_fisico) - SUM(m.saida_fisico) FROM estoque_movimento m ',
      'WHERE m.id_produto = p.id), 0) AS saldo_fisico, ',
      'p.PRT_ESTOQUE_MINIMO, p.PRT_ESTOQUE_MAXIMO, ',
      'CASE CAST(p.tipo_produto AS CHAR) ',
      'WHEN ''1'' THEN ''Materia Prima'' WHEN ''2'' THEN ''Material de embalagem'' ',
      'WHEN ''3'' THEN ''Materialde uso geral'' WHEN ''4'' THEN ''Material de terceiros'' ',
      'WHEN ''5'' THEN ''Mercadorias para revenda'' WHEN ''6'' THEN ''Insumos industriais'' ',
      'WHEN ''7'' THEN ''Cmponente de máquina'' WHEN ''8'' THEN ''Indivíduos controlados'' ',
      'WHEN ''10'' THEN ''Produto Intermediário'' WHEN ''12'' THEN ''Produto em elaboração'' ',
      'WHEN ''11'' THEN ''Produto Acabado'' WHEN ''30'' THEN ''Serviços de industrialização'' ',
      'WHEN ''31'' THEN ''Outros Serviços'' ELSE NULL END AS f_tipo ',
      'FROM materia_prima p');
  ELSE
    SET @zel_sql = CONCAT(
      'CREATE VIEW V_MATERIA_PRIMA_ESTOQUE AS ',
      'SELECT CAST(NULL AS SIGNED) AS id, CAST(NULL AS CHAR(120)) AS nome, ',
      'CAST(NULL AS CHAR(11)) AS codigo, CAST(NULL AS CHAR(50)) AS uni_medida, ',
      'CAST(NULL AS CHAR(30)) AS codigo_barras, CAST(NULL AS DECIMAL(15,4)) AS saldo_fisico, ',
      'CAST(NULL AS DOUBLE) AS PRT_ESTOQUE_MINIMO, CAST(NULL AS DOUBLE) AS PRT_ESTOQUE_MAXIMO, ',
      'CAST(NULL AS CHAR(40)) AS f_tipo FROM DUAL WHERE 1 = 0');
  END IF;
  PREPARE zel_stmt FROM @zel_sql;
  EXECUTE zel_stmt;
  DEALLOCATE PREPARE zel_stmt;
END$$

DELIMITER ;

CALL zel_cria_v_materia_prima_estoque();
DROP PROCEDURE zel_cria_v_materia_prima_estoque;
