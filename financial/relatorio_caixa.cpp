/*
 * Prints the cash book in two variants, one dated by payment and one by due date. One function
 * turns the rows and the company data into display strings stored under text keys, and the layout
 * reads the same keys back into its bands, so a key has to change on both sides together. Both
 * variants share one layout, chosen by a flag that must be the same when the parameters are built
 * and when the page is laid out.
 */
#include "financial/relatorio_caixa.h"

#include "app/formatacao.h"
#include "platform/db/connection.h"
#include "platform/report/relatorio.h"

namespace zel::financeiro {

using namespace zel::report;

QString DadosEmpresaRelatorio()
{
    // The labels print even when there is no row with id 1; only the two values after them are
    // then blank.
    zel::db::Query q(QStringLiteral("SELECT cnpj, inscricao_estadual FROM empresa WHERE id=1"));
    q.exec();
    const bool ok = q.next();
    return QStringLiteral("CNPJ:") + (ok ? q.value(0).toString() : QString()) + QStringLiteral("   INS. EST. ")
        + (ok ? q.value(1).toString() : QString());
}

QString NomeEmpresaRelatorio()
{
    return zel::db::Query::scalar(QStringLiteral("SELECT nome FROM empresa WHERE id=1")).toString();
}

// Amounts and dates leave here already formatted, so the layout only places text. The rows must
// arrive in print order, because the opening and closing balances come from the first and last of
// them.
Parametros ParametrosRelatorioCaixa(const QVector<LinhaRelatorioCaixa>& linhas, bool porVencimento)
{
    Parametros p;
    p.textos[QStringLiteral("titulo")] = QStringLiteral("Relatório de Caixa");
    p.textos[QStringLiteral("empresa")] = NomeEmpresaRelatorio();
    p.textos[QStringLiteral("dados_empresa")] = DadosEmpresaRelatorio();
    QList<QVariantMap> rows;
    auto dia = [](const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); };
    // A zero debit or credit becomes an empty cell, while the balances print even at zero. The due
    // date is filled only for the due-date variant, the one whose layout reads it.
    for (const LinhaRelatorioCaixa& l : linhas)
        rows << QVariantMap{{"id", l.id},
                            {"historico", l.historico},
                            {"doc", l.doc},
                            {"debito", l.debito ? FloatToMoeda(l.debito) : QString()},
                            {"credito", l.credito ? FloatToMoeda(l.credito) : QString()},
                            {"data_paga", dia(l.dataPaga)},
                            {"vencimento", porVencimento ? dia(l.vencimento) : QString()},
                            {"saldo_i", FloatToMoeda(l.saldoI)},
                            {"saldo", FloatToMoeda(l.saldo)}};
    p.linhas[QStringLiteral("caixa")] = rows;
    // The balance before the range prints even when the range has no movement.
    p.textos[QStringLiteral("saldo_i")] = FloatToMoeda(linhas.isEmpty() ? 0.0 : linhas.first().saldoI);
    // The closing balance is the running balance of the last row; nothing is summed here.
    p.textos[QStringLiteral("saldo_final")] = FloatToMoeda(linhas.isEmpty() ? 0.0 : linhas.last().saldo);
    return p;
}

namespace {

// The columns fill the 190 width without gaps: 22 + 70 + 25 + 24 + 24 + 25 = 190. The header
// labels and the detail fields repeat the same offsets, so a column is moved or widened in both
// places.
void Layout(Relatorio& r, const Parametros& p, bool porVencimento)
{
    r.info.titulo = p.texto(QStringLiteral("titulo"));
    Fonte negrito;
    negrito.negrito = true;
    // Starting from a copy of the bold font keeps the weight, so only the size has to be set.
    Fonte grande = negrito;
    grande.pontos = 13;
    Fonte pequena;
    pequena.pontos = 8;
    Banda& c = r.cabecalhoPagina(26);
    c.rotulo(0, 0, 190, 7, p.texto(QStringLiteral("empresa")), grande);
    c.rotulo(0, 7, 190, 5, p.texto(QStringLiteral("dados_empresa")), pequena);
    c.rotulo(0, 13, 190, 6, p.texto(QStringLiteral("titulo")), negrito, Alinhamento::Centro);
    // The names in braces are left for the report engine to fill in; this code never replaces
    // them.
    c.sistema(140, 0, 50, 5, QStringLiteral("Página {pagina} de {paginas}"), pequena);
    c.rotulo(0, 20, 190, 5, QStringLiteral("Saldo anterior R$ ") + p.texto(QStringLiteral("saldo_i")), negrito,
             Alinhamento::Direita);
    Banda& h = r.cabecalhoColunas(7);
    const QString data = porVencimento ? QStringLiteral("Vencimento") : QStringLiteral("Data");
    h.rotulo(0, 1, 22, 5, data, negrito);
    h.rotulo(22, 1, 70, 5, QStringLiteral("Histórico"), negrito);
    h.rotulo(92, 1, 25, 5, QStringLiteral("Documento"), negrito);
    h.rotulo(117, 1, 24, 5, QStringLiteral("Entrada"), negrito, Alinhamento::Direita);
    h.rotulo(141, 1, 24, 5, QStringLiteral("Saída"), negrito, Alinhamento::Direita);
    h.rotulo(165, 1, 25, 5, QStringLiteral("Saldo"), negrito, Alinhamento::Direita);
    h.linha(0, 6.5, 190, 6.5);
    r.registros(p.linhas.value(QStringLiteral("caixa")));
    Banda& d = r.detalhe(5);
    // Follows the same flag as the heading above it. With the flag false the vencimento key holds
    // empty strings, so the field has to be data_paga.
    d.campo(0, 0, 22, 5, porVencimento ? QStringLiteral("vencimento") : QStringLiteral("data_paga"), pequena);
    d.campo(22, 0, 70, 5, QStringLiteral("historico"), pequena);
    d.campo(92, 0, 25, 5, QStringLiteral("doc"), pequena);
    // In this report "Entrada" shows credito and "Saída" shows debito, as the headings at the same
    // offsets say.
    d.campo(117, 0, 24, 5, QStringLiteral("credito"), pequena, Alinhamento::Direita);
    d.campo(141, 0, 24, 5, QStringLiteral("debito"), pequena, Alinhamento::Direita);
    d.campo(165, 0, 25, 5, QStringLiteral("saldo"), pequena, Alinhamento::Direita);
    Banda& s = r.resumo(10);
    s.linha(0, 1, 190, 1);
    s.rotulo(0, 3, 190, 6, QStringLiteral("Saldo final R$ ") + p.texto(QStringLiteral("saldo_final")), negrito,
             Alinhamento::Direita);
}

} // namespace

// The flag is set on the first call, so later calls return before registering anything again.
void RegistrarRelatoriosCaixa()
{
    static bool feito = false;
    if (feito)
        return;
    feito = true;
    // Both layouts carry the report name "Report1", so the project name alone tells them apart.
    // Each lambda fixes the due-date flag for its project.
    registraRelatorio(kProjetoCaixa, QStringLiteral("Report1"),
                      [](Relatorio& r, const Parametros& p) { Layout(r, p, false); });
    registraRelatorio(kProjetoCaixaVencimento, QStringLiteral("Report1"),
                      [](Relatorio& r, const Parametros& p) { Layout(r, p, true); });
}

} // namespace zel::financeiro
