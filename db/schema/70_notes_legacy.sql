-- Older note model: its registration tables. The older notes area owns and extends them; these
-- are the columns the product form, the stock data module and the maintenance routines read.

CREATE TABLE nf_ncm (
  id INT NOT NULL AUTO_INCREMENT,
  codigo VARCHAR(10) NULL,
  descricao VARCHAR(200) NULL,
  NCM_TRT_ID_SAIDA INT NULL,
  NCM_TRT_ID_ENTRADA INT NULL,
  NCM_TCI_ID_SAIDA INT NULL,
  NCM_TCI_ID_ENTRADA INT NULL,
  perc_icms DOUBLE NULL,
  sub_tributaria VARCHAR(3) NULL,
  icms_sub_trib DOUBLE NULL,
  red_base_icms DOUBLE NULL,
  perc_red_icms DOUBLE NULL,
  trib_icms_red VARCHAR(25) NULL,
  incentivo_ipi VARCHAR(3) NULL,
  perc_ipi DOUBLE NULL,
  unidade_padrao VARCHAR(10) NULL,
  perc_aliq_nacional DOUBLE NULL,
  perc_aliq_importacao DOUBLE NULL,
  PRIMARY KEY (id),
  KEY ix_nf_ncm_codigo (codigo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE nf_tributacao (
  id INT NOT NULL AUTO_INCREMENT,
  descricao VARCHAR(40) NULL,
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE nf_cst (
  cst CHAR(5) NOT NULL,
  descricao VARCHAR(60) NULL,
  f_tipocst CHAR(1) NULL,
  f_calcula CHAR(1) NULL,
  PRIMARY KEY (cst)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE nf_detalhes_trib (
  uf VARCHAR(2) NOT NULL,
  id INT NOT NULL DEFAULT -1,
  aliquota_icms DOUBLE NULL,
  aliq_interna DOUBLE NULL,
  incentivo_icms DOUBLE NULL,
  texto_inc_icms INT NULL,
  repasse_icms DOUBLE NULL,
  icms_frete DOUBLE NULL,
  perc_seguro DOUBLE NULL,
  perc_seguro_dentro DOUBLE NULL,
  trib_icms_red VARCHAR(25) NULL,
  convenio_sub VARCHAR(3) NULL,
  reg_conv_subst VARCHAR(25) NULL,
  margem_lucro DOUBLE NULL,
  red_base_icms DOUBLE NULL,
  texto_sub INT NULL,
  ie_substituto VARCHAR(18) NULL,
  cod_obs INT NULL,
  cod_obs_sub INT NULL,
  cod_tribu INT NULL,
  perc_icms DECIMAL(12,4) NULL,
  redu_icms DECIMAL(12,4) NULL,
  perc_icms_inter DECIMAL(12,4) NULL,
  mva_st DECIMAL(12,4) NULL,
  perc_icms_st DECIMAL(12,4) NULL,
  perc_ipi DECIMAL(12,4) NULL,
  valor_ipi DECIMAL(12,4) NULL,
  icms_impf DECIMAL(12,4) NULL,
  cod_strib VARCHAR(10) NULL,
  class_ipi VARCHAR(4) NULL,
  cfop_int VARCHAR(6) NULL,
  cfop_ext VARCHAR(6) NULL,
  obs VARCHAR(30) NULL,
  convenio_st VARCHAR(10) NULL,
  PRIMARY KEY (uf)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- CFOP list of the earlier invoice model: whether a note item with this CFOP moves stock
-- (read by the fiscal records' stock flag of an item).
CREATE TABLE IF NOT EXISTS NF_CFOP (
  CODIGO INT NOT NULL,
  nat_op VARCHAR(180) NULL,
  tipo VARCHAR(2) NULL,
  tp_oper CHAR(1) NULL,
  atuliza_est CHAR(1) NULL,
  ATUALIZAR_ESTOQUE CHAR(1) NULL DEFAULT 'S',
  PRIMARY KEY (CODIGO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- NCM rules that differ in one state; the rules editor keeps one row per state and NCM code.
CREATE TABLE nf_ncm_uf (
  id INT NOT NULL AUTO_INCREMENT,
  UF VARCHAR(2) NOT NULL,
  CLASSIF_FISCAL VARCHAR(12) NOT NULL,
  ALIQUOTA_ICMS DOUBLE NULL,
  PERC_ICMS DOUBLE NULL,
  TRIB_ICMS_RED VARCHAR(25) NULL,
  SITUACAO_ICMS VARCHAR(15) NULL,
  SUB_TRIB_ANT VARCHAR(3) NULL,
  ICMS_SUB_TRIB DOUBLE NULL,
  PERC_MVA DOUBLE NULL,
  perc_mva_simples DOUBLE NULL,
  DATA_CAD DATE NULL,
  DATA_ALT DATE NULL,
  PRIMARY KEY (id),
  KEY ix_nf_ncm_uf (UF, CLASSIF_FISCAL)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE nf_cst_ipi (
  codigo VARCHAR(4) NOT NULL,
  descricao VARCHAR(40) NULL,
  PRIMARY KEY (codigo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Fiscal operations: natures of operation with their CFOPs and tax behaviour.
CREATE TABLE nf_operacao (
  id INT NOT NULL AUTO_INCREMENT,
  tipo CHAR(1) NULL,
  f_ativo CHAR(1) NULL,
  descricao_op VARCHAR(100) NULL,
  f_calc_custo CHAR(1) NULL,
  f_atualiza_estoque CHAR(1) NULL,
  cfop_dentro INT NULL,
  cfop_fora INT NULL,
  cfop_exterior INT NULL,
  id_cts VARCHAR(5) NULL,
  csosn VARCHAR(4) NULL,
  id_cst_pis VARCHAR(5) NULL,
  id_cst_cofins VARCHAR(5) NULL,
  id_cst_ipi VARCHAR(5) NULL,
  cod_trib_icms VARCHAR(25) NULL,
  cod_trib_ipi VARCHAR(25) NULL,
  cod_trib_iss VARCHAR(25) NULL,
  cod_trib_pis VARCHAR(25) NULL,
  cod_trib_cofins VARCHAR(25) NULL,
  trib_ipi VARCHAR(25) NULL,
  cfop_interno INT NULL,
  cfop_externo INT NULL,
  flag_zf VARCHAR(3) NULL,
  flag_red_icms VARCHAR(3) NULL,
  rec_ant_icms VARCHAR(3) NULL,
  flag_frete_cif VARCHAR(3) NULL,
  flag_sub_trib VARCHAR(3) NULL,
  sub_trib_ant VARCHAR(3) NULL,
  flag_nf_compl VARCHAR(3) NULL,
  flag_nf_ajuste VARCHAR(3) NULL,
  flag_consumo VARCHAR(3) NULL,
  flag_comissao VARCHAR(3) NULL,
  flag_estoque VARCHAR(3) NULL,
  texto_legal INT NULL,
  situacao VARCHAR(10) NULL,
  -- "S": the note creates financial titles (and NF-e duplicates); an entry note is issued by the
  -- company itself; the item CFOP comes from the product's taxation row instead of the operation.
  f_movimenta_caixa CHAR(1) NULL,
  f_emite_nota CHAR(1) NULL,
  f_calc_icms CHAR(1) NULL,
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
