// Page layers: elements at page coordinates outside the band flow, over or behind the content,
// on the pages chosen, with the band area narrowed by the strip a layer reserves.
#include "ferramentas.h"
#include "platform/report/documento.h"

#include <QColor>
#include <cmath>
#include <gtest/gtest.h>

using namespace zel::report;
using namespace zeltest::relatorio;

namespace {

QString salva(const zeltest::TempDir& tmp, const Documento& doc) {
    const QString arq = tmp.file(QStringLiteral("c.pdf"));
    salvaPdf(doc, arq);
    return arq;
}

QImage quadrado(const QColor& cor) {
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(cor);
    return img;
}

}  // namespace

// A stub strip on the first page only, reserving 30 mm at the left: page 1's bands start after it
// and are narrower; page 2 has no strip and its bands take the whole width again. A detail band
// that moves to page 2 is laid out again for that width (its right-aligned text follows the edge).
TEST(Camada, FaixaDaPrimeiraPaginaEstreitaAsBandasSoNela) {
    Relatorio r;
    r.pagina.margemEsquerda = r.pagina.margemDireita = 10;
    Camada& faixa = r.camada(10, 10, 25, 277);
    faixa.paginas = PaginasCamada::Primeira;
    faixa.reserva = LadoReservado::Esquerda;
    faixa.espacoReservado = 30;
    faixa.retangulo(0, 0, 25, 277);
    Elemento& canhoto = faixa.rotulo(5, 10, 15, 250, QStringLiteral("CANHOTO RECEBEMOS"), Fonte{.pontos = 12}, Alinhamento::Centro);
    canhoto.rotacao = 90;

    QList<std::pair<int, double>> larguras;   // page, band area width seen by the callback
    Banda& d = r.detalhe(40);
    d.rotulo(0, 0, 30, 5, QStringLiteral("INICIO"));
    Elemento& fim = d.rotulo(0, 0, 0, 5, QStringLiteral("FIM"), {}, Alinhamento::Direita);
    d.aoImprimir = [&](Banda&, bool&) {
        larguras.push_back({r.paginaAtual(), r.larguraArea()});
        fim.largura = r.larguraArea();
    };
    r.registros(9);   // 6 fit on page 1 (277 / 40), the rest move
    zeltest::TempDir tmp;
    const QString arq = salva(tmp, renderiza(r));
    const auto ps = palavras(arq);

    EXPECT_NEAR(palavra(ps, QStringLiteral("INICIO"), 1).xMin, 40, 0.5);
    EXPECT_NEAR(palavra(ps, QStringLiteral("INICIO"), 2).xMin, 10, 0.5);
    EXPECT_NEAR(palavra(ps, QStringLiteral("FIM"), 1).xMax, 200, 0.5);
    EXPECT_NEAR(palavra(ps, QStringLiteral("FIM"), 2).xMax, 200, 0.5);
    // the stub's text stands upright inside the strip, on page 1 only
    const Palavra c = palavra(ps, QStringLiteral("CANHOTO"), 1);
    EXPECT_LT(c.xMax, 35.5);
    EXPECT_GT(c.yMax - c.yMin, 3 * (c.xMax - c.xMin));
    EXPECT_FALSE(paginasTexto(arq).value(1).contains(QStringLiteral("CANHOTO")));
    // the band that moved was prepared again for page 2's width
    ASSERT_FALSE(larguras.isEmpty());
    EXPECT_DOUBLE_EQ(larguras.front().second, 160.0);
    EXPECT_DOUBLE_EQ(larguras.back().second, 190.0);
    EXPECT_EQ(larguras.back().first, 2);
}

// Which pages a layer prints on, and the strip reserved at the right.
TEST(Camada, PaginasEscolhidasELadoDireito) {
    struct Caso {
        PaginasCamada paginas;
        bool naPrimeira, naSegunda;
    };
    const QList<Caso> casos{
        {PaginasCamada::Todas, true, true},
        {PaginasCamada::Primeira, true, false},
        {PaginasCamada::Seguintes, false, true},
    };
    for (const Caso& k : casos) {
        Relatorio r;
        Camada& c = r.camada(180, 10, 20, 100);
        c.paginas = k.paginas;
        c.reserva = LadoReservado::Direita;
        c.espacoReservado = 25;
        c.sistema(0, 0, 20, 5, QStringLiteral("SELO{pagina}"), {}, Alinhamento::Esquerda);
        Banda& d = r.detalhe(150);
        Elemento& e = d.rotulo(0, 0, 0, 5, QStringLiteral("DIREITA"), {}, Alinhamento::Direita);
        d.aoImprimir = [&](Banda&, bool&) { e.largura = r.larguraArea(); };
        r.registros(2);
        zeltest::TempDir tmp;
        const QString arq = salva(tmp, renderiza(r));
        const QStringList pgs = paginasTexto(arq);
        ASSERT_EQ(pgs.size(), 2);
        EXPECT_EQ(pgs[0].contains(QStringLiteral("SELO1")), k.naPrimeira);
        EXPECT_EQ(pgs[1].contains(QStringLiteral("SELO2")), k.naSegunda);
        const auto ps = palavras(arq);
        EXPECT_NEAR(palavra(ps, QStringLiteral("DIREITA"), 1).xMax, k.naPrimeira ? 175 : 200, 0.5);
        EXPECT_NEAR(palavra(ps, QStringLiteral("DIREITA"), 2).xMax, k.naSegunda ? 175 : 200, 0.5);
    }
}

// A background layer is drawn behind the bands and a plain layer over them; a layer placed from
// its callback can read where a band landed on the page. The page-number fields of the page's
// bands keep their texts when a background goes in before them.
TEST(Camada, FundoAtrasSobreposicaoPorCimaEPosicaoDasBandas) {
    Relatorio r;
    r.pagina.margemEsquerda = r.pagina.margemSuperior = 10;
    r.cabecalhoPagina(30).sistema(0, 0, 100, 5, QStringLiteral("FL. {pagina}/{paginas}"), {}, Alinhamento::Esquerda);
    Banda& alvo = r.detalhe(40);
    alvo.retangulo(0, 0, 100, 40, Caneta{.largura = 0}, QColor(Qt::black));
    Camada& marca = r.fundo(0, 0, 100, 40);
    marca.imagem(0, 0, 100, 40, quadrado(Qt::red), EscalaImagem::Esticar);
    marca.aoImprimir = [&](Banda&, bool&) { marca.y = r.topoBanda(alvo) - 20; };   // half over the black box
    Camada& selo = r.camada(150, 0, 40, 40);
    selo.imagem(0, 0, 40, 40, quadrado(Qt::blue), EscalaImagem::Esticar);
    selo.aoImprimir = [&](Banda&, bool&) { selo.y = r.topoBanda(alvo) + 10; };
    alvo.retangulo(140, 0, 30, 40, Caneta{.largura = 0}, QColor(Qt::black));   // under the blue stamp
    r.registros(1);
    const Documento doc = renderiza(r);
    ASSERT_EQ(doc.quantidadePaginas(), 1);
    const QImage pg = imagemPagina(doc, 0, 25.4 * 4);   // 4 dots per mm
    auto cor = [&](double xmm, double ymm) { return QColor(pg.pixel(int(xmm * 4), int(ymm * 4))); };
    // the detail band starts at 10 + 30 = 40 mm: the watermark spans 20..60, the black box 40..80
    EXPECT_EQ(cor(50, 30), QColor(Qt::red));     // watermark where nothing covers it
    EXPECT_EQ(cor(50, 50), QColor(Qt::black));   // the band's box drawn over it
    EXPECT_EQ(cor(50, 70), QColor(Qt::black));
    EXPECT_EQ(cor(155, 60), QColor(Qt::blue));   // the stamp over the band's box
    EXPECT_EQ(cor(155, 45), QColor(Qt::black));  // band box above the stamp's top (50 mm)
    zeltest::TempDir tmp;
    EXPECT_TRUE(paginasTexto(salva(tmp, doc)).value(0).contains(QStringLiteral("FL. 1/1")));
}
