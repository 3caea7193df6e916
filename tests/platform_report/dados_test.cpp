// Records, groups and callbacks of the report engine; the HTML and spreadsheet outputs; named reports.
#include "ferramentas.h"
#include "platform/db/dataset.h"
#include "platform/report/documento.h"
#include "platform/report/registro.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace zel::report;
using namespace zeltest::relatorio;

namespace {

QList<QVariantMap> vendas() {
    QList<QVariantMap> l;
    const QList<std::tuple<QString, QString, double>> v{
        {QStringLiteral("Campinas"), QStringLiteral("Parafuso"), 12.5},
        {QStringLiteral("Campinas"), QStringLiteral("Porca"), 3},
        {QStringLiteral("Santos"), QStringLiteral("Arruela"), 1234.5},
        {QStringLiteral("São Paulo"), QStringLiteral("Bucha & Cia <8mm>"), 7.25},
        {QStringLiteral("São Paulo"), QStringLiteral("Prego"), 0.1},
    };
    for (const auto& [c, p, x] : v) l << QVariantMap{{QStringLiteral("cidade"), c}, {QStringLiteral("produto"), p}, {QStringLiteral("valor"), x}};
    return l;
}

// Sales by city: a group per city with its subtotal, details from the row list.
void porCidade(Relatorio& r, double* subtotal) {
    r.registros(vendas());
    Banda& col = r.cabecalhoColunas(7);
    col.rotulo(0, 1, 40, 5, QStringLiteral("Cidade"));
    col.rotulo(50, 1, 60, 5, QStringLiteral("Produto"));
    col.rotulo(150, 1, 40, 5, QStringLiteral("Valor"), {}, Alinhamento::Direita);
    Banda& g = r.cabecalhoGrupo(7, [&r] { return r.valorCampo(QStringLiteral("cidade")); });
    g.campo(0, 1, 100, 5, [&r] { return QStringLiteral("Cidade: ") + r.valorCampo(QStringLiteral("cidade")).toString(); });
    g.aoImprimir = [subtotal](Banda&, bool&) { *subtotal = 0; };
    Banda& d = r.detalhe(6);
    d.campo(0, 0.5, 40, 5, QStringLiteral("cidade"));
    d.campo(50, 0.5, 60, 5, QStringLiteral("produto"));
    d.campo(150, 0.5, 40, 5, QStringLiteral("valor"), {}, Alinhamento::Direita).casasDecimais = 2;
    d.aoImprimir = [&r, subtotal](Banda&, bool&) { *subtotal += r.valorCampo(QStringLiteral("valor")).toDouble(); };
    Banda& rod = r.rodapeGrupo(7);
    Elemento& st = rod.rotulo(100, 1, 90, 5, {}, {}, Alinhamento::Direita);
    st.nome = QStringLiteral("subtotal");
    rod.aoImprimir = [subtotal](Banda& b, bool&) {
        b.elemento(QStringLiteral("subtotal"))->texto = QStringLiteral("Subtotal %1").arg(*subtotal, 0, 'f', 2);
    };
}

}  // namespace

TEST(Registros, GruposComCabecalhoERodapeNaOrdemDosDados) {
    Relatorio r;
    double subtotal = 0;
    porCidade(r, &subtotal);
    zeltest::TempDir tmp;
    const QString arq = tmp.file(QStringLiteral("g.pdf"));
    salvaPdf(renderiza(r), arq);
    QStringList linhas;
    for (const QString& l : paginasTexto(arq).value(0).split(QLatin1Char('\n')))
        if (!l.trimmed().isEmpty()) linhas << l.simplified();
    const QStringList esperado{
        QStringLiteral("Cidade Produto Valor"),
        QStringLiteral("Cidade: Campinas"),
        QStringLiteral("Campinas Parafuso 12,50"),
        QStringLiteral("Campinas Porca 3,00"),
        QStringLiteral("Subtotal 15.50"),
        QStringLiteral("Cidade: Santos"),
        QStringLiteral("Santos Arruela 1.234,50"),
        QStringLiteral("Subtotal 1234.50"),
        QStringLiteral("Cidade: São Paulo"),
        QStringLiteral("São Paulo Bucha & Cia <8mm> 7,25"),
        QStringLiteral("São Paulo Prego 0,10"),
        QStringLiteral("Subtotal 7.35"),
    };
    EXPECT_EQ(linhas, esperado);
}

TEST(Registros, AoImprimirEscondeABandaSoNesteRegistro) {
    Relatorio r;
    r.registros([](int n) { return n < 6; });
    Banda& d = r.detalhe(6);
    d.campo(0, 0, 50, 5, [&r] { return QStringLiteral("item%1").arg(r.registroAtual()); });
    d.aoImprimir = [&r](Banda&, bool& imprimir) { imprimir = r.registroAtual() % 2 == 0; };
    zeltest::TempDir tmp;
    const QString arq = tmp.file(QStringLiteral("h.pdf"));
    salvaPdf(renderiza(r), arq);
    const auto ps = palavras(arq);
    QStringList lidas;
    for (const auto& p : ps) lidas << p.texto;
    EXPECT_EQ(lidas, (QStringList{QStringLiteral("item0"), QStringLiteral("item2"), QStringLiteral("item4")}));
    // hidden bands take no room
    EXPECT_NEAR(palavra(ps, QStringLiteral("item2")).yMin - palavra(ps, QStringLiteral("item0")).yMin, 6.0, 0.2);
}

TEST(Registros, DataSetPercorridoDoPrimeiroAoUltimo) {
    zel::db::DataSet ds;
    ds.addField(QStringLiteral("nome"), zel::db::FieldType::String, 40);
    ds.addField(QStringLiteral("saldo"), zel::db::FieldType::Float);
    ds.createDataSet();
    for (const auto& [n, s] : QList<std::pair<QString, double>>{{QStringLiteral("Ana"), 10}, {QStringLiteral("Bruno"), -2.5}, {QStringLiteral("Carla"), 1e6},
                                                                         // halves of the decimal text, not of the binary fraction below it
                                                                         {QStringLiteral("Davi"), 2.675}, {QStringLiteral("Eva"), -1.005},
                                                                         {QStringLiteral("Fabio"), 0.1249}, {QStringLiteral("Gil"), -0.004},
                                                                         // binary fractions just below the half from 8 upward
                                                                         {QStringLiteral("Hugo"), 8.075}, {QStringLiteral("Iris"), 100.005},
                                                                         {QStringLiteral("Joana"), 12345.675}, {QStringLiteral("Kleber"), 99999.995}}) {
        ds.append();
        ds.setValue(QStringLiteral("nome"), n);
        ds.setValue(QStringLiteral("saldo"), s);
        ds.post();
    }
    ds.moveTo(1);   // wherever the dataset stands, the report starts at its first row
    Relatorio r;
    r.registros(ds);
    Banda& d = r.detalhe(6);
    d.campo(0, 0, 50, 5, QStringLiteral("nome"));
    d.campo(60, 0, 50, 5, QStringLiteral("saldo")).casasDecimais = 2;
    d.campo(120, 0, 50, 5, QStringLiteral("inexistente"));
    zeltest::TempDir tmp;
    const QString arq = tmp.file(QStringLiteral("d.pdf"));
    salvaPdf(renderiza(r), arq);
    QStringList linhas;
    for (const QString& l : paginasTexto(arq).value(0).split(QLatin1Char('\n')))
        if (!l.trimmed().isEmpty()) linhas << l.simplified();
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("Ana 10,00"), QStringLiteral("Bruno -2,50"), QStringLiteral("Carla 1.000.000,00"),
                              QStringLiteral("Davi 2,68"), QStringLiteral("Eva -1,01"), QStringLiteral("Fabio 0,12"),
                              QStringLiteral("Gil 0,00"), QStringLiteral("Hugo 8,08"), QStringLiteral("Iris 100,01"),
                              QStringLiteral("Joana 12.345,68"), QStringLiteral("Kleber 100.000,00")}));
    EXPECT_EQ(ds.recNo(), 1);
}

TEST(Saidas, HtmlEPlanilhaGuardamAsLinhasDaListagem) {
    Relatorio r;
    r.info.titulo = QStringLiteral("Vendas <por> cidade");
    double subtotal = 0;
    porCidade(r, &subtotal);
    r.rodapePagina(8).sistema(0, 0, 190, 5, QStringLiteral("Página {pagina} de {paginas}"));
    const Documento doc = renderiza(r);
    zeltest::TempDir tmp;

    salvaHtml(doc, tmp.file(QStringLiteral("v.html")));
    const QString h = QString::fromUtf8(tmp.read(QStringLiteral("v.html")));
    EXPECT_TRUE(h.contains(QStringLiteral("<title>Vendas &lt;por&gt; cidade</title>")));
    EXPECT_TRUE(h.contains(QStringLiteral(">Bucha &amp; Cia &lt;8mm&gt;</p>")));
    EXPECT_TRUE(h.contains(QStringLiteral(">1.234,50</p>")));
    EXPECT_TRUE(h.contains(QStringLiteral(">Página 1 de 1</p>")));

    const QString xlsx = tmp.file(QStringLiteral("v.xlsx"));
    salvaXlsx(doc, xlsx, QStringLiteral("Vendas"));
    QByteArray folha, textos;
    ASSERT_EQ(zeltest::runProgram(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QStringLiteral("xl/worksheets/sheet1.xml")}, &folha), 0);
    ASSERT_EQ(zeltest::runProgram(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QStringLiteral("xl/sharedStrings.xml")}, &textos), 0);
    // heading row, then one row per detail (group bands are not data)
    EXPECT_EQ(folha.count("<row "), 6);
    EXPECT_TRUE(folha.contains("<c r=\"C4\"><v>1234.5</v></c>")) << folha.constData();
    EXPECT_TRUE(folha.contains("<c r=\"C6\"><v>0.1</v></c>"));
    const QString t = QString::fromUtf8(textos);
    EXPECT_TRUE(t.contains(QStringLiteral("<t>Produto</t>")));
    EXPECT_TRUE(t.contains(QStringLiteral("<t>Bucha &amp; Cia &lt;8mm&gt;</t>")));
    EXPECT_TRUE(t.contains(QStringLiteral("<t>São Paulo</t>")));
    EXPECT_FALSE(t.contains(QStringLiteral("Cidade: ")));

    EXPECT_THROW(salvaPdf(doc, tmp.file(QStringLiteral("nao/existe/x.pdf"))), ErroRelatorio);
    EXPECT_THROW(salvaXlsx(doc, tmp.file(QStringLiteral("nao/existe/x.xlsx"))), ErroRelatorio);
}

TEST(Projetos, RelatorioPeloNomeDoProjetoComParametros) {
    registraRelatorio(QStringLiteral("rel_caixa.rav"), QStringLiteral("Report1"), [](Relatorio& r, const Parametros& p) {
        r.info.titulo = p.texto(QStringLiteral("titulo"));
        Banda& c = r.cabecalhoPagina(12);
        c.rotulo(0, 0, 190, 6, p.texto(QStringLiteral("empresa")));
        c.rotulo(0, 6, 190, 5, p.texto(QStringLiteral("titulo")));
        r.registros(p.linhas.value(QStringLiteral("lancamentos")));
        r.detalhe(6).campo(0, 0, 100, 5, QStringLiteral("historico"));
    });
    EXPECT_TRUE(relatorioRegistrado(QStringLiteral("REL_CAIXA.RAV"), QStringLiteral("report1")));
    Parametros p;
    p.textos[QStringLiteral("titulo")] = QStringLiteral("Movimento de Caixa");
    p.textos[QStringLiteral("empresa")] = QStringLiteral("Comércio Exemplo");
    p.linhas[QStringLiteral("lancamentos")] = {QVariantMap{{QStringLiteral("historico"), QStringLiteral("Venda à vista")}}};
    auto rel = criaRelatorio(QStringLiteral("rel_caixa.rav"), QStringLiteral("Report1"), p);
    zeltest::TempDir tmp;
    salvaPdf(renderiza(*rel), tmp.file(QStringLiteral("c.pdf")));
    const QString t = paginasTexto(tmp.file(QStringLiteral("c.pdf"))).value(0);
    EXPECT_TRUE(t.contains(QStringLiteral("Comércio Exemplo")));
    EXPECT_TRUE(t.contains(QStringLiteral("Venda à vista")));
    EXPECT_EQ(infoPdf(tmp.file(QStringLiteral("c.pdf"))).value(QStringLiteral("Title")), QStringLiteral("Movimento de Caixa"));
    try {
        criaRelatorio(QStringLiteral("rel_caixa.rav"), QStringLiteral("Report9"), p);
        ADD_FAILURE();
    } catch (const ErroRelatorio& e) {
        EXPECT_EQ(e.texto(), QStringLiteral("Relatório não encontrado: rel_caixa.rav/Report9"));
    }
}

TEST(Saidas, PlanilhaSoFazNumeroDoQueENumero) {
    // printed text -> numeric cell value, or empty when it must stay text
    const QList<std::pair<QString, QString>> casos{
        {QStringLiteral("1.234,50"), QStringLiteral("1234.5")},
        {QStringLiteral("-7,25"), QStringLiteral("-7.25")},
        {QStringLiteral("42"), QStringLiteral("42")},
        {QStringLiteral("0,10"), QStringLiteral("0.1")},
        {QStringLiteral("01310-100"), {}},                       // CEP
        {QStringLiteral("0012"), {}},                            // code with leading zero
        {QStringLiteral("12345678000190"), QStringLiteral("12345678000190")},
        {QStringLiteral("35260112345678000190550010000012341000012345"), {}},   // access key
        {QStringLiteral("1.234"), QStringLiteral("1234")},
        {QStringLiteral("12/03/2026"), {}},
        {QStringLiteral("1,2,3"), {}},
    };
    QList<QVariantMap> linhas;
    for (const auto& c : casos) linhas << QVariantMap{{QStringLiteral("t"), c.first}};
    Relatorio r;
    r.registros(linhas);
    r.detalhe(6).campo(0, 0, 100, 5, QStringLiteral("t"));
    zeltest::TempDir tmp;
    const QString xlsx = tmp.file(QStringLiteral("n.xlsx"));
    salvaXlsx(renderiza(r), xlsx);
    QByteArray folha;
    ASSERT_EQ(zeltest::runProgram(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QStringLiteral("xl/worksheets/sheet1.xml")}, &folha), 0);
    for (int i = 0; i < casos.size(); ++i) {
        const QByteArray numerica = "<c r=\"A" + QByteArray::number(i + 1) + "\"><v>";
        const QByteArray texto = "<c r=\"A" + QByteArray::number(i + 1) + "\" t=\"s\">";
        if (casos[i].second.isEmpty())
            EXPECT_TRUE(folha.contains(texto)) << casos[i].first.toStdString();
        else
            EXPECT_TRUE(folha.contains(numerica + casos[i].second.toUtf8() + "</v>")) << casos[i].first.toStdString();
    }
}

TEST(Registros, FonteQueNaoTerminaParaComErro) {
    Relatorio r;
    r.registros([](int) { return true; });
    r.detalhe(100).rotulo(0, 0, 50, 5, QStringLiteral("x"));
    try {
        renderiza(r);
        ADD_FAILURE();
    } catch (const ErroRelatorio& e) {
        EXPECT_TRUE(e.texto().startsWith(QStringLiteral("O relatório passou de"))) << e.what();
    }
}
