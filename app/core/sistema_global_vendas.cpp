// More sales-order rules of the global object on the older order tables: the seller's commission
// rules, what is waiting in invoice requests, the Federal Police control of products and
// carriers, and the order status that follows what was invoiced. Also the older money-base check
// and the set-up of the global records.
#include "app/core/regras_consulta.h"
#include "app/core/sistema_global.h"

#include "platform/dialogs/dialogs.h"

#include <cmath>

using namespace regras;
using zel::db::Query;

namespace {

const QString kSim = QStringLiteral("Sim");

QVariant dataRegional(const QString& texto)
{
    const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
}

void mostrar(const QString& texto)
{
    zel::ui::Dialogs::instance().plain(texto);
}

} // namespace

double TSistema_Global::verifica_percentual_comissao(int, const QString&, int, int representante, double valor_venda,
                                                     double preco_tabela)
{
    const auto vendedor = primeira(QStringLiteral("select perc_comissao from clientes_fornecedores_colaboradores "
                                                  "where tipo_cadastro = :tipo and id = :id"),
                                   {{QStringLiteral("tipo"), QStringLiteral("vendedor")}, {QStringLiteral("id"), representante}});
    if (!vendedor)
        return 0;
    double p = num(*vendedor, QStringLiteral("perc_comissao"));
    if (Arredonda(p, 2) == 0)
        return p;
    const QString maior = QString::fromUtf8("Venda maior que a tabela de preço (%)");
    const QString menor = QString::fromUtf8("Venda menor que a tabela de preço (%)");
    Query q(QStringLiteral("select PARAMETRO, VALOR_PARAMETRO, ACAO, VALOR_ACAO from VEDIFCOM "
                           "where REPRESENTANTE = :representante order by SEQUENCIA"));
    q.bindAll({{QStringLiteral("representante"), representante}});
    q.exec();
    while (q.next()) {
        // without a table price there is no distance to measure
        if (Arredonda(preco_tabela, 6) == 0)
            continue;
        const double desvio = Arredonda((valor_venda / preco_tabela - 1) * 100, 2);
        const QString parametro = q.value(0).toString();
        const double limite = q.value(1).isNull() ? 0 : q.value(1).toDouble();
        const bool aplica = (valor_venda > preco_tabela && parametro == maior && desvio > limite)
            || (valor_venda < preco_tabela && parametro == menor && std::fabs(desvio) > limite);
        if (!aplica)
            continue;
        const QString acao = q.value(2).toString();
        const double valor = q.value(3).isNull() ? 0 : q.value(3).toDouble();
        if (acao == QLatin1String("Aumentar"))
            p += valor;
        else if (acao == QLatin1String("Diminuir"))
            p -= valor;
        else if (acao == QLatin1String("Fixar"))
            p = valor;
    }
    return p;
}

double TSistema_Global::verifica_ultima_comissao(int cod_estab, int cliente, int representante,
                                                 const QString& codigo_produto, const QString& data_ref)
{
    const QVariant pedido = Query::scalar(
        QStringLiteral("select max(p.pedido) from facadped p where p.cod_estab = :cod_estab and p.cliente = :cliente "
                       "and p.representante = :representante and p.data_pedido <= :data and exists (select 1 from faiteped i "
                       "where i.cod_estab = p.cod_estab and i.pedido = p.pedido and i.produto = :produto)"),
        {{QStringLiteral("cod_estab"), cod_estab},
         {QStringLiteral("cliente"), cliente},
         {QStringLiteral("representante"), representante},
         {QStringLiteral("produto"), codigo_produto},
         {QStringLiteral("data"), dataRegional(data_ref)}});
    if (pedido.isNull() || !pedido.isValid())
        return 0;
    const auto r = primeira(QStringLiteral("select perc_comiss from faiteped where cod_estab = :cod_estab and pedido = :pedido "
                                           "and produto = :produto"),
                            {{QStringLiteral("cod_estab"), cod_estab},
                             {QStringLiteral("pedido"), pedido},
                             {QStringLiteral("produto"), codigo_produto}});
    return r ? num(*r, QStringLiteral("perc_comiss")) : 0;
}

double TSistema_Global::verifica_solicitacoes_faturamento_produto(int cod_estab, const QString& produto, const QString&)
{
    const QVariant soma = Query::scalar(
        QStringLiteral("select sum(i.quantidade) from faitenot i "
                       "join facadnot c on c.cod_estab = i.cod_estab and c.solicitacao = i.solicitacao "
                       "join nf_operacao o on o.id = i.oper_fat "
                       "where i.cod_estab = :cod_estab and i.produto = :produto and c.tipo = :tipo "
                       "and c.situacao = :situacao and o.f_atualiza_estoque = 'S'"),
        {{QStringLiteral("cod_estab"), cod_estab},
         {QStringLiteral("produto"), produto},
         {QStringLiteral("tipo"), QString::fromUtf8("NF Saída")},
         {QStringLiteral("situacao"), QString::fromUtf8("Não emitida")}});
    return soma.isNull() ? 0 : Arredonda(soma.toDouble(), 3);
}

bool TSistema_Global::verifica_produto_controlado_policia_federal(const QString& produto)
{
    if (produto.trimmed().isEmpty())
        return false;
    const auto r = primeira(QStringLiteral("select flag_policia from materia_prima where codigo = :codigo"),
                            {{QStringLiteral("codigo"), produto}});
    return r && txt(*r, QStringLiteral("flag_policia")) == kSim;
}

bool TSistema_Global::verifica_controle_policia_federal_transportadora(int transportadora)
{
    // the carriers' registration lives on their own table, keyed by the carrier's code
    const auto r = primeira(QStringLiteral("select registro_policia, validade_policia from transportadoras where codigo = :codigo"),
                            {{QStringLiteral("codigo"), transportadora}});
    if (!r)
        return true;
    if (txt(*r, QStringLiteral("registro_policia")).trimmed().isEmpty())
        return false;
    const QDate validade = r->value(QStringLiteral("validade_policia")).toDate();
    if (!validade.isValid())
        return false;
    return validade >= QDate::currentDate();
}

bool TSistema_Global::verifica_controle_policia_federal(const QString& produto, int cliente, int transportadora,
                                                        int transp_redesp)
{
    if (produto.trimmed().isEmpty() || cliente == 0)
        return true;
    if (!verifica_produto_controlado_policia_federal(produto))
        return true;
    const auto c = primeira(QStringLiteral("select registro_policia, validade_policia from clientes_fornecedores_colaboradores "
                                           "where tipo_cadastro = :tipo and id = :id"),
                            {{QStringLiteral("tipo"), QStringLiteral("cliente")}, {QStringLiteral("id"), cliente}});
    if (c) {
        if (txt(*c, QStringLiteral("registro_policia")).trimmed().isEmpty()) {
            mostrar(QString::fromUtf8("Produto controlado pela Polícia Federal e cliente sem número de registro."));
            return false;
        }
        const QDate validade = c->value(QStringLiteral("validade_policia")).toDate();
        if (!validade.isValid() || validade < QDate::currentDate()) {
            mostrar(QString::fromUtf8("Produto controlado pela Polícia Federal e cliente com validade vencida."));
            return false;
        }
    }
    if (transportadora != 0 && !verifica_controle_policia_federal_transportadora(transportadora)) {
        mostrar(QString::fromUtf8("Produto controlado pela Polícia Federal e transportadora sem número de registro "
                                  "ou registro com validade vencida."));
        return false;
    }
    if (transp_redesp != 0 && !verifica_controle_policia_federal_transportadora(transp_redesp)) {
        mostrar(QString::fromUtf8("Produto controlado pela Polícia Federal e transportadora de redespacho sem número de "
                                  "registro ou registro com validade vencida."));
        return false;
    }
    return true;
}

void TSistema_Global::baixa_pedido_venda(int cod_estab, int pedido, int item, double quantidade, double quantidade_ant)
{
    const QVariantMap chave{{QStringLiteral("cod_estab"), cod_estab}, {QStringLiteral("pedido"), pedido}};
    // the item's invoiced quantity and the order's status are stored together or not at all
    bool gravandoStatus = false;
    try {
        zel::db::runUnit(zel::db::Connection::shared(), [&] {
            gravandoStatus = false;
            QVariantMap p = chave;
            p.insert(QStringLiteral("item"), item);
            const auto linha = primeira(QStringLiteral("select quantidade_fat from faiteped where cod_estab = :cod_estab "
                                                       "and pedido = :pedido and item = :item for update"),
                                        p);
            if (!linha)
                return;
            p.insert(QStringLiteral("fat"),
                     Arredonda(num(*linha, QStringLiteral("quantidade_fat")) + quantidade - quantidade_ant, 3));
            Query::execute(QStringLiteral("update faiteped set quantidade_fat = :fat where cod_estab = :cod_estab "
                                          "and pedido = :pedido and item = :item"),
                           p);

            gravandoStatus = true;
            // an item without tolerances must be invoiced exactly
            Query itens(QStringLiteral("select i.quantidade, i.quantidade_fat, e.toler_menor, e.toler_maior from faiteped i "
                                       "left join ESCADPRO e on e.codigo = i.produto "
                                       "where i.cod_estab = :cod_estab and i.pedido = :pedido order by i.item"));
            itens.bindAll(chave);
            itens.exec();
            bool parcial = false, completo = false, naoFaturado = false;
            const auto v = [&itens](int i) { return itens.value(i).isNull() ? 0.0 : itens.value(i).toDouble(); };
            while (itens.next()) {
                const double q = Arredonda(v(0), 3);
                const double menor = Arredonda(q * v(2) / 100, 3);
                const double maior = Arredonda(q * v(3) / 100, 3);
                const double f = Arredonda(v(1), 3);
                const double minimo = Arredonda(q - menor, 3);
                const double maximo = Arredonda(q + maior, 3);
                if (f == 0)
                    naoFaturado = true;
                else if (f < minimo)
                    parcial = true;
                else if (f <= maximo)
                    completo = true;
                else
                    parcial = true;
            }
            QString situacao = QStringLiteral("Emitido");
            if (parcial || (completo && naoFaturado))
                situacao = QStringLiteral("Faturado parcial");
            else if (completo)
                situacao = QStringLiteral("Faturado total");
            QVariantMap s = chave;
            s.insert(QStringLiteral("situacao"), situacao);
            Query::execute(QStringLiteral("update facadped set situacao = :situacao where cod_estab = :cod_estab "
                                          "and pedido = :pedido"),
                           s);
        });
    } catch (const std::exception& e) {
        // a failure on the item itself ends quietly; on the status it is shown
        if (gravandoStatus)
            ShowErro(e);
    }
}

bool TSistema_Global::verifica_valor_base(int base_monetaria, const QDate& data_ref)
{
    const auto p = primeira(QStringLiteral("Select base_monetaria from parametros order by id"));
    if (p && !p->value(0).isNull() && p->value(0).toInt() == base_monetaria)
        return true;
    return primeira(QStringLiteral("Select * from fivalbas where base_monetaria = :base and data = :data"),
                    {{QStringLiteral("base"), base_monetaria}, {QStringLiteral("data"), data_ref}})
        .has_value();
}

void TSistema_Global::inicializar()
{
    PDadosEmpresa = std::make_unique<TObj_DadosEmpresa>();
    permissoes = std::make_unique<TPermissoes>();
    PDadosParametros = std::make_unique<TObj_DadosParametros>();
}
