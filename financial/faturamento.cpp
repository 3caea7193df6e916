/*
 * Turns the billing form's choices into SQL conditions with bound values, loads the matching
 * parties with their instalments, and lays the result out as a printable report. Data moves one
 * way: the filter result feeds the loader, and the loader's nodes feed the report, which reads
 * nothing more from the accounts tables. The conditions name the tables by the aliases a and p, so
 * the queries that embed them must keep those aliases. Amounts are summed as Moeda and turned into
 * text only for display.
 */
#include "financial/faturamento.h"

#include "app/formatacao.h"
#include "financial/lista_filtro.h"
#include "financial/relatorio_caixa.h"
#include "platform/db/connection.h"
#include "platform/report/relatorio.h"

#include <QHash>
#include <memory>

namespace zel::financeiro {

using zel::db::Query;
using zel::texto::Moeda;

namespace {
// An invalid date, such as one read from a NULL column, becomes an empty string, so its column
// prints blank.
QString Dia(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }
}

// Checks run in order and the first failure ends the build with its message. F_Retorno is still
// false then, and parametros may already hold values from earlier checks, so nothing but mensagem
// is meaningful in a failed result.
ConsultaFaturamento MontarFiltroFaturamento(const FiltroFaturamento& f)
{
    ConsultaFaturamento r;
    // Captures r by reference and returns a copy of it, so each failing check can set the message
    // and leave in one statement.
    auto falha = [&](const char* m) {
        r.mensagem = QString::fromUtf8(m);
        return r;
    };
    if (!f.tipoContaExpandido)
        return falha("Tipo de conta deve estar selecionado");
    QStringList tipos;
    if (f.contasPagar)
        tipos << QStringLiteral("a.tipo = 'despesa'");
    if (f.contasReceber)
        tipos << QStringLiteral("a.tipo = 'receita'");
    if (tipos.isEmpty())
        return falha("Selecione ao menos um tipo de conta");
    // The parentheses keep the "or" together once other conditions are joined with "and". With
    // both types ticked this gives (a.tipo = 'despesa' or a.tipo = 'receita'); without them "and"
    // would bind first and the other filters would apply to one type only.
    const QString cTipo = u'(' + tipos.join(QStringLiteral(" or ")) + u')';
    // A reference into the result, so the values the helpers add for their placeholders travel
    // with the conditions that use them.
    QVariantMap& par = r.parametros;
    QString cDoc, cCli, cPlano, cVend, cEm, cVenc;
    if (!CondicaoPorId(f.tipoDocumento, f.tipoDocumentoId, "p.id_documento = :doc", "doc", cDoc, par))
        return falha("Selecione um Tipo de Documento para filtrar");
    if (!CondicaoPorId(f.cliFor, f.cliForId, "a.id_cli_for = :cli_for", "cli_for", cCli, par))
        return falha("Selecione um Fornecedor/Cliente para filtrar");
    if (!CondicaoPlanoContas(f.planoContas, f.categoriaId, f.itemId, cPlano, par))
        return falha("Selecione um plano de contas sintetico para filtrar");
    if (!CondicaoPorId(f.vendedor, f.vendedorId, "a.id_vendedor = :vendedor", "vendedor", cVend, par))
        return falha("Selecione uma Vendedor para filtrar");
    if (f.emissao && !EntreDatas(f.emissao1, f.emissao2, QStringLiteral("a.emissao"), QStringLiteral("em"), cEm, par))
        return falha("Data de emissão é invadida");
    if (f.vencimento && !EntreDatas(f.vencimento1, f.vencimento2, QStringLiteral("p.vencimento"), QStringLiteral("ve"), cVenc, par))
        return falha("Data do vencimento é invadida");
    // The full condition decides which parties appear; the shorter one decides which instalments
    // are listed under them. A seller, chart of accounts or issue date filter therefore selects
    // parties, while the instalments shown are limited by type, due date and document. Both
    // contain cTipo, which is never empty here, so the text after WHERE is never blank.
    r.F_sql_filtro = JuntarCondicoes({cCli, cTipo, cVend, cPlano, cDoc, cEm, cVenc});
    r.F_sql_filtro_parcela = JuntarCondicoes({cTipo, cVenc, cDoc});
    r.F_Retorno = true;
    return r;
}

// Only payables count, unlike DataInicialFluxo, which looks at both account types.
QDate DataInicialFaturamento()
{
    try {
        const QVariant v = Query::scalar(QStringLiteral(
            "SELECT MIN(p.vencimento) FROM contas_pagar_receber_parcelas p JOIN contas_pagar_receber a "
            "ON a.id=p.id_contas_pagar_receber WHERE a.tipo='despesa' AND p.status in ('Aberta','Reembolso') "
            "AND p.vencimento <= CURDATE()"));
        // MIN over no rows still returns one row holding NULL, so that case has to be told apart
        // from a real date. It falls through to today, and so does a failed query.
        if (v.isValid() && !v.isNull())
            return v.toDate();
    } catch (const std::exception&) {
    }
    return QDate::currentDate();
}

// Two queries are joined in memory: the first creates one node per party, the second hands each
// instalment to its party's node. The conditions are pasted straight after WHERE, so c must come
// from a filter build that ended with F_Retorno true.
QVector<NoFaturamento> CarregarFaturamento(const ConsultaFaturamento& c)
{
    QVector<NoFaturamento> v;
    QHash<int, int> indice;   // party id -> node
    Query qc;
    // The id after the name keeps parties of the same name in a fixed order, and that order is
    // also the order of the print.
    qc.prepare(QStringLiteral(
                   "SELECT c.id, c.nome, c.cnpj_cpf, c.telefone1 FROM clientes_fornecedores_colaboradores c "
                   "WHERE c.id IN (SELECT DISTINCT a.id_cli_for FROM contas_pagar_receber a "
                   "JOIN contas_pagar_receber_parcelas p ON p.id_contas_pagar_receber=a.id WHERE ")
               + c.F_sql_filtro + QStringLiteral(") ORDER BY c.nome, c.id"));
    qc.bindAll(c.parametros);
    qc.exec();
    while (qc.next()) {
        // The party row reuses the instalment structure: f_historico carries the name and
        // f_emissao the phone. LinhasFaturamento reads them back under the same convention, so
        // both places must change together.
        NoFaturamento n;
        n.parte.f_historico = qc.value("nome").toString();
        n.parte.f_cnpj = qc.value("cnpj_cpf").toString();
        n.parte.f_emissao = qc.value("telefone1").toString();
        // The size before the append is the position the node is about to take: the first party is
        // stored as 0, the second as 1. Swapping these two lines would shift every instalment to
        // the wrong party.
        indice.insert(qc.value("id").toInt(), v.size());
        v << n;
    }
    Query qp;
    // A receivable's value goes to debito and a payable's to credito, with 0 in the other column.
    // The sort by account and instalment number is the order in which rows appear under a party.
    qp.prepare(QStringLiteral(
                   "SELECT DISTINCT p.id, a.id_cli_for, a.emissao, p.vencimento, a.historico, "
                   "CONCAT(COALESCE(a.numero,''), ' / ', COALESCE(p.numero,'')) AS doc, "
                   "CASE WHEN UPPER(a.tipo)='RECEITA' THEN p.valor ELSE 0 END AS debito, "
                   "CASE WHEN UPPER(a.tipo)='DESPESA' THEN p.valor ELSE 0 END AS credito, "
                   "p.id_contas_pagar_receber, p.numero "
                   "FROM contas_pagar_receber a JOIN contas_pagar_receber_parcelas p ON p.id_contas_pagar_receber=a.id WHERE ")
               + c.F_sql_filtro_parcela + QStringLiteral(" ORDER BY p.id_contas_pagar_receber, p.numero"));
    // The instalment condition has no placeholders such as :cli_for or :vendedor, though the map
    // may hold their values, so the map goes through ParametrosDe instead of being bound whole.
    qp.bindAll(ParametrosDe(c.F_sql_filtro_parcela, c.parametros));
    qp.exec();
    while (qp.next()) {
        const auto it = indice.constFind(qp.value("id_cli_for").toInt());
        // The shorter condition has no party filter, so this query also returns instalments of
        // parties the first one left out; they are dropped here.
        if (it == indice.constEnd())
            continue;
        // The reference stays valid because v no longer grows once the second query starts.
        NoFaturamento& n = v[*it];
        TTreeDataFaturamento l;
        // In an instalment row f_cnpj holds the account's history text, not a tax number, and
        // f_historico stays empty.
        l.f_cnpj = qp.value("historico").toString();
        l.f_numero_doc = qp.value("doc").toString();
        l.f_emissao = Dia(qp.value("emissao").toDate());
        l.f_vencimento = Dia(qp.value("vencimento").toDate());
        const Moeda d = Moeda::DeDouble(qp.value("debito").toDouble());
        const Moeda cr = Moeda::DeDouble(qp.value("credito").toDouble());
        l.f_debito = FloatToMoeda(d.ParaDouble());
        l.f_credito = FloatToMoeda(cr.ParaDouble());
        n.debito += d;
        n.credito += cr;
        n.parcelas << l;
    }
    // Totals are formatted once all instalments are in; a node that received none shows a
    // formatted zero.
    for (NoFaturamento& n : v) {
        n.parte.f_debito = FloatToMoeda(n.debito.ParaDouble());
        n.parte.f_credito = FloatToMoeda(n.credito.ParaDouble());
    }
    return v;
}

namespace {

namespace rp = zel::report;

// Only exactly 1 takes the singular, so an empty statement reads "0 títulos".
QString Titulos(int n) { return n == 1 ? QStringLiteral("1 título") : QStringLiteral("%1 títulos").arg(n); }

// One row per instalment with its party's texts; a party without instalments keeps one row (no
// detail printed) so its header and zero totals print as the screen shows them.
QList<QVariantMap> LinhasFaturamento(const QVector<NoFaturamento>& nos)
{
    QList<QVariantMap> r;
    for (int k = 0; k < nos.size(); ++k) {
        const NoFaturamento& n = nos[k];
        // The node's index serves as the group key, so two parties with the same name still print
        // as separate groups. The party's texts are repeated in each of its rows because the
        // report takes flat records.
        const QVariantMap parte{{QStringLiteral("parte"), k},
                                {QStringLiteral("nome"), n.parte.f_historico},
                                {QStringLiteral("cnpj"), n.parte.f_cnpj},
                                {QStringLiteral("fone"), n.parte.f_emissao},
                                {QStringLiteral("debito_parte"), n.parte.f_debito},
                                {QStringLiteral("credito_parte"), n.parte.f_credito},
                                {QStringLiteral("titulos_parte"), int(n.parcelas.size())}};
        if (n.parcelas.isEmpty()) {
            r << parte;
            continue;
        }
        for (const TTreeDataFaturamento& l : n.parcelas) {
            QVariantMap m = parte;
            m.insert(QStringLiteral("parcela"), true);
            m.insert(QStringLiteral("historico"), l.f_cnpj);
            m.insert(QStringLiteral("documento"), l.f_numero_doc);
            m.insert(QStringLiteral("emissao"), l.f_emissao);
            m.insert(QStringLiteral("vencimento"), l.f_vencimento);
            m.insert(QStringLiteral("debito"), l.f_debito);
            m.insert(QStringLiteral("credito"), l.f_credito);
            r << m;
        }
    }
    return r;
}

// What the group header saw of its party, kept for the group footer, so the footer does not depend
// on which record is current when it prints.
struct EstadoFaturamento {
    QString nome, debito, credito;
    int titulos = 0;
};

} // namespace

// Describes the bands first and renders at the end. The callbacks read the current record through
// a pointer to the local r, so rendering has to happen before this function returns.
zel::report::Documento GerarRelatorioFaturamento(const QVector<NoFaturamento>& nos, const QString& filtro)
{
    using rp::Alinhamento;
    using rp::Banda;
    rp::Relatorio r;
    r.info.titulo = QStringLiteral("Relatório de Faturamento");
    r.info.autor = NomeEmpresaRelatorio();
    r.pagina.margemEsquerda = r.pagina.margemDireita = 12;
    const double L = r.pagina.largura - r.pagina.margemEsquerda - r.pagina.margemDireita;   // 186 mm
    r.registros(LinhasFaturamento(nos));

    rp::Fonte normal;
    normal.pontos = 8.5;
    rp::Fonte negrito = normal;
    negrito.negrito = true;

    // The filter line needs 5 mm more: the band grows from 23 to 28 and the rule below moves from
    // 21 to 26, which leaves the same 2 mm under it.
    Banda& cab = r.cabecalhoPagina(filtro.isEmpty() ? 23 : 28);
    rp::Fonte fEmpresa = negrito;
    fEmpresa.pontos = 12;
    cab.rotulo(0, 0, L, 6, NomeEmpresaRelatorio(), fEmpresa);
    cab.rotulo(0, 6, L, 5, DadosEmpresaRelatorio(), normal);
    rp::Fonte fTitulo = negrito;
    fTitulo.pontos = 14;
    cab.rotulo(0, 12.5, L, 7, QStringLiteral("Relatório de Faturamento"), fTitulo, Alinhamento::Centro);
    double yLinha = 21;
    if (!filtro.isEmpty()) {
        cab.rotulo(0, 20.5, L, 5, filtro, normal, Alinhamento::Centro);
        yLinha = 26;
    }
    cab.linha(0, yLinha, L, yLinha, rp::Caneta{0.4});

    // the screen's columns: document, history, issue, due date, debit, credit
    const double xDoc = 2, wDoc = 30, xHist = 33, wHist = 63, xEm = 97, wEm = 20, xVenc = 118, wVenc = 20,
                 xDeb = 139, wDeb = 23, xCred = 163, wCred = L - 163;
    // Headings, detail fields and totals share these positions and widths, so a column moves as a
    // whole. The credit column takes what is left: 186 - 163 = 23 mm, the same as the debit
    // column.
    Banda& col = r.cabecalhoColunas(7);
    col.rotulo(xDoc, 1, wDoc, 5, QStringLiteral("Documento"), negrito);
    col.rotulo(xHist, 1, wHist, 5, QStringLiteral("Histórico"), negrito);
    col.rotulo(xEm, 1, wEm, 5, QStringLiteral("Emissão"), negrito, Alinhamento::Centro);
    col.rotulo(xVenc, 1, wVenc, 5, QStringLiteral("Vencimento"), negrito, Alinhamento::Centro);
    col.rotulo(xDeb, 1, wDeb, 5, QStringLiteral("Débito"), negrito, Alinhamento::Direita);
    col.rotulo(xCred, 1, wCred, 5, QStringLiteral("Crédito"), negrito, Alinhamento::Direita);
    col.linha(0, 6.5, L, 6.5);

    // Held by shared pointer because the header and footer callbacks each keep a copy and must see
    // the same object.
    auto s = std::make_shared<EstadoFaturamento>();
    rp::Relatorio* rel = &r;
    auto campo = [rel](const char* nome) { return rel->valorCampo(QLatin1String(nome)).toString(); };

    Banda& grupo = r.cabecalhoGrupo(8, [rel] { return rel->valorCampo(QStringLiteral("parte")); });
    grupo.fundo = QColor(235, 235, 235);
    rp::Fonte fParte = negrito;
    fParte.pontos = 9.5;
    rp::Elemento& nome = grupo.campo(2, 1.5, 100, 5, [=] { return QStringLiteral("Cliente/Fornecedor: ") + campo("nome"); },
                                     fParte);
    nome.ajustaFonte = true;
    // Ends at 104 + (186 - 106) = 184 mm, mirroring the 2 mm indent of the name on the left.
    grupo.campo(104, 2, L - 106, 5, [=] {
        return QStringLiteral("CNPJ/CPF: ") + campo("cnpj") + QStringLiteral("      Fone: ") + campo("fone");
    }, normal, Alinhamento::Direita);
    grupo.aoImprimir = [s, campo](Banda&, bool&) {
        s->nome = campo("nome");
        s->debito = campo("debito_parte");
        s->credito = campo("credito_parte");
        s->titulos = campo("titulos_parte").toInt();
    };

    Banda& det = r.detalhe(5);
    det.campo(xDoc, 0.5, wDoc, 4.5, [=] { return campo("documento"); }, normal);
    det.campo(xHist, 0.5, wHist, 4.5, [=] { return campo("historico"); }, normal);
    det.campo(xEm, 0.5, wEm, 4.5, [=] { return campo("emissao"); }, normal, Alinhamento::Centro);
    det.campo(xVenc, 0.5, wVenc, 4.5, [=] { return campo("vencimento"); }, normal, Alinhamento::Centro);
    det.campo(xDeb, 0.5, wDeb, 4.5, [=] { return campo("debito"); }, normal, Alinhamento::Direita);
    det.campo(xCred, 0.5, wCred, 4.5, [=] { return campo("credito"); }, normal, Alinhamento::Direita);
    // Only rows built from an instalment carry parcela = true. The single row of a party without
    // instalments lacks the key, which reads as false and suppresses the detail band.
    det.aoImprimir = [rel](Banda&, bool& imprimir) { imprimir = rel->valorCampo(QStringLiteral("parcela")).toBool(); };

    // the party's totals as the screen's party row shows them
    Banda& rod = r.rodapeGrupo(8);
    rod.linha(xDeb, 0.8, L, 0.8);
    // The three labels start empty and get names so that the callback below can find and fill them
    // for each party. The names must match its lookups, whose results are used without a null
    // check.
    rod.rotulo(0, 1.5, xDeb - 2, 5, {}, negrito, Alinhamento::Direita).nome = QStringLiteral("rotulo");
    rod.rotulo(xDeb, 1.5, wDeb, 5, {}, negrito, Alinhamento::Direita).nome = QStringLiteral("debito");
    rod.rotulo(xCred, 1.5, wCred, 5, {}, negrito, Alinhamento::Direita).nome = QStringLiteral("credito");
    rod.aoImprimir = [s](Banda& b, bool&) {
        b.elemento(QStringLiteral("rotulo"))->texto = QStringLiteral("Total (%1)").arg(Titulos(s->titulos));
        b.elemento(QStringLiteral("debito"))->texto = s->debito;
        b.elemento(QStringLiteral("credito"))->texto = s->credito;
    };

    // The grand totals add the Moeda sums of the nodes, not the formatted texts. The count is of
    // instalments, not parties: two parties with 2 and 3 give "Total Geral (5 títulos)".
    Moeda debito, credito;
    int titulos = 0;
    for (const NoFaturamento& n : nos) {
        debito += n.debito;
        credito += n.credito;
        titulos += int(n.parcelas.size());
    }
    Banda& res = r.resumo(12);
    res.linha(0, 1.5, L, 1.5, rp::Caneta{0.4});
    rp::Fonte fTotal = negrito;
    fTotal.pontos = 9.5;
    res.rotulo(0, 3, xDeb - 2, 6, QStringLiteral("Total Geral (%1)").arg(Titulos(titulos)), fTotal, Alinhamento::Direita);
    res.rotulo(xDeb, 3, wDeb, 6, FloatToMoeda(debito.ParaDouble()), fTotal, Alinhamento::Direita);
    res.rotulo(xCred, 3, wCred, 6, FloatToMoeda(credito.ParaDouble()), fTotal, Alinhamento::Direita);

    Banda& pe = r.rodapePagina(7);
    pe.linha(0, 1, L, 1);
    pe.sistema(0, 2, L, 4.5, QStringLiteral("Página {pagina} de {paginas}"), normal, Alinhamento::Direita);
    return rp::renderiza(r);
}

} // namespace zel::financeiro
