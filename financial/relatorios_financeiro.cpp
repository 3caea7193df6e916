/*
 * Produces the bank statement, cash flow, transfer and discounted-titles reports. For each one,
 * rows are loaded, turned into display strings under text keys, and rendered by a common last step
 * that first makes sure the layouts are registered. Three reports describe their columns and
 * closing lines to one shared listing routine; the discounted titles reuse the layout grouped by
 * party from the accounts report. Totals are added in whole cents, while closing balances come
 * from the running balance of the last row.
 */
#include "financial/relatorios_financeiro.h"

#include "app/formatacao.h"
#include "financial/lista_filtro.h"
#include "financial/relatorio_caixa.h"
#include "financial/relatorio_contas.h"
#include "platform/db/connection.h"
#include "platform/report/relatorio.h"
#include "platform/text/texto.h"

#include <QSqlRecord>
#include <mutex>

namespace zel::financeiro {

namespace rp = zel::report;
using rp::Alinhamento;

namespace {

QString Dia(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }
// Money in cents, so long listings add up exactly.
qint64 Centavos(double v) { return zel::texto::EmCentavos(v); }
QString Moeda(qint64 centavos) { return FloatToMoeda(double(centavos) / 100.0); }
// Zero is tested after conversion to cents, so an amount too small to make a cent, such as 0.001,
// prints blank rather than as a zero value.
QString MoedaOuVazio(double v) { return Centavos(v) ? Moeda(Centavos(v)) : QString(); }

// Fills the three texts that both the plain listing and the grouped layout put at the top of each
// page; callers add their own keys afterwards.
void TextosEmpresa(rp::Parametros& p, const QString& titulo)
{
    p.textos[QStringLiteral("titulo")] = titulo;
    p.textos[QStringLiteral("empresa")] = NomeEmpresaRelatorio();
    p.textos[QStringLiteral("dados_empresa")] = DadosEmpresaRelatorio();
}

// campo is the key of the value in the row maps, so it must match the name used where the rows are
// built.
struct Coluna {
    QString titulo, campo;
    // Zero means the rest of the line. It fits only the last column, because a column after it
    // would start at the right edge.
    double largura;
    Alinhamento alinhamento = Alinhamento::Esquerda;
};

// A plain listing: company, title and the given heading lines on every page, the column header,
// one line per row, the closing lines (label, value) and "Página x de n" at the foot.
void Listagem(rp::Relatorio& r, const rp::Parametros& p, const QString& fonte, const QVector<Coluna>& colunas,
              const QStringList& cabecalho, const QVector<QPair<QString, QString>>& fechamento)
{
    r.info.titulo = p.texto(QStringLiteral("titulo"));
    r.info.autor = p.texto(QStringLiteral("empresa"));
    r.pagina.margemEsquerda = r.pagina.margemDireita = 12;
    const double L = r.pagina.largura - r.pagina.margemEsquerda - r.pagina.margemDireita;
    rp::Fonte normal;
    normal.pontos = 9;
    rp::Fonte negrito = normal;
    negrito.negrito = true;
    rp::Fonte fEmpresa = negrito;
    fEmpresa.pontos = 12;
    rp::Fonte fTitulo = negrito;
    fTitulo.pontos = 14;

    // Each heading line adds 5.5 to the height. With three lines the band is 38.5 high: they start
    // at 20.5, 26 and 31.5, the last ends at 36.5, and the rule sits at 37.5. Without heading
    // lines the band is 22 high and the rule sits at 21, just below the title.
    const double alturaCab = 22 + 5.5 * cabecalho.size();
    rp::Banda& cab = r.cabecalhoPagina(alturaCab);
    cab.rotulo(0, 0, L, 6, p.texto(QStringLiteral("empresa")), fEmpresa);
    cab.rotulo(0, 6, L, 5, p.texto(QStringLiteral("dados_empresa")), normal);
    cab.rotulo(0, 12.5, L, 7, p.texto(QStringLiteral("titulo")), fTitulo, Alinhamento::Centro);
    double y = 20.5;
    for (const QString& l : cabecalho) {
        cab.rotulo(0, y, L, 5, l, negrito);
        y += 5.5;
    }
    cab.linha(0, alturaCab - 1, L, alturaCab - 1, rp::Caneta{0.4});

    rp::Banda& col = r.cabecalhoColunas(7);
    // Header and detail are filled in the same loop, so a title and its values always share
    // position, width and alignment.
    rp::Banda& det = r.detalhe(5);
    double x = 0;
    for (const Coluna& c : colunas) {
        const double w = c.largura > 0 ? c.largura : L - x;   // the last column takes what is left
        // One unit is left free on each side of the cell, which keeps a right-aligned value from
        // touching the left-aligned text of the next column.
        col.rotulo(x + 1, 1, w - 2, 5, c.titulo, negrito, c.alinhamento);
        det.campo(x + 1, 0.5, w - 2, 4.5, c.campo, normal, c.alinhamento).ajustaFonte = true;
        x += w;
    }
    col.linha(0, 6.5, L, 6.5);
    // fonte must be the key under which the parameter function stored its rows.
    r.registros(p.linhas.value(fonte));

    // Each closing line takes 6 below the first 3. Three lines make the band 21 high, starting at
    // 3, 9 and 15, with the last ending at 20.
    rp::Banda& res = r.resumo(3 + 6 * fechamento.size());
    res.linha(0, 1.5, L, 1.5, rp::Caneta{0.4});
    y = 3;
    for (const auto& [rotulo, valor] : fechamento) {
        // The label ends at L - 42 and the value starts at L - 40, so the two right-aligned texts
        // stay 2 apart.
        res.rotulo(0, y, L - 42, 5, rotulo, negrito, Alinhamento::Direita);
        res.rotulo(L - 40, y, 40, 5, valor, negrito, Alinhamento::Direita);
        y += 6;
    }

    rp::Banda& pe = r.rodapePagina(7);
    pe.linha(0, 1, L, 1);
    pe.sistema(0, 2, L, 4.5, QStringLiteral("Página {pagina} de {paginas}"), normal, Alinhamento::Direita);
}

// Only exactly 1 takes the singular, so zero gives "0 transferências". The words come in as UTF-8
// because they carry accents.
QString Quantos(int n, const char* um, const char* varios)
{
    return n == 1 ? QStringLiteral("1 ") + QString::fromUtf8(um) : QStringLiteral("%1 ").arg(n) + QString::fromUtf8(varios);
}

// The exchange of names also covers the closing lines: "Total de créditos" prints total_debito and
// "Total de débitos" prints total_credito. A change to the columns has to be made to the totals as
// well.
void LayoutExtrato(rp::Relatorio& r, const rp::Parametros& p)
{
    // "Crédito" shows what came in (debito), as on the screen.
    Listagem(r, p, QStringLiteral("extrato"),
             {{QStringLiteral("Data"), QStringLiteral("data"), 24},
              {QStringLiteral("Descrição"), QStringLiteral("numero_banco"), 86},
              {QStringLiteral("Crédito"), QStringLiteral("debito"), 25, Alinhamento::Direita},
              {QStringLiteral("Débito"), QStringLiteral("credito"), 25, Alinhamento::Direita},
              {QStringLiteral("Saldo"), QStringLiteral("saldo"), 0, Alinhamento::Direita}},
             {QStringLiteral("Conta: ") + p.texto(QStringLiteral("conta")), p.texto(QStringLiteral("data")),
              QStringLiteral("Saldo anterior R$ ") + p.texto(QStringLiteral("saldo_i"))},
             {{QStringLiteral("Total de créditos R$"), p.texto(QStringLiteral("total_debito"))},
              {QStringLiteral("Total de débitos R$"), p.texto(QStringLiteral("total_credito"))},
              {QStringLiteral("Saldo final R$"), p.texto(QStringLiteral("saldo_final"))}});
}

void LayoutFluxo(rp::Relatorio& r, const rp::Parametros& p)
{
    // The fixed widths add up to 162, which leaves 24 for the balance when the line is 186 wide.
    // The empty list means no heading lines under the title.
    Listagem(r, p, QStringLiteral("fluxo"),
             {{QStringLiteral("Vencimento"), QStringLiteral("vencimento"), 24},
              {QStringLiteral("Histórico"), QStringLiteral("historico"), 62},
              {QStringLiteral("Documento"), QStringLiteral("doc"), 28},
              {QStringLiteral("Receita"), QStringLiteral("receita"), 24, Alinhamento::Direita},
              {QStringLiteral("Despesa"), QStringLiteral("despesas"), 24, Alinhamento::Direita},
              {QStringLiteral("Saldo"), QStringLiteral("saldo"), 0, Alinhamento::Direita}},
             {},
             {{QStringLiteral("Total a Receber R$"), p.texto(QStringLiteral("total_receita"))},
              {QStringLiteral("Total a Pagar R$"), p.texto(QStringLiteral("total_despesas"))},
              {QStringLiteral("Saldo final R$"), p.texto(QStringLiteral("saldo_final"))}});
}

// The "quantidade" text already holds both number and noun, so the closing label reads, for
// instance, "Total (3 transferências) R$". The amounts are shown as the rows carry them.
void LayoutTransferencia(rp::Relatorio& r, const rp::Parametros& p)
{
    Listagem(r, p, QStringLiteral("transferencia"),
             {{QStringLiteral("Data"), QStringLiteral("data"), 22},
              {QStringLiteral("Número"), QStringLiteral("numero"), 20},
              {QStringLiteral("Histórico"), QStringLiteral("historico"), 54},
              {QStringLiteral("Conta Débito"), QStringLiteral("conta_debito"), 33},
              {QStringLiteral("Conta Crédito"), QStringLiteral("conta_credito"), 33},
              {QStringLiteral("Valor R$"), QStringLiteral("valor"), 0, Alinhamento::Direita}},
             {},
             {{QStringLiteral("Total (") + p.texto(QStringLiteral("quantidade")) + QStringLiteral(") R$"),
               p.texto(QStringLiteral("total"))}});
}

// Row keys are the column names of the result, so the statements have to alias their columns to
// the names the grouped layout reads.
QList<QVariantMap> Linhas(const QString& sql, const QVariantMap& parametros)
{
    zel::db::Query q;
    q.prepare(sql);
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

// Turns an optional condition into a suffix for a WHERE that already has one: empty stays empty,
// anything else gets " AND " in front.
QString E(const QString& cond) { return cond.isEmpty() ? QString() : QStringLiteral(" AND ") + cond; }

// The closing space matters, because both WHERE and LEFT JOIN are appended without one of their
// own.
const QString kOrigemCustodia = QStringLiteral(
    " FROM contas_pagar_receber a JOIN contas_pagar_receber_parcelas p ON p.id_contas_pagar_receber=a.id ");

// Common last step of the reports here. Registering on every call costs little, since the work is
// done once, and it guarantees that the layout exists before criaRelatorio asks for it.
rp::Documento Gera(const QString& projeto, const rp::Parametros& p)
{
    RegistrarRelatoriosFinanceiro();
    const auto rel = rp::criaRelatorio(projeto, QStringLiteral("Report1"), p);
    return rp::renderiza(*rel);
}

} // namespace

// The four projects share the report name "Report1" and differ by project name. The discounted
// titles use the grouped layout as receivables, so their groups are headed "Cliente: ".
void RegistrarRelatoriosFinanceiro()
{
    static std::once_flag feito;
    std::call_once(feito, [] {
        rp::registraRelatorio(kProjetoExtrato, QStringLiteral("Report1"), LayoutExtrato);
        rp::registraRelatorio(kProjetoFluxo, QStringLiteral("Report1"), LayoutFluxo);
        rp::registraRelatorio(kProjetoTransferencia, QStringLiteral("Report1"), LayoutTransferencia);
        rp::registraRelatorio(kProjetoCustodia, QStringLiteral("Report1"), [](rp::Relatorio& r, const rp::Parametros& p) {
            MontarRelatorioPorParte(TipoConta::Receber, r, p);
        });
    });
}

// saldoAnterior counts only when there are no rows; otherwise the saldo_i of the first row
// replaces it. The rows must be in print order, because the closing balance is read from the last
// one.
rp::Parametros ParametrosRelatorioExtrato(const QVector<LinhaExtrato>& linhas, const QString& conta, const QString& de,
                                          const QString& ate, double saldoAnterior)
{
    rp::Parametros p;
    TextosEmpresa(p, QStringLiteral("Extrato Bancario"));
    p.textos[QStringLiteral("conta")] = conta;
    // The dates are printed exactly as passed in and are not checked against the rows.
    p.textos[QStringLiteral("data")] = QStringLiteral("De ") + de + QStringLiteral(" até ") + ate;
    qint64 debito = 0, credito = 0;
    QList<QVariantMap> rows;
    for (const LinhaExtrato& l : linhas) {
        // The totals add the same cents that the cells show, not the raw doubles, so the printed
        // column and its total agree.
        debito += Centavos(l.debito);
        credito += Centavos(l.credito);
        rows << QVariantMap{{"data", Dia(l.data)},
                            {"numero_banco", l.numero_banco},
                            {"debito", MoedaOuVazio(l.debito)},
                            {"credito", MoedaOuVazio(l.credito)},
                            {"saldo", FloatToMoeda(l.saldo)}};
    }
    p.linhas[QStringLiteral("extrato")] = rows;
    // A range without movement still shows the balance it starts from.
    double saldoI = saldoAnterior;
    if (!linhas.isEmpty())
        saldoI = linhas.first().saldo_i;
    p.textos[QStringLiteral("saldo_i")] = FloatToMoeda(saldoI);
    p.textos[QStringLiteral("total_debito")] = Moeda(debito);
    p.textos[QStringLiteral("total_credito")] = Moeda(credito);
    // Without movement the statement closes on the balance it opened with.
    p.textos[QStringLiteral("saldo_final")] = FloatToMoeda(linhas.isEmpty() ? saldoI : linhas.last().saldo);
    return p;
}

// conta, de and ate are only heading texts; the account and range actually read are those in the
// query object, so the caller has to keep the two in agreement.
rp::Documento GerarRelatorioExtrato(const ConsultaExtrato& c, const QString& conta, const QString& de, const QString& ate)
{
    // Loaded first because only an empty result needs the extra balance query.
    const QVector<LinhaExtrato> linhas = CarregarExtrato(c);
    // Without movement the rows carry no balance: read it as r_extrato1 does (opening value plus
    // the daily balances before the range).
    const double antes = linhas.isEmpty() ? zel::db::Query::scalar(
                                                QStringLiteral("SELECT COALESCE((SELECT valor FROM conta WHERE id=:id), 0) + "
                                                               "COALESCE((SELECT SUM(valor) FROM conta_saldo_dia "
                                                               "WHERE id_conta=:id AND dia < :d), 0)"),
                                                {{QStringLiteral("id"), c.contaId}, {QStringLiteral("d"), c.data1}})
                                                .toDouble()
                                          : 0.0;
    // With rows present the 0.0 in antes is never used. Without rows, an opening value of 100 and
    // earlier daily balances adding up to 50 print 150 as both opening and closing balance; a
    // missing account or no earlier days count as zero.
    return Gera(kProjetoExtrato, ParametrosRelatorioExtrato(linhas, conta, de, ate, antes));
}

// Income and expenses are totalled separately and their difference is not calculated here: the
// final balance is the saldo of the last row, or zero when there are none. The rows must therefore
// come in the order they print.
rp::Parametros ParametrosRelatorioFluxo(const QVector<LinhaRelatorioFluxo>& linhas)
{
    rp::Parametros p;
    TextosEmpresa(p, QStringLiteral("Relatório de Fluxo de Caixa"));
    qint64 receita = 0, despesas = 0;
    QList<QVariantMap> rows;
    for (const LinhaRelatorioFluxo& l : linhas) {
        receita += Centavos(l.receita);
        despesas += Centavos(l.despesas);
        rows << QVariantMap{{"id", l.id},
                            {"vencimento", Dia(l.vencimento)},
                            {"historico", l.historico},
                            {"doc", l.doc},
                            {"receita", MoedaOuVazio(l.receita)},
                            {"despesas", MoedaOuVazio(l.despesas)},
                            {"saldo", FloatToMoeda(l.saldo)}};
    }
    p.linhas[QStringLiteral("fluxo")] = rows;
    p.textos[QStringLiteral("total_receita")] = Moeda(receita);
    p.textos[QStringLiteral("total_despesas")] = Moeda(despesas);
    p.textos[QStringLiteral("saldo_final")] = FloatToMoeda(linhas.isEmpty() ? 0.0 : linhas.last().saldo);
    return p;
}

rp::Documento GerarRelatorioFluxo(const ConsultaFluxo& c)
{
    return Gera(kProjetoFluxo, ParametrosRelatorioFluxo(RelatorioFluxo(c)));
}

DadosCustodia CarregarDadosCustodia(const ConsultaCustodia& c)
{
    DadosCustodia d;
    // The fixed condition on tipo gives the optional one something to follow, so an empty
    // condContas still leaves a valid WHERE. Both statements share this text and the same
    // parameters, which keeps the party list in line with the instalments.
    const QString onde = QStringLiteral("WHERE a.tipo='receita'") + E(c.condContas);
    // The column names match those of SqlRelatorioParcelas because the same grouped layout reads
    // them.
    d.parcelas = Linhas(QStringLiteral("SELECT DISTINCT p.id, a.id_cli_for, p.vencimento, a.historico, "
                                       "CONCAT(COALESCE(a.numero,''), ' / ', COALESCE(p.numero,'')) AS doc, "
                                       "p.valor, p.numero, p.id_contas_pagar_receber")
                            + kOrigemCustodia + onde
                            + QStringLiteral(" ORDER BY p.id_contas_pagar_receber, p.numero, p.id"),
                        c.parametros);
    // A party without a match in the people table is kept with a NULL name, and the sort by name
    // sets the order of the groups.
    d.cliFor = Linhas(QStringLiteral("SELECT DISTINCT a.id_cli_for, c.nome, c.cnpj_cpf AS cpf_cnpj, c.telefone1 AS fone1")
                          + kOrigemCustodia
                          + QStringLiteral("LEFT JOIN clientes_fornecedores_colaboradores c ON c.id=a.id_cli_for ") + onde
                          + QStringLiteral(" ORDER BY c.nome, a.id_cli_for"),
                      c.parametros);
    return d;
}

rp::Documento GerarRelatorioCustodia(const ConsultaCustodia& c)
{
    const DadosCustodia d = CarregarDadosCustodia(c);
    rp::Parametros p;
    TextosEmpresa(p, QStringLiteral("Relatório de Títulos Descontados"));
    // Replaces the default "Total a Receber", so four instalments close with "Total Descontado (4
    // títulos)".
    p.textos[QStringLiteral("rotulo_total")] = QStringLiteral("Total Descontado");
    // These two row keys are fixed by MontarRelatorioPorParte, which looks up its instalments and
    // parties under exactly these names.
    p.linhas[QStringLiteral("Parcelas")] = d.parcelas;
    p.linhas[QStringLiteral("ClienteFornecedor")] = d.cliFor;
    return Gera(kProjetoCustodia, p);
}

// The cells take the display texts the rows already carry, while the total adds their integer
// centavos, so no formatted amount has to be read back. An empty list gives a zero total and "0
// transferências".
rp::Parametros ParametrosRelatorioTransferencia(const QVector<LinhaTransferencia>& linhas)
{
    rp::Parametros p;
    TextosEmpresa(p, QStringLiteral("Relatório de Transferencias"));
    qint64 total = 0;
    QList<QVariantMap> rows;
    for (const LinhaTransferencia& l : linhas) {
        total += l.centavos;
        rows << QVariantMap{{"data", l.F_DATA},
                            {"numero", l.F_NUMERO},
                            {"historico", l.F_HISTORICO},
                            {"conta_debito", l.F_CONTADEB},
                            {"conta_credito", l.F_CONTACRED},
                            {"valor", l.F_VALOR}};
    }
    p.linhas[QStringLiteral("transferencia")] = rows;
    p.textos[QStringLiteral("quantidade")] = Quantos(linhas.size(), "transferência", "transferências");
    p.textos[QStringLiteral("total")] = Moeda(total);
    return p;
}

rp::Documento GerarRelatorioTransferencia(const ConsultaTransferencia& c)
{
    return Gera(kProjetoTransferencia, ParametrosRelatorioTransferencia(CarregarTransferencias(c)));
}

} // namespace zel::financeiro
