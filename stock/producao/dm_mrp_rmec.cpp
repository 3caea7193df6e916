/*
 * Builds the printed documents of the production area: the purchase-need list, the list of items
 * in production and a two-part print of one order. Builder functions lay out each report from a
 * shared set of header, footer, column and summary helpers, and are registered by project and
 * report name when the data module is constructed. A print method then gathers company texts and a
 * title, attaches open datasets under fixed names, creates the report by name and renders it. The
 * builders look the datasets up by those same names, so a name must change on both sides together.
 * The list reports print from the datasets of the TDM_MRP_Mec passed in, while the order print
 * reopens two datasets of its own.
 */
#include "stock/producao/dm_mrp_rmec.h"

#include "app/core/sistema_global.h"
#include "platform/report/relatorio.h"
#include "platform/text/texto.h"
#include "stock/producao/dm_mrp_mec.h"

#include <QLocale>
#include <algorithm>

using zel::db::DataSet;
namespace rpt = zel::report;

namespace producao::relatorios {

// Without company data the result has no texts at all, and the callers still add their title and
// print. The company tax number goes into two alternative lines, one with the phone and one with
// the state registration, so a report can swap one for the other under the key the header reads.
rpt::Parametros ParametrosEmpresa()
{
    rpt::Parametros p;
    const TObj_DadosEmpresa* e = Sistema_Global().PDadosEmpresa.get();
    if (!e)
        return p;
    p.textos.insert(QStringLiteral("empresa"), e->nome);
    p.textos.insert(QStringLiteral("dados_empresa"), QStringLiteral("CNPJ:") + e->cnpj + QStringLiteral("   Fone ") + e->telefone1);
    p.textos.insert(QStringLiteral("end_empresa"), e->endereco + QStringLiteral(", ") + e->numero + QStringLiteral(", ") +
                                                       e->bairro + QStringLiteral(", ") + e->cidade + QStringLiteral("-") + e->uf);
    p.textos.insert(QStringLiteral("ins_empresa"),
                    QStringLiteral("CNPJ:") + e->cnpj + QStringLiteral("   INS. EST. ") + e->inscricao_estadual);
    return p;
}

namespace {

struct Coluna {
    const char* titulo;
    const char* campo;
    double x, largura;
    int casas;   // -1: text; >= 0: number with these decimals
};

// Size and weight are set here, and everything else keeps the defaults of rpt::Fonte.
rpt::Fonte fonte(double pontos, bool negrito = false)
{
    rpt::Fonte f;
    f.pontos = pontos;
    f.negrito = negrito;
    return f;
}

// Width left between the margins. Taking the larger side gives the same result whether or not the
// page sides were already swapped for landscape. For example, a page of 210 by 297 with side
// margins of 10 gives 190 upright and 277 in landscape, the points where the column tables below
// end (166 + 24 and 249 + 28).
double larguraUtil(const rpt::Relatorio& r)
{
    // Landscape takes the longer side as the width.
    const double largura = r.pagina.orientacao == rpt::Orientacao::Paisagem ? std::max(r.pagina.largura, r.pagina.altura)
                                                                            : r.pagina.largura;
    return largura - r.pagina.margemEsquerda - r.pagina.margemDireita;
}

// Company name, its data line, its address (when given) and the title, centred; a rule below.
void cabecalho(rpt::Relatorio& r, const rpt::Parametros& p, bool comEndereco)
{
    const double w = larguraUtil(r);
    // The band height must fit the title and the rule. With the address the title starts at 11 +
    // 4.5 + 1 = 16.5 and the rule lies at 27.5; without it they are at 12 and 23.5.
    const double h = comEndereco ? 28 : 24;
    auto& cab = r.cabecalhoPagina(h);
    cab.rotulo(0, 0, w, 6, p.texto(QStringLiteral("empresa")), fonte(13, true));
    cab.rotulo(0, 6.5, w, 4, p.texto(QStringLiteral("dados_empresa")), fonte(8));
    double y = 11;
    if (comEndereco) {
        cab.rotulo(0, y, w, 4, p.texto(QStringLiteral("end_empresa")), fonte(8));
        y += 4.5;
    }
    cab.rotulo(0, y + 1, w, 6, p.texto(QStringLiteral("titulo")), fonte(13, true), rpt::Alinhamento::Centro);
    cab.linha(0, h - 0.5, w, h - 0.5);
}

void rodape(rpt::Relatorio& r)
{
    const double w = larguraUtil(r);
    auto& rod = r.rodapePagina(6);
    rod.linha(0, 0.5, w, 0.5);
    rod.rotulo(0, 1.5, w / 2, 4, QLocale(QLocale::Portuguese, QLocale::Brazil).toString(QDate::currentDate(), QStringLiteral("dd/MM/yyyy")),
               fonte(8));
    // The braces are passed on literally: the page number and total are placeholders for the
    // report engine, not values known while the layout is built.
    rod.sistema(w / 2, 1.5, w / 2, 4, QStringLiteral("Página {pagina} de {paginas}"), fonte(8));
}

// Writes heading and detail cell from the same table entry, so both share position, width and
// alignment. Widths are taken as given and not scaled to the page, so a changed column needs its
// neighbours checked by hand.
void colunas(rpt::Relatorio& r, const Coluna* cols, int n, double alturaDetalhe = 5)
{
    const double w = larguraUtil(r);
    auto& cc = r.cabecalhoColunas(6);
    auto& det = r.detalhe(alturaDetalhe);
    for (int i = 0; i < n; ++i) {
        const Coluna& c = cols[i];
        // Zero decimals still counts as a number and is right aligned; a negative value marks
        // left-aligned text such as codes and names.
        const auto al = c.casas >= 0 ? rpt::Alinhamento::Direita : rpt::Alinhamento::Esquerda;
        cc.rotulo(c.x, 0.5, c.largura, 4.5, QString::fromUtf8(c.titulo), fonte(8, true), al);
        auto& e = det.campo(c.x, 0.5, c.largura, 4, QLatin1String(c.campo), fonte(8), al);
        e.casasDecimais = c.casas;
    }
    cc.linha(0, 5.5, w, 5.5);
}

// A dataset registered under the name wins. When there is none, value() yields a null pointer and
// the rows come from the in-memory lines with the same name.
void fonteDados(rpt::Relatorio& r, const rpt::Parametros& p, const QString& nome)
{
    if (DataSet* ds = p.dados.value(nome))
        r.registros(*ds);
    else
        r.registros(p.linhas.value(nome));
}

void montarListaOC(rpt::Relatorio& r, const rpt::Parametros& p)
{
    r.info.titulo = p.texto(QStringLiteral("titulo"));
    // The orientation must be set before the header is built, because the header, the columns and
    // the footer each compute the usable width from it. Set later, their rules would stop at the
    // upright width while the columns run to 277.
    r.pagina.orientacao = rpt::Orientacao::Paisagem;
    cabecalho(r, p, true);
    static const Coluna cols[] = {
        {"Codigo", "codigo", 0, 22, -1},
        {"Nome", "nome", 23, 90, -1},
        {"Quantidade Usada", "quantidade_usada", 114, 26, 4},
        {"Quantidade Reservada", "quantidade_reservada", 141, 30, 4},
        {"Quantidade Fisica", "saldo_fisico", 172, 26, 4},
        {"OC Feita", "ordem_compra", 199, 24, 4},
        {"OC", "oc", 224, 24, 4},
        {"Saldo", "saldo", 249, 28, 4},
    };
    colunas(r, cols, int(std::size(cols)));
    rodape(r);
    fonteDados(r, p, QStringLiteral("RvDSP_ListaOC_Relatorio"));
}

void montarListaProducao(rpt::Relatorio& r, const rpt::Parametros& p)
{
    r.info.titulo = p.texto(QStringLiteral("titulo"));
    cabecalho(r, p, true);
    static const Coluna cols[] = {
        {"Ordem de Produção", "id_orcamento", 0, 26, -1},
        {"ID", "id", 27, 12, -1},
        {"Produto Acabado", "nome", 40, 66, -1},
        {"Código", "codigo", 107, 20, -1},
        {"Lote", "lote", 128, 26, -1},
        {"Un.", "uni_medida", 155, 10, -1},
        {"Quantidade", "quantidade", 166, 24, 4},
    };
    colunas(r, cols, int(std::size(cols)));
    const double w = larguraUtil(r);
    DataSet* ds = p.dados.value(QStringLiteral("RvDSP_ListaProducao_Relatorio"));
    auto& res = r.resumo(8);
    res.linha(0, 1, w, 1);
    // The count is read from the dataset when the field is evaluated. It ignores in-memory lines,
    // so a report fed from those shows 0 here.
    res.campo(0, 2, w, 5, [ds] { return QStringLiteral("Itens: %1").arg(ds ? ds->recordCount() : 0); }, fonte(8, true));
    rodape(r);
    fonteDados(r, p, QStringLiteral("RvDSP_ListaProducao_Relatorio"));
}

// Gives empty text for a null, closed or empty dataset and for a column that is not found. Header
// fields built on it therefore print blank instead of failing, which also means that a mistyped
// column name shows up just as a blank.
QString texto(DataSet* ds, const char* campo)
{
    if (!ds || !ds->active() || ds->isEmpty())
        return {};
    const zel::db::Field* f = ds->findField(QLatin1String(campo));
    return f ? f->asString() : QString();
}

// The order's header block: number, status, dates, customer with address and contact, seller.
void blocoOrdem(rpt::Relatorio& r, DataSet* o, bool producao)
{
    const double w = larguraUtil(r);
    // The production form is 8 units taller to hold the approval row at 43, which the other form
    // leaves out.
    auto& t = r.titulo(producao ? 52 : 44);
    t.retangulo(0, 1, w, producao ? 50 : 42);
    auto par = [&](double x, double y, double lw, const char* rotulo, std::function<QString()> valor, double vw) {
        t.rotulo(x, y, lw, 4.5, QString::fromUtf8(rotulo), fonte(8, true));
        t.campo(x + lw, y, vw, 4.5, std::move(valor), fonte(9));
    };
    // The dataset and column pointers are captured by value because the report can call the
    // function after this routine has returned. The dataset must stay alive until rendering is
    // done, and the column name should be a string literal.
    auto campo = [o](const char* c) { return [o, c] { return texto(o, c); }; };
    par(2, 3, 18, "Número:", campo("id_orcamento"), 30);
    par(60, 3, 14, "Status:", campo("f_status"), 40);
    par(120, 3, 14, "Data:", campo("data_orcamento"), 40);
    par(2, 9, 18, "Cliente:", campo("nome_cliente"), 120);
    t.rotulo(2, 15, 18, 4.5, QStringLiteral("Endereço:"), fonte(8, true));
    auto& end = t.campo(20, 15, w - 24, 9, campo("endereco"), fonte(9));
    // The address holds a line break between street and city, so its box is 9 high, two text
    // lines, and the next row starts at 25 instead of 21.
    end.quebraLinha = true;
    par(2, 25, 18, "Telefone:", campo("telefone1"), 50);
    par(80, 25, 14, "E-mail:", campo("email1"), 90);
    par(2, 31, 18, "Vendedor:", campo("nome_vendedor"), 80);
    par(2, 37, 28, "Prazo de Entrega:", campo("prazo_entrega"), 30);
    par(70, 37, 18, "Validade:", campo("validade_orcamento"), 30);
    if (producao) {
        par(2, 43, 24, "Aprovado Em:", campo("aprovado_em"), 30);
        par(70, 43, 24, "Aprovado Por:", campo("aprovdo_por"), 80);
    }
}

// Closes the order with its terms and, when valores is set, the money totals on the right. The
// four term lines are printed in both forms.
void blocoFinal(rpt::Relatorio& r, DataSet* o, bool valores)
{
    const double w = larguraUtil(r);
    auto& res = r.resumo(valores ? 40 : 30);
    res.linha(0, 1, w, 1);
    double y = 3;
    auto campo = [o](const char* c) { return [o, c] { return texto(o, c); }; };
    if (valores) {
        QLocale br(QLocale::Portuguese, QLocale::Brazil);
        auto numero = [o, br](const char* c) {
            // The dataset is checked before the number is read, so an order that was not found
            // prints blank totals rather than zeros.
            return [o, br, c] { return o && o->active() && !o->isEmpty() ? zel::texto::TextoNumero(o->field(QLatin1String(c)).asFloat(), 2, br) : QString(); };
        };
        res.rotulo(120, y, 40, 4.5, QStringLiteral("Total de Produtos:"), fonte(8, true), rpt::Alinhamento::Direita);
        res.campo(160, y, w - 160, 4.5, numero("total_produto"), fonte(9), rpt::Alinhamento::Direita);
        res.rotulo(120, y + 5, 40, 4.5, QStringLiteral("Desconto:"), fonte(8, true), rpt::Alinhamento::Direita);
        res.campo(160, y + 5, w - 160, 4.5, numero("desconto_orcamento"), fonte(9), rpt::Alinhamento::Direita);
        res.rotulo(120, y + 10, 40, 4.5, QStringLiteral("Acréscimo:"), fonte(8, true), rpt::Alinhamento::Direita);
        res.campo(160, y + 10, w - 160, 4.5, numero("acrescimo_orcamento"), fonte(9), rpt::Alinhamento::Direita);
        res.rotulo(120, y + 15, 40, 4.5, QStringLiteral("Total:"), fonte(9, true), rpt::Alinhamento::Direita);
        res.campo(160, y + 15, w - 160, 4.5, numero("total_orcamento"), fonte(9, true), rpt::Alinhamento::Direita);
    }
    double x = 0;
    const double yt = valores ? y : y;
    auto linha = [&](const char* rotulo, const char* c, double yy) {
        res.rotulo(x, yy, 22, 4.5, QString::fromUtf8(rotulo), fonte(8, true));
        // With totals the text ends at 22 + 95 = 117, just short of the total labels at 120.
        // Without them it uses the rest of the page width.
        auto& m = res.campo(x + 22, yy, valores ? 95 : w - 24, 4.5, campo(c), fonte(8));
        // Long terms have one line each, so the font is adjusted to the box instead of wrapping
        // into the next line.
        m.ajustaFonte = true;
    };
    linha("Frete:", "frete", yt);
    linha("Pagamento:", "pagamento", yt + 5);
    linha("Garantia:", "garantia", yt + 10);
    linha("Observação:", "obs_orcamento", yt + 15);
}

// One builder serves both order forms. With producao it prints lots, delivery dates and the
// company address but no prices; without it, unit values and totals replace them, which is why the
// final block receives the opposite flag.
void montarOrdem(rpt::Relatorio& r, const rpt::Parametros& p, bool producao)
{
    r.info.titulo = p.texto(QStringLiteral("titulo"));
    cabecalho(r, p, producao);
    DataSet* o = p.dados.value(QStringLiteral("RvDSP_Orcamento_Relatorio"));
    blocoOrdem(r, o, producao);
    if (producao) {
        static const Coluna cols[] = {
            {"ID", "id", 0, 14, -1},
            {"Produto", "nome_produto", 15, 80, -1},
            {"Lote", "lote", 96, 30, -1},
            {"Data de Entrega", "data_entrega", 127, 28, -1},
            {"Quantidade", "quantidade", 156, 34, 4},
        };
        colunas(r, cols, int(std::size(cols)));
    } else {
        static const Coluna cols[] = {
            {"Produto", "nome_produto", 0, 92, -1},
            {"Quantidade", "quantidade", 93, 30, 4},
            {"Valor Unitário", "valor_unitario", 124, 32, 2},
            {"Total", "total_produto", 157, 33, 2},
        };
        colunas(r, cols, int(std::size(cols)));
    }
    blocoFinal(r, o, !producao);
    rodape(r);
    fonteDados(r, p, QStringLiteral("RvDSP_Orcamento_Itens_Relatorio"));
}

} // namespace

void RegistrarRelatorios()
{
    rpt::registraRelatorio(QLatin1String(kProjetoListaOC), QStringLiteral("Report1"), montarListaOC);
    rpt::registraRelatorio(QLatin1String(kProjetoListaProducao), QStringLiteral("Report1"), montarListaProducao);
    rpt::registraRelatorio(QLatin1String(kProjetoOrdem), QStringLiteral("Report3"),
                           [](rpt::Relatorio& r, const rpt::Parametros& p) { montarOrdem(r, p, true); });
    rpt::registraRelatorio(QLatin1String(kProjetoOrdem), QStringLiteral("Report1"),
                           [](rpt::Relatorio& r, const rpt::Parametros& p) { montarOrdem(r, p, false); });
}

} // namespace producao::relatorios

namespace {

// The holder is created on first use and starts empty; the module itself is built by DM_MRP_RMec.
std::unique_ptr<TDM_MRP_RMec>& instanciaR()
{
    static std::unique_ptr<TDM_MRP_RMec> dm;
    return dm;
}

} // namespace

// Prepares the order statements without opening them and registers the reports, so any print
// method finds its builders. The customer is an inner join: an order without a matching customer
// returns no row, and its header block prints blank. The seller is a left join and is named just
// when the party is registered as 'vendedor'. A null end_nfe fails the IN test and so selects
// address 2, and COALESCE turns missing address parts into empty text.
TDM_MRP_RMec::TDM_MRP_RMec(QObject* parent) : QObject(parent)
{
    // The customer's address: address 1 when the party's NF-e address is "Endereço 1", else 2.
    CDS_Relatorio_Orcamento = zel::db::NovaCadeia(
        this,
        QStringLiteral(
            "SELECT a.*, (CASE WHEN v.tipo_cadastro = 'vendedor' THEN v.nome END) AS nome_vendedor, "
            "c.nome AS nome_cliente, c.telefone1, c.email1, "
            "(CASE a.status_orcamento WHEN '0' THEN 'Padrão' WHEN '1' THEN 'Aberto' WHEN '2' THEN 'Aprovado' "
            "WHEN '3' THEN 'Reprovado' WHEN '4' THEN 'Finalizado' END) AS f_status, "
            "LEFT(CASE WHEN c.end_nfe IN ('Endereço 1', 'Endereco 1') THEN "
            " CONCAT(COALESCE(c.endereco1, ''), ' - ', COALESCE(c.bairro1, ''), ' - N.', COALESCE(c.numero1, ''), '\\n', "
            "  COALESCE(ci1.nome, ''), ' - ', COALESCE(es1.uf, ''), ' - ', COALESCE(pa1.nome, '')) "
            "ELSE CONCAT(COALESCE(c.endereco2, ''), ' - ', COALESCE(c.bairro2, ''), ' - N.', COALESCE(c.numero2, ''), '\\n', "
            "  COALESCE(ci2.nome, ''), ' - ', COALESCE(es2.uf, ''), ' - ', COALESCE(pa2.nome, '')) END, 407) AS endereco "
            "FROM mrp_mec_oproducao a "
            "INNER JOIN clientes_fornecedores_colaboradores c ON c.id = a.id_cliente "
            "LEFT JOIN clientes_fornecedores_colaboradores v ON v.id = a.id_vendedor "
            "LEFT JOIN cidades ci1 ON ci1.id = c.id_cidade1 LEFT JOIN estados es1 ON es1.id = ci1.id_estado "
            "LEFT JOIN pais pa1 ON pa1.id = c.id_pais1 "
            "LEFT JOIN cidades ci2 ON ci2.id = c.id_cidade2 LEFT JOIN estados es2 ON es2.id = ci2.id_estado "
            "LEFT JOIN pais pa2 ON pa2.id = c.id_pais2 "
            "WHERE a.id_orcamento = :id"));
    CDS_Relatorio_Orcamento->setParam(QStringLiteral("id"), 0);
    // The product name comes from a subquery rather than a join, so an item whose product no
    // longer exists keeps its line, with an empty name.
    CDS_Orcamento_Itens = zel::db::NovaCadeia(
        this, QStringLiteral("SELECT i.*, (SELECT m.nome FROM materia_prima m WHERE m.id = i.id_produto) AS nome_produto "
                             "FROM mrp_mec_oproducao_itens i WHERE i.id_orcamento = :id ORDER BY i.id"));
    CDS_Orcamento_Itens->setParam(QStringLiteral("id"), 0);
    producao::relatorios::RegistrarRelatorios();
}

rpt::Documento TDM_MRP_RMec::RelatorioListaOC(TDM_MRP_Mec& dm)
{
    rpt::Parametros p = producao::relatorios::ParametrosEmpresa();
    p.textos.insert(QStringLiteral("titulo"), QStringLiteral("Relação de Ordem de Compra"));
    // An open list is printed as it stands, so what the caller last loaded is what appears on
    // paper. It is loaded here just when closed.
    if (!dm.CDS_ListaOC->active())
        dm.AbrirListaOC();
    p.dados.insert(QStringLiteral("RvDSP_ListaOC_Relatorio"), dm.CDS_ListaOC);
    auto rel = rpt::criaRelatorio(QLatin1String(producao::relatorios::kProjetoListaOC), QStringLiteral("Report1"), p);
    return rpt::renderiza(*rel);
}

rpt::Documento TDM_MRP_RMec::RelatorioListaProducao(TDM_MRP_Mec& dm)
{
    rpt::Parametros p = producao::relatorios::ParametrosEmpresa();
    p.textos.insert(QStringLiteral("titulo"), QStringLiteral("Lista Itens em Produção"));
    // A list opened earlier with a condition keeps it, and the item count in the summary follows
    // that same selection.
    if (!dm.CDS_ListaProducao->active())
        dm.AbrirListaProducao();
    p.dados.insert(QStringLiteral("RvDSP_ListaProducao_Relatorio"), dm.CDS_ListaProducao);
    auto rel = rpt::criaRelatorio(QLatin1String(producao::relatorios::kProjetoListaProducao), QStringLiteral("Report1"), p);
    return rpt::renderiza(*rel);
}

rpt::Documento TDM_MRP_RMec::RelatorioOrdemProducao(TDM_MRP_Mec& dm)
{
    DataSet& lista = *dm.CDS_Mec_OProducao;
    if (!lista.active())
        dm.AbrirOProducao();
    // The order printed is the list's current row. An empty list binds 0 in place of an id.
    const QVariant id = lista.isEmpty() ? QVariant(0) : lista.value(QStringLiteral("id_orcamento"));
    for (DataSet* ds : {CDS_Relatorio_Orcamento, CDS_Orcamento_Itens}) {
        // Closing first makes the query run again with the new id, so a second print does not show
        // the rows of the previous order.
        ds->close();
        ds->setParam(QStringLiteral("id"), id);
        ds->open();
    }
    rpt::Parametros p3 = producao::relatorios::ParametrosEmpresa();
    p3.textos.insert(QStringLiteral("titulo"), QStringLiteral("Ordem de Produção"));
    p3.dados.insert(QStringLiteral("RvDSP_Orcamento_Relatorio"), CDS_Relatorio_Orcamento);
    p3.dados.insert(QStringLiteral("RvDSP_Orcamento_Itens_Relatorio"), CDS_Orcamento_Itens);
    auto r3 = rpt::criaRelatorio(QLatin1String(producao::relatorios::kProjetoOrdem), QStringLiteral("Report3"), p3);

    // The id was taken from the list before this move and both datasets are already open on it, so
    // the two parts describe the same order. The caller's list is left on its last row.
    lista.last();
    // The copy carries the same dataset pointers, so the second part needs no query of its own and
    // just its texts change.
    rpt::Parametros p1 = p3;
    p1.textos.insert(QStringLiteral("titulo"), QStringLiteral("Relatório de Orçamento"));
    // The header prints whatever stands under dados_empresa, so this replaces the phone line with
    // the state registration for the second part.
    p1.textos.insert(QStringLiteral("dados_empresa"), p3.texto(QStringLiteral("ins_empresa")));
    p1.textos.remove(QStringLiteral("end_empresa"));
    auto r1 = rpt::criaRelatorio(QLatin1String(producao::relatorios::kProjetoOrdem), QStringLiteral("Report1"), p1);
    // Both parts go into one document, production order first and the priced form after it. The
    // list holds raw pointers, so r3 and r1 must stay owned here until rendering returns.
    return rpt::renderiza(QList<rpt::Relatorio*>{r3.get(), r1.get()});
}

// Builds the module on first call and returns the same instance until it is destroyed.
TDM_MRP_RMec& DM_MRP_RMec()
{
    auto& dm = instanciaR();
    if (!dm)
        dm = std::make_unique<TDM_MRP_RMec>();
    return *dm;
}

// References obtained earlier become invalid here. A later call to DM_MRP_RMec builds a new
// module, which registers the reports again.
void DestruirDM_MRP_RMec() { instanciaR().reset(); }
