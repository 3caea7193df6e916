/*
 * Prints the consolidated budget as a landscape table of twelve months, total and percentage. The
 * screen's rows are first copied into an in-memory data set, which the report layout then reads by
 * field name, so the data set must be created and filled before the document is asked for. The
 * figures travel as texts and nothing is recalculated here. A replaceable function can take over
 * the rendering.
 */
#include "planning/goals/relatorio_consolidado.h"

#include "planning/goals/metas.h"
#include "platform/db/connection.h"

#include <QDateTime>

namespace consolidado {

namespace rp = zel::report;
using zel::db::DataSet;
using zel::db::FieldType;

std::unique_ptr<DataSet> CriarCdsConsolidado()
{
    auto ds = std::make_unique<DataSet>();
    ds->addField(QStringLiteral("CONTA"), FieldType::String, 100);
    ds->addField(QStringLiteral("NIVEL"), FieldType::Integer);
    // The month fields are named after MesesAbrev, and Preencher and Relatorio use the same array,
    // so the three stay in step.
    for (const QString& m : MesesAbrev)
        ds->addField(m, FieldType::String, 20);
    ds->addField(QStringLiteral("TOT"), FieldType::String, 20);
    ds->addField(QStringLiteral("PER"), FieldType::String, 20);
    ds->createDataSet();
    return ds;
}

void Preencher(DataSet& cds, const QVector<TTreeDataConsolidado>& linhas)
{
    if (!cds.active())
        cds.createDataSet();
    // Old records are removed first, so the same data set can be filled again without doubling its
    // lines.
    cds.first();
    while (!cds.isEmpty())
        cds.remove();
    for (const auto& l : linhas) {
        cds.append();
        cds.setValue(QStringLiteral("CONTA"), l.F_Unidade);
        // A level that is not a number becomes 0 and prints as a bold statement line.
        cds.setValue(QStringLiteral("NIVEL"), l.F_Nivel.toInt());
        for (int m = 0; m < 12; ++m)
            cds.setValue(MesesAbrev[m], l.meses[m]);
        cds.setValue(QStringLiteral("TOT"), l.F_TOTAL);
        cds.setValue(QStringLiteral("PER"), l.F_VAR);
        cds.post();
    }
    cds.first();
}

std::unique_ptr<rp::Relatorio> Relatorio(DataSet& cds, const QString& filtro)
{
    auto r = std::make_unique<rp::Relatorio>();
    r->pagina.largura = 297;
    r->pagina.altura = 210;
    r->pagina.orientacao = rp::Orientacao::Paisagem;
    r->pagina.margemEsquerda = r->pagina.margemDireita = 8;
    const QString titulo = QStringLiteral("Orçamento Consolidado");
    r->info.titulo = titulo;
    QString empresa;
    try {
        empresa = zel::db::Query::scalar(QStringLiteral("SELECT nome FROM empresa WHERE id = 1")).toString();
    } catch (const std::exception&) {
        // the print goes on without the company line
    }
    r->info.autor = empresa;
    // Usable width in millimetres: 297 - 8 - 8 = 281. Positions inside the bands count from the
    // left margin.
    const double L = r->pagina.largura - r->pagina.margemEsquerda - r->pagina.margemDireita;
    r->registros(cds);
    rp::Fonte normal;
    normal.pontos = 6.5;
    rp::Fonte negrito = normal;
    negrito.negrito = true;

    rp::Banda& cab = r->cabecalhoPagina(24);
    rp::Fonte fEmpresa = negrito;
    fEmpresa.pontos = 11;
    cab.rotulo(0, 0, L * 0.7, 6, empresa, fEmpresa);
    rp::Fonte pequeno = normal;
    pequeno.pontos = 8;
    cab.rotulo(L * 0.7, 0, L * 0.3, 5, QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm")),
               pequeno, rp::Alinhamento::Direita);
    rp::Fonte fTitulo = negrito;
    fTitulo.pontos = 13;
    cab.rotulo(0, 7, L, 7, titulo, fTitulo, rp::Alinhamento::Centro);
    rp::Elemento& lbFiltro = cab.rotulo(0, 15, L, 5, filtro, pequeno);
    lbFiltro.nome = QStringLiteral("lbFiltro");
    cab.linha(0, 22, L, 22, rp::Caneta{0.4});

    // Headings and campos run in parallel, 14 entries each: twelve months, total and percentage. A
    // column added to one must be added to the other, and to the loops up to 14.
    const QStringList titulos{QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"), QStringLiteral("Março"),
                              QStringLiteral("Abril"), QStringLiteral("Maio"), QStringLiteral("Junho"),
                              QStringLiteral("Julho"), QStringLiteral("Agosto"), QStringLiteral("Setembro"),
                              QStringLiteral("Outubro"), QStringLiteral("Novembro"), QStringLiteral("Dezembro"),
                              QStringLiteral("Total"), QStringLiteral("%")};
    QStringList campos;
    for (const QString& m : MesesAbrev)
        campos << m;
    campos << QStringLiteral("TOT") << QStringLiteral("PER");
    const double wFig = 16.2, wPer = 11;
    // The account column gets what the figures leave: 281 - 13 × 16.2 - 11 = 59.4. The percentage
    // column, index 13, then starts at 270 and ends at the right edge, 281.
    const double xFig = L - wFig * 13 - wPer;
    auto x = [&](int i) { return xFig + wFig * i; };
    auto w = [&](int i) { return i == 13 ? wPer : wFig; };
    rp::Banda& col = r->cabecalhoColunas(7);
    col.rotulo(1, 1, xFig - 2, 5, QStringLiteral("Plano de Contas"), negrito);
    // The 0.8 taken off each width leaves a gap between neighbouring right-aligned columns.
    for (int i = 0; i < 14; ++i)
        col.rotulo(x(i), 1, w(i) - 0.8, 5, titulos[i], negrito, rp::Alinhamento::Direita);
    col.linha(0, 6.5, L, 6.5);

    rp::Relatorio* rel = r.get();
    rp::Banda& det = r->detalhe(4.2);
    rp::Elemento& conta = det.campo(1, 0.4, xFig - 2, 3.6, QStringLiteral("CONTA"), normal);
    conta.nome = QStringLiteral("CONTA");
    for (int i = 0; i < 14; ++i)
        det.campo(x(i), 0.4, w(i) - 0.8, 3.6, campos[i], normal, rp::Alinhamento::Direita);
    const double wConta = xFig - 2;
    // Fonts and width are captured by value because the handler runs after this function has
    // returned. The raw pointer stays valid as the report owns the band that holds the handler.
    det.aoImprimir = [rel, normal, negrito, wConta](rp::Banda& b, bool&) {
        const int nivel = rel->valorCampo(QStringLiteral("NIVEL")).toInt();
        const double recuo = nivel > 0 ? 4.0 : 0.0;
        for (rp::Elemento& e : b.elementos()) {
            if (e.nome == QLatin1String("CONTA")) {
                // Position and width are set from fixed values, not added to, so the indent does
                // not grow from record to record. An indented account starts at 5 instead of 1 and
                // is 4 narrower, keeping its right edge.
                e.x = 1 + recuo;
                e.largura = wConta - recuo;
            }
            // Statement lines stand out from their categories.
            e.fonte = nivel == 0 ? negrito : normal;
        }
    };
    rp::Banda& pe = r->rodapePagina(7);
    pe.linha(0, 1, L, 1);
    pe.sistema(0, 2, L, 4.5, QStringLiteral("Página {pagina} de {paginas}"), pequeno, rp::Alinhamento::Direita);
    return r;
}

std::function<zel::report::Documento(zel::db::DataSet&, const QString&)>& Impressao()
{
    // One function shared by all callers, empty until someone assigns it through the returned
    // reference.
    static std::function<zel::report::Documento(zel::db::DataSet&, const QString&)> f;
    return f;
}

zel::report::Documento Documento(zel::db::DataSet& cds, const QString& filtro)
{
    // An assigned function replaces the whole rendering; the layout above is then not even built.
    if (Impressao())
        return Impressao()(cds, filtro);
    // The temporary report lives until renderiza returns, so the pointer held by its print handler
    // is valid throughout.
    return zel::report::renderiza(*Relatorio(cds, filtro));
}

} // namespace consolidado
