// The landscape DANFE as printed (PDF read back with the PDF tools and zbar), the watermark on
// both page layouts, and what later pages hold.
#include "nfe_model/nfe.h"
#include "nfe_services/danfe/vorq_nfe_danfe_rl.h"
#include "tests/nfe_services_danfe/danfe_fixture.h"
#include "support/test_support.h"

#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace vorq;

namespace {

QStringList paginasTexto(const QString& pdf)
{
    QByteArray out;
    EXPECT_EQ(zeltest::runProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}, &out), 0);
    QStringList pgs = QString::fromUtf8(out).split(QLatin1Char('\f'));
    if (!pgs.isEmpty() && pgs.last().trimmed().isEmpty())
        pgs.removeLast();
    return pgs;
}

struct Palavra {
    QString texto;
    double xMin, yMin, xMax, yMax; // mm from the page's top-left corner
    int pagina;
};

QList<Palavra> palavras(const QString& pdf)
{
    QByteArray out;
    EXPECT_EQ(zeltest::runProgram(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}, &out), 0);
    static const QRegularExpression rePal(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<Palavra> ps;
    int pagina = 0;
    const double k = 25.4 / 72.0;
    for (const QString& l : QString::fromUtf8(out).split(QLatin1Char('\n'))) {
        if (l.contains(QStringLiteral("<page ")))
            ++pagina;
        const auto m = rePal.match(l);
        if (m.hasMatch())
            ps.push_back({m.captured(5), m.captured(1).toDouble() * k, m.captured(2).toDouble() * k,
                          m.captured(3).toDouble() * k, m.captured(4).toDouble() * k, pagina});
    }
    return ps;
}

// The words equal to `texto` on page `pagina`; `emPe`: only those reading upwards (taller than wide).
QList<Palavra> achadas(const QList<Palavra>& ps, const QString& texto, int pagina, bool emPe = false)
{
    QList<Palavra> r;
    for (const Palavra& p : ps)
        if (p.texto == texto && p.pagina == pagina && (!emPe || p.yMax - p.yMin > p.xMax - p.xMin))
            r << p;
    return r;
}

QImage paginaPng(const zeltest::TempDir& dir, const QString& pdf, int pagina, int dpi)
{
    const QString base = dir.file(QStringLiteral("pg%1").arg(pagina));
    EXPECT_EQ(zeltest::runProgram(QStringLiteral("pdftoppm"),
                                  {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), QStringLiteral("-f"),
                                   QString::number(pagina), QStringLiteral("-l"), QString::number(pagina),
                                   QStringLiteral("-singlefile"), pdf, base}),
              0);
    return QImage(base + QStringLiteral(".png"));
}

QStringList codigosDeBarras(const zeltest::TempDir& dir, const QString& pdf, int pagina)
{
    paginaPng(dir, pdf, pagina, 300);
    QByteArray out;
    zeltest::runProgram(QStringLiteral("zbarimg"),
                        {QStringLiteral("--raw"), QStringLiteral("-q"), dir.file(QStringLiteral("pg%1.png").arg(pagina))}, &out);
    return QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString pdfInfo(const QString& pdf)
{
    QByteArray out;
    EXPECT_EQ(zeltest::runProgram(QStringLiteral("pdfinfo"), {pdf}, &out), 0);
    return QString::fromUtf8(out);
}

void comDuplicatas(TNFe& n, int quantas)
{
    n.Cobr.Dup = TDupCollection();
    for (int i = 0; i < quantas; ++i) {
        TDupCollectionItem& d = n.Cobr.Dup.Add();
        d.nDup = QStringLiteral("D%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        d.dVenc = QDateTime(QDate(2023, 6, 10).addMonths(i), QTime(0, 0));
        d.vDup = 100 + i;
    }
}

// Marks everywhere: a pure red picture, easy to find on a page of black and grey.
bool vermelho(QRgb c) { return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80; }

} // namespace

// Five instalments fit one row titled "DUPL", six take two rows titled "DUPLICATA", sixteen
// print the first fifteen. The page is A4 landscape and the key's bar code reads back.
TEST(DANFePaisagemPDF, DuplicatasTituloEChaveLegivel)
{
    struct Caso {
        int duplicatas;
        const char* titulo;
        const char* ultima;   // last instalment printed
        const char* ausente;  // first one left out, if any
    };
    const Caso casos[] = {{5, "DUPL", "D005", nullptr}, {6, "DUPLICATA", "D006", nullptr}, {16, "DUPLICATA", "D015", "D016"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.duplicatas);
        zeltest::TempDir dir;
        TNFe n;
        PreencherNotaDANFE(n);
        comDuplicatas(n, c.duplicatas);
        TVorqNFeDANFeRL d;
        d.SetTipoDANFE(tiPaisagem);
        const QString pdf = dir.file(QStringLiteral("paisagem.pdf"));
        d.SavePDF(n, pdf);
        EXPECT_TRUE(pdfInfo(pdf).contains(QStringLiteral("842 x 595 pts")));
        const auto ps = palavras(pdf);
        // the rotated box title: exactly one of the two words, standing upright (the column
        // captions "Nº DUPLICATA" lie flat)
        const QString titulo = QString::fromLatin1(c.titulo);
        const QString outro = titulo == QLatin1String("DUPL") ? QStringLiteral("DUPLICATA") : QStringLiteral("DUPL");
        EXPECT_EQ(achadas(ps, titulo, 1, true).size(), 1);
        EXPECT_TRUE(achadas(ps, outro, 1, true).isEmpty());
        EXPECT_EQ(achadas(ps, QStringLiteral("DUPLICATA"), 1).size() - achadas(ps, QStringLiteral("DUPLICATA"), 1, true).size(), 5);
        // instalments in rows of five: the sixth starts a new row under the first
        const auto d1 = achadas(ps, QStringLiteral("D001"), 1);
        const auto d5 = achadas(ps, QStringLiteral("D005"), 1);
        ASSERT_EQ(d1.size(), 1);
        ASSERT_EQ(d5.size(), 1);
        EXPECT_NEAR(d1[0].yMin, d5[0].yMin, 0.3);
        if (c.duplicatas >= 6) {
            const auto d6 = achadas(ps, QStringLiteral("D006"), 1);
            ASSERT_EQ(d6.size(), 1);
            EXPECT_GT(d6[0].yMin, d1[0].yMin + 2.5);
            EXPECT_NEAR(d6[0].xMin, d1[0].xMin, 0.3);
        }
        EXPECT_EQ(achadas(ps, QString::fromLatin1(c.ultima), 1).size(), 1);
        if (c.ausente)
            EXPECT_TRUE(achadas(ps, QString::fromLatin1(c.ausente), 1).isEmpty());
        EXPECT_EQ(codigosDeBarras(dir, pdf, 1), QStringList{n.infNFe.ID.mid(3)});
    }
}

// Page 1: the stub runs up the side of the page beside the bands (at the left, or at the right
// with the stub set to the footer), its texts upright; the bands start after it.
TEST(DANFePaisagemPDF, CanhotoVerticalAoLadoDasBandas)
{
    const TPosRecibo posicoes[] = {prCabecalho, prRodape};
    double xEmitente[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        const TPosRecibo pos = posicoes[k];
        SCOPED_TRACE(int(pos));
        zeltest::TempDir dir;
        TNFe n;
        PreencherNotaDANFE(n);
        TVorqNFeDANFeRL d;
        d.SetTipoDANFE(tiPaisagem);
        d.PosCanhoto = pos;
        const QString pdf = dir.file(QStringLiteral("p.pdf"));
        d.SavePDF(n, pdf);
        const QString texto = paginasTexto(pdf).value(0);
        EXPECT_TRUE(texto.simplified().contains(QStringLiteral("RECEBEMOS DE EMPRESA EMITENTE LTDA OS PRODUTOS / SERVIÇOS CONSTANTES")))
            << qPrintable(texto);
        EXPECT_TRUE(texto.contains(QStringLiteral("DATA DE RECEBIMENTO")));
        EXPECT_TRUE(texto.contains(QStringLiteral("IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR")));
        const auto ps = palavras(pdf);
        const auto recebemos = achadas(ps, QStringLiteral("RECEBEMOS"), 1);
        ASSERT_EQ(recebemos.size(), 1);
        const Palavra& r = recebemos[0];
        EXPECT_GT(r.yMax - r.yMin, 2 * (r.xMax - r.xMin)); // reads along the side
        const auto emitente = achadas(ps, QStringLiteral("IDENTIFICAÇÃO"), 1);
        ASSERT_FALSE(emitente.isEmpty());
        // "IDENTIFICAÇÃO DO EMITENTE" is the leftmost header caption lying flat; the stub's own
        // "IDENTIFICAÇÃO" stands upright in the strip
        xEmitente[k] = 1e9;
        for (const Palavra& p : emitente)
            if (p.xMax - p.xMin > p.yMax - p.yMin)
                xEmitente[k] = std::min(xEmitente[k], p.xMin);
        if (pos == prCabecalho)
            EXPECT_LT(r.xMax, 7 + 18);
        else
            EXPECT_GT(r.xMin, 297 - 7 - 18);
        EXPECT_EQ(codigosDeBarras(dir, pdf, 1), QStringList{n.infNFe.ID.mid(3)});
    }
    // the bands move right by the strip's width when the strip is at the left
    EXPECT_NEAR(xEmitente[0] - xEmitente[1], 17.2, 0.5);
}

// Many items flow to later pages: "FL. 2/n", the continuation title, no stub, and the header and
// item grid take the stub's width; the additional data stays on page 1, so the items of page 2
// run down to where it stood.
TEST(DANFePaisagemPDF, MuitosItensPassamParaPaginasSemCanhoto)
{
    zeltest::TempDir dir;
    TNFe n;
    PreencherNotaDANFE(n);
    for (int i = 3; i <= 60; ++i)
        AdicionarItem(n, i);
    TVorqNFeDANFeRL d;
    d.SetTipoDANFE(tiPaisagem);
    const QString pdf = dir.file(QStringLiteral("longa.pdf"));
    d.SavePDF(n, pdf);
    const QStringList pgs = paginasTexto(pdf);
    ASSERT_GE(pgs.size(), 2);
    const QString total = QString::number(pgs.size());
    EXPECT_TRUE(pgs[0].contains(QStringLiteral("FL. 1/") + total));
    EXPECT_TRUE(pgs[1].contains(QStringLiteral("FL. 2/") + total));
    EXPECT_TRUE(pgs[1].contains(QStringLiteral("CONTINUAÇÃO DOS DADOS DO PRODUTO / SERVIÇOS")));
    EXPECT_FALSE(pgs[1].contains(QStringLiteral("RECEBEMOS DE")));
    EXPECT_FALSE(pgs[1].contains(QStringLiteral("INFORMAÇÕES COMPLEMENTARES")));
    EXPECT_TRUE(pgs[0].contains(QStringLiteral("INFORMAÇÕES COMPLEMENTARES")));
    EXPECT_TRUE(pgs.join(QString()).contains(QStringLiteral("PRODUTO 60")));

    const auto ps = palavras(pdf);
    // the header's left edge: beside the stub on page 1, at the margin on page 2
    const auto dados1 = achadas(ps, QStringLiteral("DADOS"), 1);
    const auto cont2 = achadas(ps, QStringLiteral("CONTINUAÇÃO"), 2);
    ASSERT_FALSE(dados1.isEmpty());
    ASSERT_EQ(cont2.size(), 1);
    EXPECT_GT(dados1[0].xMin, 7 + 17);
    EXPECT_NEAR(cont2[0].xMin, 7, 1.0);
    // the key block reaches the right margin on both pages, centred on its wider box on page 2
    const auto chave1 = achadas(ps, QStringLiteral("CHAVE"), 1);
    const auto chave2 = achadas(ps, QStringLiteral("CHAVE"), 2);
    ASSERT_EQ(chave1.size(), 1);
    ASSERT_EQ(chave2.size(), 1);
    EXPECT_GT(chave1[0].xMin - chave2[0].xMin, 15);
    EXPECT_EQ(codigosDeBarras(dir, pdf, 2), QStringList{n.infNFe.ID.mid(3)});
    // where page 1's additional data starts, page 2 still has item rows
    const auto inf = achadas(ps, QStringLiteral("INFORMAÇÕES"), 1);
    ASSERT_FALSE(inf.isEmpty());
    double fundoItens2 = 0;
    for (const Palavra& p : ps)
        if (p.pagina == 2 && p.texto == QStringLiteral("PRODUTO"))
            fundoItens2 = std::max(fundoItens2, p.yMax);
    EXPECT_GT(fundoItens2, inf[0].yMin + 20);
}

// The watermark option puts the picture behind the items of every page, in portrait and in
// landscape; a name that is not a file leaves the page as it was.
TEST(DANFePaisagemPDF, MarcaDaguaAtrasDosItensNosDoisLayouts)
{
    zeltest::TempDir dir;
    QImage img(353, 245, QImage::Format_RGB32);
    img.fill(Qt::red);
    const QString arquivo = dir.file(QStringLiteral("marca.png"));
    ASSERT_TRUE(img.save(arquivo));
    struct Caso {
        TdcTipoImpressao tipo;
        QString marca;
        bool aparece;
    };
    const Caso casos[] = {{tiRetrato, arquivo, true},
                          {tiPaisagem, arquivo, true},
                          {tiRetrato, dir.file(QStringLiteral("nao-existe.png")), false},
                          {tiPaisagem, QString(), false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(int(c.tipo)).arg(c.marca).toStdString());
        TNFe n;
        PreencherNotaDANFE(n);
        for (int i = 3; i <= 80; ++i)
            AdicionarItem(n, i);
        TVorqNFeDANFeRL d;
        d.SetTipoDANFE(c.tipo);
        d.MarcadAgua = c.marca;
        const QString pdf = dir.file(QStringLiteral("m.pdf"));
        d.SavePDF(n, pdf);
        ASSERT_GE(paginasTexto(pdf).size(), 2);
        for (int pagina = 1; pagina <= 2; ++pagina) {
            SCOPED_TRACE(pagina);
            const QImage pg = paginaPng(dir, pdf, pagina, 40);
            ASSERT_FALSE(pg.isNull());
            QRect area;
            for (int y = 0; y < pg.height(); ++y)
                for (int x = 0; x < pg.width(); ++x)
                    if (vermelho(pg.pixel(x, y)))
                        area |= QRect(x, y, 1, 1);
            EXPECT_EQ(!area.isEmpty(), c.aparece);
            if (area.isEmpty())
                continue;
            // centred across the page, about the picture's design size (93 x 65 mm)
            const double mm = 40 / 25.4;
            EXPECT_NEAR(area.center().x() / mm, pg.width() / mm / 2, 12);
            EXPECT_NEAR(area.width() / mm, 93.4, 3);
            // behind the item rows: their text is drawn over the picture
            int escuros = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    if (qGray(pg.pixel(x, y)) < 90 && !vermelho(pg.pixel(x, y)))
                        ++escuros;
            EXPECT_GT(escuros, 50);
        }
    }
}

// Portrait later pages: the ISSQN and additional-data footer is not kept as blank space, the
// items run down into it; the stub's summary line stays where the stub was.
TEST(DANFeRetratoPDF, PaginasSeguintesSemRodapeMantemResumoDoCanhoto)
{
    zeltest::TempDir dir;
    TNFe n;
    PreencherNotaDANFE(n);
    for (int i = 3; i <= 80; ++i)
        AdicionarItem(n, i);
    TVorqNFeDANFeRL d;
    d.ExibirResumoCanhoto = true;
    d.ExibirResumoCanhoto_Texto = QStringLiteral("RESUMO DO CANHOTO DESTA NOTA");
    const QString pdf = dir.file(QStringLiteral("r.pdf"));
    d.SavePDF(n, pdf);
    const QStringList pgs = paginasTexto(pdf);
    ASSERT_GE(pgs.size(), 2);
    EXPECT_TRUE(pgs[1].contains(QStringLiteral("RESUMO DO CANHOTO DESTA NOTA")));
    EXPECT_FALSE(pgs[1].contains(QStringLiteral("RECEBEMOS DE")));
    EXPECT_FALSE(pgs[1].contains(QStringLiteral("DADOS ADICIONAIS")));
    const auto ps = palavras(pdf);
    const auto dados = achadas(ps, QStringLiteral("ADICIONAIS"), 1);
    ASSERT_FALSE(dados.isEmpty());
    double fundoItens2 = 0;
    for (const Palavra& p : ps)
        if (p.pagina == 2 && p.texto == QStringLiteral("PRODUTO"))
            fundoItens2 = std::max(fundoItens2, p.yMax);
    EXPECT_GT(fundoItens2, dados[0].yMin + 20);
}
