/*
 * Builds two stock batch reports: the balance of each batch and product, and the movements of one
 * batch number. For balances, the criteria become one statement with bound values, its rows gain a
 * computed quantity, and the report prints them with a grand total. For movements, entries and
 * exits are read by separate queries, grouped by product and flattened into one list of typed
 * rows, whose type decides which detail band prints. The functions share no state: each call opens
 * its own dataset and builds its own listing.
 */
#include "reports/listagens/listagem_lotes.h"

#include "platform/db/dataset.h"

#include <QHash>

namespace relatorios::listagens {

using zel::db::DataSet;

namespace {
// A null or absent field counts as zero, so a subtraction with a missing operand still gives a
// number.
double num(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }
}  // namespace

// Each UNION branch fills one of the three amounts and puts zero in the others, so a movement with
// both an entry and an exit yields two rows without counting either twice. Batches are grouped by
// number and product together, and the latest expiry stands for the group. The text must keep
// ending in a WHERE condition, because FiltrarLote appends its own conditions starting with "and".
// Rows without a batch number and products not flagged 'S' in controlar_lote are left out.
QString SqlRastreabilidadeLote()
{
    // Entries, exits and the batches reserved on open exit invoices, summed per batch and product;
    // the outer select is a derived table of its own, so the appended conditions name its columns.
    return QStringLiteral(
        "SELECT * FROM (SELECT g.lote, g.saida, g.entrada, g.reservado, g.vencimento, g.id_produto, "
        "materia_prima.id, materia_prima.codigo, materia_prima.nome, materia_prima.descricao, materia_prima.uni_medida, "
        "materia_prima.controlar_lote "
        "FROM (SELECT lote, id_produto, SUM(COALESCE(saida, 0)) AS saida, SUM(COALESCE(entrada, 0)) AS entrada, "
        "SUM(COALESCE(reservado, 0)) AS reservado, MAX(vencimento) AS vencimento FROM ("
        "SELECT lote, 0 AS saida, entrada_fisico AS entrada, 0 AS reservado, lote_data_vencimento AS vencimento, id_produto "
        "FROM ESTOQUE_MOVIMENTO WHERE COALESCE(entrada_fisico, 0) > 0 "
        "UNION ALL SELECT lote, saida_fisico, 0, 0, lote_data_vencimento, id_produto "
        "FROM ESTOQUE_MOVIMENTO WHERE COALESCE(saida_fisico, 0) > 0 "
        "UNION ALL SELECT NFL_LOTE, 0, 0, NFL_QUANTIDADE, NFL_DATA_VENCIMENTO, NFI_PRD_ID "
        "FROM nota_fiscal INNER JOIN nota_fiscal_item ON nfe_id = nfi_nfe_id "
        "INNER JOIN nota_fiscal_lote ON nfi_id = nfl_nfi_id WHERE NFE_STATUS = 'A' AND NFE_TPNF = 1"
        ") movimentacao WHERE LOTE IS NOT NULL GROUP BY lote, id_produto) g "
        "INNER JOIN materia_prima ON materia_prima.id = g.id_produto) saldo WHERE controlar_lote = 'S'");
}

// Each criterion adds a condition and binds its own parameters in the same step, so the statement
// never names a parameter that was not supplied. With no criteria set, every controlled batch
// comes back, those with a zero or negative balance included.
FiltroListagem FiltrarLote(const CriteriosLote& c)
{
    FiltroListagem f;
    f.sql = SqlRastreabilidadeLote();
    // The typed text only decides whether to filter; the value compared is the id in
    // FCodigoProduto, so both must be set together by the caller.
    if (!c.codigoProduto.isEmpty()) {
        f.sql += QStringLiteral(" and id = :id ");
        f.parametros[QStringLiteral("id")] = c.FCodigoProduto;
    }
    // This is the same balance that SaldoLotes computes, so a change to one formula must be made
    // in the other. The test is strict: 100 in, 70 out and 30 reserved leaves 0, and the batch is
    // dropped.
    if (c.somenteComEstoque)
        f.sql += QStringLiteral(" and ( (coalesce(entrada, 0) - coalesce(saida, 0) - coalesce(reservado, 0)) > 0 )");
    // Both dates are needed; with only one of them the period is silently ignored. Once it
    // applies, batches with no expiry disappear too, since BETWEEN is not true for a null.
    if (c.inicial.isValid() && c.final.isValid()) {
        f.sql += QStringLiteral(" and ( vencimento between :de and :ate )");
        f.parametros[QStringLiteral("de")] = DataOuZero(c.inicial);
        // The expiry is a date and time: the whole last day counts.
        f.parametros[QStringLiteral("ate")] = FimDoDia(c.final);
    }
    // The ordering has to come after the last condition, or the appended "and" clauses would be
    // invalid SQL.
    f.sql += QStringLiteral(" order by vencimento ");
    return f;
}

// Returns the filtered rows with an added "quantidade" field: entries minus exits minus
// reservations. For 100 in, 30 out and 20 reserved it is 50.
QList<QVariantMap> SaldoLotes(const CriteriosLote& c)
{
    DataSet cdsRastreabilidadeLote;
    Abrir(cdsRastreabilidadeLote, FiltrarLote(c));
    QList<QVariantMap> linhas = Linhas(cdsRastreabilidadeLote);
    // The loop takes each row by reference so that the new field is stored in the returned list
    // and not in a copy.
    for (QVariantMap& l : linhas)
        l[QStringLiteral("quantidade")] = num(l.value(QStringLiteral("entrada"))) - num(l.value(QStringLiteral("saida"))) -
                                          num(l.value(QStringLiteral("reservado")));
    return linhas;
}

// Turns the balances into text rows first and then lays them out, so the bands only place ready
// strings.
rp::Documento ImprimirLotes(const CriteriosLote& c)
{
    QList<QVariantMap> linhas;
    double soma = 0;
    for (const QVariantMap& d : SaldoLotes(c)) {
        const double q = d.value(QStringLiteral("quantidade")).toDouble();
        // The total adds the unformatted values and is formatted once at the end, so rounding in
        // the printed rows does not build up in it.
        soma += q;
        linhas << QVariantMap{{QStringLiteral("codigo"), d.value(QStringLiteral("codigo")).toString()},
                              {QStringLiteral("descricao"), d.value(QStringLiteral("descricao")).toString()},
                              {QStringLiteral("uni_medida"), d.value(QStringLiteral("uni_medida")).toString()},
                              {QStringLiteral("vencimento"), Data(d.value(QStringLiteral("vencimento")))},
                              {QStringLiteral("quantidade"), Numero(q, 4)},
                              {QStringLiteral("lote"), d.value(QStringLiteral("lote")).toString()}};
    }
    auto base = NovaListagem(QStringLiteral("Relatório de Lotes"), QString());
    // This reference points into the listing held by base, so base must stay alive until
    // Documento() has been called.
    rp::Relatorio& r = base->Relatorio;
    using A = rp::Alinhamento;
    // The last member of each column is the key it reads from the rows built above, so the two
    // spellings must match. The widths add up to 190.
    const QList<Coluna> cs = {{QStringLiteral("Código"), 22, QStringLiteral("codigo")},
                              {QStringLiteral("Nome"), 72, QStringLiteral("descricao")},
                              {QStringLiteral("Unidade"), 18, QStringLiteral("uni_medida")},
                              {QStringLiteral("Vencimento"), 22, QStringLiteral("vencimento")},
                              {QStringLiteral("Quantidade"), 26, QStringLiteral("quantidade"), A::Direita},
                              {QStringLiteral("Lote"), 30, QStringLiteral("lote")}};
    CabecalhoColunas(r, cs, true, 8);
    Detalhe(r, cs, {}, false, 8);
    r.registros(linhas);
    rp::Banda& res = r.resumo(7);
    res.linha(0, 0.5, Largura(r), 0.5);
    res.rotulo(0, 1.5, 100, 4.5, QStringLiteral("Quantidade: ") + Numero(soma, 4), FonteListagem(8, true));
    return base->Documento();
}

// Reads one side of a batch's movements, oldest first, with the movement id settling equal dates.
// The batch number is matched across all products, which is why the caller groups the result.
// Movements without an invoice are kept with empty invoice fields by the outer joins, while the
// inner join requires the product to exist.
QList<QVariantMap> MovimentosLote(const QString& lote, bool entradas)
{
    DataSet ds;
    FiltroListagem f;
    // A column name cannot be a bound parameter, so %1 is filled from two fixed names; the batch
    // number, which comes from outside, is bound.
    f.sql = QStringLiteral(
                "SELECT ESTOQUE_MOVIMENTO.id_produto, PTR_CODIGO_INTERNO, PTR_NOME, lote, entrada_fisico, saida_fisico, "
                "lote_data_vencimento, data, NFE_NNF, PRT_NOME, NFI_NITEM FROM ESTOQUE_MOVIMENTO "
                "INNER JOIN produto_servico ON ESTOQUE_MOVIMENTO.id_produto = ptr_id "
                "LEFT OUTER JOIN NOTA_FISCAL ON ETM_NFE_ID = NFE_ID LEFT OUTER JOIN NOTA_FISCAL_ITEM ON ETM_NFI_ID = NFI_ID "
                "LEFT OUTER JOIN participante ON prt_id = NFE_PRT_ID WHERE COALESCE(%1, 0) > 0 AND lote = :lote "
                "ORDER BY data, ESTOQUE_MOVIMENTO.id")
                .arg(entradas ? QStringLiteral("entrada_fisico") : QStringLiteral("saida_fisico"));
    f.parametros[QStringLiteral("lote")] = lote;
    Abrir(ds, f);
    return Linhas(ds);
}

// Reads both sides of the batch, groups them by product and emits the rows in print order:
// product, entries, exit heading, exits. The bands then pick their rows by the "tipo" field.
rp::Documento ImprimirRastreabilidade(const QString& lote)
{
    const QList<QVariantMap> entradas = MovimentosLote(lote, true);
    const QList<QVariantMap> saidas = MovimentosLote(lote, false);
    // A batch number belongs to one product's lot: the same number may name lots of other
    // products. Each product's entries of the batch are listed, then that lot's exits once under
    // them; exits of a product with no entry of the batch are listed under the product alone.
    const QString kProduto = QStringLiteral("id_produto");
    // A QHash has no useful order, so this list keeps the order in which products are first met
    // and drives the printing.
    QStringList produtos;
    QHash<QString, QList<QVariantMap>> entradasDe, saidasDe;
    QHash<QString, QString> nomeDe;
    // Files a movement under its product and records the product's name the first time it appears.
    // With entries of products 7, 3, 7 and exits of 3 and 9, the list becomes 7, 3, 9.
    auto registrar = [&](const QVariantMap& m, QHash<QString, QList<QVariantMap>>& onde) {
        const QString p = m.value(kProduto).toString();
        if (!nomeDe.contains(p)) {
            produtos << p;
            nomeDe.insert(p, m.value(QStringLiteral("PTR_CODIGO_INTERNO")).toString() + QStringLiteral(" - ")
                                 + m.value(QStringLiteral("PTR_NOME")).toString());
        }
        onde[p] << m;
    };
    // Entries go first, so products that have them lead the report and those with exits alone
    // follow.
    for (const QVariantMap& e : entradas)
        registrar(e, entradasDe);
    for (const QVariantMap& s : saidas)
        registrar(s, saidasDe);
    QList<QVariantMap> linhas;
    for (const QString& p : produtos) {
        linhas << QVariantMap{{QStringLiteral("tipo"), QStringLiteral("produto")}, {QStringLiteral("produto"), nomeDe.value(p)}};
        for (const QVariantMap& e : entradasDe.value(p))
            linhas << QVariantMap{{QStringLiteral("tipo"), QStringLiteral("entrada")},
                                  {QStringLiteral("lote"), e.value(QStringLiteral("lote")).toString()},
                                  {QStringLiteral("quantidade"), Numero(num(e.value(QStringLiteral("entrada_fisico"))), 4)},
                                  {QStringLiteral("vencimento"), Data(e.value(QStringLiteral("lote_data_vencimento")))},
                                  {QStringLiteral("data"), Data(e.value(QStringLiteral("data")))},
                                  {QStringLiteral("nota"), e.value(QStringLiteral("NFE_NNF")).toString()},
                                  {QStringLiteral("participante"), e.value(QStringLiteral("PRT_NOME")).toString()},
                                  {QStringLiteral("item"), e.value(QStringLiteral("NFI_NITEM")).toString()}};
        // One heading row per product, added even when it has no exits, so the heading then stands
        // with nothing below it.
        linhas << QVariantMap{{QStringLiteral("tipo"), QStringLiteral("saida_titulo")}};
        for (const QVariantMap& s : saidasDe.value(p))
            linhas << QVariantMap{{QStringLiteral("tipo"), QStringLiteral("saida")},
                                  {QStringLiteral("data"), Data(s.value(QStringLiteral("data")))},
                                  {QStringLiteral("quantidade"), Numero(num(s.value(QStringLiteral("saida_fisico"))), 4)},
                                  {QStringLiteral("nota"), s.value(QStringLiteral("NFE_NNF")).toString()},
                                  {QStringLiteral("participante"), s.value(QStringLiteral("PRT_NOME")).toString()},
                                  {QStringLiteral("item"), s.value(QStringLiteral("NFI_NITEM")).toString()}};
    }
    auto base = NovaListagem(QStringLiteral("Relatório de Rastreabilidade"), QStringLiteral("Lote:[") + lote + QLatin1Char(']'));
    rp::Relatorio& r = base->Relatorio;
    using A = rp::Alinhamento;
    const QList<Coluna> ce = {{QStringLiteral("Lote"), 26, QStringLiteral("lote")},
                              {QStringLiteral("Quantidade"), 24, QStringLiteral("quantidade"), A::Direita},
                              {QStringLiteral("Vencimento"), 22, QStringLiteral("vencimento")},
                              {QStringLiteral("Data"), 22, QStringLiteral("data")},
                              {QStringLiteral("Nota Fiscal"), 22, QStringLiteral("nota")},
                              {QStringLiteral("Fornecedor"), 60, QStringLiteral("participante")},
                              {QStringLiteral("Item"), 14, QStringLiteral("item")}};
    CabecalhoColunas(r, ce, true, 8);
    // A single column as wide as the seven entry columns together (190), so the product name can
    // run across the whole row.
    Detalhe(r, {{QString(), 190, QStringLiteral("produto")}}, QStringLiteral("produto"), true, 8);
    Detalhe(r, ce, QStringLiteral("entrada"), false, 8);
    // The exits sit indented under their entry.
    const QList<Coluna> cs = {{QString(), 10, QString()},
                              {QStringLiteral("Data Saída"), 24, QStringLiteral("data")},
                              {QStringLiteral("Quantidade"), 24, QStringLiteral("quantidade"), A::Direita},
                              {QStringLiteral("Nota Fiscal"), 24, QStringLiteral("nota")},
                              {QStringLiteral("Cliente"), 80, QStringLiteral("participante")},
                              {QStringLiteral("Item"), 14, QStringLiteral("item")}};
    {
        // The exit titles need a band of their own because they repeat under each product, unlike
        // the entry titles set once by CabecalhoColunas.
        rp::Banda& t = r.detalhe(4.6);
        rp::Relatorio* rel = &r;
        double x = 0;
        // Places each title from the running sum of widths, with 0.5 of margin on either side. The
        // empty first column takes 10, so "Data Saída" starts at 10.5 and the next title at 34.5.
        for (const Coluna& col : cs) {
            t.rotulo(x + 0.5, 0.5, col.largura - 1, 4, col.titulo, FonteListagem(7.5, true), col.alinhamento);
            x += col.largura;
        }
        // Lets the band print only for heading rows; without the test the titles would repeat for
        // every row. The captured pointer refers to the report inside base and must not outlive
        // it.
        t.aoImprimir = [rel](rp::Banda&, bool& p) { p = rel->valorCampo(QStringLiteral("tipo")) == QStringLiteral("saida_titulo"); };
    }
    Detalhe(r, cs, QStringLiteral("saida"), false, 7.5);
    r.registros(linhas);
    rp::Banda& res = r.resumo(7);
    res.linha(0, 0.5, Largura(r), 0.5);
    // This figure is the number of entry movements, not the sum of their amounts: three entries of
    // 10 print 3. Exits are not counted.
    res.rotulo(0, 1.5, 100, 4.5, QStringLiteral("Quantidade: ") + QString::number(entradas.size()), FonteListagem(8, true));
    return base->Documento();
}

}  // namespace relatorios::listagens
