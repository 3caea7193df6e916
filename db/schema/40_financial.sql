-- Financial: accounts payable and receivable with their instalments, withdrawals/deposits and
-- custody headers.

-- One row per payable ("Despesa") or receivable ("Receita") account.
CREATE TABLE contas_pagar_receber (
  id INT NOT NULL AUTO_INCREMENT,
  id_cli_for INT NULL,
  id_vendedor INT NULL,
  historico VARCHAR(40) NULL,
  id_documento INT NULL,
  emissao DATE NULL,
  numero VARCHAR(15) NULL,
  tipo VARCHAR(15) NULL,
  id_centrocusto INT NULL,
  id_cat_centrocusto INT NULL,
  vencimento DATE NULL,
  competencia DATE NULL,
  num_doc_serie VARCHAR(20) NULL,
  portador VARCHAR(50) NULL,
  cod_barra_doc VARCHAR(50) NULL,
  obs VARCHAR(250) NULL,
  tipo_planocontas VARCHAR(10) NULL,
  -- insert marker of a header being written; a single blank once its id was read back
  tmp VARCHAR(30) NULL,
  CPR_NFE_ID INT NULL,
  PRIMARY KEY (id),
  KEY ix_cpr_tmp (tmp),
  KEY ix_cpr_tipo (tipo),
  KEY ix_cpr_cli_for (id_cli_for),
  KEY ix_cpr_documento (id_documento),
  KEY ix_cpr_nfe (CPR_NFE_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- The instalments of an account; status vocabulary in financial/status_parcela.h.
CREATE TABLE contas_pagar_receber_parcelas (
  id INT NOT NULL AUTO_INCREMENT,
  id_contas_pagar_receber INT NOT NULL,
  numero INT NULL,
  vencimento DATE NULL,
  valor DECIMAL(14,2) NULL,
  juros DECIMAL(14,2) NULL,
  desconto DECIMAL(14,2) NULL,
  total_pago DECIMAL(14,2) NULL,
  data_paga TIMESTAMP NULL DEFAULT NULL,
  status VARCHAR(20) NULL,
  id_documento INT NULL,
  id_documento_pg INT NULL,
  id_conta INT NULL,
  numero_banco VARCHAR(10) NULL,
  numero_ass TEXT NULL,
  id_conta_multiplo INT NULL,
  bordero VARCHAR(20) NULL,
  data_custodia TIMESTAMP NULL DEFAULT NULL,
  original CHAR(1) NULL,
  obs VARCHAR(20) NULL,
  crp_id_conta INT NULL,
  crp_nosso_numero VARCHAR(40) NULL,
  crp_codigo_nosso_numero INT NULL,
  crp_numero_remessa INT NULL,
  crp_boleto CHAR(1) NULL,
  PRIMARY KEY (id),
  KEY ix_cprp_conta (id_contas_pagar_receber, numero),
  KEY ix_cprp_status_venc (status, vencimento),
  KEY ix_cprp_multiplo (id_conta_multiplo),
  -- A bank return's titles are found by their account's nosso-número codes.
  KEY ix_cprp_nosso_numero (crp_id_conta, crp_codigo_nosso_numero)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Withdrawal/deposit header.
CREATE TABLE saque_deposito (
  id INT NOT NULL AUTO_INCREMENT,
  descricao VARCHAR(50) NULL,
  numero VARCHAR(20) NULL,
  id_conta INT NULL,
  tipo VARCHAR(20) NULL,
  total DECIMAL(14,2) NULL,
  tmp VARCHAR(25) NULL,
  data DATE NULL,
  id_documento INT NULL,
  PRIMARY KEY (id),
  KEY ix_sd_tmp (tmp)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Custody batch header.
CREATE TABLE custodia (
  id INT NOT NULL AUTO_INCREMENT,
  data DATE NULL,
  descricao VARCHAR(50) NULL,
  numero VARCHAR(20) NULL,
  id_conta INT NULL,
  total DECIMAL(14,2) NULL,
  tmp VARCHAR(25) NULL,
  PRIMARY KEY (id),
  KEY ix_custodia_tmp (tmp)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
