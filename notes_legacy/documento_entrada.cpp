/*
 * Carries the logic of the entry notes: it loads a document into in-memory working copies, works
 * out item taxes and totals, checks the fields and stores everything in one unit of work.
 * NovaEntrada or CarregarEntrada comes first, as they empty the copies and restart the counters.
 * While a document is edited, declarations and additions find their parent by numbers given in
 * memory, so rows not yet stored can already be related. SalvarEntrada spreads freight and
 * expenses, posts the header and turns those numbers into stored ids, from item to declaration to
 * addition.
 */
#include "notes_legacy/documento_entrada.h"

#include "app/core/sistema_global.h"
#include "notes_legacy/dm_nf_20.h"
#include "notes_legacy/linhas_nf20.h"
#include "platform/db/connection.h"

#include <QDate>
#include <QSet>
#include <QTime>
#include <cmath>

using zel::db::DataSet;

namespace nota_entrada {
namespace {

// The product's taxation for the party as the routines read it; all zero without a row.
struct Tributacao {
    QString ncm, cod_strib, f_calc_ipi;
    // The rates are percentages, divided by 100 where they are used: 18 stands for 18%.
    double ipi = 0, red_base_calc = 0, pis = 0, cofins = 0, ii = 0, mva_st = 0, perc_icms = 0, aliq_int = 0;
    int origem = 0;
};

// The query chain is shared and reopened for each product, so its values are copied out before the
// next call replaces them. Without a row the zeros and empty texts of the struct go back, and the
// callers still work out the item's total.
Tributacao LerTributacao(int idProduto, int idCliente, const QString& ufEmpresa)
{
    DataSet* g = DM_NF_20().CDS_EnviaNota_GetProduto;
    g->close();
    g->setParam(QStringLiteral("uf_empresa"), ufEmpresa);
    g->setParam(QStringLiteral("id_produto"), idProduto);
    g->setParam(QStringLiteral("id_cliente"), idCliente);
    g->open();
    Tributacao t;
    if (g->isEmpty())
        return t;
    auto n = [g](const char* c) { return g->field(QLatin1String(c)).asFloat(); };
    auto s = [g](const char* c) { return g->field(QLatin1String(c)).asString(); };
    t.ncm = s("ncm");
    t.cod_strib = s("cod_strib");
    t.f_calc_ipi = s("f_calc_ipi");
    t.ipi = n("ipi");
    t.red_base_calc = n("red_base_calc");
    t.pis = n("pis");
    t.cofins = n("cofins");
    t.ii = n("ii");
    t.mva_st = n("mva_st");
    t.perc_icms = n("perc_icms");
    t.aliq_int = n("aliq_int");
    t.origem = g->field(QStringLiteral("origem")).asInteger();
    return t;
}

double Num(const DataSet& d, const char* c) { return d.field(QLatin1String(c)).asFloat(); }

using nf20::Linha;

// Uses the same shared connection on which SalvarEntrada opens its unit, so these writes belong to
// that unit.
QList<int> Sincronizar(const QString& tabela, const QString& pai, int idPai, const QList<Linha>& linhas)
{
    return nf20::SincronizarLinhas(zel::db::Connection::shared(), tabela, pai, idPai, linhas);
}

// Ids of the stored rows of `tabela` under one parent, and their removal. The names come from
// the fixed calls in this file, never from input.
QList<int> IdsFilhos(const QString& tabela, const QString& pai, int idPai)
{
    QList<int> r;
    zel::db::Query q(QStringLiteral("SELECT id FROM ") + tabela + QStringLiteral(" WHERE ") + pai + QStringLiteral(" = :pai"));
    q.bind(QStringLiteral("pai"), idPai);
    q.exec();
    while (q.next())
        r << q.value(0).toInt();
    return r;
}

// Removes one level only. Rows that hang from the removed ones must be deleted first, while their
// parents' ids can still be read.
void ApagarFilhos(const QString& tabela, const QString& pai, int idPai)
{
    zel::db::Query::execute(QStringLiteral("DELETE FROM ") + tabela + QStringLiteral(" WHERE ") + pai +
                                QStringLiteral(" = :pai"),
                            {{QStringLiteral("pai"), idPai}});
}

// The rows of a working copy (all of them: a filter left by an editor is taken off).
QList<int> TodasAsLinhas(DataSet& d, const std::function<bool(int)>& aceita = {})
{
    // The filter stays off afterwards. The indexes returned refer to the unfiltered copy and hold
    // until a row is removed or a filter is put back, so a view narrowed by FiltraDeclaracoes has
    // to be narrowed again after this.
    d.setFiltered(false);
    QList<int> r;
    for (int i = 0; i < d.recordCount(); ++i)
        if (!aceita || aceita(i))
            r << i;
    return r;
}

// The id goes along whatever columns are asked for, because SalvarEntrada decides by it which
// stored rows are kept. NovaDI and NovaAdicao give their rows id 0, which matches no stored row.
Linha Copiar(const DataSet& d, int i, const QStringList& colunas)
{
    Linha l;
    l.insert(QStringLiteral("id"), d.valueAt(i, QStringLiteral("id")));
    for (const QString& c : colunas)
        l.insert(c, d.valueAt(i, c));
    return l;
}

} // namespace

// Empty while no company data is loaded.
QString UfEmpresa()
{
    const auto& e = Sistema_Global().PDadosEmpresa;
    return e ? e->uf : QString();
}

// Works from the CST and rates passed in, as they stand on the item, and takes only the NCM, PIS,
// COFINS, II, MVA and internal rate from the product's taxation. The discount is per unit: at
// 10.00 less 1.00, 10 units give u = 90, and freight of 10 makes the ICMS base 100.
TOBJ_TotaisItem CalculaTotaisItemEntrada(const QString& cst, int idProduto, int idCliente, double frete,
                                         double percReducao, double aliqIcms, double valorIpi, double valorUnitario,
                                         double desconto, double quantidade, const QString& ufEmpresa)
{
    const double u = (valorUnitario - desconto) * quantidade;
    TOBJ_TotaisItem r;
    const Tributacao t = LerTributacao(idProduto, idCliente, ufEmpresa);
    r.f_ncm = t.ncm;
    r.f_totalitem = u;
    r.F_baseicms = u + frete;
    r.F_valor_redu_basecal = (u + frete) * percReducao / 100;
    // PIS and COFINS go together: if either rate is zero, neither is calculated here.
    if (t.pis != 0 && t.cofins != 0) {
        r.F_pis = t.pis * u / 100;
        r.F_cofins = t.cofins * u / 100;
    }
    if (t.origem == 1)
        r.f_ii = t.ii * u / 100;

    // These codes carry no ICMS here, so the base and reduction set above are cleared again. A
    // code found in none of the three groups keeps that base but gets no ICMS value from this
    // chain.
    static const QStringList semIcms = {"101", "102", "103", "201", "202", "203", "300",
                                        "400", "500", "900", "40",  "41",  "50",  "60"};
    if (semIcms.contains(cst)) {
        r.F_valorIcms = 0;
        r.F_baseicms = 0;
        r.F_valor_redu_basecal = 0;
    } else if (cst == QLatin1String("00") || cst == QLatin1String("51") || cst == QLatin1String("20")) {
        r.F_valorIcms = (u + frete) * aliqIcms / 100;
    } else if (cst == QLatin1String("10") || cst == QLatin1String("70") || cst == QLatin1String("30")) {
        // Substitution tax starts from goods, freight and IPI, raised by the MVA. With u = 100, no
        // freight or reduction, IPI 5, MVA 40, internal rate 18 and item rate 12: b = 105, m =
        // 1.4, the ST base is 147, and the ST value is 26.46 - 12 = 14.46. The rate written back
        // is relative to b, not to the ST base: 14.46 / 105 gives about 13.77%.
        const double b = u + frete + valorIpi;
        const double m = 1 + t.mva_st / 100;
        r.F_valorIcms = ((u + frete) - (u + frete) * percReducao / 100) * aliqIcms / 100;
        r.F_bCalcIcmSt = b * m;
        r.F_IcmSt = b * m * t.aliq_int / 100 - u * aliqIcms / 100;
        // A zero base (nothing bought) gives no rate rather than a division by zero.
        r.f_alic_icms_st = b != 0 ? r.F_IcmSt / b * 100 : 0;
    }
    return r;
}

// Unlike CalculaTotaisItemEntrada, this takes CST and rates from the product's taxation and also
// works out the IPI, so it suits an item whose taxes are to be set afresh.
TOBJ_CST CalculaItemNotaEntrada(int idProduto, int idCliente, const QString& flag, double frete,
                                double valorUnitario, double desconto, double quantidade, const QString& ufEmpresa)
{
    const double u = (valorUnitario - desconto) * quantidade;
    TOBJ_CST r;
    const Tributacao t = LerTributacao(idProduto, idCliente, ufEmpresa);
    r.F_totalIten = u;
    r.F_ncm = t.ncm;
    r.F_vlrFrete = frete;
    // Any flag other than "S" stops here, with only the total, NCM and freight filled in; CST,
    // taxes and discount are left untouched.
    if (flag != QLatin1String("S"))
        return r;
    r.F_cst = t.cod_strib;
    // The IPI must be known before the ST base below, which includes it. A product not marked for
    // IPI adds nothing there.
    if (t.f_calc_ipi == QLatin1String("S")) {
        r.F_vlrIpi = (u + frete) * t.ipi / 100;
        r.F_aliIpi = t.ipi;
    }
    r.F_valorIcms = ((u + frete) - (u + frete) * t.red_base_calc / 100) * t.perc_icms / 100;
    r.F_aliquota = t.perc_icms;
    r.F_bCalcIcms = u + frete;
    // For example, u = 200 without freight, IPI 10%, ICMS 12%, MVA 50 and internal rate 18 give b
    // = 220, an ST base of 330 and an ST value of 59.40 - 24 = 35.40.
    const double b = u + frete + r.F_vlrIpi;
    const double m = 1 + t.mva_st / 100;
    r.F_bCalcIcmSt = b * m;
    r.F_IcmSt = b * m * t.aliq_int / 100 - t.perc_icms * u / 100;
    // The ST figures are worked out for every code and then cleared for these four, so a new code
    // without substitution has to be added here.
    static const QStringList semSt = {"00", "60", "40", "41"};
    if (semSt.contains(r.F_cst)) {
        r.F_bCalcIcmSt = 0;
        r.F_IcmSt = 0;
    }
    r.F_desconto = desconto;
    return r;
}

// Reads the items by index, so their current row does not move, and overwrites the totals of the
// header. The header is neither put into edit nor posted here: the caller must have it open for
// editing.
TOBJ_Totais CalculaTotaisNotaEntrada(const DataSet& itens, DataSet& cabecalho)
{
    TOBJ_Totais t;
    for (int i = 0; i < itens.recordCount(); ++i) {
        auto v = [&](const char* c) { return itens.valueAt(i, QLatin1String(c)).toDouble(); };
        t.F_valorIcms += v("valor_icms");
        t.F_bCalcIcms += v("base_calc_icms");
        t.F_bCalcIcmSt += v("base_calc_icms_st");
        t.F_IcmSt += v("valor_icms_st");
        t.F_vlrIpi += v("valor_ipi");
        t.F_totalIten += v("valor_total");
        t.F_totalfrete += v("frete");
        t.F_desconto += v("desconto");
        t.F_outrasdesp += v("outras_despesas");
        t.F_valor_pis += v("valor_pis");
        t.F_valor_cofins += v("valor_cofins");
        t.F_valor_ii += v("valor_ii");
    }
    // Insurance is not summed from the items: it is set to zero here and written to the header as
    // zero below. ICMS, PIS, COFINS and II are summed for the header but are not part of the
    // note's total.
    t.F_seguro = 0;
    t.F_valor_total_nota =
        t.F_totalIten + t.F_vlrIpi + t.F_outrasdesp + t.F_IcmSt + t.F_totalfrete + t.F_seguro - t.F_desconto;
    // Some names change between item and header: base_calc_icms_st goes to base_calc_icms_sub,
    // valor_icms_st to valor_icms_sub, and valor_total to valor_total_produtos.
    auto w = [&](const char* c, double v) { cabecalho.setValue(QLatin1String(c), v); };
    w("valor_icms", t.F_valorIcms);
    w("base_calc_icms", t.F_bCalcIcms);
    w("base_calc_icms_sub", t.F_bCalcIcmSt);
    w("valor_icms_sub", t.F_IcmSt);
    w("valor_ipi", t.F_vlrIpi);
    w("valor_total_produtos", t.F_totalIten);
    w("valor_frete", t.F_totalfrete);
    w("desconto", t.F_desconto);
    w("outras_despesas", t.F_outrasdesp);
    w("valor_pis", t.F_valor_pis);
    w("valor_cofins", t.F_valor_cofins);
    w("valor_ii", t.F_valor_ii);
    w("valor_seguro", 0.0);
    w("valor_total_nota", t.F_valor_total_nota);
    return t;
}

// Recalculates the current item from the CST and rates already on it, so values typed by the user
// are respected. The row must be in edit or insert; it is not posted, and the header totals are
// not touched.
void RecalculaItemEntrada(DataSet& item, int idCliente, const QString& ufEmpresa)
{
    // The IPI is worked out first because the ST base of the call below includes it: 5% on a total
    // of 200 gives 10.
    const double ipi = Num(item, "alicota_ipi") * Num(item, "valor_total") / 100;
    item.setValue(QStringLiteral("valor_ipi"), ipi);
    const TOBJ_TotaisItem r = CalculaTotaisItemEntrada(
        item.field(QStringLiteral("cst")).asString(), item.field(QStringLiteral("id_produto")).asInteger(), idCliente,
        Num(item, "frete"), Num(item, "perc_redu_icms"), Num(item, "alicota_icms"), ipi, Num(item, "valor_unitario"),
        Num(item, "desconto"), Num(item, "quantidade"), ufEmpresa);
    auto w = [&](const char* c, const QVariant& v) { item.setValue(QLatin1String(c), v); };
    w("valor_icms", r.F_valorIcms);
    w("base_calc_icms", r.F_baseicms);
    w("val_redu_icms", r.F_valor_redu_basecal);
    w("base_calc_icms_st", r.F_bCalcIcmSt);
    w("valor_icms_st", r.F_IcmSt);
    w("ncm_sh", r.f_ncm);
    w("valor_total", r.f_totalitem);
    w("alic_icms_st", r.f_alic_icms_st);
    w("valor_pis", r.F_pis);
    w("valor_cofins", r.F_cofins);
    w("valor_ii", r.f_ii);
}

// Returns an empty text when the item can be saved, otherwise the message naming every field that
// fails. Zero and negative values count as not filled in.
QString ConfereItemEntrada(const DataSet& item)
{
    QString faltam;
    if (item.field(QStringLiteral("id_produto")).asInteger() <= 0)
        faltam += QStringLiteral("Produto, ");
    if (Num(item, "quantidade") <= 0)
        faltam += QStringLiteral("Quantidade, ");
    if (Num(item, "valor_unitario") <= 0)
        faltam += QStringLiteral("Valor Unitario, ");
    if (Num(item, "valor_total") <= 0)
        faltam += QStringLiteral("Valor Total, ");
    if (faltam.isEmpty())
        return QString();
    return QStringLiteral("Campos (") + faltam + QStringLiteral(") devem estar preenchidos antes de salvar!");
}

// Writes the header, then each level under the ids of the one above it. The working copies keep
// their in-memory ids and numbers, as nothing here writes the new stored ids back to them.
ResultadoSalvar SalvarEntrada(TDM_NF_20& dm)
{
    DataSet& mp = *dm.CDS_Movimentacao_MP;
    const QString status = mp.field(QStringLiteral("status")).asString();
    // In these states nothing is stored: pending header changes are dropped and a default result
    // is returned.
    if (status == QLatin1String("1") || status == QLatin1String("3") || status == QLatin1String("4")) {
        if (mp.editing())
            mp.cancel();
        return {};
    }
    // Must come before the items are copied into lines below, or their freight and expense shares
    // would be stored with the old values.
    RateiaFreteDespesas(dm);
    ResultadoSalvar r;
    zel::db::runUnit(zel::db::Connection::shared(), [&] {
        // The header goes first because a new document only gets its id when it is inserted, and
        // every other table is tied to that id.
        if (mp.editing())
            mp.post();
        const int idMov = mp.field(QStringLiteral("id")).asInteger();

        // CarregarEntrada also reads nome_produto and codigo_produto, which serve the working copy
        // only and are left out here. A new item column has to be added to both lists to survive a
        // load and a save.
        static const QStringList colItem = {
            "id_produto", "ncm_sh", "cst", "id_cfop", "unidade_medida", "quantidade", "valor_unitario", "valor_total",
            "desconto", "base_calc_icms", "valor_icms", "valor_ipi", "alicota_icms", "alicota_ipi", "id_tabelapreco",
            "frete", "outras_despesas", "valor_icms_st", "base_calc_icms_st", "perc_redu_icms", "val_redu_icms",
            "alic_icms_st", "valor_pis", "valor_cofins", "valor_ii", "f_importado"};
        static const QStringList colDi = {"n_di", "d_di", "x_loc_desemb", "uf_desmb", "d_desemb", "c_exportador"};
        static const QStringList colAdi = {"n_adicao", "c_fabricante", "v_desc_di"};

        DataSet& itens = *dm.CDS_TMP_Movimentacao_Itens;
        DataSet& dis = *dm.CDS_TMP_DI;
        DataSet& adis = *dm.CDS_TMP_Adi;
        const QList<int> linhasItem = TodasAsLinhas(itens);
        QList<Linha> li;
        for (int i : linhasItem)
            li << Copiar(itens, i, colItem);
        // A stored item that is going away takes its declarations and their additions with it.
        {
            // Runs before the items are synchronised, while the stored rows can still be listed.
            // Removal goes from additions to declarations, since a declaration's id is needed to
            // find its additions.
            QSet<int> mantidos;
            for (const Linha& l : std::as_const(li))
                mantidos.insert(l.value(QStringLiteral("id")).toInt());
            for (int id : IdsFilhos(QStringLiteral("nf_movimentacao_itens"), QStringLiteral("id_movimentacao"), idMov))
                if (!mantidos.contains(id)) {
                    for (int di : IdsFilhos(QStringLiteral("nf_di"), QStringLiteral("id_item"), id))
                        ApagarFilhos(QStringLiteral("nf_adi"), QStringLiteral("id_di"), di);
                    ApagarFilhos(QStringLiteral("nf_di"), QStringLiteral("id_item"), id);
                }
        }
        // The ids must come back one per line and in the same order: idsItem[k] is used below as
        // the stored id of row linhasItem[k].
        const QList<int> idsItem = Sincronizar(QStringLiteral("nf_movimentacao_itens"), QStringLiteral("id_movimentacao"), idMov, li);

        // Declarations are tied to their item by its sequence number in the working copy and by
        // the stored item's id in the table; additions to their declaration by its id_sec.
        for (int k = 0; k < linhasItem.size(); ++k) {
            // For example, a declaration with id_item 2 in the working copy belongs to the item
            // whose id_sequencial is 2; if that item is stored as 731, the declaration is written
            // with id_item 731.
            const QVariant seq = itens.valueAt(linhasItem[k], QStringLiteral("id_sequencial"));
            const QList<int> linhasDi =
                TodasAsLinhas(dis, [&](int i) { return dis.valueAt(i, QStringLiteral("id_item")).toInt() == seq.toInt(); });
            QList<Linha> ld;
            QSet<int> disMantidas;
            for (int i : linhasDi) {
                ld << Copiar(dis, i, colDi);
                disMantidas.insert(ld.last().value(QStringLiteral("id")).toInt());
            }
            // A stored declaration that is going away takes its additions with it.
            for (int di : IdsFilhos(QStringLiteral("nf_di"), QStringLiteral("id_item"), idsItem[k]))
                if (!disMantidas.contains(di))
                    ApagarFilhos(QStringLiteral("nf_adi"), QStringLiteral("id_di"), di);
            const QList<int> idsDi = Sincronizar(QStringLiteral("nf_di"), QStringLiteral("id_item"), idsItem[k], ld);
            for (int j = 0; j < linhasDi.size(); ++j) {
                const int sec = dis.valueAt(linhasDi[j], QStringLiteral("id_sec")).toInt();
                const QList<int> linhasAdi =
                    TodasAsLinhas(adis, [&](int i) { return adis.valueAt(i, QStringLiteral("id_di")).toInt() == sec; });
                QList<Linha> la;
                // Additions are numbered again from 1 within each declaration, in working-copy
                // order, so removing the second of three leaves 1 and 2 instead of a gap. The
                // n_seq_adic held in the copy is not used.
                int n = 0;
                for (int i : linhasAdi) {
                    Linha l = Copiar(adis, i, colAdi);
                    l.insert(QStringLiteral("n_seq_adic"), ++n);
                    la << l;
                }
                Sincronizar(QStringLiteral("nf_adi"), QStringLiteral("id_di"), idsDi[j], la);
            }
        }

        // A document that moves no money keeps no instalments.
        const QString financeiro = mp.field(QStringLiteral("f_movimenta_financeiro")).asString();
        DataSet& parcelas = *dm.CDS_Temp_Parcelas;
        QList<Linha> lp;
        if (financeiro == QLatin1String("S") || financeiro == QLatin1String("s")) {
            for (int i : TodasAsLinhas(parcelas)) {
                Linha l = Copiar(parcelas, i, {"numero", "obs", "valor", "vencimento"});
                // The working copy calls the document type id_doc and the table id_documento;
                // CarregarEntrada makes the opposite change.
                l.insert(QStringLiteral("id_documento"), parcelas.valueAt(i, QStringLiteral("id_doc")));
                lp << l;
            }
        }
        Sincronizar(QStringLiteral("nf_movimentacao_parcelas"), QStringLiteral("id_movimentacao"), idMov, lp);

        const struct {
            const char* tabela;
            DataSet* copia;
            QStringList colunas;
        } outros[] = {{"nf_reboque", dm.CDS_TMP_Reboque, {"placa", "uf", "rntc"}},
                      {"nf_obsfisco", dm.CDS_TMP_obsfisco, {"campo", "texto"}},
                      {"nf_obscont", dm.CDS_TMP_obscont, {"campo", "texto"}}};
        // These three tables hang straight from the document and have no children, so one
        // synchronisation each is enough.
        for (const auto& o : outros) {
            QList<Linha> l;
            for (int i : TodasAsLinhas(*o.copia))
                l << Copiar(*o.copia, i, o.colunas);
            Sincronizar(QLatin1String(o.tabela), QStringLiteral("id_movimentacao"), idMov, l);
        }
        // Assigned as the last step, so an exception in any write above leaves r at its default.
        r = {idMov, true};
    });
    return r;
}

namespace {
// All the copies are emptied together, because a declaration or addition left from another
// document could match a number given out again in this one.
void EsvaziarCopias(TDM_NF_20& dm)
{
    for (DataSet* d : {dm.CDS_Temp_Parcelas, dm.CDS_TMP_Reboque, dm.CDS_TMP_obsfisco, dm.CDS_TMP_obscont, dm.CDS_TMP_DI,
                       dm.CDS_TMP_Adi, dm.CDS_TMP_Movimentacao_Itens})
        TDM_NF_20::Esvaziar(d);
}

// Needs the same column names on both sides. It leaves the source at its end, and each copied row
// is posted at once.
void CopiarLinhas(DataSet& de, DataSet& para, const QStringList& colunas)
{
    for (de.first(); !de.eof(); de.next()) {
        para.append();
        for (const QString& c : colunas)
            para.setValue(c, de.value(c));
        para.post();
    }
}
} // namespace

// Prepares the header only in memory. It stays in insert state, with no id of its own, until
// SalvarEntrada posts it.
void NovaEntrada(TDM_NF_20& dm, Sequencias& seq)
{
    seq = {};
    EsvaziarCopias(dm);
    DataSet& mp = *dm.CDS_Movimentacao_MP;
    // Id 0 matches no document, so the chain opens with its fields but without rows, ready for the
    // append.
    TDM_NF_20::Abrir(&mp, QStringLiteral("id"), 0);
    mp.append();
    const auto& par = Sistema_Global().PDadosParametros;
    const QVariantMap v{{"f_tipo", nf20::TipoEntrada}, {"modelo", "55"}, {"ambiente", "2"},
                        {"data_emissao", QDate::currentDate()}, {"data_saida", QDate::currentDate()},
                        {"hora_saida", QTime::currentTime()}, {"historico", "NF"}, {"tipo_planocontas", "compra"},
                        {"serie", QString::number(par ? par->F_nf_serie : 0)}, {"forma_pagamento", 0},
                        {"tipo_frete", 9}, {"numero", 0}};
    for (auto it = v.cbegin(); it != v.cend(); ++it)
        mp.setValue(it.key(), it.value());
}

// Copies the stored document into the working copies, keeping each row's id so that the save
// updates it rather than treating it as new. The stored links are replaced by the numbers from
// seq.
void CarregarEntrada(TDM_NF_20& dm, int idMovimentacao, Sequencias& seq)
{
    seq = {};
    EsvaziarCopias(dm);
    DataSet& mp = *dm.CDS_Movimentacao_MP;
    TDM_NF_20::Abrir(&mp, QStringLiteral("id"), idMovimentacao);

    TDM_NF_20::Abrir(dm.CDS_Reboque, QStringLiteral("ip_produto"), idMovimentacao);
    CopiarLinhas(*dm.CDS_Reboque, *dm.CDS_TMP_Reboque, {"id", "placa", "uf", "rntc"});
    TDM_NF_20::Abrir(dm.CDS_obsfisco, QStringLiteral("ip_produto"), idMovimentacao);
    CopiarLinhas(*dm.CDS_obsfisco, *dm.CDS_TMP_obsfisco, {"id", "campo", "texto"});
    TDM_NF_20::Abrir(dm.CDS_obscont, QStringLiteral("ip_produto"), idMovimentacao);
    CopiarLinhas(*dm.CDS_obscont, *dm.CDS_TMP_obscont, {"id", "campo", "texto"});

    static const QStringList colItem = {
        "id", "id_produto", "ncm_sh", "cst", "id_cfop", "unidade_medida", "quantidade", "valor_unitario", "valor_total",
        "desconto", "base_calc_icms", "valor_icms", "valor_ipi", "alicota_icms", "alicota_ipi", "id_tabelapreco",
        "nome_produto", "frete", "outras_despesas", "valor_icms_st", "base_calc_icms_st", "perc_redu_icms",
        "val_redu_icms", "alic_icms_st", "codigo_produto", "valor_pis", "valor_cofins", "valor_ii", "f_importado"};
    DataSet& itens = *dm.CDS_Movimentacao_Itens;
    DataSet& ti = *dm.CDS_TMP_Movimentacao_Itens;
    TDM_NF_20::Abrir(&itens, QStringLiteral("id"), idMovimentacao);
    for (itens.first(); !itens.eof(); itens.next()) {
        // Items are numbered from 1 in reading order, and this number, not the stored id, is what
        // their declarations point to.
        const int seqItem = ++seq.item;
        ti.append();
        ti.setValue(QStringLiteral("id_sequencial"), seqItem);
        for (const QString& c : colItem)
            ti.setValue(c, itens.value(c));
        ti.post();
        TDM_NF_20::Abrir(dm.CDS_DI, QStringLiteral("ip_item"), itens.value(QStringLiteral("id")));
        for (DataSet& d = *dm.CDS_DI; !d.eof(); d.next()) {
            // The counter runs on across items, so id_sec is unique in the whole document. With
            // two declarations on item 1 and one on item 2, the id_sec values are 1, 2 and 3 and
            // the id_item values 1, 1 and 2. Additions can therefore be tied by id_sec alone.
            const int sec = ++seq.di;
            dm.CDS_TMP_DI->append();
            dm.CDS_TMP_DI->setValue(QStringLiteral("id_sec"), sec);
            dm.CDS_TMP_DI->setValue(QStringLiteral("id_item"), seqItem);
            for (const char* c : {"id", "n_di", "d_di", "x_loc_desemb", "uf_desmb", "d_desemb", "c_exportador"})
                dm.CDS_TMP_DI->setValue(QLatin1String(c), d.value(QLatin1String(c)));
            dm.CDS_TMP_DI->post();
            TDM_NF_20::Abrir(dm.CDS_Adi, QStringLiteral("id_di"), d.value(QStringLiteral("id")));
            for (DataSet& a = *dm.CDS_Adi; !a.eof(); a.next()) {
                dm.CDS_TMP_Adi->append();
                dm.CDS_TMP_Adi->setValue(QStringLiteral("id_di"), sec);
                for (const char* c : {"id", "n_adicao", "n_seq_adic", "c_fabricante", "v_desc_di"})
                    dm.CDS_TMP_Adi->setValue(QLatin1String(c), a.value(QLatin1String(c)));
                dm.CDS_TMP_Adi->post();
            }
        }
    }

    const QString status = mp.field(QStringLiteral("status")).asString();
    // Only these two states open the header for editing and load the instalments. In any other
    // state the header stays as read and CDS_Temp_Parcelas stays empty.
    if (status == QLatin1String("0") || status == QLatin1String("2")) {
        mp.edit();
        DataSet& pc = *dm.CDS_Movimentacao_Parcelas;
        TDM_NF_20::Abrir(&pc, QStringLiteral("id"), idMovimentacao);
        for (pc.first(); !pc.eof(); pc.next()) {
            DataSet& t = *dm.CDS_Temp_Parcelas;
            t.append();
            t.setValue(QStringLiteral("id"), pc.value(QStringLiteral("id")));
            t.setValue(QStringLiteral("id_doc"), pc.value(QStringLiteral("id_documento")));
            t.setValue(QStringLiteral("nome_doc"), pc.value(QStringLiteral("documento")));
            for (const char* c : {"numero", "vencimento", "valor", "obs"})
                t.setValue(QLatin1String(c), pc.value(QLatin1String(c)));
            t.post();
        }
    }
}

// Removes the current item from memory together with its declarations and their additions; the
// tables change only when SalvarEntrada runs. The filters on declarations and additions are off
// afterwards, so FiltraDeclaracoes has to be called to show the new current item.
void ExcluirItem(TDM_NF_20& dm)
{
    DataSet& itens = *dm.CDS_TMP_Movimentacao_Itens;
    if (itens.isEmpty())
        return;
    const int item = itens.field(QStringLiteral("id_sequencial")).asInteger();
    DataSet& dis = *dm.CDS_TMP_DI;
    DataSet& adis = *dm.CDS_TMP_Adi;
    // The id_sec values are collected before anything is removed, because an addition knows only
    // its declaration and not the item.
    QSet<int> secs;
    for (int i : TodasAsLinhas(dis, [&](int i) { return dis.valueAt(i, QStringLiteral("id_item")).toInt() == item; }))
        secs.insert(dis.valueAt(i, QStringLiteral("id_sec")).toInt());
    // From the last row up, so the rows still to remove keep their places.
    const QList<int> linhasAdi =
        TodasAsLinhas(adis, [&](int i) { return secs.contains(adis.valueAt(i, QStringLiteral("id_di")).toInt()); });
    // With rows 1 and 3 to remove, 3 goes first and 1 is still in place; the other way round, row
    // 3 would have moved to 2.
    for (qsizetype k = linhasAdi.size() - 1; k >= 0; --k) {
        adis.moveTo(linhasAdi[k]);
        adis.remove();
    }
    const QList<int> linhasDi =
        TodasAsLinhas(dis, [&](int i) { return dis.valueAt(i, QStringLiteral("id_item")).toInt() == item; });
    for (qsizetype k = linhasDi.size() - 1; k >= 0; --k) {
        dis.moveTo(linhasDi[k]);
        dis.remove();
    }
    // Nothing above moves the items' cursor, so the current row is still the one whose number was
    // read at the start.
    itens.remove();
}

// The declaration is tied to the current item and left in insert state for the editor to complete
// and post. The counter is raised before use, so a number of a removed declaration is not given
// out again within the same document.
void NovaDI(TDM_NF_20& dm, Sequencias& seq)
{
    const QVariant item = dm.CDS_TMP_Movimentacao_Itens->value(QStringLiteral("id_sequencial"));
    DataSet& d = *dm.CDS_TMP_DI;
    d.append();
    d.setValue(QStringLiteral("id"), 0);
    d.setValue(QStringLiteral("id_item"), item);
    d.setValue(QStringLiteral("id_sec"), ++seq.di);
}

// Returns a message when there is no current declaration to hang the addition on, and an empty
// text once the new row is open. Id_sec starts at 1, so 0 means none.
QString NovaAdicao(TDM_NF_20& dm)
{
    DataSet& d = *dm.CDS_TMP_DI;
    const int sec = d.isEmpty() ? 0 : d.field(QStringLiteral("id_sec")).asInteger();
    if (sec <= 0)
        return QStringLiteral("Antes você deve criar ou selecionar uma DI");
    DataSet& a = *dm.CDS_TMP_Adi;
    a.append();
    a.setValue(QStringLiteral("id"), 0);
    a.setValue(QStringLiteral("id_di"), sec);
    return QString();
}

// Narrows declarations to the current item and additions to the current declaration. The filters
// hold copies of the numbers, so they do not follow the cursor: call this again whenever another
// item or declaration becomes current.
void FiltraDeclaracoes(TDM_NF_20& dm)
{
    DataSet& itens = *dm.CDS_TMP_Movimentacao_Itens;
    // An item being inserted is not among the rows yet but is the current one.
    const int item = itens.isEmpty() && !itens.editing() ? 0 : itens.field(QStringLiteral("id_sequencial")).asInteger();
    dm.CDS_TMP_DI->setFilter([item](const zel::db::RowRef& r) { return r.value(QStringLiteral("id_item")).toInt() == item; });
    dm.CDS_TMP_DI->setFiltered(true);
    dm.CDS_TMP_DI->first();
    // Read only after the declarations are filtered and moved to the first row, so that the
    // additions shown belong to a declaration of this item. Without one, 0 is used and numbered
    // additions are hidden.
    const int sec = dm.CDS_TMP_DI->isEmpty() ? 0 : dm.CDS_TMP_DI->field(QStringLiteral("id_sec")).asInteger();
    dm.CDS_TMP_Adi->setFilter([sec](const zel::db::RowRef& r) { return r.value(QStringLiteral("id_di")).toInt() == sec; });
    dm.CDS_TMP_Adi->setFiltered(true);
    dm.CDS_TMP_Adi->first();
}

// Sets the taxes of every item afresh for the given party. CST, NCM and the ICMS and IPI rates
// come from the product's taxation and replace what was typed on the item; quantity, price,
// discount and freight are kept.
void RecalculaItensEntrada(TDM_NF_20& dm, int idCliente, const QString& ufEmpresa)
{
    DataSet& it = *dm.CDS_TMP_Movimentacao_Itens;
    for (it.first(); !it.eof(); it.next()) {
        const TOBJ_CST r = CalculaItemNotaEntrada(it.field(QStringLiteral("id_produto")).asInteger(), idCliente,
                                                  QStringLiteral("S"), Num(it, "frete"), Num(it, "valor_unitario"),
                                                  Num(it, "desconto"), Num(it, "quantidade"), ufEmpresa);
        it.edit();
        const QVariantMap v{{"valor_icms", r.F_valorIcms}, {"cst", r.F_cst}, {"alicota_icms", r.F_aliquota},
                            {"valor_ipi", r.F_vlrIpi}, {"alicota_ipi", r.F_aliIpi}, {"valor_total", r.F_totalIten},
                            {"base_calc_icms", r.F_bCalcIcms}, {"ncm_sh", r.F_ncm}, {"valor_icms_st", r.F_IcmSt},
                            {"base_calc_icms_st", r.F_bCalcIcmSt}, {"frete", r.F_vlrFrete}, {"desconto", r.F_desconto}};
        for (auto c = v.cbegin(); c != v.cend(); ++c)
            it.setValue(c.key(), c.value());
        it.post();
    }
    // The totals are summed only after every item is posted. The header must already be in edit,
    // since its fields are written here.
    CalculaTotaisNotaEntrada(it, *dm.CDS_Movimentacao_MP);
}

// Compares three header totals with the sums of the items and returns one question for each that
// differs; an empty list means the save needs no confirmation. Nothing is changed, and the items'
// cursor stays where it is.
QStringList DivergenciasTotais(const TDM_NF_20& dm)
{
    const DataSet& it = *dm.CDS_TMP_Movimentacao_Itens;
    const DataSet& mp = *dm.CDS_Movimentacao_MP;
    auto soma = [&](const char* c) {
        double s = 0;
        for (int i = 0; i < it.recordCount(); ++i)
            s += it.valueAt(i, QLatin1String(c)).toDouble();
        // Rounding to four places drops the residue of adding binary fractions: 0.1 + 0.2 is
        // compared as 0.3, not as 0.30000000000000004.
        return std::round(s * 10000) / 10000;
    };
    QStringList r;
    const struct {
        const char* item;
        const char* cabecalho;
        const char* pergunta;
    } totais[] = {
        {"base_calc_icms", "base_calc_icms", "Total de Base de Calculo do ICMS não confere com o total de itens! \r\rDeseja salvar mesmo assim?"},
        {"valor_icms", "valor_icms", "Total do Valor de ICMS não confere com o total de itens! \r\rDeseja salvar mesmo assim?"},
        {"valor_total", "valor_total_produtos", "Total  dos Produtos não confere com o total de itens! \r\rDeseja salvar mesmo assim?"}};
    for (const auto& t : totais)
        if (soma(t.item) != Num(mp, t.cabecalho))
            r << QString::fromUtf8(t.pergunta);
    return r;
}

// Returns an empty text when the header is complete, otherwise one message with every missing
// field, so the user sees them all at once.
QString ConfereCabecalhoEntrada(const DataSet& mp)
{
    auto vazio = [&](const char* c) { return mp.field(QLatin1String(c)).asString().trimmed().isEmpty(); };
    QString faltam;
    if (vazio("serie"))
        faltam += QStringLiteral("Serie, ");
    if (mp.field(QStringLiteral("id_operacao")).asInteger() <= 0)
        faltam += QStringLiteral("Operação, ");
    if (mp.field(QStringLiteral("id_cliente_fornecedor")).asInteger() <= 0)
        faltam += QStringLiteral("Cliente/Fornecedor, ");
    if (vazio("data_emissao"))
        faltam += QStringLiteral("Data Emissão, ");
    if (vazio("data_saida"))
        faltam += QStringLiteral("Data Saida, ");
    if (vazio("hora_saida"))
        faltam += QStringLiteral("Hora Saida, ");
    // Tested as text rather than as a number, because 0 is a filled-in value here, unlike in the
    // two ids above, where it means nothing was chosen.
    if (vazio("tipo_frete"))
        faltam += QStringLiteral("Modalidade de frete, ");
    if (faltam.isEmpty())
        return QString();
    return QStringLiteral("Campos (") + faltam + QStringLiteral(") devem estar preenchidos antes de salvar!");
}

// Replaces each item's freight and expenses by its share of the header's amounts, in proportion to
// its total. With products of 1000 and freight of 50, an item of 200 gets 10. The shares add up to
// the header's amounts only when valor_total_produtos equals the sum of the items.
void RateiaFreteDespesas(TDM_NF_20& dm)
{
    DataSet& mp = *dm.CDS_Movimentacao_MP;
    DataSet& it = *dm.CDS_TMP_Movimentacao_Itens;
    const double produtos = Num(mp, "valor_total_produtos");
    const double frete = Num(mp, "valor_frete");
    const double outras = Num(mp, "outras_despesas");
    for (it.first(); !it.eof(); it.next()) {
        // A product total of zero gives every item a share of zero instead of a division by zero.
        const double razao = produtos != 0 ? Num(it, "valor_total") / produtos : 0;
        auto valor = [](double v) { return std::isfinite(v) ? v : 0.0; };
        it.edit();
        it.setValue(QStringLiteral("frete"), valor(frete * razao));
        it.setValue(QStringLiteral("outras_despesas"), valor(outras * razao));
        it.post();
    }
}

// Has three outcomes: an invalid value when the operation or the column does not exist, "N" when
// the flag is null, and otherwise the flag as stored. Callers can thus tell an unknown operation
// from one that moves no money.
QVariant MovimentaCaixaOperacao(int idOperacao)
{
    const auto op = zel::db::AbrirConsulta(QStringLiteral("SELECT * FROM nf_operacao WHERE id = :id"), {{"id", idOperacao}});
    // The query selects every column and looks this one up by name, so a table without it gives a
    // null field instead of a failed statement.
    const zel::db::Field* f = op->isEmpty() ? nullptr : op->findField(QStringLiteral("f_movimenta_caixa"));
    if (!f)
        return {};
    // A flag never set is "no money", as the save reads it.
    return f->isNull() ? QVariant(QStringLiteral("N")) : QVariant(f->asString());
}

// Adds the chosen text after the current one: "A" and "B" give "A | B". With no current text the
// choice stands alone, without a leading separator.
QString JuntaInformacoes(const QString& atual, const QString& escolhido)
{
    return atual.isEmpty() ? escolhido : atual + QStringLiteral(" | ") + escolhido;
}

} // namespace nota_entrada
