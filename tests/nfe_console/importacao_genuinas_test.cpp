// Genuine notes of the published layout through the console's "Importação", on the real database:
// each note a supplier sends with elements the program's writer never writes (the technical notes'
// groups, the monophase fuel situations, the tax reform's groups) imports, its items are stored
// with the amounts written in it, the note's text kept holds the groups no reader takes, and the
// month's EFD files it with its C100 the sum of its C190.
#include "importacao_fixture.h"

#include "support/notas_genuinas.h"

#include "fiscal_toolkit/xml/chave_acesso.h"

#include <QRegularExpression>

namespace importacao_genuinas {

class ImportacaoGenuinaTest : public ImportacaoFornecedorTest {
protected:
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

        // Booked, the month's EFD files it with C100's ICMS, ICMS ST and IPI the sums of its
        // C190's, the monophase situations' (no ICMS of the operation) among them.
        exec("UPDATE NOTA_FISCAL SET NFE_STATUS = 'F' WHERE NFE_ID = :I", {{"I", id}});
        NoC100DaNota(numero, scalar("SELECT NFE_DATA_REGISTRO FROM NOTA_FISCAL WHERE NFE_ID = :I", {{"I", id}}).toDate(),
                     EsperarC100SomaDosC190);
    }
}

// A supplier opened since July 2026 carries a CNPJ with letters (12.ABC.345/01DE-35) in its note,
// in the note's key and in its certificate: the note passes the door, the registered supplier is
// found by that CNPJ and the note is stored under its key as written, letters and all. The same note
// with the CNPJ in lower case, or a key whose digit does not hold, is refused and nothing is stored.
TEST_F(ImportacaoGenuinaTest, NotaDeFornecedorComCNPJAlfanumericoImportadaComAsLetras)
{
    exec("INSERT INTO clientes_fornecedores_colaboradores (id, tipo_cadastro, tipo_pessoa, nome, empresa, "
         "cnpj_cpf, endereco1, id_cidade1, id_pais1, end_nfe) VALUES "
         "(21, 'fornecedor', 'Jurídica', 'Fornecedor A', 'Fornecedor A Ltda', '12.ABC.345/01DE-35', 'Rua A', 1, 1, "
         "'Endereço 1')");
    const struct {
        const char* nome;
        QByteArray cnpjEmit; // the CNPJ written in emit
        int desvioDV;     // added to the key's check digit (and cDV)
        bool idMinusculo; // the key in the Id in lower case
        const char* recusa; // what the refusal says; null: imported
    } casos[] = {
        {"CNPJ em minúsculas no emitente", "12abc34501de35", 0, false,
         "tem o valor \"12abc34501de35\", que não é um CNPJ"},
        {"dígito da chave errado", "12ABC34501DE35", 1, false, "cujo dígito verificador não confere"},
        {"chave em minúsculas", "12ABC34501DE35", 0, true, "cujo dígito verificador não confere"},
        {"genuína", "12ABC34501DE35", 0, false, nullptr},
    };
    int numero = 800;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ++numero;
        QByteArray nfe = notaDoLeiauteAtual(numero);
        // The supplier's CNPJ in emit and in the key (positions 7 to 20), with the key's digit and
        // cDV worked out again.
        nfe.replace("<CNPJ>44555666000181</CNPJ>", "<CNPJ>" + c.cnpjEmit + "</CNPJ>");
        const qsizetype id = nfe.indexOf("Id=\"NFe") + 7;
        QString chave = QString::fromLatin1(nfe.mid(id, 44));
        chave.replace(6, 14, QStringLiteral("12ABC34501DE35"));
        int dv = -1;
        ASSERT_TRUE(vorq::CalcularDigitoChave(dv, chave.left(43)));
        dv = (dv + c.desvioDV) % 10;
        chave = chave.left(43) + QString::number(dv);
        nfe.replace(id, 44, (c.idMinusculo ? chave.toLower() : chave).toLatin1());
        static const QRegularExpression cdv("<cDV>[0-9]</cDV>");
        nfe = QString::fromUtf8(nfe).replace(cdv, QStringLiteral("<cDV>%1</cDV>").arg(dv)).toUtf8();

        const zeltest::NotaAutorizada a = zeltest::AutorizadaPeloFornecedor(
            nfe, QStringLiteral("135260000000001"), zeltest::certificadosTeste().fornecedorAlfanumerico.pfx);
        arquivoEscolhido = dir->file(QStringLiteral("nota-%1.xml").arg(numero));
        gravar(arquivoEscolhido, a.xml);
        dialogs.clear();
        dialogs.answer(zel::ui::BtnYes);
        form->btnImportacao->click();
        const QString sucesso = QStringLiteral("Nota(s) Fiscal(is) importada(s) com sucesso: \r%1")
                                    .arg(numero, 9, 10, QLatin1Char('0'));
        const QVariantMap n = {{"N", QStringLiteral("%1").arg(numero, 9, 10, QLatin1Char('0'))}};
        if (c.recusa) {
            EXPECT_TRUE(dialogs.lastText().contains(QString::fromUtf8(c.recusa))) << dialogs.lastText().toStdString();
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL WHERE NFE_NNF = :N", n).toInt(), 0);
            continue;
        }
        ASSERT_EQ(a.chave, chave);
        ASSERT_EQ(dialogs.lastText().toStdString(), sucesso.toStdString());
        EXPECT_EQ(scalar("SELECT NFE_CHAVE FROM NOTA_FISCAL WHERE NFE_NNF = :N", n).toString(), chave);
        EXPECT_EQ(scalar("SELECT NFE_PRT_ID FROM NOTA_FISCAL WHERE NFE_NNF = :N", n).toInt(), 21);
    }
}

} // namespace importacao_genuinas
