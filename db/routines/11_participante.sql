-- PARTICIPANTE: the party table as the fiscal, financial and report code reads it.
-- PRT_ID is the party id. Companies ("Jurídica") give PRT_TIPO_PESSOA 'J', the punctuated CNPJ in
-- PRT_CNPJ and a NULL PRT_CPF; persons give 'F', the CPF and a NULL PRT_CNPJ. PRT_NOME is the
-- recipient name of the NF-e: the legal name of a company (its trade name when that is empty), the
-- name of a person; PRT_FANTASIA the trade name. PRT_EMAIL is the fiscal e-mail (else e-mail 1),
-- PRT_TELEFONE_1 area code and number of telephone 1.
-- Addresses: the main one is the address end_nfe selects (address 1 when unset); the pickup place
-- (PRT_RET_) the one end_cobranca selects and the delivery place (PRT_ENT_) the one end_correio
-- selects, each only when set and different from the main address (otherwise the group is NULL).
-- The document import stores main/pickup/delivery as addresses 1/2/3 with exactly those selectors.

CREATE VIEW PARTICIPANTE AS
SELECT
  p.id AS PRT_ID,
  CASE WHEN p.tipo_pessoa = 'Jurídica' THEN 'J' ELSE 'F' END AS PRT_TIPO_PESSOA,
  CASE WHEN p.tipo_pessoa = 'Jurídica' THEN NULLIF(TRIM(p.cnpj_cpf), '') ELSE NULL END AS PRT_CNPJ,
  CASE WHEN p.tipo_pessoa = 'Jurídica' THEN NULL ELSE NULLIF(TRIM(p.cnpj_cpf), '') END AS PRT_CPF,
  CASE WHEN p.tipo_pessoa = 'Jurídica' THEN COALESCE(NULLIF(TRIM(p.empresa), ''), p.nome) ELSE p.nome END AS PRT_NOME,
  COALESCE(NULLIF(TRIM(p.nome), ''), p.empresa) AS PRT_FANTASIA,
  p.rg_inscestadual AS PRT_IE,
  p.PRT_IM AS PRT_IM,
  p.PRT_ID_ESTRANGEIRO AS PRT_ID_ESTRANGEIRO,
  p.PRT_INDICADO_IE AS PRT_INDICADO_IE,
  p.PRT_CRC AS PRT_CRC,
  p.suframa AS PRT_SUFRAMA,
  COALESCE(NULLIF(TRIM(p.email_fiscal), ''), NULLIF(TRIM(p.email1), '')) AS PRT_EMAIL,
  NULLIF(CONCAT(COALESCE(TRIM(p.ddd1), ''), COALESCE(TRIM(p.telefone1), '')), '') AS PRT_TELEFONE_1,
  p.tipo_cadastro AS PRT_TIPO_CADASTRO,
  CASE p.sel_nfe WHEN 1 THEN p.endereco1 WHEN 2 THEN p.endereco2 WHEN 3 THEN p.endereco3 END AS PRT_LOGRADOURO,
  CASE p.sel_nfe WHEN 1 THEN p.numero1 WHEN 2 THEN p.numero2 WHEN 3 THEN CAST(p.numero3 AS CHAR(11)) END AS PRT_NUMERO,
  CASE p.sel_nfe WHEN 1 THEN p.complemento1 WHEN 2 THEN p.complemento2 WHEN 3 THEN p.complemento3 END AS PRT_COMPLEMENTO,
  CASE p.sel_nfe WHEN 1 THEN p.bairro1 WHEN 2 THEN p.bairro2 WHEN 3 THEN p.bairro3 END AS PRT_BAIRRO,
  CASE p.sel_nfe WHEN 1 THEN p.cep1 WHEN 2 THEN p.cep_2 WHEN 3 THEN p.cep3 END AS PRT_CEP,
  CASE p.sel_nfe WHEN 1 THEN c1.nome WHEN 2 THEN c2.nome WHEN 3 THEN c3.nome END AS PRT_MUNICIPIO,
  CASE p.sel_nfe WHEN 1 THEN c1.ibge WHEN 2 THEN c2.ibge WHEN 3 THEN c3.ibge END AS PRT_MNC_CODIGO,
  CASE p.sel_nfe WHEN 1 THEN e1.uf WHEN 2 THEN e2.uf WHEN 3 THEN e3.uf END AS PRT_ESTADO,
  CASE p.sel_nfe WHEN 1 THEN pa1.ibge WHEN 2 THEN pa2.ibge WHEN 3 THEN pa3.ibge END AS PRT_CODIGO_PAIS,
  CASE p.sel_nfe WHEN 1 THEN pa1.nome WHEN 2 THEN pa2.nome WHEN 3 THEN pa3.nome END AS PRT_NOME_PAIS,
  CASE p.sel_nfe WHEN 1 THEN CASE WHEN pa1.id IS NOT NULL AND COALESCE(pa1.ibge, '') <> '1058' THEN 'S' ELSE 'N' END WHEN 2 THEN CASE WHEN pa2.id IS NOT NULL AND COALESCE(pa2.ibge, '') <> '1058' THEN 'S' ELSE 'N' END WHEN 3 THEN CASE WHEN pa3.id IS NOT NULL AND COALESCE(pa3.ibge, '') <> '1058' THEN 'S' ELSE 'N' END END AS PRT_EXTERIOR,
  CASE p.sel_ret WHEN 1 THEN p.endereco1 WHEN 2 THEN p.endereco2 WHEN 3 THEN p.endereco3 END AS PRT_RET_LOGRADOURO,
  CASE p.sel_ret WHEN 1 THEN p.numero1 WHEN 2 THEN p.numero2 WHEN 3 THEN CAST(p.numero3 AS CHAR(11)) END AS PRT_RET_NUMERO,
  CASE p.sel_ret WHEN 1 THEN p.complemento1 WHEN 2 THEN p.complemento2 WHEN 3 THEN p.complemento3 END AS PRT_RET_COMPLEMENTO,
  CASE p.sel_ret WHEN 1 THEN p.bairro1 WHEN 2 THEN p.bairro2 WHEN 3 THEN p.bairro3 END AS PRT_RET_BAIRRO,
  CASE p.sel_ret WHEN 1 THEN p.cep1 WHEN 2 THEN p.cep_2 WHEN 3 THEN p.cep3 END AS PRT_RET_CEP,
  CASE p.sel_ret WHEN 1 THEN c1.nome WHEN 2 THEN c2.nome WHEN 3 THEN c3.nome END AS PRT_RET_MUNICIPIO,
  CASE p.sel_ret WHEN 1 THEN c1.ibge WHEN 2 THEN c2.ibge WHEN 3 THEN c3.ibge END AS PRT_RET_MNC_CODIGO,
  CASE p.sel_ret WHEN 1 THEN e1.uf WHEN 2 THEN e2.uf WHEN 3 THEN e3.uf END AS PRT_RET_ESTADO,
  CASE p.sel_ret WHEN 1 THEN pa1.ibge WHEN 2 THEN pa2.ibge WHEN 3 THEN pa3.ibge END AS PRT_RET_CODIGO_PAIS,
  CASE p.sel_ret WHEN 1 THEN pa1.nome WHEN 2 THEN pa2.nome WHEN 3 THEN pa3.nome END AS PRT_RET_NOME_PAIS,
  CASE p.sel_ret WHEN 1 THEN CASE WHEN pa1.id IS NOT NULL AND COALESCE(pa1.ibge, '') <> '1058' THEN 'S' ELSE 'N' END WHEN 2 THEN CASE WHEN pa2.id IS NOT NULL AND COALESCE(pa2.ibge, '') <> '1058' THEN 'S' ELSE 'N' END WHEN 3 THEN CASE WHEN pa3.id IS NOT NULL AND COALESCE(pa3.ibge, '') <> '1058' THEN 'S' ELSE 'N' END END AS PRT_RET_EXTERIOR,
  CASE p.sel_ent WHEN 1 THEN p.endereco1 WHEN 2 THEN p.endereco2 WHEN 3 THEN p.endereco3 END AS PRT_ENT_LOGRADOURO,
  CASE p.sel_ent WHEN 1 THEN p.numero1 WHEN 2 THEN p.numero2 WHEN 3 THEN CAST(p.numero3 AS CHAR(11)) END AS PRT_ENT_NUMERO,
  CASE p.sel_ent WHEN 1 THEN p.complemento1 WHEN 2 THEN p.complemento2 WHEN 3 THEN p.complemento3 END AS PRT_ENT_COMPLEMENTO,
  CASE p.sel_ent WHEN 1 THEN p.bairro1 WHEN 2 THEN p.bairro2 WHEN 3 THEN p.bairro3 END AS PRT_ENT_BAIRRO,
  CASE p.sel_ent WHEN 1 THEN p.cep1 WHEN 2 THEN p.cep_2 WHEN 3 THEN p.cep3 END AS PRT_ENT_CEP,
  CASE p.sel_ent WHEN 1 THEN c1.nome WHEN 2 THEN c2.nome WHEN 3 THEN c3.nome END AS PRT_ENT_MUNICIPIO,
  CASE p.sel_ent WHEN 1 THEN c1.ibge WHEN 2 THEN c2.ibge WHEN 3 THEN c3.ibge END AS PRT_ENT_MNC_CODIGO,
  CASE p.sel_ent WHEN 1 THEN e1.uf WHEN 2 THEN e2.uf WHEN 3 THEN e3.uf END AS PRT_ENT_ESTADO,
  CASE p.sel_ent WHEN 1 THEN pa1.ibge WHEN 2 THEN pa2.ibge WHEN 3 THEN pa3.ibge END AS PRT_ENT_CODIGO_PAIS,
  CASE p.sel_ent WHEN 1 THEN pa1.nome WHEN 2 THEN pa2.nome WHEN 3 THEN pa3.nome END AS PRT_ENT_NOME_PAIS,
  CASE p.sel_ent WHEN 1 THEN CASE WHEN pa1.id IS NOT NULL AND COALESCE(pa1.ibge, '') <> '1058' THEN 'S' ELSE 'N' END WHEN 2 THEN CASE WHEN pa2.id IS NOT NULL AND COALESCE(pa2.ibge, '') <> '1058' THEN 'S' ELSE 'N' END WHEN 3 THEN CASE WHEN pa3.id IS NOT NULL AND COALESCE(pa3.ibge, '') <> '1058' THEN 'S' ELSE 'N' END END AS PRT_ENT_EXTERIOR
FROM (
  SELECT s.*,
    CASE WHEN s.sel_ret0 = s.sel_nfe THEN NULL ELSE s.sel_ret0 END AS sel_ret,
    CASE WHEN s.sel_ent0 = s.sel_nfe THEN NULL ELSE s.sel_ent0 END AS sel_ent
  FROM (
    SELECT q.*,
      CASE RIGHT(TRIM(q.end_nfe), 1) WHEN '2' THEN 2 WHEN '3' THEN 3 ELSE 1 END AS sel_nfe,
      CASE WHEN TRIM(COALESCE(q.end_cobranca, '')) = '' THEN NULL ELSE CASE RIGHT(TRIM(q.end_cobranca), 1) WHEN '2' THEN 2 WHEN '3' THEN 3 ELSE 1 END END AS sel_ret0,
      CASE WHEN TRIM(COALESCE(q.end_correio, '')) = '' THEN NULL ELSE CASE RIGHT(TRIM(q.end_correio), 1) WHEN '2' THEN 2 WHEN '3' THEN 3 ELSE 1 END END AS sel_ent0
    FROM clientes_fornecedores_colaboradores q
  ) s
) p
LEFT JOIN cidades c1 ON c1.id = p.id_cidade1
LEFT JOIN estados e1 ON e1.id = c1.id_estado
LEFT JOIN pais pa1 ON pa1.id = p.id_pais1
LEFT JOIN cidades c2 ON c2.id = p.id_cidade2
LEFT JOIN estados e2 ON e2.id = c2.id_estado
LEFT JOIN pais pa2 ON pa2.id = p.id_pais2
LEFT JOIN cidades c3 ON c3.id = p.id_cidade3
LEFT JOIN estados e3 ON e3.id = c3.id_estado
LEFT JOIN pais pa3 ON pa3.id = p.id_pais3;
