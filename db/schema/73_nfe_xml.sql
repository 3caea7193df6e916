-- What the tax authority accepted for the company's own notes, kept in the database whatever the
-- console's file settings say: the note as signed and sent ('NFe', with its batch receipt while the
-- batch's answer is still awaited), the note with its authorisation or denial protocol ('nfeProc')
-- and each registered event with its answer ('procEventoNFe' of the event type and sequence).
CREATE TABLE NOTA_FISCAL_XML (
  NXM_CHAVE CHAR(44) NOT NULL,
  -- 'NFe', 'nfeProc' or the event type ('110111' cancellation, '110110' correction letter, ...)
  NXM_TIPO VARCHAR(10) NOT NULL,
  -- the event's sequence number; 0 for the note itself
  NXM_SEQUENCIA INT NOT NULL DEFAULT 0,
  NXM_NFE_ID INT NOT NULL,
  -- 'NFe' only: the receipt of the batch whose answer has not arrived yet; 'EM ENVIO' while a
  -- send is under way (marked before its batch goes out, so every desktop sees it), 'SEM RESPOSTA'
  -- when a send ended without a receipt; NULL once the answer arrived
  NXM_RECIBO VARCHAR(20) NULL,
  NXM_PROTOCOLO VARCHAR(20) NULL,
  NXM_XML LONGBLOB NOT NULL,
  NXM_GRAVADO_EM DATETIME NOT NULL,
  PRIMARY KEY (NXM_CHAVE, NXM_TIPO, NXM_SEQUENCIA),
  KEY ix_nota_fiscal_xml_nota (NXM_NFE_ID, NXM_TIPO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
