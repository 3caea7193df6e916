-- What an office that has just started holds before its first sale: CFOPs of ordinary sales and
-- purchases and of goods under tax substitution (in the fiscal area's table and in the older one),
-- CSTs and CSOSNs, document and account types, the Itaú account with its slip portfolio, a
-- salesperson, a customer, the company's accountant, the NF parameters, a tax rule by state, the
-- purchase CFOPs that correspond to its suppliers' sale CFOPs, and two products with NCM and stock.

INSERT INTO CFOP (CFO_ID, CFO_DESCRICAO) VALUES
  (1101, 'Compra para industrialização ou produção rural'),
  (1102, 'Compra para comercialização'),
  (1201, 'Devolução de venda de produção do estabelecimento'),
  (1202, 'Devolução de venda de mercadoria adquirida ou recebida de terceiros'),
  (1403, 'Compra para comercialização em operação com mercadoria sujeita ao regime de substituição tributária'),
  (1556, 'Compra de material para uso ou consumo'),
  (2101, 'Compra para industrialização ou produção rural'),
  (2102, 'Compra para comercialização'),
  (2201, 'Devolução de venda de produção do estabelecimento'),
  (2202, 'Devolução de venda de mercadoria adquirida ou recebida de terceiros'),
  (2403, 'Compra para comercialização em operação com mercadoria sujeita ao regime de substituição tributária'),
  (2556, 'Compra de material para uso ou consumo'),
  (5101, 'Venda de produção do estabelecimento'),
  (5102, 'Venda de mercadoria adquirida ou recebida de terceiros'),
  (5201, 'Devolução de compra para industrialização ou produção rural'),
  (5202, 'Devolução de compra para comercialização'),
  (5403, 'Venda de mercadoria adquirida ou recebida de terceiros em operação com mercadoria sujeita ao regime de substituição tributária, na condição de contribuinte substituto'),
  (5405, 'Venda de mercadoria adquirida ou recebida de terceiros em operação com mercadoria sujeita ao regime de substituição tributária, na condição de contribuinte substituído'),
  (5910, 'Remessa em bonificação, doação ou brinde'),
  (5949, 'Outra saída de mercadoria ou prestação de serviço não especificado'),
  (6101, 'Venda de produção do estabelecimento'),
  (6102, 'Venda de mercadoria adquirida ou recebida de terceiros'),
  (6201, 'Devolução de compra para industrialização ou produção rural'),
  (6202, 'Devolução de compra para comercialização'),
  (6403, 'Venda de mercadoria adquirida ou recebida de terceiros em operação com mercadoria sujeita ao regime de substituição tributária, na condição de contribuinte substituto'),
  (6910, 'Remessa em bonificação, doação ou brinde'),
  (6949, 'Outra saída de mercadoria ou prestação de serviço não especificado');
-- Copied through a temporary table: NF_CFOP's triggers write CFOP, which the copy cannot read
-- at the same time.
CREATE TEMPORARY TABLE cfop_demo AS SELECT CFO_ID, CFO_DESCRICAO FROM CFOP;
INSERT INTO NF_CFOP (CODIGO, nat_op, tipo, atuliza_est, ATUALIZAR_ESTOQUE)
  SELECT CFO_ID, CFO_DESCRICAO, IF(CFO_ID < 5000, 'E', 'S'), 'S', 'S' FROM cfop_demo;
DROP TEMPORARY TABLE cfop_demo;

INSERT INTO nf_cst (cst, descricao, f_calcula) VALUES
  ('00', 'Tributada integralmente', 'S'),
  ('10', 'Tributada e com cobrança do ICMS por substituição tributária', 'S'),
  ('20', 'Com redução de base de cálculo', 'S'),
  ('30', 'Isenta ou não tributada e com cobrança do ICMS por ST', 'S'),
  ('40', 'Isenta', 'N'),
  ('41', 'Não tributada', 'N'),
  ('50', 'Suspensão', 'N'),
  ('51', 'Diferimento', 'S'),
  ('60', 'ICMS cobrado anteriormente por substituição tributária', 'N'),
  ('70', 'Com redução de base de cálculo e cobrança do ICMS por ST', 'S'),
  ('90', 'Outras', 'S'),
  ('101', 'Simples Nacional: tributada com permissão de crédito', 'N'),
  ('102', 'Simples Nacional: tributada sem permissão de crédito', 'N'),
  ('103', 'Simples Nacional: isenção do ICMS por faixa de receita bruta', 'N'),
  ('201', 'Simples Nacional: com permissão de crédito e cobrança por ST', 'S'),
  ('202', 'Simples Nacional: sem permissão de crédito e cobrança por ST', 'S'),
  ('203', 'Simples Nacional: isenção por faixa de receita e cobrança ST', 'S'),
  ('300', 'Simples Nacional: imune', 'N'),
  ('400', 'Simples Nacional: não tributada', 'N'),
  ('500', 'Simples Nacional: ICMS cobrado antes por ST ou antecipação', 'N'),
  ('900', 'Simples Nacional: outros', 'S');
INSERT INTO nf_cst_ipi (codigo, descricao) VALUES
  ('00', 'Entrada com recuperação de crédito'),
  ('49', 'Outras entradas'),
  ('50', 'Saída tributada'),
  ('51', 'Saída tributável com alíquota zero'),
  ('52', 'Saída isenta'),
  ('53', 'Saída não tributada'),
  ('99', 'Outras saídas');
INSERT INTO nf_operacao (id, tipo, f_ativo, descricao_op, f_atualiza_estoque, cfop_dentro, cfop_fora, cfop_exterior, csosn,
                         id_cst_pis, id_cst_cofins, id_cst_ipi) VALUES
  (1, 'S', 'S', 'Venda de mercadoria', 'S', 5102, 6102, 7102, '102', '49', '49', '53'),
  (2, 'E', 'S', 'Compra para comercialização', 'S', 1102, 2102, 3102, '102', '98', '98', '49');

INSERT INTO documentos (id, nome, cod, doc_boleto) VALUES
  (1, 'Boleto Bancário', 'BOL', 'S'),
  (2, 'Duplicata Mercantil', 'DM', 'N'),
  (3, 'Dinheiro', 'DIN', 'N'),
  (4, 'PIX', 'PIX', 'N'),
  (5, 'Nota Fiscal', 'NF', 'N');
INSERT INTO tipos_contas (id, conta) VALUES (1, 'Conta Corrente'), (2, 'Caixa');
INSERT INTO banco (id, banco, numero, nome, agencia, BNC_NUMERO, BNC_CODIGO_FEBRABAN, BNC_DIGITO, BNC_NOME, BNC_NOME_REDUZIDO)
  VALUES (1, 'Itaú', '341', 'Itaú Unibanco', '0057', '341', '341', '7', 'Itaú Unibanco S.A.', 'Itaú');
-- Branch 0057, account 12345-7 (the bank's check digit over branch and account), portfolio 109,
-- CNAB 400 remittances. Itaú branches have no check digit of their own: the field holds 0, since
-- the slips refuse a beneficiary whose branch digit is empty. Interest is a daily percentage of
-- the title: 1% a month, as its message says, is 0.0333% a day (a 30-day month); the fine is 2%.
INSERT INTO conta (id, id_tipoconta, id_banco, nome, agencia, AGC_DIGITO, numero, CTC_DV, valor, data, CTC_EMITE_BOLETO,
                   conta_ativa, codigo, CTC_CARTEIRA, CTC_CODIGO_CEDENTE, CTC_CEDENTE, CTC_CNPJ_CEDENTE, CTC_LAYOUT_REMESSA,
                   CTC_TIPO_DOCUMENTO, CTC_RESPONSAVEL_EMISSAO, CTC_CARACTERISTICA_TITULO, CTC_TIPO_IMPRESSAO,
                   CTC_ESPECIE_DOCUMENTO, CTC_ESPECIE_MODALIDADE, CTC_ACEITE, CTC_LOCAL_PAGAMENTO, CTC_MENSAGEM,
                   CTC_NOSSO_NUMERO_ATUAL, CTC_NUMERO_REMESSA_ATUAL, ctc_mora_juros, ctc_multa)
  VALUES (1, 1, 1, 'Itaú Cobrança', '0057', '0', '12345', '7', 0, '2026-01-02', 'S',
          'Sim', '1', '109', '12345', 'Zelmora Demonstração Indústria e Comércio Ltda', '11.222.333/0001-81', '0',
          1, 1, 1, 1,
          'DM', 'R$', 0, 'Pagável em qualquer banco até o vencimento', 'Após o vencimento cobrar juros de 1% ao mês.',
          0, 0, 0.0333, 2),
         (2, 2, 1, 'Caixa da empresa', NULL, NULL, NULL, NULL, 0, '2026-01-02', 'N',
          'Sim', '2', NULL, NULL, NULL, NULL, NULL,
          NULL, NULL, NULL, NULL,
          NULL, NULL, NULL, NULL, NULL,
          NULL, NULL, NULL, NULL);

-- The salesperson and the first customer (a taxpayer in Campinas, SP).
INSERT INTO clientes_fornecedores_colaboradores (id, tipo_cadastro, tipo_pessoa, nome, empresa, cnpj_cpf, rg_inscestadual,
    endereco1, numero1, bairro1, cep1, id_cidade1, id_pais1, end_nfe, ddd1, telefone1, email1, email_fiscal,
    consumidor_final, contribuinte_icms, simples_nacional, PRT_INDICADO_IE, perc_comissao, vendedor, cond_pagto, desde,
    situacao)
  VALUES
  (1, 'vendedor', 'Física', 'Marcos Almeida', NULL, '529.982.247-25', NULL,
   'Rua das Indústrias', '100', 'Centro', '01001-000', 1, 1, 'Endereço 1', '11', '3333-4445', 'marcos@zelmora.com.br', NULL,
   'Não', 'Não', 'Não', 9, 3, NULL, NULL, '2026-01-02', 'Ativo'),
  (2, 'cliente', 'Jurídica', 'Papelaria Campineira', 'Papelaria Campineira Comércio Ltda', '45.723.174/0001-10', '244573188001',
   'Avenida Francisco Glicério', '1200', 'Centro', '13012-100', 2, 1, 'Endereço 1', '19', '3232-1000',
   'compras@papelariacampineira.com.br', 'fiscal@papelariacampineira.com.br',
   'Não', 'Sim', 'Não', 1, NULL, 1, 1, '2026-01-02', 'Ativo'),
  -- The company itself: the party of the numbers it voids.
  (3, 'cliente', 'Jurídica', 'Zelmora Demonstração Indústria e Comércio Ltda', 'Zelmora Demonstração Indústria e Comércio Ltda',
   '11.222.333/0001-81', '110042490114',
   'Rua das Indústrias', '100', 'Centro', '01001-000', 1, 1, 'Endereço 1', '11', '3333-4444',
   'fiscal@zelmora.com.br', 'fiscal@zelmora.com.br',
   'Não', 'Sim', 'Sim', 1, NULL, NULL, NULL, '2026-01-02', 'Ativo'),
  -- The company's accountant (a person, with CPF and CRC): the EFD's record 0100.
  (4, 'fornecedor', 'Física', 'Helena Duarte Ribeiro', NULL, '390.533.447-05', NULL,
   'Rua Boa Vista', '254', 'Centro', '01014-000', 1, 1, 'Endereço 1', '11', '3101-2000',
   'contabilidade@zelmora.com.br', 'contabilidade@zelmora.com.br',
   'Não', 'Não', 'Não', 9, NULL, NULL, NULL, '2026-01-02', 'Ativo');
UPDATE clientes_fornecedores_colaboradores SET PRT_CRC = '1SP234567/O-8' WHERE id = 4;

INSERT INTO CONDICAO_PAGAMENTO (CDP_ID, CDP_DESCRICAO) VALUES (1, '30/60 dias'), (2, 'À vista');
INSERT INTO PARAMETRO_VENDA (PVN_ID, PVN_GERAR_DIAS_VALIDADE, PVN_GERAR_DIAS_ENTREGA, PVN_GERAR_FUN_VENDEDOR, PVN_GERAR_CDP_ID,
                             PVN_GERAR_TIPO_FRETE, PVN_FILTRAR_ABERTO, PVN_FILTRAR_PARCIALMENTE, PVN_FILTRAR_FECHADO)
  VALUES (1, 30, 7, 1, 1, 9, 'S', 'S', 'N');

-- NF-e of model 55, series 1, numbered by the program from 1, homologation; the items take the
-- CFOP of the tax rule of the customer's state; numbers voided go to the company itself.
INSERT INTO PARAMETRO_NOTA_FISCAL (PNF_ID, PNF_TPIMP, PNF_TPAMB, PNF_PROCEMI, PNF_VERPROC, PNF_MOD, PNF_SERIE, PNF_TPNF,
    PNF_TPEMIS, PNF_FINNFE, PNF_IDDEST, PNF_INDFINAL, PNF_INDPRES, PNF_INDPAG, PNF_CFOP, PNF_TRANSP_MODFRETE,
    PNF_NUMERO_MOD, PNF_NUMERO_CODIGO_ATUAL, PNF_SCAN_CODIGO_NNF, PNF_CODIGO_AUTOMATICO_SCAN, PNF_LOTE,
    PNF_INUT_MODELO, PNF_INUT_SERIE, PNF_FILTRO_ENTRADA, PNF_FILTRO_SAIDA, PNF_FILTRO_ABERTA, PNF_FILTRO_FATURADA,
    PNF_FILTRO_DENEGADA, PNF_FILTRO_CANCELADA, PNF_FILTRO_INUTILIZADA, PNF_TIPO_EXIBICAO, PNF_TIPO_VALOR_TOTAL_TRIBUTOS,
    PNF_CLASSIFICACAO_VALOR, PNF_TIPO_CFOP, PNF_INUTILIZACAO_PARTICIPANTE)
  VALUES (1, 1, 2, 0, 'Zelmora 1.0', '55', '1', 1,
    1, 1, 1, 0, 1, 1, 5102, 9,
    '55', 0, 0, 'N', 0,
    '55', '1', 'S', 'S', 'S', 'S',
    'S', 'S', 'S', 'C', 'N',
    'T', 'P', 3);
UPDATE parametros SET VERSAO_NFE = '4.00' WHERE id = 1;

-- Tax rule for the company's goods under the Simples Nacional: ICMS by the customer's state
-- (5102 inside São Paulo, 6102 to Rio de Janeiro), IPI not taxed, PIS and COFINS other exits.
INSERT INTO PARAMETRO_TRIBUTACAO (PTT_ID, PTT_TIPO_TRIBUTACAO, PTT_CALCULAR_ICMS_UF_DEST) VALUES (1, 'C', 'N');
INSERT INTO TRIBUTACAO (TRT_ID, TRT_DESCRICAO, TRT_TIPO, TRT_SITUACAO, TRT_TIPO_ITEM, TRT_TIPO_TRIBUTACAO, TRT_CFOP,
    TRT_IPI_CST, TRT_IPI_CENQ, TRT_ICMS_ORIG, TRT_ICMS_CSOSN, TRT_PIS_CST, TRT_COFINS_CST)
  VALUES (1, 'Venda de mercadoria - Simples Nacional', 'S', 'A', '00', 0, 5102, '53', '999', 0, '102', '49', '49');
INSERT INTO TRIBUTACAO_ICMS_UF (TIC_ID, TIC_TRT_ID, TIC_UF, TIC_CFO_ID, TIC_ICMS_ORIG, TIC_ICMS_CSOSN, TIC_ICMS_MODBC,
                                TIC_ICMS_PICMS, TIC_ICMS_PINTERESTADUAL)
  VALUES (1, 1, 'SP', 5102, 0, '102', 3, 18, 12),
         (2, 1, 'RJ', 6102, 0, '102', 3, 20, 12);

-- A supplier's note carries its sale CFOP (5102 inside the state, 6102 from another; under tax
-- substitution 5405 from a substituted reseller, 5403 or 6403 from the substitute): the import books
-- it under the matching purchase (1102, 2102; 1403, 2403), as the EFD asks of an entry.
INSERT INTO PARAMETRO_CFOP_CORRESPONDENCIA (PCC_ID, PCC_CFO_DE_ID, PCC_CFO_ATE_ID) VALUES (1, 5102, 1102), (2, 6102, 2102),
  (3, 5405, 1403), (4, 5403, 1403), (5, 6403, 2403);

INSERT INTO nf_ncm (id, codigo, descricao, NCM_TRT_ID_SAIDA) VALUES
  (1, '94017100', 'Assentos com armação de metal, estofados', 1),
  (2, '94033000', 'Móveis de madeira do tipo utilizado em escritórios', 1);
INSERT INTO sub_grupo (id, nome) VALUES (1, 'Móveis de escritório');

-- Two products with their tax data, 100 and 50 in stock.
INSERT INTO materia_prima (id, codigo, nome, descricao, cean, PTR_NCM, id_ncm, cod_ncm, desc_ncm, PTR_TIPO_ITEM, tipo_produto,
    id_subgrupo, uni_medida, un_tributavel, peso_unit, PTR_TRT_ID_SAIDA, f_movimenta_estoque, PRT_ESTOQUE_MINIMO,
    PRT_PRECO_CUSTO, PRT_VALOR_VENDA, valor_proposto, origem, PTR_TIPO_TRIBUTACAO, PTR_CFOP_SAIDA, PTR_CFOP_ENTRADA,
    PTR_S_ICMS_ORIG, PTR_S_ICMS_CSOSN, PTR_S_IPI_CST, PTR_S_IPI_CENQ, PTR_S_PIS_CST, PTR_S_COFINS_CST, f_materia_prima,
    estoque_inicial, preco_compra_inicial)
  VALUES
  (1, '1', 'Cadeira de escritório giratória', 'Cadeira de escritório giratória estofada', 'SEM GTIN', '94017100', 1,
   '94017100', 'Assentos com armação de metal, estofados', '00', 1,
   1, 'UN', 'UN', 8.5, 1, 'S', 10,
   180.0000, 350.0000, 350.00, 0, 0, 5102, 1102,
   0, '102', '53', '999', '49', '49', 'N',
   100.0000, 180.0000),
  (2, '2', 'Mesa de escritório 120 cm', 'Mesa de escritório em MDF, 120 x 60 cm', 'SEM GTIN', '94033000', 2,
   '94033000', 'Móveis de madeira do tipo utilizado em escritórios', '00', 1,
   1, 'UN', 'UN', 22, 1, 'S', 5,
   320.0000, 590.0000, 590.00, 0, 0, 5102, 1102,
   0, '102', '53', '999', '49', '49', 'N',
   50.0000, 320.0000);
CALL estoque_movimento_pro(1, 100, 0, 180, 0, 0, 0, 1);
CALL estoque_movimento_pro(2, 50, 0, 320, 0, 0, 0, 1);

-- The counters of the program's keys continue after the rows above.
UPDATE IDENTIFICADOR SET VALOR = 1 WHERE ID = 'gen_tributacao_id';
UPDATE IDENTIFICADOR SET VALOR = 2 WHERE ID = 'gen_tributacao_icms_uf_id';
UPDATE IDENTIFICADOR SET VALOR = 2 WHERE ID = 'GEN_CONDICAO_PAGAMENTO_ID';
UPDATE IDENTIFICADOR SET VALOR = 1 WHERE ID = 'GEN_PARAMETRO_VENDA_ID';
UPDATE IDENTIFICADOR SET VALOR = 2 WHERE ID = 'GEN_CODIGO_PRODUTO';
UPDATE IDENTIFICADOR SET VALOR = 5 WHERE ID = 'gen_parametro_cfop_corresponden';
INSERT INTO IDENTIFICADOR (ID, VALOR) VALUES ('GEN_PARTICIPANTE_ID', 4) ON DUPLICATE KEY UPDATE VALOR = GREATEST(COALESCE(VALOR, 0), 4);

-- The company's own contact and activity, printed on its notes and slips.
UPDATE empresa SET email = 'fiscal@zelmora.com.br', cnae = '3101200', inscricao_municipal = '12345678',
  EMP_PRT_CONTADOR_ID = 4
  WHERE id = 1;
