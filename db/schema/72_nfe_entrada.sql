-- Inbound-document tool: its settings (one row, key 1) and one row per summary of an NF-e
-- addressed to the company, fetched from the national distribution service.
-- Senha holds the certificate password enciphered by the settings cipher (never in the clear),
-- which is longer than the password itself.
CREATE TABLE IF NOT EXISTS xmlcfg (
  idDFe INT NOT NULL,
  ultNSU BIGINT NULL,
  UF VARCHAR(2) NULL,
  TimeInterval INT NOT NULL DEFAULT 1000,
  NumeroSerie VARCHAR(30) NULL,
  idDFeAutoInc INT NOT NULL DEFAULT 0,
  Senha VARCHAR(255) NULL,
  ArquivoPFX VARCHAR(254) NULL,
  PathDB VARCHAR(254) NULL,
  SSLLib VARCHAR(2) NOT NULL DEFAULT '01',
  AutoExecute INT NOT NULL DEFAULT 0,
  AutoTimer INT NOT NULL DEFAULT 1000,
  PRIMARY KEY (idDFe)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS xmlnfe (
  idDFe INT NOT NULL,
  xNumeroNFe VARCHAR(9) NULL,
  xSerie VARCHAR(3) NULL,
  chNFe VARCHAR(44) NULL,
  CNPJCPF VARCHAR(14) NULL,
  xNome VARCHAR(60) NULL,
  IE VARCHAR(14) NULL,
  dhEmi DATE NULL,
  tpNF INT NULL,
  vNF DECIMAL(15,2) NULL,
  digVal VARCHAR(28) NULL,
  dhRecbto DATETIME NULL,
  nProt VARCHAR(15) NULL,
  cSitNFe INT NULL,
  NSU BIGINT NULL,
  NFe CHAR(1) NOT NULL DEFAULT 'F',
  DFe CHAR(1) NOT NULL DEFAULT 'F',
  PRIMARY KEY (idDFe),
  KEY ix_xmlnfe_chave (chNFe),
  KEY ix_xmlnfe_situacao (NFe, DFe),
  KEY ix_xmlnfe_emissao (dhEmi),
  KEY ix_xmlnfe_numero (xNumeroNFe)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Documents of a distribution answer the tool could not take (a signature or signer refused, a
-- document over the bound, one that does not unpack): set aside under their NSU with the reason,
-- so that the next query goes on past them, and kept with their docZip element as the answer
-- carried it until the clerk takes them again or discards them.
CREATE TABLE IF NOT EXISTS xmlrecusado (
  NSU BIGINT NOT NULL,
  chNFe VARCHAR(44) NULL,
  Motivo TEXT NOT NULL,
  DocZip MEDIUMTEXT NOT NULL,
  dhRecusa DATETIME NOT NULL,
  PRIMARY KEY (NSU)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
