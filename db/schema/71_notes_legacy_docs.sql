-- Older note model: its documents (raw-material entries and exits, sales notes) with their items,
-- instalments, import declarations, trailers, observations, send batches and stored XML.

-- Starting numbers of the issued notes per model, read by the numbering of the older notes.
ALTER TABLE parametros
  ADD COLUMN IF NOT EXISTS nfe_ini_numero INT NULL,
  ADD COLUMN IF NOT EXISTS nfe_ini_serie VARCHAR(4) NULL,
  ADD COLUMN IF NOT EXISTS nf1_ini_numero INT NULL,
  ADD COLUMN IF NOT EXISTS nf1_ini_serie VARCHAR(4) NULL;

-- One row per document or note. status: '0' Edição, '1' Enviado, '2' Erro Validação,
-- '3' Cancelada, '5' Confirmada; f_tipo: '0' entry, '1' exit.
CREATE TABLE nf_movimentacao (
  id INT NOT NULL AUTO_INCREMENT,
  numero INT NULL DEFAULT 0,
  ind_emissao INT NULL,
  f_tipo CHAR(1) NULL,
  ambiente CHAR(1) NULL,
  modelo CHAR(3) NULL,
  serie VARCHAR(4) NOT NULL,
  id_operacao INT NOT NULL,
  cfop_padrao VARCHAR(6) NULL,
  id_cliente_fornecedor INT NOT NULL,
  id_transportadora INT NULL,
  id_vendedor INT NULL,
  id_contas_pagar_receber INT NULL,
  data_emissao DATE NOT NULL,
  data_saida DATE NOT NULL,
  hora_saida TIME NOT NULL,
  base_calc_icms DECIMAL(15,4) NULL,
  valor_icms DECIMAL(15,4) NULL,
  cfop CHAR(6) NULL,
  base_calc_icms_sub DECIMAL(15,2) NULL,
  valor_icms_sub DECIMAL(15,2) NULL,
  valor_total_produtos DECIMAL(15,2) NULL,
  valor_frete DECIMAL(15,2) NULL,
  valor_seguro DECIMAL(15,2) NULL,
  desconto DECIMAL(15,2) NULL,
  outras_despesas DECIMAL(12,2) NULL,
  valor_ipi DECIMAL(15,2) NULL,
  valor_total_nota DECIMAL(15,2) NULL,
  valor_red_total DECIMAL(15,2) NULL,
  historico VARCHAR(100) NULL,
  peso_bruto DECIMAL(15,4) NULL,
  peso_liquido DECIMAL(15,4) NULL,
  quantidade_vol DECIMAL(15,4) NULL,
  especie VARCHAR(60) NULL,
  marca VARCHAR(60) NULL,
  numero_vol VARCHAR(60) NULL,
  f_movimento_est VARCHAR(60) NULL,
  tipo_frete INT NULL,
  tmp VARCHAR(30) NULL,
  chave VARCHAR(50) NULL,
  id_documento INT NULL,
  tipo_planocontas VARCHAR(10) NULL,
  id_cat_centrocusto INT NULL,
  id_centrocusto INT NULL,
  status VARCHAR(1) NULL DEFAULT '0',
  forma_pagamento INT NULL,
  finalidade INT NULL,
  valor_pis DECIMAL(14,2) NULL,
  valor_cofins DECIMAL(15,2) NULL,
  valor_ii DECIMAL(15,2) NULL,
  outros_valores DECIMAL(15,2) NULL,
  placa_transportadora VARCHAR(8) NULL,
  uf_transportadora VARCHAR(2) NULL,
  rntc_transportadora VARCHAR(20) NULL,
  f_movimenta_financeiro VARCHAR(1) NULL,
  f_emite_nota VARCHAR(1) NULL,
  informacoes_complemateres VARCHAR(5000) NULL,
  protocologo_envio VARCHAR(30) NULL,
  protocologo_cancelamento VARCHAR(50) NULL,
  -- when the authority authorised the note: the 24 hours to cancel it count from here
  data_autorizacao DATETIME NULL,
  PRIMARY KEY (id),
  KEY ix_nf_mov_numeracao (serie, ambiente, modelo, status),
  KEY ix_nf_mov_tmp (tmp)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE nf_movimentacao_itens (
  id INT NOT NULL AUTO_INCREMENT,
  id_produto INT NOT NULL,
  id_tabelapreco INT NULL,
  id_movimentacao INT NOT NULL,
  ncm_sh VARCHAR(10) NULL,
  tmp VARCHAR(20) NULL,
  cst VARCHAR(10) NULL,
  id_cfop INT NULL,
  unidade_medida VARCHAR(10) NULL,
  quantidade DECIMAL(15,4) NULL,
  valor_unitario DECIMAL(15,4) NULL,
  cod_barra VARCHAR(13) NULL,
  valor_total DECIMAL(15,2) NULL,
  desconto DECIMAL(15,2) NULL,
  base_calc_icms DECIMAL(15,2) NULL,
  valor_icms DECIMAL(15,2) NULL,
  alicota_icms DECIMAL(15,2) NULL,
  valor_ipi DECIMAL(15,2) NULL,
  alicota_ipi DECIMAL(15,2) NULL,
  frete DECIMAL(15,2) NULL,
  outras_despesas DECIMAL(15,2) NULL,
  valor_icms_st DECIMAL(15,2) NULL,
  base_calc_icms_st DECIMAL(15,2) NULL,
  alic_icms_st DECIMAL(15,2) NULL,
  alic_pis DECIMAL(15,2) NULL,
  alic_cofins DECIMAL(15,2) NULL,
  alic_ipi DECIMAL(15,2) NULL,
  alic_ii DECIMAL(15,2) NULL,
  alic_cs DECIMAL(15,2) NULL,
  perc_redu_icms DECIMAL(15,2) NULL,
  val_redu_icms DECIMAL(15,2) NULL,
  valor_pis DECIMAL(15,2) NULL,
  base_calc_pis DECIMAL(15,2) NULL,
  base_calc_cofins DECIMAL(15,2) NULL,
  base_calc_ipi DECIMAL(15,2) NULL,
  base_calc_ii DECIMAL(15,2) NULL,
  base_calc_cs DECIMAL(15,2) NULL,
  valor_cofins DECIMAL(15,2) NULL,
  valor_ii DECIMAL(15,2) NULL,
  situacao_pis_cofins CHAR(3) NULL,
  f_importado CHAR(3) NULL,
  id_sequencial INT NULL,
  cst_ipi CHAR(2) NULL,
  cst_pis CHAR(2) NULL,
  cst_cofins CHAR(2) NULL,
  cod_enquadramento CHAR(3) NULL,
  id_operacao INT NULL,
  -- amounts typed and worked out on the sales-note editor's item
  perc_desc DECIMAL(15,2) NULL,
  valor_merc_tot DECIMAL(15,2) NULL,
  base_frete DECIMAL(15,2) NULL,
  perc_frete DECIMAL(15,2) NULL,
  icms_retido DECIMAL(15,2) NULL,
  icms_devido DECIMAL(15,2) NULL,
  base_iss DECIMAL(15,2) NULL,
  alic_iss DECIMAL(15,2) NULL,
  valor_iss DECIMAL(15,2) NULL,
  valor_merc_liq DECIMAL(15,2) NULL,
  PRIMARY KEY (id),
  KEY ix_nf_mov_itens_mov (id_movimentacao),
  KEY ix_nf_mov_itens_produto (id_produto)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE nf_movimentacao_parcelas (
  id INT NOT NULL AUTO_INCREMENT,
  numero INT NULL,
  valor DECIMAL(16,2) NULL,
  vencimento DATE NULL,
  id_movimentacao INT NULL,
  id_documento INT NULL,
  obs VARCHAR(20) NULL,
  flag_emissao VARCHAR(1) NULL,
  vlr_base_comiss DOUBLE NULL,
  perc_comiss DOUBLE NULL,
  vlr_comiss DOUBLE NULL,
  Texto_vencimento VARCHAR(15) NULL,
  PRIMARY KEY (id),
  KEY ix_nf_mov_parcelas_mov (id_movimentacao)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Import declarations of an entry item and their additions.
CREATE TABLE nf_di (
  id INT NOT NULL AUTO_INCREMENT,
  id_item INT NULL,
  -- up to 12 characters, as the NF-e's declaration number takes
  n_di VARCHAR(12) NULL,
  d_di DATE NULL,
  x_loc_desemb VARCHAR(60) NULL,
  uf_desmb VARCHAR(2) NULL,
  d_desemb DATE NULL,
  c_exportador VARCHAR(10) NULL,
  tmp VARCHAR(20) NULL,
  PRIMARY KEY (id),
  KEY ix_nf_di_item (id_item)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE nf_adi (
  id INT NOT NULL AUTO_INCREMENT,
  id_di INT NULL,
  n_adicao INT NULL,
  n_seq_adic INT NULL,
  c_fabricante VARCHAR(10) NULL,
  v_desc_di DECIMAL(17,2) NULL,
  PRIMARY KEY (id),
  KEY ix_nf_adi_di (id_di)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE nf_reboque (
  id INT NOT NULL AUTO_INCREMENT,
  id_movimentacao INT NULL,
  placa VARCHAR(8) NULL,
  uf VARCHAR(2) NULL,
  rntc VARCHAR(20) NULL,
  PRIMARY KEY (id),
  KEY ix_nf_reboque_mov (id_movimentacao)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE nf_obsfisco (
  id INT NOT NULL AUTO_INCREMENT,
  id_movimentacao INT NULL,
  campo VARCHAR(20) NULL,
  texto VARCHAR(60) NULL,
  PRIMARY KEY (id),
  KEY ix_nf_obsfisco_mov (id_movimentacao)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE nf_obscont (
  id INT NOT NULL AUTO_INCREMENT,
  id_movimentacao INT NULL,
  campo VARCHAR(20) NULL,
  texto VARCHAR(60) NULL,
  PRIMARY KEY (id),
  KEY ix_nf_obscont_mov (id_movimentacao)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Send batches; the current batch is the row with the greatest id.
CREATE TABLE nf_lote (
  id INT NOT NULL AUTO_INCREMENT,
  numero_nf INT NULL,
  tmp VARCHAR(30) NULL,
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- XML of the sent notes, one per note number and series; written through nf_xml_pro.
CREATE TABLE nf_xml (
  numero_nf INT NOT NULL,
  serie INT NOT NULL,
  data_xml_nf DATE NULL,
  xml_nf LONGBLOB NULL,
  chave VARCHAR(44) NULL,
  PRIMARY KEY (numero_nf, serie)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
