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
  id INT NULL,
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
  PRIMARY KEY (uf)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- CFOP list of the earlier invoice model: whether a note item with this CFOP moves stock
-- (read by the fiscal records' stock flag of an item).
CREATE TABLE IF NOT EXISTS NF_CFOP (
  CODIGO INT NOT NULL,
  ATUALIZAR_ESTOQUE CHAR(1) NULL DEFAULT 'S',
  PRIMARY KEY (CODIGO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
