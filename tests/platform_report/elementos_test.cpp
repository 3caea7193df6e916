// Elements of the report engine: memos, bar codes, images, rotated text, pages of other sizes.
#include "ferramentas.h"
#include "platform/report/documento.h"

#include <QBuffer>
#include <QPainter>
#include <QSet>
#include <cmath>
#include <gtest/gtest.h>

using namespace zel::report;
using namespace zeltest::relatorio;

namespace elementos_test {

const QString kTextoLongo = QStringLiteral(
    "Mercadoria entregue no endereço do destinatário conforme pedido número 4512, "
    "conferida pelo recebedor na presença do transportador, sem avarias aparentes, "
    "com volumes lacrados e etiquetados segundo as instruções do remetente.");

QString salva(const zeltest::TempDir& tmp, const Documento& doc, const QString& nome = QStringLiteral("r.pdf")) {
    const QString arq = tmp.file(nome);
    salvaPdf(doc, arq);
    return arq;
}

TEST(Memo, QuebraPalavrasNaLarguraECresceEmpurrandoABandaSeguinte) {
    Relatorio r;
    Banda& d = r.detalhe(6);
    d.memo(20, 0, 50, 5, kTextoLongo, Fonte{.pontos = 10}, true);
    Banda& depois = r.resumo(6);
    depois.rotulo(20, 0, 50, 5, QStringLiteral("FIM"));
    zeltest::TempDir tmp;
    const Documento doc = renderiza(r);
    const auto ps = palavras(salva(tmp, doc));
    double fundo = 0;
    int linhas = 0;
    double ultimaLinha = -1;
    for (const Palavra& p : ps) {
        if (p.texto == QStringLiteral("FIM")) continue;
        EXPECT_GE(p.xMin, 10 + 20 - 0.5) << p.texto.toStdString();
        EXPECT_LE(p.xMax, 10 + 70 + 0.5) << p.texto.toStdString();
        fundo = std::max(fundo, p.yMax);
        if (p.yMin > ultimaLinha + 1) { ++linhas; ultimaLinha = p.yMin; }
    }
    EXPECT_GE(linhas, 5);
    // every word is printed, in order
    QStringList lidas;
    for (const Palavra& p : ps)
        if (p.texto != QStringLiteral("FIM")) lidas << p.texto;
    EXPECT_EQ(lidas.join(QLatin1Char(' ')), kTextoLongo);
    const Palavra fim = palavra(ps, QStringLiteral("FIM"));
    EXPECT_GT(fim.yMin, fundo - 0.2);
    EXPECT_LT(fim.yMin - fundo, 3.0);
}

// A word longer than many lines (a name pasted without blanks) is cut between characters, never
// inside a letter with its combining accent: every character laid out once and in order, each
// line within the memo's width, the words around it kept whole.
TEST(Memo, PalavraSemEspacosMaiorQueVariasLinhasQuebradaInteiraDentroDaCaixa) {
    const QString letras = QStringLiteral("AbcDEfgHIJklmNOPqrSTUVwxyZ0123456789ÁçãÕüWMiIl.-");
    const QString acentoCombinado = QStringLiteral("e\u0301");
    QString palavra;
    quint32 x = 2463534242u;
    for (int i = 0; i < 2000; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        palavra += x % 17 == 0 ? acentoCombinado : QString(letras.at(x % letras.size()));
    }
    const double largura = 50;
    Relatorio r;
    Banda& d = r.detalhe(6);
    d.memo(20, 0, largura, 5, QStringLiteral("INICIO ") + palavra + QStringLiteral(" FIM"), Fonte{.pontos = 10}, true);
    const Documento doc = renderiza(r);
    QStringList linhas;
    for (const Pagina& pg : doc.paginas)
        for (const Item& it : pg.itens) {
            if (it.tipo != Item::Tipo::Texto) continue;
            linhas << it.texto;
            EXPECT_LE(larguraTexto(it.fonte, it.texto), largura + 1e-6) << it.texto.toStdString();
            EXPECT_FALSE(it.texto.startsWith(QChar(0x0301))) << it.texto.toStdString();
        }
    ASSERT_GT(linhas.size(), 40);
    EXPECT_EQ(linhas.first(), QStringLiteral("INICIO"));
    EXPECT_TRUE(linhas.last().endsWith(QStringLiteral("FIM"))) << linhas.last().toStdString();
    EXPECT_EQ(linhas.join(QString()).remove(QLatin1Char(' ')), QStringLiteral("INICIO") + palavra + QStringLiteral("FIM"));
}

TEST(Memo, SemCrescerMostraSoAsLinhasInteirasQueCabem) {
    Relatorio r;
    Banda& d = r.detalhe(30);
    Fonte f{.pontos = 10};
    const double h = alturaLinha(f) * 2.6;   // two whole lines and part of a third
    Elemento& m = d.memo(0, 0, 50, h, kTextoLongo, f, false);
    m.nome = QStringLiteral("obs");
    zeltest::TempDir tmp;
    const auto ps = palavras(salva(tmp, renderiza(r)));
    ASSERT_FALSE(ps.isEmpty());
    QSet<int> linhas;
    for (const Palavra& p : ps) {
        EXPECT_LE(p.yMax, 10 + h + 0.3) << p.texto.toStdString();
        linhas.insert(int(std::lround(p.yMin)));
    }
    EXPECT_EQ(linhas.size(), 2);
    EXPECT_FALSE(paginasTexto(tmp.file(QStringLiteral("r.pdf"))).value(0).contains(QStringLiteral("remetente")));
}

TEST(Memo, BandaFilhaQueCresceVaiParaAProximaPaginaInteira) {
    Relatorio r;
    r.pagina.largura = 90;
    r.pagina.altura = 80;
    Banda& d = r.detalhe(50);
    d.rotulo(0, 0, 60, 5, QStringLiteral("Cabeça"));
    Banda& filha = d.filha(5);
    filha.memo(0, 0, 60, 5, kTextoLongo, Fonte{.pontos = 10}, true);
    const Documento doc = renderiza(r);
    ASSERT_EQ(doc.quantidadePaginas(), 2);
    zeltest::TempDir tmp;
    const QStringList pgs = paginasTexto(salva(tmp, doc));
    EXPECT_TRUE(pgs.value(0).contains(QStringLiteral("Cabeça")));
    EXPECT_FALSE(pgs.value(0).contains(QStringLiteral("Mercadoria")));
    EXPECT_TRUE(pgs.value(1).contains(QStringLiteral("remetente")));
}

TEST(CodigoBarras, LidosDaPaginaImpressa) {
    struct Caso {
        TipoCodigoBarras tipo;
        QString dados;
        double largura, altura;
    };
    const QList<Caso> casos{
        {TipoCodigoBarras::Code128C, QStringLiteral("35260112345678000190550010000012341000012345"), 100, 12},
        {TipoCodigoBarras::Code128, QStringLiteral("NF-e 1234/AB"), 60, 12},
        // A key whose issuer's CNPJ has letters (12.ABC.345/01DE-35), and one of digits only.
        {TipoCodigoBarras::ChaveAcesso, QStringLiteral("35260712ABC34501DE35550010000012341000012345"), 100, 12},
        {TipoCodigoBarras::ChaveAcesso, QStringLiteral("35260711222333000181550010000012341000012344"), 100, 12},
        {TipoCodigoBarras::Intercalado2de5, QStringLiteral("34191790010104351004791020150008291070026000"), 103, 13},
        {TipoCodigoBarras::QrCode, QStringLiteral("https://www.exemplo.gov.br/nfce/qrcode?p=3526011234|2|1|1|ABCDEF"), 35, 35},
    };
    for (const Caso& c : casos) {
        Relatorio r;
        Banda& d = r.detalhe(60);
        Elemento& e = d.codigoBarras(20, 10, c.largura, c.altura, c.dados, c.tipo);
        e.mostraTexto = c.tipo == TipoCodigoBarras::Code128C;
        e.fonte.pontos = 8;
        zeltest::TempDir tmp;
        const QString arq = salva(tmp, renderiza(r));
        EXPECT_EQ(codigosLidos(arq, 1), QStringList{c.dados}) << c.dados.toStdString();
        if (e.mostraTexto) EXPECT_TRUE(paginasTexto(arq).value(0).contains(c.dados));
    }
}

TEST(CodigoBarras, DadosRecusadosDizemOMotivo) {
    const QList<QPair<TipoCodigoBarras, QString>> casos{
        {TipoCodigoBarras::Code128C, QStringLiteral("123")},
        {TipoCodigoBarras::Code128C, QStringLiteral("12AB")},
        {TipoCodigoBarras::ChaveAcesso, QStringLiteral("35260712abc34501de35550010000012341000012345")},
    };
    for (const auto& [tipo, dados] : casos) {
        Relatorio r;
        r.detalhe(20).codigoBarras(0, 0, 50, 10, dados, tipo);
        try {
            renderiza(r);
            ADD_FAILURE() << "aceitou " << dados.toStdString();
        } catch (const ErroRelatorio& e) {
            EXPECT_TRUE(e.texto().startsWith(QStringLiteral("Código de barras inválido"))) << e.what();
        }
    }
}

TEST(Imagem, EscalasECentroNaCaixa) {
    QImage vermelha(200, 100, QImage::Format_RGB32);
    vermelha.fill(Qt::red);
    QByteArray jpeg;
    {
        QBuffer b(&jpeg);
        b.open(QIODevice::WriteOnly);
        ASSERT_TRUE(vermelha.save(&b, "JPEG"));
    }
    zeltest::TempDir tmp;
    ASSERT_TRUE(vermelha.save(tmp.file(QStringLiteral("v.bmp")), "BMP"));
    Relatorio r;
    r.pagina.margemEsquerda = r.pagina.margemSuperior = 0;
    Banda& d = r.detalhe(100);
    d.imagem(0, 0, 40, 40, imagemDeDados(jpeg), EscalaImagem::Proporcional);               // 40 x 20, centred
    d.imagem(50, 0, 40, 40, imagemDeArquivo(tmp.file(QStringLiteral("v.bmp"))), EscalaImagem::Esticar);
    Elemento& canto = d.imagem(100, 0, 40, 40, vermelha, EscalaImagem::Proporcional);
    canto.centralizar = false;
    const QImage pg = imagemPagina(renderiza(r), 0, 25.4 * 4);   // 4 dots per mm
    auto cor = [&](double xmm, double ymm) { return QColor(pg.pixel(int(xmm * 4), int(ymm * 4))); };
    auto vermelho = [](QColor c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; };
    EXPECT_TRUE(vermelho(cor(20, 20)));
    EXPECT_FALSE(vermelho(cor(20, 5)));     // above the centred image
    EXPECT_TRUE(vermelho(cor(70, 5)));      // stretched over the whole box
    EXPECT_TRUE(vermelho(cor(120, 5)));     // top-left, not centred
    EXPECT_FALSE(vermelho(cor(120, 30)));
    EXPECT_THROW(imagemDeDados(QByteArray("não é imagem")), ErroRelatorio);
}

TEST(Rotulo, GiradoNoventaGrausFicaEmPeNaCaixa) {
    Relatorio r;
    r.pagina.margemEsquerda = r.pagina.margemSuperior = 0;
    Banda& d = r.detalhe(80);
    Elemento& e = d.rotulo(10, 10, 8, 60, QStringLiteral("CANHOTO DE RECEBIMENTO"), Fonte{.pontos = 12, .negrito = true},
                           Alinhamento::Centro);
    e.rotacao = 90;
    const QImage pg = imagemPagina(renderiza(r), 0, 25.4 * 4);
    QRect tinta;
    for (int y = 0; y < 100 * 4; ++y)
        for (int x = 0; x < 60 * 4; ++x)
            if (qGray(pg.pixel(x, y)) < 128) tinta |= QRect(x, y, 1, 1);
    ASSERT_FALSE(tinta.isEmpty());
    EXPECT_GT(tinta.height(), 4 * tinta.width());
    EXPECT_TRUE(QRect(10 * 4, 10 * 4, 8 * 4, 60 * 4).contains(tinta)) << tinta.x() << "," << tinta.y() << " " << tinta.width() << "x" << tinta.height();
}

TEST(Pagina, TamanhoProprioEPaisagem) {
    struct Caso {
        double largura, altura;
        Orientacao o;
        const char* esperado;   // pdfinfo's page size (PDF pages are whole points)
    };
    const QList<Caso> casos{
        {210, 297, Orientacao::Retrato, "595 x 842 pts"},
        {210, 297, Orientacao::Paisagem, "842 x 595 pts"},
        {90, 180, Orientacao::Retrato, "255 x 510 pts"},
    };
    for (const Caso& c : casos) {
        Relatorio r;
        r.pagina.largura = c.largura;
        r.pagina.altura = c.altura;
        r.pagina.orientacao = c.o;
        r.pagina.margemEsquerda = 5;
        r.pagina.margemSuperior = 7;
        r.detalhe(10).rotulo(0, 0, 60, 5, QStringLiteral("Canto"));
        zeltest::TempDir tmp;
        const QString arq = salva(tmp, renderiza(r));
        EXPECT_TRUE(infoPdf(arq).value(QStringLiteral("Page size")).startsWith(QString::fromLatin1(c.esperado)))
            << infoPdf(arq).value(QStringLiteral("Page size")).toStdString();
        const Palavra p = palavra(palavras(arq), QStringLiteral("Canto"));
        EXPECT_NEAR(p.xMin, 5, 0.8);
        EXPECT_NEAR(p.yMin, 7, 1.2);
    }
}

TEST(Pagina, TrabalhoComDocumentosDeTamanhosDiferentesGuardaCadaTamanho) {
    Relatorio a, b;
    a.detalhe(10).rotulo(0, 0, 60, 5, QStringLiteral("Nota"));
    b.pagina.largura = 90;
    b.pagina.altura = 180;
    b.detalhe(10).rotulo(0, 0, 60, 5, QStringLiteral("Evento"));
    zeltest::TempDir tmp;
    const QString arq = salva(tmp, renderiza({&a, &b}));
    QByteArray out;
    ASSERT_EQ(zeltest::runProgram(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                              QStringLiteral("2"), arq}, &out), 0);
    const QString s = QString::fromUtf8(out).simplified();
    EXPECT_TRUE(s.contains(QStringLiteral("Page 1 size: 595 x 842 pts"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("Page 2 size: 255 x 510 pts"))) << s.toStdString();
}

TEST(Memo, TextoMaiorQueAPaginaContinuaNasSeguintesSemPassarDoRodape) {
    Relatorio r;
    r.pagina.largura = 90;
    r.pagina.altura = 80;
    r.pagina.margemSuperior = r.pagina.margemInferior = 5;
    r.cabecalhoPagina(8).rotulo(0, 1, 70, 5, QStringLiteral("Observações"));
    r.rodapePagina(8).sistema(0, 2, 70, 5, QStringLiteral("Página {pagina} de {paginas}"));
    QStringList numeradas;
    for (int i = 1; i <= 40; ++i) numeradas << QStringLiteral("linha%1").arg(i);
    Banda& d = r.detalhe(10);
    d.retangulo(0, 0, 70, 10, Caneta{.largura = 0.2}).acompanhaBanda = true;
    d.memo(1, 1, 68, 8, numeradas.join(QLatin1Char('\n')), Fonte{.pontos = 9}, true);
    r.resumo(6).rotulo(0, 0, 70, 5, QStringLiteral("FIM"));
    const Documento doc = renderiza(r);
    ASSERT_GE(doc.quantidadePaginas(), 3);
    zeltest::TempDir tmp;
    const QString arq = salva(tmp, doc);
    const auto ps = palavras(arq);
    QStringList lidas;
    for (const Palavra& p : ps) {
        if (!p.texto.startsWith(QStringLiteral("linha"))) continue;
        lidas << p.texto;
        EXPECT_LT(p.yMax, 80 - 5 - 8 + 0.3) << p.texto.toStdString() << " página " << p.pagina;
        EXPECT_GT(p.yMin, 5 + 8 - 0.3) << p.texto.toStdString();
    }
    EXPECT_EQ(lidas, numeradas);
    // the frame follows the text: a part of it on every page the memo reaches, none past the footer
    for (int i = 0; i + 1 < doc.quantidadePaginas(); ++i) {
        int molduras = 0;
        for (const Item& it : doc.paginas[i].itens) {
            if (it.tipo != Item::Tipo::Retangulo) continue;
            ++molduras;
            EXPECT_NEAR(it.caixa.top(), 5 + 8, 0.01);
            EXPECT_LE(it.caixa.bottom(), 80 - 5 - 8 + 0.01);
        }
        EXPECT_EQ(molduras, 1) << "página " << i + 1;
    }
    const QStringList pgs = paginasTexto(arq);
    EXPECT_TRUE(pgs.last().contains(QStringLiteral("FIM")));
    EXPECT_TRUE(pgs.last().contains(QStringLiteral("Página %1 de %1").arg(doc.quantidadePaginas())));
}

} // namespace elementos_test
