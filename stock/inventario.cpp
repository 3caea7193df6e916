/*
 * Computes the stock balance and its cost per product at the end of a given day and lays the
 * result out as a printed report. AbrirInventario runs the query into the caller's dataset,
 * Parametros wraps that open dataset with the heading texts, and montar, registered with the
 * report engine, turns both into bands and columns. The field names of the query and the dataset's
 * parameter name tie the three together, so a rename must be made in each.
 */
#include "stock/inventario.h"

#include "app/core/sistema_global.h"
#include "platform/report/relatorio.h"
#include "platform/text/texto.h"

#include <QLocale>

using zel::db::DataSet;
namespace rpt = zel::report;

namespace estoque::inventario {

QString SqlInventario()
{
    // Every selected column is grouped or aggregated: the balance per product up to the day, and
    // the unit value of its latest entry (highest id) up to the day as the cost.
    return QStringLiteral(
        "SELECT p.id, p.nome, p.codigo, p.uni_medida, p.codigo_barras, "
        "COALESCE(u.entrada_uni_financeiro, 0) AS preco_custo, "
        "COALESCE(u.entrada_uni_financeiro, 0) * s.saldo_fisico AS saldo_custo, "
        "s.saldo_fisico "
        "FROM (SELECT m.id_produto, COALESCE(SUM(m.entrada_fisico) - SUM(m.saida_fisico), 0) AS saldo_fisico, "
        "MAX(CASE WHEN m.entrada_fisico > 0 THEN m.id END) AS ultima_entrada "
        "FROM estoque_movimento m WHERE m.data < :ate GROUP BY m.id_produto) s "
        "INNER JOIN materia_prima p ON p.id = s.id_produto "
        "LEFT JOIN estoque_movimento u ON u.id = s.ultima_entrada "
        "ORDER BY p.codigo, p.id");
}

// The limit is exclusive: for 31/01 the parameter is 01/02 at 00:00, so a movement at 23:59 on the
// 31st counts and one at midnight does not.
void AbrirInventario(DataSet& ds, const QDate& data)
{
    // Closing and clearing first lets the same dataset be opened again for another date.
    ds.close();
    ds.clearParams();
    ds.setSql(SqlInventario());
    // A movement dated on the day itself, at any hour, counts.
    ds.setParam(QStringLiteral("ate"), QDateTime(data.addDays(1), QTime(0, 0)));
    ds.open();
}

// The result keeps a pointer to ds, so the dataset must outlive every use of these parameters.
rpt::Parametros Parametros(DataSet& ds, const QDate& data)
{
    rpt::Parametros p;
    // Without company data the heading texts stay empty and the report can still be built.
    const TObj_DadosEmpresa* e = Sistema_Global().PDadosEmpresa.get();
    p.textos.insert(QStringLiteral("titulo"), QStringLiteral("Relatório de Inventario"));
    p.textos.insert(QStringLiteral("empresa"), e ? e->nome : QString());
    p.textos.insert(QStringLiteral("dados_empresa"),
                    e ? QStringLiteral("CNPJ:") + e->cnpj + QStringLiteral("   INS. EST. ") + e->inscricao_estadual
                      : QString());
    p.textos.insert(QStringLiteral("data"), data.toString(QStringLiteral("dd/MM/yyyy")));
    // montar looks the dataset up under this exact spelling.
    p.dados.insert(QStringLiteral("CDS_Invetario"), &ds);
    return p;
}

namespace {

void montar(rpt::Relatorio& r, const rpt::Parametros& p)
{
    // Null when the parameters carry no dataset; the rows then come from p.linhas under the same
    // name.
    DataSet* ds = p.dados.value(QStringLiteral("CDS_Invetario"));
    r.info.titulo = p.texto(QStringLiteral("titulo"));
    rpt::Fonte normal;
    normal.pontos = 8;
    rpt::Fonte negrito = normal;
    negrito.negrito = true;
    rpt::Fonte grande;
    grande.pontos = 13;
    grande.negrito = true;
    const double w = r.pagina.largura - r.pagina.margemEsquerda - r.pagina.margemDireita;   // 190 mm

    auto& cab = r.cabecalhoPagina(24);
    cab.rotulo(0, 0, w, 6, p.texto(QStringLiteral("empresa")), grande);
    cab.rotulo(0, 6.5, w, 4, p.texto(QStringLiteral("dados_empresa")), normal);
    cab.rotulo(0, 12, w, 6, p.texto(QStringLiteral("titulo")), grande, rpt::Alinhamento::Centro);
    cab.rotulo(0, 18.5, w, 4, QStringLiteral("Posição em ") + p.texto(QStringLiteral("data")), normal,
               rpt::Alinhamento::Centro);
    cab.linha(0, 23.5, w, 23.5);

    // casas is the number of decimals of a numeric column, printed right-aligned; -1 marks a text
    // column, printed left-aligned.
    struct Coluna {
        const char* titulo;
        const char* campo;
        double x, largura;
        int casas;
    };
    // Positions are in millimetres with a gap of 1 between columns: the first ends at 18 and the
    // next starts at 19. The last ends at 167 + 23 = 190, the full printable width.
    static const Coluna cols[] = {
        {"Código", "codigo", 0, 18, -1},          {"Nome", "nome", 19, 63, -1},
        {"Un.", "uni_medida", 83, 10, -1},        {"Cód. Barras", "codigo_barras", 94, 26, -1},
        {"Saldo Físico", "saldo_fisico", 121, 22, 4}, {"Preço Custo", "preco_custo", 144, 22, 4},
        {"Saldo Custo", "saldo_custo", 167, 23, 2},
    };
    auto& cc = r.cabecalhoColunas(6);
    auto& det = r.detalhe(5);
    // Heading and detail share one pass, so both take the same position, width and alignment.
    for (const Coluna& c : cols) {
        const auto al = c.casas >= 0 ? rpt::Alinhamento::Direita : rpt::Alinhamento::Esquerda;
        cc.rotulo(c.x, 0.5, c.largura, 4.5, QString::fromUtf8(c.titulo), negrito, al);
        auto& e = det.campo(c.x, 0.5, c.largura, 4, QLatin1String(c.campo), normal, al);
        e.casasDecimais = c.casas;
    }
    cc.linha(0, 5.5, w, 5.5);

    auto& res = r.resumo(8);
    res.linha(0, 1, w, 1);
    QLocale br(QLocale::Portuguese, QLocale::Brazil);
    // The totals are passed as functions, so they are read when the engine calls them. They
    // capture by copy because the locals are gone once montar returns.
    res.campo(0, 2, 90, 5, [ds] { return QStringLiteral("Produtos: %1").arg(ds ? ds->recordCount() : 0); }, negrito);
    res.campo(100, 2, w - 100, 5, [ds, br] {
        return QStringLiteral("Total Saldo Custo: ") + zel::texto::TextoNumero(ds ? ds->sum(QStringLiteral("saldo_custo")) : 0.0, 2, br);
    },
              negrito, rpt::Alinhamento::Direita);

    auto& rod = r.rodapePagina(6);
    rod.linha(0, 0.5, w, 0.5);
    rod.sistema(0, 1.5, w, 4, QStringLiteral("Página {pagina} de {paginas}"), normal);
    if (ds)
        r.registros(*ds);
    else
        r.registros(p.linhas.value(QStringLiteral("CDS_Invetario")));
}

} // namespace

void RegistrarRelatorio()
{
    rpt::registraRelatorio(QLatin1String(kProjeto), QLatin1String(kRelatorio), montar);
}

} // namespace estoque::inventario
