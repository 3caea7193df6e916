/*
 * Prints payables or receivables as a listing grouped by party, with a total for each party and a
 * grand total. Two statements under the same filter load the instalments and the parties, and the
 * layout merges them into one list ordered by party before any band is defined. Callbacks that run
 * while the bands print keep the sums in one shared object, so the totals depend on headers, rows
 * and footers printing in that order. The grouped layout is also used by the discounted-titles
 * report, which passes its own label for the grand total.
 */
#include "financial/relatorio_contas.h"

#include "app/formatacao.h"
#include "financial/relatorio_caixa.h"
#include "platform/db/connection.h"
#include "platform/text/texto.h"

#include <QHash>
#include <QSqlRecord>
#include <memory>
#include <mutex>

namespace zel::financeiro {

using db::Query;
namespace rp = zel::report;

QString TituloRelatorio(TipoConta t)
{
    return t == TipoConta::Pagar ? QStringLiteral("Relatório de Contas a Pagar")
                                 : QStringLiteral("Relatório de Contas a Receber");
}

// Registration and creation both take the project name from here, which keeps the two in step.
QString ProjetoRelatorio(TipoConta t)
{
    return t == TipoConta::Pagar ? QStringLiteral("relatorios\\caixa\\contas_pagar\\Caixa_ContasPagar.rav")
                                 : QStringLiteral("relatorios\\caixa\\contas_receber\\Caixa_ContasReceber.rav");
}

namespace {

// The inner join drops accounts that have no instalments. Filter conditions and column lists rely
// on the aliases a and p, and the trailing space is needed because the party statement appends its
// LEFT JOIN directly.
const QString Origem = QStringLiteral(" FROM contas_pagar_receber a JOIN contas_pagar_receber_parcelas p "
                                      "ON p.id_contas_pagar_receber=a.id ");

// The list's own condition (reversed payables never among them).
QString Condicao(TipoConta t, const TFiltro_SQL& f)
{
    // The filter text goes straight after WHERE or AND, so it must be a complete, non-empty
    // condition without a WHERE of its own. For payables, a NULL status also fails the <>
    // comparison and leaves the row out.
    QString s = QStringLiteral(" WHERE ");
    if (t == TipoConta::Pagar)
        s += QStringLiteral("p.status <> 'extorno' AND ");
    return s + f.F_sql_filtro;
}

// Each record becomes a map keyed by column name, so the aliases in the SQL (doc, cpf_cnpj, fone1)
// are the very names the layout asks for. No records give an empty list.
QList<QVariantMap> Linhas(const QString& sql, const QVariantMap& parametros)
{
    Query q(sql);
    q.bindAll(ParametrosDe(sql, parametros));
    q.exec();
    QList<QVariantMap> r;
    while (q.next()) {
        const QSqlRecord rec = q.record();
        QVariantMap m;
        for (int i = 0; i < rec.count(); ++i)
            m.insert(rec.fieldName(i), q.value(i));
        r << m;
    }
    return r;
}

// A NULL reads as empty text. PorCliFor uses this text as its grouping key too, so instalments
// without a party id all fall into one group.
QString Texto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// Money in cents, so a long listing adds up exactly.
qint64 Centavos(const QVariant& v) { return zel::texto::EmCentavos(v.toDouble()); }
// The amount goes back to a double only for display: 12345 cents are formatted as 123.45.
QString Moeda(qint64 centavos) { return FloatToMoeda(double(centavos) / 100.0); }

QString Titulos(int n) { return n == 1 ? QStringLiteral("1 título") : QStringLiteral("%1 títulos").arg(n); }

// The rows of each party of "ClienteFornecedor" (in its order) followed by its instalments (in
// theirs); an instalment whose party is not listed still prints, at the end, so no value is lost.
QList<QVariantMap> PorCliFor(const QList<QVariantMap>& parcelas, const QList<QVariantMap>& cliFor)
{
    const QString kId = QStringLiteral("id_cli_for");
    // The hash keeps the row numbers of each party but has no order of its own, so ordem records
    // the order in which parties first appear. With instalments of parties B, A, B, C and a party
    // list of A, B, the result is row 1, rows 0 and 2, then row 3 with no name.
    QHash<QString, QList<int>> porParte;
    QStringList ordem;
    for (int i = 0; i < parcelas.size(); ++i) {
        const QString k = Texto(parcelas[i].value(kId));
        if (!porParte.contains(k))
            ordem << k;
        porParte[k] << i;
    }
    QList<QVariantMap> r;
    auto junta = [&](const QString& k, const QVariantMap& parte) {
        // take removes the entry as it reads it. A party listed twice therefore adds its rows
        // once, and whatever remains in the hash afterwards belongs to parties that were not
        // listed.
        for (int i : porParte.take(k)) {
            QVariantMap m = parcelas[i];
            m.insert(QStringLiteral("nome"), parte.value(QStringLiteral("nome")));
            m.insert(QStringLiteral("cpf_cnpj"), parte.value(QStringLiteral("cpf_cnpj")));
            m.insert(QStringLiteral("fone1"), parte.value(QStringLiteral("fone1")));
            r << m;
        }
    };
    for (const QVariantMap& parte : cliFor)
        junta(Texto(parte.value(kId)), parte);
    // The leftover parties get an empty map, so their name, document and phone print blank while
    // their amounts still count.
    for (const QString& k : ordem)
        if (porParte.contains(k))
            junta(k, {});
    return r;
}

// Running state shared by the band callbacks. The party fields restart at each group header,
// whereas geral and nGeral are zeroed only on construction, so the grand total relies on one
// rendering per report built, as GerarRelatorioContas does.
struct Somas {
    qint64 parte = 0, geral = 0;
    int nParte = 0, nGeral = 0;
    bool aberto = false;   // between a party's header and its footer
    QString nome;
};

} // namespace

// Lays out the bands once; the lambdas given to them run later, while rows are being printed, and
// read the current row through the report.
void MontarRelatorioPorParte(TipoConta t, rp::Relatorio& r, const rp::Parametros& p)
{
    using rp::Alinhamento;
    using rp::Banda;
    const bool pagar = t == TipoConta::Pagar;
    r.info.titulo = p.texto(QStringLiteral("titulo"));
    r.info.autor = p.texto(QStringLiteral("empresa"));
    r.pagina.margemEsquerda = r.pagina.margemDireita = 12;
    const double L = r.pagina.largura - r.pagina.margemEsquerda - r.pagina.margemDireita;   // 186 mm
    // The rows are put in party order first because the group band works on the party id of
    // successive rows: a party scattered over the list would get several headers and partial
    // totals.
    r.registros(PorCliFor(p.linhas.value(QStringLiteral("Parcelas")), p.linhas.value(QStringLiteral("ClienteFornecedor"))));

    rp::Fonte normal;
    normal.pontos = 9;
    rp::Fonte negrito = normal;
    negrito.negrito = true;

    // company and title on every page
    Banda& cab = r.cabecalhoPagina(23);
    rp::Fonte fEmpresa = negrito;
    fEmpresa.pontos = 12;
    cab.rotulo(0, 0, L, 6, p.texto(QStringLiteral("empresa")), fEmpresa);
    cab.rotulo(0, 6, L, 5, p.texto(QStringLiteral("dados_empresa")), normal);
    rp::Fonte fTitulo = negrito;
    fTitulo.pontos = 14;
    cab.rotulo(0, 12.5, L, 7, p.texto(QStringLiteral("titulo")), fTitulo, Alinhamento::Centro);
    cab.linha(0, 21, L, 21, rp::Caneta{0.4});

    // columns: document, history, due date, value
    const double xDoc = 2, wDoc = 38, xHist = 42, wHist = 86, xVenc = 130, wVenc = 24, xValor = 156, wValor = L - 156;
    // Each column starts 2 after the end of the one before it: 2 + 38 = 40, then 42; 42 + 86 =
    // 128, then 130; 130 + 24 = 154, then 156. The value column takes the remaining 30 of 186.
    Banda& col = r.cabecalhoColunas(7);
    col.rotulo(xDoc, 1, wDoc, 5, QStringLiteral("Documento"), negrito);
    col.rotulo(xHist, 1, wHist, 5, QStringLiteral("Histórico"), negrito);
    col.rotulo(xVenc, 1, wVenc, 5, QStringLiteral("Vencimento"), negrito, Alinhamento::Centro);
    col.rotulo(xValor, 1, wValor, 5, QStringLiteral("Valor R$"), negrito, Alinhamento::Direita);
    col.linha(0, 6.5, L, 6.5);

    // The callbacks outlive this function, so each one holds a share of the sums; a local variable
    // captured by reference would be gone by the time they run.
    auto s = std::make_shared<Somas>();
    // A plain pointer, so the report must stay alive and at the same address until rendering ends.
    rp::Relatorio* rel = &r;
    auto campo = [rel](const char* nome) { return Texto(rel->valorCampo(QLatin1String(nome))); };

    // one group per party: name, CNPJ/CPF and phone
    Banda& grupo = r.cabecalhoGrupo(8, [rel] { return rel->valorCampo(QStringLiteral("id_cli_for")); });
    grupo.fundo = QColor(235, 235, 235);
    rp::Fonte fParte = negrito;
    fParte.pontos = 10;
    rp::Elemento& nome = grupo.campo(2, 1.5, 100, 5, [=] {
        return (pagar ? QStringLiteral("Fornecedor: ") : QStringLiteral("Cliente: ")) + campo("nome");
    }, fParte);
    nome.ajustaFonte = true;
    grupo.campo(104, 2, L - 106, 5, [=] {
        return QStringLiteral("CNPJ/CPF: ") + campo("cpf_cnpj") + QStringLiteral("      Fone: ") + campo("fone1");
    }, normal, Alinhamento::Direita);
    // Runs before the party's first row and clears the previous party's sums. The name is saved so
    // that the continuation band can print it without reading the current row.
    grupo.aoImprimir = [s, campo](Banda&, bool&) {
        s->parte = 0;
        s->nParte = 0;
        s->aberto = true;
        s->nome = campo("nome");
    };

    // a party whose rows go on to the next page is named again under the column header
    Banda& cont = col.filha(6);
    cont.fundo = QColor(235, 235, 235);
    cont.rotulo(2, 0.8, L - 4, 5, {}, negrito).nome = QStringLiteral("parte");
    // The band prints only in the middle of a party. Right after a group header nParte is still 0,
    // and after the footer aberto is false, so a page break at either point does not repeat the
    // name.
    cont.aoImprimir = [s, pagar](Banda& b, bool& imprimir) {
        imprimir = s->aberto && s->nParte > 0;
        b.elemento(QStringLiteral("parte"))->texto =
            (pagar ? QStringLiteral("Fornecedor: ") : QStringLiteral("Cliente: ")) + s->nome + QStringLiteral(" (continuação)");
    };

    Banda& det = r.detalhe(5);
    det.campo(xDoc, 0.5, wDoc, 4.5, [=] { return campo("doc"); }, normal);
    det.campo(xHist, 0.5, wHist, 4.5, [=] { return campo("historico"); }, normal);
    // A missing due date gives an invalid QDate, whose text is empty, so the cell stays blank.
    det.campo(xVenc, 0.5, wVenc, 4.5, [rel] {
        return rel->valorCampo(QStringLiteral("vencimento")).toDate().toString(QStringLiteral("dd/MM/yyyy"));
    }, normal, Alinhamento::Centro);
    det.campo(xValor, 0.5, wValor, 4.5, [rel] { return Moeda(Centavos(rel->valorCampo(QStringLiteral("valor")))); },
              normal, Alinhamento::Direita);
    // Adds the same cents that the value column prints, so the visible amounts add up to the
    // totals: 10.10 and 20.20 add as 1010 + 2020 = 3030, shown as 30.30.
    det.aoImprimir = [s, rel](Banda&, bool&) {
        const qint64 v = Centavos(rel->valorCampo(QStringLiteral("valor")));
        s->parte += v;
        s->geral += v;
        ++s->nParte;
        ++s->nGeral;
    };

    // the footer prints once the next party's first row is read: its texts come from the sums
    Banda& rod = r.rodapeGrupo(8);
    rod.linha(xValor, 0.8, L, 0.8);
    // The total elements start without text and get a name, by which the callback finds them at
    // print time. The names here and in the elemento calls must match.
    rp::Elemento& totParte = rod.rotulo(0, 1.5, xValor - 2, 5, {}, negrito, Alinhamento::Direita);
    totParte.nome = QStringLiteral("rotulo");
    rod.rotulo(xValor, 1.5, wValor, 5, {}, negrito, Alinhamento::Direita).nome = QStringLiteral("valor");
    // Closing the party here keeps a page break after the footer from announcing a continuation.
    // Three rows give the label "Total (3 títulos)".
    rod.aoImprimir = [s](Banda& b, bool&) {
        s->aberto = false;
        b.elemento(QStringLiteral("rotulo"))->texto = QStringLiteral("Total (%1)").arg(Titulos(s->nParte));
        b.elemento(QStringLiteral("valor"))->texto = Moeda(s->parte);
    };

    Banda& res = r.resumo(12);
    res.linha(0, 1.5, L, 1.5, rp::Caneta{0.4});
    rp::Fonte fTotal = negrito;
    fTotal.pontos = 10;
    res.rotulo(0, 3, xValor - 2, 6, {}, fTotal, Alinhamento::Direita).nome = QStringLiteral("rotulo");
    res.rotulo(xValor, 3, wValor, 6, {}, fTotal, Alinhamento::Direita).nome = QStringLiteral("valor");
    // Copied out of the parameters so that the callback does not depend on p still existing when
    // the summary prints.
    const QString rotuloTotal = p.texto(QStringLiteral("rotulo_total"));
    res.aoImprimir = [s, pagar, rotuloTotal](Banda& b, bool&) {
        // A label from the parameters wins over both defaults.
        const QString rotulo = !rotuloTotal.isEmpty() ? rotuloTotal
                               : pagar                ? QStringLiteral("Total a Pagar")
                                                      : QStringLiteral("Total a Receber");
        b.elemento(QStringLiteral("rotulo"))->texto = rotulo + QStringLiteral(" (%1)").arg(Titulos(s->nGeral));
        b.elemento(QStringLiteral("valor"))->texto = Moeda(s->geral);
    };

    Banda& pe = r.rodapePagina(7);
    pe.linha(0, 1, L, 1);
    pe.sistema(0, 2, L, 4.5, QStringLiteral("Página {pagina} de {paginas}"), normal, Alinhamento::Direita);
}

// The layout does not read p.numero or p.id_contas_pagar_receber; they serve the ORDER BY, and
// several databases require the sort columns of a SELECT DISTINCT to be selected. PorCliFor keeps
// this order within each party.
QString SqlRelatorioParcelas(TipoConta t, const TFiltro_SQL& f)
{
    // an account or instalment without a number still shows the other half
    return QStringLiteral("SELECT DISTINCT p.id, a.id_cli_for, p.vencimento, a.historico, "
                          "CONCAT(COALESCE(a.numero,''), ' / ', COALESCE(p.numero,'')) AS doc, "
                          "p.valor, p.numero, p.id_contas_pagar_receber")
        + Origem + Condicao(t, f)
        + QStringLiteral(" ORDER BY p.id_contas_pagar_receber, p.numero, p.id");
}

// The LEFT JOIN keeps a party whose id has no match in the people table; it comes back with a NULL
// name. The order of this result is the order in which parties print.
QString SqlRelatorioCliFor(TipoConta t, const TFiltro_SQL& f)
{
    return QStringLiteral("SELECT DISTINCT a.id_cli_for, c.nome, c.cnpj_cpf AS cpf_cnpj, c.telefone1 AS fone1")
        + Origem
        + QStringLiteral("LEFT JOIN clientes_fornecedores_colaboradores c ON c.id=a.id_cli_for")
        + Condicao(t, f) + QStringLiteral(" ORDER BY c.nome, a.id_cli_for");
}

DadosRelatorio CarregarDadosRelatorio(TipoConta t, const TFiltro_SQL& f)
{
    DadosRelatorio d;
    d.parcelas = Linhas(SqlRelatorioParcelas(t, f), f.parametros);
    d.cliFor = Linhas(SqlRelatorioCliFor(t, f), f.parametros);
    return d;
}

// Sets no "rotulo_total", so the grand total keeps the default label for the account type.
zel::report::Parametros ParametrosRelatorio(TipoConta t, const DadosRelatorio& dados)
{
    rp::Parametros p;
    p.textos.insert(QStringLiteral("titulo"), TituloRelatorio(t));
    p.textos.insert(QStringLiteral("empresa"), NomeEmpresaRelatorio());
    p.textos.insert(QStringLiteral("dados_empresa"), DadosEmpresaRelatorio());
    p.linhas.insert(QStringLiteral("Parcelas"), dados.parcelas);
    p.linhas.insert(QStringLiteral("ClienteFornecedor"), dados.cliFor);
    return p;
}

// call_once makes simultaneous first callers wait until both layouts are registered. The lambda
// copies t because the loop variable is gone when the layout runs.
void RegistrarRelatoriosContas()
{
    static std::once_flag feito;
    std::call_once(feito, [] {
        for (TipoConta t : {TipoConta::Pagar, TipoConta::Receber})
            rp::registraRelatorio(ProjetoRelatorio(t), QStringLiteral("Report1"),
                                  [t](rp::Relatorio& r, const rp::Parametros& p) { MontarRelatorioPorParte(t, r, p); });
    });
}

zel::report::Documento GerarRelatorioContas(TipoConta t, const TFiltro_SQL& f)
{
    // Registration has to come first, since criaRelatorio is asked for the layout by the same
    // project and report name.
    RegistrarRelatoriosContas();
    const rp::Parametros p = ParametrosRelatorio(t, CarregarDadosRelatorio(t, f));
    const auto rel = rp::criaRelatorio(ProjetoRelatorio(t), QStringLiteral("Report1"), p);
    return rp::renderiza(*rel);
}

} // namespace zel::financeiro
