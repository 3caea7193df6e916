// Page flow of the report engine, read back from the PDF it writes.
#include "ferramentas.h"
#include "platform/report/documento.h"

#include <gtest/gtest.h>

using namespace zel::report;
using namespace zeltest::relatorio;

namespace {

// A listing of `n` records: page header, column header, one 6 mm detail per record, a summary
// and a page footer with "Página x de n".
void listagem(Relatorio& r, int n, const QString& prefixo = QStringLiteral("Registro")) {
    r.info.titulo = QStringLiteral("Listagem de teste");
    Banda& cab = r.cabecalhoPagina(15);
    cab.rotulo(0, 2, 190, 8, QStringLiteral("Empresa Modelo Ltda"), Fonte{.pontos = 14, .negrito = true});
    Banda& col = r.cabecalhoColunas(8);
    col.rotulo(0, 1, 60, 5, QStringLiteral("Descrição"));
    col.rotulo(150, 1, 40, 5, QStringLiteral("Valor"), {}, Alinhamento::Direita);
    Banda& det = r.detalhe(6);
    det.campo(0, 0.5, 100, 5, [&r, prefixo] { return QStringLiteral("%1 %2").arg(prefixo).arg(r.registroAtual() + 1, 3, 10, QLatin1Char('0')); });
    det.campo(150, 0.5, 40, 5, [&r] { return QStringLiteral("%1,00").arg((r.registroAtual() + 1) * 10); }, {}, Alinhamento::Direita);
    Banda& res = r.resumo(8);
    res.rotulo(0, 1, 100, 5, QStringLiteral("Total de registros: %1").arg(n));
    Banda& rod = r.rodapePagina(10);
    rod.linha(0, 1, 190, 1);
    rod.sistema(100, 3, 90, 5, QStringLiteral("Página {pagina} de {paginas}"));
    r.registros(n);
}

}  // namespace

TEST(FluxoPaginas, DetalhesPassamParaSegundaPaginaComCabecalhoRepetidoERodapeNoFim) {
    zeltest::TempDir tmp;
    Relatorio r;
    listagem(r, 60);
    const Documento doc = renderiza(r);
    // 297 - 20 of margins - 15 - 8 - 10 leaves 244 mm: 40 details of 6 mm on each page
    ASSERT_EQ(doc.quantidadePaginas(), 2);
    const QString arq = tmp.file(QStringLiteral("l.pdf"));
    salvaPdf(doc, arq);

    const QStringList pgs = paginasTexto(arq);
    ASSERT_EQ(pgs.size(), 2);
    for (const QString& p : pgs) {
        EXPECT_TRUE(p.contains(QStringLiteral("Empresa Modelo Ltda")));
        EXPECT_TRUE(p.contains(QStringLiteral("Descrição")));
    }
    EXPECT_TRUE(pgs[0].contains(QStringLiteral("Registro 040")));
    EXPECT_FALSE(pgs[0].contains(QStringLiteral("Registro 041")));
    EXPECT_TRUE(pgs[1].contains(QStringLiteral("Registro 041")));
    EXPECT_TRUE(pgs[1].contains(QStringLiteral("Registro 060")));
    EXPECT_FALSE(pgs[0].contains(QStringLiteral("Total de registros")));
    EXPECT_TRUE(pgs[0].contains(QStringLiteral("Página 1 de 2")));
    EXPECT_TRUE(pgs[1].contains(QStringLiteral("Página 2 de 2")));

    const auto ps = palavras(arq);
    // the summary comes right after the last detail; the footer sits at the bottom margin
    const Palavra ultimo = palavra(ps, QStringLiteral("060"), 2);
    const Palavra total = palavra(ps, QStringLiteral("Total"), 2);
    EXPECT_GT(total.yMin, ultimo.yMax);
    EXPECT_LT(total.yMin - ultimo.yMin, 10.0);
    for (int pg = 1; pg <= 2; ++pg) {
        const Palavra rodape = palavra(ps, QStringLiteral("Página"), pg);
        EXPECT_NEAR(rodape.yMin, 297 - 10 - 10 + 3, 1.5) << "página " << pg;
    }
    // the column header sits under the page header on the second page too
    EXPECT_NEAR(palavra(ps, QStringLiteral("Descrição"), 2).yMin, 10 + 15 + 1, 1.5);
    EXPECT_NEAR(palavra(ps, QStringLiteral("041"), 2).yMin, 10 + 15 + 8 + 0.5, 1.5);
}

TEST(FluxoPaginas, SemRegistrosImprimeSoMolduraEResumo) {
    Relatorio r;
    listagem(r, 0);
    const Documento doc = renderiza(r);
    ASSERT_EQ(doc.quantidadePaginas(), 1);
    zeltest::TempDir tmp;
    salvaPdf(doc, tmp.file(QStringLiteral("v.pdf")));
    const QString t = paginasTexto(tmp.file(QStringLiteral("v.pdf"))).value(0);
    EXPECT_FALSE(t.contains(QStringLiteral("Registro")));
    EXPECT_TRUE(t.contains(QStringLiteral("Total de registros: 0")));
    EXPECT_TRUE(t.contains(QStringLiteral("Página 1 de 1")));
}

TEST(FluxoPaginas, PaginaXDeNRecomecaEmCadaDocumentoDoTrabalho) {
    Relatorio a, b;
    listagem(a, 60, QStringLiteral("Nota"));       // 2 pages
    listagem(b, 100, QStringLiteral("Evento"));    // 3 pages
    const Documento doc = renderiza({&a, &b});
    ASSERT_EQ(doc.quantidadePaginas(), 5);
    zeltest::TempDir tmp;
    const QString arq = tmp.file(QStringLiteral("c.pdf"));
    salvaPdf(doc, arq);
    const QStringList pgs = paginasTexto(arq);
    ASSERT_EQ(pgs.size(), 5);
    const QStringList esperado{QStringLiteral("Página 1 de 2"), QStringLiteral("Página 2 de 2"), QStringLiteral("Página 1 de 3"),
                               QStringLiteral("Página 2 de 3"), QStringLiteral("Página 3 de 3")};
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(pgs[i].contains(esperado[i])) << "página " << i + 1;
    EXPECT_TRUE(pgs[2].contains(QStringLiteral("Evento 001")));
    EXPECT_EQ(doc.paginas[3].documento, 1);
}

TEST(FluxoPaginas, PdfGuardaTituloAutorEPalavrasChave) {
    Relatorio r;
    listagem(r, 3);
    r.info.titulo = QStringLiteral("Relatório de Caixa – Março");
    r.info.autor = QStringLiteral("João da Silva");
    r.info.palavrasChave = QStringLiteral("caixa, março, 2026");
    r.info.assunto = QStringLiteral("Movimento");
    zeltest::TempDir tmp;
    const QString arq = tmp.file(QStringLiteral("m.pdf"));
    salvaPdf(renderiza(r), arq);
    const auto info = infoPdf(arq);
    EXPECT_EQ(info.value(QStringLiteral("Title")), r.info.titulo);
    EXPECT_EQ(info.value(QStringLiteral("Author")), r.info.autor);
    EXPECT_EQ(info.value(QStringLiteral("Keywords")), r.info.palavrasChave);
    EXPECT_EQ(info.value(QStringLiteral("Subject")), r.info.assunto);
    EXPECT_EQ(info.value(QStringLiteral("Creator")), QStringLiteral("Zelmora"));
    EXPECT_EQ(info.value(QStringLiteral("Pages")), QStringLiteral("1"));
    // the document still reads as a whole after the added information
    EXPECT_TRUE(paginasTexto(arq).value(0).contains(QStringLiteral("Registro 003")));
}
