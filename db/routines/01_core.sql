-- Core: the next value of a named sequence taken inside the statement that uses it.

-- This file's routines carry its version mark (COMMENT 'zelmora N'): raise it when a body here
-- changes, and the set-up brings the new bodies to every company (scripts/db-setup.sh).

DELIMITER $$

-- Advances the named sequence of IDENTIFICADOR (the name matched as the table's collation does,
-- without regard to case) and answers the value stored, as TUtil::GetSequence hands it out, but as
-- part of the statement that calls it: an insert takes its key and gives it back with its own
-- answer (RETURNING), with no round trip of its own. The row stays locked until the caller's
-- transaction ends, so no two sessions get the same value. NULL when the sequence has no row, so
-- that a key column refuses it. The caller's LAST_INSERT_ID() is left as it was.
-- Replaced in one statement: a set-up adding it to an older company meanwhile meets no gap.
CREATE OR REPLACE FUNCTION zel_proximo_da_sequencia(nome VARCHAR(31)) RETURNS INT
  NOT DETERMINISTIC MODIFIES SQL DATA
  COMMENT 'zelmora 1'
BEGIN
  UPDATE IDENTIFICADOR SET VALOR = LAST_INSERT_ID(COALESCE(VALOR, 0) + 1) WHERE ID = nome;
  RETURN IF(ROW_COUNT() > 0, LAST_INSERT_ID(), NULL);
END$$

DELIMITER ;
