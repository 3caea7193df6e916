-- Application tools: the backup schedule and the database update scripts with their log.

-- One row (id 1): weekdays marked "s"/"n" (lower case) and the time of day of the automatic dump.
CREATE TABLE agendar_bakup (
  id INT NOT NULL,
  segunda VARCHAR(1) NULL DEFAULT 'n',
  terca VARCHAR(1) NULL DEFAULT 'n',
  quarta VARCHAR(1) NULL DEFAULT 'n',
  quinta VARCHAR(1) NULL DEFAULT 'n',
  sexta VARCHAR(1) NULL DEFAULT 'n',
  sabado VARCHAR(1) NULL DEFAULT 'n',
  domingo VARCHAR(1) NULL DEFAULT 'n',
  hora TIME NULL,
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

INSERT INTO agendar_bakup (id, segunda, terca, quarta, quinta, sexta, sabado, domingo, hora)
  VALUES (1, 'n', 'n', 'n', 'n', 'n', 'n', 'n', NULL);

-- Numbered statements ("versions") run in order above empresa.versao.
CREATE TABLE UTALTARQ (
  VERSAO INT NOT NULL,
  INSTRUCAO LONGTEXT NULL,
  PRIMARY KEY (VERSAO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- One line per statement run.
CREATE TABLE UTLOGATU (
  id INT NOT NULL AUTO_INCREMENT,
  VERSAO INT NULL,
  INSTRUCAO LONGTEXT NULL,
  SITUACAO VARCHAR(20) NULL,
  MENSAGEM_ERRO LONGTEXT NULL,
  DATA DATE NULL,
  HORA VARCHAR(8) NULL,
  PRIMARY KEY (id),
  KEY ix_utlogatu_versao (VERSAO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
