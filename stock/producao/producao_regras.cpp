/*
 * Turns the actions of the production screens into filters, button states and database changes. An
 * order is edited as a header plus item rows in memory, and SalvarOrdemProducao writes both in one
 * unit. An item goes from status 0 to 1 when started, to 2 when finished and to 3 when cancelled,
 * through mudarStatus, which refuses a stale state. Finishing also takes the materials out of
 * stock and enters the product. The item actions use the item held in the detail datasets, so
 * AbrirDetalhes has to come first.
 */
#include "stock/producao/producao_regras.h"

#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"
#include "platform/text/texto.h"
#include "stock/dm_estoque.h"
#include "stock/producao/dm_mrp_mec.h"

#include <QSet>
#include <cmath>
#include <optional>
#include <stdexcept>

using zel::db::DataSet;
using zel::db::Query;

namespace producao {

namespace {

zel::ui::Dialogs& dlg() { return zel::ui::Dialogs::instance(); }

zel::db::Connection& con() { return zel::db::Connection::shared(); }

// Quantities compared as fixed-point values with four decimals.
qint64 fixo4(const QVariant& v) { return qint64(std::llround(v.toDouble() * 10000.0)); }

// Parses both ends even when the first is bad, and succeeds only if both are real dates. It does
// not compare them with each other.
bool datasValidas(const QString& d1, const QString& d2, QDate& a, QDate& b)
{
    a = estoque::LerData(d1);
    b = estoque::LerData(d2);
    return a.isValid() && b.isValid();
}

// Tries the plain Brazilian number format first and the one with thousands separators second. Text
// that fits neither gives an empty optional, which callers can tell apart from a typed zero.
std::optional<double> lerQuantidade(const QString& texto)
{
    const QString t = texto.trimmed();
    if (auto v = zel::texto::LerDouble(t, zel::texto::FormatoNumero::Brasileiro()))
        return v;
    return zel::texto::LerDouble(t, zel::texto::FormatoNumero::BrasileiroComMilhar());
}

// If several types are marked primary, the lowest id is taken, so the choice stays the same from
// call to call.
int tipoPrimario(const char* tipo)
{
    return Query::scalar(QStringLiteral("SELECT id FROM estoque_tipo WHERE tipo = :tipo AND pri = 's' ORDER BY id LIMIT 1"),
                         {{QStringLiteral("tipo"), QLatin1String(tipo)}})
        .toInt();
}

void reabrirComParametro(DataSet& ds, const QString& nome, const QVariant& valor)
{
    // A row left in edit is dropped first: the rows about to be loaded belong to another parameter
    // value, or must show what is now stored.
    ds.cancel();
    ds.close();
    ds.setParam(nome, valor);
    ds.open();
}

} // namespace

// Builds the where clause with named parameters, so typed values do not become part of the SQL
// text. With client and ID ticked the result is " where id_cliente = :f_cliente and id_orcamento =
// :f_id". The first criterion that fails returns at once with its message and without setting
// F_Retorno.
TFiltro_SQL MontarFiltroOProducao(const CriteriosOProducao& c)
{
    TFiltro_SQL f;
    QStringList cond;
    if (c.prazo) {
        QDate a, b;
        if (!datasValidas(c.data1, c.data2, a, b)) {
            f.mensagem = QStringLiteral("Prazo de Entrega é inválido");
            return f;
        }
        // Both ends are included: a range from the 1st to the 31st also finds orders due on those
        // two days.
        cond << QStringLiteral("prazo_entrega >= :f_prazo1 and prazo_entrega <= :f_prazo2");
        f.parametros.insert(QStringLiteral("f_prazo1"), a);
        f.parametros.insert(QStringLiteral("f_prazo2"), b);
    }
    if (c.cliente) {
        // The name is what the user sees, so an empty name counts as no client chosen, whatever
        // idCliente still holds.
        if (c.nomeCliente.isEmpty()) {
            f.mensagem = QStringLiteral("Preencha o campo Cliente para filtrar");
            return f;
        }
        cond << QStringLiteral("id_cliente = :f_cliente");
        f.parametros.insert(QStringLiteral("f_cliente"), c.idCliente);
    }
    if (c.vendedor) {
        if (c.nomeVendedor.isEmpty()) {
            f.mensagem = QStringLiteral("Preencha o campo Vendedor para filtrar");
            return f;
        }
        cond << QStringLiteral("id_vendedor = :f_vendedor");
        f.parametros.insert(QStringLiteral("f_vendedor"), c.idVendedor);
    }
    if (c.id) {
        if (c.textoId.trimmed().isEmpty()) {
            f.mensagem = QStringLiteral("Preencha o campo ID para filtrar");
            return f;
        }
        cond << QStringLiteral("id_orcamento = :f_id");
        f.parametros.insert(QStringLiteral("f_id"), c.textoId.trimmed());
    }
    // Without criteria the filter stays empty and the call still succeeds, which lists the orders
    // unrestricted.
    if (!cond.isEmpty())
        f.F_sql_filtro = QStringLiteral(" where ") + cond.join(QStringLiteral(" and "));
    f.F_Retorno = true;
    return f;
}

// Works like MontarFiltroOProducao, but its text starts with " and ", so it has to be added to a
// query that already has a where clause. The conditions also expect that query to name the item
// table i.
TFiltro_SQL MontarFiltroListaProducao(const CriteriosListaProducao& c)
{
    TFiltro_SQL f;
    QStringList cond;
    if (c.prazo) {
        QDate a, b;
        if (!datasValidas(c.data1, c.data2, a, b)) {
            f.mensagem = QStringLiteral("Prazo de Entrega é inválido");
            return f;
        }
        cond << QStringLiteral("i.data_entrega >= :f_entrega1 and i.data_entrega <= :f_entrega2");
        f.parametros.insert(QStringLiteral("f_entrega1"), a);
        f.parametros.insert(QStringLiteral("f_entrega2"), b);
    }
    if (c.produto) {
        if (c.nomeProduto.isEmpty()) {
            f.mensagem = QStringLiteral("Preencha o campo Produto para filtrar");
            return f;
        }
        cond << QStringLiteral(" (i.id_produto = :f_produto )");
        f.parametros.insert(QStringLiteral("f_produto"), c.idProduto);
    }
    if (!cond.isEmpty())
        f.F_sql_filtro = QStringLiteral(" and ") + cond.join(QStringLiteral(" and "));
    f.F_Retorno = true;
    return f;
}

// Statuses 2, 3 and 4 lock the order; any other value, an empty one included, keeps the defaults
// of EstadoEditor. Status 2 offers both finishing and details, 4 shows the finish button disabled
// but allows details, and 3 hides the finish button and disables details.
EstadoEditor EstadoDoEditor(const QString& status)
{
    EstadoEditor e;
    if (status != QLatin1String("2") && status != QLatin1String("3") && status != QLatin1String("4"))
        return e;
    e.editavel = false;
    e.finalizarVisivel = true;
    e.finalizarHabilitado = true;
    if (status == QLatin1String("4")) {
        e.finalizarHabilitado = false;
        e.detalhesHabilitado = true;
    } else if (status == QLatin1String("3")) {
        e.detalhesHabilitado = false;
        e.finalizarVisivel = false;
    } else {
        e.detalhesHabilitado = true;
    }
    return e;
}

// Returns the names of the missing parts, and an empty string when the order may be saved. With no
// client and no items the result is "Cliente, Itens, ".
QString CamposFaltandoOrdem(int idCliente, int quantidadeItens)
{
    QString l;
    if (idCliente <= 0)
        l += QStringLiteral("Cliente, ");
    if (quantidadeItens <= 0)
        l += QStringLiteral("Itens, ");
    return l;
}

QString MensagemCampos(const QString& lista)
{
    return QStringLiteral("Campos ") + lista + QStringLiteral(" devem estar preenchidos antes de salvar!");
}

QString MensagemCamposParenteses(const QString& lista)
{
    return QStringLiteral("Campos (") + lista + QStringLiteral(") devem estar preenchidos antes de salvar!");
}

// Sums the buffer rather than the stored items, so unsaved changes count. With products of 100, a
// surcharge of 10 and a discount of 5, the order total becomes 10 + 100 - 5 = 105.
void RecalcularTotais(TDM_MRP_Mec& dm)
{
    DataSet& o = *dm.CDS_Mec_OProducao;
    // setValue needs a row in edit or insert state, and this can be called on an order that is
    // just being browsed.
    if (!o.editing())
        o.edit();
    const double produtos = dm.CDS_Tmp_Orcamento_Itens->sum(QStringLiteral("Total"));
    o.setValue(QStringLiteral("total_produto"), produtos);
    o.setValue(QStringLiteral("total_orcamento"), o.field(QStringLiteral("acrescimo_orcamento")).asFloat() + produtos -
                                                      o.field(QStringLiteral("desconto_orcamento")).asFloat());
}

// Saves the header first, because the items need its key, and then makes the stored items match
// the buffer. It returns the order's id. With gravarItens false the stored items are left as they
// are, though the totals are still computed from the buffer.
int SalvarOrdemProducao(TDM_MRP_Mec& dm, bool gravarItens)
{
    DataSet& o = *dm.CDS_Mec_OProducao;
    DataSet& buffer = *dm.CDS_Tmp_Orcamento_Itens;
    DataSet& itens = *dm.CDS_Mec_OProducao_Itens;
    int idOrdem = 0;
    zel::db::runUnit(con(), [&] {
        RecalcularTotais(dm);
        if (o.field(QStringLiteral("temp")).isNull())
            o.setValue(QStringLiteral("temp"), QString());
        // The key of a new order comes back from its own insert (never the table's highest).
        auto anterior = o.afterPost;
        // The handler is swapped for this one post and put back on both paths. It captures a local
        // variable by reference, so leaving it installed would make a later post write to a
        // variable that no longer exists.
        o.afterPost = [&idOrdem](DataSet& d) { idOrdem = d.value(QStringLiteral("id_orcamento")).toInt(); };
        try {
            o.post();
        } catch (...) {
            o.afterPost = anterior;
            throw;
        }
        o.afterPost = anterior;
        // Without a key the items could not be tied to the order, so the exception ends the unit
        // here.
        if (idOrdem <= 0)
            throw zel::db::DbError(QStringLiteral("Não foi possível obter o número da Ordem de Produção."));
        if (!gravarItens)
            return;

        // Two rows of the editor with one lot would be refused by the table's unique lot.
        QSet<QString> lotes;
        // Blank lots are skipped by the test, so several rows without a lot do not count as
        // duplicates.
        for (int r = 0; r < buffer.recordCount(); ++r) {
            const QString l = buffer.valueAt(r, QStringLiteral("lote")).toString().trimmed();
            if (!l.isEmpty() && lotes.contains(l))
                throw zel::db::DbError(QStringLiteral("Já existe item de produção com o lote especificado. Favor verificar."));
            lotes.insert(l);
        }

        // Loads what is stored under this order, to be compared with the buffer. For a new order
        // this gives no rows, and the buffer rows are then appended.
        reabrirComParametro(itens, QStringLiteral("id"), idOrdem);
        QSet<int> noBuffer;
        for (int r = 0; r < buffer.recordCount(); ++r) {
            const QVariant id = buffer.valueAt(r, QStringLiteral("id"));
            // A null or non-positive id marks a row that was added in the editor and has not been
            // stored yet.
            if (!id.isNull() && id.toInt() > 0)
                noBuffer.insert(id.toInt());
        }
        // Ids are collected first and deleted afterwards, so the dataset is not changed while it
        // is being walked. If the buffer holds ids 5 and 8 plus a new row, and 5, 6 and 8 are
        // stored, then 6 is deleted, 5 and 8 are updated and the new row is appended.
        QList<int> remover;
        for (int r = 0; r < itens.recordCount(); ++r) {
            const int id = itens.valueAt(r, QStringLiteral("id")).toInt();
            if (!noBuffer.contains(id))
                remover << id;
        }
        // Deletion comes before the writes below because lots are unique in the table: a new row
        // may reuse the lot of a removed one.
        for (int id : remover)
            Query::execute(QStringLiteral("DELETE FROM mrp_mec_oproducao_itens WHERE id = :id AND id_orcamento = :ordem"),
                           {{QStringLiteral("id"), id}, {QStringLiteral("ordem"), idOrdem}});
        // The deletes went straight to the database, so the dataset still shows those rows until
        // it is reopened.
        if (!remover.isEmpty())
            reabrirComParametro(itens, QStringLiteral("id"), idOrdem);

        for (int r = 0; r < buffer.recordCount(); ++r) {
            const QVariant id = buffer.valueAt(r, QStringLiteral("id"));
            // A buffer row whose id is no longer stored fails the locate and is inserted again
            // instead of being lost.
            if (!id.isNull() && id.toInt() > 0 && itens.locate(QStringLiteral("id"), id.toInt()))
                itens.edit();
            else
                itens.append();
            // The two sides name their columns differently, as with "Total" and total_produto.
            // Buffer names are read as UTF-8 because of the accent in "Valor Unitário".
            auto copia = [&](const char* para, const char* de) {
                itens.setValue(QLatin1String(para), buffer.valueAt(r, QString::fromUtf8(de)));
            };
            itens.setValue(QStringLiteral("id_orcamento"), idOrdem);
            copia("id_produto", "id_produto");
            copia("valor_unitario", "Valor Unitário");
            copia("quantidade", "Quantidade");
            copia("data_entrega", "data_entrega");
            copia("total_produto", "Total");
            copia("id_tabela_preco", "id_tabelapreco");
            copia("status", "status");
            copia("lote", "lote");
            copia("data_vencimento", "data_vencimento");
            itens.post();
        }
    });
    return idOrdem;
}

// Checks and posts the current buffer row; the database is written later by SalvarOrdemProducao.
// On a refusal the row stays in edit with its values, so the user can correct it.
bool SalvarItemOrdem(TDM_MRP_Mec& dm, const QDate& hoje)
{
    DataSet& b = *dm.CDS_Tmp_Orcamento_Itens;
    if (!b.editing())
        b.edit();
    QString l;
    if (b.field(QStringLiteral("id_produto")).asInteger() <= 0)
        l += QStringLiteral("Código do Produto, ");
    if (b.field(QStringLiteral("Quantidade")).isNull())
        l += QStringLiteral("Quantidade, ");
    if (!l.isEmpty()) {
        dlg().plain(MensagemCampos(l));
        return false;
    }
    // Status 0 is the one state from which InicializarItem can start production.
    b.setValue(QStringLiteral("status"), QStringLiteral("0"));
    QString lote = b.field(QStringLiteral("lote")).asString().trimmed();
    if (lote.isEmpty()) {
        // The new lot is also written to the row, and it then goes through the same duplicate
        // check as a typed one.
        lote = dm.NovoLote(hoje);
        b.setValue(QStringLiteral("lote"), lote);
    }
    // SalvarOrdemProducao compares the lots of the buffer rows with each other once more before it
    // writes them.
    if (dm.ExisteRegistro(lote, b.field(QStringLiteral("id")).asInteger())) {
        dlg().warning(QStringLiteral("Já existe item de produção com o lote especificado. Favor verificar."));
        return false;
    }
    b.post();
    return true;
}

// An item in status 0 can be started, and one in status 1 can be cancelled, finished or have its
// pages used. Other statuses keep the defaults of BotoesItem.
BotoesItem BotoesDoItem(const QString& status)
{
    BotoesItem b;
    if (status == QLatin1String("0")) {
        b.inicializar = true;
    } else if (status == QLatin1String("1")) {
        b.cancelar = b.finalizar = b.paginas = true;
    }
    return b;
}

// These pairs match the status conditions in AplicarAcaoSetor: start from 0, finish from 1, cancel
// from either.
BotoesSetor BotoesDoSetor(const QString& status)
{
    BotoesSetor b;
    if (status == QLatin1String("0")) {
        b.iniciar = b.cancelar = true;
    } else if (status == QLatin1String("1")) {
        b.finalizar = b.cancelar = true;
    }
    return b;
}

// All three datasets receive the item's id, although the materials call their parameter
// id_item_producao. Pending edits in them are discarded, so read typed values before calling this.
void AbrirDetalhes(TDM_MRP_Mec& dm, int idItem)
{
    reabrirComParametro(*dm.CDS_DetalhesProducao, QStringLiteral("id"), idItem);
    reabrirComParametro(*dm.CDS_DetalhesMateriaPrima, QStringLiteral("id_item_producao"), idItem);
    reabrirComParametro(*dm.CDS_DetalhesSetores, QStringLiteral("id"), idItem);
}

namespace {

// Stops an action when the detail has no valid item, before a statement runs with id 0.
int itemAtual(TDM_MRP_Mec& dm)
{
    const int id = dm.CDS_DetalhesProducao->field(QStringLiteral("id")).asInteger();
    if (id <= 0)
        throw zel::db::DbError(QStringLiteral("Item de produção não encontrado."));
    return id;
}

// The expiry typed in the detail, stored with the item's next change.
QVariant vencimentoDigitado(TDM_MRP_Mec& dm)
{
    const QVariant v = dm.CDS_DetalhesProducao->value(QStringLiteral("data_vencimento"));
    // A null is given the QDateTime type, so that it is still bound as an empty date-time and
    // clears the stored expiry.
    return v.isNull() ? QVariant(QMetaType::fromType<QDateTime>()) : v;
}

// Moves the item from one status to another; refused when another station changed it first.
void mudarStatus(int id, const QString& de, const QString& para, const QString& extra, QVariantMap params)
{
    // The status test and the change are one statement. If two stations start the same item, the
    // second finds status 1 instead of 0, changes no row and gets the exception, which also ends
    // the surrounding unit. The texts de and extra are joined into the SQL, so they must be fixed
    // text from the code; values belong in params.
    params.insert(QStringLiteral("id"), id);
    params.insert(QStringLiteral("para"), para);
    const int n = Query::execute(QStringLiteral("UPDATE mrp_mec_oproducao_itens SET status = :para") + extra +
                                     QStringLiteral(" WHERE id = :id AND status IN (") + de + QStringLiteral(")"),
                                 params);
    if (n != 1)
        throw zel::db::DbError(QStringLiteral("O item de produção foi alterado por outro usuário. Atualize e tente novamente."));
}

} // namespace

void InicializarItem(TDM_MRP_Mec& dm, const QDate& hoje)
{
    const int id = itemAtual(dm);
    // Read before AbrirDetalhes, which would discard an expiry that was typed but not yet stored.
    const QVariant venc = vencimentoDigitado(dm);
    zel::db::runUnit(con(), [&] {
        // The status changes first, so a stale item is refused before InicializaProducao does its
        // work.
        mudarStatus(id, QStringLiteral("'0'"), QStringLiteral("1"),
                    QStringLiteral(", data_inicio = :hoje, data_vencimento = :venc"),
                    {{QStringLiteral("hoje"), hoje}, {QStringLiteral("venc"), venc}});
        dm.InicializaProducao(id);
    });
    AbrirDetalhes(dm, id);
}

// Accepts items in status 0 or 1 and moves them to 3. It returns false, with nothing written,
// unless the user answers yes.
bool CancelarItem(TDM_MRP_Mec& dm)
{
    const int id = itemAtual(dm);
    if (dlg().confirm(QStringLiteral("Você tem certeza que deseja cancelar esta produção?"),
                      QStringLiteral("Confirmação de Cancelamento")) != zel::ui::BtnYes)
        return false;
    const QVariant venc = vencimentoDigitado(dm);
    zel::db::runUnit(con(), [&] {
        mudarStatus(id, QStringLiteral("'0','1'"), QStringLiteral("3"), QStringLiteral(", data_vencimento = :venc"),
                    {{QStringLiteral("venc"), venc}});
        dm.FinalizaProducao(id);
    });
    AbrirDetalhes(dm, id);
    return true;
}

// Asks its questions, then in one unit closes the item, applies the answers, moves the stock and
// finishes the production. It returns false if the user backs out of a question, and throws if the
// item is missing or no longer in status 1.
bool FinalizarItem(TDM_MRP_Mec& dm, const QDate& hoje)
{
    const int id = itemAtual(dm);
    DataSet& mp = *dm.CDS_DetalhesMateriaPrima;
    DataSet& st = *dm.CDS_DetalhesSetores;
    const int yncancel = zel::ui::BtnYes | zel::ui::BtnNo | zel::ui::BtnCancel;

    // The questions come first: nothing is written until every answer is known.
    bool ajustarMateriais = false;
    for (int r = 0; r < mp.recordCount(); ++r) {
        // Looks at the standard materials, marked S; those added by hand are marked N and have no
        // standard quantity. Comparing in ten-thousandths keeps binary rounding from raising the
        // question: 0.1 + 0.2 and 0.3 both become 3000.
        if (mp.valueAt(r, QStringLiteral("original")).toString() == QLatin1String("S") &&
            fixo4(mp.valueAt(r, QStringLiteral("quantidade"))) < fixo4(mp.valueAt(r, QStringLiteral("quantidade_original")))) {
            const int resp = dlg().confirm(
                QStringLiteral("Existem materias primas com quantidade usada menor que a quantidade padrão. "
                               "Deseja alterar a quantidade usada para igual a padrão?"),
                QStringLiteral("Confirmação de Baixa"), yncancel);
            // No goes on with the quantities as they are; cancelling or closing the question
            // abandons the whole finish.
            if (resp != zel::ui::BtnYes && resp != zel::ui::BtnNo)
                return false;
            ajustarMateriais = resp == zel::ui::BtnYes;
            // One short material is enough, since the answer applies to all of them.
            break;
        }
    }
    bool fecharSetores = false;
    for (int r = 0; r < st.recordCount(); ++r) {
        const QString s = st.valueAt(r, QStringLiteral("status")).toString();
        // Status 0 is a sector not started and 1 one under way. Sectors in status 2 or 3 are
        // closed and raise no question.
        if (s == QLatin1String("0") || s == QLatin1String("1")) {
            const int resp = dlg().confirm(
                QStringLiteral("Existem setores de produção que não foram finalizados. Deseja finalizar todos?"),
                QStringLiteral("Confirmação"), yncancel);
            if (resp != zel::ui::BtnYes && resp != zel::ui::BtnNo)
                return false;
            fecharSetores = resp == zel::ui::BtnYes;
            break;
        }
    }
    const int tipoSaida = tipoPrimario("Saida");
    const int tipoEntrada = tipoPrimario("Entrada");
    const QVariant venc = vencimentoDigitado(dm);
    TDM_Estoque& estoque = DM_Estoque();

    zel::db::runUnit(con(), [&] {
        // The item first: its row stays locked to the end, so two stations never finish it twice.
        Query item;
        item.prepare(QStringLiteral("SELECT id_produto, quantidade, lote, status FROM mrp_mec_oproducao_itens "
                                    "WHERE id = :id FOR UPDATE"));
        item.bind(QStringLiteral("id"), id);
        item.exec();
        if (!item.next())
            throw zel::db::DbError(QStringLiteral("Item de produção não encontrado."));
        // Product, quantity and lot come from the locked row and not from the screen, so the stock
        // movements match what is stored.
        const int produto = item.value(QStringLiteral("id_produto")).toInt();
        const double quantidadeItem = item.value(QStringLiteral("quantidade")).toDouble();
        const QString lote = item.value(QStringLiteral("lote")).toString();
        mudarStatus(id, QStringLiteral("'1'"), QStringLiteral("2"),
                    QStringLiteral(", data_fim = :hoje, data_vencimento = :venc"),
                    {{QStringLiteral("hoje"), hoje}, {QStringLiteral("venc"), venc}});

        // Runs before the materials are read below, so the raised quantities are the ones taken
        // out of stock and costed.
        if (ajustarMateriais)
            Query::execute(QStringLiteral("UPDATE mrp_mec_materia_prima SET quantidade = quantidade_original "
                                          "WHERE id_item_producao = :id AND original = 'S' AND quantidade < quantidade_original"),
                           {{QStringLiteral("id"), id}});
        if (fecharSetores) {
            // A sector that was not started gets today as both start and end; one under way keeps
            // its start date and gets just the end.
            Query::execute(QStringLiteral("UPDATE mrp_mec_setores SET data_inicio = :hoje1, data_fim = :hoje2, status = '2' "
                                          "WHERE id_item_producao = :id AND status = '0'"),
                           {{QStringLiteral("id"), id}, {QStringLiteral("hoje1"), hoje}, {QStringLiteral("hoje2"), hoje}});
            Query::execute(QStringLiteral("UPDATE mrp_mec_setores SET data_fim = :hoje, status = '2' "
                                          "WHERE id_item_producao = :id AND status = '1'"),
                           {{QStringLiteral("id"), id}, {QStringLiteral("hoje"), hoje}});
        }

        Query materiais;
        materiais.prepare(QStringLiteral("SELECT id_materiaprima, quantidade FROM mrp_mec_materia_prima "
                                         "WHERE id_item_producao = :id ORDER BY id"));
        materiais.bind(QStringLiteral("id"), id);
        materiais.exec();
        // The rows are copied out before the loop, so the query has been read to its end when the
        // stock movements begin.
        QList<QPair<int, double>> linhas;
        while (materiais.next())
            linhas.append({materiais.value(0).toInt(), materiais.value(1).toDouble()});
        // The product's value is what its materials cost: each row's quantity times its last
        // purchase cost, summed, spread over the quantity made.
        double custoTotal = 0;
        // With 2 units at 10 and 3 units at 5, custoTotal becomes 20 + 15 = 35. If 7 products were
        // made, each one enters the stock at 35 / 7 = 5.
        for (const auto& [material, quantidade] : linhas) {
            const double custo = estoque.GetPrecoCustoUltimaEntrada(material);
            // An outgoing movement: the quantity is the third argument and the cost the fifth. The
            // entry of the product below uses the second and the fourth, and passes the lot one
            // position earlier.
            estoque.MovimentarEstoque(material, 0, quantidade, 0, custo, 0, 0, tipoSaida, QStringLiteral("M"), QString(),
                                      lote, QDateTime(), QDateTime(), 0, false);
            custoTotal += quantidade * custo;
        }
        // A quantity of zero would divide by zero, so the unit value is then 0.
        const double unitario = quantidadeItem > 0 ? custoTotal / quantidadeItem : 0.0;
        estoque.MovimentarEstoque(produto, quantidadeItem, 0, unitario, 0, 0, 0, tipoEntrada, QStringLiteral("A"), lote,
                                  QString(), QDateTime(), QDateTime(), 0, false);
        dm.FinalizaProducao(id);
    });
    AbrirDetalhes(dm, id);
    return true;
}

// Changes the selected sector, and does nothing if none is selected. The status condition in the
// SQL protects against an outdated screen: a sector in another status is left alone without an
// exception, and the refresh shows its stored state.
void AplicarAcaoSetor(TDM_MRP_Mec& dm, AcaoSetor acao, const QDate& hoje)
{
    DataSet& st = *dm.CDS_DetalhesSetores;
    const int id = st.field(QStringLiteral("id")).asInteger();
    if (id <= 0)
        return;
    QString sql;
    switch (acao) {
    case AcaoSetor::Iniciar:
        sql = QStringLiteral("UPDATE mrp_mec_setores SET data_inicio = :hoje, status = '1' WHERE id = :id AND status = '0'");
        break;
    case AcaoSetor::Finalizar:
        sql = QStringLiteral("UPDATE mrp_mec_setores SET data_fim = :hoje, status = '2' WHERE id = :id AND status = '1'");
        break;
    case AcaoSetor::Cancelar:
        sql = QStringLiteral("UPDATE mrp_mec_setores SET status = '3' WHERE id = :id AND status IN ('0', '1')");
        break;
    }
    QVariantMap p{{QStringLiteral("id"), id}};
    // The cancel statement has no :hoje, so the date is bound just for the two statements that use
    // it.
    if (acao != AcaoSetor::Cancelar)
        p.insert(QStringLiteral("hoje"), hoje);
    zel::db::runUnit(con(), [&] { Query::execute(sql, p); }, zel::db::UnitKind::SingleStatement);
    st.refresh();
    // The refresh may move the cursor, so the same sector is selected again.
    st.locate(QStringLiteral("id"), id);
}

// Unreadable text is answered with a warning and false, before the unit starts. The calculation
// itself is left to MovimentaMateriaPrima, which runs inside the unit.
bool BaixaIndividual(TDM_MRP_Mec& dm, const QString& textoQuantidade)
{
    const std::optional<double> q = lerQuantidade(textoQuantidade);
    if (!q) {
        dlg().warning(MensagemCamposParenteses(QStringLiteral("Quantidade baixa")));
        return false;
    }
    DataSet& mp = *dm.CDS_DetalhesMateriaPrima;
    // Taken before the movement, so the same material can be found again after the refresh.
    const int id = mp.field(QStringLiteral("id")).asInteger();
    zel::db::runUnit(con(), [&] { dm.MovimentaMateriaPrima(id, *q); });
    mp.refresh();
    mp.locate(QStringLiteral("id"), id);
    return true;
}

// Stores a material added by hand to the current item. The text is tested for being blank, while
// the quantity posted is the one already in the dataset row.
bool SalvarMaterialAdicional(TDM_MRP_Mec& dm, const QString& textoQuantidade)
{
    DataSet& mp = *dm.CDS_DetalhesMateriaPrima;
    if (!mp.editing())
        mp.edit();
    QString l;
    if (mp.field(QStringLiteral("id_materiaprima")).asInteger() <= 0)
        l += QStringLiteral("Materia Prima, ");
    if (textoQuantidade.trimmed().isEmpty())
        l += QStringLiteral("Quantidade");
    if (!l.isEmpty()) {
        dlg().warning(MensagemCamposParenteses(l));
        return false;
    }
    // The mark N keeps this row out of the shortage question and the quantity adjustment in
    // FinalizarItem, but its stock is still taken out and its cost counted.
    mp.setValue(QStringLiteral("original"), QStringLiteral("N"));
    mp.setValue(QStringLiteral("quantidade_original"), 0);
    mp.setValue(QStringLiteral("id_item_producao"), itemAtual(dm));
    zel::db::runUnit(con(), [&] { mp.post(); });
    return true;
}

// Stores a sector added by hand to the current item; a name made of blanks is refused and the row
// stays in edit.
bool SalvarSetorAdicional(TDM_MRP_Mec& dm)
{
    DataSet& st = *dm.CDS_DetalhesSetores;
    if (!st.editing())
        st.edit();
    if (st.field(QStringLiteral("setor")).asString().trimmed().isEmpty()) {
        dlg().warning(MensagemCamposParenteses(QStringLiteral("Setor")));
        return false;
    }
    st.setValue(QStringLiteral("original"), QStringLiteral("N"));
    // Begins as not started, so AplicarAcaoSetor can start it and FinalizarItem counts it among
    // the open sectors.
    st.setValue(QStringLiteral("status"), QStringLiteral("0"));
    st.setValue(QStringLiteral("id_item_producao"), itemAtual(dm));
    zel::db::runUnit(con(), [&] { st.post(); });
    return true;
}

} // namespace producao
