-- Stock: products, stock movements and their colour/size cells, movement types, grids, product
-- tables by diameter and length, kits, price tables, sub-groups and simple production records.
-- Balances are never stored by the program: they are summed from estoque_movimento (the running
-- columns are filled by the trigger in db/routines/20_stock.sql).

CREATE TABLE sub_grupo (
  id INT NOT NULL AUTO_INCREMENT,
  nome VARCHAR(100) NULL,
  PRIMARY KEY (id),
  KEY ix_sub_grupo_nome (nome)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Products. The id is given by the server (AUTO_INCREMENT) so two users saving at once never
-- share one; the code is unique so a typed or generated code can never be stored twice.
CREATE TABLE materia_prima (
  id INT NOT NULL AUTO_INCREMENT,
  codigo VARCHAR(11) NULL,
  nome VARCHAR(120) NULL,
  descricao VARCHAR(120) NULL,
  codigo_barras VARCHAR(30) NULL,
  cean CHAR(18) NULL,
  PTR_NCM VARCHAR(8) NULL,
  id_ncm INT NULL,
  cod_ncm VARCHAR(10) NULL,
  desc_ncm VARCHAR(200) NULL,
  cod_cest VARCHAR(15) NULL,
  dat_ini_vigencia_cest DATE NULL,
  PTR_TIPO_ITEM CHAR(2) NULL,
  tipo_produto INT NULL,
  classe_produto CHAR(1) NULL,
  id_subgrupo INT NULL,
  uni_medida VARCHAR(50) NULL,
  id_uni_medida INT NULL,
  peso_unit DOUBLE NULL,
  peso_total DOUBLE NULL,
  PTR_TRT_ID_SAIDA INT NULL,
  PTR_TRT_ID_ENTRADA INT NULL,
  PTR_TCI_ID_SAIDA INT NULL,
  PTR_TCI_ID_ENTRADA INT NULL,
  f_movimenta_estoque CHAR(1) NULL,
  PRT_ESTOQUE_MINIMO DOUBLE NULL,
  PRT_ESTOQUE_MAXIMO DOUBLE NULL,
  PRT_PRECO_CUSTO DECIMAL(15,4) NULL,
  PRT_MARKUP DOUBLE NULL,
  PRT_VALOR_VENDA DECIMAL(15,4) NULL,
  PTR_FOTO VARCHAR(500) NULL,
  PTR_LOCALIZACAO VARCHAR(255) NULL,
  controlar_lote CHAR(1) NULL DEFAULT 'N',
  PTR_UTILIZAR_GRADE CHAR(1) NULL DEFAULT 'N',
  ptr_grd_id INT NULL,
  ptr_produto_tabela INT NULL,
  estoque_inicial DECIMAL(15,4) NULL,
  preco_compra_inicial DECIMAL(15,4) NULL,
  f_materia_prima CHAR(1) NULL,
  f_calc_ipi CHAR(1) NULL,
  tmp VARCHAR(20) NULL,
  origem INT NULL,
  ipi DECIMAL(12,2) NULL,
  tempo_cobertura INT NULL,
  red_base_calc DECIMAL(12,2) NULL,
  valor_proposto DECIMAL(14,2) NULL,
  lucro_desejado DECIMAL(12,2) NULL,
  pis DECIMAL(12,2) NULL,
  cofins DECIMAL(12,2) NULL,
  ex_ipi VARCHAR(3) NULL,
  ii DECIMAL(12,2) NULL,
  mva DECIMAL(12,2) NULL,
  ipi_int_cst VARCHAR(3) NULL,
  pis_cst VARCHAR(3) NULL,
  cofins_cst VARCHAR(3) NULL,
  cst_icms_40 VARCHAR(3) NULL,
  un_tributavel VARCHAR(4) NULL,
  ceantrib VARCHAR(14) NULL,
  ipi_enquadramento VARCHAR(4) NULL,
  cst_icms VARCHAR(3) NULL,
  -- ISS rate of a service, and PIS/COFINS per unit of quantity (tax situation "03");
  -- the two IPI flags ("Sim"/"Não") keep the IPI out of the PIS/COFINS base.
  aliquota_iss DECIMAL(12,4) NULL,
  aliq_pis_pauta DECIMAL(15,6) NULL,
  aliq_cofins_pauta DECIMAL(15,6) NULL,
  flag_cred_ipi VARCHAR(3) NULL,
  flag_destaque_ipi VARCHAR(3) NULL,
  -- "Sim": sold only to customers and carriers with a valid Federal Police registration
  flag_policia VARCHAR(3) NULL,
  bc_icms DECIMAL(12,2) NULL,
  uni_volume VARCHAR(4) NULL,
  id_tributacao INT NULL,
  PTR_TIPO_TRIBUTACAO INT NULL,
  aliq_total_imposto DOUBLE NULL,
  PRIMARY KEY (id),
  UNIQUE KEY ux_materia_prima_codigo (codigo),
  UNIQUE KEY ux_materia_prima_tmp (tmp),
  KEY ix_materia_prima_nome (nome),
  KEY ix_materia_prima_barras (codigo_barras),
  KEY ix_materia_prima_tipo (tipo_produto)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Movement types; the primary type of each direction has pri = 's'.
CREATE TABLE estoque_tipo (
  id INT NOT NULL,
  nome VARCHAR(40) NULL,
  tipo VARCHAR(10) NULL,
  pri CHAR(1) NULL,
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

INSERT INTO estoque_tipo (id, nome, tipo, pri) VALUES
  (1, 'Entrada', 'Entrada', 's'),
  (2, 'Saida', 'Saida', 's');

-- One row per stock movement of one product.
CREATE TABLE estoque_movimento (
  id INT NOT NULL,
  id_produto INT NULL,
  entrada_fisico DECIMAL(14,4) NULL DEFAULT 0,
  saida_fisico DECIMAL(14,4) NULL DEFAULT 0,
  entrada_uni_financeiro DECIMAL(14,4) NULL DEFAULT 0,
  saida_uni_financeiro DECIMAL(14,4) NULL DEFAULT 0,
  entrada_financeiro DECIMAL(14,4) NULL DEFAULT 0,
  saida_financeiro DECIMAL(14,4) NULL DEFAULT 0,
  estoque_atual_fisico DECIMAL(14,4) NULL,
  estoque_atual_financeiro DECIMAL(14,4) NULL,
  data DATETIME NULL,
  id_cliente_fornecedor INT NULL DEFAULT 0,
  id_nf INT NULL DEFAULT 0,
  nf_entrada VARCHAR(60) NULL,
  nf_saida VARCHAR(60) NULL,
  id_tipo INT NULL,
  ETM_NFE_ID INT NULL,
  ETM_NFI_ID INT NULL,
  ESM_COR INT NULL,
  ESM_TAMANHO INT NULL,
  lote VARCHAR(20) NULL,
  lote_tipo VARCHAR(1) NULL,
  lote_materia_prima VARCHAR(20) NULL,
  lote_data_vencimento DATETIME NULL,
  data_fabricacao DATETIME NULL,
  preco_maximo_consumidor DOUBLE NULL,
  PRIMARY KEY (id),
  -- the balance per product (list, inventory) reads only this index
  KEY ix_estoque_movimento_produto (id_produto, entrada_fisico, saida_fisico),
  KEY ix_estoque_movimento_lote (id_produto, lote),
  KEY ix_estoque_movimento_data (data),
  KEY ix_estoque_movimento_nfe (ETM_NFE_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Colour/size grids: the grid, its rows and its columns.
CREATE TABLE GRADE (
  grd_id INT NOT NULL,
  grd_nome VARCHAR(100) NULL,
  PRIMARY KEY (grd_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE GRADE_LINHA (
  grl_id INT NOT NULL,
  grl_grd_id INT NULL,
  grl_sigla VARCHAR(50) NULL,
  grl_nome VARCHAR(100) NULL,
  PRIMARY KEY (grl_id),
  KEY ix_grade_linha_grade (grl_grd_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE GRADE_COLUNA (
  grc_id INT NOT NULL,
  grc_grd_id INT NULL,
  grc_sigla VARCHAR(50) NULL,
  grc_nome VARCHAR(100) NULL,
  PRIMARY KEY (grc_id),
  KEY ix_grade_coluna_grade (grc_grd_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Cells of one stock movement. The surrogate key is ours: a cluster needs one on every table.
CREATE TABLE estoque_movimento_grade (
  esg_id INT NOT NULL AUTO_INCREMENT,
  esg_esm_id INT NULL,
  esg_grl_id INT NULL,
  esg_grc_id INT NULL,
  esg_quantidade DECIMAL(14,4) NULL,
  PRIMARY KEY (esg_id),
  KEY ix_estoque_movimento_grade_mov (esg_esm_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Product tables by diameter and length.
CREATE TABLE TABELA_PRODUTO (
  tbp_id INT NOT NULL,
  tbp_descricao VARCHAR(100) NULL,
  PRIMARY KEY (tbp_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE TABELA_PRODUTO_ITEM (
  tpi_id INT NOT NULL,
  tpi_tbp_id INT NULL,
  tpi_descricao_diametro VARCHAR(50) NULL,
  tpi_comprimento_inicio DOUBLE NULL,
  tpi_comprimento_fim DOUBLE NULL,
  tpi_valor DECIMAL(15,4) NULL,
  tpi_diametro_inicio DOUBLE NULL,
  tpi_diametro_fim DOUBLE NULL,
  PRIMARY KEY (tpi_id),
  KEY ix_tabela_produto_item (tpi_tbp_id, tpi_descricao_diametro)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Kit composition: one component of one kit.
CREATE TABLE MATERIA_PRIMA_COMPOSICAO (
  id INT NOT NULL,
  produto_pai_id INT NULL,
  produto_filho_id INT NULL,
  produto_quantidade DOUBLE NULL,
  PRIMARY KEY (id),
  KEY ix_composicao_pai (produto_pai_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Price tables and the price composition of each product in a table.
CREATE TABLE tabela_preco (
  id INT NOT NULL AUTO_INCREMENT,
  nome VARCHAR(20) NULL,
  descricao VARCHAR(50) NULL,
  data_inicio DATE NULL,
  data_fim DATE NULL,
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE tabela_preco_itens (
  id INT NOT NULL AUTO_INCREMENT,
  id_tabela_preco INT NULL,
  id_produto INT NULL,
  c_preco_bruto DECIMAL(12,2) NULL,
  c_desconto DECIMAL(12,2) NULL,
  c_icms DECIMAL(12,2) NULL,
  c_imc_st DECIMAL(12,2) NULL,
  c_frete DECIMAL(12,2) NULL,
  c_ipi DECIMAL(12,2) NULL,
  c_icm_conecimento DECIMAL(12,2) NULL,
  c_outros_acrescimos DECIMAL(12,2) NULL,
  d_imcs DECIMAL(12,2) NULL,
  d_pis DECIMAL(12,2) NULL,
  d_cofins DECIMAL(12,2) NULL,
  d_irjp DECIMAL(12,2) NULL,
  d_comicao DECIMAL(12,2) NULL,
  d_outra_despesas DECIMAL(12,2) NULL,
  custo_fixo DECIMAL(12,2) NULL,
  preco_venda DECIMAL(12,2) NULL,
  preco_compra DECIMAL(12,2) NULL,
  valor_pis DECIMAL(12,2) NULL,
  valor_cofins DECIMAL(12,2) NULL,
  PRIMARY KEY (id),
  KEY ix_tabela_preco_itens (id_tabela_preco, id_produto)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Simple production records.
CREATE TABLE producao (
  id INT NOT NULL AUTO_INCREMENT,
  data DATE NULL,
  quantidade INT NULL,
  id_produto INT NULL,
  descricao VARCHAR(100) NULL,
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
