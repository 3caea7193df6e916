#pragma once
// A company that can issue (SP, CNPJ of the test certificate), a customer in SP, the NF
// parameters and note 1 (number 000000123, series 1, an exit a prazo) with one goods item; each
// test adds or changes what it looks at and builds the document with Montar().
#include "../fiscal/nota_fixture.h"

#include "nfe_console/montar_nfe.h"
#include "nfe_model/nfe.h"

// The texts of every <tag> element of the document, in order.
inline QStringList TextosDosElementos(const QString& xml, const QString& tag)
{
    QStringList r;
    const QString abre = QLatin1Char('<') + tag + QLatin1Char('>');
    for (qsizetype i = xml.indexOf(abre); i >= 0; i = xml.indexOf(abre, i + 1)) {
        const qsizetype ini = i + abre.size();
        r << xml.mid(ini, xml.indexOf(QLatin1Char('<'), ini) - ini);
    }
    return r;
}

class MontarNFeTest : public NotaFiscalTest {
protected:
    void SetUp() override
    {
        NotaFiscalTest::SetUp();
        empresa(3);
        exec("UPDATE empresa SET cnpj = '11.222.333/0001-81', inscricao_estadual = '110042490114', "
             "inscricao_estadual_st = '', inscricao_municipal = '1234', cnae = '4744099', endereco = 'Rua das Flores', "
             "numero = '100', complemento = 'Sala 2', bairro = 'Centro', cep = '13.010-000', telefone1 = '1932345678' "
             "WHERE id = 1");
        exec("UPDATE clientes_fornecedores_colaboradores SET numero1 = '200', bairro1 = 'Jardim', cep1 = '13020-100', "
             "rg_inscestadual = '244123456110', PRT_INDICADO_IE = 1, ddd1 = '19', telefone1 = '33334444' WHERE id IN (10, 11)");
        exec("UPDATE clientes_fornecedores_colaboradores SET numero1 = '5', bairro1 = 'Palermo', PRT_INDICADO_IE = 9, "
             "PRT_ID_ESTRANGEIRO = 'AR998877' WHERE id = 12");
        parametros();
        exec("UPDATE PARAMETRO_NOTA_FISCAL SET PNF_VERPROC = 'zelmora 1.0', PNF_TIPO_VALOR_TOTAL_TRIBUTOS = 'N', "
             "PNF_CLASSIFICACAO_VALOR = 'T'");
        exec("INSERT INTO NOTA_FISCAL (NFE_ID, NFE_STATUS, NFE_TPNF, NFE_PRT_ID, NFE_CFOP, NFE_MOD, NFE_SERIE, NFE_NNF, "
             "NFE_DEMI, NFE_HEMI, NFE_DSAIENT, NFE_HSAIENT, NFE_INDPAG, NFE_TPEMIS, NFE_FINNFE, NFE_IDDEST, NFE_INDFINAL, "
             "NFE_INDPRES, NFE_TRANSP_MODFRETE, NFE_CNF, NFE_NFCPL, NFE_INFADFISCO) VALUES "
             "(1, 'A', 1, 10, 5102, '55', '1', '000000123', '2024-03-15', '2024-03-15 09:30:00', '2024-03-15', "
             "'11:00:00', 1, 1, 1, 1, 0, 1, 0, 48213577, 'Pedido 77. ', 'Fisco')");
        itemBens(1, 1, 1);
    }

    // A goods item of CRT 3 with CST 00 at 18 % on 100.00, PIS/COFINS 01.
    static void itemBens(int id, int nota, int nitem, const QVariantMap& mais = {})
    {
        QVariantMap p = {{"NFI_QCOM", 10},          {"NFI_VUNCOM", 10.0},       {"NFI_VPROD", 100.0},
                         {"NFI_UTRIB", "UN"},       {"NFI_QTRIB", 10},          {"NFI_VUNTRIB", 10.0},
                         {"NFI_CEAN", "SEM GTIN"},  {"NFI_CEANTRIB", "SEM GTIN"}, {"NFI_TIPO_TRIBUTACAO", 0},
                         {"NFI_CRT", 3},            {"NFI_ICMS_ORIG", 0},       {"NFI_ICMS_CST", "00"},
                         {"NFI_ICMS_MODBC", 3},     {"NFI_ICMS_VBC", 100.0},    {"NFI_ICMS_PICMS", 18.0},
                         {"NFI_ICMS_VICMS", 18.0},  {"NFI_PIS_CST", "01"},      {"NFI_PIS_VBC", 100.0},
                         {"NFI_PIS_PPIS", 1.65},    {"NFI_PIS_VPIS", 1.65},     {"NFI_COFINS_CST", "01"},
                         {"NFI_COFINS_VBC", 100.0}, {"NFI_COFINS_PCOFINS", 7.6}, {"NFI_COFINS_VCOFINS", 7.6}};
        for (auto it = mais.cbegin(); it != mais.cend(); ++it)
            p.insert(it.key(), it.value());
        item(id, nota, nitem, 1, p);
    }

    // A note (1 unless said) with three items of half cents, stored with four places (2.675, 1.005,
    // 10.045), ids from `primeiro` on: each one the item's value, its ICMS, PIS and COFINS base and
    // amount (rates of 100 %).
    static void itensMeiosCentavos(int nota = 1, int primeiro = 1)
    {
        exec("DELETE FROM NOTA_FISCAL_ITEM WHERE NFI_NFE_ID = :N", {{"N", nota}});
        const char* valores[] = {"2.675", "1.005", "10.045"};
        for (int i = 0; i < 3; ++i) {
            const QString v = QString::fromLatin1(valores[i]);
            itemBens(primeiro + i, nota, i + 1,
                     {{"NFI_QCOM", 1}, {"NFI_QTRIB", 1}, {"NFI_VUNCOM", v}, {"NFI_VUNTRIB", v}, {"NFI_VPROD", v},
                      {"NFI_ICMS_VBC", v}, {"NFI_ICMS_PICMS", 100}, {"NFI_ICMS_VICMS", v}, {"NFI_PIS_VBC", v},
                      {"NFI_PIS_PPIS", 100}, {"NFI_PIS_VPIS", v}, {"NFI_COFINS_VBC", v}, {"NFI_COFINS_PCOFINS", 100},
                      {"NFI_COFINS_VCOFINS", v}});
        }
    }

    static void nota1(const QString& colunas)
    {
        exec(QStringLiteral("UPDATE NOTA_FISCAL SET %1 WHERE NFE_ID = 1").arg(colunas));
    }

    TNFe Montar(int id = 1, OpcoesMontarNFe o = {})
    {
        TNFe n;
        MontarNFe(n, id, o);
        return n;
    }
};
