// One note of items with half cents (2.675, 1.005 and 10.045, stored with four places) followed
// through every part of the program that shows or files its amounts: its NF-e, the instalment
// "Gerar Financeiro" proposes, the DANFE, the notes report and the EFD's C100, C170 and C190.
// Each carries the cents the NF-e writes: the items' 2.68, 1.01 and 10.05 and their sum 13.74
// (the four-place sum, 13.725, would be 13.73 or, read back as a double, 13.72).
#include "meios_centavos_fixture.h"
#include "../platform_report/ferramentas.h"

#include "financial/forms/frm_caixa_update_conta.h"
#include "fiscal_toolkit/xml/gerador.h"
#include "nfe_model/nfe_writer.h"
#include "nfe_services/danfe/danfe_rl_retrato.h"
#include "nfe_services/danfe/vorq_nfe_danfe_rl.h"
#include "platform/report/documento.h"
#include "reports/listagens/listagem_fiscal.h"
#include "sped/efd/efd_bloco_c.h"
#include "sped/efd/efd_sped_fiscal.h"
#include "sped/geracao/geracao_bloco_c.h"

#include <QLineEdit>

namespace {

class NotaMeiosCentavosTest : public NotaMeiosCentavosFixture {
protected:

    // The fields of the lines of one record type (the record's name at 1).
    static QList<QStringList> registros(const QStringList& linhas, const QString& reg)
    {
        QList<QStringList> r;
        for (const QString& l : linhas)
            if (l.startsWith(QLatin1Char('|') + reg + QLatin1Char('|')))
                r << l.split(QLatin1Char('|'));
        return r;
    }

    const QStringList itens = {"2,68", "1,01", "10,05"};
};

} // namespace

TEST_F(NotaMeiosCentavosTest, EveryPartOfTheProgramCarriesTheCentsTheNFeWrites)
{
    // 1. The NF-e: the items at cents and the totals as their sums.
    TNFe nfe;
    MontarNFe(nfe, 1, {});
    QString xml;
    {
        TNFeW w(nfe);
        w.GerarXml();
        xml = w.Gerador().ArquivoFormatoXML;
    }
    EXPECT_EQ(TextosDosElementos(xml, "vProd"), QStringList({"2.68", "1.01", "10.05", "13.74"}));
    EXPECT_EQ(TextosDosElementos(xml, "vICMS"), QStringList({"2.68", "1.01", "10.05", "13.74"}));
    EXPECT_EQ(TextosDosElementos(xml, "vNF"), QStringList{"13.74"});

    // 2. The DANFE of that document.
    {
        vorq::TVorqNFeDANFeRL danfe;
        vorq::TfrlDANFeRLRetrato f;
        danfe.CopiarOpcoes(f, &nfe);
        f.FDANFe = &danfe;
        f.Preparar();
        const auto& t = f.Textos();
        EXPECT_EQ(t.vNF, "13,74");
        EXPECT_EQ(t.vProd, "13,74");
        EXPECT_EQ(t.vICMS, "13,74");
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(f.LinhaItem(i).vICMS, itens[i]) << i;
    }

    // 3. "Gerar Financeiro" proposes one instalment of the note's total.
    QString total, parcela;
    TfrmManutencaoNotaFiscal::ExibirFinanceiro() = [&](QDialog& d, bool) {
        auto& c = dynamic_cast<TFrm_Caixa_Update_Conta&>(d);
        total = c.Edt_Total->text();
        parcela = c.Edt_ValorParcela->text();
    };
    gerarFinanceiroNoEditor();
    EXPECT_EQ(total, "13,74");
    EXPECT_EQ(parcela, "13,74");
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();

    // 4. Authorised, and a purchase of the same three items beside it (block C lists a purchase's
    //    items): the notes report and the month's EFD.
    nota1("NFE_STATUS = 'F', NFE_DATA_REGISTRO = '2024-03-15', "
          "NFE_CHAVE = '35240311222333000181550010000001231482135770'");
    exec("INSERT INTO NOTA_FISCAL (NFE_ID, NFE_STATUS, NFE_TPNF, NFE_PRT_ID, NFE_CFOP, NFE_MOD, NFE_SERIE, NFE_NNF, "
         "NFE_DEMI, NFE_DSAIENT, NFE_DATA_REGISTRO, NFE_FINNFE, NFE_INDPAG, NFE_TPEMIS, NFE_TRANSP_MODFRETE, NFE_CHAVE) "
         "VALUES (2, 'F', 2, 10, 5102, '55', '1', '000005001', '2024-03-14', '2024-03-15', '2024-03-15', 1, 1, 1, 9, "
         "'35240311222333000181550010000050011000000017')");
    itensMeiosCentavos(2, 11);

    relatorios::listagens::CriteriosNotaFiscal criterios;
    criterios.exibirItens = true;
    const QString pdf = dir->file("notas.pdf");
    zel::report::salvaPdf(relatorios::listagens::ImprimirNotaFiscal(criterios), pdf);
    const QString texto = zeltest::relatorio::paginasTexto(pdf).join(QLatin1Char('\n'));
    const QStringList linhasRelatorio = texto.split(QLatin1Char('\n'));
    for (const QString& numero : {QStringLiteral("000000123"), QStringLiteral("000005001")}) {
        const auto nota = std::find_if(linhasRelatorio.begin(), linhasRelatorio.end(),
                                       [&](const QString& l) { return l.contains(numero); });
        ASSERT_NE(nota, linhasRelatorio.end()) << numero.toStdString() << "\n" << texto.toStdString();
        // ICMS and total of the note.
        EXPECT_EQ(nota->simplified().split(' ').filter("13,74").size(), 2) << nota->toStdString();
    }
    // Each item's ICMS and total (the seventh field from the end and the last), in both notes.
    QStringList icmsETotal;
    for (const QString& l : linhasRelatorio)
        if (l.contains(QStringLiteral("Parafuso"))) {
            const QStringList campos = l.simplified().split(QLatin1Char(' '));
            icmsETotal << campos.value(campos.size() - 7) + QLatin1Char('/') + campos.value(campos.size() - 1);
        }
    QStringList esperados;
    for (const QString& v : itens)
        esperados << v + QLatin1Char('/') + v;
    EXPECT_EQ(icmsETotal, esperados + esperados) << texto.toStdString();
    // The report's grand totals of the two notes: ICMS and total.
    EXPECT_EQ(texto.count(QStringLiteral("R$ 27,48")), 2) << texto.toStdString();

    TVorqSPEDFiscal sped;
    TParametrosGeracao p;
    p.DataInicial = QDate(2024, 3, 1);
    p.DataFinal = QDate(2024, 3, 31);
    p.Perfil = QStringLiteral("A");
    GerarBlocoC(sped, p);
    TBloco_C& c = sped.Bloco_C();
    c.Delimitador = QStringLiteral("|");
    c.TrimString = true;
    c.CurMascara = QStringLiteral("#0.00");
    c.DT_INI = p.DataInicial;
    c.DT_FIN = p.DataFinal;
    c.WriteRegistroC001();
    c.WriteRegistroC990();
    const QList<QStringList> c100 = registros(c.Conteudo, "C100");
    ASSERT_EQ(c100.size(), 2) << c.Conteudo.join('\n').toStdString();
    for (const QStringList& r : c100) {
        // VL_DOC, VL_MERC, VL_BC_ICMS, VL_ICMS, VL_PIS, VL_COFINS.
        for (int campo : {12, 16, 21, 22, 26, 27})
            EXPECT_EQ(r.value(campo), "13,74") << campo << ": " << r.join('|').toStdString();
    }
    const QList<QStringList> c190 = registros(c.Conteudo, "C190");
    ASSERT_EQ(c190.size(), 2);
    for (const QStringList& r : c190) {
        // VL_OPR, VL_BC_ICMS, VL_ICMS.
        for (int campo : {5, 6, 7})
            EXPECT_EQ(r.value(campo), "13,74") << campo << ": " << r.join('|').toStdString();
    }
    const QList<QStringList> c170 = registros(c.Conteudo, "C170");
    ASSERT_EQ(c170.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // VL_ITEM, VL_BC_ICMS, VL_ICMS.
        for (int campo : {7, 13, 15})
            EXPECT_EQ(c170[i].value(campo), itens[i]) << campo << ": " << c170[i].join('|').toStdString();
    }
}
