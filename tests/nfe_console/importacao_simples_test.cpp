// A Simples Nacional supplier's purchase booked by the EFD guide: a genuine note of the published
// layout (CRT 1, one item per CSOSN: 101, 102, 201, 202, 500, 900), signed by the supplier, wrapped
// in the authority's protocol and imported through the console's "Importação", kept as written,
// then the month's EFD of a company under the normal regime and of one under the Simples Nacional.
// The guide writes an entry's situation from the declarant's view with the situation table's codes
// (never a CSOSN): goods whose ICMS was withheld by substitution 60, the others 90 (the 900 item of
// origin 2: 290); the normal-regime company takes the credit the note grants under the Simples
// Nacional (pCredSN on the item's value, vCredICMSSN) and no other (none of the 900 item's own
// vICMS of 18.00), the Simples Nacional company none; C190 groups by situation, CFOP and rate, and
// C100 and E110 carry the sums of the credits the summaries book.
#include "importacao_fixture.h"

#include "sped/efd/efd_sped_fiscal.h"
#include "sped/geracao/geracao_efd.h"
#include "../sped/escritor_verificacao.h"
#include "../sped/geracao_mes.h"

#include <QRegularExpression>

namespace importacao_simples {

// One item of the supplier's note as it writes it.
struct ItemSimples {
    TdcCSOSNIcms csosn;
    TdcOrigemMercadoria origem;
    double vProd;
    double pCredSN = 0, vCredICMSSN = 0;   // the credit the note grants
    double vBCST = 0, vICMSST = 0;         // the ICMS withheld by substitution
    double vBC = 0, vICMS = 0;             // the issuer's own ICMS (CSOSN 900)
};

const ItemSimples kItens[] = {
    {csosn101, oeNacional, 200, 2.56, 5.12},
    {csosn102, oeNacional, 50},
    {csosn201, oeNacional, 100, 2.56, 2.56, 140, 7.20},
    {csosn202, oeNacional, 100, 0, 0, 140, 7.20},
    {csosn500, oeNacional, 80},
    {csosn900, oeEstrangeiraAdquiridaBrasil, 100, 4.65, 4.65, 0, 0, 100, 18},
};

class ImportacaoSimplesTest : public ImportacaoFornecedorTest {
protected:
    // The supplier's note (number 971 of March 2024), its totals by the layout's rule, unsigned.
    QByteArray nota()
    {
        for (int n = 2; n <= int(std::size(kItens)); ++n)
            itemBens(n, 1, n);
        QByteArray xml = xmlDoFornecedor(971, [](TNFe& d) {
            d.infNFe.SetVersao(4.00);
            d.Emit.CRT = crtSimplesNacional;
            TICMSTot& t = d.Total.ICMSTot;
            t = TICMSTot();
            for (int i = 0; i < d.Det.Count(); ++i) {
                const ItemSimples& c = kItens[i];
                TProd& p = d.Det[i].Prod;
                p.qCom = p.qTrib = 1;
                p.vProd = p.vUnCom = p.vUnTrib = c.vProd;
                TImposto& m = d.Det[i].Imposto;
                m.ICMS = TICMS();
                m.ICMS.orig = c.origem;
                m.ICMS.CSOSN = c.csosn;
                m.ICMS.pCredSN = c.pCredSN;
                m.ICMS.vCredICMSSN = c.vCredICMSSN;
                if (c.vICMSST > 0) {
                    m.ICMS.modBCST = dbisMargemValorAgregado;
                    m.ICMS.pMVAST = 40;
                    m.ICMS.vBCST = c.vBCST;
                    m.ICMS.pICMSST = 18;
                    m.ICMS.vICMSST = c.vICMSST;
                }
                if (c.vICMS > 0) {
                    m.ICMS.modBC = dbiValorOperacao;
                    m.ICMS.vBC = c.vBC;
                    m.ICMS.pICMS = 18;
                    m.ICMS.vICMS = c.vICMS;
                }
                t.vProd += c.vProd;
                t.vBC += c.vBC;
                t.vICMS += c.vICMS;
                t.vBCST += c.vBCST;
                t.vST += c.vICMSST;
                t.vPIS += m.PIS.vPIS;
                t.vCOFINS += m.COFINS.vCOFINS;
            }
            t.vNF = t.vProd + t.vST;
            d.pag.Clear();
            TpagCollectionItem& p = d.pag.Add();
            p.tPag = fpDinheiro;
            p.vPag = t.vNF;
        });
        return xml.mid(xml.indexOf("<NFe"));
    }
};

TEST_F(ImportacaoSimplesTest, CompraDeFornecedorDoSimplesEscrituradaPeloGuia)
{
    const QByteArray escrita = nota();
    ASSERT_TRUE(escrita.contains("<CRT>1</CRT>") && escrita.contains("<ICMSSN900>") &&
                escrita.contains("<vCredICMSSN>5.12</vCredICMSSN>"));
    const zeltest::NotaAutorizada a = zeltest::AutorizadaPeloFornecedor(escrita);
    arquivoEscolhido = dir->file(a.chave + "-nfe.xml");
    gravar(arquivoEscolhido, a.xml);
    dialogs.answer(zel::ui::BtnYes);
    form->btnImportacao->click();
    const int id = scalar("SELECT NFE_ID FROM NOTA_FISCAL WHERE NFE_NNF = '000000971'").toInt();
    ASSERT_GT(id, 0) << dialogs.lastText().toStdString();
    // Kept as the supplier wrote it: its regime, CSOSN, own ICMS and the credit it grants.
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT_WS('/', NFI_CRT, NFI_ICMS_CSOSN, COALESCE(NFI_ICMS_CST, '-'), "
                     "COALESCE(ROUND(NFI_ICMS_VICMS, 2), '-'), COALESCE(ROUND(NFI_ICMS_VCREDICMSSN, 2), '-')) "
                     "ORDER BY NFI_NITEM SEPARATOR ' ') FROM NOTA_FISCAL_ITEM WHERE NFI_NFE_ID = :I",
                     {{"I", id}})
                  .toString()
                  .toStdString(),
              "1/101/-/-/5.12 1/102/-/-/- 1/201/-/-/2.56 1/202/-/-/- 1/500/-/-/- 1/900/-/18.00/4.65");
    exec("UPDATE NOTA_FISCAL SET NFE_STATUS = 'F' WHERE NFE_ID = :I", {{"I", id}});

    // Per company regime: each item's C170 (situation, base, rate, ICMS), the note's C190, C100's
    // ICMS base and tax, and E110's credits.
    const struct {
        int crt;
        QStringList c170;
        QStringList c190;
        const char* c100;
        const char* creditos;
    } casos[] = {
        {3,
         {"090|200,00|2,56|5,12", "090|0,00|0,00|0,00", "060|0,00|0,00|0,00", "060|0,00|0,00|0,00",
          "060|0,00|0,00|0,00", "290|100,00|4,65|4,65"},
         {"|C190|060|1102|0,00|294,40|0,00|0,00|280,00|14,40|0,00|0,00||",
          "|C190|090|1102|0,00|50,00|0,00|0,00|0,00|0,00|0,00|0,00||",
          "|C190|090|1102|2,56|200,00|200,00|5,12|0,00|0,00|0,00|0,00||",
          "|C190|290|1102|4,65|100,00|100,00|4,65|0,00|0,00|0,00|0,00||"},
         "300,00|9,77", "9,77"},
        {1,
         {"090|0,00|0,00|0,00", "090|0,00|0,00|0,00", "060|0,00|0,00|0,00", "060|0,00|0,00|0,00",
          "060|0,00|0,00|0,00", "290|0,00|0,00|0,00"},
         {"|C190|060|1102|0,00|294,40|0,00|0,00|280,00|14,40|0,00|0,00||",
          "|C190|090|1102|0,00|250,00|0,00|0,00|0,00|0,00|0,00|0,00||",
          "|C190|290|1102|0,00|100,00|0,00|0,00|0,00|0,00|0,00|0,00||"},
         "0,00|0,00", "0,00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.crt);
        exec("UPDATE empresa SET EMP_CRT = :C WHERE id = 1", {{"C", c.crt}});
        TGeracaoEFD g;
        const QStringList l = efd_teste::LinhasEFD(
            efd_teste::GerarMes(g, dir->path(), QStringLiteral("simples%1.txt").arg(c.crt), 2024, 3));
        QStringList c170;
        for (const QString& i : l.filter(QRegularExpression("^\\|C170\\|"))) {
            const QStringList f = efd_teste::CamposEFD(i);
            c170 << QStringList{f.value(9), f.value(12), f.value(13), f.value(14)}.join(QLatin1Char('|'));
        }
        EXPECT_EQ(c170, c.c170) << l.join('\n').toStdString();
        EXPECT_EQ(l.filter(QRegularExpression("^\\|C190\\|")), c.c190);
        const QStringList c100 = l.filter(QRegularExpression("^\\|C100\\|0\\|"));
        ASSERT_EQ(c100.size(), 1);
        const QStringList d = efd_teste::CamposEFD(c100[0]);
        EXPECT_EQ(d.value(11), "644,40");   // VL_DOC: the note's vNF
        EXPECT_EQ(d.value(20) + '|' + d.value(21), QLatin1String(c.c100)) << c100[0].toStdString();
        EXPECT_EQ(d.value(23), "14,40");    // VL_ICMS_ST, as written
        EXPECT_EQ(efd_teste::CamposEFD(l.filter(QRegularExpression("^\\|E110\\|")).value(0)).value(5),
                  QLatin1String(c.creditos));
    }
}

} // namespace importacao_simples
