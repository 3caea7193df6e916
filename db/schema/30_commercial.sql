-- Commercial: sales orders with their items and grid cells, the two small catalogues of the
-- orders (classifications and payment conditions) and customer quotes with their lines.
-- The sales parameters (PARAMETRO_VENDA) live with the other parameter tables in
-- 10_registrations.sql and the backup schedule row (agendar_bakup) in 02_app_tools.sql.
-- Keys of the order tables come from the named sequences of IDENTIFICADOR (GEN_VENDA_ID,
-- GEN_VENDA_NUMERO, GEN_VENDA_ITEM_ID, GEN_CLASSIFICACAO_ORC_VENDA_ID, GEN_CONDICAO_PAGAMENTO_ID).
-- Money is DECIMAL; quantities are DOUBLE so that the over-invoicing test compares exactly what
-- was typed (a single-precision column would turn 4.0001 into 4.00010013...).

CREATE TABLE CLASSIFICACAO_ORC_VENDA (
  CLO_ID INT NOT NULL,
  CLO_DESCRICAO VARCHAR(100) NULL,
  CLO_CRIADO_POR VARCHAR(20) NULL,
  CLO_CRIADO_EM TIMESTAMP NULL DEFAULT NULL,
  CLO_ALTERADO_POR VARCHAR(20) NULL,
  CLO_ALTERADO_EM TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (CLO_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE CONDICAO_PAGAMENTO (
  CDP_ID INT NOT NULL,
  CDP_DESCRICAO VARCHAR(255) NULL,
  CDP_CRIADO_POR VARCHAR(20) NULL,
  CDP_CRIADO_EM TIMESTAMP NULL DEFAULT NULL,
  CDP_ALTERADO_POR VARCHAR(20) NULL,
  CDP_ALTERADO_EM TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (CDP_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Order header. VND_TIPO: 'A' open, 'P' partly invoiced, 'F' invoiced or closed by hand,
-- 'C' cancelled. VND_CONDICIONAL: 'N' not conditional, 'C' conditional, 'E' delivered.
-- VND_TIPO_FRETE: 0, 1, 2 or 9. VND_VALOR_FRETE is a percentage applied to every item.
CREATE TABLE VENDA (
  VND_ID INT NOT NULL,
  VND_NUMERO VARCHAR(100) NULL,
  VND_NUMERO_CLIENTE VARCHAR(100) NULL,
  VND_CDP_ID INT NULL,
  VND_FUN_ID INT NULL,
  VND_PRT_CLIENTE_ID INT NULL,
  VND_PRT_TRANSPORTADORA_ID INT NULL,
  VND_CLO_ID INT NULL,
  VND_TIPO CHAR(1) NULL DEFAULT 'A',
  VND_ENVIADO CHAR(1) NULL DEFAULT 'N',
  VND_DATA_CADASTRO DATE NULL,
  VND_DATA_VALIDADE DATE NULL,
  VND_DATA_ENTREGA DATE NULL,
  VND_TIPO_FRETE INT NULL,
  VND_VALOR_FRETE DECIMAL(9,4) NULL,
  VND_OBSERVACAO VARCHAR(1000) NULL,
  VND_TABELA INT NULL,
  VND_CONDICIONAL CHAR(1) NULL DEFAULT 'N',
  VND_DATA_CONDICIONAL DATE NULL,
  VND_CRIADO_POR VARCHAR(20) NULL,
  VND_CRIADO_EM TIMESTAMP NULL DEFAULT NULL,
  VND_ALTERADO_POR VARCHAR(20) NULL,
  VND_ALTERADO_EM TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (VND_ID),
  UNIQUE KEY ux_venda_numero (VND_NUMERO),
  KEY ix_venda_cliente (VND_PRT_CLIENTE_ID),
  KEY ix_venda_tipo (VND_TIPO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Order items. VNI_TIPO uses the codes of VND_TIPO; VNI_QUANTIDADE_FATURADA is kept by the
-- status recomputation from the note items linked to the item (NOTA_FISCAL_ITEM.NFI_VNI_ID).
CREATE TABLE VENDA_ITEM (
  VNI_ID INT NOT NULL,
  VNI_ITEM INT NULL,
  VNI_VND_ID INT NULL,
  VNI_PTR_ID INT NULL,
  VNI_VOI_ID INT NULL,
  VNI_QUANTIDADE DOUBLE NULL,
  VNI_VALOR_UNITARIO DECIMAL(15,4) NULL,
  VNI_DESCONTO DECIMAL(15,4) NULL,
  VNI_ACRESCIMO DECIMAL(15,4) NULL,
  VNI_PERCENTUAL_ICMS DECIMAL(9,4) NULL,
  VNI_PERCENTUAL_IPI DECIMAL(9,4) NULL,
  VNI_PERCENTUAL_ICMS_ST DECIMAL(9,4) NULL,
  VNI_FRETE DECIMAL(15,4) NULL,
  VNI_SEGURO DECIMAL(15,4) NULL,
  VNI_OUTROS DECIMAL(15,4) NULL,
  VNI_TOTAL_ITEM DECIMAL(15,4) NULL,
  VNI_COMISSAO DECIMAL(17,2) NULL,
  VNI_DATA_ENTREGA DATE NULL,
  VNI_OBSERVACAO VARCHAR(1000) NULL,
  VNI_TIPO CHAR(1) NULL DEFAULT 'A',
  VNI_QUANTIDADE_FATURADA DOUBLE NULL DEFAULT 0,
  VNI_QUANTIDADE_RESERVADA DOUBLE NULL,
  VNI_QUANTIDADE_SEPARADA DOUBLE NULL,
  VNI_TABELA INT NULL,
  VNI_COR INT NULL,
  VNI_TAMANHO INT NULL,
  vni_diametro DOUBLE NULL,
  vni_comprimento DOUBLE NULL,
  VNI_DIAMETRO_DESCRICAO VARCHAR(50) NULL,
  VNI_CRIADO_POR VARCHAR(20) NULL,
  VNI_CRIADO_EM TIMESTAMP NULL DEFAULT NULL,
  VNI_ALTERADO_POR VARCHAR(20) NULL,
  VNI_ALTERADO_EM TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (VNI_ID),
  KEY ix_venda_item_venda (VNI_VND_ID, VNI_ITEM),
  KEY ix_venda_item_produto (VNI_PTR_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Colour/size grid quantities of an order item (GRADE_LINHA / GRADE_COLUNA cells).
CREATE TABLE VENDA_ITEM_GRADE (
  VIG_ID INT NOT NULL AUTO_INCREMENT,
  VIG_VNI_ID INT NOT NULL,
  VIG_GRL_ID INT NULL,
  VIG_GRC_ID INT NULL,
  VIG_QUANTIDADE DOUBLE NULL,
  PRIMARY KEY (VIG_ID),
  KEY ix_venda_item_grade_item (VIG_VNI_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Customer quotes. status_orcamento: "Aberto", "Aprovado", "Pendente" or "Cancelado".
-- temp holds an insertion marker only while a new quote is being stored.
CREATE TABLE orcamento_estoque (
  id_orcamento INT NOT NULL AUTO_INCREMENT,
  data_orcamento DATE NULL,
  id_vendedor INT NULL,
  id_cliente INT NULL,
  status_orcamento VARCHAR(9) NULL,
  prazo_entrega DATE NULL,
  validade_orcamento DATE NULL,
  aprovado_em DATE NULL,
  aprovdo_por VARCHAR(100) NULL,
  obs_orcamento VARCHAR(200) NULL,
  frete VARCHAR(200) NULL,
  pagamento VARCHAR(200) NULL,
  informacao VARCHAR(200) NULL,
  garantia VARCHAR(200) NULL,
  total_produto DECIMAL(15,4) NULL,
  desconto_orcamento DECIMAL(15,4) NULL,
  acrescimo_orcamento DECIMAL(15,4) NULL,
  total_orcamento DECIMAL(15,4) NULL,
  temp VARCHAR(255) NULL,
  historico VARCHAR(100) NULL,
  id_documento INT NULL,
  tipo_planocontas VARCHAR(10) NULL,
  id_cat_centrocusto INT NULL,
  id_centrocusto INT NULL,
  id_contas_pagar_receber INT NULL,
  PRIMARY KEY (id_orcamento),
  KEY ix_orcamento_temp (temp)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE orcamento_estoque_itens (
  id INT NOT NULL AUTO_INCREMENT,
  id_orcamento INT NULL,
  id_produto INT NULL,
  id_tabela_preco INT NULL,
  valor_unitario DECIMAL(15,4) NULL,
  quantidade DOUBLE NULL,
  total_produto DECIMAL(15,4) NULL,
  PRIMARY KEY (id),
  KEY ix_orcamento_itens (id_orcamento)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
