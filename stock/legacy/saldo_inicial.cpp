/*
 * Keeps opening balance documents: numbering, header, items and their effect on stock. A document
 * is addressed by establishment and number, and the movement kind is fixed in the shared key map.
 * An item is expected to pass ValidarItemSaldo, which also completes it, before GravarItemSaldo
 * posts the stock entry and inserts the row. Deleting goes the other way: an exit is posted for
 * the item before its row is removed, and the header goes last. Writes run in units of work on the
 * shared connection.
 */
#include "stock/legacy/saldo_inicial.h"

#include "stock/dm_estoque.h"

#include <cmath>

using zel::db::Query;

namespace estoque::legado {

namespace {

zel::db::Connection& conexao() { return zel::db::Connection::shared(); }

// std::round takes halves away from zero. For example 3.3333 becomes 333.33, then 333, then 3.33.
double arred2(double v) { return std::round(v * 100.0) / 100.0; }

// An invalid date becomes a null that still carries its type, so the column receives NULL.
QVariant dataOuNulo(const QDateTime& d) { return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDateTime>()); }

// The key names must match the :mov, :estab and :reg placeholders of the statements below. Callers
// that need more values insert them into the returned map.
QVariantMap chave(int estab, int registro)
{
    return {{QStringLiteral("mov"), kMovimentoSaldo}, {QStringLiteral("estab"), estab}, {QStringLiteral("reg"), registro}};
}

} // namespace

// MAX without GROUP BY yields a row even for a pair with no counter, so the answer is then 0 + 1 =
// 1. Nothing is reserved: another station may take the suggested number before
// verifica_ultimo_movimento is called.
int sugere_ultimo_movimento(int estab, int movimento)
{
    return Query::scalar(QStringLiteral("SELECT COALESCE(MAX(ULT_REGISTRO), 0) + 1 FROM ESNUMMOV "
                                        "WHERE COD_ESTAB = :e AND MOVIMENTO = :m"),
                         {{QStringLiteral("e"), estab}, {QStringLiteral("m"), movimento}})
        .toInt();
}

int verifica_ultimo_movimento(int estab, int movimento)
{
    // One statement: the row is created at 1 or advanced, and its new value read back from the
    // statement itself, so two stations never reserve the same number.
    QVariant id;
    // LAST_INSERT_ID(expr) makes the computed value the statement's insert id, which arrives in
    // id. With 7 stored, the update writes 8 and 8 is returned; a new pair is created at 1. The
    // update branch depends on a unique key over COD_ESTAB and MOVIMENTO, without which each call
    // would add a row.
    zel::db::runUnit(conexao(), [&] {
        Query::executePrepared(
            QStringLiteral("INSERT INTO ESNUMMOV (COD_ESTAB, MOVIMENTO, ULT_REGISTRO) VALUES (?, ?, LAST_INSERT_ID(1)) "
                           "ON DUPLICATE KEY UPDATE ULT_REGISTRO = LAST_INSERT_ID(ULT_REGISTRO + 1)"),
            {estab, movimento}, conexao(), &id);
    }, zel::db::UnitKind::SingleStatement);
    return id.toInt();
}

void volta_numeracao_movimento(int estab, int movimento, int numero)
{
    // The test on ULT_REGISTRO protects numbers handed out later. If 8 is given back while the
    // counter still says 8, it drops to 7; if another station already took 9, no row matches and 8
    // remains a gap, so 9 is not issued twice.
    zel::db::runUnit(conexao(), [&] {
        Query::execute(QStringLiteral("UPDATE ESNUMMOV SET ULT_REGISTRO = ULT_REGISTRO - 1 "
                                      "WHERE COD_ESTAB = :e AND MOVIMENTO = :m AND ULT_REGISTRO = :n"),
                       {{QStringLiteral("e"), estab}, {QStringLiteral("m"), movimento}, {QStringLiteral("n"), numero}},
                       conexao());
    }, zel::db::UnitKind::SingleStatement);
}

bool PrimeiraEmpresa(int& id, QString& razao)
{
    // The lowest id decides which company comes first. When the table is empty, id and razao keep
    // what the caller had in them.
    Query q(QStringLiteral("SELECT id, razao FROM empresa ORDER BY id LIMIT 1"));
    q.exec();
    if (!q.next())
        return false;
    id = q.value(0).toInt();
    razao = q.value(1).toString();
    return true;
}

// The caller sets estab and registro beforehand. When no row is found only novo changes, and the
// other fields keep their contents, so a reused structure still carries the earlier document's
// data.
bool LerCabecalho(CabecalhoSaldo& c)
{
    Query q(QStringLiteral("SELECT * FROM ESCADMOV WHERE MOVIMENTO = :mov AND COD_ESTAB = :estab AND REGISTRO = :reg"));
    q.bindAll(chave(c.estab, c.registro));
    q.exec();
    if (!q.next()) {
        c.novo = true;
        return false;
    }
    c.novo = false;
    c.data = q.value(QStringLiteral("DATA")).toDate();
    c.documento = q.value(QStringLiteral("DOCUMENTO")).toString();
    c.especie = q.value(QStringLiteral("ESPECIE")).toString();
    c.data_cad = q.value(QStringLiteral("DATA_CAD")).toDate();
    c.data_alt = q.value(QStringLiteral("DATA_ALT")).toDate();
    return true;
}

// c.novo alone chooses between INSERT and UPDATE, so it must reflect what is stored, as
// LerCabecalho leaves it. Both statements share one parameter map, where :hoje feeds DATA_CAD in
// the first and DATA_ALT in the second.
void GravarCabecalho(CabecalhoSaldo& c)
{
    QVariantMap p = chave(c.estab, c.registro);
    p.insert(QStringLiteral("data"), c.data.isValid() ? QVariant(c.data) : QVariant(QMetaType::fromType<QDate>()));
    p.insert(QStringLiteral("doc"), c.documento);
    p.insert(QStringLiteral("esp"), c.especie);
    p.insert(QStringLiteral("hoje"), QDate::currentDate());
    zel::db::runUnit(conexao(), [&] {
        if (c.novo)
            Query::execute(QStringLiteral("INSERT INTO ESCADMOV (MOVIMENTO, COD_ESTAB, REGISTRO, DATA, DOCUMENTO, ESPECIE, "
                                          "DATA_CAD) VALUES (:mov, :estab, :reg, :data, :doc, :esp, :hoje)"),
                           p, conexao());
        else
            Query::execute(QStringLiteral("UPDATE ESCADMOV SET DATA = :data, DOCUMENTO = :doc, ESPECIE = :esp, "
                                          "DATA_ALT = :hoje WHERE MOVIMENTO = :mov AND COD_ESTAB = :estab AND REGISTRO = :reg"),
                           p, conexao());
    });
    // Reached only when the unit succeeded. An error leaves novo and the dates as they were, so a
    // retry of a new header still inserts.
    if (c.novo)
        c.data_cad = QDate::currentDate();
    else
        c.data_alt = QDate::currentDate();
    c.novo = false;
}

// Items are not looked at here, so the caller must know that the document has none.
// ExcluirDocumentoSaldo is the way to remove a document with items, since it reverses their stock
// first.
void ExcluirCabecalho(int estab, int registro)
{
    zel::db::runUnit(conexao(), [&] {
        Query::execute(QStringLiteral("DELETE FROM ESCADMOV WHERE MOVIMENTO = :mov AND COD_ESTAB = :estab AND REGISTRO = :reg"),
                       chave(estab, registro), conexao());
    });
}

ProdutoItem PreencherItem(const QString& codigo)
{
    ProdutoItem r;
    if (codigo.trimmed().isEmpty())
        return r;
    Query q(QStringLiteral("SELECT id, uni_medida, nome, PRT_PRECO_CUSTO FROM materia_prima WHERE codigo = :codigo"));
    q.bind(QStringLiteral("codigo"), codigo.trimmed());
    q.exec();
    if (!q.next())
        return r;
    r.found = true;
    r.id = q.value(0).toInt();
    r.unidade = q.value(1).toString();
    r.nome = q.value(2).toString();
    // A NULL cost reads as 0, so NULL, zero and negative costs all give a unit value of 1, while a
    // cost of 12.5 is kept.
    const double custo = q.value(3).toDouble();
    r.valor_unit = custo > 0 ? custo : 1;
    return r;
}

// For example 3 × 3.333 = 9.999 is stored as 10.00.
double TotalDoItem(double quantidade, double valorUnit) { return arred2(quantidade * valorUnit); }

// Rounding means the result need not multiply back to the total: 100 ÷ 3 gives 33.33, and 3 ×
// 33.33 is 99.99. The zero test avoids a division by zero.
double UnitarioDoTotal(double total, double quantidade) { return quantidade != 0 ? arred2(total / quantidade) : 0; }

// Gaps are not filled: with items 1, 2 and 4 the next is 5. If the last item is deleted, its
// number is given out again. The number is not reserved until the item row is inserted.
int ProximoItem(int estab, int registro)
{
    Query q(QStringLiteral("SELECT COALESCE(MAX(ITEM), 0) + 1 FROM ESITEMOV WHERE MOVIMENTO = :mov AND COD_ESTAB = :estab "
                           "AND REGISTRO = :reg"));
    q.bindAll(chave(estab, registro));
    q.exec();
    return q.next() ? q.value(0).toInt() : 1;
}

bool ItemExiste(int estab, int registro, int item)
{
    QVariantMap p = chave(estab, registro);
    p.insert(QStringLiteral("item"), item);
    return Query::scalar(QStringLiteral("SELECT 1 FROM ESITEMOV WHERE MOVIMENTO = :mov AND COD_ESTAB = :estab "
                                        "AND REGISTRO = :reg AND ITEM = :item"),
                         p)
        .isValid();
}

// Works on the caller's item and may change it even when a later check fails, since the id is
// filled before the lot checks. The changed item is the one to hand to GravarItemSaldo, which uses
// esi_idproduto as it stands.
QString ValidarItemSaldo(ItemSaldo& it)
{
    if (it.material.trimmed().isEmpty())
        return QStringLiteral("O produto é de preenchimento obrigatório.");
    // Written as a negated comparison so that NaN is refused together with zero and negative
    // quantities.
    if (!(it.quantidade > 0))
        return QStringLiteral("Quantidade é de preenchimento obrigatório.");
    // The code must exist even when a product id was already chosen; the id found here is used
    // only if none was.
    const QVariant id = Query::scalar(QStringLiteral("SELECT id FROM materia_prima WHERE codigo = :pcodigo"),
                                      {{QStringLiteral("pcodigo"), it.material.trimmed()}});
    if (!id.isValid())
        return QStringLiteral("O produto selecionado não foi encontrado!");
    // Typing the code (or F4) leaves the id unset: the product of the code is meant.
    if (it.esi_idproduto <= 0)
        it.esi_idproduto = id.toInt();
    Query q(QStringLiteral("SELECT classe_produto, controlar_lote FROM materia_prima WHERE id = :id"));
    q.bind(QStringLiteral("id"), it.esi_idproduto);
    q.exec();
    if (!q.next())
        return QStringLiteral("O produto selecionado não foi encontrado!");
    // A medicine needs lot and expiry even when controlar_lote is not "S", and also a manufacture
    // date and a maximum price. A product that is only lot-controlled stops at lot and expiry.
    const bool medicamento = q.value(0).toString() == QLatin1String("M");
    const bool lote = q.value(1).toString() == QLatin1String("S");
    if (lote || medicamento) {
        if (it.esi_lote.trimmed().isEmpty())
            return QStringLiteral("O lote é de preenchimento obrigatório.");
        if (!it.esi_data_vencimento.isValid())
            return QStringLiteral("A data de vencimento é de preenchimento obrigatório.");
        if (medicamento) {
            if (!it.esi_data_fabricacao.isValid())
                return QStringLiteral("A data de fabricação é de preenchimento obrigatório.");
            if (!(it.esi_preco_maximo_consumidor > 0))
                return QStringLiteral("O preço máximo consumidor é de preenchimento obrigatório.");
        }
    } else {
        // Values left from a product typed earlier would otherwise be stored with one that has no
        // lot.
        it.esi_lote.clear();
        it.esi_data_vencimento = QDateTime();
        it.esi_data_fabricacao = QDateTime();
        it.esi_preco_maximo_consumidor = 0;
    }
    return {};
}

// A product that does not use a grid, or does not exist, yields no row, and the empty result
// converts to 0. Zero therefore means "no grid".
int GradeDoProdutoSaldo(int idProduto)
{
    return Query::scalar(QStringLiteral("SELECT ptr_grd_id FROM materia_prima WHERE id = :id AND PTR_UTILIZAR_GRADE = 'S'"),
                         {{QStringLiteral("id"), idProduto}})
        .toInt();
}

// Does not repeat the checks of ValidarItemSaldo, so it must run after them. The item number in
// it.item must already be set, for example from ProximoItem.
int GravarItemSaldo(const ItemSaldo& it, bool comGrade)
{
    TDM_Estoque& dm = DM_Estoque();
    const int tipo = dm.GetEstoqueTipoPrimario(QStringLiteral("Entrada"));
    int idMov = 0;
    // The stock entry comes first because InserirGrade needs the movement id it returns. An
    // exception from any step leaves the unit, so the function never returns the id of a movement
    // whose item row failed.
    zel::db::runUnit(conexao(), [&] {
        idMov = dm.MovimentarEstoque(it.esi_idproduto, it.quantidade, 0, it.valor_unit, 0, 0, 0, tipo, QString(),
                                     it.esi_lote, QString(), it.esi_data_vencimento, it.esi_data_fabricacao,
                                     it.esi_preco_maximo_consumidor, false);
        if (comGrade)
            dm.InserirGrade(idMov);
        QVariantMap p = chave(it.estab, it.registro);
        p.insert(QStringLiteral("item"), it.item);
        p.insert(QStringLiteral("material"), it.material.trimmed());
        p.insert(QStringLiteral("qtd"), it.quantidade);
        p.insert(QStringLiteral("vu"), it.valor_unit);
        p.insert(QStringLiteral("vt"), it.valor_total);
        // Lot, dates and maximum price go in as NULL when they are empty, as they are after
        // ValidarItemSaldo has cleared them, so "not applicable" is not stored as an empty text or
        // a price of 0.
        p.insert(QStringLiteral("lote"), it.esi_lote.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(it.esi_lote));
        p.insert(QStringLiteral("venc"), dataOuNulo(it.esi_data_vencimento));
        p.insert(QStringLiteral("fab"), dataOuNulo(it.esi_data_fabricacao));
        p.insert(QStringLiteral("pmc"), it.esi_preco_maximo_consumidor > 0 ? QVariant(it.esi_preco_maximo_consumidor)
                                                                           : QVariant(QMetaType::fromType<double>()));
        p.insert(QStringLiteral("idp"), it.esi_idproduto);
        Query::execute(QStringLiteral("INSERT INTO ESITEMOV (MOVIMENTO, COD_ESTAB, REGISTRO, ITEM, MATERIAL, QUANTIDADE, "
                                      "VALOR_UNIT, VALOR_TOTAL, esi_lote, esi_data_vencimento, esi_data_fabricacao, "
                                      "esi_preco_maximo_consumidor, esi_idproduto) VALUES (:mov, :estab, :reg, :item, "
                                      ":material, :qtd, :vu, :vt, :lote, :venc, :fab, :pmc, :idp)"),
                       p, conexao());
    });
    return idMov;
}

namespace {

// Inside the caller's unit: the exit that reverses one item, then its row.
void estornarItem(int estab, int registro, int item, int tipoSaida)
{
    QVariantMap p = chave(estab, registro);
    p.insert(QStringLiteral("item"), item);
    // Runs on the connection of the surrounding unit. The LEFT JOIN keeps two cases apart: no row
    // means the item is not stored and there is nothing to reverse, while a row with a null id
    // means its product code no longer matches.
    Query q(QStringLiteral("SELECT i.QUANTIDADE, i.VALOR_UNIT, m.id FROM ESITEMOV i LEFT JOIN materia_prima m "
                           "ON m.codigo = i.MATERIAL WHERE i.MOVIMENTO = :mov AND i.COD_ESTAB = :estab "
                           "AND i.REGISTRO = :reg AND i.ITEM = :item"),
            conexao());
    q.bindAll(p);
    q.exec();
    if (!q.next())
        return;
    // Throwing, instead of skipping the item, aborts the caller's unit, so no row is deleted
    // without its stock exit.
    if (q.value(2).isNull())
        throw zel::db::DbError(QStringLiteral("O produto selecionado não foi encontrado!"));
    // The exit repeats the item's own figures: an entry of 10 at 2.50 is answered by an exit of 10
    // at 2.50, whatever the product costs now.
    TEstoqueBaixa b;
    b.p_id_produto = q.value(2).toInt();
    b.p_saida_fisico = q.value(0).toDouble();
    b.p_saida_uni_financeiro = q.value(1).toDouble();
    b.p_id_tipo = tipoSaida;
    DM_Estoque().EstoqueBaixa(b);
    Query::execute(QStringLiteral("DELETE FROM ESITEMOV WHERE MOVIMENTO = :mov AND COD_ESTAB = :estab AND REGISTRO = :reg "
                                  "AND ITEM = :item"),
                   p, conexao());
}

} // namespace

void ExcluirItemSaldo(int estab, int registro, int item)
{
    // The exit type is fetched once, before the unit starts, and passed down.
    const int tipo = DM_Estoque().GetEstoqueTipoPrimario(QStringLiteral("Saida"));
    zel::db::runUnit(conexao(), [&] { estornarItem(estab, registro, item, tipo); });
}

bool ExcluirDocumentoSaldo(int estab, int registro)
{
    // The header is read only to learn whether the document exists; the other fields it fills are
    // not used.
    CabecalhoSaldo c;
    c.estab = estab;
    c.registro = registro;
    if (!LerCabecalho(c))
        return false;
    const int tipo = DM_Estoque().GetEstoqueTipoPrimario(QStringLiteral("Saida"));
    zel::db::runUnit(conexao(), [&] {
        Query q(QStringLiteral("SELECT ITEM FROM ESITEMOV WHERE MOVIMENTO = :mov AND COD_ESTAB = :estab AND REGISTRO = :reg "
                               "ORDER BY ITEM"),
                conexao());
        q.bindAll(chave(estab, registro));
        q.exec();
        // The item numbers are collected first so that the result is read to its end before
        // estornarItem runs further statements on the same connection.
        QList<int> itens;
        while (q.next())
            itens << q.value(0).toInt();
        for (int i : itens)
            estornarItem(estab, registro, i, tipo);
        // The header goes last and in the same unit, so an item that cannot be reversed keeps the
        // whole document in place.
        Query::execute(QStringLiteral("DELETE FROM ESCADMOV WHERE MOVIMENTO = :mov AND COD_ESTAB = :estab AND REGISTRO = :reg"),
                       chave(estab, registro), conexao());
    });
    return true;
}

} // namespace estoque::legado
