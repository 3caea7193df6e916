-- Import of NF-e documents: the supplier product ties, so that the next document of a supplier
-- arrives with its items related to the company's own products.
CREATE TABLE PRODUTO_SERVICO_FORNECEDOR (
  PSF_ID INT NOT NULL,
  PSF_PTR_ID INT NULL,
  PSF_PRT_ID INT NULL,
  PSF_CODIGO_INTERNO_FORNECEDOR VARCHAR(60) NULL,
  PSF_CRIADO_POR VARCHAR(20) NULL,
  PSF_CRIADO_EM DATETIME NULL,
  PSF_ALTERADO_POR VARCHAR(20) NULL,
  PSF_ALTERADO_EM DATETIME NULL,
  PRIMARY KEY (PSF_ID),
  UNIQUE KEY ux_produto_servico_fornecedor (PSF_PRT_ID, PSF_CODIGO_INTERNO_FORNECEDOR)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
