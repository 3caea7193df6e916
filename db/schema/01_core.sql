-- Application core: users, company, general parameters, named sequences, places.
-- Every company database holds these tables; later subsystems add theirs in the following files.

CREATE TABLE log (
  nome VARCHAR(50) NULL,
  login VARCHAR(50) NOT NULL,
  -- salted PBKDF2 hash (older rows may still hold the reversible form until their next login)
  senha VARCHAR(255) NULL,
  `Caixa` VARCHAR(3) NULL DEFAULT 'N',
  `Programacao` VARCHAR(3) NULL DEFAULT 'N',
  `estoque` VARCHAR(3) NULL DEFAULT 'N',
  `cadastro` VARCHAR(3) NULL DEFAULT 'N',
  `nfe` VARCHAR(3) NULL DEFAULT 'N',
  `Pais` VARCHAR(3) NULL DEFAULT 'N',
  `Estado` VARCHAR(3) NULL DEFAULT 'N',
  `Cidade` VARCHAR(3) NULL DEFAULT 'N',
  `Categoria_Clientes_Fornecedores` VARCHAR(3) NULL DEFAULT 'N',
  `Cargos_funcoes` VARCHAR(3) NULL DEFAULT 'N',
  `Classificacao_clientes_fornecedores` VARCHAR(3) NULL DEFAULT 'N',
  `bancos` VARCHAR(3) NULL DEFAULT 'N',
  `Lista_Contas` VARCHAR(3) NULL DEFAULT 'N',
  `Tipos_Documentos` VARCHAR(3) NULL DEFAULT 'N',
  `Tipos_Contas` VARCHAR(3) NULL DEFAULT 'N',
  `Plano_Contas` VARCHAR(3) NULL DEFAULT 'N',
  `Empresa` VARCHAR(3) NULL DEFAULT 'N',
  `Clientes` VARCHAR(3) NULL DEFAULT 'N',
  `Transportadores` VARCHAR(3) NULL DEFAULT 'N',
  `Fornecedores` VARCHAR(3) NULL DEFAULT 'N',
  `Vendedores` VARCHAR(3) NULL DEFAULT 'N',
  `Contas_Pagar` VARCHAR(3) NULL DEFAULT 'N',
  `Contas_Receber` VARCHAR(3) NULL DEFAULT 'N',
  `Fluxo` VARCHAR(3) NULL DEFAULT 'N',
  `Titulos_Descontados` VARCHAR(3) NULL DEFAULT 'N',
  `Caixa_Caixa` VARCHAR(3) NULL DEFAULT 'N',
  `Orcamento_Geral` VARCHAR(3) NULL DEFAULT 'N',
  `Metas_Financeiras` VARCHAR(3) NULL DEFAULT 'N',
  `Metas_Fisicas` VARCHAR(3) NULL DEFAULT 'N',
  `Movimento_Estoque` VARCHAR(3) NULL DEFAULT 'N',
  `Orcamento` VARCHAR(3) NULL DEFAULT 'N',
  `Consolidado` VARCHAR(3) NULL DEFAULT 'N',
  `Projetado` VARCHAR(3) NULL DEFAULT 'N',
  `Ficha_Tecnica` VARCHAR(3) NULL DEFAULT 'N',
  `Movimento_Compra` VARCHAR(3) NULL DEFAULT 'N',
  `Compras` VARCHAR(3) NULL DEFAULT 'N',
  `Movimento_Produto_Acabado` VARCHAR(3) NULL DEFAULT 'N',
  `Produto_Acabado` VARCHAR(3) NULL DEFAULT 'N',
  `Gerenciar_Notas` VARCHAR(3) NULL DEFAULT 'N',
  `Produtos` VARCHAR(3) NULL DEFAULT 'N',
  `extrato_bancario` VARCHAR(3) NULL DEFAULT 'N',
  `administrador` VARCHAR(3) NULL DEFAULT 'N',
  `tabela_preco` VARCHAR(3) NULL DEFAULT 'N',
  `parametros` VARCHAR(3) NULL DEFAULT 'N',
  `tranferencias` VARCHAR(3) NULL DEFAULT 'N',
  `sub_grupos` VARCHAR(3) NULL DEFAULT 'N',
  `producao` VARCHAR(3) NULL DEFAULT 'N',
  `backup` VARCHAR(3) NULL DEFAULT 'N',
  `orcamento_venda` VARCHAR(3) NULL DEFAULT 'N',
  `nf_tributacao` VARCHAR(3) NULL DEFAULT 'N',
  `nf_cfop` VARCHAR(3) NULL DEFAULT 'N',
  `nf_ncm` VARCHAR(3) NULL DEFAULT 'N',
  `nf_cst` VARCHAR(3) NULL DEFAULT 'N',
  `nf_detalhes_tributacao` VARCHAR(3) NULL DEFAULT 'N',
  `nf_operacao` VARCHAR(3) NULL DEFAULT 'N',
  `dre` VARCHAR(3) NULL DEFAULT 'N',
  `parametro_pedido` VARCHAR(3) NULL DEFAULT 'N',
  `classificacao` VARCHAR(3) NULL DEFAULT 'N',
  `condicao_pagamento` VARCHAR(3) NULL DEFAULT 'N',
  `pedido` VARCHAR(3) NULL DEFAULT 'N',
  `romaneio` VARCHAR(3) NULL DEFAULT 'N',
  `parametro_nf` VARCHAR(3) NULL DEFAULT 'N',
  `cfop_correspondencia` VARCHAR(3) NULL DEFAULT 'N',
  `tributacao` VARCHAR(3) NULL DEFAULT 'N',
  `retorno_bancario` VARCHAR(3) NULL DEFAULT 'N',
  `remessa_bancaria` VARCHAR(3) NULL DEFAULT 'N',
  `inutilizacao` VARCHAR(3) NULL DEFAULT 'N',
  `nf` VARCHAR(3) NULL DEFAULT 'N',
  `tributacao_cust` VARCHAR(3) NULL DEFAULT 'N',
  PRIMARY KEY (login)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE pais (
  id INT NOT NULL AUTO_INCREMENT,
  sigla VARCHAR(10) NOT NULL,
  nome VARCHAR(20) NOT NULL,
  ibge VARCHAR(10) NULL,
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE estados (
  id INT NOT NULL AUTO_INCREMENT,
  uf VARCHAR(10) NOT NULL,
  nome VARCHAR(20) NOT NULL,
  ibge VARCHAR(10) NULL,
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE cidades (
  id INT NOT NULL AUTO_INCREMENT,
  id_estado INT NULL,
  nome VARCHAR(50) NOT NULL,
  ibge VARCHAR(10) NULL,
  PRIMARY KEY (id),
  KEY ix_cidades_estado (id_estado),
  KEY ix_cidades_ibge (ibge)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE empresa (
  id INT NOT NULL,
  razao VARCHAR(70) NULL,
  nome VARCHAR(70) NULL,
  cnpj VARCHAR(20) NULL,
  inscricao_estadual VARCHAR(14) NULL,
  inscricao_estadual_st VARCHAR(14) NULL,
  cnae VARCHAR(7) NULL,
  inscricao_municipal VARCHAR(15) NULL,
  regime_tributario VARCHAR(15) NULL,
  endereco VARCHAR(200) NULL,
  bairro VARCHAR(100) NULL,
  id_cidade INT NULL,
  id_pais INT NULL,
  numero VARCHAR(10) NULL,
  complemento VARCHAR(50) NULL,
  email VARCHAR(50) NULL,
  cep VARCHAR(11) NULL,
  telefone1 VARCHAR(20) NULL,
  telefone2 VARCHAR(20) NULL,
  telefone3 VARCHAR(20) NULL,
  p_modalidade VARCHAR(1) NULL,
  p_pres_real VARCHAR(1) NULL,
  p_despesas_variaveis DECIMAL(12,2) NULL,
  p_despesas_fixas DECIMAL(12,2) NULL,
  p_margem_lucro DECIMAL(12,2) NULL,
  alicota_simples DECIMAL(12,2) NULL,
  nf_ambiente INT NULL,
  cpf_reponsavel VARCHAR(14) NULL,
  cod_suframa VARCHAR(30) NULL,
  ident_atividade VARCHAR(1) NULL,
  ident_perfil VARCHAR(1) NULL,
  forma_apuracao_ipi VARCHAR(1) NULL,
  Perc_cofins_normal DOUBLE NULL,
  Perc_pis_normal DOUBLE NULL,
  credito_icms_simples DOUBLE NULL,
  cod_cliente INT NULL,
  versao VARCHAR(10) NULL,
  caminho_logo VARCHAR(100) NULL,
  EMP_CRT INT NULL,
  CFB_PATH_LOGOTIPO VARCHAR(255) NULL,
  EMP_PRT_CONTADOR_ID INT NULL,
  utilizar_lote VARCHAR(1) NULL DEFAULT 'N',
  utilizar_grade VARCHAR(1) NULL DEFAULT 'N',
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE parametros (
  id INT NOT NULL,
  nf_ambiente VARCHAR(10) NULL,
  nf_modelo VARCHAR(10) NULL,
  nf_formato_danfe VARCHAR(10) NULL,
  nf_serie VARCHAR(10) NULL,
  nf_numero_certificado VARCHAR(100) NULL,
  nf_email VARCHAR(100) NULL,
  -- enciphered with the settings cipher
  nf_senha VARCHAR(255) NULL,
  nf_host VARCHAR(100) NULL,
  nf_emailhtml TEXT NULL,
  nf_porta VARCHAR(10) NULL,
  nf_emailassunto VARCHAR(200) NULL,
  nf_smtp_seguro VARCHAR(10) NULL,
  nf_nome VARCHAR(100) NULL,
  f_sem_saldo VARCHAR(3) NULL,
  F_MOTORISTA VARCHAR(3) NULL,
  VERSAO_NFE VARCHAR(10) NULL,
  FLAG_UNIT_SEM_DESC VARCHAR(3) NULL,
  RETENCAO_ISS VARCHAR(30) NULL,
  ALIQ_ISS DECIMAL(12,4) NULL,
  PERC_PIS_RET DECIMAL(12,4) NULL,
  PERC_COFINS_RET DECIMAL(12,4) NULL,
  PERC_CSLL_RET DECIMAL(12,4) NULL,
  PERC_INSS_RET DECIMAL(12,4) NULL,
  VALOR_MIN_RET DECIMAL(15,2) NULL,
  DESCONTO_RETENCOES VARCHAR(30) NULL,
  FLAG_TABPRECOS VARCHAR(3) NULL,
  FLAG_FAT_SEM_EMI VARCHAR(3) NULL,
  CASAS_ARREDONDA INT NULL,
  OBRIGA_TABPRECO VARCHAR(3) NULL,
  F_SEM_PED VARCHAR(3) NULL,
  LIM_CRE_PDV_LIB VARCHAR(3) NULL,
  prod_repitido VARCHAR(3) NULL,
  FLAG_CALC_DESCONTOS VARCHAR(30) NULL,
  logotipo VARCHAR(100) NULL,
  FLAG_ATRASO VARCHAR(3) NULL,
  perc_irrf DECIMAL(12,4) NULL,
  valor_min_irrf DECIMAL(15,2) NULL,
  cod_pag_cred_icms INT NULL,
  desc_pag_cred_icms VARCHAR(100) NULL,
  SDEV_CRED_ICMS VARCHAR(3) NULL,
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Named sequences handed out by TUtil::GetSequence; the name is matched without regard to case.
CREATE TABLE IDENTIFICADOR (
  ID VARCHAR(31) NOT NULL,
  VALOR INT NULL,
  PRIMARY KEY (ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

INSERT INTO IDENTIFICADOR (ID, VALOR) VALUES
  ('gen_parametro_cfop_corresponden', 0),
  ('GEN_PARAMETRO_VENDA_ID', 0),
  ('GEN_CLASSIFICACAO_ORC_VENDA_ID', 0),
  ('GEN_CONDICAO_PAGAMENTO_ID', 0),
  ('GEN_VENDA_ID', 0),
  ('GEN_VENDA_NUMERO', 0),
  ('GEN_VENDA_ITEM_ID', 0),
  ('GEN_NOTA_FISCAL_ID', 0),
  ('GEN_NOTA_FISCAL_ITEM_ID', 0),
  ('gen_nota_fiscal_carta_correcao_', 0),
  ('gen_nota_fiscal_adicao_id', 0),
  ('gen_nota_fiscal_di_id', 0),
  ('gen_nota_fiscal_exportacao_id', 0),
  ('gen_nota_fiscal_lacre_id', 0),
  ('gen_nota_fiscal_referenciada_id', 0),
  ('GEN_NF_REFERENCIADA_ID', 0),
  ('gen_nota_fiscal_inutilizacao_id', 0),
  ('gen_produto_servico_forn_id', 0),
  ('gen_tributacao_id', 0),
  ('gen_tributacao_cust_icms_id', 0),
  ('gen_tributacao_cust_icms_uf_id', 0),
  ('gen_tributacao_icms_uf_id', 0),
  ('GEN_CODIGO_PRODUTO', 0),
  ('GEN_PODUTO_KIT_ID', 0),
  ('GEN_GRADE_ID', 0),
  ('GEN_GRADE_COLUNA_ID', 0),
  ('GEN_GRADE_LINHA_ID', 0),
  ('gen_tab_prod_id', 0),
  ('gen_tab_prod_item_id', 0),
  ('GEN_BAIXA_ID', 0),
  ('GEN_OP_ID', 0),
  ('OP_LOTE', 0),
  ('GEN_REMESSA', 0),
  ('GEN_REMESSA_ITEM', 0);

-- Legacy counters of TUtil::Incrementar.
CREATE TABLE INCREMENTAL (
  CAMPO VARCHAR(50) NOT NULL,
  VALOR INT NULL,
  PRIMARY KEY (CAMPO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Marks of units of work whose outcome must be known after a lost link (one row per unit, kept
-- only until its outcome is read).
CREATE TABLE UNIDADE_MARCA (
  UNM_ID CHAR(32) NOT NULL,
  UNM_EM DATETIME NOT NULL,
  PRIMARY KEY (UNM_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The company's key of the settings cipher: the passwords kept enciphered in this database are
-- read with it by every desktop of the company. One row, made at random by the first desktop
-- that needs it; only the program's database user reaches this database.
CREATE TABLE CHAVE_CIFRA (
  CCF_ID INT NOT NULL,
  CCF_CHAVE VARCHAR(100) NOT NULL,
  PRIMARY KEY (CCF_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
