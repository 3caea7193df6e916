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

-- VIEW_NOTA_FISCAL: every note with its total as its NF-e writes it, 0 without items, by the
-- published layout's rule: products of the items that make up the total (indTot 1) - discount -
-- exempted ICMS of the items that deduct it (indDeduzDeson 1, or NULL on the program's earlier
-- notes) + ICMS ST + FCP ST + freight + insurance + other + import tax + IPI + returned IPI over
-- its items, each amount at cents (ROUND of a DECIMAL rounds half away from zero) and a service
-- item's ICMS and import tax left out, as its NF-e leaves them out. The program's own statements
-- take the same rule from fiscal/valores_nota.cpp. A supplier's note kept at its written total
-- (NFE_TOT_VNF) is that total.
CREATE VIEW VIEW_NOTA_FISCAL AS
SELECT
  n.*,
  COALESCE(n.NFE_TOT_VNF, (SELECT SUM(CASE WHEN COALESCE(i.NFI_INDTOT, 1) = 0 THEN 0 ELSE ROUND(COALESCE(i.NFI_VPROD, 0), 2) END
                       - ROUND(COALESCE(i.NFI_VDESC, 0), 2)
                       + ROUND(COALESCE(i.NFI_VFRETE, 0), 2) + ROUND(COALESCE(i.NFI_VSEG, 0), 2)
                       + ROUND(COALESCE(i.NFI_VOUTRO, 0), 2) + ROUND(COALESCE(i.NFI_IPI_VIPI, 0), 2)
                       + ROUND(COALESCE(i.NFI_IPI_VIPIDEVOL, 0), 2)
                       + CASE WHEN COALESCE(i.NFI_TIPO_TRIBUTACAO, 0) = 1 THEN 0
                              ELSE ROUND(COALESCE(i.NFI_ICMS_VICMSST, 0), 2) + ROUND(COALESCE(i.NFI_ICMS_VFCPST, 0), 2)
                                   - CASE WHEN COALESCE(i.NFI_ICMS_INDDEDUZDESON, 1) = 0 THEN 0
                                          ELSE ROUND(COALESCE(i.NFI_ICMS_VICMSDESON, 0), 2) END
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
