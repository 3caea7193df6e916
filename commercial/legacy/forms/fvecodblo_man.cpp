/*
 * Maintains the sales order block codes over two rows that share a code: VECODBLO gives the code
 * and its description, VEBLOATI its active state and limits. Leaving the code field loads both
 * rows for editing, starting a VEBLOATI row when there is none, and shows the limits that code
 * uses; saving posts both in one unit and resets the form. The flag ocupado silences the exit
 * checks while the form clears itself. Beside it stand the search form that hands a chosen code
 * back, a range print of the codes and a read-only list of one order's blocks.
 */
#include "commercial/legacy/forms/fvecodblo_man.h"

#include "app/core/sistema_global.h"
#include "commercial/legacy/regras_legado.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ui/cadastro_dialogo.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zel::comercial::legado {

using zel::db::DataSet;

// Column order matters: b_selecionaClick reads the active state by position, so ativo_inativo has
// to stay third in this list.
Tfvecodblo_pes::Tfvecodblo_pes(QWidget* parent)
    : TPesquisaPadrao(PesquisaCodigosBloqueio(),
                      {{"codigo", "Código", 60}, {"descricao", "Descrição", 300}, {"ativo_inativo", "Ativo/Inativo", 90}},
                      parent, QStringLiteral("Parâmetros para pesquisa"))
{
    setObjectName(QStringLiteral("Tfvecodblo_pes"));
    resize(560, 400);
}

void Tfvecodblo_pes::FormShow()
{
    TPesquisaPadrao::FormShow();
    // Drops the state of an earlier choice, so whoever reads it after leaving without choosing
    // gets an empty string.
    ati_inat_retorno.clear();
}

void Tfvecodblo_pes::b_selecionaClick()
{
    // Taken before the base handler runs, because that call may change the result set and the test
    // would then say nothing about the row chosen.
    const bool havia = cds_pesq->active() && !cds_pesq->isEmpty();
    TPesquisaPadrao::b_selecionaClick();
    if (havia)
        ati_inat_retorno = resultados.value(2);
}

Tfvecodblo_man::Tfvecodblo_man(QWidget* parent)
    : TLegadoBase(QStringLiteral("Tfvecodblo_man"), QStringLiteral("Códigos de bloqueio do pedido de venda"), parent)
{
    // Both sets filter by the same :codigo parameter and codigoExit gives them the same number, so
    // the two rows on screen belong to one code.
    cds_vecodblo = new DataSet(this);
    cds_vecodblo->setSql(QStringLiteral("SELECT * FROM VECODBLO WHERE codigo = :codigo"));
    cds_vecodblo->setUpdateTable(QStringLiteral("VECODBLO"), {QStringLiteral("CODIGO")});
    cds_vecodblo->setApplyOnPost(true, false);
    cds_vebloati = new DataSet(this);
    cds_vebloati->setSql(QStringLiteral("SELECT * FROM VEBLOATI WHERE codigo = :codigo"));
    cds_vebloati->setUpdateTable(QStringLiteral("VEBLOATI"), {QStringLiteral("CODIGO")});
    cds_vebloati->setApplyOnPost(true, false);

    auto* v = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    b_novo = botao(QStringLiteral("Novo registro/Cancelar (F9)"), QStringLiteral("b_novo"), barra);
    b_excluir = botao(QStringLiteral("Excluir registro (F6)"), QStringLiteral("b_excluir"), barra);
    b_pesquisa = botao(QStringLiteral("Pesquisar registros (F4)"), QStringLiteral("b_pesquisa"), barra);
    b_imprimir = botao(QStringLiteral("Impressão relatório (Ctrl+P)"), QStringLiteral("b_imprimir"), barra);
    barra->addStretch(1);
    v->addLayout(barra);
    auto* g = new QGroupBox(QStringLiteral("Código de bloqueio"), this);
    auto* f = new QFormLayout(g);
    // Not bound to a data set: the typed code is the key that selects the rows, not a field to be
    // edited.
    codigo = CaixaNumero(g, QStringLiteral("codigo"), 2, 60);
    descricao = new zel::ui::DBEdit(g);
    descricao->setObjectName(QStringLiteral("descricao"));
    // The only control bound to VECODBLO, and it is read-only; the fields the user can change
    // below are all bound to VEBLOATI.
    descricao->bind(cds_vecodblo, QStringLiteral("DESCRICAO"));
    descricao->setReadOnly(true);
    situacao = new zel::ui::DBComboBox(g);
    situacao->setObjectName(QStringLiteral("situacao"));
    situacao->bind(cds_vebloati, QStringLiteral("ATIVO_INATIVO"), {QStringLiteral("Ativo"), QStringLiteral("Inativo")});
    situacao->setMaximumWidth(120);
    auto edit = [&](const char* nome, const char* campo) {
        auto* e = new zel::ui::DBEdit(g);
        e->setObjectName(QLatin1String(nome));
        e->bind(cds_vebloati, QLatin1String(campo));
        e->setMaximumWidth(100);
        return e;
    };
    num_pedidos = edit("num_pedidos", "NUM_PEDIDOS");
    margem_menor = edit("margem_menor", "MARGEM_MENOR");
    margem_maior = edit("margem_maior", "MARGEM_MAIOR");
    pontoDecimal(margem_menor);
    pontoDecimal(margem_maior);
    // Created without a caption, since its wording depends on the code; mostrarParametros fills it
    // in, first through the Reset at the end of this constructor.
    lbl_num_pedidos = new QLabel(g);
    lbl_margem_menor = new QLabel(QStringLiteral("Margem de tolerância - menor (%)"), g);
    lbl_margem_maior = new QLabel(QStringLiteral("Margem de tolerância - maior (%)"), g);
    f->addRow(QStringLiteral("Código"), codigo);
    f->addRow(QStringLiteral("Descrição"), descricao);
    f->addRow(QStringLiteral("Situação"), situacao);
    f->addRow(lbl_num_pedidos, num_pedidos);
    f->addRow(lbl_margem_menor, margem_menor);
    f->addRow(lbl_margem_maior, margem_maior);
    v->addWidget(g);
    v->addStretch(1);
    auto* rod = new QFormLayout;
    data_cad = new QLineEdit(this);
    data_alt = new QLineEdit(this);
    data_cad->setReadOnly(true);
    data_alt->setReadOnly(true);
    data_cad->setMaximumWidth(110);
    data_alt->setMaximumWidth(110);
    rod->addRow(QStringLiteral("Cadastramento do registro:"), data_cad);
    rod->addRow(QStringLiteral("Última alteração no registro:"), data_alt);
    auto* baixo = new QHBoxLayout;
    baixo->addLayout(rod);
    baixo->addStretch(1);
    b_gravar = botao(QStringLiteral("&Gravar"), QStringLiteral("b_gravar"), baixo);
    b_sair = botao(QStringLiteral("Sai&r (Ctrl+S)"), QStringLiteral("b_sair"), baixo);
    v->addLayout(baixo);
    resize(560, 360);

    // The codes are a fixed internal table, as codigoExit also tells the user, so nothing in this
    // class enables deletion again.
    b_excluir->setEnabled(false);
    connect(b_novo, &QPushButton::clicked, this, [this] { Novo(); });
    connect(b_pesquisa, &QPushButton::clicked, this, [this] { Pesquisar(); });
    connect(b_gravar, &QPushButton::clicked, this, [this] { b_gravarClick(); });
    connect(b_sair, &QPushButton::clicked, this, [this] { close(); });
    // Leaving the code field is what loads the rows; there is no separate button for it.
    aoEntrar(codigo, [this] { codigoEnter(); });
    aoSair(codigo, [this] { codigoExit(); });
    aoEntrar(situacao, [this] { situacaoEnter(); });
    aoSair(situacao, [this] { situacaoExit(); });
    // Has to come last, because Reset uses the data sets, labels and fields created above.
    Reset();
}

// Brings the form back to waiting for a code. Edits in progress are cancelled, not saved, so a
// caller that wants to keep them must post first.
void Tfvecodblo_man::Reset()
{
    // The earlier value is kept and put back at the end rather than set to false, because Novo
    // calls this with the flag already raised. While it is true codigoExit returns at once, so
    // clearing the code and moving the focus raises no message about an empty code.
    const bool antes = ocupado;
    ocupado = true;
    if (cds_vebloati->active() && cds_vebloati->editing())
        cds_vebloati->cancel();
    if (cds_vecodblo->active() && cds_vecodblo->editing())
        cds_vecodblo->cancel();
    cds_vecodblo->close();
    cds_vebloati->close();
    codigo->clear();
    descricao->clear();
    num_pedidos->clear();
    data_cad->clear();
    data_alt->clear();
    // No code is -1, so both groups of parameters are hidden.
    mostrarParametros(-1);
    situacao->setEnabled(false);
    b_gravar->setEnabled(false);
    codigo->setFocus();
    ocupado = antes;
}

// Chooses the parameters by code: 2 and 20 show the single number, 21 shows the two margins, and
// another code, such as 5, shows neither and leaves just the active state to edit.
void Tfvecodblo_man::mostrarParametros(int cod)
{
    const bool numero = cod == 2 || cod == 20;
    const bool margens = cod == 21;
    // One column, NUM_PEDIDOS, serves two meanings: days after the due date for code 2 and a
    // number of orders for code 20. The caption is what tells the user which one applies.
    lbl_num_pedidos->setText(cod == 20 ? QStringLiteral("Número de pedidos para análise")
                                       : QStringLiteral("Número de dias após vencimento"));
    // The casts give the braced list a single element type; a mix of label and edit pointers would
    // not compile here.
    for (QWidget* w : {static_cast<QWidget*>(lbl_num_pedidos), static_cast<QWidget*>(num_pedidos)}) {
        w->setVisible(numero);
        w->setEnabled(numero);
    }
    for (QWidget* w : {static_cast<QWidget*>(lbl_margem_menor), static_cast<QWidget*>(margem_menor),
                       static_cast<QWidget*>(lbl_margem_maior), static_cast<QWidget*>(margem_maior)}) {
        w->setVisible(margens);
        w->setEnabled(margens);
    }
}

void Tfvecodblo_man::AoAbrir()
{
    Reset();
}

// Closing with unsaved changes drops them without a question.
void Tfvecodblo_man::AoFechar()
{
    Reset();
}

// Loading a code turns the search off; coming back to the code field turns it on again, except
// when quem_chamou is "PES".
void Tfvecodblo_man::codigoEnter()
{
    if (quem_chamou != QLatin1String("PES"))
        b_pesquisa->setEnabled(true);
}

// Loads the typed code. Each failure returns before the controls at the end are enabled, so a save
// becomes possible through here only when both rows are ready for editing.
void Tfvecodblo_man::codigoExit()
{
    if (ocupado)
        return;
    const QString t = codigo->text().trimmed();
    if (t.isEmpty()) {
        Consistencia(QStringLiteral("Código inválido."), codigo);
        return;
    }
    // The text is read as a number, so "2" and "02" select the same code.
    const int cod = t.toInt();
    try {
        // Moving to another code gives up what was typed for the previous one.
        if (cds_vebloati->active() && cds_vebloati->editing())
            cds_vebloati->cancel();
        if (cds_vecodblo->active() && cds_vecodblo->editing())
            cds_vecodblo->cancel();
        cds_vecodblo->close();
        cds_vecodblo->setParam(QStringLiteral("codigo"), cod);
        cds_vecodblo->open();
        // An unknown code is refused and not inserted: this form changes existing codes only.
        if (cds_vecodblo->isEmpty()) {
            Consistencia(QStringLiteral("Inclusão não permitida, tabela interna do sistema."), codigo);
            return;
        }
        // Needed although the description is read-only, because b_gravarClick demands a row in
        // edit state and writes the change date into it.
        cds_vecodblo->edit();
        cds_vebloati->close();
        cds_vebloati->setParam(QStringLiteral("codigo"), cod);
        cds_vebloati->open();
        // A code may have no VEBLOATI row yet. One is then started with its key filled in here,
        // since no control on the form is bound to that CODIGO and it would otherwise be posted
        // without one.
        if (!cds_vebloati->isEmpty())
            cds_vebloati->edit();
        else {
            cds_vebloati->append();
            cds_vebloati->setValue(QStringLiteral("CODIGO"), cod);
        }
    } catch (const std::exception& e) {
        TSistema_Global::ShowErro(e);
        return;
    }
    // These two edits have no binding; they hold a copy of the dates as they were when the code
    // was loaded.
    data_cad->setText(cds_vecodblo->field(QStringLiteral("DATA_CAD")).asString());
    data_alt->setText(cds_vecodblo->field(QStringLiteral("DATA_ALT")).asString());
    mostrarParametros(cod);
    situacao->setEnabled(true);
    b_gravar->setEnabled(true);
    b_pesquisa->setEnabled(false);
}

void Tfvecodblo_man::situacaoEnter()
{
    if (cds_vecodblo->active() && cds_vecodblo->editing() &&
        cds_vecodblo->value(QStringLiteral("ATIVO_INATIVO")).toString().isEmpty())
        cds_vecodblo->setValue(QStringLiteral("ATIVO_INATIVO"), QStringLiteral("Ativo"));
}

void Tfvecodblo_man::situacaoExit()
{
    if (ocupado || !cds_vecodblo->active() || !cds_vecodblo->editing())
        return;
    if (cds_vecodblo->value(QStringLiteral("ATIVO_INATIVO")).toString().isEmpty())
        Consistencia(QStringLiteral("Digite Ativo ou Inativo."), situacao);
}

// Does nothing unless a code is loaded and in edit state and GravarControles accepts the controls,
// so it can be called on an empty form.
void Tfvecodblo_man::b_gravarClick()
{
    if (!cds_vecodblo->active() || !cds_vecodblo->editing() || !GravarControles())
        return;
    try {
        // The change date is kept in VECODBLO, so it is stamped there even when the user altered
        // only fields of VEBLOATI.
        cds_vecodblo->setValue(QStringLiteral("DATA_ALT"), QDate::currentDate());
        // Both posts run in one unit, so a failure in the second does not leave the new date
        // stored without the parameters it speaks of. After an error the form is not reset and the
        // user can try again.
        zel::db::runUnit(cds_vecodblo->connection(), [&] {
            cds_vecodblo->post();
            cds_vebloati->post();
        });
    } catch (const std::exception& e) {
        TSistema_Global::ShowErro(e);
        return;
    }
    Reset();
}

// Works as new and as cancel: what was typed is discarded without a question. Reset restores
// ocupado to the true it finds, so the flag is lowered here.
void Tfvecodblo_man::Novo()
{
    ocupado = true;
    Reset();
    ocupado = false;
}

void Tfvecodblo_man::Pesquisar()
{
    // Tested here as well as by the button, because this override can also be reached through the
    // base class.
    if (!b_pesquisa->isEnabled())
        return;
    auto* p = new Tfvecodblo_pes(this);
    zel::ui::Exibir(p);
    if (zel::ui::ExibirModal()) {
        // An empty result means nothing was chosen and the code stays as it was. Setting the text
        // does not load anything: the rows are read by codigoExit when the focus leaves the field.
        if (!p->retorno.isEmpty())
            codigo->setText(p->retorno);
        delete p;
    }
}

namespace {
// Describes the code list to the generic range print: the texts, the field sizes, the columns and
// one query for each way of choosing the range. Column names must match those the queries return.
ConfigImpressaoFaixa configImpressaoBloqueios()
{
    ConfigImpressaoFaixa c;
    c.nome = QStringLiteral("Tfvecodblo_imp");
    c.caption = QStringLiteral("Relatorio códigos de bloqueio");
    c.tabela = QStringLiteral("vecodblo");
    c.tamanhoCodigo = 2;
    c.tamanhoDescricao = 30;
    c.naoEncontrado = QStringLiteral("Código de bloqueio inválido.");
    c.tituloRelatorio = QStringLiteral("Códigos de bloqueio de pedidos de venda");
    c.rodape = QStringLiteral("Registro(s) impresso(s) :");
    c.colunas = {{QStringLiteral("codigo"), QStringLiteral("Código"), 20},
                 {QStringLiteral("descricao"), QStringLiteral("Descrição"), 120},
                 {QStringLiteral("ativo_inativo"), QStringLiteral("Ativo/inativo"), 40}};
    // The inner join leaves out codes without a VEBLOATI row, so a code whose parameters were
    // never saved is not printed.
    const QString base = QStringLiteral("SELECT a.codigo, a.descricao, b.ativo_inativo, b.num_pedidos FROM vecodblo a "
                                        "INNER JOIN vebloati b ON b.codigo = a.codigo ");
    // BETWEEN includes both ends: a range from 2 to 20 prints codes 2 and 20 but not 21. Each
    // query sorts by the column it filters.
    c.sqlPorCodigo = base + QStringLiteral("WHERE a.codigo BETWEEN :ini AND :fim ORDER BY a.codigo");
    c.sqlPorDescricao = base + QStringLiteral("WHERE a.descricao BETWEEN :ini AND :fim ORDER BY a.descricao");
    return c;
}
} // namespace

// Adds nothing but the configuration; the behaviour is that of the base class.
Tfvecodblo_imp::Tfvecodblo_imp(QWidget* parent) : TImpressaoFaixa(configImpressaoBloqueios(), parent) {}

Tfvecadped_blo::Tfvecadped_blo(QWidget* parent) : TLegadoBase(QStringLiteral("Tfvecadped_blo"), QStringLiteral("Bloqueios do pedido de venda"), parent)
{
    cds_bloqueios = new DataSet(this);
    auto* v = new QVBoxLayout(this);
    lbl_pedido = new QLabel(this);
    lbl_pedido->setObjectName(QStringLiteral("lbl_pedido"));
    lbl_cliente = new QLabel(this);
    lbl_cliente->setObjectName(QStringLiteral("lbl_cliente"));
    v->addWidget(lbl_pedido);
    v->addWidget(lbl_cliente);
    grid_bloqueios = new zel::ui::DBGrid(this);
    grid_bloqueios->setObjectName(QStringLiteral("grid_bloqueios"));
    // The query is set later, in FormShow; these names must stay equal to the columns it selects.
    grid_bloqueios->bind(cds_bloqueios, {{"cod_blo", "Código", 55}, {"descricao", "Descrição", 240},
                                         {"data_blo", "Bloqueio", 85}, {"data_lib", "Liberação", 85},
                                         {"responsavel", "Responsável", 100}});
    v->addWidget(grid_bloqueios, 1);
    auto* h = new QHBoxLayout;
    h->addStretch(1);
    b_sair = botao(QStringLiteral("Sai&r"), QStringLiteral("b_sair"), h);
    v->addLayout(h);
    connect(b_sair, &QPushButton::clicked, this, [this] { close(); });
    resize(640, 360);
}

void Tfvecadped_blo::AoAbrir()
{
    FormShow();
}

// Reads the blocks of the order given by estab_par and pedido_par. The order and its customer are
// left joins, so a block still appears when either is not found, while a block whose code is not
// in VECODBLO is left out by the inner join.
void Tfvecadped_blo::FormShow()
{
    cds_bloqueios->close();
    // The order's customer is a party of the shared record.
    cds_bloqueios->setSql(QStringLiteral(
        "SELECT b.cod_estab, b.pedido, b.cod_blo, c.descricao, b.data_blo, b.data_lib, b.responsavel, p.cliente, "
        "f.nome AS razao_social FROM vecadpeb b INNER JOIN vecodblo c ON c.codigo = b.cod_blo "
        "LEFT JOIN facadped p ON p.cod_estab = b.cod_estab AND p.pedido = b.pedido "
        "LEFT JOIN clientes_fornecedores_colaboradores f ON f.id = p.cliente "
        "WHERE b.cod_estab = :cod_estab AND b.pedido = :pedido ORDER BY b.cod_estab, b.pedido, b.cod_blo"));
    cds_bloqueios->setParam(QStringLiteral("cod_estab"), estab_par);
    cds_bloqueios->setParam(QStringLiteral("pedido"), pedido_par);
    cds_bloqueios->open();
    // Both numbers are padded with zeros: establishment 1 and order 123 give "Pedido:
    // 0001/000123".
    lbl_pedido->setText(QStringLiteral("Pedido: %1/%2").arg(estab_par, 4, 10, QLatin1Char('0')).arg(pedido_par, 6, 10, QLatin1Char('0')));
    int cliente = 0;
    QString nome;
    // Every row carries the same order, so the customer can be taken from the current one.
    if (!cds_bloqueios->isEmpty()) {
        cliente = cds_bloqueios->value(QStringLiteral("cliente")).toInt();
        nome = cds_bloqueios->value(QStringLiteral("razao_social")).toString();
    } else {
        // An order without blocks returns no rows and therefore no customer, so it is looked up
        // from the order itself.
        zel::db::Query q(QStringLiteral("SELECT p.cliente, f.nome FROM facadped p LEFT JOIN clientes_fornecedores_colaboradores f "
                                        "ON f.id = p.cliente WHERE p.cod_estab = :e AND p.pedido = :p"));
        q.bind(QStringLiteral("e"), estab_par).bind(QStringLiteral("p"), pedido_par).exec();
        if (q.next()) {
            cliente = q.value(0).toInt();
            nome = q.value(1).toString();
        }
    }
    // Customer 57 shows as 000057 followed by the name. When neither query finds the order, the
    // number stays 000000 and the name empty.
    lbl_cliente->setText(QStringLiteral("Cliente: %1 %2").arg(cliente, 6, 10, QLatin1Char('0')).arg(nome));
}

void Tfvecadped_blo::AoFechar()
{
    cds_bloqueios->close();
}

} // namespace zel::comercial::legado
