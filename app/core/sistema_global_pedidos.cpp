// Sales-order rules of the global object on the older order tables: commission split, what was
// last charged, price tables and the order's blocks.
#include "app/core/regras_consulta.h"
#include "app/core/sistema_global.h"

#include "platform/dialogs/dialogs.h"

using namespace regras;
using zel::db::Query;

namespace {

// Text must be day/month/year with two-digit day and month. Anything else becomes a null of date
// type, and since a comparison with null matches no row in SQL, the look-ups below then find no
// order.
QVariant dataRegional(const QString& texto)
{
    const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
}

} // namespace

// Each seller's share is the base times their percentage, rounded to two places; the last seller
// then absorbs whatever separates the sum from valor_comissao. With base 1000 and percentages 2
// and 1.5 the shares are 20.00 and 15.00; for a commission of 35.01 the second becomes 15.01.
void TSistema_Global::calcula_distribuicao_comissao(const QString& tipo, int cod_estab, int codigo, int item,
                                                    double base_comissao, double valor_comissao)
{
    const QVariantMap chave{{QStringLiteral("tipo"), tipo},
                            {QStringLiteral("cod_estab"), cod_estab},
                            {QStringLiteral("codigo"), codigo},
                            {QStringLiteral("item"), item}};
    try {
        // every seller's share and the remainder are written together
        zel::db::runUnit(zel::db::Connection::shared(), [&] {
            // The order by makes the choice of the last seller repeatable: the remainder goes to
            // the highest REPRESENTANTE on every recalculation.
            Query q(QStringLiteral("select REPRESENTANTE, PERC_COMISS from VEDIVCOM where TIPO = :tipo and COD_ESTAB = :cod_estab "
                                   "and CODIGO = :codigo and ITEM = :item order by REPRESENTANTE"));
            q.bindAll(chave);
            q.exec();
            double soma = 0;
            QVariant ultimo;
            double ultimoValor = 0;
            while (q.next()) {
                // A null percentage counts as 0, so that seller's stored value is overwritten with
                // 0 instead of keeping an earlier figure.
                const double perc = q.value(1).isNull() ? 0 : q.value(1).toDouble();
                const double valor = Arredonda(base_comissao * perc / 100, 2);
                QVariantMap p = chave;
                p.insert(QStringLiteral("rep"), q.value(0));
                p.insert(QStringLiteral("base"), base_comissao);
                p.insert(QStringLiteral("valor"), valor);
                Query::execute(QStringLiteral("update VEDIVCOM set BASE_COMISS = :base, VALOR_COMISS = :valor where TIPO = :tipo "
                                              "and COD_ESTAB = :cod_estab and CODIGO = :codigo and ITEM = :item and REPRESENTANTE = :rep"),
                               p);
                soma += valor;
                ultimo = q.value(0);
                ultimoValor = valor;
            }
            // An invalid ultimo means the item has no sellers, so there is nobody to take a
            // remainder. Both sides are rounded before comparing, since a sum of doubles can
            // differ from the total in its last bits. This return only leaves the lambda; the
            // shares already written are not undone by it.
            if (!ultimo.isValid() || Arredonda(soma, 2) == Arredonda(valor_comissao, 2))
                return;
            const double diferenca = Arredonda(valor_comissao - soma, 2);
            if (diferenca == 0)
                return;
            // The whole difference goes to one seller, not just cents, and it may be negative.
            // BASE_COMISS keeps the value set in the loop.
            QVariantMap p = chave;
            p.insert(QStringLiteral("rep"), ultimo);
            p.insert(QStringLiteral("valor"), Arredonda(ultimoValor + diferenca, 2));
            Query::execute(QStringLiteral("update VEDIVCOM set VALOR_COMISS = :valor where TIPO = :tipo and COD_ESTAB = :cod_estab "
                                          "and CODIGO = :codigo and ITEM = :item and REPRESENTANTE = :rep"),
                           p);
        });
    } catch (const std::exception& e) {
        // The error is shown and ends here; the method returns nothing, so the caller cannot tell
        // that the split failed.
        ShowErro(e);
    }
}

// Works in two steps: find the customer's order up to the date that contains the product, then
// read the unit price from that order. The latest order is the one with the highest number, not
// the latest date. No such order gives 0.
double TSistema_Global::verifica_ultimo_preco(int cod_estab, int cliente, const QString& codigo_produto,
                                              const QString& data_ref, const QString&)
{
    const QVariantMap p{{QStringLiteral("cod_estab"), cod_estab},
                        {QStringLiteral("cliente"), cliente},
                        {QStringLiteral("produto"), codigo_produto},
                        {QStringLiteral("data"), dataRegional(data_ref)}};
    const QVariant pedido = Query::scalar(
        QStringLiteral("select max(p.pedido) from facadped p where p.cod_estab = :cod_estab and p.cliente = :cliente "
                       "and p.data_pedido <= :data and exists (select 1 from faiteped i where i.cod_estab = p.cod_estab "
                       "and i.pedido = p.pedido and i.produto = :produto)"),
        p);
    // max over no rows still returns one row holding null, so this test is what detects a customer
    // without a matching order.
    if (pedido.isNull() || !pedido.isValid())
        return 0;
    const auto r = primeira(QStringLiteral("select valor_unit from faiteped where cod_estab = :cod_estab and pedido = :pedido "
                                           "and produto = :produto"),
                            {{QStringLiteral("cod_estab"), cod_estab},
                             {QStringLiteral("pedido"), pedido},
                             {QStringLiteral("produto"), codigo_produto}});
    return r ? num(*r, QStringLiteral("valor_unit")) : 0;
}

QString TSistema_Global::verifica_ultima_condicao_pagamento(int cod_estab, int cliente, const QString& data_ref)
{
    // Here the latest order is decided by date, with the order number breaking ties within a day.
    // The inner join passes over orders whose condition is not in FACONPAG.
    const auto r = primeira(
        QStringLiteral("select p.condicao_pagto, c.DESCRICAO from facadped p join FACONPAG c on c.CODIGO = p.condicao_pagto "
                       "where p.cod_estab = :cod_estab and p.cliente = :cliente and p.data_pedido <= :data "
                       "order by p.data_pedido desc, p.pedido desc limit 1"),
        {{QStringLiteral("cod_estab"), cod_estab},
         {QStringLiteral("cliente"), cliente},
         {QStringLiteral("data"), dataRegional(data_ref)}});
    if (!r)
        return {};
    // The code is padded to four digits: code 7 with description "30 DIAS" gives "(0007) 30 DIAS".
    // Longer codes are not cut.
    return QStringLiteral("(") + QStringLiteral("%1").arg(r->value(0).toInt(), 4, 10, QLatin1Char('0'))
        + QStringLiteral(") ") + txt(*r, QStringLiteral("DESCRICAO")).trimmed();
}

// True means the item may go on, which includes the cases where nothing is checked: either flag
// not Sim, a blank table or product, or a product code that is not registered. Only a registered
// product absent from the named table shows the message and gives false.
bool TSistema_Global::verifica_produto_cadastrado_tabela_precos(int, const QString& tabela, const QString& produto,
                                                                const QString& flag_tabprecos,
                                                                const QString& obriga_tabprecos)
{
    const QString sim = QStringLiteral("Sim");
    if (flag_tabprecos != sim || obriga_tabprecos != sim || tabela.trimmed().isEmpty() || produto.trimmed().isEmpty())
        return true;
    const auto p = primeira(QStringLiteral("Select id from materia_prima where codigo = :codigo"),
                            {{QStringLiteral("codigo"), produto}});
    if (!p)
        return true;
    const bool naTabela = primeira(QStringLiteral("select i.id_produto from tabela_preco t join tabela_preco_itens i "
                                                  "on i.id_tabela_preco = t.id where t.nome = :nome and i.id_produto = :id"),
                                   {{QStringLiteral("nome"), tabela}, {QStringLiteral("id"), p->value(0)}})
                              .has_value();
    if (naTabela)
        return true;
    zel::ui::Dialogs::instance().plain(QStringLiteral("Produto não cadastrado na tabela de preços."));
    return false;
}

double TSistema_Global::verifica_tabela_preco(const QString& tabela, const QString& codigo_produto)
{
    const auto p = primeira(QStringLiteral("Select id from materia_prima where codigo = :codigo"),
                            {{QStringLiteral("codigo"), codigo_produto}});
    // An unregistered product is searched as id 0, so it gets 0 unless the table has an item under
    // that id.
    const auto r = primeira(QStringLiteral("select i.preco_venda from tabela_preco t join tabela_preco_itens i "
                                           "on i.id_tabela_preco = t.id where t.nome = :nome and i.id_produto = :id"),
                            {{QStringLiteral("nome"), tabela}, {QStringLiteral("id"), p ? p->value(0) : QVariant(0)}});
    return r ? num(*r, QStringLiteral("preco_venda")) : 0;
}

// The row starts unreleased, with data_lib and responsavel null, and its date is the database
// server's. Existing rows are not checked, so the caller clears them first, as bloqueia_pedido
// does.
void TSistema_Global::gera_registro_bloqueio(int cod_estab, int pedido, int bloqueio)
{
    Query::execute(QStringLiteral("insert into vecadpeb (cod_estab, pedido, cod_blo, data_blo, data_lib, responsavel) "
                                  "values (:cod_estab, :pedido, :cod_blo, CURDATE(), NULL, NULL)"),
                   {{QStringLiteral("cod_estab"), cod_estab},
                    {QStringLiteral("pedido"), pedido},
                    {QStringLiteral("cod_blo"), bloqueio}});
}

// Rebuilds the order's blocks from the active reasons in VEBLOATI: each code has its own test, and
// each one that applies adds a row. The result is true when at least one row was added. Nothing is
// caught here, so a failure that leaves runUnit reaches the caller.
bool TSistema_Global::bloqueia_pedido(int cod_estab, int pedido, int cliente, double valor_total_pedido,
                                      bool concedeu_desconto, bool comissao_maior, int representante_pedido,
                                      int representante_cliente, bool unit_dif_tab)
{
    bool bloqueado = false;
    // the blocks are replaced as a whole: never left half rebuilt
    zel::db::runUnit(zel::db::Connection::shared(), [&] {
        bloqueado = false;
        // No condition on data_lib: rows already released are deleted too, and the reasons are
        // judged afresh.
        Query::execute(QStringLiteral("delete from vecadpeb where cod_estab = :cod_estab and pedido = :pedido"),
                       {{QStringLiteral("cod_estab"), cod_estab}, {QStringLiteral("pedido"), pedido}});
        const auto param = primeira(QStringLiteral("select LIM_CRE_PDV_LIB, SDEV_CRED_ICMS, cod_pag_cred_icms from parametros where id = 1"));
        const QString nao = QString::fromUtf8("Não");
        // Ascending order matters to code 99, which looks at what the codes before it decided.
        Query motivos(QStringLiteral("select CODIGO from VEBLOATI where ATIVO_INATIVO = 'Ativo' order by CODIGO"));
        motivos.exec();
        // Codes are read into a list first, so the loop below can run its own queries without
        // depending on this cursor.
        QList<int> codigos;
        while (motivos.next())
            codigos << motivos.value(0).toInt();
        for (const int codigo : codigos) {
            bool aplica = false;
            switch (codigo) {
            case 1: {
                const auto cli = primeira(QStringLiteral("select vlr_credito from clientes_fornecedores_colaboradores where id = :id"),
                                          {{QStringLiteral("id"), cliente}});
                if (!cli)
                    break;
                // With the parameter at "Não" only orders in situation Bloqueado count as open;
                // with any other value, or no parameter row, all of the customer's open orders do.
                // The current order is left out of the query because its total is added
                // separately.
                const bool soBloqueados = param && txt(*param, QStringLiteral("LIM_CRE_PDV_LIB")) == nao;
                Query itens(QStringLiteral(
                    "select i.valor_total, i.quantidade, i.quantidade_fat, i.quantidade_canc from faiteped i "
                    "join facadped p on p.cod_estab = i.cod_estab and p.pedido = i.pedido "
                    "where p.cod_estab = :cod_estab and p.cliente = :cliente and p.pedido <> :pedido "
                    "and p.situacao in (:s1, 'Emitido', 'Faturado parcial') and (:todos = 1 or p.situacao_blo = 'Bloqueado')"));
                itens.bindAll({{QStringLiteral("cod_estab"), cod_estab},
                               {QStringLiteral("cliente"), cliente},
                               {QStringLiteral("pedido"), pedido},
                               {QStringLiteral("s1"), QString::fromUtf8("Não emitido")},
                               {QStringLiteral("todos"), soBloqueados ? 0 : 1}});
                itens.exec();
                double aberto = 0;
                while (itens.next()) {
                    const double q = itens.value(1).toDouble();
                    // Guards the division below: a line without quantity has no unit value to work
                    // with.
                    if (itens.value(1).isNull() || q == 0)
                        continue;
                    // Only the part neither invoiced nor cancelled counts, at the line's average
                    // unit value. A line worth 100 for 10 units, with 4 invoiced and 1 cancelled,
                    // leaves 5 units and adds 50. A remainder of zero or less adds nothing.
                    const double resto = Arredonda(q - itens.value(2).toDouble() - itens.value(3).toDouble(), 3);
                    if (resto > 0)
                        aberto += itens.value(0).toDouble() / q * resto;
                }
                // every open receivable instalment of the customer counts against the limit
                const double parcelas = Query::scalar(
                    QStringLiteral("select COALESCE(sum(pa.valor), 0) from contas_pagar_receber c join contas_pagar_receber_parcelas pa "
                                   "on pa.id_contas_pagar_receber = c.id where c.id_cli_for = :cliente and c.tipo = 'Receita' "
                                   "and pa.status = 'Aberta'"),
                    {{QStringLiteral("cliente"), cliente}}).toDouble();
                // The comparison is strict: a limit of 1000 blocks at 50 + 700 + 300 = 1050, but
                // not at exactly 1000.
                aplica = num(*cli, QStringLiteral("vlr_credito")) < aberto + parcelas + valor_total_pedido;
                break;
            }
            case 2: {
                const bool excluiCredIcms = param && txt(*param, QStringLiteral("SDEV_CRED_ICMS")) == nao;
                // One open instalment is enough. When SDEV_CRED_ICMS is "Não", accounts of
                // document cod_pag_cred_icms are left out. The null-safe <=> never yields null, so
                // with no document configured every account that has one is still counted.
                const int n = Query::scalar(
                    QStringLiteral("select count(*) from contas_pagar_receber c join contas_pagar_receber_parcelas pa "
                                   "on pa.id_contas_pagar_receber = c.id where c.id_cli_for = :cliente and c.tipo = 'Receita' "
                                   "and pa.status = 'Aberta' and (:todos = 1 or c.id_documento is null or not (c.id_documento <=> :doc))"),
                    {{QStringLiteral("cliente"), cliente},
                     {QStringLiteral("todos"), excluiCredIcms ? 0 : 1},
                     {QStringLiteral("doc"), param ? param->value(QStringLiteral("cod_pag_cred_icms")) : QVariant()}}).toInt();
                aplica = n > 0;
                break;
            }
            case 3:
                aplica = Query::scalar(QStringLiteral("select count(*) from contas_pagar_receber where id_cli_for = :cliente "
                                                      "and tipo = 'Receita' and id_documento = 90"),
                                       {{QStringLiteral("cliente"), cliente}}).toInt() > 0;
                break;
            case 4: aplica = concedeu_desconto; break;
            case 8: aplica = comissao_maior; break;
            case 9: aplica = representante_cliente != representante_pedido; break;
            case 21: aplica = unit_dif_tab; break;
            // Applies only when no earlier code has blocked the order, so it depends on the
            // ascending order of the list.
            case 99: aplica = !bloqueado; break;
            default: break;
            }
            if (aplica) {
                gera_registro_bloqueio(cod_estab, pedido, codigo);
                bloqueado = true;
            }
        }
    });
    return bloqueado;
}
