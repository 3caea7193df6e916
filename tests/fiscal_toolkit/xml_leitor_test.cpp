#include "fiscal_toolkit/xml/leitor.h"
#include "fiscal_toolkit/xml/vorq_dfe_exception.h"
#include "support/test_support.h"

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

using namespace vorq;

namespace {
const QString kNota = QStringLiteral(
    "<NFe><infNFe versao=\"4.00\" Id=\"NFe1\"><ide><cUF>35</cUF><nNF>-42</nNF><vazio></vazio>"
    "<dhEmi>2024-01-02T10:11:12-03:00</dhEmi></ide>"
    "<det nItem=\"1\"><prod><cProd>A</cProd></prod></det>"
    "<det nItem=\"2\"><prod><cProd>B</cProd></prod></det>"
    "<total><ns:vNF>1.00</ns:vNF><vProd moeda=\"BRL\">2.00</vProd><VTOTTRIB>3,5</VTOTTRIB>"
    "<xObs>x &amp;lt; y</xObs><CNPJ> </CNPJ><CPF>12345678909</CPF></total></infNFe></NFe>");
}

TEST(XmlLeitor, ExtraiGruposRepetidos)
{
    TLeitor r;
    r.Arquivo = kNota;
    ASSERT_FALSE(r.rExtrai(1, "infNFe").isEmpty());
    EXPECT_EQ(r.rExtrai(2, "det", "", 1), "<det nItem=\"1\"><prod><cProd>A</cProd></prod></det>");
    EXPECT_EQ(r.rExtrai(2, "det", "", 2), "<det nItem=\"2\"><prod><cProd>B</cProd></prod></det>");
    EXPECT_EQ(r.rCampo(tcStr, "cProd").toString(), "B");
    EXPECT_EQ(r.rExtrai(2, "det", "", 3), "");
    EXPECT_TRUE(r.Grupo.isEmpty());
    EXPECT_EQ(r.rExtrai(2, "naoExiste"), "");
    EXPECT_THROW(r.rExtrai(10, "det"), EVorqDFeException);
}

TEST(XmlLeitor, CamposPrefixoAtributoCaixaEParada)
{
    TLeitor r;
    r.Arquivo = kNota;
    r.Grupo = r.Arquivo;
    EXPECT_DOUBLE_EQ(r.rCampo(tcDe2, "vNF").toDouble(), 0.0);    // prefixed element not found
    EXPECT_DOUBLE_EQ(r.rCampo(tcDe2, "vProd").toDouble(), 0.0);  // element with attributes not found
    EXPECT_DOUBLE_EQ(r.rCampo(tcDe2, "vTotTrib").toDouble(), 3.5); // any case, ',' decimal
    EXPECT_EQ(r.rCampo(tcStr, "xObs").toString(), "x < y");      // doubly escaped sign
    EXPECT_EQ(r.rCampo(tcInt, "nNF").toInt(), 42);                // sign dropped
    EXPECT_EQ(r.rCampo(tcInt, "vazio").toInt(), 0);
    EXPECT_EQ(r.rCampo(tcDatHor, "dhEmi").toDateTime(), QDateTime(QDate(2024, 1, 2), QTime(10, 11, 12)));
    EXPECT_EQ(r.rCampo(tcInt, "cUF", "det").toInt(), 35);         // before the stop element
    EXPECT_EQ(r.rCampo(tcStr, "cProd", "ide").toString(), "");    // after it
    EXPECT_EQ(r.rCampoCNPJCPF(), "12345678909");
    EXPECT_THROW(r.rCampo(tcBoolStr, "cUF"), EVorqDFeException);
}

TEST(XmlLeitor, DataMalFormadaLevantaErro)
{
    TLeitor r;
    r.Grupo = "<d>2024-xx-01</d>";
    EXPECT_THROW(r.rCampo(tcDat, "d"), EVorqDFeException);
}

TEST(XmlLeitor, AtributoComAspasDuplasOuSimples)
{
    TLeitor r;
    for (const QString& g : {QStringLiteral("<a versao=\"4.00\">"), QStringLiteral("<a versao='4.00'>"),
                             QStringLiteral("<a versao='4.00' x=\"1\">")}) {
        r.Grupo = g;
        EXPECT_EQ(r.rAtributo("versao=").toString(), "4.00") << g.toStdString();
    }
    r.Grupo = "<a Id=\"A1\"><b Id=\"B1\"/></a>";
    EXPECT_EQ(r.rAtributo("Id=", "<b").toString(), "B1");
    EXPECT_EQ(r.rAtributo("nada=").toString(), "");
}

TEST(XmlLeitor, CarregarArquivoTerminaLinhasComCRLF)
{
    zeltest::TempDir dir;
    dir.write("a.xml", QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a>\n<b>Ol\xE1</b>\n</a>"));
    dir.write("u.xml", QByteArray("\xEF\xBB\xBF<a>Ol\xC3\xA1</a>"));
    TLeitor r;
    ASSERT_TRUE(r.CarregarArquivo(dir.file("a.xml")));
    EXPECT_EQ(r.Arquivo,
              QString::fromUtf8("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<a>\r\n<b>Olá</b>\r\n</a>\r\n"));
    ASSERT_TRUE(r.CarregarArquivo(dir.file("u.xml")));
    EXPECT_EQ(r.Arquivo, QString::fromUtf8("<a>Olá</a>\r\n"));
    EXPECT_THROW(r.CarregarArquivo(dir.file("naoha.xml")), EVorqDFeException);
    QByteArray dados("<?xml version='1.0' encoding='windows-1252'?><a>Ol\xE1</a>");
    QBuffer b(&dados);
    ASSERT_TRUE(r.CarregarArquivo(b));
    EXPECT_EQ(r.Arquivo, QString::fromUtf8("<?xml version='1.0' encoding='windows-1252'?><a>Olá</a>"));
    EXPECT_EQ(TLeitor::PosLast("ab", "xabyab"), 5);
}

// A file is read in the encoding it declares, UTF-8 when it declares none; bytes that are not
// UTF-8 there are an error naming their line.
TEST(XmlLeitor, CarregarArquivoSegueACodificacaoDeclarada)
{
    zeltest::TempDir dir;
    dir.write("sem_marca.xml", QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<x>CORRE\xC3\x87\xC3\x83O</x>"));
    dir.write("cp1252.xml", QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\"?><x>\x80 \x93" "a\x94 \x96</x>"));
    dir.write("invalido.xml", QByteArray("<?xml version=\"1.0\"?>\n<a>\n<x>CORRE\xC7\xC3O</x>\n</a>"));
    TLeitor r;
    ASSERT_TRUE(r.CarregarArquivo(dir.file("sem_marca.xml")));
    EXPECT_TRUE(r.Arquivo.contains(QString::fromUtf8("<x>CORREÇÃO</x>"))) << r.Arquivo.toStdString();
    ASSERT_TRUE(r.CarregarArquivo(dir.file("cp1252.xml")));
    EXPECT_TRUE(r.Arquivo.contains(QString::fromUtf8("<x>€ “a” –</x>"))) << r.Arquivo.toStdString();
    try {
        r.CarregarArquivo(dir.file("invalido.xml"));
        FAIL() << "aceitou";
    } catch (const EVorqDFeException& e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8("Texto UTF-8 inválido na linha 3"));
    }
}

// Field reads reuse what they learnt of the group until the group changes, however it changes.
TEST(XmlLeitor, CampoSegueOGrupoAtual)
{
    TLeitor r;
    r.Grupo = QStringLiteral("<g><a>1</a><b>2</b></g>");
    EXPECT_EQ(r.rCampo(tcStr, "a").toString(), "1");
    r.Grupo.replace(QStringLiteral("<a>1</a>"), QStringLiteral("<a>7</a>")); // same length, in place
    EXPECT_EQ(r.rCampo(tcStr, "a").toString(), "7");
    r.Grupo[1] = QLatin1Char('x');
    r.Grupo.replace(QStringLiteral("<b>"), QStringLiteral("<B>"));
    EXPECT_EQ(r.rCampo(tcStr, "b").toString(), "2");
    r.Grupo = QStringLiteral("<g><a>3</a></g>");
    EXPECT_EQ(r.rCampo(tcStr, "a").toString(), "3");
    EXPECT_EQ(r.rCampo(tcStr, "b").toString(), "");

    // Text beyond ASCII: accents kept, tags still found without case.
    r.Grupo = QStringLiteral("<g><xNome>Jo\u00E3o \u00C7</xNome><XLGR>Pra\u00E7a</XLGR><n>1</n></g>");
    EXPECT_EQ(r.rCampo(tcStr, "xNome").toString(), QStringLiteral("Jo\u00E3o \u00C7"));
    EXPECT_EQ(r.rCampo(tcStr, "xLgr").toString(), QStringLiteral("Pra\u00E7a"));
    EXPECT_EQ(r.rCampo(tcInt, "n", "xLgr").toInt(), 0); // after the stop element
}
