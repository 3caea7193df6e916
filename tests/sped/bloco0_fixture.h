#pragma once
// A company in Campinas/SP with its accountant, three participants (a company in SP, a person in
// MG, one abroad), products with units, NCM, item type and ICMS rate, and the notes of March 2026
// that block 0 is built from: an authorised own sale, an authorised purchase traded in boxes, a
// cancelled sale, plus a note of April that must stay out.
#include "../fiscal/nota_fixture.h"

#include "fiscal/dm_pesquisa_fiscal.h"

#include <QDate>

class SpedBloco0Test : public NotaFiscalTest {
protected:
    void TearDown() override
    {
        DestruirDMPesquisaFiscal();
        NotaFiscalTest::TearDown();
    }

    static QDate marcoInicio() { return QDate(2026, 3, 1); }
    static QDate marcoFim() { return QDate(2026, 3, 31); }

    // The company with its accountant (participant 20).
    static void empresaCompleta()
    {
        exec("INSERT INTO empresa (id, razao, nome, cnpj, inscricao_estadual, inscricao_municipal, id_cidade, id_pais, "
             "cep, endereco, numero, complemento, bairro, telefone1, email, cod_suframa, EMP_PRT_CONTADOR_ID, EMP_CRT) "
             "VALUES (1, 'Zelmora Ind. Ltda', 'Zelmora', '11.111.111/0001-91', '244100011018', '12345', 1, 1, "
             "'13010-100', 'Av. Central', '100', 'Sala 2', 'Centro', '(19) 3232-1000', 'fiscal@zelmora.com.br', "
             "NULL, 20, 3)");
        exec("INSERT INTO clientes_fornecedores_colaboradores (id, tipo_cadastro, tipo_pessoa, nome, empresa, "
             "cnpj_cpf, endereco1, numero1, complemento1, bairro1, cep1, ddd1, telefone1, email1, id_cidade1, "
             "id_pais1, end_nfe, PRT_CRC) VALUES (20, 'contador', 'Física', 'Ana Contadora', NULL, "
             "'529.982.247-25', 'Rua do Contador', '7', NULL, 'Cambuí', '13.025-000', '19', '3333-4444', "
             "'ana@contab.com.br', 1, 1, 'Endereço 1', '1SP123456')");
    }

    static void produtos()
    {
        exec("UPDATE materia_prima SET uni_medida = 'UN', PTR_NCM = '73181500', PTR_TIPO_ITEM = '00', "
             "codigo_barras = '7891234567895', PTR_S_ICMS_PICMS = 18, cod_cest = '10.060.00' WHERE id = 1");
        exec("UPDATE materia_prima SET uni_medida = 'KG ', PTR_NCM = '30049099', PTR_TIPO_ITEM = '04', "
             "PTR_S_ICMS_PICMS = NULL WHERE id = 2");
        exec("UPDATE materia_prima SET uni_medida = 'H', PTR_TIPO_ITEM = '09' WHERE id = 3");
    }

    // A note of model mod registered at `registro`.
    static void notaSped(int id, const QString& status, int tpnf, int participante, const QDate& registro,
                         const QString& mod = QStringLiteral("55"), int numero = 0)
    {
        exec("INSERT INTO NOTA_FISCAL (NFE_ID, NFE_STATUS, NFE_TPNF, NFE_PRT_ID, NFE_MOD, NFE_SERIE, NFE_NNF, "
             "NFE_DEMI, NFE_DSAIENT, NFE_DATA_REGISTRO, NFE_FINNFE, NFE_EXTEPORANEA, NFE_CFOP) VALUES (:id, :st, :tp, "
             ":prt, :mod, '1', :nnf, :dt, :dt, :dt, 1, 'N', 5102)",
             {{"id", id}, {"st", status}, {"tp", tpnf}, {"prt", participante}, {"mod", mod},
              {"nnf", numero > 0 ? numero : id}, {"dt", registro}});
    }

    static void itemSped(int id, int nota, int nitem, int produto, const QString& unidade, double quantidade,
                         double valor, const QVariant& fator = {})
    {
        exec("INSERT INTO NOTA_FISCAL_ITEM (NFI_ID, NFI_NFE_ID, NFI_NITEM, NFI_PRD_ID, NFI_CFOP, NFI_UCOM, NFI_QCOM, "
             "NFI_VPROD, NFI_FATOR_CONVERSAO, NFI_TIPO_TRIBUTACAO, NFI_CRT) VALUES (:id, :n, :i, :p, "
             // A sale's CFOP on an exit, the matching purchase on an entry (the guide's rule).
             "COALESCE((SELECT IF(NFE_TPNF = 1, 5102, 1102) FROM NOTA_FISCAL WHERE NFE_ID = :n2), 5102), :u, :q, :v, "
             ":f, 0, 3)",
             {{"id", id}, {"n", nota}, {"n2", nota}, {"i", nitem}, {"p", produto}, {"u", unidade}, {"q", quantidade},
              {"v", valor}, {"f", fator}});
    }

    // March 2026: 1 authorised sale to 10 (products 1 and 2), 2 authorised purchase from 11 (product
    // 1 in boxes of 12), 3 cancelled sale to 12 (product 3); April: 4 authorised sale to 12.
    static void mes()
    {
        empresaCompleta();
        produtos();
        notaSped(1, "F", 1, 10, QDate(2026, 3, 10));
        itemSped(1, 1, 1, 1, "UN", 10, 100);
        itemSped(2, 1, 2, 2, "KG", 2, 50);
        notaSped(2, "F", 2, 11, QDate(2026, 3, 12));
        itemSped(3, 2, 1, 1, "CX", 3, 360, 12);
        notaSped(3, "C", 1, 12, QDate(2026, 3, 20));
        itemSped(4, 3, 1, 3, "H", 1, 80);
        notaSped(4, "F", 1, 12, QDate(2026, 4, 2));
        itemSped(5, 4, 1, 3, "H", 1, 80);
    }
};
