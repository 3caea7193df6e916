// The document built from the note goes through the NF-e model's writer and the component's
// signature as the NF-e service suite checks them: no writer alert, a signature xmlsec1 accepts,
// and the key the note stores.
#include "montar_nfe_fixture.h"

#include "nfe_services/danfe/danfe_rl_retrato.h"
#include "nfe_services/danfe/vorq_nfe_danfe_rl.h"
#include "nfe_services/notas_fiscais.h"
#include "nfe_services/vorq_nfe.h"
#include "tests/nfe_services/nfe_services_fixture.h"

#include <algorithm>

using namespace vorq;

class MontarNFeXmlTest : public MontarNFeTest {
protected:
    void SetUp() override
    {
        MontarNFeTest::SetUp();
        pasta = std::make_unique<zeltest::TempDir>();
        comp = nfetest::CriarComponente(*pasta);
        exec("INSERT INTO IBPT (IBPT_NCM, IBPT_UF, IBPT_ALIQ_FED_NACIONAL, IBPT_ALIQ_ESTADUAL, IBPT_ALIQ_MUNICIPAL) "
             "VALUES ('73181500', 'SP', 4.2, 18, 0)");
        exec("UPDATE PARAMETRO_NOTA_FISCAL SET PNF_TIPO_VALOR_TOTAL_TRIBUTOS = 'D'");
        exec("INSERT INTO contas_pagar_receber (id, CPR_NFE_ID) VALUES (1, 1)");
        exec("INSERT INTO contas_pagar_receber_parcelas (id_contas_pagar_receber, numero, vencimento, valor) VALUES "
             "(1, 1, '2024-04-15', 50), (1, 2, '2024-05-15', 50)");
        // The note's own key, as the note editor stores it.
        exec("UPDATE NOTA_FISCAL SET NFE_CHAVE = :CHAVE WHERE NFE_ID = 1", {{"CHAVE", chaveEsperada()}});
    }

    static QString chaveEsperada();

    NotaFiscal& Montada()
    {
        comp->NotasFiscais().Clear();
        MontarNFe(comp->NotasFiscais(), 1, {1, 0});
        return comp->NotasFiscais().Items(0);
    }

    void AssinarEConferir(NotaFiscal& nf)
    {
        nf.GerarXML();
        EXPECT_TRUE(nf.Alertas().isEmpty()) << nf.Alertas().toStdString();
        nf.Assinar();
        const QByteArray xml = nf.XMLAssinado();
        QByteArray err;
        EXPECT_EQ(nfetest::VerificarComXmlsec1(*pasta, xml, &err), 0) << err.toStdString();
        EXPECT_TRUE(nf.VerificarAssinatura()) << nf.ErroValidacao().toStdString();
        // No published schema in the folder: the program's own structure check accepts it.
        EXPECT_NO_THROW(nf.Validar()) << nf.ErroValidacaoCompleto().toStdString();
    }

    std::unique_ptr<zeltest::TempDir> pasta;
    std::unique_ptr<TVorqNFe> comp;
};

#include "fiscal/chave_acesso_nf.h"

QString MontarNFeXmlTest::chaveEsperada()
{
    zel::fiscal::DadosChaveNF d;
    d.CodigoUF = 35;
    d.Emissao = QDate(2024, 3, 15);
    d.CNPJ = QStringLiteral("11222333000181");
    d.Modelo = QStringLiteral("55");
    d.Serie = QStringLiteral("1");
    d.Numero = QStringLiteral("000000123");
    d.TipoEmissao = 1;
    d.CodigoNumerico = 48213577;
    return zel::fiscal::MontarChaveAcessoNF(d);
}

TEST_F(MontarNFeXmlTest, NotaDoRegimeNormalAssinaEConfere)
{
    itemBens(2, 1, 2, {{"NFI_ICMS_CST", "20"}, {"NFI_ICMS_PREDBC", 10.0}, {"NFI_ICMS_VBC", 90.0}, {"NFI_ICMS_VICMS", 16.2},
                       {"NFI_IPI_CST", "50"}, {"NFI_IPI_CENQ", "999"}, {"NFI_IPI_VBC", 100.0},
                       {"NFI_IPI_PIPI", 5.0}, {"NFI_IPI_VIPI", 5.0}});
    NotaFiscal& nf = Montada();
    AssinarEConferir(nf);
    const QByteArray xml = nf.XMLAssinado();
    EXPECT_EQ(nf.NFe().infNFe.ID, "NFe" + chaveEsperada());
    EXPECT_TRUE(xml.contains(("Id=\"NFe" + chaveEsperada() + "\"").toUtf8()));
    EXPECT_TRUE(xml.contains("<cNF>48213577</cNF>"));
    EXPECT_TRUE(xml.contains("<nNF>123</nNF>"));
    EXPECT_TRUE(xml.contains("<tpAmb>2</tpAmb>"));
    EXPECT_TRUE(xml.contains("<natOp>Venda de mercadoria</natOp>"));
    EXPECT_TRUE(xml.contains("<ICMS00>"));
    EXPECT_TRUE(xml.contains("<ICMS20>"));
    EXPECT_TRUE(xml.contains("<IPITrib>"));
    EXPECT_TRUE(xml.contains("<PISAliq>"));
    EXPECT_TRUE(xml.contains("<nDup>000000123.1</nDup>"));
    EXPECT_TRUE(xml.contains("Fonte: IBPT"));
    // Items before totals, totals before transport, transport before billing and the texts.
    EXPECT_LT(xml.indexOf("<det nItem=\"2\">"), xml.indexOf("<total>"));
    EXPECT_LT(xml.indexOf("<total>"), xml.indexOf("<transp>"));
    EXPECT_LT(xml.indexOf("<transp>"), xml.indexOf("<infAdic>"));
}

TEST_F(MontarNFeXmlTest, NotaDoSimplesComPartilhaAssinaEConfere)
{
    exec("UPDATE empresa SET EMP_CRT = 1 WHERE id = 1");
    exec("UPDATE NOTA_FISCAL_ITEM SET NFI_CRT = 1, NFI_ICMS_CSOSN = '101', NFI_ICMS_PCREDSN = 2.5, "
         "NFI_ICMS_VCREDICMSSN = 2.5 WHERE NFI_ID = 1");
    NotaFiscal& nf = Montada();
    AssinarEConferir(nf);
    const QByteArray xml = nf.XMLAssinado();
    EXPECT_TRUE(xml.contains("<ICMSSN101>"));
    EXPECT_TRUE(xml.contains("<CRT>1</CRT>"));
    EXPECT_TRUE(xml.contains("carrespondente"));

    // Regime normal with the sharing variant: CST 10 in the ICMSPart group.
    exec("UPDATE empresa SET EMP_CRT = 3 WHERE id = 1");
    exec("UPDATE NOTA_FISCAL_ITEM SET NFI_CRT = 3, NFI_ICMS_CST = '11', NFI_ICMS_MODBCST = 4, NFI_ICMS_VBCST = 120, "
         "NFI_ICMS_PICMSST = 18, NFI_ICMS_VICMSST = 3.6, NFI_ICMS_PBCOP = 100, NFI_ICMS_UFST = 'MG' WHERE NFI_ID = 1");
    NotaFiscal& part = Montada();
    AssinarEConferir(part);
    EXPECT_TRUE(part.XMLAssinado().contains("<ICMSPart>"));
    EXPECT_TRUE(part.XMLAssinado().contains("<UFST>MG</UFST>"));
}

// The text typed in the note and the sentences the system adds stay apart: each an entry of its
// own in the XML and a line of its own on the DANFE read from it.
TEST_F(MontarNFeXmlTest, TextoDigitadoSeparadoDasFrasesNoXMLENoDANFE)
{
    exec("UPDATE empresa SET EMP_CRT = 1 WHERE id = 1");
    exec("UPDATE NOTA_FISCAL_ITEM SET NFI_CRT = 1, NFI_ICMS_CSOSN = '102' WHERE NFI_ID = 1");
    nota1("NFE_NFCPL = 'Entregar pela manhã'");
    NotaFiscal& nf = Montada();
    AssinarEConferir(nf);
    const QByteArray xml = nf.XMLAssinado();
    const qsizetype i = xml.indexOf("<infCpl>") + 8;
    const QStringList entradas = QString::fromUtf8(xml.mid(i, xml.indexOf("</infCpl>") - i)).split(QLatin1Char(';'));
    ASSERT_EQ(entradas.size(), 3) << xml.mid(i, 400).toStdString();
    // As typed (its accent as the writer's options leave it), and nothing after it.
    EXPECT_TRUE(entradas[0].startsWith("Entregar pela manh") && entradas[0].size() == 19) << entradas[0].toStdString();
    EXPECT_TRUE(entradas[1].startsWith("Valor aprox. dos trib.:")) << entradas[1].toStdString();
    EXPECT_TRUE(entradas[2].startsWith("Documento emitido por ME ou EPP")) << entradas[2].toStdString();

    comp->NotasFiscais().Clear();
    ASSERT_TRUE(comp->NotasFiscais().LoadFromString(QString::fromUtf8(xml), false));
    TVorqNFeDANFeRL danfe;
    TfrlDANFeRLRetrato f;
    danfe.CopiarOpcoes(f, &comp->NotasFiscais().Items(0).NFe());
    f.FDANFe = &danfe;
    f.Preparar();
    const QStringList linhas = f.Textos().InformacoesComplementares.split(QLatin1Char('\n'));
    EXPECT_TRUE(linhas.contains(entradas[0])) << linhas.join(" | ").toStdString();
    EXPECT_TRUE(std::any_of(linhas.begin(), linhas.end(), [](const QString& l) {
        return l.startsWith("Documento emitido por ME ou EPP");
    })) << linhas.join(" | ").toStdString();
}

namespace {

QStringList Valores(const QByteArray& xml, const QString& tag)
{
    return TextosDosElementos(QString::fromUtf8(xml), tag);
}

} // namespace

// Items of half cents, stored with four places: every money element of an item is written with
// the same rounding, and each total is the sum of its items as written (the authority refuses a
// vProd total that is not the sum of the items' vProd).
TEST_F(MontarNFeXmlTest, MeiosCentavosDosItensSomamNosTotaisComoEscritos)
{
    itensMeiosCentavos();
    NotaFiscal& nf = Montada();
    AssinarEConferir(nf);
    const QByteArray xml = nf.XMLAssinado();
    const QStringList itens = {"2.68", "1.01", "10.05"};
    const QString total = QStringLiteral("13.74");
    EXPECT_EQ(Valores(xml, "vProd"), itens + QStringList{total});
    for (const char* tag : {"vICMS", "vPIS", "vCOFINS"})
        EXPECT_EQ(Valores(xml, tag), itens + QStringList{total}) << tag;
    // vBC of the ICMS, PIS and COFINS groups of each item, then the ICMS total's.
    EXPECT_EQ(Valores(xml, "vBC"), QStringList({"2.68", "2.68", "2.68", "1.01", "1.01", "1.01", "10.05", "10.05",
                                                "10.05", "13.74"}));
    EXPECT_EQ(Valores(xml, "vNF"), QStringList{total});
    // The approximate taxes too: the total is the sum of the items' as written.
    const QStringList tributos = Valores(xml, "vTotTrib");
    ASSERT_EQ(tributos.size(), 4);
    auto centavos = [](const QString& t) { return qRound64(t.toDouble() * 100); };
    EXPECT_EQ(centavos(tributos[0]) + centavos(tributos[1]) + centavos(tributos[2]), centavos(tributos[3]));
    // The model agrees with what was written.
    const TNFe& n = nf.NFe();
    EXPECT_EQ(n.Det[0].Prod.vProd.Valor().Unidades(), 26800);
    EXPECT_EQ(n.Total.ICMSTot.vProd.Valor().Unidades(), 137400);
}

class MontarNFeServicoTest : public MontarNFeXmlTest {
protected:
    // The layout the console transmits in.
    void SetUp() override
    {
        MontarNFeXmlTest::SetUp();
        comp->ConfiguracoesNFe().Geral().SetVersaoDF(ve310);
    }
    // A service item of 80.00 beside the fixture's goods: NCM "00", its ISSQN group at 5 %, PIS
    // and COFINS on its value.
    static void servico(int id, int nitem, const QVariantMap& mais = {})
    {
        QVariantMap p = {{"NFI_NCM", "00"},           {"NFI_TIPO_TRIBUTACAO", 1},  {"NFI_QCOM", 1},
                         {"NFI_UTRIB", "UN"},         {"NFI_CEAN", "SEM GTIN"},    {"NFI_CEANTRIB", "SEM GTIN"},
                         {"NFI_QTRIB", 1},            {"NFI_VUNCOM", 80.0},        {"NFI_VUNTRIB", 80.0},
                         {"NFI_VPROD", 80.0},         {"NFI_ISSQN_VBC", 80.0},     {"NFI_ISSQN_VALIQ", 5.0},
                         {"NFI_ISSQN_VISSQN", 4.0},   {"NFI_ISSQN_CMUNFG", 3509502}, {"NFI_ISSQN_CLISTSERV", "1401"},
                         {"NFI_ISSQN_INDISS", 1},     {"NFI_ISSQN_INDINCENTIVO", 2}, {"NFI_PIS_CST", "01"},
                         {"NFI_PIS_VBC", 80.0},       {"NFI_PIS_PPIS", 1.65},      {"NFI_PIS_VPIS", 1.32},
                         {"NFI_COFINS_CST", "01"},    {"NFI_COFINS_VBC", 80.0},    {"NFI_COFINS_PCOFINS", 7.6},
                         {"NFI_COFINS_VCOFINS", 6.08}};
        for (auto it = mais.cbegin(); it != mais.cend(); ++it)
            p.insert(it.key(), it.value());
        item(id, 1, nitem, 3, p);
        nota1("NFE_DCOMPET = '2024-03-15'");
    }
};

// Goods of 100.00 and a service of 80.00 with an ISSQN of 4.00: the service's value is vServ, no
// product, and the note total adds it (not its ISSQN), as the program's own rules and the
// authority's add up a note; so the program accepts the note its console writes.
TEST_F(MontarNFeServicoTest, NotaComServicoSomaOValorDoServicoComoAsRegrasDoPrograma)
{
    servico(2, 2);
    NotaFiscal& nf = Montada();
    AssinarEConferir(nf);
    const QByteArray xml = nf.XMLAssinado();
    EXPECT_EQ(Valores(xml, "vProd"), QStringList({"100.00", "80.00", "100.00"}));
    EXPECT_EQ(Valores(xml, "vServ"), QStringList{"80.00"});
    EXPECT_EQ(Valores(xml, "vISS"), QStringList{"4.00"});
    EXPECT_EQ(Valores(xml, "vNF"), QStringList{"180.00"});
    EXPECT_TRUE(nf.ValidarRegrasdeNegocios()) << nf.ErroRegrasdeNegocios().toStdString();
}

// Goods of 100.00 (PIS 1.65, COFINS 7.60) and a service of 80.00 (PIS 1.32, COFINS 6.08) in one
// note: ICMSTot carries the goods' PIS and COFINS and ISSQNtot the service's; vServ is the
// service's value whatever its ISSQN deduction; a service is the item with the ISSQN group,
// whatever its NCM reads. The program's own rules accept each note and the DANFE shows the same.
TEST_F(MontarNFeServicoTest, BensEServicoNosTotaisNasRegrasENoDanfe)
{
    const struct {
        const char* nome;
        QVariantMap servico;
        const char* vBCISS;
    } casos[] = {
        {"no deduction", {}, "80,00"},
        {"a deduction of 10.00",
         {{"NFI_ISSQN_VDEDUCAO", 10.0}, {"NFI_ISSQN_VBC", 70.0}, {"NFI_ISSQN_VISSQN", 3.5}}, "70,00"},
        {"a service with a full NCM", {{"NFI_NCM", "99999999"}}, "80,00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        exec("DELETE FROM NOTA_FISCAL_ITEM WHERE NFI_ID = 2");
        servico(2, 2, c.servico);
        NotaFiscal& nf = Montada();
        AssinarEConferir(nf);
        const QByteArray xml = nf.XMLAssinado();
        // The items' groups, then ICMSTot's total and ISSQNtot's.
        EXPECT_EQ(Valores(xml, "vPIS"), QStringList({"1.65", "1.32", "1.65", "1.32"}));
        EXPECT_EQ(Valores(xml, "vCOFINS"), QStringList({"7.60", "6.08", "7.60", "6.08"}));
        EXPECT_EQ(Valores(xml, "vServ"), QStringList{"80.00"});
        EXPECT_EQ(Valores(xml, "vNF"), QStringList{"180.00"});
        EXPECT_TRUE(nf.ValidarRegrasdeNegocios()) << nf.ErroRegrasdeNegocios().toStdString();

        TNFe n;
        n.Assign(nf.NFe());
        TVorqNFeDANFeRL danfe;
        TfrlDANFeRLRetrato f;
        danfe.CopiarOpcoes(f, &n);
        f.FDANFe = &danfe;
        f.Preparar();
        const TDANFeRetratoTextos& t = f.Textos();
        EXPECT_TRUE(t.ISSQNVisivel);
        EXPECT_EQ(t.vProd, "100,00");
        EXPECT_EQ(t.vServ, "80,00");
        EXPECT_EQ(t.vBCISSQN, QLatin1String(c.vBCISS));
        EXPECT_EQ(t.vNF, "180,00");
    }
}

// An import tax stored on a service's row: the service's NF-e has no II group, so neither the
// document nor its totals carry it; the goods' own import tax still counts.
TEST_F(MontarNFeServicoTest, ImpostoDeImportacaoDoServicoNaoEntraNosTotais)
{
    exec("UPDATE NOTA_FISCAL_ITEM SET NFI_II_VBC = 100, NFI_II_VII = 1.25 WHERE NFI_ID = 1");
    servico(2, 2, {{"NFI_II_VBC", 80.0}, {"NFI_II_VII", 7.0}});
    NotaFiscal& nf = Montada();
    AssinarEConferir(nf);
    const QByteArray xml = nf.XMLAssinado();
    EXPECT_EQ(Valores(xml, "vII"), QStringList({"1.25", "1.25"}));   // the goods' group, then the total
    EXPECT_EQ(Valores(xml, "vNF"), QStringList{"181.25"});
    const TDetCollectionItem& s = nf.NFe().Det[1];
    EXPECT_EQ(s.Imposto.II.vII.Valor().Unidades(), 0);
    EXPECT_EQ(nf.NFe().Total.ICMSTot.vII.Valor().Unidades(), 12500);
    EXPECT_TRUE(nf.ValidarRegrasdeNegocios()) << nf.ErroRegrasdeNegocios().toStdString();
}

// The note of goods of 100,00 and a service of 80,00 whose row carries ICMS columns (CST 00) and
// PIS 0,50 and COFINS 2,00: without its code in the list of services it would be written as goods
// (ICMS00, in the total) while its totals count it as a service (vProd 100,00 beside items with
// ICMS of 180,00; vPIS 1,65 beside 2,15; vCOFINS 7,60 beside 9,60), a document the program's own
// rules refuse. Without the code the note is refused before anything is signed, naming the item;
// with it the service is a service everywhere and the rules accept the signed document.
TEST_F(MontarNFeServicoTest, ServicoSemCodigoDaListaRecusadoComCodigoServicoEmTudo)
{
    const struct {
        const char* codigo;
        bool aceito;
    } casos[] = {{"", false}, {"  ", false}, {"1401", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string("'") + c.codigo + "'");
        exec("DELETE FROM NOTA_FISCAL_ITEM WHERE NFI_ID = 2");
        itemBens(2, 1, 2, {{"NFI_PRD_ID", 3}, {"NFI_TIPO_TRIBUTACAO", 1}, {"NFI_VPROD", 80.0}, {"NFI_ISSQN_VBC", 80.0},
                           {"NFI_ISSQN_VALIQ", 5.0}, {"NFI_ISSQN_VISSQN", 4.0}, {"NFI_ISSQN_CMUNFG", 3509502},
                           {"NFI_ISSQN_CLISTSERV", c.codigo},
                           {"NFI_PIS_VBC", 80.0}, {"NFI_PIS_VPIS", 0.5}, {"NFI_COFINS_VBC", 80.0},
                           {"NFI_COFINS_VCOFINS", 2.0}});
        nota1("NFE_DCOMPET = '2024-03-15'");
        if (!c.aceito) {
            comp->NotasFiscais().Clear();
            try {
                MontarNFe(comp->NotasFiscais(), 1, {1, 0});
                ADD_FAILURE() << "montada";
            } catch (const EVorqNFeException& e) {
                EXPECT_EQ(e.Message(), "O item 2 (Serviço) é tributado pelo ISSQN e não tem o código da "
                                       "lista de serviços: informe o código no item da nota antes de enviá-la.");
            }
            continue;
        }
        NotaFiscal& nf = Montada();
        AssinarEConferir(nf);
        const QByteArray xml = nf.XMLAssinado();
        const TNFe& n = nf.NFe();
        // The service item: ISSQN, no ICMS; the goods': ICMS.
        EXPECT_TRUE(n.Det[1].Servico(n.infNFe.Versao()));
        EXPECT_EQ(QString::fromUtf8(xml).count(QStringLiteral("<ICMS00>")), 1);
        EXPECT_EQ(Valores(xml, "cListServ"), QStringList{"14.01"});
        // ICMSTot adds the goods alone; ISSQNtot the service.
        EXPECT_EQ(Valores(xml, "vProd"), QStringList({"100.00", "80.00", "100.00"}));
        EXPECT_EQ(Valores(xml, "vPIS"), QStringList({"1.65", "0.50", "1.65", "0.50"}));
        EXPECT_EQ(Valores(xml, "vCOFINS"), QStringList({"7.60", "2.00", "7.60", "2.00"}));
        EXPECT_EQ(Valores(xml, "vServ"), QStringList{"80.00"});
        EXPECT_EQ(Valores(xml, "vNF"), QStringList{"180.00"});
        EXPECT_TRUE(nf.ValidarRegrasdeNegocios()) << nf.ErroRegrasdeNegocios().toStdString();
    }
}
