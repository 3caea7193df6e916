-- Bank slips: the remittances written for a bank account (read by the fiscal data module's
-- remittance list; the bank-slip area owns the table).
CREATE TABLE IF NOT EXISTS remessa (
  RMS_ID INT NOT NULL,
  RMS_DATA DATE NULL,
  RMS_NUMERO INT NULL,
  RMS_CNT_ID INT NULL,
  PRIMARY KEY (RMS_ID),
  KEY ix_remessa_conta (RMS_CNT_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
