-- Fiscal records: the relations the fiscal code reads by name.

-- V_EMPRESA: the company (row id 1 of empresa) as the issuer of a note, with its city, state and
-- country codes. EMP_NOME is the legal name, EMP_FANTASIA the trade name; caminho_logo the logo
-- picture the report headers print.
CREATE VIEW V_EMPRESA AS
SELECT
  e.id AS EMP_ID,
  e.razao AS EMP_NOME,
  e.nome AS EMP_FANTASIA,
  e.cnpj AS EMP_CNPJ,
  e.inscricao_estadual AS EMP_IE,
  e.inscricao_estadual_st AS EMP_IE_ST,
  e.inscricao_municipal AS EMP_IM,
  e.cnae AS EMP_CNAE,
  e.EMP_CRT AS EMP_CRT,
  e.endereco AS EMP_LOGRADOURO,
  e.numero AS EMP_NUMERO,
  e.complemento AS EMP_COMPLEMENTO,
  e.bairro AS EMP_BAIRRO,
  e.cep AS EMP_CEP,
  c.nome AS EMP_CIDADE,
  c.ibge AS EMP_CODIGO_MUNICIPIO,
  u.uf AS EMP_UF,
  u.ibge AS EMP_CODIGO_UF,
  p.ibge AS EMP_CODIGO_PAIS,
  p.nome AS EMP_PAIS,
  e.telefone1 AS EMP_TELEFONE_1,
  e.email AS EMP_EMAIL,
  e.cod_suframa AS EMP_SUFRAMA,
  e.EMP_PRT_CONTADOR_ID AS EMP_PRT_CONTADOR_ID,
  e.EMP_BAIXA_PEDIDO AS EMP_BAIXA_PEDIDO,
  e.caminho_logo AS caminho_logo,
  e.CFB_PATH_LOGOTIPO AS CFB_PATH_LOGOTIPO
FROM empresa e
LEFT JOIN cidades c ON c.id = e.id_cidade
LEFT JOIN estados u ON u.id = c.id_estado
LEFT JOIN pais p ON p.id = e.id_pais
WHERE e.id = 1;

-- PRODUTO_SERVICO: the product table under the names of the newer code (PTR_ID is the product id).
CREATE VIEW PRODUTO_SERVICO AS
SELECT
  m.id AS PTR_ID,
  m.codigo AS PTR_CODIGO_INTERNO,
  m.nome AS PTR_NOME,
  m.descricao AS PTR_DESCRICAO,
  m.codigo_barras AS PTR_GTIN,
  m.uni_medida AS PTR_ID_UNIDADE_PRODUTO,
  m.id_subgrupo AS PTR_SGI_ID,
  m.PRT_VALOR_VENDA AS PTR_VALOR_VENDA,
  m.*
FROM materia_prima m;

-- VIEW_NOTA_FISCAL: every note with its total as its NF-e writes it, 0 without items: products -
-- discount - exempted ICMS + ICMS ST + freight + insurance + other + import tax + IPI over its
-- items, each amount at cents (ROUND of a DECIMAL rounds half away from zero) and a service item's
-- ICMS and import tax left out, as its NF-e leaves them out. The program's own statements take the
-- same rule from fiscal/valores_nota.cpp.
CREATE VIEW VIEW_NOTA_FISCAL AS
SELECT
  n.*,
  COALESCE((SELECT SUM(ROUND(COALESCE(i.NFI_VPROD, 0), 2) - ROUND(COALESCE(i.NFI_VDESC, 0), 2)
                       + ROUND(COALESCE(i.NFI_VFRETE, 0), 2) + ROUND(COALESCE(i.NFI_VSEG, 0), 2)
                       + ROUND(COALESCE(i.NFI_VOUTRO, 0), 2) + ROUND(COALESCE(i.NFI_IPI_VIPI, 0), 2)
                       + CASE WHEN COALESCE(i.NFI_TIPO_TRIBUTACAO, 0) = 1 THEN 0
                              ELSE ROUND(COALESCE(i.NFI_ICMS_VICMSST, 0), 2) - ROUND(COALESCE(i.NFI_ICMS_VICMSDESON, 0), 2)
                                   + ROUND(COALESCE(i.NFI_II_VII, 0), 2) END)
            FROM NOTA_FISCAL_ITEM i WHERE i.NFI_NFE_ID = n.NFE_ID), 0) AS NFE_VALOR_TOTAL
FROM NOTA_FISCAL n;

-- One CFOP list for both note models: the Fiscal page's "CFOP" screen edits NF_CFOP, and the
-- NF-e notes, their items, the console and the EFD read CFOP by the same four-digit code. Every
-- change of NF_CFOP is carried to CFOP here; a code still used by a note keeps its CFOP row when
-- it leaves NF_CFOP, so that note stays readable.
DELIMITER $$
DROP TRIGGER IF EXISTS nf_cfop_ai$$
CREATE TRIGGER nf_cfop_ai AFTER INSERT ON NF_CFOP FOR EACH ROW
  INSERT INTO CFOP (CFO_ID, CFO_DESCRICAO, CFO_CRIADO_EM, CFO_ALTERADO_EM)
  VALUES (NEW.CODIGO, NEW.nat_op, NOW(), NOW())
  ON DUPLICATE KEY UPDATE CFO_DESCRICAO = NEW.nat_op, CFO_ALTERADO_EM = NOW()$$
DROP TRIGGER IF EXISTS nf_cfop_au$$
CREATE TRIGGER nf_cfop_au AFTER UPDATE ON NF_CFOP FOR EACH ROW
BEGIN
  INSERT INTO CFOP (CFO_ID, CFO_DESCRICAO, CFO_CRIADO_EM, CFO_ALTERADO_EM)
  VALUES (NEW.CODIGO, NEW.nat_op, NOW(), NOW())
  ON DUPLICATE KEY UPDATE CFO_DESCRICAO = NEW.nat_op, CFO_ALTERADO_EM = NOW();
  IF OLD.CODIGO <> NEW.CODIGO THEN
    DELETE FROM CFOP WHERE CFO_ID = OLD.CODIGO
      AND NOT EXISTS (SELECT 1 FROM NOTA_FISCAL WHERE NFE_CFOP = OLD.CODIGO OR NFE_RETTRANSP_CFOP = OLD.CODIGO)
      AND NOT EXISTS (SELECT 1 FROM NOTA_FISCAL_ITEM WHERE NFI_CFOP = OLD.CODIGO);
  END IF;
END$$
DROP TRIGGER IF EXISTS nf_cfop_ad$$
CREATE TRIGGER nf_cfop_ad AFTER DELETE ON NF_CFOP FOR EACH ROW
  DELETE FROM CFOP WHERE CFO_ID = OLD.CODIGO
    AND NOT EXISTS (SELECT 1 FROM NOTA_FISCAL WHERE NFE_CFOP = OLD.CODIGO OR NFE_RETTRANSP_CFOP = OLD.CODIGO)
    AND NOT EXISTS (SELECT 1 FROM NOTA_FISCAL_ITEM WHERE NFI_CFOP = OLD.CODIGO)$$
DELIMITER ;

-- The colour/size grid of a note's item (NOTA_FISCAL_ITEM_GRADE): every writer of it goes
-- through zel_nota_fiscal_item_grade, so the rows are written one way. The rows come as one JSON
-- text of numbers, [[line, column, quantity], ...], read here in their order; a quantity is a
-- double, stored as the client held it. A call of several statements is atomic only inside the
-- caller's transaction: the callers open one when the item's rows are deleted first.
-- Replaced in one statement each: a set-up adding them to an older company meanwhile meets no gap.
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
