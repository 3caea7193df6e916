-- Production (MRP MEC): production orders and their items, each item's materials, production
-- sectors and colour/size cells, and the module's own purchase orders for materials.
-- Keys are given by the server (AUTO_INCREMENT) and read back from the insert itself, so two
-- stations saving at once never take each other's row. Lot numbers come from the atomic named
-- sequence OP_LOTE (IDENTIFICADOR, db/schema/01_core.sql) and are unique among items.

CREATE TABLE mrp_mec_oproducao (
  id_orcamento INT NOT NULL AUTO_INCREMENT,
  data_orcamento DATE NULL,
  id_vendedor INT NULL,
  id_cliente INT NULL,
  status_orcamento CHAR(1) NULL,
  prazo_entrega DATE NULL,
  validade_orcamento DATE NULL,
  aprovado_em DATE NULL,
  aprovdo_por VARCHAR(100) NULL,
  total_produto DOUBLE NULL DEFAULT 0,
  desconto_orcamento DOUBLE NULL DEFAULT 0,
  acrescimo_orcamento DOUBLE NULL DEFAULT 0,
  total_orcamento DOUBLE NULL DEFAULT 0,
  obs_orcamento VARCHAR(200) NULL,
  frete VARCHAR(200) NULL,
  pagamento VARCHAR(200) NULL,
  garantia VARCHAR(200) NULL,
  lote VARCHAR(20) NULL,
  temp VARCHAR(200) NULL,
  historico VARCHAR(100) NULL,
  id_documento INT NULL,
  id_cat_centrocusto INT NULL,
  id_centrocusto INT NULL,
  id_contas_pagar_receber INT NULL,
  tipo_planocontas VARCHAR(10) NULL,
  PRIMARY KEY (id_orcamento),
  KEY ix_mrp_oproducao_prazo (prazo_entrega),
  KEY ix_mrp_oproducao_cliente (id_cliente),
  KEY ix_mrp_oproducao_temp (temp)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- One item per product to make. The lot is unique: the editor's check gives the message, the key
-- keeps two stations from storing the same lot at the same moment.
CREATE TABLE mrp_mec_oproducao_itens (
  id INT NOT NULL AUTO_INCREMENT,
  id_orcamento INT NULL,
  id_produto INT NULL,
  quantidade DOUBLE NULL,
  valor_unitario DOUBLE NULL DEFAULT 0,
  total_produto DOUBLE NULL DEFAULT 0,
  id_tabela_preco INT NULL,
  data_entrega DATE NULL,
  data_inicio DATE NULL,
  data_fim DATE NULL,
  status CHAR(1) NULL,
  lote VARCHAR(100) NULL,
  data_vencimento DATETIME NULL,
  OPI_VNI_ID INT NULL,
  PRIMARY KEY (id),
  UNIQUE KEY ux_mrp_itens_lote (lote),
  KEY ix_mrp_itens_ordem (id_orcamento),
  KEY ix_mrp_itens_status (status, data_entrega),
  KEY ix_mrp_itens_venda (OPI_VNI_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Materials of a production item: 'S' rows made by mrp_mec_inicializaproducao, 'N' rows added.
CREATE TABLE mrp_mec_materia_prima (
  id INT NOT NULL AUTO_INCREMENT,
  id_item_producao INT NULL,
  id_materiaprima INT NULL,
  original VARCHAR(10) NULL,
  quantidade_original DECIMAL(15,4) NULL DEFAULT 0,
  quantidade DECIMAL(15,4) NULL DEFAULT 0,
  PRIMARY KEY (id),
  KEY ix_mrp_mp_item (id_item_producao),
  KEY ix_mrp_mp_material (id_materiaprima)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Production sectors of an item.
CREATE TABLE mrp_mec_setores (
  id INT NOT NULL AUTO_INCREMENT,
  id_item_producao INT NULL,
  original VARCHAR(10) NULL,
  setor VARCHAR(40) NULL,
  data_inicio DATE NULL,
  data_fim DATE NULL,
  prazo DATE NULL,
  status CHAR(1) NULL,
  obs VARCHAR(100) NULL,
  PRIMARY KEY (id),
  KEY ix_mrp_setores_item (id_item_producao)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Colour/size cells of a production item (NIG_NFI_ID is the production item id).
CREATE TABLE mrp_mec_oprod_item_grade (
  NIG_ID INT NOT NULL AUTO_INCREMENT,
  NIG_NFI_ID INT NULL,
  NIG_GRL_LINHA_ID INT NULL,
  NIG_GRL_COLUNA_ID INT NULL,
  NIG_QUANTIDADE DOUBLE NULL,
  PRIMARY KEY (NIG_ID),
  KEY ix_mrp_grade_item (NIG_NFI_ID, NIG_GRL_LINHA_ID, NIG_GRL_COLUNA_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Purchase orders for materials ('1' Aberto, '2' Aprovado, '3' Recebido). Receiving writes no
-- stock movement.
CREATE TABLE mrp_mec_ordem_compra (
  id_ordem_compra INT NOT NULL AUTO_INCREMENT,
  id_clifor INT NULL,
  data DATE NULL,
  data_baixa DATE NULL,
  status_ordem_compra CHAR(1) NULL,
  temp VARCHAR(200) NULL,
  total_produto DOUBLE NULL DEFAULT 0,
  desconto_orcamento DOUBLE NULL DEFAULT 0,
  acrescimo_orcamento DOUBLE NULL DEFAULT 0,
  total_orcamento DOUBLE NULL DEFAULT 0,
  PRIMARY KEY (id_ordem_compra),
  KEY ix_mrp_oc_data (data),
  KEY ix_mrp_oc_status (status_ordem_compra),
  KEY ix_mrp_oc_temp (temp)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE mrp_mec_ordem_compra_itens (
  id INT NOT NULL AUTO_INCREMENT,
  id_ordem_compra INT NULL,
  id_produto INT NULL,
  quantidade INT NULL,
  valor_unitario DOUBLE NULL DEFAULT 0,
  total_produto DOUBLE NULL DEFAULT 0,
  id_tabelapreco INT NULL,
  PRIMARY KEY (id),
  KEY ix_mrp_oc_itens_ordem (id_ordem_compra),
  KEY ix_mrp_oc_itens_produto (id_produto)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
