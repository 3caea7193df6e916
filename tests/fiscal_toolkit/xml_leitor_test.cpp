#include "backends_comum.h"
#include "fiscal_toolkit/util/vorq_util.h"
#include "fiscal_toolkit/xml/leitor.h"
#include "fiscal_toolkit/xml/vorq_dfe_exception.h"
#include "support/fuso_teste.h"
#include "support/test_support.h"

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <cmath>
#include <cstring>
#include <ctime>
#include <gtest/gtest.h>

using namespace vorq;

namespace {
const QString kNota = QStringLiteral(
    "<NFe><infNFe versao=\"4.00\" Id=\"NFe1\"><ide><cUF>35</cUF><nNF>42</nNF><vazio></vazio>"
    "<dhEmi>2024-01-02T10:11:12-03:00</dhEmi></ide>"
    "<det nItem=\"1\"><prod><cProd>A</cProd></prod></det>"
    "<det nItem=\"2\"><prod><cProd>B</cProd></prod></det>"
    "<total><ns:vNF>1.00</ns:vNF><vProd moeda=\"BRL\">2.00</vProd><VTOTTRIB>3.5</VTOTTRIB>"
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
    EXPECT_DOUBLE_EQ(r.rCampo(tcDe2, "vTotTrib").toDouble(), 3.5); // any case
    EXPECT_EQ(r.rCampo(tcStr, "xObs").toString(), "x &lt; y");   // decoded once: the text "&lt;"
    EXPECT_EQ(r.rCampo(tcInt, "nNF").toInt(), 42);
    EXPECT_EQ(r.rCampo(tcInt, "vazio").toInt(), 0);
    // Written with Brasília's offset: kept in it.
    const QDateTime dhEmi = r.rCampo(tcDatHor, "dhEmi").toDateTime();
    EXPECT_EQ(dhEmi, QDateTime(QDate(2024, 1, 2), QTime(10, 11, 12), Qt::OffsetFromUTC, -3 * 3600));
    EXPECT_EQ(dhEmi.offsetFromUtc(), -3 * 3600);
    EXPECT_EQ(dhEmi.toString("dd/MM/yyyy HH:mm:ss"), "02/01/2024 10:11:12");
    EXPECT_EQ(r.rCampo(tcInt, "cUF", "det").toInt(), 35);         // before the stop element
    EXPECT_EQ(r.rCampo(tcStr, "cProd", "ide").toString(), "");    // after it
    EXPECT_EQ(r.rCampoCNPJCPF(), "12345678909");
    EXPECT_THROW(r.rCampo(tcBoolStr, "cUF"), EVorqDFeException);
}

// A date-time is kept in the offset it was written with: on a machine at UTC or at Brasília's,
// near midnight at -05:00, -03:00 or -02:00, its date and time are the written ones, and it still
// compares as the instant it names. One written without an offset is taken as written.
TEST(XmlLeitor, DataHoraGuardaODeslocamentoEscrito)
{
    const struct {
        const char* escrito;
        QDate dia;
        QTime hora;
        int deslocamento;      // seconds east of UTC
        qint64 utc;            // the instant, seconds since the epoch; 0: none (no offset)
    } casos[] = {
        {"2026-11-30T23:30:00-05:00", {2026, 11, 30}, {23, 30}, -5 * 3600, 1796099400},
        {"2026-11-30T23:30:00-03:00", {2026, 11, 30}, {23, 30}, -3 * 3600, 1796092200},
        {"2026-12-01T00:30:00-02:00", {2026, 12, 1}, {0, 30}, -2 * 3600, 1796092200},
        {"2026-11-30T21:15:00-03:00", {2026, 11, 30}, {21, 15}, -3 * 3600, 1796084100},
        {"2026-11-30T23:30:00.250-03:00", {2026, 11, 30}, {23, 30}, -3 * 3600, 1796092200},
        {"2026-12-01T02:30:00Z", {2026, 12, 1}, {2, 30}, 0, 1796092200},
        {"2026-12-01T04:30:00+02:00", {2026, 12, 1}, {4, 30}, 2 * 3600, 1796092200},
        {"2026-11-30T23:30:00", {2026, 11, 30}, {23, 30}, 0, 0},
    };
    for (const char* maquina : {zeltest::kFusoUTC, zeltest::kFusoBrasilia}) {
        zeltest::FusoLocal fuso(maquina);
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(maquina) + " " + c.escrito);
            TLeitor r;
            r.Grupo = QStringLiteral("<dhEmi>%1</dhEmi>").arg(QLatin1String(c.escrito));
            const QDateTime lido = r.rCampo(tcDatHor, "dhEmi").toDateTime();
            EXPECT_EQ(lido.date(), c.dia);
            EXPECT_EQ(lido.time(), c.hora);
            if (c.utc == 0) {
                EXPECT_EQ(lido.timeSpec(), Qt::LocalTime);
                continue;
            }
            EXPECT_EQ(lido.offsetFromUtc(), c.deslocamento);
            EXPECT_EQ(lido.toSecsSinceEpoch(), c.utc);
        }
        // Instants still order as they happened: Noronha's 00:30 is Brasília's 23:30 of the day
        // before, and Acre's 23:30 comes two hours after both.
        TLeitor r;
        r.Grupo = "<a>2026-12-01T00:30:00-02:00</a><b>2026-11-30T23:30:00-03:00</b><c>2026-11-30T23:30:00-05:00</c>";
        const QDateTime a = r.rCampo(tcDatHor, "a").toDateTime(), b = r.rCampo(tcDatHor, "b").toDateTime(),
                        c = r.rCampo(tcDatHor, "c").toDateTime();
        EXPECT_EQ(a, b);
        EXPECT_GT(c, b);
        EXPECT_EQ(b.secsTo(c), 2 * 3600);
    }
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

// The attribute is found at its first occurrence whatever its place in a long text: near and far,
// at each alignment, after look-alikes that share its first and last characters, and cut short
// at the text's end.
TEST(XmlLeitor, AtributoAchadoEmQualquerPosicaoDeTextoLongo)
{
    const QString isca = QStringLiteral("<Referenca URI=\"x\"/><Reference URI \"y\"/><Reference URL=\"z\"/>");
    for (const int antes : {0, 1, 7, 8, 9, 15, 16, 17, 23, 24, 25, 31, 32, 33, 1000, 1001, 1003, 1007, 1015}) {
        for (const int iscas : {0, 1, 40}) {
            QString t = QString(antes, u'a');
            for (int k = 0; k < iscas; ++k)
                t += isca;
            const QString valor = QStringLiteral("#NFe%1_%2").arg(antes).arg(iscas);
            const QString alvo = t + QStringLiteral("<Reference URI=\"") + valor + QStringLiteral("\"/>");
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(antes).arg(iscas).toStdString());
            EXPECT_EQ(TLeitor::AtributoEm(alvo + alvo, QStringLiteral("Reference URI=")), valor);
            EXPECT_EQ(TLeitor::AtributoEm(alvo + QStringLiteral("<b Id=\"B\"/>"), QStringLiteral("Id="),
                                          QStringLiteral("<b")),
                      QStringLiteral("B"));
            EXPECT_EQ(TLeitor::AtributoEm(t + QStringLiteral("<Reference URI"), QStringLiteral("Reference URI=")),
                      QString());
            EXPECT_EQ(TLeitor::AtributoEm(t, QStringLiteral("Reference URI=")), QString());
        }
    }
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

namespace {

// The group search as a plain text search over the parent level, the way the reader found
// groups before it indexed the tags: the index must find exactly the same pieces.
struct ExtracaoPorTexto {
    QStringList niveis = QStringList(10, QString());
    QString extrair(const QString& arquivo, int nivel, const QString& ini, const QString& fimTag, int item)
    {
        const QString tagFim = fimTag.isEmpty() ? ini : fimTag;
        const qsizetype L = tagFim.size();
        niveis[0] = TLeitor::TextoParaLeitura(arquivo); // comments and instructions are not read
        const QString pai = niveis[nivel - 1];
        QStringView T(pai);
        const QString fim = "</" + tagFim + ">";
        const QString fimPrefixo = "</" + tagFim + ":";
        for (int i = 1; i < item; ++i) {
            const qsizetype p = T.indexOf(fim);
            if (p < 0) {
                T = QStringView();
                break;
            }
            T = T.sliced(p + L + 3);
        }
        qsizetype a = T.indexOf(fim);
        if (a < 0)
            a = T.indexOf(fimPrefixo);
        if (a < 0)
            return QString();
        T = T.first(qMin(T.size(), a + 1 + L + 3));
        qsizetype s = T.indexOf(QString("<" + ini + ">"));
        if (s < 0)
            s = T.indexOf(QString("<" + ini + " "));
        if (s < 0)
            s = T.indexOf(QString("<" + ini + ":"));
        if (s < 0)
            return QString();
        T = T.sliced(s);
        qsizetype c = T.indexOf(fim);
        if (c < 0)
            c = T.indexOf(fimPrefixo);
        QStringView r = T.first(qMin(T.size(), c < 0 ? L + 2 : c + L + 3));
        while (!r.isEmpty() && r.back().isSpace())
            r.chop(1);
        niveis[nivel] = r.toString();
        return niveis[nivel];
    }
};

} // namespace

// Groups found through the tag index are the ones a text search of the text for reading finds,
// in the awkward cases too: tags inside comments and CDATA (never found), prefixes, attributes,
// the same name nested, a group that never closes, names that begin alike, and text that
// changes between searches.
TEST(XmlLeitor, IndiceDeMarcasAchaOQueABuscaNoTextoAcha)
{
    const QStringList documentos = {
        kNota,
        "<a><!-- <b>comentario</b> --><b>1</b><b>2</b></a>",
        "<a><![CDATA[<b>falso</b>]]><b x=\"1\">v</b></a>",
        "<a><ns:b>1</ns:b><b:c>2</b:c><b >3</b ></a>",
        "<a><b><b>dentro</b></b><bb>x</bb><b>fim</b></a>",
        "<a><b>sem fim<c>1</c></a>",
        "<a><det nItem=\"1\"><x>1</x></det><det nItem=\"2\"><x>2</x></det><det nItem='3'></det></a>  ",
        "<a>texto com < solto <b>1</b>< b>2</b><<b>3</b></a>",
        "",
        "<b>",
        "</b></b><b></b>",
    };
    struct Chamada {
        int nivel;
        QString ini, fim;
        int item;
    };
    const QList<Chamada> chamadas = {
        {1, "a", "", 1},  {2, "b", "", 1},  {2, "b", "", 2},     {2, "b", "", 3}, {1, "infNFe", "", 1},
        {2, "det", "", 2}, {3, "prod", "", 1}, {2, "c", "", 1},  {1, "b", "", 1}, {2, "det nItem=\"2\"", "det", 1},
        {2, "det", "", 9}, {1, "ns", "", 1}, {2, "bb", "", 1},    {1, "", "", 1},  {2, "x", "", 1},
        {1, "b:c", "", 1}, {3, "x", "", 1},  {2, "det nItem='3'", "det", 1}, {1, "a", "b", 1},
    };
    for (const QString& doc : documentos) {
        SCOPED_TRACE(doc.toStdString());
        TLeitor r;
        ExtracaoPorTexto ref;
        r.Arquivo = doc;
        for (const Chamada& c : chamadas) {
            SCOPED_TRACE((c.ini + "/" + QString::number(c.nivel) + "/" + QString::number(c.item)).toStdString());
            EXPECT_EQ(r.rExtrai(c.nivel, c.ini, c.fim, c.item), ref.extrair(doc, c.nivel, c.ini, c.fim, c.item));
        }
        // The same reader with new text: nothing of the old text's index is used.
        r.Arquivo = doc + "<a><b>novo</b></a>";
        ExtracaoPorTexto ref2;
        EXPECT_EQ(r.rExtrai(1, "a"), ref2.extrair(r.Arquivo, 1, "a", "", 1));
        EXPECT_EQ(r.rExtrai(2, "b", "", 2), ref2.extrair(r.Arquivo, 2, "b", "", 2));
    }

    // Random documents of a few names, compared call for call (fixed seed).
    const QStringList pedacos = {"<a>", "</a>", "<b>", "</b>", "<b x=\"1\">", "<a:b>", "</a:b>", "<!--", "-->", "x",
                                 " ",   "<",   ">",   "</b ", "<bb>", "</bb>", "<![CDATA[", "]]>"};
    quint32 semente = 12345;
    auto sorteio = [&semente](int n) {
        semente = semente * 1103515245u + 12345u;
        return int((semente >> 16) % quint32(n));
    };
    const QStringList nomes = {"a", "b", "bb", "a:b", "b x=\"1\""};
    for (int d = 0; d < 300; ++d) {
        QString doc;
        for (int i = sorteio(40); i > 0; --i)
            doc += pedacos.at(sorteio(int(pedacos.size())));
        TLeitor r;
        ExtracaoPorTexto ref;
        r.Arquivo = doc;
        for (int i = 0; i < 12; ++i) {
            const int nivel = 1 + sorteio(3);
            const QString ini = nomes.at(sorteio(int(nomes.size())));
            const QString fim = sorteio(3) == 0 ? nomes.at(sorteio(2)) : QString();
            const int item = 1 + sorteio(3);
            ASSERT_EQ(r.rExtrai(nivel, ini, fim, item), ref.extrair(doc, nivel, ini, fim, item))
                << doc.toStdString() << " | " << ini.toStdString() << " " << nivel << " " << item;
        }
    }
}

// Decimal fields take exactly the forms the number reader takes, with the same values: the
// common forms are read without it, so both are compared here on the forms that matter.
TEST(XmlLeitor, NumerosSoNaFormaDoLeiaute)
{
    // A money amount read from a field's bytes (plain ASCII) is the one read from its characters:
    // the same four-place units, or the same error.
    const auto moeda = [](auto texto) -> std::string {
        try {
            return std::to_string(TLeitorIndexado::ValorMoeda(texto, u"v").Unidades());
        } catch (const EVorqDFeException& e) {
            return e.Message().toStdString();
        }
    };
    // Read: digits, with one '.' and digits after it for a decimal; blanks at the ends are the
    // reader's to trim.
    const struct {
        const char* escrito;
        double valor;
    } lidos[] = {
        {"0", 0}, {"1", 1}, {"1.5", 1.5}, {" 2.50 ", 2.5}, {"\t3.25\n", 3.25}, {"99999999999999.99", 99999999999999.99},
        {"0.1", 0.1}, {"2.675", 2.675}, {"10.0000000000", 10}, {"123456789012345", 123456789012345.0},
        {"0.000000000000000000001", 1e-21}, {"0042", 42},
        // beyond 15 significant digits or 22 places, and zeros before the first significant one
        {"1234567890.123456", 1234567890.123456}, {"0.00000000000000000000001", 1e-23},
        {"0.1234567890123456789", 0.1234567890123456789}, {"000000000000001.5", 1.5}, {"1.00005", 1.00005},
    };
    for (const auto& l : lidos) {
        SCOPED_TRACE(l.escrito);
        TLeitor r;
        r.Grupo = QStringLiteral("<v>%1</v>").arg(QLatin1String(l.escrito));
        EXPECT_EQ(r.rCampo(tcDe2, "v").toDouble(), l.valor);
        EXPECT_EQ(TLeitorIndexado::ValorDouble(QString::fromLatin1(l.escrito), u"v"), l.valor);
        EXPECT_EQ(moeda(QLatin1StringView(l.escrito)), moeda(QString::fromLatin1(l.escrito)));
    }
    // A money amount keeps the places it is written with, up to four; beyond them it is rounded
    // half to even.
    const struct {
        const char* escrito;
        qint64 unidades;
    } moedas[] = {
        {"0", 0}, {"0.00", 0}, {"7", 70000}, {"1.0000", 10000}, {"12.34", 123400}, {"0.5", 5000},
        {"2.675", 26750}, {"0042.10", 421000}, {"99999999999999.9999", 999999999999999999}, {"1.00005", 10000},
        {"1.00015", 10002}, {"1.000051", 10001}, {"3.14159", 31416}, {" 8.1 ", 81000},
    };
    for (const auto& m : moedas) {
        SCOPED_TRACE(m.escrito);
        EXPECT_EQ(moeda(QLatin1StringView(m.escrito)), std::to_string(m.unidades));
        EXPECT_EQ(moeda(QString::fromLatin1(m.escrito)), std::to_string(m.unidades));
    }
    // Refused, naming the element and the text: a sign, a comma, an exponent, a thousands mark, a
    // blank inside, digits of another system, words, a dot without digits, 16 whole digits.
    const QStringList recusados = {
        "-1", "+1", "-0", "-0.00", "+.5", "5.", ".5", ".", ",", "-", "+", "1,5", "1e3", "1E-2", "2.5e", "1.2.3",
        "1,234.56", "1.234,56", "abc", "1a", "0x10", "1 5", "--1", "+-1", "1234567890123456", "1e400", "inf",
        "nan", QString::fromUtf8("\xD9\xA1\xD9\xA2\xD9\xA3"), QString::fromUtf8("\xEF\xBC\x91\xEF\xBC\x90"),
        "1.50 x",
    };
    for (const QString& f : recusados) {
        SCOPED_TRACE(f.toStdString());
        TLeitor r;
        r.Grupo = "<v>" + f + "</v>";
        const QString esperada = QStringLiteral("O campo <v> tem o valor \"%1\", que não é um número na forma do "
                                                "leiaute (algarismos, com um ponto antes das casas decimais)")
                                     .arg(f);
        EXPECT_EQ(backends::mensagemDe([&] { r.rCampo(tcDe2, "v"); }).toStdString(), esperada.toStdString());
        EXPECT_EQ(backends::mensagemDe([&] { TLeitorIndexado::ValorDouble(f, u"v"); }).toStdString(),
                  esperada.toStdString());
        EXPECT_EQ(backends::mensagemDe([&] { TLeitorIndexado::ValorMoeda(f, u"v"); }).toStdString(),
                  esperada.toStdString());
        const QByteArray ascii = f.toLatin1();
        if (QString::fromLatin1(ascii) == f)
            EXPECT_EQ(moeda(QLatin1StringView(ascii)), esperada.toStdString());
    }
    // Integers: digits only.
    for (const char* f : {"-42", "+1", "4 2", "4.2", "1e1"}) {
        SCOPED_TRACE(f);
        TLeitor r;
        r.Grupo = QStringLiteral("<n>%1</n>").arg(QLatin1String(f));
        const QString esperada = QStringLiteral("O campo <n> tem o valor \"%1\", que não é um número na forma do "
                                                "leiaute (só algarismos)")
                                     .arg(QLatin1String(f));
        EXPECT_EQ(backends::mensagemDe([&] { r.rCampo(tcInt, "n"); }).toStdString(), esperada.toStdString());
        EXPECT_EQ(backends::mensagemDe([&] { TLeitorIndexado::ValorInt(QString::fromLatin1(f), u"n"); }).toStdString(),
                  esperada.toStdString());
    }
    // Control characters at the ends are cut as the element index cuts them, by every way alike.
    {
        const QString comControle = QStringLiteral("1234") + QChar(0);
        TLeitor r;
        r.Grupo = "<n>" + comControle + "</n>";
        EXPECT_EQ(r.rCampo(tcInt, "n").toLongLong(), 1234);
        EXPECT_EQ(TLeitorIndexado::ValorInt(comControle, u"n"), 1234);
        EXPECT_EQ(r.rCampo(tcDe2, "n").toDouble(), 1234.0);
        EXPECT_EQ(TLeitorIndexado::ValorMoeda(comControle, u"n").Unidades(), 12340000);
        EXPECT_EQ(TLeitorIndexado::ValorMoeda(QLatin1StringView("\x01 1234\0", 8), u"n").Unidades(), 12340000);
    }
    // An absent element (empty text) is 0, as before.
    TLeitor r;
    r.Grupo = QStringLiteral("<v></v>");
    EXPECT_EQ(r.rCampo(tcDe2, "v").toDouble(), 0);
    EXPECT_EQ(r.rCampo(tcInt, "nada").toInt(), 0);
    // The element index's values of an absent field (no text at all) and of an empty or blank one.
    for (const QStringView v : {QStringView(), QStringView(u""), QStringView(u" \t")}) {
        SCOPED_TRACE(v.size());
        EXPECT_EQ(TLeitorIndexado::ValorInt(v, u"n"), 0);
        EXPECT_EQ(TLeitorIndexado::ValorDouble(v, u"n"), 0);
        EXPECT_EQ(TLeitorIndexado::ValorMoeda(v, u"n").Unidades(), 0);
        EXPECT_TRUE(TLeitorIndexado::ValorStr(v).isEmpty());
        EXPECT_EQ(TLeitorIndexado::ValorStr(v).isNull(), v.isNull()); // an absent field's stays null
    }
}

// An amount or a number read from a field's bytes (plain ASCII) is the one read from its
// characters, text by text: the same value (to the bit for a number), or the same error. The
// texts sit on the edges of the forms read in place.
TEST(XmlLeitor, NumerosDosBytesComoOsDosCaracteres)
{
    const auto numero = [](auto texto) -> std::string {
        try {
            const double v = TLeitorIndexado::ValorDouble(texto, u"v");
            quint64 bits;
            std::memcpy(&bits, &v, sizeof bits);
            return std::to_string(bits);
        } catch (const EVorqDFeException& e) {
            return e.Message().toStdString();
        }
    };
    const auto moeda = [](auto texto) -> std::string {
        try {
            return std::to_string(TLeitorIndexado::ValorMoeda(texto, u"v").Unidades());
        } catch (const EVorqDFeException& e) {
            return e.Message().toStdString();
        }
    };
    const char* const textos[] = {
        "", " ", "0", "00", "0.0", "0.00", "007.50", "1.5", "100.00", "50.0000000000", "0.1", "0.3", "2.675",
        // whole digits: 14 (the amounts' most), 15 (the numbers'), 16; with leading zeros
        "99999999999999", "999999999999999", "9999999999999999", "00000000000000", "000000000000000",
        "0000000000000000", "000000000000001.5", "0000000000000001.5", "00000000000000.0001",
        // places: 4 (the amounts' own), 5 (rounded half to even), 22 and 23 (the numbers'), 15 and 16
        // significant digits
        "99999999999999.9999", "99999999999999.99995", "0.00005", "0.00015", "1.23456", "12345.6789",
        "0.0000000000000000000001", "0.00000000000000000000001", "1.0000000000000000000000",
        "123456789012345", "12345678901234.5", "123456789012345.5", "0.123456789012345", "0.1234567890123456",
        "9007199254740993", "0.000000000000000000000000000001",
        // blanks and control characters at the ends, the reader's to trim
        " 12.5", "12.5 ", "\t7\n", "\x01" "3",
        // out of the layouts' form
        "-1", "-0.5", "+2", ".5", "5.", "1.2.3", "1,5", "1e3", "1 5", "12a", "0x1", "1.5 x", "99999999999999.9999.",
    };
    for (const char* t : textos) {
        SCOPED_TRACE(t);
        const QLatin1StringView bytes(t);
        EXPECT_EQ(numero(bytes), numero(QString(bytes)));
        EXPECT_EQ(moeda(bytes), moeda(QString(bytes)));
    }
}

// Fields read from a group with few searches (scanned) and with many (through the tag index)
// are the same, in any case of the name and with a stop element.
TEST(XmlLeitor, CampoPorIndiceOuPorVarreduraDaOMesmoValor)
{
    const QString grupo = kNota + "<extra><vnf>9</vnf><VNF>8</VNF><a><b>1</b></a><b >2</b><b>3</b></extra>";
    const QStringList tags = {"cUF", "CUF", "vNF", "vnf", "VNF", "vProd", "vTotTrib", "xObs", "cProd", "b",
                              "nada", "CPF", "cnpj", "ns:vNF", "a", "vazio", "dhEmi"};
    for (const QString& parada : {QString(), QStringLiteral("det"), QStringLiteral("total")}) {
        TLeitor muitas;
        muitas.Grupo = grupo;
        for (int volta = 0; volta < 2; ++volta)
            for (const QString& t : tags) {
                SCOPED_TRACE((t + " / " + parada).toStdString());
                TLeitor uma;
                uma.Grupo = grupo;
                EXPECT_EQ(muitas.rCampo(tcStr, t, parada).toString(), uma.rCampo(tcStr, t, parada).toString());
            }
    }
}

// Fields of a group cut by rExtrai are found through the whole text's tag list; they must be the
// ones a group of unknown origin (a deep copy, searched on its own) gives: in any case of the
// name, with stop elements, with text beyond ASCII, after the caller puts back a group it kept,
// and after Arquivo changes.
TEST(XmlLeitor, CampoDeGrupoExtraidoIgualAoDeGrupoAvulso)
{
    const QStringList pedacos = {"<a>", "</a>", "<b>", "</b>", "<B>", "</B>", "<c>", "</c>", "<a x=\"1\">", "<b:c>",
                                 "</b:c>", "<!--", "-->", "x", " ", "<", ">", "<bb>", "</bb>", "\u00E7", "\u00DF",
                                 "<![CDATA[", "]]>", "<>", "</>"};
    const QStringList campos = {"a", "b", "B", "c", "bb", "b:c", "", "\u00C7", "nada"};
    quint32 semente = 777;
    auto sorteio = [&semente](int n) {
        semente = semente * 1103515245u + 12345u;
        return int((semente >> 16) % quint32(n));
    };
    auto avulso = [](const QString& grupo, const QString& tag, const QString& parada, TdcTipoCampo tipo) {
        TLeitor u;
        u.Grupo = QString(grupo.constData(), grupo.size()); // a buffer of its own
        return u.rCampo(tipo, tag, parada).toString();
    };
    for (int d = 0; d < 400; ++d) {
        QString doc = "<r>";
        for (int i = sorteio(50); i > 0; --i)
            doc += pedacos.at(sorteio(int(pedacos.size())));
        doc += "</r>";
        TLeitor r;
        r.Arquivo = doc;
        QString guardado;
        for (int i = 0; i < 10; ++i) {
            const int acao = sorteio(6);
            if (acao == 0) {
                guardado = r.Grupo;
            } else if (acao == 1 && !guardado.isNull()) {
                r.Grupo = guardado;
            } else if (acao == 2) {
                r.Arquivo = doc + "<a><b>novo</b></a>"; // groups cut before keep their own text
            } else {
                r.rExtrai(1 + sorteio(3), QStringList{"r", "a", "b", "c"}.at(sorteio(4)), QString(), 1 + sorteio(2));
            }
            for (const QString& t : campos) {
                const QString parada = sorteio(3) == 0 ? campos.at(sorteio(int(campos.size()))) : QString();
                const TdcTipoCampo tipo = sorteio(2) == 0 ? tcStr : tcEsp;
                ASSERT_EQ(r.rCampo(tipo, t, parada).toString(), avulso(r.Grupo, t, parada, tipo))
                    << doc.toStdString() << " | grupo " << r.Grupo.toStdString() << " | " << t.toStdString() << " / "
                    << parada.toStdString();
            }
        }
    }
}
