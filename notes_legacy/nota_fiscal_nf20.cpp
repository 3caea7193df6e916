/*
 * Moves a sales note between the database and the editor's datasets and computes what its fields
 * need. NovaNota or CarregarNota runs first: both open the header and the stored items and set up
 * the working copies held by the TDM_NF_20 passed in. PrecoDaTabela, GravarItem, Recalcular and
 * Finalizar then change the header and items, and Salvar writes the pending work in one unit.
 * EncerrarEdicao belongs at the end, because opening the items switches off their immediate
 * writing and nothing else here turns it back on.
 */
#include "notes_legacy/nota_fiscal_nf20.h"

#include "app/core/sistema_global.h"
#include "notes_legacy/dm_nf_20.h"
#include "notes_legacy/documento_saida.h"
#include "notes_legacy/linhas_nf20.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"

#include <QDate>
#include <QSet>
#include <QTime>

#include <exception>

using zel::db::Connection;
using zel::db::DataSet;
using zel::db::Query;

namespace nota_fiscal {

namespace {

// Serves both as the column name and as the name of the ":id" parameter in the queries below.
const QString kId = QStringLiteral("id");
const QString kIdMov = QStringLiteral("id_movimentacao");

// Text made of blanks alone counts as empty, so a series of "  " does not pass the required-field
// check.
bool vazio(const QVariant& v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

// Copies the rows of a query into a working copy, field by field (name in the copy, name in the
// query).
void copiar(const QString& sql, const QVariantMap& params, DataSet* copia,
            const QList<QPair<QString, QString>>& campos)
{
    // Emptying comes before the query, so a note without rows of this kind leaves an empty copy
    // and not the rows of the note shown before.
    TDM_NF_20::Esvaziar(copia);
    auto q = zel::db::AbrirConsulta(sql, params);
    for (int i = 0; i < q->recordCount(); ++i) {
        copia->append();
        for (const auto& [destino, origem] : campos)
            copia->setValue(destino, q->valueAt(i, origem));
        copia->post();
    }
    // The appends leave the cursor on the last row; this puts it back at the top for the editor.
    copia->first();
}

// Brings the rows of one of the note's tables in line with its working copy: stored rows absent
// from the copy are deleted, each row of the copy updates the stored row of its id or is added
// (and learns its id). The table comes from the fixed list of the save.
void sincronizar(Connection& c, const QString& tabela, int idMov, DataSet& copia,
                 const QList<QPair<QString, QString>>& colunas)
{
    QList<nf20::Linha> linhas;
    for (int i = 0; i < copia.recordCount(); ++i) {
        // The row's own id travels with it, since it decides between updating a stored row and
        // adding one.
        nf20::Linha l{{kId, copia.valueAt(i, kId)}};
        for (const auto& [coluna, campo] : colunas)
            l[coluna] = copia.valueAt(i, campo);
        linhas << l;
    }
    // The returned ids are matched to the copy by position: ids[i] belongs to row i, so the rows
    // must be passed in the order of the copy.
    const QList<int> ids = nf20::SincronizarLinhas(c, tabela, QStringLiteral("id_movimentacao"), idMov, linhas);
    for (int i = 0; i < ids.size(); ++i) {
        // Only rows whose id changed are edited. With copy ids 5 and empty and returned ids 5 and
        // 9, the first row is left alone and the second receives 9. A later save then updates that
        // row instead of adding it again.
        if (copia.valueAt(i, kId).toInt() == ids[i])
            continue;
        copia.moveTo(i);
        copia.edit();
        copia.setValue(kId, ids[i]);
        copia.post();
    }
}

// The stored items wait for the save while the editor is open.
void itensEmEspera(DataSet* itens)
{
    itens->setApplyOnPost(false, false);
    itens->setApplyOnDelete(false);
}

void abrirItens(TDM_NF_20& dm, int idMov)
{
    DataSet* itens = dm.CDS_Movimentacao_Itens;
    itens->close();
    // Waiting mode is set before the dataset opens, so no item can be changed while posts still go
    // straight to the database.
    itensEmEspera(itens);
    itens->setParam(kId, idMov);
    itens->open();
}

void abrirListas(TDM_NF_20& dm)
{
    // Closing before opening makes the lists run their queries again, so prices, documents and
    // cost centres registered since the last note appear.
    for (DataSet* ds : {dm.CDS_TabelaPreco, dm.CDS_Documentos, dm.CDS_ListaCat_CentroCusto, dm.CDS_Lista_CentroCusto}) {
        ds->close();
        ds->open();
    }
}

} // namespace

void NovaNota(TDM_NF_20& dm)
{
    abrirListas(dm);
    DataSet* nota = dm.CDS_Movimentacao_MP;
    // Id 0 serves to open the header without a stored note; the append then creates the row that
    // receives the defaults.
    TDM_NF_20::Abrir(nota, kId, 0);
    nota->append();
    nota->setValue(QStringLiteral("f_tipo"), QString::fromLatin1(nf20::TipoSaida));
    nota->setValue(QStringLiteral("modelo"), QStringLiteral("55"));
    nota->setValue(QStringLiteral("ambiente"), QStringLiteral("2"));
    nota->setValue(QStringLiteral("data_emissao"), QDate::currentDate());
    nota->setValue(QStringLiteral("data_saida"), QDate::currentDate());
    nota->setValue(QStringLiteral("hora_saida"), QTime::currentTime());
    nota->setValue(QStringLiteral("historico"), QStringLiteral("NF"));
    nota->setValue(QStringLiteral("tipo_planocontas"), QStringLiteral("venda"));
    const auto& p = Sistema_Global().PDadosParametros;
    // Without loaded parameters the series becomes "0". That is not blank, so CamposObrigatorios
    // accepts it.
    nota->setValue(QStringLiteral("serie"), QString::number(p ? p->F_nf_serie : 0));
    nota->setValue(QStringLiteral("forma_pagamento"), 0);
    nota->setValue(QStringLiteral("tipo_frete"), 9);
    nota->setValue(QStringLiteral("numero"), 0);
    nota->setValue(QStringLiteral("status"), QString::fromLatin1(nf20::StatusEdicao));
    // The items are opened under id 0 because the note has no id yet; Salvar gives them the real
    // one once the header is posted.
    abrirItens(dm, 0);
    for (DataSet* ds : {dm.CDS_TMP_Movimentacao_Itens, dm.CDS_Temp_Parcelas, dm.CDS_TMP_Reboque, dm.CDS_TMP_obsfisco,
                        dm.CDS_TMP_obscont})
        TDM_NF_20::Esvaziar(ds);
}

bool CarregarNota(TDM_NF_20& dm, int idMovimentacao)
{
    abrirListas(dm);
    DataSet* nota = dm.CDS_Movimentacao_MP;
    TDM_NF_20::Abrir(nota, kId, idMovimentacao);
    // A missing note stops here, before the items and the working copies are touched, so they
    // still hold what they held earlier. The caller must not show them as belonging to this note.
    if (nota->isEmpty())
        return false;
    abrirItens(dm, idMovimentacao);
    const QVariantMap m{{QStringLiteral("m"), idMovimentacao}};
    const QList<QPair<QString, QString>> reboque{{kId, kId}, {kIdMov, kIdMov}, {QStringLiteral("placa"), QStringLiteral("placa")},
                                                 {QStringLiteral("uf"), QStringLiteral("uf")},
                                                 {QStringLiteral("rntc"), QStringLiteral("rntc")}};
    copiar(QStringLiteral("SELECT id, id_movimentacao, placa, uf, rntc FROM nf_reboque WHERE id_movimentacao = :m ORDER BY id"),
           m, dm.CDS_TMP_Reboque, reboque);
    const QList<QPair<QString, QString>> obs{{kId, kId}, {kIdMov, kIdMov}, {QStringLiteral("campo"), QStringLiteral("campo")},
                                             {QStringLiteral("texto"), QStringLiteral("texto")}};
    copiar(QStringLiteral("SELECT id, id_movimentacao, campo, texto FROM nf_obsfisco WHERE id_movimentacao = :m ORDER BY id"),
           m, dm.CDS_TMP_obsfisco, obs);
    copiar(QStringLiteral("SELECT id, id_movimentacao, campo, texto FROM nf_obscont WHERE id_movimentacao = :m ORDER BY id"),
           m, dm.CDS_TMP_obscont, obs);

    // Two fields have different names on each side: the copy's id_doc and nome_doc come from
    // id_documento and from the joined document name. Both queries below give the same column
    // names, so one list serves them.
    const QList<QPair<QString, QString>> parcelas{{kId, kId},
                                                  {QStringLiteral("numero"), QStringLiteral("numero")},
                                                  {QStringLiteral("vencimento"), QStringLiteral("vencimento")},
                                                  {QStringLiteral("valor"), QStringLiteral("valor")},
                                                  {QStringLiteral("obs"), QStringLiteral("obs")},
                                                  {QStringLiteral("id_doc"), QStringLiteral("id_documento")},
                                                  {QStringLiteral("nome_doc"), QStringLiteral("documento")}};
    // The ids loaded here come from two different tables. Those of the financial title must never
    // reach sincronizar, which would take them for ids of nf_movimentacao_parcelas; Salvar
    // prevents that by testing the same status before writing anything.
    if (EdicaoPermitida(nota->value(QStringLiteral("status")))) {
        // The left join keeps instalments that have no document type; their document name is
        // simply empty.
        copiar(QStringLiteral("SELECT p.id, p.numero, p.vencimento, p.valor, p.obs, p.id_documento, d.nome AS documento "
                              "FROM nf_movimentacao_parcelas p LEFT JOIN documentos d ON d.id = p.id_documento "
                              "WHERE p.id_movimentacao = :m ORDER BY p.numero, p.id"),
               m, dm.CDS_Temp_Parcelas, parcelas);
    } else {
        copiar(QStringLiteral("SELECT p.id, p.numero, p.vencimento, p.valor, p.obs, p.id_documento, d.nome AS documento "
                              "FROM contas_pagar_receber_parcelas p LEFT JOIN documentos d ON d.id = p.id_documento "
                              "WHERE p.id_contas_pagar_receber = :t ORDER BY p.numero, p.id"),
               {{QStringLiteral("t"), nota->value(QStringLiteral("id_contas_pagar_receber")).toInt()}},
               dm.CDS_Temp_Parcelas, parcelas);
    }
    // Nothing is loaded into this copy; it is emptied so that rows from an earlier note do not
    // stay in it.
    TDM_NF_20::Esvaziar(dm.CDS_TMP_Movimentacao_Itens);
    return true;
}

bool EdicaoPermitida(const QVariant& status) { return !nf20::StatusBloqueiaEdicao(status); }

void EncerrarEdicao(TDM_NF_20& dm)
{
    DataSet* itens = dm.CDS_Movimentacao_Itens;
    // The row in edit is cancelled first and the posted but unwritten changes are dropped next.
    // Immediate writing returns only after that, so discarded changes are no longer pending when
    // it does.
    if (itens->active()) {
        if (itens->editing())
            itens->cancel();
        itens->cancelUpdates();
    }
    itens->setApplyOnPost(true, true);
    itens->setApplyOnDelete(true);
}

QString CamposObrigatorios(const DataSet& nota)
{
    QString lista;
    if (vazio(nota.value(QStringLiteral("serie"))))
        lista += QStringLiteral("Serie, ");
    // A NULL or non-numeric party converts to 0 and is reported as missing, as are negative ids.
    if (nota.value(QStringLiteral("id_cliente_fornecedor")).toInt() < 1)
        lista += QStringLiteral("Cliente/Fornecedor, ");
    if (vazio(nota.value(QStringLiteral("data_emissao"))))
        lista += QStringLiteral("Data Emissão, ");
    if (vazio(nota.value(QStringLiteral("data_saida"))))
        lista += QStringLiteral("Data Saida, ");
    if (vazio(nota.value(QStringLiteral("hora_saida"))))
        lista += QStringLiteral("Hora Saida, ");
    if (lista.isEmpty())
        return {};
    return QStringLiteral("Campos (") + lista + QStringLiteral(") devem estar preenchidos antes de salvar!");
}

Resultado Salvar(TDM_NF_20& dm)
{
    Resultado r;
    DataSet* nota = dm.CDS_Movimentacao_MP;
    if (!EdicaoPermitida(nota->value(QStringLiteral("status")))) {
        // The result keeps ok false with an empty message, which tells the caller that nothing was
        // saved and that there is no error to show.
        if (nota->editing())
            nota->cancel();
        return r;
    }
    // Every save checks the required fields, not only the one asked for on closing.
    r.mensagem = CamposObrigatorios(*nota);
    if (!r.mensagem.isEmpty())
        return r;
    DataSet* itens = dm.CDS_Movimentacao_Itens;
    Connection& c = Connection::shared();
    // Declared outside the unit so the id found inside it can be returned. On failure it is not
    // copied to the result, whose id stays 0.
    int id = 0;
    try {
        zel::db::runUnit(c, [&] {
            // The header goes first because a new note gets its id from this post, and the items
            // and other rows need that id.
            if (nota->editing())
                nota->post();
            id = nota->value(kId).toInt();
            // A NULL id converts to 0. Throwing here abandons the unit before any item,
            // instalment, trailer or observation is tied to note 0; the catch below turns it into
            // the user's message and puts this text in detalhe.
            if (id <= 0)
                throw zel::db::DbError(QStringLiteral("nf_movimentacao sem id"));

            if (itens->editing())
                itens->post();
            // Items of a new note do not carry its id yet. If the header received 57, each item
            // holding another value is changed to 57, while items already on 57 are skipped and
            // gain no needless change.
            for (int i = 0; i < itens->recordCount(); ++i) {
                if (itens->valueAt(i, kIdMov).toInt() == id)
                    continue;
                itens->moveTo(i);
                itens->edit();
                itens->setValue(kIdMov, id);
                itens->post();
            }
            // These posts only wait in the dataset, so applying comes after the loop; applied
            // earlier, items would be stored without the note's id.
            itens->applyUpdates();

            // Pairs are table column, then copy field, the reverse of the order used by copiar.
            // The document name is left out because loading reads it again from documentos.
            sincronizar(c, QStringLiteral("nf_movimentacao_parcelas"), id, *dm.CDS_Temp_Parcelas,
                        {{QStringLiteral("numero"), QStringLiteral("numero")},
                         {QStringLiteral("id_documento"), QStringLiteral("id_doc")},
                         {QStringLiteral("obs"), QStringLiteral("obs")},
                         {QStringLiteral("valor"), QStringLiteral("valor")},
                         {QStringLiteral("vencimento"), QStringLiteral("vencimento")}});
            sincronizar(c, QStringLiteral("nf_reboque"), id, *dm.CDS_TMP_Reboque,
                        {{QStringLiteral("placa"), QStringLiteral("placa")},
                         {QStringLiteral("uf"), QStringLiteral("uf")},
                         {QStringLiteral("rntc"), QStringLiteral("rntc")}});
            // The two observation tables have the same columns, so the copy being handled decides
            // the table name.
            for (DataSet* obs : {dm.CDS_TMP_obsfisco, dm.CDS_TMP_obscont})
                sincronizar(c, obs == dm.CDS_TMP_obsfisco ? QStringLiteral("nf_obsfisco") : QStringLiteral("nf_obscont"),
                            id, *obs,
                            {{QStringLiteral("campo"), QStringLiteral("campo")},
                             {QStringLiteral("texto"), QStringLiteral("texto")}});
        });
    } catch (const std::exception& e) {
        r.mensagem = QStringLiteral("Movimentação não foi salva. Verifique os campos!");
        r.detalhe = QString::fromUtf8(e.what());
        return r;
    }
    r.ok = true;
    r.id = id;
    return r;
}

void Finalizar(DataSet& nota, const DataSet& itens)
{
    if (!nota.editing())
        nota.edit();
    // Pairs are header field, then the item field summed into it. The names differ: the header's
    // valor_total_produtos, for instance, comes from valor_merc_liq.
    const std::pair<const char*, const char*> somas[] = {{"valor_total_produtos", "valor_merc_liq"},
                                                          {"valor_ipi", "valor_ipi"},
                                                          {"valor_icms", "valor_icms"},
                                                          {"valor_total_nota", "valor_total"},
                                                          {"valor_frete", "frete"}};
    for (const auto& [cabecalho, item] : somas) {
        double s = 0;
        for (int i = 0; i < itens.recordCount(); ++i)
            s += itens.valueAt(i, QLatin1String(item)).toDouble();
        // Rounding happens once, after the sum: three items of 0.333 give 0.999 and so 1.00, where
        // rounding each first would give 0.99. Without items the header fields become 0. The
        // header stays in edit, and posting it is left to the caller.
        nota.setValue(QLatin1String(cabecalho), TSistema_Global::Arredonda(s, 2));
    }
}

void Recalcular(TDM_NF_20& dm, TImpostosItem* impostos)
{
    DataSet* nota = dm.CDS_Movimentacao_MP;
    DataSet* itens = dm.CDS_Movimentacao_Itens;
    if (!itens->active())
        return;
    // The row being typed is posted first, because the loop moves the cursor and must calculate
    // with the values just entered.
    if (itens->editing())
        itens->post();
    const int idCliente = nota->value(QStringLiteral("id_cliente_fornecedor")).toInt();
    const QString opNota = nota->value(QStringLiteral("id_operacao")).toString();
    for (int i = 0; i < itens->recordCount(); ++i) {
        itens->moveTo(i);
        auto v = [itens](const char* campo) { return itens->value(QLatin1String(campo)); };
        // The header's operation wins over the item's; the item's own is used only when the
        // header's is blank. It is only passed to the calculation, and the item's id_operacao is
        // not changed.
        const QString op = opNota.trimmed().isEmpty() ? v("id_operacao").toString() : opNota;
        // A fresh result for each item keeps figures of the previous one from carrying over.
        TOBJ_CST r;
        CalculaItemNotaSaida(v("id_produto").toString(), v("codigo_produto").toString(), idCliente, v("frete").toDouble(),
                             v("valor_unitario").toDouble(), v("desconto").toDouble(), v("quantidade").toDouble(),
                             QStringLiteral("S"), op, r);
        itens->edit();
        itens->setValue(QStringLiteral("alicota_icms"), r.F_aliquota);
        itens->setValue(QStringLiteral("valor_total"), r.F_totalIten);
        itens->setValue(QStringLiteral("frete"), r.F_vlrFrete);
        itens->setValue(QStringLiteral("desconto"), r.F_desconto);
        // The tax routines read the item itself, so they run after its rate, total, freight and
        // discount are replaced, with the base before the value. Without them, the base and value
        // of the exit calculation are stored.
        if (impostos) {
            impostos->EntrarBaseIcms(*itens);
            impostos->EntrarValorIcms(*itens);
        } else {
            itens->setValue(QStringLiteral("valor_icms"), r.F_valorIcms);
            itens->setValue(QStringLiteral("base_calc_icms"), r.F_bCalcIcms);
        }
        itens->post();
    }
    QVariantMap totais;
    // Totals are taken after the last item is posted, so they sum the new figures.
    CalculaTotaisNotaSaida(*itens, totais);
    if (!nota->editing())
        nota->edit();
    // Totals that have no matching header field are skipped. The header is left in edit, and
    // Salvar posts it.
    for (auto it = totais.cbegin(); it != totais.cend(); ++it)
        if (nota->findField(it.key()))
            nota->setValue(it.key(), it.value());
}

QVariant CfopDoItem(const QVariant& idOperacao, const QString& ufParte, const QString& ufEmpresa)
{
    auto q = zel::db::AbrirConsulta(
        QStringLiteral("SELECT cfop_dentro, cfop_fora, cfop_exterior FROM nf_operacao WHERE id = :id"),
        {{kId, idOperacao.toInt()}});
    if (q->isEmpty())
        return {};
    // Abroad is tested first because "EX" also differs from the company's state and would
    // otherwise get the out-of-state code. With the company in "SP", "EX" gives cfop_exterior,
    // "RJ" gives cfop_fora and "SP" gives cfop_dentro. The comparison is exact, so an empty state
    // counts as another state.
    if (ufParte == QLatin1String("EX"))
        return q->value(QStringLiteral("cfop_exterior"));
    if (ufParte != ufEmpresa)
        return q->value(QStringLiteral("cfop_fora"));
    return q->value(QStringLiteral("cfop_dentro"));
}

QString VerificaPautaPisCofins(int idCliente, const QString& cstPis, const QString& cstCofins)
{
    // The party is looked up only when one is chosen and at least one CST is "03"; otherwise the
    // operation is accepted without a query.
    if (idCliente <= 0 || (cstPis != QLatin1String("03") && cstCofins != QLatin1String("03")))
        return {};
    const QString pauta = Query::scalar(QStringLiteral("SELECT pis_cofins_pauta FROM clientes_fornecedores_colaboradores "
                                                       "WHERE id = :id"),
                                        {{kId, idCliente}})
                              .toString();
    // Only the exact text "Sim" accepts; a NULL or any other value leads to the refusal.
    if (pauta == QLatin1String("Sim"))
        return {};
    return QStringLiteral("Tributação do PIS/COFINS por PAUTA, não deve ser aplicada ao cliente.");
}

bool PrecoDaTabela(DataSet& item)
{
    const int tabela = item.value(QStringLiteral("id_tabelapreco")).toInt();
    const int produto = item.value(QStringLiteral("id_produto")).toInt();
    // A unit value other than 0 is kept, so a price already typed is not overwritten by the table.
    if (tabela <= 0 || produto <= 0 || item.value(QStringLiteral("valor_unitario")).toDouble() != 0)
        return false;
    const QVariant preco = TDM_NF_20::TabelaPrecoItem(produto, tabela);
    if (preco.isNull() || !preco.isValid())
        return false;
    // The item is neither put in edit nor posted here; both stay with the caller.
    item.setValue(QStringLiteral("valor_unitario"), preco.toDouble());
    return true;
}

QString ValidaValorUnitario(const DataSet& item)
{
    // Zero passes, and so does an empty value, which converts to 0; PrecoDaTabela relies on 0 to
    // mean that no price was given yet.
    return item.value(QStringLiteral("valor_unitario")).toDouble() < 0 ? QStringLiteral("Valor unitário inválido.")
                                                                        : QString();
}

QString ValidaDesconto(const DataSet& item)
{
    return item.value(QStringLiteral("desconto")).toDouble() < 0
               ? QStringLiteral("Valor do desconto não deve ser menor que zero.")
               : QString();
}

void GravarItem(DataSet& itens)
{
    if (!itens.editing())
        itens.edit();
    auto op = zel::db::AbrirConsulta(
        QStringLiteral("SELECT id_cst_ipi, id_cst_pis, id_cst_cofins FROM nf_operacao WHERE id = :id"),
        {{kId, itens.value(QStringLiteral("id_operacao")).toInt()}});
    // When the operation is not found, the item keeps the CSTs it had.
    if (!op->isEmpty()) {
        itens.setValue(QStringLiteral("cst_ipi"), op->value(QStringLiteral("id_cst_ipi")));
        itens.setValue(QStringLiteral("cst_pis"), op->value(QStringLiteral("id_cst_pis")));
        itens.setValue(QStringLiteral("cst_cofins"), op->value(QStringLiteral("id_cst_cofins")));
    }
    // While the editor is open this post only waits in the dataset; the item reaches the database
    // when Salvar applies the updates.
    itens.post();
}

} // namespace nota_fiscal
