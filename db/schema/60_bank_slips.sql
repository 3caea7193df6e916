-- Bank slips: the remittances written for a bank account and the instalments each one carries
-- (read by the fiscal data module's remittance list; the bank-slip area owns the tables). Their
-- keys come from the named sequences GEN_REMESSA and GEN_REMESSA_ITEM of IDENTIFICADOR.
CREATE TABLE IF NOT EXISTS remessa (
  RMS_ID INT NOT NULL,
  RMS_DATA DATE NULL,
  RMS_NUMERO INT NULL,
  RMS_CNT_ID INT NULL,
  PRIMARY KEY (RMS_ID),
  KEY ix_remessa_conta (RMS_CNT_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
-- The file last written for the remittance, named when "Gerar" is asked to write it again.
ALTER TABLE remessa ADD COLUMN IF NOT EXISTS RMS_ARQUIVO VARCHAR(1000) NULL;

-- One instalment (contas_pagar_receber_parcelas.id) sent in a remittance. A remittance with items
-- cannot be deleted before them (the error translation names this constraint).
CREATE TABLE IF NOT EXISTS remessa_item (
  RMI_ID INT NOT NULL,
  RMI_RMS_ID INT NOT NULL,
  RMI_CPR_ID INT NOT NULL,
  PRIMARY KEY (RMI_ID),
  KEY ix_remessa_item_remessa (RMI_RMS_ID),
  KEY ix_remessa_item_parcela (RMI_CPR_ID),
  CONSTRAINT FK_REMESSA_ITEM_BOLETO_REMESSA FOREIGN KEY (RMI_RMS_ID) REFERENCES remessa (RMS_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
-- 'S' when the item asks the bank to write the title off (a cancelled note's slip still registered
-- there) instead of registering it; a title whose write-off was asked is not offered for it again.
ALTER TABLE remessa_item ADD COLUMN IF NOT EXISTS RMI_BAIXA CHAR(1) NULL;
