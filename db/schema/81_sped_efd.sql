-- SPED Fiscal (EFD ICMS/IPI): what the monthly file reads beyond the notes themselves.

-- The product's ICMS rate on its exits, written as ALIQ_ICMS of its 0200 (0 when not kept).
ALTER TABLE materia_prima ADD COLUMN IF NOT EXISTS PTR_S_ICMS_PICMS DECIMAL(7,4) NULL;

-- Units of measure with their descriptions, for the 0190 records. Products keep their unit as a
-- free text (materia_prima.uni_medida), so a unit missing here is still listed, described by its
-- own name.
CREATE TABLE IF NOT EXISTS UNIDADE_PRODUTO (
  UND_NOME VARCHAR(6) NOT NULL,
  UND_DESCRICAO VARCHAR(60) NULL,
  PRIMARY KEY (UND_NOME)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

INSERT IGNORE INTO UNIDADE_PRODUTO (UND_NOME, UND_DESCRICAO) VALUES
  ('UN', 'Unidade'), ('UND', 'Unidade'), ('PC', 'Peça'), ('PCT', 'Pacote'), ('CX', 'Caixa'),
  ('CJ', 'Conjunto'), ('JG', 'Jogo'), ('KIT', 'Kit'), ('PAR', 'Par'), ('DZ', 'Dúzia'),
  ('KG', 'Quilograma'), ('G', 'Grama'), ('T', 'Tonelada'), ('L', 'Litro'), ('ML', 'Mililitro'),
  ('M', 'Metro'), ('CM', 'Centímetro'), ('MM', 'Milímetro'), ('M2', 'Metro quadrado'),
  ('M3', 'Metro cúbico'), ('RL', 'Rolo'), ('SC', 'Saco'), ('FD', 'Fardo'), ('LT', 'Lata'),
  ('GL', 'Galão'), ('FR', 'Frasco'), ('BD', 'Balde'), ('TB', 'Tambor'), ('H', 'Hora'),
  ('SV', 'Serviço');
