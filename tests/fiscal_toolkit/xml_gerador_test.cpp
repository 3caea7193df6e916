/*
 * Pins down, text for text, what the XML writer produces and what the reader gets back from it. A
 * TGerador appends groups and fields to ArquivoFormatoXML, adds problems to ListaDeAlertas, keeps
 * the path of open groups in FTagNivel and can fill a parallel TXT record. Its options have to be
 * set before the fields they affect are written, and a group is closed by a call with '/' before
 * its name. Most cases use a fresh writer, since text and alerts accumulate. Reading back goes
 * through TLeitor, where rExtrai must select a group before fields are asked for.
 */
#include "fiscal_toolkit/xml/chave_acesso.h"
#include "fiscal_toolkit/xml/gerador.h"
#include "fiscal_toolkit/xml/leitor.h"
#include "fiscal_toolkit/xml/signature.h"
#include "support/test_support.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace vorq;

namespace {

// The level comes last here, so that it can be left out, but fills the first place of the text.
// All values go in with one arg call, so a percent sign inside one is not taken for a placeholder.
QString alerta(const QString& id, const QString& tag, const QString& desc, const QString& msg,
               const QString& nivel = QString())
{
    return QStringLiteral("TAG:%1 ID:%2/%3(%4) - %5.").arg(nivel, id, tag, desc, msg);
}

struct CasoCampo {
    const char* nome;
    TdcTipoCampo tipo;
    // The limits are in characters of the written value. An ocorrencias of 0 makes the field
    // optional and 1 makes it required.
    int min, max, ocorrencias;
    // A QVariant lets a row give a type the wrong kind of value, such as the text "abc" for a
    // decimal.
    QVariant valor;
    // The whole expected document as UTF-8; empty means that no element is written.
    const char* xml;
    const char* alerta; // message only; empty = no alert
};

} // namespace

TEST(XmlGerador, CamposFormatadosEChecados)
{
    // Points that are easy to break: a zero is written when required and left out when optional;
    // text that is no number becomes zero without an alert; one character under a minimum of 2
    // passes, while two under a minimum of 3 do not. 1899-12-30 and midnight count as no value in
    // optional fields. An empty tcEsp raises an alert even though nothing is written.
    const QList<CasoCampo> casos = {
        {"de2 zero obrigatorio", tcDe2, 1, 15, 1, 0.0, "<x>0.00</x>", ""},
        {"de2 zero opcional", tcDe2, 1, 15, 0, 0.0, "", ""},
        {"de2 arredonda", tcDe2, 1, 15, 1, 2.346, "<x>2.35</x>", ""},
        {"de4 texto invalido", tcDe4, 1, 15, 1, QStringLiteral("abc"), "<x>0.0000</x>", ""},
        {"int pad", tcInt, 3, 9, 1, 7, "<x>007</x>", ""},
        {"int nao numero", tcInt, 3, 9, 1, QStringLiteral("xyz"), "<x>000</x>", ""},
        {"int zero opcional", tcInt, 1, 9, 0, 0, "", ""},
        {"str obrigatorio vazio", tcStr, 1, 60, 1, QString(), "<x/>", "Nenhum valor informado"},
        {"str opcional vazio", tcStr, 1, 60, 0, QString(), "", ""},
        {"str 1 char min 2", tcStr, 2, 60, 1, QStringLiteral("a"), "<x>a</x>", ""},
        {"str 2 chars min 3", tcStr, 3, 60, 1, QStringLiteral("ab"), "<x>ab</x>",
         "Tamanho menor que o mínimo permitido [ab]"},
        {"str maior que max", tcStr, 1, 3, 1, QStringLiteral("abcd"), "<x>abcd</x>",
         "Tamanho maior que o máximo permitido [abcd]"},
        {"str escapa", tcStr, 1, 60, 1, QStringLiteral("a<b & \"c\""), "<x>a&lt;b &amp; &quot;c&quot;</x>", ""},
        {"str quebra de linha", tcStr, 1, 60, 1, QStringLiteral("l1\r\nl2"), "<x>l1;l2</x>", ""},
        {"str apara", tcStr, 1, 60, 1, QStringLiteral("  abc  "), "<x>abc</x>", ""},
        {"dat", tcDat, 10, 10, 1, QDate(2024, 3, 5), "<x>2024-03-05</x>", ""},
        {"dat zero", tcDat, 10, 10, 0, QDate(1899, 12, 30), "", ""},
        {"datvcto", tcDatVcto, 10, 10, 1, QDate(2024, 3, 5), "<x>05/03/2024</x>", ""},
        {"datcfe", tcDatCFe, 8, 8, 1, QDate(2024, 3, 5), "<x>20240305</x>", ""},
        {"dathor", tcDatHor, 19, 19, 1, QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)), "<x>2024-03-05T07:08:09</x>", ""},
        {"hor meia-noite", tcHor, 8, 8, 0, QTime(0, 0), "", ""},
        {"horcfe", tcHorCFe, 6, 6, 1, QTime(13, 4, 5), "<x>130405</x>", ""},
        {"esp vazio", tcEsp, 0, 14, 0, QString(), "", "Conteúdo inválido"},
        {"esp letras", tcEsp, 1, 14, 1, QStringLiteral("12a"), "<x>12a</x>", "Conteúdo inválido"},
        {"bool", tcBoolStr, 4, 5, 1, true, "<x>true</x>", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new writer for each row, so the text and the alert count belong to that row alone.
        TGerador g;
        g.wCampo(c.tipo, QStringLiteral("A01"), QStringLiteral("x"), c.min, c.max, c.ocorrencias, c.valor,
                 QStringLiteral("Desc"));
        EXPECT_EQ(g.ArquivoFormatoXML, QString::fromUtf8(c.xml));
        const QString msg = QString::fromUtf8(c.alerta);
        if (msg.isEmpty())
            EXPECT_TRUE(g.ListaDeAlertas.isEmpty()) << g.ListaDeAlertas.join('\n').toStdString();
        else {
            // Stops here when the list is empty, before at(0) would read past its end.
            ASSERT_EQ(g.ListaDeAlertas.size(), 1);
            EXPECT_EQ(g.ListaDeAlertas.at(0), alerta("A01", "x", "Desc", msg));
        }
    }
}

TEST(XmlGerador, DecimaisComSeparadorESupressao)
{
    TGerador g;
    g.Opcoes.DecimalChar = QLatin1Char(',');
    g.wCampo(tcDe2, "", "v", 1, 15, 1, 1234.5);
    EXPECT_EQ(g.ArquivoFormatoXML, "<v>1234,50</v>");

    TGerador s;
    s.Opcoes.SuprimirDecimais = true;
    // The zero decimals are dropped, so 15 fits in 4 characters. 15.25 keeps its decimals and
    // draws the single alert.
    s.wCampo(tcDe2, "", "v", 1, 4, 1, 15.0);
    s.wCampo(tcDe2, "", "w", 1, 4, 1, 15.25); // 5 characters against the unraised max 4
    EXPECT_EQ(s.ArquivoFormatoXML, "<v>15</v><w>15.25</w>");
    ASSERT_EQ(s.ListaDeAlertas.size(), 1);
    EXPECT_TRUE(s.ListaDeAlertas.at(0).contains("Tamanho maior que o máximo permitido [15.25]"));
}

// Decimals come out as QString::number(v, 'f', places) writes them, for every kind of value:
// whole and cent amounts, exact binary ties (rounded away from zero), negatives and negative
// zero, values too large or too small for a short form, and pseudo-random ones of each size.
TEST(XmlGerador, DecimaisComoOQtEscreve)
{
    const std::pair<TdcTipoCampo, int> tipos[] = {{tcDe2, 2}, {tcDe3, 3}, {tcDe4, 4}, {tcDe6, 6}, {tcDe10, 10}};
    std::vector<double> valores = {0.0, -0.0, 1, -1, 0.5, 0.125, -0.125, 2.675, 1.005, 0.045, 99.995, 1.8,
                                   0.1, 0.3, 1e-7, -1e-9, 5e-11, 123456789.987654, 4503599627370496.0, 1e15,
                                   -2.5e14, 9007199254740993.0, 1e22, 0.00000000005, 0.0000000001, 450359.9627370496};
    // A fixed nonzero seed: the same values come up on every run, and a zero state would stay zero
    // under the shifts and xors below.
    quint64 x = 88172645463325252ull;
    for (int i = 0; i < 4000; ++i) {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        // x % 19 runs from 0 to 18, so the scale goes from 1e-8 to 1e10.
        const double escala = std::pow(10.0, double(int(x % 19)) - 8);
        // The top 53 bits over 2^53 give a fraction from 0 up to 1; taking 0.3 away makes about
        // three in ten negative.
        valores.push_back((double(x >> 11) / double(1ull << 53) - 0.3) * escala);
        // Short decimals such as amounts: remainders 1012345 and 2 give 12345 / 100 = 123.45.
        valores.push_back(double(qint64(x % 2000000) - 1000000) / std::pow(10.0, double(x % 7)));
    }
    for (const auto& [tipo, casas] : tipos)
        for (const double v : valores) {
            TGerador g;
            // The limits are wide and the field optional, so neither a length nor a required zero
            // plays a part.
            g.wCampo(tipo, "", "v", 0, 400, 0, v);
            // Negative zero also equals 0 and is left out. A tiny value such as 1e-7 is not zero,
            // so it is written even where its places show 0.00.
            const QString esperado = v == 0 ? QString() : QStringLiteral("<v>") + QString::number(v, 'f', casas) + QStringLiteral("</v>");
            // Seventeen significant digits are enough to identify the exact double that failed.
            ASSERT_EQ(g.ArquivoFormatoXML, esperado) << casas << " " << QString::number(v, 'g', 17).toStdString();
        }
}

TEST(XmlGerador, GruposCaminhoDoAlertaEIdentacao)
{
    TGerador g;
    // Attributes travel in the same text as the group's name, but the closing call takes the name
    // alone.
    g.wGrupo("infNFe versao=\"4.00\"", "A01");
    g.wGrupo("det nItem=\"1\"", "H01");
    g.wGrupo("prod", "I01");
    // Required and empty, so it raises an alert at once, carrying the path of the three groups
    // open at this moment.
    g.wCampo(tcStr, "I02", "cProd", 1, 60, 1, QString(), "Codigo");
    g.wGrupo("/prod");
    g.wGrupo("/det");
    // value(0) gives an empty text if there is no alert, so a miss fails the comparison instead of
    // reading outside the list.
    EXPECT_EQ(g.ListaDeAlertas.value(0),
              alerta("I02", "cProd", "Codigo", "Nenhum valor informado", "<infNFe versao=\"4.00\"><det nItem=\"1\"><prod>"));
    EXPECT_EQ(g.FTagNivel, "<infNFe versao=\"4.00\">"); // closing a det group cuts the path before it
    g.wGrupo("/infNFe");
    EXPECT_EQ(g.ArquivoFormatoXML,
              "<infNFe versao=\"4.00\"><det nItem=\"1\"><prod><cProd/></prod></det></infNFe>");

    TGerador i;
    i.Opcoes.IdentarXML = true;
    i.Opcoes.TamanhoIdentacao = 2;
    i.wGrupo("a");
    // With indentation on, the attribute of this empty field does not reach the output: the line
    // is just <b/>.
    i.wCampo(tcStr, "", "b", 1, 5, 1, QString(), "", true, "k=\"1\"");
    i.wCampo(tcStr, "", "c", 1, 5, 1, "x");
    i.wGrupo("/a");
    EXPECT_EQ(i.ArquivoFormatoXML, "<a>\r\n  <b/>\r\n  <c>x</c>\r\n</a>\r\n");
    // The level is kept inside Opcoes and must be back at 0 once every group is closed, or later
    // lines would be shifted.
    EXPECT_EQ(i.Opcoes.FNivelIdentacao, 0);

    TGerador a; // without indentation the attribute of an empty required field is written
    a.wCampo(tcStr, "", "b", 1, 5, 1, QString(), "", true, "k=\"1\"");
    EXPECT_EQ(a.ArquivoFormatoXML, "<b k=\"1\"/>");
}

TEST(XmlGerador, SemPrepararTextoOValorPassaComoEsta)
{
    TGerador g;
    // The last argument turns text preparation off: '&' and the line break go out untouched, so a
    // caller using it has to supply text that is already valid XML.
    g.wCampo(tcStr, "", "x", 1, 60, 1, "a & b\r\nc", "", false);
    EXPECT_EQ(g.ArquivoFormatoXML, "<x>a & b\r\nc</x>");
}

TEST(XmlGerador, SomenteValidarNaoEscreve)
{
    TGerador g;
    g.Opcoes.SomenteValidar = true;
    // Three characters against a maximum of 2: the check still runs and records its alert while
    // the document stays empty.
    g.wCampo(tcStr, "X", "x", 1, 2, 1, "abc");
    EXPECT_TRUE(g.ArquivoFormatoXML.isEmpty());
    EXPECT_EQ(g.ListaDeAlertas.size(), 1);
}

TEST(XmlGerador, CamposCNPJCPF)
{
    TGerador g;
    // The first id is for a CNPJ and the second for a CPF; the value decides which element is
    // written. Punctuation is removed first.
    g.wCampoCNPJCPF("C02", "C02a", "11.222.333/0001-81");
    EXPECT_EQ(g.ArquivoFormatoXML, "<CNPJ>11222333000181</CNPJ>");
    EXPECT_TRUE(g.ListaDeAlertas.isEmpty());

    // A customer's CNPJ with letters is written as it is, never cut to its digits as a CPF.
    TGerador a;
    a.wCampoCNPJCPF("E02", "E03", "12.ABC.345/01DE-35");
    EXPECT_EQ(a.ArquivoFormatoXML, "<CNPJ>12ABC34501DE35</CNPJ>");
    EXPECT_TRUE(a.ListaDeAlertas.isEmpty());
    TGerador m;
    // The same number in lower case is not accepted silently: letters have to be capitals.
    m.wCampoCNPJCPF("E02", "E03", "12.abc.345/01de-35");
    EXPECT_FALSE(m.ListaDeAlertas.isEmpty());

    TGerador c;
    // A short value is written as a CPF even though it is invalid. It leaves two alerts, first the
    // one of the CPF field and then one for the pair, which joins both ids.
    c.wCampoCNPJCPF("C02", "C02a", "123", false, false);
    EXPECT_EQ(c.ArquivoFormatoXML, "<CPF>123</CPF>");
    ASSERT_EQ(c.ListaDeAlertas.size(), 2);
    EXPECT_TRUE(c.ListaDeAlertas.at(0).contains("ID:C02a/CPF(CPF) - Conteúdo inválido"));
    EXPECT_TRUE(c.ListaDeAlertas.at(1).contains("ID:C02-C02a/CNPJ-CPF(CNPJ/CPF) - Conteúdo inválido"));

    TGerador e;
    // The last digit differs from the valid number used above. The value is written all the same,
    // so a caller has to look at the alerts and not at the text.
    e.wCampoCNPJ("E02", "11222333000182", 1058, true);
    // Here an empty CPF gives an empty element, and the two calls together leave one alert.
    e.wCampoCPF("E03", "", 1600, true);
    EXPECT_EQ(e.ArquivoFormatoXML, "<CNPJ>11222333000182</CNPJ><CPF/>");
    ASSERT_EQ(e.ListaDeAlertas.size(), 1);
    EXPECT_TRUE(e.ListaDeAlertas.at(0).contains("Conteúdo inválido"));
}

TEST(XmlGerador, GemeoTXT)
{
    TGerador g;
    // The layout has to be in place before the first group. Each line starts with the group id
    // that selects it, and its slots carry field names in capitals, matched to tags such as cUF.
    g.LayoutArquivoTXT << QString::fromUtf8("<A01>  A|VERSAO¨|ID¨")
                       << QString::fromUtf8("<B01>  B|CUF¨|CNF¨")
                       << QString::fromUtf8("<C01>  C02A|XNOME¨");
    g.wGrupo("infNFe versao=\"4.00\" Id=\"NFe1\"", "A01");
    g.wGrupo("ide", "B01");
    g.wCampo(tcInt, "B02", "cUF", 2, 2, 1, 35);
    g.wCampo(tcStr, "B03", "cNF", 8, 8, 1, "00001234");
    g.wGrupo("/ide");
    g.wGrupo("emit", "C01");
    g.wCampo(tcStr, "C03", "xNome", 1, 60, 1, "Empresa");
    g.wGrupo("/emit");
    // Called after all groups, on the finished records. In the result the ID slot of record A is
    // empty, although the group has an Id, and C02A reads C02a.
    g.gtAjustarRegistros("NFe1");
    EXPECT_EQ(g.ArquivoFormatoTXT, "A|4.00|\r\nB|35|00001234\r\nC02a|Empresa\r\n");
}

TEST(XmlGerador, SalvarArquivoEmWindows1252)
{
    zeltest::TempDir dir;
    TGerador g;
    // Otherwise the accents would be removed and the encoding of the file would not be tested.
    g.Opcoes.RetirarAcentos = false;
    g.wCampo(tcStr, "", "x", 1, 10, 1, QString::fromUtf8("Ação"));
    ASSERT_TRUE(g.SalvarArquivo(dir.file("a.xml")));
    // One byte for each accented letter, and a line end that is not part of the document in
    // memory.
    EXPECT_EQ(dir.read("a.xml"), QByteArray("<x>A\xE7\xE3o</x>\r\n"));
}

TEST(XmlSignatureElement, GerarXMLEscreveBlocoCompleto)
{
    TSignature s;
    // The bare key: the writer adds "#NFe" in front of it in the Reference.
    s.URI = "35240311222333000181550010000000011000000017";
    s.DigestValue = "ZGln";
    s.SignatureValue = "c2ln";
    s.X509Certificate = "Y2VydA==";
    ASSERT_TRUE(s.GerarXML());
    const QString x = s.Gerador.ArquivoFormatoXML;
    EXPECT_TRUE(x.startsWith("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
                             "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"));
    EXPECT_TRUE(x.contains("<Reference URI=\"#NFe35240311222333000181550010000000011000000017\">"));
    EXPECT_TRUE(x.endsWith("<SignatureValue>c2ln</SignatureValue><KeyInfo><X509Data><X509Certificate>Y2VydA=="
                           "</X509Certificate></X509Data></KeyInfo></Signature>"));

    // Empty values are no failure, and they are written as open and close pairs, not in the short
    // form.
    TSignature vazio;
    EXPECT_TRUE(vazio.GerarXML());
    EXPECT_TRUE(vazio.Gerador.ArquivoFormatoXML.contains("<DigestValue></DigestValue>"));

    TSignature longo;
    longo.X509Certificate = QString(1200, 'A');
    // False reports that a check failed, not that nothing was written: the long certificate is
    // still there in full.
    EXPECT_FALSE(longo.GerarXML());
    EXPECT_TRUE(longo.Gerador.ArquivoFormatoXML.contains(QString(1200, 'A')));
}

// A document written by the writer comes back field by field through the reader.
TEST(XmlGeradorLeitor, IdaEVolta)
{
    TGerador g;
    g.Opcoes.RetirarAcentos = false;
    // A leap day just before midnight, where a slip of a day or of a few seconds would show.
    const QDateTime dh(QDate(2024, 2, 29), QTime(23, 59, 58));
    g.wGrupo("NFe");
    g.wGrupo("infNFe versao=\"4.00\" Id=\"NFe123\"");
    // Holds every character that the writer turns into an entity here, so the reader has to undo
    // each one.
    g.wCampo(tcStr, "", "xNome", 1, 60, 1, QString::fromUtf8("Açúcar & <Cia> \"Ltda\""));
    g.wCampo(tcInt, "", "nNF", 1, 9, 1, 123456);
    g.wCampo(tcDat, "", "dEmi", 10, 10, 1, dh.date());
    g.wCampo(tcDatHor, "", "dhEmi", 19, 19, 1, dh);
    g.wCampo(tcHor, "", "hSai", 8, 8, 1, QTime(10, 20, 30));
    g.wCampo(tcEsp, "", "CNPJ", 14, 14, 1, "11222333000181");
    g.wCampo(tcDe2, "", "vNF", 1, 15, 1, 1234.56);
    g.wCampo(tcDe3, "", "qCom", 1, 15, 1, 1.5);
    // The decimals given match the places of each type, so rounding loses nothing and the value
    // read can equal the one written.
    g.wCampo(tcDe4, "", "pICMS", 1, 15, 1, 18.1234);
    g.wCampo(tcDe6, "", "v6", 1, 15, 1, 0.123456);
    g.wCampo(tcDe10, "", "vUnCom", 1, 21, 1, 3.1415926535);
    g.wCampo(tcDatCFe, "", "dCFe", 8, 8, 1, dh.date());
    g.wCampo(tcHorCFe, "", "hCFe", 6, 6, 1, QTime(1, 2, 3));
    g.wCampo(tcDatVcto, "", "dVenc", 10, 10, 1, dh.date());
    // Two groups of the same name, so that the read by position below has something to choose
    // between.
    for (int i = 1; i <= 2; ++i) {
        g.wGrupo(QStringLiteral("det nItem=\"%1\"").arg(i));
        g.wCampo(tcStr, "", "cProd", 1, 60, 1, QStringLiteral("P%1").arg(i));
        g.wGrupo("/det");
    }
    g.wGrupo("/infNFe");
    g.wGrupo("/NFe");
    ASSERT_TRUE(g.ListaDeAlertas.isEmpty()) << g.ListaDeAlertas.join('\n').toStdString();

    TLeitor r;
    r.Arquivo = g.ArquivoFormatoXML;
    // This selects the group that the reads below search, and it becomes the parent text for level
    // 2.
    ASSERT_FALSE(r.rExtrai(1, "infNFe").isEmpty());
    EXPECT_EQ(r.rAtributo("versao=").toString(), "4.00");
    EXPECT_EQ(r.rAtributo("Id=").toString(), "NFe123");
    EXPECT_EQ(r.rCampo(tcStr, "xNome").toString(), QString::fromUtf8("Açúcar & <Cia> \"Ltda\""));
    EXPECT_EQ(r.rCampo(tcInt, "nNF").toInt(), 123456);
    EXPECT_EQ(r.rCampo(tcDat, "dEmi").toDate(), dh.date());
    EXPECT_EQ(r.rCampo(tcDatHor, "dhEmi").toDateTime(), dh);
    EXPECT_EQ(r.rCampo(tcHor, "hSai").toTime(), QTime(10, 20, 30));
    EXPECT_EQ(r.rCampo(tcEsp, "CNPJ").toString(), "11222333000181");
    EXPECT_DOUBLE_EQ(r.rCampo(tcDe2, "vNF").toDouble(), 1234.56);
    EXPECT_DOUBLE_EQ(r.rCampo(tcDe3, "qCom").toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(r.rCampo(tcDe4, "pICMS").toDouble(), 18.1234);
    EXPECT_DOUBLE_EQ(r.rCampo(tcDe6, "v6").toDouble(), 0.123456);
    EXPECT_DOUBLE_EQ(r.rCampo(tcDe10, "vUnCom").toDouble(), 3.1415926535);
    EXPECT_EQ(r.rCampo(tcDatCFe, "dCFe").toDate(), dh.date());
    EXPECT_EQ(r.rCampo(tcHorCFe, "hCFe").toTime(), QTime(1, 2, 3));
    EXPECT_EQ(r.rCampo(tcDatVcto, "dVenc").toDate(), dh.date());

    // Searches the level 1 text for the second det; from here on fields and attributes come from
    // that group, so cProd is P2.
    EXPECT_FALSE(r.rExtrai(2, "det", "det", 2).isEmpty());
    EXPECT_EQ(r.rCampo(tcStr, "cProd").toString(), "P2");
    EXPECT_EQ(r.rAtributo("nItem=").toString(), "2");
}

// The writer escapes in one pass; it must agree with the shared text preparation routine.
TEST(XmlGerador, EscapeIgualAoDaPreparacaoDeTexto)
{
    const QStringList textos = {
        QString::fromUtf8("Ação  e   reação"), "a<b>&\"c\" 'd'", "l1\r\nl2\rl3\nl4", "  espaços  \r\n ",
        QString::fromUtf8("nº 5 ª º ° € Ø"), "\tTab\tinterno", "a \r\n b", QString::fromUtf8("日本"), "a&amp;b",
        "x  \r\n  y", QString::fromUtf8("a\U0001F600b"), QString::fromUtf8("\u201CAspas\u201D \u2013 fim\bx"),
    };
    for (bool acentos : {true, false})
        for (bool espacos : {true, false})
            for (const QString& t : textos) {
                TGerador g;
                g.Opcoes.RetirarAcentos = acentos;
                g.Opcoes.RetirarEspacos = espacos;
                g.wCampo(tcStr, "", "x", 0, 500, 0, t);
                // The writer trims before preparing the text, so the reference is given trimmed
                // text as well.
                const QString esperado = PrepararTextoXML(espacos, t.trimmed(), acentos);
                const QString xml = g.ArquivoFormatoXML;
                // Cuts off "<x>" and "</x>", 3 + 4 characters: "<x>l1;l2</x>" has 12, and mid(3,
                // 5) leaves "l1;l2". An empty text writes no element at all, hence the first
                // branch.
                const QString conteudo = xml.isEmpty() ? QString() : xml.mid(3, xml.size() - 7);
                EXPECT_EQ(conteudo, esperado) << t.toStdString() << " acentos=" << acentos << " espacos=" << espacos;
            }
}

// A text's length as the authority counts it is that of the element the writer writes: what
// the conversion drops (characters outside the page, runs of blanks, blanks at the ends) does
// not count, and a character outside the basic plane counts once. Whatever the accent option,
// the element holds only characters of the layout's text type (the blank to U+00FF).
TEST(XmlGerador, CaracteresGravadosSaoOsDoElementoEscrito)
{
    // The euro sign is dropped by the conversion, and the blank before the eleven of them then
    // stands at the end and goes too, which leaves 4 characters.
    const QString euros(11, QChar(0x20AC));
    // Two UTF-16 units in a QString but one character: "Erro " and three of these count 8, where
    // counting units would give 11.
    const QString emoji = QString::fromUtf8("\U0001F600");
    const struct {
        QString texto;
        bool acentos, espacos;
        QString gravado;
        qsizetype caracteres;
    } casos[] = {
        {QStringLiteral("Erro ") + euros, true, true, QStringLiteral("Erro"), 4},
        {QStringLiteral("Erro ") + euros, false, true, QStringLiteral("Erro"), 4},
        {QString::fromUtf8("\u201CErro\u201D \u2014 \u2018x\u2019"), true, true, QStringLiteral("Erro x"), 6},
        {QStringLiteral("Erro ") + emoji + emoji + emoji, true, true, QStringLiteral("Erro ???"), 8},
        {QStringLiteral("Erro ") + emoji + emoji + emoji, false, true, QStringLiteral("Erro ???"), 8},
        {QString::fromUtf8("\u201CCorre\u00E7\u00E3o\u201D \u2014 \u2018n\u00BA 5\u2019\tfim"), false, true,
         QString::fromUtf8("Corre\u00E7\u00E3o n\u00BA 5 fim"), 17},
        {QString::fromUtf8("Pre\u00E7o \u20AC 5\u200B,00 \u65E5"), false, true, QString::fromUtf8("Pre\u00E7o 5?,00 ?"), 13},
        {QString::fromUtf8("  Correção   de   <valor> & \"nome\"  "), true, true,
         QStringLiteral("Correcao de <valor> & \"nome\""), 28},
        {QStringLiteral("a  b"), true, false, QStringLiteral("a  b"), 4},
        {QStringLiteral("\nlinha 1\r\nlinha 2\n"), true, true, QStringLiteral("linha 1;linha 2"), 15},
        {QStringLiteral(" \r\n "), true, true, QString(), 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        // The flags are passed with blanks first and accents second, the reverse of their order in
        // the table.
        EXPECT_EQ(TextoGravadoXML(c.texto, c.espacos, c.acentos), c.gravado);
        EXPECT_EQ(CaracteresGravadosXML(c.texto, c.espacos, c.acentos), c.caracteres);
        // What the writer writes reads back as that text.
        TGerador g;
        g.Opcoes.RetirarAcentos = c.acentos;
        g.Opcoes.RetirarEspacos = c.espacos;
        // The reader finds fields inside an extracted group, so the field needs one around it.
        g.wGrupo("e");
        g.wCampo(tcStr, "", "x", 0, 1000, 0, c.texto);
        g.wGrupo("/e");
        TLeitor r;
        r.Arquivo = g.ArquivoFormatoXML;
        ASSERT_FALSE(r.rExtrai(1, "e").isEmpty());
        // The row of blanks alone writes no x element, and the absent field reads back as empty
        // text, the same as expected.
        EXPECT_EQ(r.rCampo(tcStr, "x").toString(), c.gravado);
    }
}

// The typed fields hand every unusual value or option over to wCampo: for each writer option
// and each kind of value (plain, blank, trimmed, escaped, too short or long, zero and optional,
// negative, rounded, padded, out of range, not a number), they write what wCampo writes with
// the value in a QVariant and raise the same alerts.
TEST(XmlGerador, CamposTipadosIguaisAoCampoComVariant)
{
    const std::vector<std::pair<const char*, std::function<void(TGerador&)>>> opcoes = {
        {"padrao", [](TGerador&) {}},
        {"virgula", [](TGerador& g) { g.Opcoes.DecimalChar = QLatin1Char(','); }},
        {"suprimir", [](TGerador& g) { g.Opcoes.SuprimirDecimais = true; }},
        {"identar", [](TGerador& g) { g.Opcoes.IdentarXML = true; }},
        {"validar", [](TGerador& g) { g.Opcoes.SomenteValidar = true; }},
        {"vazia longa", [](TGerador& g) { g.Opcoes.TagVaziaNoFormatoResumido = false; }},
        {"com acentos", [](TGerador& g) { g.Opcoes.RetirarAcentos = false; }},
        {"gemeo TXT", [](TGerador& g) {
             // No group is opened in the comparison, so the TXT record is started by hand; without
             // it the TXT texts would not exercise the layout.
             g.LayoutArquivoTXT << QString::fromUtf8("<A01>  A|X¨|Y¨");
             g.gtNivel("A01");
         }},
    };
    struct Limites {
        int min, max, ocorrencias;
    };
    const Limites limites[] = {{0, 60, 0}, {1, 60, 1}, {2, 60, 0}, {3, 4, 1}, {0, 3, 0}, {8, 9, 1}, {1, 15, 0}};
    // Includes a digit that is not ASCII, a CDATA section, and blanks or line breaks at the ends
    // and inside.
    const QStringList textos = {"",     "abc",   " abc",    "abc ",      "a",         "ab",
                                "abcd", "a<b",   "a  b",    "1234",      "12a",       "00001234",
                                "\t5",  "x\r\ny", "<![CDATA[a]]>", QString::fromUtf8("Ação"), QString::fromUtf8("٣")};
    // Includes sums that are not exact, values far too large or small for a short form, not a
    // number and infinity.
    const double decimais[] = {0.0, -0.0, 1.8, -1.8, 10, -10, 0.005, 2.675, 1234.5, 123456789012.0, 4294967296.0,
                               1e22, 1e-11, 0.1 + 0.2, std::nan(""), INFINITY};
    // The values around 2147483647 and -2147483648 show whether a number is cut to 32 bits on the
    // way.
    const qint64 inteiros[] = {0, 7, -5, 1234567, 2147483647, 2147483648LL, -2147483649LL, 123456789012LL};
    const QString tags[] = {"x", " x"};
    int comparados = 0;
    for (const auto& opcao : opcoes)
        for (const QString& tag : tags)
            for (const Limites& l : limites) {
                const char* const nomeOpcao = opcao.first;
                const std::function<void(TGerador&)>& ajustar = opcao.second;
                // Sets up two writers alike, fills one through the typed method and the other
                // through wCampo, and compares XML, alerts and TXT. A failed ASSERT leaves only
                // this lambda: the loops go on, and that case is not counted.
                auto comparar = [&](auto escreverTipado, const QVariant& valor, TdcTipoCampo tipo, bool parse) {
                    TGerador a, b;
                    ajustar(a);
                    ajustar(b);
                    escreverTipado(a);
                    b.wCampo(tipo, "A01", tag, l.min, l.max, l.ocorrencias, valor, "Desc", parse);
                    ASSERT_EQ(a.ArquivoFormatoXML, b.ArquivoFormatoXML)
                        << nomeOpcao << " tipo " << tipo << " " << valor.toString().toStdString() << " " << l.min
                        << "/" << l.max << "/" << l.ocorrencias;
                    ASSERT_EQ(a.ListaDeAlertas, b.ListaDeAlertas) << nomeOpcao << " " << valor.toString().toStdString();
                    ASSERT_EQ(a.ArquivoFormatoTXT, b.ArquivoFormatoTXT) << nomeOpcao << " " << valor.toString().toStdString();
                    ++comparados;
                };
                for (const TdcTipoCampo tipo : {tcStr, tcEsp})
                    for (const bool parse : {true, false})
                        for (const QString& t : textos)
                            comparar([&](TGerador& g) { g.wCampoTexto(tipo, u"A01", tag, l.min, l.max, l.ocorrencias, t, u"Desc", parse); },
                                     t, tipo, parse);
                // Besides the decimal types, tcStr gives the typed method a type that does not go
                // with its value.
                for (const TdcTipoCampo tipo : {tcDe2, tcDe3, tcDe4, tcDe6, tcDe10, tcStr})
                    for (const double v : decimais)
                        comparar([&](TGerador& g) { g.wCampoDecimal(tipo, u"A01", tag, l.min, l.max, l.ocorrencias, v, u"Desc"); },
                                 v, tipo, true);
                for (const TdcTipoCampo tipo : {tcInt, tcStr})
                    for (const qint64 v : inteiros)
                        comparar([&](TGerador& g) { g.wCampoInteiro(tipo, u"A01", tag, l.min, l.max, l.ocorrencias, v, u"Desc"); },
                                 v, tipo, true);
            }
    // A full run makes 8 x 2 x 7 = 112 rounds of 68 + 96 + 16 = 180 cases, 20160 in all. The bound
    // catches loops that silently compare little or nothing.
    EXPECT_GT(comparados, 10000);
}

// Fields and groups are written into the document's own buffer: a copy of the document or of
// the alert path taken before, or a document handed in as raw data, is never changed by it.
TEST(XmlGerador, EscreverNaoMudaCopiasDoDocumento)
{
    TGerador g;
    g.wGrupo("a", "A01");
    g.wCampoTexto(tcStr, u"A02", u"b", 1, 10, 1, "um");
    // A QString copy shares its buffer until one side changes, so the writes that follow must
    // leave this one's text alone.
    const QString copia = g.ArquivoFormatoXML;
    g.wGrupo("c", "A03");
    const QString caminho = g.FTagNivel;
    g.wCampoDecimal(tcDe2, u"A04", u"d", 1, 15, 1, 1.5);
    g.wCampoInteiro(tcInt, u"A05", u"e", 1, 9, 1, 42);
    g.wGrupo("/c");
    g.wGrupo("/a");
    EXPECT_EQ(copia, "<a><b>um</b>");
    EXPECT_EQ(caminho, "<a><c>");
    EXPECT_EQ(g.FTagNivel, "");
    EXPECT_EQ(g.ArquivoFormatoXML, "<a><b>um</b><c><d>1.50</d><e>42</e></c></a>");

    // fromRawData does not copy, so the array has to outlive the writer, hence static. The length
    // 3 leaves out the terminator.
    static const char16_t bruto[] = u"<z>";
    TGerador r;
    r.ArquivoFormatoXML = QString::fromRawData(reinterpret_cast<const QChar*>(bruto), 3);
    r.wCampoTexto(tcStr, u"", u"y", 0, 5, 0, "v");
    EXPECT_EQ(r.ArquivoFormatoXML, "<z><y>v</y>");
    // The array is constant and has no room to grow: the writer must have moved to a buffer of its
    // own before appending.
    EXPECT_EQ(QStringView(bruto), u"<z>");
}
