// Genuine notes of the published layout through the console's "Importação", on the real database:
// each note a supplier sends with elements the program's writer never writes (the technical notes'
// groups, the monophase fuel situations, the tax reform's groups) imports, its items are stored
// with the amounts written in it, and the note's text kept holds the groups no reader takes.
#include "importacao_fixture.h"

#include "support/notas_genuinas.h"

#include <QRegularExpression>

namespace importacao_genuinas {

class ImportacaoGenuinaTest : public ImportacaoFornecedorTest {
protected:
    void SetUp() override
    {
        ImportacaoFornecedorTest::SetUp();
        if (HasFatalFailure())
            return;
        form->SetTipoIntegracaoNF(tiImportacao);
    }

    // The fixture note as the supplier writes it, numbered so, not signed.
    QByteArray notaDoLeiauteAtual(int numero)
    {
        const QByteArray xml = xmlDoFornecedor(numero, [](TNFe& d) {
            d.infNFe.SetVersao(4.00); // the layout of this year's notes
            if (d.pag.Count() == 0) { // paid in cash, as most suppliers' notes say
                TpagCollectionItem& p = d.pag.Add();
                p.tPag = fpDinheiro;
                p.vPag = d.Total.ICMSTot.vNF;
            }
        });
        return xml.mid(xml.indexOf("<NFe"));
    }
};

// The values of the fields ("group/field") of each item as written in the note, in the items'
// order; empty when the group does not write the field.
QList<QStringList> Escritos(const QByteArray& xml, const QStringList& campos)
{
    QList<QStringList> r;
    const QString t = QString::fromUtf8(xml);
    for (qsizetype ini = t.indexOf(QLatin1String("<det ")); ini >= 0; ini = t.indexOf(QLatin1String("<det "), ini + 1)) {
        const QString det = t.mid(ini, t.indexOf(QLatin1String("</det>"), ini) - ini);
        QStringList v;
        for (const QString& c : campos) {
            const QString grupo = c.section(u'/', 0, 0), campo = c.section(u'/', 1);
            const QRegularExpression g(QStringLiteral("<%1>.*</%1>").arg(grupo));
            const QRegularExpression e(QStringLiteral("<%1>([^<]*)</%1>").arg(campo));
            v << e.match(g.match(det).captured(0)).captured(1);
        }
        r << v;
    }
    return r;
}

TEST_F(ImportacaoGenuinaTest, NotasGenuinasImportadasComOsValoresEscritos)
{
    int numero = 700;
    for (const zeltest::NotaGenuina& g : zeltest::NotasGenuinas()) {
        SCOPED_TRACE(g.nome);
        ++numero;
        const zeltest::NotaAutorizada a = zeltest::AutorizadaPeloFornecedor(g.acrescentar(notaDoLeiauteAtual(numero)));
        arquivoEscolhido = dir->file(a.chave + "-nfe.xml");
        gravar(arquivoEscolhido, a.xml);
        dialogs.clear();
        dialogs.answer(zel::ui::BtnYes);
        form->btnImportacao->click();
        ASSERT_EQ(dialogs.lastText().toStdString(), QStringLiteral("Nota(s) Fiscal(is) importada(s) com sucesso: \r%1")
                                                        .arg(numero, 9, 10, QLatin1Char('0'))
                                                        .toStdString());

        // The text the console keeps of the note: what no reader takes is in it, untouched.
        vorq::TNotasFiscais& notas = DMFiscal().VorqNFe.NotasFiscais();
        ASSERT_EQ(notas.Count(), 1);
        for (const QByteArray& guardado : g.guardados)
            EXPECT_TRUE(notas.Items(0).XMLOriginal().contains(guardado)) << guardado.toStdString();

        // Each item stored with the amounts written: quantity, unit price, value, ICMS (its
        // situation and amounts), PIS and COFINS.
        const int id = scalar("SELECT NFE_ID FROM NOTA_FISCAL WHERE NFE_NNF = :N",
                              {{"N", QStringLiteral("%1").arg(numero, 9, 10, QLatin1Char('0'))}})
                           .toInt();
        const QStringList campos = {"prod/qCom",  "prod/vUnCom", "prod/vProd",    "ICMS/vBC",
                                    "ICMS/vICMS", "PIS/vPIS",    "COFINS/vCOFINS"};
        const QList<QStringList> escritos = Escritos(a.xml, campos);
        ASSERT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL_ITEM WHERE NFI_NFE_ID = :I", {{"I", id}}).toInt(),
                  escritos.size());
        for (int i = 0; i < escritos.size(); ++i) {
            SCOPED_TRACE("item " + std::to_string(i + 1));
            const auto coluna = [&](const char* c) {
                return scalar(QStringLiteral("SELECT %1 FROM NOTA_FISCAL_ITEM WHERE NFI_NFE_ID = :I AND NFI_NITEM = :N")
                                  .arg(QLatin1String(c)),
                              {{"I", id}, {"N", i + 1}});
            };
            const char* colunas[] = {"NFI_QCOM", "NFI_VUNCOM", "NFI_VPROD", "NFI_ICMS_VBC", "NFI_ICMS_VICMS",
                                     "NFI_PIS_VPIS", "NFI_COFINS_VCOFINS"};
            for (int c = 0; c < campos.size(); ++c)
                EXPECT_DOUBLE_EQ(coluna(colunas[c]).toDouble(), escritos[i][c].toDouble()) << colunas[c];
            if (i == 0 && !g.cst.isEmpty())
                EXPECT_EQ(coluna("NFI_ICMS_CST").toString(), QString::fromLatin1(g.cst));
        }
    }
}

} // namespace importacao_genuinas
