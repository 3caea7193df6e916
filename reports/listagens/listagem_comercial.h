#pragma once
// The commercial listings of the "Relatório" page: the sales orders chosen by the order dialog's
// criteria (optionally with their items) and the products sold per order in a period.
#include "reports/listagens/listagem_base.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace relatorios::listagens {

// --- order listing (TfrmDialogoPedido) ----------------------------------------------------------
struct CriteriosPedido {
    QString codigo, numero, numeroCliente;
    int periodo = 0;                 // 0 Todos, 1 Cadastro, 2 Validade, 3 Entrega, 4 Condicional
    QDate inicial, final;
    QString codigoCliente, nomeCliente;
    QString codigoVendedor, nomeVendedor;
    QString classificacao;           // the combo's text; empty: none
    QVariant codigoClassificacao;    // its CLO_ID
    int tipo = 0;                    // 0 Todos, 1 Aberto, 2 Parcialmente, 3 Fechado, 4 Cancelado
    int condicional = 0;             // 0 Todos, 1 Não Condicional, 2 Condicional, 3 Entregue
    bool exibirItens = false;
};

QString SqlVendaRelatorio();
// Statement, parameters and description; ErroListagem for an order id, customer or seller code
// that is not an integer, and for a period chosen without both dates (the dialog asks first).
FiltroListagem FiltrarPedido(const CriteriosPedido& c);
// "Relatório de Pedidos de Vendas" (A4 landscape).
rp::Documento ImprimirPedidos(const CriteriosPedido& c);

// --- products per order (TfrmDialogoProdutoPedido) ------------------------------------------------
// Each product sold in orders registered in the period, per length and diameter: QUANTIDADE,
// TOTAL and VALOR_UNITARIO (0 when the quantity is 0), by product name. ErroListagem when a date
// of the period is missing.
QList<QVariantMap> ProdutosPorPedido(const QDate& inicial, const QDate& final);
// "Relatório de Produtos Por Pedidos" (A4 portrait).
rp::Documento ImprimirProdutoPedido(const QDate& inicial, const QDate& final);

}  // namespace relatorios::listagens
