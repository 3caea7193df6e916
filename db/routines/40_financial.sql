-- ca_extorno: reverses a whole account, every instalment of the account taking the status given
-- ("30" from the reversal window). One statement, so it is all or nothing.

-- This file's routines carry its version mark (COMMENT 'zelmora N'): raise it when a body here
-- changes, and the set-up brings the new bodies to every company (scripts/db-setup.sh).

DELIMITER $$

CREATE OR REPLACE PROCEDURE ca_extorno(IN p_id_conta INT, IN p_status VARCHAR(9))
  COMMENT 'zelmora 1'
BEGIN
  UPDATE contas_pagar_receber_parcelas SET status = p_status
   WHERE id_contas_pagar_receber = p_id_conta;
END$$

DELIMITER ;
