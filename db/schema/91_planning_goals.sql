-- Planning, goals side: the projected view's simulations, the product cost sheet's component lists
-- and the goals per product or seller (the goal rows and the budget stock movement are created with
-- the budget tables, whose queries read them).
-- Every money or quantity column is DECIMAL; a figure never entered stays NULL and reads as 0.

-- Projected view: per budget the three revenue increases ('pro_sinetico') and, per fixed-cost
-- category, its value in each simulator. One row per budget and key.
CREATE TABLE projetado (
  id INT NOT NULL AUTO_INCREMENT,
  id_orcamento VARCHAR(5) NULL,
  id_centro_custo VARCHAR(20) NULL,
  sim_1 DECIMAL(16,2) NULL,
  sim_2 DECIMAL(16,2) NULL,
  sim_3 DECIMAL(16,2) NULL,
  PRIMARY KEY (id),
  UNIQUE KEY ux_projetado (id_orcamento, id_centro_custo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Product cost sheet: the component lists of a finished product (id_ficha_tecnica =
-- materia_prima.id of the product).
CREATE TABLE ficha_tecnica_materiaprima (
  id INT NOT NULL AUTO_INCREMENT,
  id_ficha_tecnica INT NULL,
  id_materia_prima INT NULL,
  quantidade DECIMAL(16,4) NULL,
  tmp VARCHAR(20) NULL,
  un_medida VARCHAR(30) NULL,
  cod_barras VARCHAR(50) NULL,
  nome VARCHAR(120) NULL,
  c_total DOUBLE NULL,
  c_unitario DOUBLE NULL,
  codigo VARCHAR(11) NULL,
  PRIMARY KEY (id),
  KEY ix_ft_materiaprima (id_ficha_tecnica)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE ficha_tecnica_servicoterceiro (
  id INT NOT NULL AUTO_INCREMENT,
  id_ficha_tecnica INT NULL,
  nome VARCHAR(20) NULL,
  uni_medida VARCHAR(20) NULL,
  quantidade DECIMAL(16,4) NULL,
  custo_unitario DECIMAL(16,4) NULL,
  total DECIMAL(16,4) NULL,
  PRIMARY KEY (id),
  KEY ix_ecnica_servicoterceiro (id_ficha_tecnica)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE ficha_tecnica_embalagem (
  id INT NOT NULL AUTO_INCREMENT,
  id_ficha_tecnica INT NULL,
  nome VARCHAR(20) NULL,
  uni_medida VARCHAR(20) NULL,
  quantidade DECIMAL(16,4) NULL,
  custo_unitario DECIMAL(16,4) NULL,
  total DECIMAL(16,4) NULL,
  PRIMARY KEY (id),
  KEY ix_ecnica_embalagem (id_ficha_tecnica)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Direct fixed cost: production time in minutes times the cost of a minute.
CREATE TABLE ficha_tecnica_maoobra (
  id INT NOT NULL AUTO_INCREMENT,
  id_ficha_tecnica INT NULL,
  nome VARCHAR(20) NULL,
  quantidade DECIMAL(16,4) NULL,
  custo_unitario DECIMAL(16,4) NULL,
  total DECIMAL(16,4) NULL,
  PRIMARY KEY (id),
  KEY ix_ft_maoobra (id_ficha_tecnica)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Mark-up items: a percentage of the sale price each.
CREATE TABLE ficha_tecnica_despesas (
  id INT NOT NULL AUTO_INCREMENT,
  id_ficha_tecnica INT NULL,
  nome VARCHAR(20) NULL,
  valor DECIMAL(16,4) NULL,
  PRIMARY KEY (id),
  KEY ix_ft_despesas (id_ficha_tecnica)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE ficha_tecnica_setores (
  id INT NOT NULL AUTO_INCREMENT,
  id_ficha_tecnica INT NULL,
  nome VARCHAR(20) NULL,
  PRIMARY KEY (id),
  KEY ix_ft_setores (id_ficha_tecnica)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Goals per product or seller of a budget (the "Metas 2.0" screen).
CREATE TABLE pla_metas_financeiras (
  id INT NOT NULL AUTO_INCREMENT,
  id_orcamento INT NULL,
  unidade VARCHAR(50) NULL,
  JAN_FAT_AANT DECIMAL(13,2) NULL,
  JAN_MET_AATU DECIMAL(13,2) NULL,
  JAN_FAT_AATU DECIMAL(13,2) NULL,
  FEV_FAT_AANT DECIMAL(13,2) NULL,
  FEV_MET_AATU DECIMAL(13,2) NULL,
  FEV_FAT_AATU DECIMAL(13,2) NULL,
  MAR_FAT_AANT DECIMAL(13,2) NULL,
  MAR_MET_AATU DECIMAL(13,2) NULL,
  MAR_FAT_AATU DECIMAL(13,2) NULL,
  ABR_FAT_AANT DECIMAL(13,2) NULL,
  ABR_MET_AATU DECIMAL(13,2) NULL,
  ABR_FAT_AATU DECIMAL(13,2) NULL,
  MAI_FAT_AANT DECIMAL(13,2) NULL,
  MAI_MET_AATU DECIMAL(13,2) NULL,
  MAI_FAT_AATU DECIMAL(13,2) NULL,
  JUN_FAT_AANT DECIMAL(13,2) NULL,
  JUN_MET_AATU DECIMAL(13,2) NULL,
  JUN_FAT_AATU DECIMAL(13,2) NULL,
  JUL_FAT_AANT DECIMAL(13,2) NULL,
  JUL_MET_AATU DECIMAL(13,2) NULL,
  JUL_FAT_AATU DECIMAL(13,2) NULL,
  AGO_FAT_AANT DECIMAL(13,2) NULL,
  AGO_MET_AATU DECIMAL(13,2) NULL,
  AGO_FAT_AATU DECIMAL(13,2) NULL,
  SET_FAT_AANT DECIMAL(13,2) NULL,
  SET_MET_AATU DECIMAL(13,2) NULL,
  SET_FAT_AATU DECIMAL(13,2) NULL,
  OUT_FAT_AANT DECIMAL(13,2) NULL,
  OUT_MET_AATU DECIMAL(13,2) NULL,
  OUT_FAT_AATU DECIMAL(13,2) NULL,
  NOV_FAT_AANT DECIMAL(13,2) NULL,
  NOV_MET_AATU DECIMAL(13,2) NULL,
  NOV_FAT_AATU DECIMAL(13,2) NULL,
  DEZ_FAT_AANT DECIMAL(13,2) NULL,
  DEZ_MET_AATU DECIMAL(13,2) NULL,
  DEZ_FAT_AATU DECIMAL(13,2) NULL,
  tipo INT NULL,
  f_tabelaexterna CHAR(1) NULL,
  id_tabelaexterna INT NULL,
  PRIMARY KEY (id),
  KEY ix_pla_metas_orcamento (id_orcamento)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
