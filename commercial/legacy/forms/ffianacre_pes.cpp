/*
 * Three dialogs around customer credit: an analysis of one customer's position and payment
 * history, a read-only view of that customer's block, and the upkeep of releases for invoicing by
 * date. Opening any of them goes through AoAbrir to FormShow. In the analysis, leaving the
 * customer box loads the name and the block rows, and the apply button then computes the figures;
 * the block view reads the same dataset through fonte. The release form keeps one dataset open on
 * one date, which feeds its grid, its duplicate check and its writes.
 */
#include "commercial/legacy/forms/ffianacre_pes.h"

#include "commercial/legacy/regras_legado.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ui/cadastro_dialogo.h"
#include "registrations/parties/forms/fcpcadfor_pes.h"

#include <QCloseEvent>
#include <QDate>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zel::comercial::legado {

using zel::db::DataSet;

namespace {
// Builds a read-only box owned by pai. Right alignment, the default, suits amounts; texts and
// dates pass false.
QLineEdit* saida(QWidget* pai, const char* nome, int largura = 110, bool direita = true)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setReadOnly(true);
    e->setMaximumWidth(largura);
    if (direita)
        e->setAlignment(Qt::AlignRight);
    return e;
}
// A null or unreadable value gives an invalid QDate and so an empty text. 5 March 2024 comes out
// as 05/03/2024.
QString dataBr(const QVariant& v)
{
    const QDate d = v.toDate();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}
} // namespace

// Builds two groups of the same shape, one for the block and one for the release, which FormShow
// fills.
Tffianacre_blo::Tffianacre_blo(QWidget* parent) : TLegadoBase(QStringLiteral("Tffianacre_blo"), QStringLiteral("Bloqueio (pesquisa)"), parent)
{
    auto* v = new QVBoxLayout(this);
    lbl_cliente = new QLabel(this);
    lbl_cliente->setObjectName(QStringLiteral("lbl_cliente"));
    v->addWidget(lbl_cliente);
    // The pointers are taken by reference, so each call stores its new boxes straight into the
    // members passed to it. Both groups therefore share one layout, and a row added here appears
    // in both.
    auto grupo = [&](const QString& titulo, QLineEdit*& data, QLineEdit*& motivo, QLineEdit*& resp, const QString& rotData) {
        auto* g = new QGroupBox(titulo, this);
        auto* f = new QFormLayout(g);
        data = saida(g, "data", 100, false);
        motivo = saida(g, "motivo", 400, false);
        resp = saida(g, "responsavel", 200, false);
        f->addRow(rotData, data);
        f->addRow(QStringLiteral("Motivo"), motivo);
        f->addRow(QStringLiteral("Responsável"), resp);
        v->addWidget(g);
    };
    grupo(QStringLiteral("Bloqueio"), data_bloqueio, motivo_blo, responsavel_blo, QStringLiteral("Data bloqueio"));
    grupo(QStringLiteral("Liberação"), data_liberacao, motivo_lib, responsavel_lib, QStringLiteral("Data liberação"));
    auto* h = new QHBoxLayout;
    h->addStretch(1);
    b_sair = botao(QStringLiteral("Sai&r"), QStringLiteral("b_sair"), h);
    v->addLayout(h);
    connect(b_sair, &QPushButton::clicked, this, [this] { close(); });
    resize(520, 340);
}

void Tffianacre_blo::AoAbrir()
{
    FormShow();
}

// Reads cod_cliente, desc_cliente, cnpj_cliente and fonte, so the opener has to set them before
// showing the dialog.
void Tffianacre_blo::FormShow()
{
    // Code 42 is shown as 000042. The two texts go in through a single arg call, so a customer
    // name that happens to contain %3 is not taken for a placeholder.
    lbl_cliente->setText(QStringLiteral("Cliente: %1 (%2 CNPJ/CPF: %3)")
                             .arg(cod_cliente, 6, 10, QLatin1Char('0'))
                             .arg(desc_cliente.trimmed(), cnpj_cliente.trimmed()));
    // Without a dataset, or with a closed or empty one, val gives a null QVariant and all six
    // boxes end up empty. Otherwise they show the current record of fonte.
    const bool tem = fonte && fonte->active() && !fonte->isEmpty();
    auto val = [&](const char* c) { return tem ? fonte->value(QLatin1String(c)) : QVariant(); };
    data_bloqueio->setText(dataBr(val("DATA_BLOQUEIO")));
    motivo_blo->setText(val("MOTIVO").toString());
    responsavel_blo->setText(val("RESPONSAVEL_BLO").toString());
    data_liberacao->setText(dataBr(val("DATA_LIBERACAO")));
    motivo_lib->setText(val("OBSERVACAO").toString());
    responsavel_lib->setText(val("RESPONSAVEL_LIB").toString());
}

// --------------------------------------------------------------------------- analysis

Tffianacre_pes::Tffianacre_pes(QWidget* parent) : TLegadoBase(QStringLiteral("Tffianacre_pes"), QStringLiteral("Analise Crédito"), parent)
{
    // Only the query is set here. The dataset is opened in clienteExit, once a customer code is
    // known.
    cds_bloqueado = new DataSet(this);
    cds_bloqueado->setSql(QStringLiteral("SELECT * FROM cliente_bloqueado WHERE cliente = :cod_cliente_par ORDER BY cliente"));
    auto* v = new QVBoxLayout(this);
    auto* gc = new QGroupBox(QStringLiteral("Cliente"), this);
    auto* gl = new QGridLayout(gc);
    cliente = CaixaNumero(gc, QStringLiteral("cliente"), 6, 80);
    // No layout is passed, because the grid below places the button in a cell of its own.
    b_pesquisar = botao(QStringLiteral("Pesquisar"), QStringLiteral("b_pesquisar"), nullptr);
    // 16777215 is Qt's own upper limit for a widget's size, so this box has no practical maximum
    // and takes the free width.
    nome = saida(gc, "nome", 16777215, false);
    cnpj_cpf = saida(gc, "cnpj_cpf", 160, false);
    cli_desde = saida(gc, "cli_desde", 100, false);
    bloqueio = saida(gc, "bloqueio", 100, false);
    gl->addWidget(new QLabel(QStringLiteral("Código"), gc), 0, 0);
    gl->addWidget(cliente, 0, 1);
    gl->addWidget(b_pesquisar, 0, 2);
    gl->addWidget(nome, 0, 3, 1, 3);
    gl->addWidget(new QLabel(QStringLiteral("CNPJ/CPF"), gc), 1, 0);
    gl->addWidget(cnpj_cpf, 1, 1, 1, 2);
    gl->addWidget(new QLabel(QStringLiteral("Cli desde"), gc), 1, 3);
    gl->addWidget(cli_desde, 1, 4);
    b_bloqueio = botao(QStringLiteral("Bloqueio"), QStringLiteral("b_bloqueio"), nullptr);
    gl->addWidget(b_bloqueio, 2, 3);
    gl->addWidget(bloqueio, 2, 4);
    gl->setColumnStretch(5, 1);
    v->addWidget(gc);

    group_posicao = new QGroupBox(this);
    group_posicao->setObjectName(QStringLiteral("group_posicao"));
    auto* gp = new QGridLayout(group_posicao);
    limite_credito = saida(group_posicao, "limite_credito");
    atualizacao = saida(group_posicao, "atualizacao", 100, false);
    responsavel = saida(group_posicao, "responsavel", 200, false);
    a_vencer = saida(group_posicao, "a_vencer");
    vencidos = saida(group_posicao, "vencidos");
    docs_receber = saida(group_posicao, "docs_receber");
    disponivel = saida(group_posicao, "disponivel");
    pedidos = saida(group_posicao, "pedidos");
    int r = 0;
    // r is captured by reference, so each ++r moves the following pairs one row down. The label
    // goes to col and the box to col + 1, which is why the calls use columns 0, 2 and 4:
    // "Vencidos" has its label at row 1, column 2 and its box at column 3.
    auto par = [&](const QString& rot, QWidget* w, int col) {
        gp->addWidget(new QLabel(rot, group_posicao), r, col);
        gp->addWidget(w, r, col + 1);
    };
    par(QStringLiteral("Limite crédito"), limite_credito, 0);
    par(QStringLiteral("Atualização"), atualizacao, 2);
    par(QStringLiteral("Responsável"), responsavel, 4);
    ++r;
    par(QStringLiteral("A vencer"), a_vencer, 0);
    par(QStringLiteral("Vencidos"), vencidos, 2);
    par(QStringLiteral("Docs receber"), docs_receber, 4);
    ++r;
    par(QStringLiteral("Pedidos"), pedidos, 0);
    par(QStringLiteral("Disponível"), disponivel, 2);
    v->addWidget(group_posicao);

    auto* gh = new QGroupBox(QStringLiteral("Histórico de pagamentos"), this);
    auto* gg = new QGridLayout(gh);
    gg->addWidget(new QLabel(QStringLiteral("Quantidade"), gh), 0, 1);
    gg->addWidget(new QLabel(QStringLiteral("Valor"), gh), 0, 2);
    gg->addWidget(new QLabel(QStringLiteral("%"), gh), 0, 3);
    const QStringList linhas{QStringLiteral("Documentos emitidos"), QStringLiteral("Pagos dentro do vencimento"),
                             QStringLiteral("Pagos até 10 dias do vencimento"),
                             QStringLiteral("Pagos em mais de 10 dias do vencimento")};
    // Grid row 0 holds the headings, so index i goes to row i + 1. Index 0 is the issued documents
    // and 1 to 3 are the payment bands; b_aplicarClick relies on this order.
    for (int i = 0; i < 4; ++i) {
        gg->addWidget(new QLabel(linhas[i], gh), i + 1, 0);
        qtd[i] = saida(gh, "qtd", 80);
        valor[i] = saida(gh, "valor", 120);
        perc[i] = saida(gh, "perc", 80);
        // saida gave the same name to every box of a column; the index makes them distinct, from
        // qtd_0 to qtd_3.
        qtd[i]->setObjectName(QStringLiteral("qtd_%1").arg(i));
        valor[i]->setObjectName(QStringLiteral("valor_%1").arg(i));
        perc[i]->setObjectName(QStringLiteral("perc_%1").arg(i));
        gg->addWidget(qtd[i], i + 1, 1);
        gg->addWidget(valor[i], i + 1, 2);
        gg->addWidget(perc[i], i + 1, 3);
    }
    media_atraso = saida(gh, "media_atraso", 80);
    gg->addWidget(new QLabel(QStringLiteral("Média de atraso"), gh), 5, 0);
    gg->addWidget(media_atraso, 5, 1);
    gg->setColumnStretch(4, 1);
    v->addWidget(gh);
    auto* hb = new QHBoxLayout;
    b_aplicar = botao(QStringLiteral("&Aplicar"), QStringLiteral("b_aplicar"), hb);
    b_consumo = botao(QStringLiteral("Consumo"), QStringLiteral("b_consumo"), hb);
    b_consumo->setEnabled(false);
    hb->addStretch(1);
    b_sair = botao(QStringLiteral("Sai&r"), QStringLiteral("b_sair"), hb);
    v->addLayout(hb);
    resize(760, 520);
    connect(b_pesquisar, &QPushButton::clicked, this, [this] { Pesquisar(); });
    connect(b_aplicar, &QPushButton::clicked, this, [this] { b_aplicarClick(); });
    connect(b_bloqueio, &QPushButton::clicked, this, [this] { b_bloqueioClick(); });
    connect(b_sair, &QPushButton::clicked, this, [this] { close(); });
    aoEntrar(cliente, [this] { clienteEnter(); });
    aoSair(cliente, [this] { clienteExit(); });
    // Stays off until clienteExit finds a block row, since the block dialog would have nothing to
    // show before that.
    b_bloqueio->setEnabled(false);
}

void Tffianacre_pes::AoAbrir()
{
    FormShow();
}

// Only the title is set on opening. The figures wait for b_aplicarClick, which also uses the
// current date.
void Tffianacre_pes::FormShow()
{
    group_posicao->setTitle(QStringLiteral("Posição do cliente em ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
}

// clienteExit switches the search off again after a valid customer, and Pesquisar does nothing
// while the button is disabled.
void Tffianacre_pes::clienteEnter() { b_pesquisar->setEnabled(true); }

// Checks the typed code and loads the customer's name, document, start date and block. Pesquisar
// also calls it directly after filling the box.
void Tffianacre_pes::clienteExit()
{
    // The texts are cleared before the checks, so a refused code never stands beside the details
    // of the previous customer.
    nome->clear();
    cnpj_cpf->clear();
    cli_desde->clear();
    bloqueio->clear();
    const QString t = cliente->text().trimmed();
    if (t.isEmpty()) {
        Consistencia(QStringLiteral("Código do cliente inválido."), cliente);
        return;
    }
    zel::db::Query q(QStringLiteral("SELECT id, nome, cnpj_cpf, desde FROM clientes_fornecedores_colaboradores WHERE id = :id"));
    // The code is bound as a number, so 000042 finds id 42.
    q.bind(QStringLiteral("id"), t.toInt()).exec();
    if (!q.next()) {
        Consistencia(QStringLiteral("Cliente não cadastrado."), cliente);
        return;
    }
    // Columns are read by position: 1 is nome, 2 is cnpj_cpf and 3 is desde. A change to the
    // SELECT list has to be matched here.
    nome->setText(q.value(1).toString());
    cnpj_cpf->setText(q.value(2).toString());
    cli_desde->setText(dataBr(q.value(3)));
    // The dataset is closed and opened again around the new parameter, so that the query runs for
    // this customer.
    cds_bloqueado->close();
    cds_bloqueado->setParam(QStringLiteral("cod_cliente_par"), t.toInt());
    cds_bloqueado->open();
    // What counts is that a row exists; its release date is not tested here. The block dialog
    // shows both dates.
    if (!cds_bloqueado->isEmpty()) {
        bloqueio->setText(dataBr(cds_bloqueado->value(QStringLiteral("DATA_BLOQUEIO"))));
        b_bloqueio->setEnabled(true);
    } else {
        b_bloqueio->setEnabled(false);
    }
    b_pesquisar->setEnabled(false);
}

// Empties all the results first and then computes them anew for the typed code. An empty code
// therefore leaves a blank form rather than old figures.
void Tffianacre_pes::b_aplicarClick()
{
    // Finds the boxes by type, so a line edit added to group_posicao later is cleared without
    // further changes. The history boxes live in another group and are cleared one by one below.
    for (QLineEdit* e : group_posicao->findChildren<QLineEdit*>())
        e->clear();
    for (int i = 0; i < 4; ++i) {
        qtd[i]->clear();
        valor[i]->clear();
        perc[i]->clear();
    }
    media_atraso->clear();
    const QString t = cliente->text().trimmed();
    if (t.isEmpty())
        return;
    const AnaliseCredito a = CalcularAnaliseCredito(t.toInt(), QDate::currentDate());
    limite_credito->setText(FormatarNumero(a.limite, 2));
    atualizacao->setText(dataBr(a.dataCredito));
    responsavel->setText(a.responsavel);
    a_vencer->setText(FormatarNumero(a.aVencer, 2));
    vencidos->setText(FormatarNumero(a.vencidos, 2));
    docs_receber->setText(FormatarNumero(a.docsReceber, 2));
    disponivel->setText(FormatarNumero(a.disponivel, 2));
    // The colour follows limiteAzul() of the analysis: blue when it holds, red otherwise. It is
    // set on each successful run, so the colour of an earlier customer does not remain.
    limite_credito->setStyleSheet(a.limiteAzul() ? QStringLiteral("color: blue") : QStringLiteral("color: red"));
    qtd[0]->setText(QString::number(a.emitidos));
    valor[0]->setText(FormatarNumero(a.valorEmitidos, 2));
    // The issued documents are the whole, so their share is a fixed text and not a computed one.
    perc[0]->setText(QStringLiteral("100,00"));
    // The arrays of the analysis hold only the three payment bands, while row 0 of the form is the
    // issued documents, hence the shift by one: a.valor[2] goes to valor[3], the payments more
    // than 10 days late.
    for (int i = 0; i < 3; ++i) {
        qtd[i + 1]->setText(QString::number(a.quantidade[i]));
        valor[i + 1]->setText(FormatarNumero(a.valor[i], 2));
        perc[i + 1]->setText(a.percentual(i));
    }
    media_atraso->setText(a.mediaAtraso());
}

// Hands the block dialog this form's own open dataset, not a copy, so cds_bloqueado has to stay
// open while the dialog reads it.
void Tffianacre_pes::b_bloqueioClick()
{
    auto* b = new Tffianacre_blo(this);
    // These fields are set before Exibir because the dialog's FormShow reads them on opening.
    b->cod_cliente = cliente->text().trimmed().toInt();
    b->desc_cliente = nome->text();
    b->cnpj_cliente = cnpj_cpf->text();
    b->fonte = cds_bloqueado;
    zel::ui::Exibir(b);
    // The dialog is deleted here only when ExibirModal() is true; otherwise this method leaves it
    // alone after Exibir.
    if (zel::ui::ExibirModal())
        delete b;
}

// Opens the customer search and takes over the chosen code. An empty retorno means nothing was
// chosen, and the form stays as it was.
void Tffianacre_pes::Pesquisar()
{
    if (!b_pesquisar->isEnabled())
        return;
    auto* p = new Tfvecadcli_pes(this);
    p->cod_estab = QStringLiteral("1");
    zel::ui::Exibir(p);
    if (zel::ui::ExibirModal()) {
        if (!p->retorno.isEmpty()) {
            cliente->setText(p->retorno);
            // Setting the text does not move the focus, so the leave handler is called by hand to
            // load the customer.
            clienteExit();
            b_aplicar->setFocus();
        }
        // retorno belongs to the dialog and has been read by this point, so the delete comes last.
        delete p;
    }
}

void Tffianacre_pes::AoFechar()
{
    cds_bloqueado->close();
}

// --------------------------------------------------------------------------- debtor release

Tffilibfat_man::Tffilibfat_man(QWidget* parent)
    : TLegadoBase(QStringLiteral("Tffilibfat_man"), QStringLiteral("Liberacao do saldo devedor"), parent)
{
    // The LEFT JOIN keeps a release in the list even when its customer has no record, with an
    // empty name. The filter takes one exact date, which ListarLiberacoes sets before each
    // opening.
    cds_libera = zel::db::NovaCadeia(this, QStringLiteral("SELECT l.*, c.nome FROM LIBERA_DEVEDOR l LEFT JOIN clientes_fornecedores_colaboradores c "
                                      "ON c.id = l.CLIENTE WHERE l.DATA_LIBERADA = :data_liberada ORDER BY l.CLIENTE"), QStringLiteral("LIBERA_DEVEDOR"), {QStringLiteral("CLIENTE"), QStringLiteral("DATA_LIBERADA")}, false);
    auto* v = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    // Counterpart of saida for boxes the user types in; tam limits the number of characters.
    auto caixa = [&](const char* nome, int tam, int largura) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nome));
        e->setMaxLength(tam);
        e->setMaximumWidth(largura);
        return e;
    };
    data_liberada = caixa("data_liberada", 10, 110);
    // With this mask an untouched box returns "//" and not an empty text, so the handlers test
    // whether the date is valid instead of whether the box is empty.
    data_liberada->setInputMask(QStringLiteral("99/99/9999;_"));
    cod_estab = caixa("cod_estab", 4, 70);
    cod_estab->setValidator(new QIntValidator(0, 9999, cod_estab));
    cliente = caixa("cliente", 6, 80);
    // With at most six typed digits the code stays within 999999, which an int holds without
    // overflow.
    cliente->setValidator(new QIntValidator(0, 999999, cliente));
    responsavel = caixa("responsavel", 20, 200);
    observacao = caixa("observacao", 60, 16777215);
    nome_cliente = new QLabel(this);
    nome_cliente->setObjectName(QStringLiteral("nome_cliente"));
    b_pesquisa = botao(QStringLiteral("..."), QStringLiteral("b_pesquisa"), nullptr);
    b_pesquisa->setToolTip(QStringLiteral("Pesquisar os clientes cadastrados"));
    b_pesquisa->setMaximumWidth(30);
    g->addWidget(new QLabel(QStringLiteral("Data liberação"), this), 0, 0);
    g->addWidget(data_liberada, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Estabelecimento"), this), 0, 2);
    g->addWidget(cod_estab, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Cliente"), this), 1, 0);
    g->addWidget(cliente, 1, 1);
    g->addWidget(b_pesquisa, 1, 2);
    g->addWidget(nome_cliente, 1, 3, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Responsável"), this), 2, 0);
    g->addWidget(responsavel, 2, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Observações"), this), 3, 0);
    g->addWidget(observacao, 3, 1, 1, 4);
    g->setColumnStretch(4, 1);
    v->addLayout(g);
    auto* hb = new QHBoxLayout;
    b_liberar = botao(QStringLiteral("&Liberar"), QStringLiteral("b_liberar"), hb);
    b_excluir = botao(QStringLiteral("E&xcluir liberação"), QStringLiteral("b_excluir"), hb);
    hb->addStretch(1);
    b_sair = botao(QStringLiteral("Sai&r"), QStringLiteral("b_sair"), hb);
    v->addLayout(hb);
    grid_liberacoes = new zel::ui::DBGrid(this);
    grid_liberacoes->setObjectName(QStringLiteral("grid_liberacoes"));
    // The column names have to match the fields of the query in cds_libera; nome comes from the
    // joined table.
    grid_liberacoes->bind(cds_libera, {{"CLIENTE", "Cliente", 70}, {"nome", "Razão Social", 260},
                                       {"RESPONSAVEL", "Responsável", 140}, {"OBSERVACAO", "Observações", 260}});
    v->addWidget(grid_liberacoes, 1);
    resize(780, 460);
    connect(b_liberar, &QPushButton::clicked, this, [this] { b_liberarClick(); });
    connect(b_excluir, &QPushButton::clicked, this, [this] { b_excluirClick(); });
    connect(b_pesquisa, &QPushButton::clicked, this, [this] { Pesquisar(); });
    // textEdited fires for typing but not for setText, so the handler does not call itself.
    // setText moves the cursor to the end, so its position is put back: a letter typed after the
    // second of five leaves the cursor at 3.
    connect(responsavel, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != t.toUpper()) {
            const int p = responsavel->cursorPosition();
            responsavel->setText(t.toUpper());
            responsavel->setCursorPosition(p);
        }
    });
    aoSair(data_liberada, [this] { data_liberadaExit(); });
    aoEntrar(cod_estab, [this] { cod_estabEnter(); });
    aoEntrar(cliente, [this] { clienteEnter(); });
    aoSair(cliente, [this] { clienteExit(); });
}

void Tffilibfat_man::AoAbrir()
{
    FormShow();
}

void Tffilibfat_man::FormShow()
{
    // Filling the box does not run its leave handler, so the list for the same date is loaded
    // explicitly.
    data_liberada->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    ListarLiberacoes(QDate::currentDate());
}

// Every change of the listed date passes through here, which lets b_liberarClick read the
// dataset's parameter to learn which date is on show.
void Tffilibfat_man::ListarLiberacoes(const QDate& data)
{
    cds_libera->close();
    cds_libera->setParam(QStringLiteral("data_liberada"), data);
    cds_libera->open();
}

void Tffilibfat_man::data_liberadaExit()
{
    // An impossible date such as 31/02/2024 is invalid and leaves the current list in place. The
    // complaint comes only from b_liberarClick.
    const QDate d = QDate::fromString(data_liberada->text(), QStringLiteral("dd/MM/yyyy"));
    if (d.isValid())
        ListarLiberacoes(d);
}

// Entering the box replaces its content with the lowest id in empresa. If the result is empty,
// b_liberarClick refuses to go on.
void Tffilibfat_man::cod_estabEnter()
{
    cod_estab->setText(zel::db::Query::scalar(QStringLiteral("SELECT id FROM empresa ORDER BY id LIMIT 1")).toString());
}

void Tffilibfat_man::clienteEnter() { b_pesquisa->setEnabled(true); }

// An empty code is accepted without a message here, unlike in the analysis form, because
// b_liberarClick itself empties the box after each release.
void Tffilibfat_man::clienteExit()
{
    const QString t = cliente->text().trimmed();
    nome_cliente->clear();
    if (t.isEmpty()) {
        b_pesquisa->setEnabled(false);
        return;
    }
    // The filter on tipo_cadastro means that the id of another kind of party is also reported as
    // not registered.
    const QVariant n = zel::db::Query::scalar(
        QStringLiteral("SELECT nome FROM clientes_fornecedores_colaboradores WHERE tipo_cadastro = 'cliente' AND id = :id"),
        {{"id", t.toInt()}});
    if (!n.isValid()) {
        Consistencia(QStringLiteral("Cliente não cadastrado."), cliente);
        return;
    }
    nome_cliente->setText(n.toString());
}

// Checks the boxes, then adds one release for the customer on the typed date. Each failed check
// names its box to Consistencia and stops before the dataset is touched.
void Tffilibfat_man::b_liberarClick()
{
    const QDate d = QDate::fromString(data_liberada->text(), QStringLiteral("dd/MM/yyyy"));
    if (cod_estab->text().trimmed().isEmpty()) {
        Consistencia(QStringLiteral("Nenhum estabelecimento foi selecionado."), cod_estab);
        return;
    }
    if (!d.isValid()) {
        Consistencia(QStringLiteral("Nenhuma data para liberação foi especificada."), data_liberada);
        return;
    }
    if (cliente->text().trimmed().isEmpty()) {
        Consistencia(QStringLiteral("Nenhum cliente foi selecionado."), cliente);
        return;
    }
    if (responsavel->text().trimmed().isEmpty()) {
        Consistencia(QStringLiteral("Nenhum responsável foi selecionado."), responsavel);
        return;
    }
    // The duplicate check below searches only the loaded rows, so the list has to be on the typed
    // date first; otherwise it would compare with the releases of another day.
    const int cod = cliente->text().trimmed().toInt();
    // The list shown is the releases of the typed date.
    if (cds_libera->param(QStringLiteral("data_liberada")).toDate() != d)
        ListarLiberacoes(d);
    // A customer already released on that date gets no second row, and the boxes keep their
    // content.
    if (cds_libera->locate(QStringLiteral("CLIENTE"), cod))
        return;
    try {
        cds_libera->append();
        cds_libera->setValue(QStringLiteral("CLIENTE"), cod);
        // The name comes from the joined table, so it is filled in by hand for the new row to show
        // it in the grid.
        cds_libera->setValue(QStringLiteral("nome"), nome_cliente->text());
        cds_libera->setValue(QStringLiteral("DATA_LIBERADA"), d);
        cds_libera->setValue(QStringLiteral("RESPONSAVEL"), responsavel->text().trimmed().toUpper());
        cds_libera->setValue(QStringLiteral("OBSERVACAO"), observacao->text());
        zel::db::runUnit(cds_libera->connection(), [&] { cds_libera->post(); });
    } catch (const std::exception& e) {
        // If the write fails, the new row may still be pending. Cancelling drops it, so the
        // dataset is ready for another attempt.
        if (cds_libera->editing())
            cds_libera->cancel();
        zel::ui::Dialogs::instance().error(QString::fromUtf8(e.what()));
        return;
    }
    // Date, establishment and responsible person stay filled, so several customers can be released
    // in a row. The name is cleared separately because clearing the code does not run clienteExit.
    cliente->clear();
    nome_cliente->clear();
    observacao->clear();
    cliente->setFocus();
}

// Removes the current record of cds_libera, the dataset behind the grid, so the typed customer
// code plays no part. Nothing happens without a row or without the user's confirmation.
void Tffilibfat_man::b_excluirClick()
{
    if (!cds_libera->active() || cds_libera->isEmpty())
        return;
    if (!Confirmacao(QStringLiteral("Deseja excluir a liberação para faturamento do cliente?")))
        return;
    try {
        zel::db::runUnit(cds_libera->connection(), [&] { cds_libera->remove(); });
    } catch (const std::exception& e) {
        zel::ui::Dialogs::instance().error(QString::fromUtf8(e.what()));
    }
}

void Tffilibfat_man::Pesquisar()
{
    if (!b_pesquisa->isEnabled())
        return;
    auto* p = new Tfvecadcli_pes(this);
    // The search receives the establishment typed in this form, while the analysis form passes a
    // fixed "1".
    p->cod_estab = cod_estab->text();
    zel::ui::Exibir(p);
    if (zel::ui::ExibirModal()) {
        if (!p->retorno.isEmpty()) {
            cliente->setText(p->retorno);
            // Loads the name beside the code, since setText does not run the leave handler.
            clienteExit();
        }
        delete p;
    }
}

void Tffilibfat_man::AoFechar()
{
    cds_libera->close();
}

} // namespace zel::comercial::legado
