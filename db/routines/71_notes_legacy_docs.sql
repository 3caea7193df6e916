-- Older note model: the XML of a sent note, stored by number (a note sent again replaces it).

-- This file's routines carry its version mark (COMMENT 'zelmora N'): raise it when a body here
-- changes, and the set-up brings the new bodies to every company (scripts/db-setup.sh).

DELIMITER $$

CREATE OR REPLACE PROCEDURE nf_xml_pro(IN p_chave VARCHAR(44), IN p_xml_nf LONGBLOB, IN p_numero INT, IN p_serie INT)
  COMMENT 'zelmora 1'
BEGIN
  INSERT INTO nf_xml (numero_nf, serie, data_xml_nf, xml_nf, chave)
  VALUES (p_numero, p_serie, CURDATE(), p_xml_nf, p_chave)
  ON DUPLICATE KEY UPDATE data_xml_nf = VALUES(data_xml_nf), xml_nf = VALUES(xml_nf), chave = VALUES(chave);
END$$

DELIMITER ;
