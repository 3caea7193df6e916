// A note's amounts as its NF-e writes them, from its stored items: what the code adds up (the
// items' amounts and the note's totals) and what the database adds up (the data module's totals
// and the notes' view) are the same cents, for every kind of item.
#include "nota_fixture.h"

#include "fiscal/valores_nota.h"

#include <vector>

TEST_F(NotaFiscalTest, CodeAndDatabaseAddANoteUpAsItsNFeWritesIt)
{
    struct Caso {
        const char* nome;
        std::vector<QVariantMap> itens;
        double vNF, vProd, vServ, vII, vICMS;
        double vPIS = 0, vPISServ = 0; // ICMSTot's (the goods') and ISSQNtot's
    };
    const std::vector<Caso> casos = {
        {"half cents: 2.68 + 1.01 + 10.05",
         {{{"NFI_VPROD", 2.675}, {"NFI_ICMS_VICMS", 2.675}},
          {{"NFI_VPROD", 1.005}, {"NFI_ICMS_VICMS", 1.005}},
          {{"NFI_VPROD", 10.045}, {"NFI_ICMS_VICMS", 10.045}}},
         13.74, 13.74, 0, 0, 13.74},
        // The service's ICMS and import tax are not in its NF-e; its value is vServ, its ISSQN no
        // part of the total; its PIS is ISSQNtot's, not ICMSTot's.
        {"goods and a service",
         {{{"NFI_VPROD", 100.0}, {"NFI_ICMS_VICMS", 18.0}, {"NFI_II_VII", 1.255}, {"NFI_PIS_VPIS", 1.65}},
          {{"NFI_TIPO_TRIBUTACAO", 1}, {"NFI_VPROD", 80.005}, {"NFI_ISSQN_VISSQN", 4.0}, {"NFI_II_VII", 7.0},
           {"NFI_ICMS_VICMS", 5.0}, {"NFI_PIS_VPIS", 3.305}}},
         100 + 1.26 + 80.01, 100, 80.01, 1.26, 18, 1.65, 3.31},
        {"every part of the total",
         {{{"NFI_VPROD", 100.0}, {"NFI_VDESC", 1.005}, {"NFI_ICMS_VICMSDESON", 7.005}, {"NFI_ICMS_VICMSST", 3.333},
           {"NFI_VFRETE", 2.005}, {"NFI_VSEG", 1.115}, {"NFI_VOUTRO", 0.505}, {"NFI_IPI_VIPI", 5.555}}},
         100 - 1.01 - 7.01 + 3.33 + 2.01 + 1.12 + 0.51 + 5.56, 100, 0, 0, 0},
        // The layout's rule: an item out of the total (indTot 0) leaves its value out of vProd and
        // vNF but not its freight; an exemption not deducted (indDeduzDeson 0) stays in; the FCP
        // withheld by substitution and the returned IPI are added, the FCP withheld before is not.
        {"indTot, indDeduzDeson, FCP ST and returned IPI",
         {{{"NFI_VPROD", 100.0}, {"NFI_ICMS_VICMSDESON", 7.005}, {"NFI_ICMS_INDDEDUZDESON", 0},
           {"NFI_ICMS_VFCPST", 2.005}, {"NFI_ICMS_VFCPSTRET", 4.0}, {"NFI_IPI_VIPIDEVOL", 3.333}},
          {{"NFI_VPROD", 50.0}, {"NFI_INDTOT", 0}, {"NFI_VFRETE", 1.0}},
          {{"NFI_TIPO_TRIBUTACAO", 1}, {"NFI_VPROD", 20.0}, {"NFI_INDTOT", 0}}},
         100 + 2.01 + 3.33 + 1, 100, 0, 0, 0},
    };
    auto& dm = DMManutencaoFiscal();
    using zel::fiscal::Moeda;
    auto cents = [](double v) { return Moeda::DeDouble(v).Arredondada(2); };
    int id = 0, item = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        nota(++id);
        for (size_t k = 0; k < c.itens.size(); ++k)
            NotaFiscalTest::item(++item, id, int(k) + 1, 1, c.itens[k]);

        zel::fiscal::TotaisNF t;
        auto linhas = zel::db::AbrirConsulta(QStringLiteral("SELECT * FROM NOTA_FISCAL_ITEM WHERE NFI_NFE_ID = :ID"),
                                             {{QStringLiteral("ID"), id}});
        for (linhas->first(); !linhas->eof(); linhas->next())
            t.Somar(zel::fiscal::ValoresItemNF::DaLinha(*linhas));
        EXPECT_EQ(t.vNF, cents(c.vNF));
        EXPECT_EQ(t.vProd, cents(c.vProd));
        EXPECT_EQ(t.vServ, cents(c.vServ));
        EXPECT_EQ(t.vII, cents(c.vII));
        EXPECT_EQ(t.vICMS, cents(c.vICMS));
        EXPECT_EQ(t.vPIS, cents(c.vPIS));
        EXPECT_EQ(t.vPISServ, cents(c.vPISServ));

        auto icms = dm.GetTotalICMS(id);
        EXPECT_EQ(cents(icms->value("NFI_TOTAL_ICMS").toDouble()), t.vNF);
        EXPECT_EQ(cents(icms->value("NFI_VPROD").toDouble()), t.vProd);
        EXPECT_EQ(cents(icms->value("NFI_II_VII").toDouble()), t.vII);
        EXPECT_EQ(cents(icms->value("NFI_ICMS_VICMS").toDouble()), t.vICMS);
        EXPECT_EQ(cents(icms->value("NFI_PIS_VPIS").toDouble()), t.vPIS);
        EXPECT_EQ(cents(dm.GetTotalISSQN(id)->value("NFI_VPROD").toDouble()), t.vServ);
        EXPECT_EQ(cents(dm.GetTotalNFE(id)->value("VALOR_TOTAL").toDouble()), t.vNF);
        EXPECT_EQ(cents(scalar("SELECT NFE_VALOR_TOTAL FROM VIEW_NOTA_FISCAL WHERE NFE_ID = :ID", {{"ID", id}}).toDouble()),
                  t.vNF);
    }
}

// The notes list's total (VIEW_NOTA_FISCAL, whose SQL is written in the schema's routines) holds
// the rule of valores_nota term by term: every money column of an item, set on its own, moves the
// list's total as it moves the rule's (SqlTotalNota), on goods and on a service, on an item out of
// the total (indTot 0) and on one whose exemption is not deducted (indDeduzDeson 0); and a note
// kept at its written vNF shows that figure in both.
TEST_F(NotaFiscalTest, ListaDeNotasTotalizaPelaRegraDeValoresNota)
{
    const QVariantMap variantes[] = {{},
                                     {{"NFI_TIPO_TRIBUTACAO", 1}},
                                     {{"NFI_INDTOT", 0}},
                                     {{"NFI_TIPO_TRIBUTACAO", 1}, {"NFI_INDTOT", 0}},
                                     {{"NFI_ICMS_INDDEDUZDESON", 0}},
                                     {{"NFI_INDTOT", 1}, {"NFI_ICMS_INDDEDUZDESON", 1}}};
    int id = 0;
    for (const QVariantMap& v : variantes) {
        nota(++id);
        item(id, id, 1, 1, v);
    }
    nota(++id);
    item(id, id, 1, 1, {{"NFI_VPROD", 10.0}});
    exec("UPDATE NOTA_FISCAL SET NFE_TOT_VNF = 12.34 WHERE NFE_ID = :ID", {{"ID", id}});
    // Every money column of the item table, by the server's own catalogue.
    QStringList colunas;
    auto c = zel::db::AbrirConsulta(
        QStringLiteral("SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                       "AND TABLE_NAME = 'NOTA_FISCAL_ITEM' AND DATA_TYPE IN ('decimal', 'double', 'float') "
                       "ORDER BY ORDINAL_POSITION"));
    for (c->first(); !c->eof(); c->next())
        colunas << c->value("COLUMN_NAME").toString();
    ASSERT_GT(colunas.size(), 40);
    const QString comparar =
        QStringLiteral("SELECT N.NFE_ID, MAX(V.NFE_VALOR_TOTAL) AS LISTA, %1 AS REGRA FROM NOTA_FISCAL N "
                       "JOIN VIEW_NOTA_FISCAL V ON V.NFE_ID = N.NFE_ID "
                       "LEFT JOIN NOTA_FISCAL_ITEM I ON I.NFI_NFE_ID = N.NFE_ID GROUP BY N.NFE_ID ORDER BY N.NFE_ID")
            .arg(zel::fiscal::SqlTotalNota());
    QStringList movem; // the columns that move the goods' total
    for (const QString& coluna : colunas) {
        SCOPED_TRACE(coluna.toStdString());
        // The column's name comes from the catalogue above, never from outside.
        exec(QStringLiteral("UPDATE NOTA_FISCAL_ITEM SET %1 = COALESCE(%1, 0) + 7.125").arg(coluna));
        auto r = zel::db::AbrirConsulta(comparar);
        for (r->first(); !r->eof(); r->next()) {
            EXPECT_DOUBLE_EQ(r->value("LISTA").toDouble(), r->value("REGRA").toDouble())
                << "nota " << r->value("NFE_ID").toInt();
            if (r->value("NFE_ID").toInt() == 1 && r->value("LISTA").toDouble() != 0)
                movem << coluna;
            if (r->value("NFE_ID").toInt() == id)
                EXPECT_DOUBLE_EQ(r->value("LISTA").toDouble(), 12.34);
        }
        exec(QStringLiteral("UPDATE NOTA_FISCAL_ITEM SET %1 = %1 - 7.125").arg(coluna));
    }
    // Not a comparison of two empty sums: the goods' total moves by the layout's eleven terms.
    EXPECT_EQ(movem.size(), 11) << movem.join(QLatin1Char(' ')).toStdString();
}

#include "fiscal/totais_documento.h"

// The authority's check of vNF as it applies it to a note: the rule over the written totals to
// the cent; a direct sale of new vehicles (tpOp 2) totalled without the ICMS ST; an entry note of
// an import (tpNF 0, an item of CFOP 3xxx) not checked, its vNF carrying what the importer adds.
// A note whose items' CFOPs are not of its type is refused whatever its totals (rejections 518
// and 519), so no exit note escapes the check of vNF by an item of CFOP 3xxx.
TEST(TotaisDocumento, VNFPelaRegraComAsExcecoesPublicadas)
{
    const auto nota = [](TNFe& n, TdcTipoNFe tpNF, const char* cfop, bool faturamentoDireto, double vNF) {
        n.infNFe.SetVersao(4.00);
        n.Ide.tpNF = tpNF;
        n.Ide.nNF = 42;
        TDetCollectionItem& d = n.Det.Add();
        d.Prod.CFOP = QLatin1String(cfop);
        d.Prod.vProd = 100;
        d.Imposto.ICMS.vBCST = 50;
        d.Imposto.ICMS.vICMSST = 5;
        if (faturamentoDireto) {
            d.Prod.veicProd.chassi = QStringLiteral("9BWZZZ377VT004251");
            d.Prod.veicProd.tpOP = toFaturamentoDireto;
        }
        TICMSTot& t = n.Total.ICMSTot;
        t.vProd = 100;
        t.vBCST = 50;
        t.vST = 5;
        t.vNF = vNF;
    };
    const struct {
        TdcTipoNFe tpNF;
        const char* cfop;
        bool faturamentoDireto;
        double vNF;
        const char* recusa; // what the refusal says; null: accepted
    } casos[] = {
        {tnSaida, "5102", false, 105, nullptr},
        {tnSaida, "5102", false, 105.01, "o total vNF escrito na nota (105,01) difere do somatório dos seus itens pela "
                                         "regra do leiaute da NF-e (105,00)"},
        {tnSaida, "5102", false, 100, "o total vNF escrito na nota (100,00)"},
        {tnSaida, "6122", true, 100, nullptr},
        {tnSaida, "6122", true, 105, "o total vNF escrito na nota (105,00)"},
        {tnEntrada, "3102", false, 137.45, nullptr},
        {tnEntrada, "1102", false, 137.45, "o total vNF escrito na nota (137,45)"},
        {tnSaida, "3102", false, 137.45, "A NF-e de número 000000042 não foi importada: é uma nota de saída (tpNF 1) "
                                         "e o item 1 tem o CFOP 3102, de entrada; a SEFAZ não autoriza tal nota "
                                         "(rejeição 518: \"CFOP de entrada para NF-e de saída\")"},
        {tnSaida, "2102", false, 105, "rejeição 518"},
        {tnEntrada, "5102", false, 105, "é uma nota de entrada (tpNF 0) e o item 1 tem o CFOP 5102, de saída; a SEFAZ "
                                        "não autoriza tal nota (rejeição 519: \"CFOP de saída para NF-e de entrada\")"},
        {tnEntrada, "7102", false, 105, "rejeição 519"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.cfop) + " " + std::to_string(c.vNF));
        TNFe n;
        nota(n, c.tpNF, c.cfop, c.faturamentoDireto, c.vNF);
        const QString recusa = zel::fiscal::DivergenciaTotais(n);
        if (!c.recusa)
            EXPECT_TRUE(recusa.isEmpty()) << recusa.toStdString();
        else
            EXPECT_TRUE(recusa.contains(QString::fromUtf8(c.recusa))) << recusa.toStdString();
    }
}
