-- ca_extorno: reverses a whole account, every instalment of the account taking the status given
-- ("30" from the reversal window). One statement, so it is all or nothing.

DELIMITER $$

DROP PROCEDURE IF EXISTS ca_extorno$$
CREATE PROCEDURE ca_extorno(IN p_id_conta INT, IN p_status VARCHAR(9))
BEGIN
  UPDATE contas_pagar_receber_parcelas SET status = p_status
   WHERE id_contas_pagar_receber = p_id_conta;
END$$

DELIMITER ;
