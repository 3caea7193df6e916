-- Parties: one row per customer, supplier, seller or collaborator; carriers apart.
-- The address selectors are compared accent-insensitively (general_ci): the screens and the
-- document import store "Endereço 1", rows saved by earlier screens hold "Endereco 1", and both
-- must mean the same address.

CREATE TABLE clientes_fornecedores_colaboradores (
  id INT NOT NULL,
  tipo_cadastro VARCHAR(30) NULL,
  tipo_pessoa VARCHAR(30) NULL,
  nome VARCHAR(70) NULL,
  empresa VARCHAR(70) NULL,
  cnpj_cpf VARCHAR(20) NULL,
  rg_inscestadual VARCHAR(22) NULL,
  data_nasc VARCHAR(12) NULL,
  endereco1 VARCHAR(200) NULL,
  numero1 VARCHAR(60) NULL, -- an NF-e's nro: up to 60
  complemento1 VARCHAR(60) NULL,
  bairro1 VARCHAR(100) NULL,
  cep1 VARCHAR(11) NULL,
  id_cidade1 INT NULL,
  id_pais1 INT NULL,
  endereco2 VARCHAR(200) NULL,
  numero2 VARCHAR(60) NULL,
  complemento2 VARCHAR(60) NULL,
  bairro2 VARCHAR(100) NULL,
  cep_2 VARCHAR(11) NULL,
  id_cidade2 INT NULL,
  id_pais2 INT NULL,
  endereco3 VARCHAR(200) NULL,
  numero3 INT NULL,
  complemento3 VARCHAR(60) NULL,
  bairro3 VARCHAR(70) NULL,
  cep3 VARCHAR(11) NULL,
  id_cidade3 INT NULL,
  id_pais3 INT NULL,
  end_nfe VARCHAR(10) NULL,
  end_cobranca VARCHAR(10) NULL,
  end_correio VARCHAR(10) NULL,
  ddd1 VARCHAR(3) NULL,
  ddd2 VARCHAR(3) NULL,
  ddd3 VARCHAR(3) NULL,
  telefone1 VARCHAR(20) NULL,
  telefone2 VARCHAR(20) NULL,
  telefone3 VARCHAR(20) NULL,
  fax VARCHAR(20) NULL,
  celular VARCHAR(20) NULL,
  email1 VARCHAR(60) NULL, -- an NF-e's email: up to 60
  email2 VARCHAR(50) NULL,
  site VARCHAR(50) NULL,
  email_fiscal VARCHAR(255) NULL,
  email_financeiro VARCHAR(255) NULL,
  email_comercial VARCHAR(255) NULL,
  obs VARCHAR(250) NULL,
  id_categoria INT NULL,
  id_classificacao INT NULL,
  id_tipo_conta INT NULL,
  id_banco INT NULL,
  agencia VARCHAR(20) NULL,
  n_conta VARCHAR(20) NULL,
  obs_banco VARCHAR(250) NULL,
  suframa VARCHAR(20) NULL,
  consumidor_final VARCHAR(3) NULL,
  contribuinte_icms VARCHAR(3) NULL,
  simples_nacional VARCHAR(3) NULL,
  inscricao_produtor VARCHAR(18) NULL,
  liminar_sub VARCHAR(20) NULL,
  pis_cofins_pauta VARCHAR(3) NULL,
  f_retem_iss VARCHAR(3) NULL,
  aliquota_iss DOUBLE NULL,
  perc_reducao_mva DECIMAL(12,2) NULL,
  perc_comissao DOUBLE NULL,
  tipo_comissao VARCHAR(40) NULL,
  dias_pagto INT NULL,
  cod_vencto VARCHAR(20) NULL,
  id_vendedor VARCHAR(20) NULL,
  vendedor INT NULL,
  cond_pagto INT NULL,
  oper_fat INT NULL,
  transportadora INT NULL,
  tipo_compra INT NULL,
  tabela_preco VARCHAR(15) NULL,
  registro_policia VARCHAR(20) NULL,
  validade_policia DATE NULL,
  vlr_credito DOUBLE NULL,
  data_credito DATE NULL,
  resp_credito VARCHAR(45) NULL,
  flag_analise_cred VARCHAR(3) NULL,
  desde DATE NULL,
  situacao VARCHAR(10) NULL,
  CNAE VARCHAR(200) NULL,
  tipo_empresa VARCHAR(10) NULL,
  situacao_cadastradal VARCHAR(10) NULL,
  PRT_ID_ESTRANGEIRO VARCHAR(20) NULL,
  PRT_IM VARCHAR(20) NULL,
  PRT_INDICADO_IE INT NULL,
  PRT_CRC VARCHAR(20) NULL,
  PRIMARY KEY (id),
  -- The lists page by type in id order: the page's ids come from this index alone.
  KEY ix_clifor_tipo (tipo_cadastro, id),
  KEY ix_clifor_documento (cnpj_cpf),
  KEY ix_clifor_nome (nome)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Trigram side index of the party lists' contains search (name, company, document): one row per
-- distinct three-character run of each of those columns, kept by the triggers below. A search
-- of three or more characters takes the parties holding all its trigrams and only then runs the
-- real LIKE on them, so the answer is the LIKE's own. Same collation as the party table, so a
-- trigram matches in the same case- and accent-blind way the LIKE does.
CREATE TABLE clifor_trigramas (
  trigrama VARCHAR(3) NOT NULL,
  id INT NOT NULL,
  PRIMARY KEY (trigrama, id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Start positions of the trigrams of a column (the searched columns hold at most 70 characters).
CREATE TABLE clifor_trigrama_posicoes (
  pos INT NOT NULL,
  PRIMARY KEY (pos)
) ENGINE=InnoDB;
INSERT INTO clifor_trigrama_posicoes (pos)
  WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) SELECT i FROM n;

DELIMITER $$
CREATE TRIGGER clifor_trigramas_ai AFTER INSERT ON clientes_fornecedores_colaboradores FOR EACH ROW
BEGIN
  INSERT IGNORE INTO clifor_trigramas (trigrama, id)
    SELECT SUBSTRING(v.t, p.pos, 3), NEW.id
    FROM (SELECT NEW.nome AS t UNION ALL SELECT NEW.empresa UNION ALL SELECT NEW.cnpj_cpf) v
    JOIN clifor_trigrama_posicoes p ON p.pos <= CHAR_LENGTH(v.t) - 2;
END$$

-- Only a change of a searched column (or of the id) rewrites the party's trigrams; the byte
-- comparison sees changes the collation would call equal (case, accents, trailing spaces).
CREATE TRIGGER clifor_trigramas_au AFTER UPDATE ON clientes_fornecedores_colaboradores FOR EACH ROW
BEGIN
  IF NOT (BINARY OLD.nome <=> BINARY NEW.nome) OR NOT (BINARY OLD.empresa <=> BINARY NEW.empresa)
     OR NOT (BINARY OLD.cnpj_cpf <=> BINARY NEW.cnpj_cpf) OR OLD.id <> NEW.id THEN
    DELETE t FROM clifor_trigramas t
      JOIN (SELECT SUBSTRING(v.t, p.pos, 3) AS g
            FROM (SELECT OLD.nome AS t UNION ALL SELECT OLD.empresa UNION ALL SELECT OLD.cnpj_cpf) v
            JOIN clifor_trigrama_posicoes p ON p.pos <= CHAR_LENGTH(v.t) - 2) o ON t.trigrama = o.g
      WHERE t.id = OLD.id;
    INSERT IGNORE INTO clifor_trigramas (trigrama, id)
      SELECT SUBSTRING(v.t, p.pos, 3), NEW.id
      FROM (SELECT NEW.nome AS t UNION ALL SELECT NEW.empresa UNION ALL SELECT NEW.cnpj_cpf) v
      JOIN clifor_trigrama_posicoes p ON p.pos <= CHAR_LENGTH(v.t) - 2;
  END IF;
END$$

CREATE TRIGGER clifor_trigramas_ad AFTER DELETE ON clientes_fornecedores_colaboradores FOR EACH ROW
BEGIN
  DELETE t FROM clifor_trigramas t
    JOIN (SELECT SUBSTRING(v.t, p.pos, 3) AS g
          FROM (SELECT OLD.nome AS t UNION ALL SELECT OLD.empresa UNION ALL SELECT OLD.cnpj_cpf) v
          JOIN clifor_trigrama_posicoes p ON p.pos <= CHAR_LENGTH(v.t) - 2) o ON t.trigrama = o.g
    WHERE t.id = OLD.id;
END$$
DELIMITER ;

CREATE TABLE transportadoras (
  codigo INT NOT NULL AUTO_INCREMENT,
  nome VARCHAR(80) NULL,
  razaosocial VARCHAR(80) NULL,
  cgccpf VARCHAR(30) NULL,
  insc_estadual VARCHAR(30) NULL,
  endereco VARCHAR(90) NULL,
  numero VARCHAR(10) NULL,
  bairro VARCHAR(50) NULL,
  cep VARCHAR(20) NULL,
  cidade VARCHAR(50) NULL,
  uf VARCHAR(2) NULL,
  id_municipio INT NULL,
  id_pais INT NULL,
  fone VARCHAR(20) NULL,
  fax VARCHAR(20) NULL,
  fone_contato VARCHAR(20) NULL,
  contato VARCHAR(80) NULL,
  observacao VARCHAR(256) NULL,
  tipo_pessoa VARCHAR(20) NULL,
  ativo VARCHAR(3) NULL,
  icms_status INT NULL,
  rntc VARCHAR(20) NULL,
  -- Federal Police registration for carrying controlled products
  registro_policia VARCHAR(20) NULL,
  validade_policia DATE NULL,
  PRIMARY KEY (codigo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Per-state ICMS of the fiscal tax rules. The tax-rule subsystem owns this table; the company
-- form already rewrites its Simples Nacional credit rate, so it exists here with the columns that
-- update reads until the full definition lands (IF NOT EXISTS keeps either order working).
CREATE TABLE IF NOT EXISTS TRIBUTACAO_ICMS_UF (
  TIC_ID INT NOT NULL,
  TIC_TRT_ID INT NULL,
  TIC_UF VARCHAR(2) NULL,
  TIC_CFO_ID INT NULL,
  TIC_ICMS_ORIG INT NULL,
  TIC_ICMS_CST VARCHAR(10) NULL,
  TIC_ICMS_CSOSN VARCHAR(10) NULL,
  TIC_ICMS_PCREDSN DOUBLE NULL,
  PRIMARY KEY (TIC_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
