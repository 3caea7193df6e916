-- Financial: transfers between accounts and the cash, the financial calendar, and the indexes
-- the cash book and the account statement read by date.

-- One transfer: money leaves the debit side and enters the credit side; either side may be the
-- company's cash (caixa_* = 'S', no account on that side).
CREATE TABLE transferencia (
  id_trans INT NOT NULL AUTO_INCREMENT,
  numero INT NULL,
  data DATE NULL,
  hitorico VARCHAR(50) NULL,
  valor DECIMAL(16,2) NULL,
  id_debito INT NULL,
  id_credito INT NULL,
  caixa_debito CHAR(1) NOT NULL DEFAULT 'N',
  caixa_credito CHAR(1) NOT NULL DEFAULT 'N',
  contabil_debito VARCHAR(25) NULL,
  contabil_credito VARCHAR(25) NULL,
  PRIMARY KEY (id_trans),
  KEY ix_transf_data (data),
  KEY ix_transf_debito (id_debito, data),
  KEY ix_transf_credito (id_credito, data)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- One note per date of the financial calendar, with its base year.
CREATE TABLE FINANC_CALEND (
  DATA DATE NOT NULL,
  DESCRICAO VARCHAR(20) NULL,
  ANO_REF INT NULL,
  PRIMARY KEY (DATA),
  KEY ix_financ_calend_ano (ANO_REF, DATA)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- The cash book reads paid instalments by payment date; the statement by account and date.
ALTER TABLE contas_pagar_receber_parcelas
  ADD KEY ix_cprp_paga (data_paga, status),
  ADD KEY ix_cprp_conta_paga (id_conta, data_paga);

-- Net movement per day of the cash, and per day of each bank or cash account, kept by the triggers
-- of db/routines/41_financial2.sql: the balance before a day is then a sum over days, not over
-- every instalment ever settled.
CREATE TABLE caixa_saldo_dia (
  dia DATE NOT NULL,
  valor DECIMAL(32,2) NOT NULL DEFAULT 0,
  PRIMARY KEY (dia)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE conta_saldo_dia (
  id_conta INT NOT NULL,
  dia DATE NOT NULL,
  valor DECIMAL(32,2) NOT NULL DEFAULT 0,
  PRIMARY KEY (id_conta, dia)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
