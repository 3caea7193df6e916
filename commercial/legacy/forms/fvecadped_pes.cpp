/*
 * Implements the order search, the item list of one order, the printed order and the return-data
 * window. The search gathers its boxes into a filter, lets MontarPesquisaPedidos turn that into
 * SQL with parameters, and leaves the chosen order number in pedido_retorno. The item list and the
 * print take an establishment and an order number that the opener sets beforehand. The return-data
 * window works directly on a data set handed over through setFonte, and checks the referenced note
 * when focus leaves its group; the flags cancelou and ocupado hold that check back while the
 * window is closing.
 */
#include "commercial/legacy/forms/fvecadped_pes.h"

#include "commercial/legacy/regras_legado.h"
#include "platform/dialogs/dialogs.h"
#include "platform/report/documento.h"
#include "platform/report/relatorio.h"
#include "platform/ui/cadastro_dialogo.h"
#include "registrations/parties/forms/fcpcadfor_pes.h"
#include "stock/legacy/forms/frm_saldo_estoque.h"
#include "stock/legacy/pesquisas_legado.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QApplication>
#include <QVBoxLayout>

namespace zel::comercial::legado {

using zel::db::DataSet;

Tfvecadped_pes::Tfvecadped_pes(QWidget* parent)
    : TLegadoBase(QStringLiteral("Tfvecadped_pes"), QStringLiteral("Pesquisa de pedido de venda"), parent)
{
    // Created without SQL: the grid is bound to it now, but it has nothing to show until
    // b_aplicarClick supplies a query and opens it.
    cds_pedidos = new DataSet(this);
    auto* v = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    cod_estab = CaixaNumero(this, QStringLiteral("cod_estab"), 4, 60);
    situacao = new QComboBox(this);
    situacao->setObjectName(QStringLiteral("situacao"));
    // The captions are more than display text: b_aplicarClick copies the current one into the
    // filter as it stands, so a change of wording here also changes what MontarPesquisaPedidos
    // receives. The same holds for the bloqueio list.
    situacao->addItems({"Pedidos em aberto", "Pedidos faturados", "Todas", "Não emitido", "Emitido", "Faturado parcial",
                        "Faturado total", "Baixado"});
    bloqueio = new QComboBox(this);
    bloqueio->setObjectName(QStringLiteral("bloqueio"));
    bloqueio->addItems({"Todos", "Bloqueados", "Não bloqueados"});
    opcao = new QComboBox(this);
    opcao->setObjectName(QStringLiteral("opcao"));
    // opcaoChange and b_aplicarClick compare these captions literally. If "Data pedido" were
    // reworded only here, the date box would stay disabled, the text box would open instead and
    // the date check would be skipped.
    opcao->addItems({"Cliente", "R.G./I.E.", "C.N.P.J./C.P.F.", "Telefone", "Pedido", "Data pedido"});
    cliente = CaixaNumero(this, QStringLiteral("cliente"), 6, 80);
    desc_cliente = new QLabel(this);
    desc_cliente->setObjectName(QStringLiteral("desc_cliente"));
    b_pesquisa_cliente = botao(QStringLiteral("..."), QStringLiteral("b_pesquisa_cliente"), nullptr);
    b_pesquisa_cliente->setMaximumWidth(30);
    texto = new QLineEdit(this);
    texto->setObjectName(QStringLiteral("texto"));
    texto->setMaxLength(18);
    data = new QLineEdit(this);
    data->setObjectName(QStringLiteral("data"));
    // With a mask the text keeps its separators even when nothing is typed, so an empty box reads
    // "//" and isEmpty() cannot detect it. That is why the date is judged by parsing it in
    // b_aplicarClick.
    data->setInputMask(QStringLiteral("99/99/9999;_"));
    data->setMaximumWidth(110);
    b_aplicar = botao(QStringLiteral("&Aplicar"), QStringLiteral("b_aplicar"), nullptr);
    g->addWidget(new QLabel(QStringLiteral("Estab."), this), 0, 0);
    g->addWidget(cod_estab, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Situação"), this), 0, 2);
    g->addWidget(situacao, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Bloqueio"), this), 0, 4);
    g->addWidget(bloqueio, 0, 5);
    g->addWidget(new QLabel(QStringLiteral("Pesquisar por"), this), 1, 0);
    g->addWidget(opcao, 1, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Cliente"), this), 2, 0);
    g->addWidget(cliente, 2, 1);
    g->addWidget(b_pesquisa_cliente, 2, 2);
    g->addWidget(desc_cliente, 2, 3, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Texto"), this), 3, 0);
    g->addWidget(texto, 3, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Data"), this), 3, 4);
    g->addWidget(data, 3, 5);
    g->addWidget(b_aplicar, 3, 6);
    g->setColumnStretch(3, 1);
    v->addLayout(g);
    grid_pedidos = new zel::ui::DBGrid(this);
    grid_pedidos->setObjectName(QStringLiteral("grid_pedidos"));
    grid_pedidos->bind(cds_pedidos, {{"cod_estab", "Estab", 45}, {"pedido", "Pedido", 60}, {"data_pedido", "Data", 80},
                                     {"situacao", "Situação", 100}, {"situacao_blo", "Bloqueio", 75},
                                     {"cliente", "Cliente", 60}, {"nome", "Razão Social", 200},
                                     {"rg_inscestadual", "I.E./R.G.", 100}, {"cnpj_cpf", "C.P.F./C.N.P.J.", 120},
                                     {"telefone1", "Telefone 1", 90}, {"telefone2", "Telefone 2", 90}});
    v->addWidget(grid_pedidos, 1);
    auto* h = new QHBoxLayout;
    h->addStretch(1);
    b_selecionar = botao(QStringLiteral("&Selecionar"), QStringLiteral("b_selecionar"), h);
    b_cancelar = botao(QStringLiteral("&Cancelar"), QStringLiteral("b_cancelar"), h);
    v->addLayout(h);
    resize(900, 480);
    // Wraps a handler so that an exception ends in an error dialog instead of escaping into Qt's
    // event loop, which does not support that. b_aplicarClick depends on it: it reports a bad date
    // by throwing.
    auto protegido = [](std::function<void()> f) {
        return [f] {
            try {
                f();
            } catch (const std::exception& e) {
                zel::ui::Dialogs::instance().error(QString::fromUtf8(e.what()));
            }
        };
    };
    connect(b_aplicar, &QPushButton::clicked, this, protegido([this] { b_aplicarClick(); }));
    connect(b_selecionar, &QPushButton::clicked, this, [this] { b_selecionarClick(); });
    connect(b_cancelar, &QPushButton::clicked, this, [this] { b_cancelarClick(); });
    connect(b_pesquisa_cliente, &QPushButton::clicked, this, [this] { Pesquisar(); });
    connect(opcao, &QComboBox::currentIndexChanged, this, [this] { opcaoChange(); });
    aoEntrar(cod_estab, [this] { cod_estab->setText(QStringLiteral("1")); });
    // clienteExit disables the button after a successful lookup; coming back to the box makes the
    // search available again.
    aoEntrar(cliente, [this] { b_pesquisa_cliente->setEnabled(true); });
    aoSair(cliente, [this] { clienteExit(); });
    // The combo took its first item during addItems, before the signal was connected, so the
    // enabled states have to be set once by hand.
    opcaoChange();
}

void Tfvecadped_pes::AoAbrir()
{
    FormShow();
}

void Tfvecadped_pes::FormShow()
{
    data->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    if (opcao->currentIndex() < 0)
        opcao->setCurrentIndex(0);
}

void Tfvecadped_pes::opcaoChange()
{
    // Only the box the chosen option searches by takes input.
    const QString o = opcao->currentText();
    // Examples: "Cliente" opens the customer box and its button, "Data pedido" opens only the
    // date, and "Telefone" or "Pedido" opens only the text box. The enabled state of the customer
    // box is also what Pesquisar tests before it opens the customer search.
    cliente->setEnabled(o == QLatin1String("Cliente"));
    b_pesquisa_cliente->setEnabled(o == QLatin1String("Cliente"));
    data->setEnabled(o == QLatin1String("Data pedido"));
    texto->setEnabled(o != QLatin1String("Cliente") && o != QLatin1String("Data pedido"));
}

void Tfvecadped_pes::clienteExit()
{
    // Cleared before any check, so a code that is then refused does not keep the name of the
    // previous customer beside it.
    desc_cliente->clear();
    const QString t = cliente->text().trimmed();
    if (t.isEmpty()) {
        Consistencia(QStringLiteral("Código do cliente inválido."), cliente);
        return;
    }
    // The id alone is not enough: the table also holds other kinds of record, and tipo_cadastro
    // limits the match to customers. The id of a record of another kind is therefore answered as
    // not registered.
    const QVariant n = zel::db::Query::scalar(
        QStringLiteral("SELECT nome FROM clientes_fornecedores_colaboradores WHERE tipo_cadastro = 'cliente' AND id = :id"),
        {{"id", t.toInt()}});
    if (!n.isValid()) {
        Consistencia(QStringLiteral("Cliente não cadastrado."), cliente);
        return;
    }
    desc_cliente->setText(n.toString());
    b_pesquisa_cliente->setEnabled(false);
}

// Runs the search in three stages: check the boxes, fill the filter, then swap the query of
// cds_pedidos and open it. A missing establishment or customer stops with a message on the box
// concerned, before the data set is touched, so the previous result stays in the grid.
void Tfvecadped_pes::b_aplicarClick()
{
    if (cod_estab->text().trimmed().isEmpty()) {
        Consistencia(QStringLiteral("Código do estabelecimento inválido."), cod_estab);
        return;
    }
    FiltroPedidoLegado f;
    f.codEstab = cod_estab->text().trimmed().toInt();
    f.situacao = situacao->currentText();
    f.bloqueio = bloqueio->currentText();
    f.opcao = opcao->currentText();
    // The filter has a single text field for all options. For "Cliente" it carries the customer
    // code, for the others the content of the text box, so anything left in the box that is not in
    // use has no influence.
    if (f.opcao == QLatin1String("Cliente")) {
        if (cliente->text().trimmed().isEmpty()) {
            Consistencia(QStringLiteral("Código do cliente inválido."), cliente);
            return;
        }
        f.texto = cliente->text();
    } else {
        f.texto = texto->text();
    }
    // Parsed whatever the option, but an invalid result matters only when searching by date. For
    // example, 31/02/2024 fits the mask yet gives an invalid QDate, and the throw below then stops
    // the search before the current query is replaced.
    f.data = QDate::fromString(data->text(), QStringLiteral("dd/MM/yyyy"));
    if (f.opcao == QLatin1String("Data pedido") && !f.data.isValid())
        throw std::invalid_argument(("'" + data->text() + "' não é uma data válida").toStdString());
    const SqlPesquisa s = MontarPesquisaPedidos(f);
    // The parameters of the last search are dropped before the new SQL is set, because the set of
    // names comes from the filter and can differ from one search to the next. Only the names
    // returned with this SQL are then assigned.
    cds_pedidos->close();
    cds_pedidos->clearParams();
    cds_pedidos->setSql(s.sql);
    for (auto it = s.params.cbegin(); it != s.params.cend(); ++it)
        cds_pedidos->setParam(it.key(), it.value());
    cds_pedidos->open();
    grid_pedidos->setFocus();
}

void Tfvecadped_pes::b_selecionarClick()
{
    // Without an open result or without rows there is no current order to read, so pedido_retorno
    // keeps the value it had, empty in a new window, and the window closes all the same.
    if (cds_pedidos->active() && !cds_pedidos->isEmpty())
        pedido_retorno = cds_pedidos->value(QStringLiteral("pedido")).toString();
    close();
}

void Tfvecadped_pes::b_cancelarClick()
{
    // An empty string tells the opener that no order was chosen, even if this window had returned
    // one before.
    pedido_retorno.clear();
    close();
}

void Tfvecadped_pes::Pesquisar()
{
    // A disabled customer box means that another search option is active, and a customer picked
    // now would not be used by the filter.
    if (!cliente->isEnabled())
        return;
    auto* p = new Tfvecadcli_pes(this);
    p->cod_estab = cod_estab->text();
    zel::ui::Exibir(p);
    // The result is read and the window deleted only when it ran modally, since only then has the
    // user finished by this point. An empty retorno means nothing was picked, and the code and
    // name already shown are left alone.
    if (zel::ui::ExibirModal()) {
        if (!p->retorno.isEmpty()) {
            cliente->setText(p->retorno);
            desc_cliente->setText(p->desc_retorno);
        }
        delete p;
    }
}

// ------------------------------------------------------------------------------ items view

Tffacadnot_fat_ped::Tffacadnot_fat_ped(QWidget* parent)
    : TLegadoBase(QStringLiteral("Tffacadnot_fat_ped"), QStringLiteral("Itens do pedido de venda"), parent)
{
    cds_itens = new DataSet(this);
    // The left join keeps items whose product is not in materia_prima; they appear with an empty
    // unit instead of vanishing from the order.
    cds_itens->setSql(QStringLiteral(
        "SELECT i.*, m.uni_medida FROM faiteped i LEFT JOIN materia_prima m ON m.codigo = i.produto "
        "WHERE i.cod_estab = :cod_estab AND i.pedido = :pedido ORDER BY i.cod_estab, i.pedido, i.item"));
    auto* v = new QVBoxLayout(this);
    lbl_pedido = new QLabel(QStringLiteral("Pedido de venda"), this);
    lbl_pedido->setObjectName(QStringLiteral("lbl_pedido"));
    v->addWidget(lbl_pedido);
    grid_itens = new zel::ui::DBGrid(this);
    grid_itens->setObjectName(QStringLiteral("grid_itens"));
    grid_itens->bind(cds_itens, {{"item", "Item", 40}, {"produto", "Produto", 90}, {"desc_produto", "Descrição", 200},
                                 {"quantidade", "Quantidade", 85, 3}, {"uni_medida", "Unid.", 45},
                                 {"quantidade_fat", "Qtde faturada", 90, 3}, {"quantidade_canc", "Qtde cancelada", 95, 3},
                                 {"valor_unit", "Valor unitário", 95, 4}, {"perc_encargo", "% Encargo", 70},
                                 {"valor_merc_tot", "Valor mercadoria", 105}, {"perc_desconto", "% Desconto", 75},
                                 {"valor_desconto", "Valor desconto", 95}, {"valor_total", "Valor total", 95}});
    // In this mode a click toggles a row without clearing the others, so single items can be added
    // to or taken out of what the check box selected.
    grid_itens->setSelectionMode(QAbstractItemView::MultiSelection);
    v->addWidget(grid_itens, 1);
    auto* h = new QHBoxLayout;
    marcar_todos = new QCheckBox(QStringLiteral("Marcar todos"), this);
    marcar_todos->setObjectName(QStringLiteral("marcar_todos"));
    h->addWidget(marcar_todos);
    h->addStretch(1);
    b_sair = botao(QStringLiteral("&Sair da rotina"), QStringLiteral("b_sair"), h);
    v->addLayout(h);
    resize(900, 420);
    connect(marcar_todos, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            grid_itens->selectAll();
        else
            grid_itens->clearSelection();
        // The caption names what the next click will do, so it changes together with the state.
        marcar_todos->setText(on ? QStringLiteral("Desmarcar todos") : QStringLiteral("Marcar todos"));
    });
    connect(b_sair, &QPushButton::clicked, this, [this] { close(); });
}

void Tffacadnot_fat_ped::AoAbrir()
{
    FormShow();
}

// The opener must fill cod_estab and pedido before showing the window. Both are strings converted
// with toInt, so blank or non-numeric text becomes 0. With "1" and "123" the query looks for
// establishment 1, order 123, and the label reads 0001/000123.
void Tffacadnot_fat_ped::FormShow()
{
    // Closed first so that a window shown again for another order runs the query anew with the new
    // parameters.
    cds_itens->close();
    cds_itens->setParam(QStringLiteral("cod_estab"), cod_estab.trimmed().toInt());
    cds_itens->setParam(QStringLiteral("pedido"), pedido.trimmed().toInt());
    cds_itens->open();
    lbl_pedido->setText(QStringLiteral("Pedido de venda: %1/%2")
                            .arg(cod_estab.trimmed().toInt(), 4, 10, QLatin1Char('0'))
                            .arg(pedido.trimmed().toInt(), 6, 10, QLatin1Char('0')));
}

// ------------------------------------------------------------------------------ order print

zel::report::Documento RelatorioPedidoLegado(int codEstab, int pedido)
{
    using namespace zel::report;
    // No company is passed in: the heading uses the record with the lowest id in empresa.
    zel::db::Query emp(QStringLiteral(
        "SELECT e.nome AS emp_nome, e.endereco AS emp_endereco, e.numero AS emp_numero, e.bairro AS emp_bairro, "
        "c.nome AS emp_cidade, e.cep AS emp_cep, uf.uf AS emp_uf, e.telefone1 AS emp_tel, e.email AS emp_email "
        "FROM empresa e LEFT JOIN cidades c ON c.id = e.id_cidade LEFT JOIN estados uf ON uf.id = c.id_estado "
        "ORDER BY e.id LIMIT 1"));
    emp.exec();
    emp.next();
    // Everything besides the order itself is left joined, so an order with no representative,
    // carrier or payment term still yields its heading row, with those fields blank.
    zel::db::Query cab(QStringLiteral(
        "SELECT h.pedido, h.data_pedido, h.tipo_frete, f.nome AS empresa, f.endereco1, f.numero1, f.bairro1, f.cep1, "
        "c.nome AS cidade, uf.uf AS uf, f.telefone1, f.email1, r.razao_social AS vendedor, "
        "p.descricao AS desc_cond_pag, t.nome AS razao_transp "
        "FROM facadped h LEFT JOIN clientes_fornecedores_colaboradores f ON f.id = h.cliente "
        "LEFT JOIN cidades c ON c.id = f.id_cidade1 LEFT JOIN estados uf ON uf.id = c.id_estado "
        "LEFT JOIN facadrep r ON r.codigo = h.representante LEFT JOIN faconpag p ON p.codigo = h.condicao_pagto "
        "LEFT JOIN transportadoras t ON t.codigo = h.transportadora "
        "WHERE h.cod_estab = :filial AND h.pedido = :pedido"));
    cab.bind(QStringLiteral("filial"), codEstab).bind(QStringLiteral("pedido"), pedido).exec();
    const bool achou = cab.next();
    // The product's registered name takes precedence, and the description stored on the item is
    // used only when there is none. The column liquido is computed here as gross less discount: a
    // gross of 100.00 with a discount of 10.00 prints 90.00, with IPI and ISS left to their own
    // columns.
    zel::db::Query it(QStringLiteral(
        "SELECT i.item, i.produto, COALESCE(m.nome, i.desc_produto) AS nome, i.quantidade, m.uni_medida, i.valor_unit, "
        "i.valor_merc_tot, i.valor_desconto, i.valor_merc_tot - i.valor_desconto AS liquido, i.valor_ipi, i.valor_iss, "
        "i.valor_total FROM faiteped i LEFT JOIN materia_prima m ON m.codigo = i.produto "
        "WHERE i.cod_estab = :filial AND i.pedido = :pedido ORDER BY i.item"));
    it.bind(QStringLiteral("filial"), codEstab).bind(QStringLiteral("pedido"), pedido).exec();
    // Each row is copied into a map keyed by column name, which is how the detail fields find
    // their values. The aliases in the query and the names in the cols table below must therefore
    // stay the same.
    QList<QVariantMap> linhas;
    while (it.next()) {
        QVariantMap m;
        const QSqlRecord r = it.record();
        for (int i = 0; i < r.count(); ++i)
            m.insert(r.fieldName(i), it.value(i));
        linhas << m;
    }
    // Guards the header query: when the order was not found, each field becomes an empty string
    // and the page still prints with its labels.
    auto c = [&](const char* f) { return achou ? cab.value(QLatin1String(f)).toString() : QString(); };
    auto e = [&](const char* f) { return emp.value(QLatin1String(f)).toString(); };

    Relatorio r;
    r.info.titulo = QStringLiteral("Pedido de venda");
    Fonte negrito;
    negrito.negrito = true;
    Fonte titulo = negrito;
    titulo.pontos = 14;
    Fonte pequena;
    pequena.pontos = 8;
    Fonte pequenaN = pequena;
    pequenaN.negrito = true;
    // The band must be tall enough for all positions below it: the last line starts at 71 and is 5
    // high, ending at 76 of 78. A line added underneath needs a larger height here.
    Banda& t = r.titulo(78);
    t.rotulo(0, 0, 130, 7, e("emp_nome"), titulo);
    t.rotulo(0, 8, 130, 5, e("emp_endereco") + QStringLiteral(", ") + e("emp_numero") + QStringLiteral(" - ") + e("emp_bairro"));
    t.rotulo(0, 13, 130, 5, e("emp_cidade") + QStringLiteral(" - ") + e("emp_cep") + QStringLiteral(" - ") + e("emp_uf"));
    t.rotulo(0, 18, 130, 5, QStringLiteral("Telefone: ") + e("emp_tel") + QStringLiteral("   Email: ") + e("emp_email"));
    t.retangulo(135, 0, 55, 22);
    t.rotulo(137, 3, 51, 6, QStringLiteral("PEDIDO DE VENDA"), negrito, Alinhamento::Centro);
    t.rotulo(137, 11, 51, 7, QStringLiteral("Numero: %1/%2").arg(codEstab, 4, 10, QLatin1Char('0')).arg(pedido, 6, 10, QLatin1Char('0')),
             negrito, Alinhamento::Centro);
    t.rotulo(0, 27, 190, 6, QStringLiteral("DADOS DO CLIENTE"), negrito);
    t.linha(0, 33, 190, 33);
    const QString endereco = c("endereco1") + QStringLiteral(",") + c("numero1") + QStringLiteral(" - ") + c("bairro1") +
                             QStringLiteral(" - ") + c("cidade") + QStringLiteral(" - ") + c("cep1") + QStringLiteral(" - ") + c("uf");
    t.rotulo(0, 35, 30, 5, QStringLiteral("Razão Social:"), negrito);
    t.rotulo(30, 35, 160, 5, c("empresa"));
    t.rotulo(0, 40, 30, 5, QStringLiteral("Endereço:"), negrito);
    t.rotulo(30, 40, 160, 5, endereco);
    t.rotulo(0, 45, 30, 5, QStringLiteral("Telefone:"), negrito);
    t.rotulo(30, 45, 60, 5, c("telefone1"));
    t.rotulo(95, 45, 15, 5, QStringLiteral("Email:"), negrito);
    t.rotulo(110, 45, 80, 5, c("email1"));
    t.rotulo(0, 53, 190, 6, QStringLiteral("DADOS DO PEDIDO"), negrito);
    t.linha(0, 59, 190, 59);
    t.rotulo(0, 61, 30, 5, QStringLiteral("Vendedor:"), negrito);
    t.rotulo(30, 61, 65, 5, c("vendedor"));
    t.rotulo(95, 61, 32, 5, QStringLiteral("Condição Pagto:"), negrito);
    t.rotulo(127, 61, 63, 5, c("desc_cond_pag"));
    t.rotulo(0, 66, 30, 5, QStringLiteral("Transportadora:"), negrito);
    t.rotulo(30, 66, 65, 5, c("razao_transp"));
    t.rotulo(95, 66, 32, 5, QStringLiteral("Tipo Frete:"), negrito);
    t.rotulo(127, 66, 63, 5, c("tipo_frete"));
    t.rotulo(0, 71, 30, 5, QStringLiteral("Data:"), negrito);
    t.rotulo(30, 71, 65, 5, achou ? cab.value(QStringLiteral("data_pedido")).toDate().toString(QStringLiteral("dd/MM/yyyy")) : QString());

    struct Col {
        const char* campo;
        const char* titulo;
        double x, w;
        // Decimal places for a numeric column, or -1 for text. The sign also decides the
        // alignment: 0 or more goes to the right, -1 to the left.
        int casas;
    };
    // Positions are absolute, so widening one column means moving those after it. For example,
    // valor_merc_tot starts at 110 and is 17 wide, which puts valor_desconto at 127; the last
    // column ends at 178 + 12 = 190, the length of the rules drawn across the page.
    const Col cols[] = {{"produto", "Produto", 0, 20, -1},        {"nome", "Descrição", 20, 48, -1},
                        {"quantidade", "Qtde", 68, 16, 3},        {"uni_medida", "Un.", 85, 8, -1},
                        {"valor_unit", "Vlr. unit.", 93, 17, 2},  {"valor_merc_tot", "Bruto", 110, 17, 2},
                        {"valor_desconto", "Desconto", 127, 15, 2}, {"liquido", "Líquido", 142, 17, 2},
                        {"valor_ipi", "IPI", 159, 10, 2},         {"valor_iss", "ISS", 169, 9, 2},
                        {"valor_total", "Total", 178, 12, 2}};
    Banda& h = r.cabecalhoColunas(7);
    Banda& d = r.detalhe(5);
    for (const Col& col : cols) {
        const Alinhamento a = col.casas >= 0 ? Alinhamento::Direita : Alinhamento::Esquerda;
        // Heading and value share the same x, width and alignment so that they line up; the 1
        // taken off the width keeps neighbouring columns apart.
        h.rotulo(col.x, 1, col.w - 1, 5, QString::fromUtf8(col.titulo), pequenaN, a);
        Elemento& el = d.campo(col.x, 0, col.w - 1, 5, QLatin1String(col.campo), pequena, a);
        el.casasDecimais = col.casas;
    }
    h.linha(0, 6.5, 190, 6.5);
    r.registros(linhas);
    // The order total is added up from the item rows being printed, not read from the order
    // heading, so it agrees with the lines above it. An order without items gives 0.
    double total = 0;
    for (const QVariantMap& l : linhas)
        total += l.value(QStringLiteral("valor_total")).toDouble();
    Banda& s = r.resumo(16);
    s.linha(0, 1, 190, 1);
    s.rotulo(120, 3, 40, 5, QStringLiteral("Total do pedido:"), negrito, Alinhamento::Direita);
    s.rotulo(160, 3, 30, 5, FormatarNumero(total, 2), negrito, Alinhamento::Direita);
    s.rotulo(0, 9, 120, 5, QStringLiteral("Registro(s) impresso(s) : ") + QString::number(linhas.size()), negrito);
    Banda& rp = r.rodapePagina(6);
    // The text in braces is left for the report engine to fill in, because the number of pages is
    // not known while the bands are being described.
    rp.sistema(140, 1, 50, 5, QStringLiteral("Página {pagina} de {paginas}"), pequena);
    return renderiza(r);
}

Tfvecadped_rel::Tfvecadped_rel(QWidget* parent) : TLegadoBase(QStringLiteral("Tfvecadped_rel"), QStringLiteral("Pedido de venda"), parent) {}

// Uses the members as they are at the moment of the call, so the opener sets them first; left
// alone they mean establishment 1, order 0.
void Tfvecadped_rel::Imprimir() { MostrarRelatorioLegado(RelatorioPedidoLegado(cod_estab, pedido), false, this); }

// ------------------------------------------------------------------------------ return data

Tffadigdev_man::Tffadigdev_man(QWidget* parent) : TLegadoBase(QStringLiteral("Tffadigdev_man"), QStringLiteral("Dados da Devolução"), parent)
{
    auto* v = new QVBoxLayout(this);
    auto* g = new QGroupBox(QStringLiteral("Nota fiscal de referência"), this);
    group_referencia = g;
    auto* f = new QFormLayout(g);
    auto edit = [&](const char* nome, bool editavel) {
        auto* e = new zel::ui::DBEdit(g);
        e->setObjectName(QLatin1String(nome));
        e->setReadOnly(!editavel);
        e->setMaximumWidth(140);
        return e;
    };
    nf_fat = edit("nf_fat", true);
    serie_nf_fat = edit("serie_nf_fat", true);
    data_ref_fat = edit("data_ref_fat", false);
    registro_dev = edit("registro_dev", false);
    item_dev = edit("item_dev", false);
    // Converts typed letters to capitals. textEdited fires only for the user's own edits, so the
    // setText inside does not call the handler again. setText also sends the cursor to the end,
    // hence the saved position: without it, a letter typed in the middle would throw the user out
    // of place.
    for (QLineEdit* e : {static_cast<QLineEdit*>(nf_fat), static_cast<QLineEdit*>(serie_nf_fat)})
        connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            if (t != t.toUpper()) {
                const int p = e->cursorPosition();
                e->setText(t.toUpper());
                e->setCursorPosition(p);
            }
        });
    f->addRow(QStringLiteral("Nota fiscal"), nf_fat);
    f->addRow(QStringLiteral("Série"), serie_nf_fat);
    f->addRow(QStringLiteral("Data"), data_ref_fat);
    f->addRow(QStringLiteral("Registro estoque"), registro_dev);
    f->addRow(QStringLiteral("Item"), item_dev);
    v->addWidget(g);
    auto* ft = new QFormLayout;
    tipo_devolucao = new zel::ui::DBComboBox(this);
    tipo_devolucao->setObjectName(QStringLiteral("tipo_devolucao"));
    ft->addRow(QStringLiteral("Tipo devolução"), tipo_devolucao);
    v->addLayout(ft);
    auto* h = new QHBoxLayout;
    h->addStretch(1);
    b_confirmar = botao(QStringLiteral("&Confirmar"), QStringLiteral("b_confirmar"), h);
    b_cancelar = botao(QStringLiteral("C&ancelar"), QStringLiteral("b_cancelar"), h);
    v->addLayout(h);
    resize(380, 300);
    connect(b_confirmar, &QPushButton::clicked, this, [this] { b_confirmarClick(); });
    connect(b_cancelar, &QPushButton::clicked, this, [this] { b_cancelarClick(); });
    aoSair(tipo_devolucao, [this] { tipo_devolucaoExit(); });
    // A group box does not take part in focus changes itself, so leaving the group is detected
    // from the application's signal: the old widget was inside it and the new one is not. A null
    // new widget, as when the application loses focus, does not count, nor does a widget of
    // another window such as the note search. Cancelar is exempt, so giving up does not demand a
    // valid note.
    foco_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* agora) {
        if (ocupado || cancelou || !isVisible() || !antes || !group_referencia->isAncestorOf(antes))
            return;
        if (agora && !group_referencia->isAncestorOf(agora) && agora != b_cancelar && isAncestorOf(agora))
            group_referenciaExit();
    });
}

Tffadigdev_man::~Tffadigdev_man()
{
    // Qt can move focus while the base destructor deletes the child widgets, and the handler would
    // then run with group_referencia pointing at a widget already gone.
    disconnect(foco_);
}

// Returns true when the note is accepted or when the classification calls for no check, and false
// when the values could not be written or the note was refused. The focus handler and Pesquisar
// both call it for its messages and its effect on the date, and ignore the result.
bool Tffadigdev_man::group_referenciaExit()
{
    // Only the sales return's note can be checked: the purchase receipts and the operation
    // records it would also read are not kept by this system.
    if (classificacao != QStringLiteral("Devolução de vendas"))
        return true;
    if (!GravarControles())
        return false;
    const estoque::legado::ReferenciaNota r =
        estoque::legado::VerificarNotaReferenciaVenda(cod_estab, nf_fat->text(), serie_nf_fat->text(), cod_cliente);
    // Done before the message is tested, so a refused note also updates the date: when the check
    // returns no valid date the field becomes null, and the date of a note entered earlier does
    // not remain. Outside edit mode the data set is left untouched.
    if (nf_fat->dataSet() && nf_fat->dataSet()->editing())
        nf_fat->dataSet()->setValue(QStringLiteral("DATA_REF_FAT"), r.data.isValid() ? QVariant(r.data) : QVariant());
    if (!r.mensagem.isEmpty()) {
        Consistencia(r.mensagem, nf_fat);
        return false;
    }
    return true;
}

void Tffadigdev_man::Pesquisar()
{
    // The search fills both the number and the series, so it answers from either box and does
    // nothing from elsewhere in the window.
    if (!nf_fat->hasFocus() && !serie_nf_fat->hasFocus())
        return;
    Tffacadnot_pes p(this);
    p.cod_estab->setText(QString::number(cod_estab));
    if (!cod_cliente.isEmpty()) {
        p.opcao->setCurrentIndex(1);
        p.cliente->setText(cod_cliente);
    }
    p.Executar();
    // Zero or less means the search ended without a choice, and the note already entered stays.
    if (p.nf_retorno <= 0)
        return;
    nf_fat->setText(QString::number(p.nf_retorno));
    serie_nf_fat->setText(p.serie_retorno);
    // Filling the boxes from code does not move focus out of the group, so the focus handler would
    // not react; the check is called directly to validate the chosen note and bring in its date.
    group_referenciaExit();
}

// Connects the controls to the opener's data set, which this window neither creates nor opens. It
// has to be called before the user edits, because the values reach the record through these
// bindings.
void Tffadigdev_man::setFonte(zel::db::DataSet* ds)
{
    nf_fat->bind(ds, QStringLiteral("NF_FAT"));
    serie_nf_fat->bind(ds, QStringLiteral("SERIE_NF_FAT"));
    data_ref_fat->bind(ds, QStringLiteral("DATA_REF_FAT"));
    registro_dev->bind(ds, QStringLiteral("REGISTRO_DEV"));
    item_dev->bind(ds, QStringLiteral("ITEM_DEV"));
    tipo_devolucao->bind(ds, QStringLiteral("TIPO_DEVOLUCAO"), {QStringLiteral("Total"), QStringLiteral("Parcial")});
    // Applied after the binding, so these three end up read-only whatever bind did to the flag set
    // in the constructor.
    for (QLineEdit* e : {static_cast<QLineEdit*>(data_ref_fat), static_cast<QLineEdit*>(registro_dev),
                         static_cast<QLineEdit*>(item_dev)})
        e->setReadOnly(true);
}

void Tffadigdev_man::AoAbrir()
{
    // The same window object can be shown again after a cancel; a flag still set would silence
    // both the note check and the check of the return type.
    cancelou = false;
}

void Tffadigdev_man::tipo_devolucaoExit()
{
    if (cancelou)
        return;
    // An index below 0 means neither of the two values is selected. The message asks for one and
    // points back at the combo.
    if (tipo_devolucao->currentIndex() < 0)
        Consistencia(QStringLiteral("Digite Total ou Parcial."), tipo_devolucao);
}

void Tffadigdev_man::b_confirmarClick()
{
    GravarControles();
    cancelou = false;
    // Closing can take focus out of the reference group; while this flag is set the focus handler
    // returns at once, so no note check starts in a window that is going away.
    ocupado = true;
    close();
    ocupado = false;
}

void Tffadigdev_man::b_cancelarClick()
{
    cancelou = true;
    ocupado = true;
    close();
    ocupado = false;
}

} // namespace zel::comercial::legado
