// The EFD line writer: field formats, line rule, flush into the file, converters and validators.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <set>

#include "sped/efd/efd_blocos.h"
#include "sped/efd/efd_txt.h"
#include "sped/efd/efd_validadores.h"
#include "tests/support/test_support.h"

using zel::texto::Moeda;

namespace {

// The writer as the component sets every block: "|", trimming, mask "#0.00".
struct Escritor : TVorqTXTClass {
    Escritor()
    {
        Delimitador = QStringLiteral("|");
        TrimString = true;
        CurMascara = QStringLiteral("#0.00");
    }
};

QByteArray LerArquivo(const QString& nome)
{
    QFile f(nome);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

} // namespace

TEST(EscritorCampos, TextoEInteiro)
{
    Escritor e;
    struct Caso {
        QString obtido, esperado;
    } casos[] = {
        {e.LFill(QStringLiteral("123"), 5, false, u'0'), QStringLiteral("|00123")},
        {e.LFill(QStringLiteral("ABCDEF"), 3), QStringLiteral("|ABC")},
        {e.LFill(QStringLiteral("abc   "), 0), QStringLiteral("|abc")},
        {e.LFill(QStringLiteral("  abc"), 0), QStringLiteral("|  abc")},
        {e.LFill(QStringLiteral("   "), 0), QStringLiteral("|")},
        {e.LFill(QString(), 0, true), QStringLiteral("|")},
        {e.LFill(QString(), 2, false, u'0'), QStringLiteral("|00")},
        {e.LFill(qint64(0), 0, true), QStringLiteral("|")},
        {e.LFill(qint64(0), 0, false), QStringLiteral("|0")},
        {e.LFill(qint64(-5), 3, false, u'0'), QStringLiteral("|0-5")},
        {e.LFill(7, 3), QStringLiteral("|007")},
        {e.RFill(QStringLiteral("ab"), 4, u'?'), QStringLiteral("|ab??")},
        {e.RFill(QStringLiteral("a b"), 5, u'?'), QStringLiteral("|a?b??")},
        {e.RFill(QStringLiteral("abcdef"), 3), QStringLiteral("|abc")},
    };
    for (const auto& c : casos)
        EXPECT_EQ(c.obtido, c.esperado);
}

// A text field never carries the separator, a line break, a tab or any other control character:
// each becomes a blank (a field is text the reader splits on "|" and lines on CR LF), and the
// blanks at its end go with the trimming as for any value.
TEST(EscritorCampos, TextoSemSeparadorNemCaracteresDeControle)
{
    Escritor e;
    struct Caso {
        QString valor, esperado;
    } casos[] = {
        {QStringLiteral("Loja | Filial"), QStringLiteral("|Loja   Filial")},
        {QStringLiteral("Rua A\r\nSala 2"), QStringLiteral("|Rua A  Sala 2")},
        {QStringLiteral("linha\nquebrada"), QStringLiteral("|linha quebrada")},
        {QStringLiteral("tab\tinterno"), QStringLiteral("|tab interno")},
        {QStringLiteral("nulo") + QChar(0) + QStringLiteral("x\x01\x1f\x7f"), QStringLiteral("|nulo x")},
        {QStringLiteral("fim|\r\n"), QStringLiteral("|fim")},
        {QStringLiteral("|||"), QStringLiteral("|")},
        {QStringLiteral("C1 \u0085 \u2028 \u2029 fim"), QStringLiteral("|C1       fim")},
        {QStringLiteral("Açúcar & Cia. – Ltda"), QStringLiteral("|Açúcar & Cia. – Ltda")},
    };
    for (const auto& c : casos)
        EXPECT_EQ(e.LFill(c.valor), c.esperado) << c.valor.toStdString();
    EXPECT_EQ(e.LFill(QStringLiteral("a|b"), 5, false, u'0'), QStringLiteral("|00a b"));
    EXPECT_EQ(e.RFill(QStringLiteral("a\nb"), 4, u'?'), QStringLiteral("|a?b?"));
    // Untrimmed, the blanks stay where the characters were.
    Escritor cru;
    cru.TrimString = false;
    EXPECT_EQ(cru.LFill(QStringLiteral("x\r\n")), QStringLiteral("|x  "));
}

TEST(EscritorCampos, Decimais)
{
    Escritor e;
    const QString cerquilha = QStringLiteral("#");
    struct Caso {
        QString obtido, esperado;
    } casos[] = {
        // Through the writer's mask: two decimals, the comma, whatever size and places are asked.
        {e.LFill(1234.5, 0, 2), QStringLiteral("|1234,50")},
        {e.LFill(1234.5, 9, 3), QStringLiteral("|1234,50")},
        {e.LFill(2.345, 0, 2), QStringLiteral("|2,35")},   // held as 2.3450 first: not 2,34
        {e.LFill(2.355, 0, 2), QStringLiteral("|2,36")},
        {e.LFill(-2.345, 0, 2), QStringLiteral("|-2,35")},
        {e.LFill(0.004, 0, 2, true), QStringLiteral("|0,00")}, // only an exact zero is left empty
        {e.LFill(0.0, 0, 2, true), QStringLiteral("|")},
        {e.LFill(0.0, 0, 2, false), QStringLiteral("|0,00")},
        {e.LFill(1234567.891, 0, 2, false, u'0', QStringLiteral("#,##0.00")), QStringLiteral("|1.234.567,89")},
        {e.LFill(12.5, 0, 2, false, u'0', QStringLiteral("0.000")), QStringLiteral("|12,500")},
        // Without a mask: implied decimals, padded or left empty by Nulo.
        {e.LFill(1234.5, 0, 2, false, u'0', cerquilha), QStringLiteral("|123450")},
        {e.LFill(1234.5, 8, 2, false, u'0', cerquilha), QStringLiteral("|00123450")},
        {e.LFill(0.004, 0, 2, true, u'0', cerquilha), QStringLiteral("|")},
        {e.LFill(0.05, 0, 2, false, u'0', cerquilha), QStringLiteral("|005")},
        {e.LFill(0.05, 0, 2, true, u'0', cerquilha), QStringLiteral("|5")},
        {e.LFill(2.345, 0, 2, false, u'0', cerquilha), QStringLiteral("|235")},
        {e.LFill(12.5, 0, 0, false, u'0', cerquilha), QStringLiteral("|13")},
        // The money type goes the same way, exactly.
        {e.LFill(Moeda::DeDouble(2.345), 0, 2), QStringLiteral("|2,35")},
        {e.LFill(Moeda::DeDouble(1234.5), 8, 2, false, u'0', cerquilha), QStringLiteral("|00123450")},
        {e.LFill(Moeda(), 6, 2, true), QStringLiteral("|")},
        // DFill: exact places, never padded.
        {e.DFill(1.5, 3), QStringLiteral("|1,500")},
        {e.DFill(0.0, 3), QStringLiteral("|0,000")},
        {e.DFill(0.0, 3, true), QStringLiteral("|")},
        {e.DFill(1.0005, 3), QStringLiteral("|1,001")},
        {e.DFill(-0.0001, 2), QStringLiteral("|0,00")},
        {e.DFill(123456789012.25, 1), QStringLiteral("|123456789012,3")},
        {e.VDFill(QVariant(), 2), QStringLiteral("|")},
        {e.VDFill(QVariant(3), 2), QStringLiteral("|3,00")},
        {e.VLFill(QVariant(), 0, 2), QStringLiteral("|")},
        {e.VLFill(QVariant(12.5), 0, 2), QStringLiteral("|12,50")},
    };
    for (const auto& c : casos)
        EXPECT_EQ(c.obtido, c.esperado);
}

// Display masks on amounts, each mask read once and then reused: required and optional places,
// more places than the amount holds, least integer digits, thousands points, the first section
// only, the sign of what rounds to zero, and masks that alternate (the writer's and a call's own).
TEST(EscritorCampos, MascarasDeExibicao)
{
    Escritor e;
    struct Caso {
        double valor;
        const char* mascara;
        const char* esperado;
    } casos[] = {
        {1.5, "#0.0#", "|1,5"},
        {1.25, "#0.0#", "|1,25"},
        {1.0, "#0.0#", "|1,0"},
        {1.0, "#0.##", "|1"},
        {0.5, "#.##", "|,5"},
        {0.0, "#.##", "|"},
        {0.0, "#0.00", "|0,00"},
        {1.5, "000.00", "|001,50"},
        {1234.5, "00000", "|01235"},
        {12.5, "#0", "|13"},
        {-12.5, "#0", "|-13"},
        {1.23456, "#0.000000", "|1,234600"},
        {1.2345, "#0.000", "|1,235"},
        {-0.004, "#0.00", "|0,00"},
        {-0.005, "#0.00", "|-0,01"},
        {-0.004, "#0.0#", "|0,0"},
        {-1.5, "#0.00;(#0.00)", "|-1,50"},
        {999.999, "#,##0.00", "|1.000,00"},
        {12.0, "#,##0.00", "|12,00"},
        {1234567.0, "#,##0", "|1.234.567"},
        {5.0, "#,#000.0", "|005,0"},
        {-1234.5678, "#,##0.0000", "|-1.234,5678"},
        {7.0, "0", "|7"},
    };
    for (const auto& c : casos) {
        const QString mascara = QString::fromLatin1(c.mascara);
        EXPECT_EQ(e.LFill(c.valor, 0, 2, false, u'0', mascara), QString::fromLatin1(c.esperado))
            << c.valor << " " << c.mascara;
        EXPECT_EQ(e.LFill(Moeda::DeDouble(c.valor), 0, 2, false, u'0', mascara), QString::fromLatin1(c.esperado))
            << c.valor << " " << c.mascara;
        // The writer's own mask in between gives its own form.
        EXPECT_EQ(e.LFill(2.5, 0, 2), QStringLiteral("|2,50"));
    }
    e.CurMascara = QStringLiteral("#0.000");
    EXPECT_EQ(e.LFill(2.5, 0, 2), QStringLiteral("|2,500"));
    e.CurMascara = QStringLiteral("#0.0");
    EXPECT_EQ(e.LFill(Moeda::DeDouble(2.25), 0, 2), QStringLiteral("|2,3"));
}

TEST(EscritorCampos, VariantQueNaoENumeroELevantaErro)
{
    Escritor e;
    try {
        e.VLFill(QVariant(QStringLiteral("12,5")), 0, 2);
        FAIL() << "esperava a exceção";
    } catch (const EVorqTXTClassErro& x) {
        EXPECT_EQ(x.Mensagem(), QStringLiteral("Parâmetro \"Value\" não possui um valor numérico."));
    }
}

TEST(EscritorCampos, Datas)
{
    Escritor e;
    EXPECT_EQ(e.LFill(QDate(2016, 2, 1), QStringLiteral("ddmmyyyy")), QStringLiteral("|01022016"));
    EXPECT_EQ(e.LFill(QDate(1999, 12, 31), QStringLiteral("ddmmyyyy")), QStringLiteral("|31121999"));
    EXPECT_EQ(e.LFill(QDate(), QStringLiteral("ddmmyyyy"), true), QStringLiteral("|"));
    // No date at all is never written as a made-up day.
    EXPECT_EQ(e.LFill(QDate(), QStringLiteral("ddmmyyyy"), false), QStringLiteral("|"));
}

TEST(EscritorLinhas, AddApareFechaERecusaLinhaVazia)
{
    Escritor e;
    EXPECT_EQ(e.Add(QString()), -1);
    EXPECT_EQ(e.Add(QStringLiteral("   ")), -1);
    EXPECT_EQ(e.Add(QStringLiteral("|C001|0")), 0);
    EXPECT_EQ(e.Add(QStringLiteral("  |C990|2  "), false), 1);
    EXPECT_EQ(e.Conteudo, QStringList({QStringLiteral("|C001|0|"), QStringLiteral("|C990|2")}));
}

TEST(EscritorLinhas, BufferDescarregaNoArquivoAoAtingirOLimite)
{
    zeltest::TempDir tmp;
    Escritor e;
    e.SetNomeArquivo(tmp.file(QStringLiteral("efd.txt")));
    e.SetLinhasBuffer(2);
    e.Add(QStringLiteral("|0000|a"));
    EXPECT_FALSE(QFile::exists(e.NomeArquivo()));
    e.Add(QStringLiteral("|0001|0"));
    EXPECT_TRUE(e.Conteudo.isEmpty());
    EXPECT_EQ(LerArquivo(e.NomeArquivo()), QByteArray("|0000|a|\r\n|0001|0|\r\n"));

    // With 0 nothing is flushed by itself, and the lines stay after WriteBuffer.
    e.SetLinhasBuffer(0);
    e.Add(QStringLiteral("|0990|3"));
    e.Add(QStringLiteral("|C001|1"));
    e.Add(QStringLiteral("|C990|2"));
    EXPECT_EQ(e.Conteudo.size(), 3);
    e.WriteBuffer();
    EXPECT_EQ(e.Conteudo.size(), 3);
    EXPECT_EQ(LerArquivo(e.NomeArquivo()), QByteArray("|0000|a|\r\n|0001|0|\r\n|0990|3|\r\n|C001|1|\r\n|C990|2|\r\n"));

    e.SetLinhasBuffer(-5);
    EXPECT_EQ(e.LinhasBuffer(), 0);
}

TEST(EscritorLinhas, ArquivoEmWindows1252SemMarcaEAcrescentado)
{
    zeltest::TempDir tmp;
    const QString nome = tmp.file(QStringLiteral("efd.txt"));
    tmp.write(QStringLiteral("efd.txt"), QByteArray("antes"));
    Escritor e;
    e.SetNomeArquivo(nome);
    e.Add(QStringLiteral("|0150|JOSÉ DA CONCEIÇÃO|€"));
    e.WriteBuffer();
    // Appended after the last byte already there; one byte per character, no byte-order mark.
    EXPECT_EQ(LerArquivo(nome), QByteArray("antes|0150|JOS\xC9 DA CONCEI\xC7\xC3O|\x80|\r\n"));

    // Read back through the same code page.
    Escritor l;
    l.SetNomeArquivo(nome);
    l.LoadFromFile();
    EXPECT_EQ(l.Conteudo, QStringList{QStringLiteral("antes|0150|JOSÉ DA CONCEIÇÃO|€|")});

    // Reset empties the buffer and deletes the file.
    l.Reset();
    EXPECT_TRUE(l.Conteudo.isEmpty());
    EXPECT_FALSE(QFile::exists(nome));
}

TEST(EscritorLinhas, SemNomeDeArquivoLevantaErroEGuardaAsLinhas)
{
    Escritor e;
    e.Add(QStringLiteral("|0000"));
    try {
        e.WriteBuffer();
        FAIL() << "esperava a exceção";
    } catch (const EVorqTXTClassErro& x) {
        EXPECT_EQ(x.Mensagem(), QStringLiteral("\"NomeArquivo\" não especificado"));
    }
    EXPECT_EQ(e.Conteudo.size(), 1);
    try {
        e.LoadFromFile();
        FAIL() << "esperava a exceção";
    } catch (const EVorqTXTClassErro& x) {
        EXPECT_EQ(x.Mensagem(), QStringLiteral("\"Nome do Arquivo\" não especificado"));
    }
}

TEST(EscritorLinhas, ArquivoQueNaoPodeSerCriadoLevantaErro)
{
    zeltest::TempDir tmp;
    Escritor e;
    e.SetNomeArquivo(tmp.file(QStringLiteral("nao/existe/efd.txt")));
    e.Add(QStringLiteral("|0000"));
    EXPECT_THROW(e.WriteBuffer(), std::runtime_error);
}

TEST(EscritorLinhas, ArquivoAntigoQueNaoSaiLevantaErroEmVezDeSerAcrescentado)
{
    zeltest::TempDir tmp;
    QDir(tmp.path()).mkpath(QStringLiteral("ocupado/dentro"));
    Escritor e;
    e.SetNomeArquivo(tmp.file(QStringLiteral("ocupado")));
    EXPECT_THROW(e.Reset(), std::runtime_error);
}

TEST(EscritorLinhas, CheckRelataSemInterromper)
{
    Escritor e;
    e.Check(false, QStringLiteral("perdida")); // no handler: the message is lost, nothing raised
    QStringList recebidas;
    e.OnError = [&](const QString& m) { recebidas << m; };
    e.Check(true, QStringLiteral("não vai"));
    e.Check(false, QStringLiteral("(1-1700) Numeração incorreta \"%s\" para \"%s\""),
            {QStringLiteral("12A"), QStringLiteral("X")});
    e.Check(false, QStringLiteral("sem argumento %s"), {});
    EXPECT_EQ(recebidas, QStringList({QStringLiteral("(1-1700) Numeração incorreta \"12A\" para \"X\""),
                                      QStringLiteral("sem argumento ")}));
}

TEST(EscritorListas, IndiceForaDaListaLevantaErro)
{
    struct R : TRegistroEFD {
        int v = 0;
    };
    TListaRegistrosEFD<R> l;
    EXPECT_THROW(l.Ultimo(), std::out_of_range);
    l.New()->v = 1;
    l.New()->v = 2;
    EXPECT_EQ(l.Ultimo()->v, 2);
    EXPECT_EQ(l.GetItem(0)->v, 1);
    EXPECT_THROW(l.GetItem(2), std::out_of_range);
    EXPECT_THROW(l.GetItem(-1), std::out_of_range);
    auto* novo = new R;
    novo->v = 9;
    l.SetItem(0, novo);
    int soma = 0;
    for (R* r : l)
        soma += r->v;
    EXPECT_EQ(soma, 11);
}

TEST(EscritorConversores, CodigosDeVersaoEFrete)
{
    EXPECT_EQ(CodVerParaTexto(vlVersao100), QStringLiteral("001"));
    EXPECT_EQ(CodVerParaTexto(vlVersao110), QStringLiteral("011"));
    EXPECT_EQ(CodVerParaTexto(TVorqCodVer(11)), QString());
    EXPECT_EQ(IndFrtParaTexto(tfPorContaTerceiros), QStringLiteral("2"));
    EXPECT_EQ(IndFrtParaTexto(tfSemCobrancaFrete), QStringLiteral("9"));
    EXPECT_EQ(IndFrtParaTexto(tfNenhum), QString());
    EXPECT_EQ(TextoParaIndFrt(QStringLiteral("9")), tfSemCobrancaFrete);
    EXPECT_EQ(TextoParaIndFrt(QString()), tfNenhum);
    EXPECT_EQ(TextoParaIndFrt(QStringLiteral("1")), tfPorContaDestinatario);
    EXPECT_EQ(TextoParaIndFrt(QStringLiteral("x")), tfPorContaEmitente);
    EXPECT_EQ(TextoParaIndFrt(QStringLiteral("7")), tfPorContaEmitente); // no such value
}

TEST(EscritorValidadores, TabelasEDocumentos)
{
    using namespace VorqTXTUtils;
    EXPECT_EQ(TabelaClasseConsumoEnergiaGas().size(), 8);
    EXPECT_EQ(TabelaClasseConsumoAgua().size(), 26);
    EXPECT_EQ(TabelaCodGen().size(), 100);
    EXPECT_TRUE(ClasseConsumoEhValida(QStringLiteral("06"), QStringLiteral("08")));
    EXPECT_TRUE(ClasseConsumoEhValida(QStringLiteral("29"), QStringLiteral("80")));
    EXPECT_FALSE(ClasseConsumoEhValida(QStringLiteral("28"), QStringLiteral("09")));
    EXPECT_FALSE(ClasseConsumoEhValida(QStringLiteral("55"), QStringLiteral("01")));
    EXPECT_FALSE(ClasseConsumoEhValida(QStringLiteral("29"), QStringLiteral("08")));
    EXPECT_TRUE(CodGenEhValido(QStringLiteral("07")));
    EXPECT_FALSE(CodGenEhValido(QStringLiteral("7")));

    EXPECT_TRUE(CNPJEhValido(QString()));
    EXPECT_TRUE(CPFEhValido(QString()));
    EXPECT_FALSE(UFEhValida(QString()));
    EXPECT_TRUE(UFEhValida(QStringLiteral("SP")));
    EXPECT_FALSE(UFEhValida(QStringLiteral("XX")));
    EXPECT_TRUE(CNPJEhValido(QStringLiteral("11222333000181")));
    EXPECT_FALSE(CNPJEhValido(QStringLiteral("11222333000182")));
    EXPECT_TRUE(CPFEhValido(QStringLiteral("52998224725")));
    EXPECT_FALSE(CPFEhValido(QStringLiteral("52998224724")));

    EXPECT_EQ(PreencheZerosEsquerda(QStringLiteral("5"), 2), QStringLiteral("05"));
    EXPECT_EQ(PreencheZerosEsquerda(QStringLiteral("123"), 2), QStringLiteral("123"));
}

// A municipality code is valid exactly when the IBGE list holds it: real codes whose check digit is
// irregular pass, a well-formed code that names no municipality does not.
TEST(EscritorValidadores, CodigoDeMunicipioPelaListaDoIbge)
{
    const struct {
        int codigo;
        bool valido;
    } casos[] = {
        {2201919, true},   {2202251, true}, {2201988, true},  {2611533, true},  {3117836, true},
        {3152131, true},   {4305871, true}, {5203939, true},  {5203962, true},  // irregular check digit
        {1100015, true},   // first entry: Alta Floresta D'Oeste
        {5300108, true},   // last municipality: Brasília
        {5101837, true},   // Boa Esperança do Norte, installed in 2025
        {3550308, true},   {3304557, true},
        {9999999, true},   // abroad
        {3550316, false},  // check digit right, no municipality
        {3550307, false},  {2050300, false}, {0, false}, {1234567, false}, {-3550308, false},
        {35503080, false}, // eight digits
    };
    for (const auto& c : casos)
        EXPECT_EQ(VorqTXTUtils::CodMunEhValido(c.codigo), c.valido) << c.codigo;
}

// The list itself: ascending without repeats, the 27 federative units, 9999999 last, and every city
// the demo company ships with.
TEST(EscritorValidadores, ListaDeMunicipiosDoIbge)
{
    const std::span<const int> t = VorqTXTUtils::TabelaCodMun();
    ASSERT_EQ(t.size(), 5572u);
    EXPECT_EQ(t.back(), 9999999);
    EXPECT_TRUE(std::adjacent_find(t.begin(), t.end(), std::greater_equal<int>()) == t.end());
    std::set<int> estados;
    for (int c : t.first(t.size() - 1))
        estados.insert(c / 100000);
    EXPECT_EQ(estados, (std::set<int>{11, 12, 13, 14, 15, 16, 17, 21, 22, 23, 24, 25, 26, 27, 28, 29, 31, 32, 33,
                                      35, 41, 42, 43, 50, 51, 52, 53}));

    QFile f(zeltest::sourceDir() + QStringLiteral("/db/demo_venda/01_cidades.sql"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString sql = QString::fromUtf8(f.readAll());
    int cidades = 0;
    for (const QRegularExpressionMatch& m : QRegularExpression(QStringLiteral("'(\\d{7})'\\)")).globalMatch(sql)) {
        ++cidades;
        EXPECT_TRUE(VorqTXTUtils::CodMunEhValido(m.captured(1).toInt())) << m.captured(1).toStdString();
    }
    EXPECT_EQ(cidades, 734);
}
