/*
 * Enters opening stock balances as numbered documents, each a header followed by item lines. Focus
 * drives the work: leaving the document group loads the header or reserves a number, entering the
 * item group stores the header, and leaving certain fields checks or completes them. The header in
 * memory carries a flag for a newly reserved number, which decides whether that number is given
 * back when the form is cleared or another document is opened. A busy flag silences the focus
 * checks while code moves the focus itself. Finishing stores the header again, or deletes it when
 * it has no items.
 */
#include "stock/legacy/forms/fesimpsld_man.h"

#include "platform/db/dataset.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ui/br_edits.h"
#include "platform/ui/cadastro_dialogo.h"
#include "platform/ui/db_controls.h"
#include "registrations/parties/forms/protegido.h"
#include "stock/dm_estoque.h"
#include "stock/forms/frm_grade.h"
#include "stock/legacy/forms/fescadpro_pes.h"
#include "stock/seletor_produto.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace estoque::legado;
using zel::ui::Dialogs;

namespace {

// A max of 0 leaves the default length limit of QLineEdit in place, which suits the read-only
// boxes filled from the database.
QLineEdit* caixa(const char* nome, QWidget* pai, int max = 0, bool somenteLeitura = false)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    if (max > 0)
        e->setMaxLength(max);
    e->setReadOnly(somenteLeitura);
    return e;
}

zel::ui::NumberEdit* numero(const char* nome, int casas, QWidget* pai)
{
    auto* e = new zel::ui::NumberEdit(casas, pai);
    e->setObjectName(QLatin1String(nome));
    return e;
}

QPushButton* botao(const QString& t, const char* nome, QWidget* pai)
{
    auto* b = new QPushButton(t, pai);
    b->setObjectName(QLatin1String(nome));
    return b;
}

// isAncestorOf is false for the widget itself, hence the separate comparison. A null widget, as
// when the focus goes to another application, counts as outside the group.
bool dentro(QWidget* w, QWidget* grupo) { return w && grupo && (w == grupo || grupo->isAncestorOf(w)); }

} // namespace

Tfesimpsld_man::Tfesimpsld_man(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fesimpsld_man"));
    setWindowTitle(QStringLiteral("Implantação de Saldo"));
    cds_itens = new zel::db::DataSet(this);
    auto* v = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    lbl_data_cad = new QLabel(this);
    lbl_data_cad->setObjectName(QStringLiteral("lbl_data_cad"));
    lbl_data_alt = new QLabel(this);
    lbl_data_alt->setObjectName(QStringLiteral("lbl_data_alt"));
    lbl_data_cad->setMinimumWidth(90);
    lbl_data_alt->setMinimumWidth(90);
    topo->addWidget(new QLabel(QStringLiteral("Cadastramento do registro:"), this));
    topo->addWidget(lbl_data_cad);
    topo->addSpacing(20);
    topo->addWidget(new QLabel(QStringLiteral("Última alteração no registro:"), this));
    topo->addWidget(lbl_data_alt);
    topo->addStretch(1);
    v->addLayout(topo);

    auto* corpo = new QHBoxLayout;
    auto* esquerda = new QVBoxLayout;
    auto* cabecalhos = new QHBoxLayout;
    group_documento = new QGroupBox(QStringLiteral("Dados do documento"), this);
    group_documento->setObjectName(QStringLiteral("group_documento"));
    auto* gd = new QGridLayout(group_documento);
    cod_estab = caixa("cod_estab", group_documento, 4);
    // The validator limits what can be typed but does not stop the user from leaving the box
    // empty, so the exit checks still test for blank text.
    cod_estab->setValidator(new QIntValidator(0, 9999, cod_estab));
    cod_estab->setMaximumWidth(60);
    desc_estab = caixa("desc_estab", group_documento, 0, true);
    registro = caixa("registro", group_documento, 6);
    registro->setValidator(new QIntValidator(0, 999999, registro));
    registro->setMaximumWidth(80);
    gd->addWidget(new QLabel(QStringLiteral("Estabelecimento"), group_documento), 0, 0);
    gd->addWidget(cod_estab, 0, 1);
    gd->addWidget(desc_estab, 0, 2);
    gd->addWidget(new QLabel(QStringLiteral("Número do registro"), group_documento), 1, 0);
    gd->addWidget(registro, 1, 1);
    gd->setColumnStretch(2, 1);
    cabecalhos->addWidget(group_documento, 3);
    group_outras = new QGroupBox(QStringLiteral("Outras informações"), this);
    auto* go = new QGridLayout(group_outras);
    data = new zel::ui::DateEdit(group_outras);
    data->setObjectName(QStringLiteral("data"));
    documento = caixa("documento", group_outras, 20);
    especie = caixa("especie", group_outras, 5);
    go->addWidget(new QLabel(QStringLiteral("Data"), group_outras), 0, 0);
    go->addWidget(data, 0, 1);
    go->addWidget(new QLabel(QStringLiteral("Documento"), group_outras), 1, 0);
    go->addWidget(documento, 1, 1);
    go->addWidget(new QLabel(QStringLiteral("Espécie"), group_outras), 2, 0);
    go->addWidget(especie, 2, 1);
    cabecalhos->addWidget(group_outras, 2);
    esquerda->addLayout(cabecalhos);

    group_itens = new QGroupBox(QStringLiteral("Itens do documento"), this);
    group_itens->setObjectName(QStringLiteral("group_itens"));
    auto* gi = new QGridLayout(group_itens);
    item = caixa("item", group_itens, 4);
    item->setValidator(new QIntValidator(0, 9999, item));
    item->setMaximumWidth(60);
    material = caixa("material", group_itens, 15);
    b_produto = botao(QStringLiteral("..."), "b_produto", group_itens);
    b_produto->setFixedWidth(30);
    unid_material = caixa("unid_material", group_itens, 0, true);
    unid_material->setMaximumWidth(50);
    desc_material = caixa("desc_material", group_itens, 0, true);
    quantidade = numero("quantidade", 3, group_itens);
    valor_unit = numero("valor_unit", 6, group_itens);
    valor_total = numero("valor_total", 2, group_itens);
    lote = caixa("lote", group_itens, 100);
    vencimento = new zel::ui::DateEdit(group_itens);
    vencimento->setObjectName(QStringLiteral("vencimento"));
    fabricacao = new zel::ui::DateEdit(group_itens);
    fabricacao->setObjectName(QStringLiteral("fabricacao"));
    preco_maximo = numero("preco_maximo", 2, group_itens);
    int c = 0;
    // Puts a label in row linha and its field in the row below, then moves c on by the columns
    // used. In the first row Item takes column 0, Produto 1, the search button 2, Unid 3 and
    // Descrição 4 to 6. c is shared by reference and must be set back to 0 before each new row.
    auto rotulo = [&](const QString& t, QWidget* w, int linha, int span = 1) {
        gi->addWidget(new QLabel(t, group_itens), linha, c);
        gi->addWidget(w, linha + 1, c, 1, span);
        c += span;
    };
    rotulo(QStringLiteral("Item"), item, 0);
    rotulo(QStringLiteral("Produto"), material, 0);
    gi->addWidget(b_produto, 1, c++);
    rotulo(QStringLiteral("Unid"), unid_material, 0);
    rotulo(QStringLiteral("Descrição"), desc_material, 0, 3);
    c = 0;
    rotulo(QStringLiteral("Quantidade"), quantidade, 2);
    rotulo(QStringLiteral("Valor unitário"), valor_unit, 2);
    rotulo(QStringLiteral("Valor total"), valor_total, 2, 2);
    rotulo(QStringLiteral("Lote"), lote, 2);
    rotulo(QStringLiteral("Vencimento"), vencimento, 2);
    rotulo(QStringLiteral("Fabricacao"), fabricacao, 2);
    c = 0;
    rotulo(QStringLiteral("Preço Máx. Consumidor"), preco_maximo, 4);
    gi->setColumnStretch(5, 1);
    grid_itens = new zel::ui::DBGrid(group_itens);
    grid_itens->setObjectName(QStringLiteral("grid_itens"));
    grid_itens->bind(cds_itens, {{QStringLiteral("ITEM"), QStringLiteral("Item"), 50},
                                 {QStringLiteral("MATERIAL"), QStringLiteral("Item estoque"), 100},
                                 {QStringLiteral("LOTE"), QStringLiteral("Lote"), 70},
                                 {QStringLiteral("desc_material"), QStringLiteral("Descrição"), 240},
                                 {QStringLiteral("QUANTIDADE"), QStringLiteral("Quantidade"), 90, 3},
                                 {QStringLiteral("unid_material"), QStringLiteral("Unid."), 50},
                                 {QStringLiteral("esi_lote"), QStringLiteral("Lote"), 90},
                                 {QStringLiteral("esi_data_vencimento"), QStringLiteral("Data de Vencimento"), 120}});
    gi->addWidget(grid_itens, 6, 0, 1, 9);
    auto* hb = new QHBoxLayout;
    hb->addStretch(1);
    b_salvar = botao(QStringLiteral("&Salvar"), "b_salvar", group_itens);
    b_salvar->setToolTip(QStringLiteral("Salva itens"));
    b_finalizar = botao(QStringLiteral("&Finalizar"), "b_finalizar", group_itens);
    b_finalizar->setToolTip(QStringLiteral("Finaliza inclusão dos itens"));
    hb->addWidget(b_salvar);
    hb->addWidget(b_finalizar);
    gi->addLayout(hb, 7, 0, 1, 9);
    esquerda->addWidget(group_itens, 1);
    corpo->addLayout(esquerda, 1);

    auto* lado = new QVBoxLayout;
    b_novo = botao(QStringLiteral("&Novo"), "b_novo", this);
    b_pesquisa = botao(QStringLiteral("&Pesquisa"), "b_pesquisa", this);
    b_excluir = botao(QStringLiteral("&Excluir"), "b_excluir", this);
    b_excluir->setVisible(false);
    lado->addWidget(b_novo);
    lado->addWidget(b_pesquisa);
    lado->addWidget(b_excluir);
    lado->addStretch(1);
    corpo->addLayout(lado);
    v->addLayout(corpo, 1);
    resize(960, 600);

    connect(b_salvar, &QPushButton::clicked, this, [this] { Protegido([&] { b_salvarClick(); }); });
    connect(b_finalizar, &QPushButton::clicked, this, [this] { Protegido([&] { b_finalizarClick(); }); });
    connect(b_novo, &QPushButton::clicked, this, [this] { Protegido([&] { b_novoClick(); }); });
    connect(b_excluir, &QPushButton::clicked, this, [this] { Protegido([&] { b_excluirClick(); }); });
    connect(b_pesquisa, &QPushButton::clicked, this, [this] { Protegido([&] { PesquisarProduto(); }); });
    connect(b_produto, &QPushButton::clicked, this, [this] { Protegido([&] { EscolherProduto(); }); });
    // Field and group checks run when the focus leaves them, as on the older screens.
    foco_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* agora) {
        if (ocupado || !isVisible())
            return;
        Protegido([&] {
            if (antes == cod_estab)
                cod_estabExit();
            else if (antes == registro)
                registroExit();
            else if (antes == item)
                itemExit();
            else if (antes == material)
                produtoExit();
            else if (antes == valor_total)
                valor_totalExit();
            // Moving between cod_estab and registro stays inside the group, so the document is
            // looked up only once the focus leaves the pair.
            if (dentro(antes, group_documento) && !dentro(agora, group_documento) && !ocupado)
                group_documentoExit();
            // Going from one item field to another does not count as leaving. Losing the focus to
            // another window does, because agora is then null or lies outside the group.
            if (dentro(antes, group_itens) && !dentro(agora, group_itens))
                group_itensExit();
            if (dentro(agora, group_itens) && !dentro(antes, group_itens))
                group_itensEnter();
            // Comes after the group steps because NovoItem numbers the line from the establishment
            // and number in cabecalho, which group_itensEnter has by then loaded and stored.
            if (agora == cod_estab)
                cod_estabEnter();
            else if (agora == registro)
                registroEnter();
            else if (agora == valor_total)
                valor_totalEnter();
            else if (agora == item && !ocupado)
                NovoItem();
            else if (agora == material)
                b_pesquisa->setEnabled(true);
        });
    });
}

Tfesimpsld_man::~Tfesimpsld_man()
{
    // The child widgets are destroyed later, by the QWidget destructor. A focus change during that
    // phase would otherwise run the checks on a form whose own members are already gone.
    disconnect(foco_);
}

void Tfesimpsld_man::Consistencia(const QString& texto, QWidget* foco)
{
    // The focus is set only after the message has been closed, since the message box takes the
    // focus while it is open. A null foco leaves the focus where it was.
    Dialogs::instance().message(QStringLiteral("Consistência"), texto, zel::ui::Icon::Error, zel::ui::BtnOk);
    if (foco)
        foco->setFocus();
}

void Tfesimpsld_man::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (e->spontaneous())
        return;
    // A show made by the program starts with a blank form, and a mere restore of the window keeps
    // the entry. ocupado is set because LimparTela moves the focus, which would otherwise start
    // the field checks.
    ocupado = true;
    Protegido([&] { LimparTela(); });
    em_itens = false;
    ocupado = false;
}

void Tfesimpsld_man::closeEvent(QCloseEvent* e)
{
    // Stays set after closing, so that focus changes caused by the closing window run no checks.
    // The next showEvent sets it back to false.
    ocupado = true;
    // A number reserved for a header that was never stored is not given back on closing.
    QDialog::closeEvent(e);
}

void Tfesimpsld_man::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F4) {
        Protegido([&] { PesquisarProduto(); });
        return;
    }
    // Enter moves to the next field, as Tab does, and is not passed on to QDialog, which would
    // press the default button.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool Tfesimpsld_man::eventFilter(QObject* o, QEvent* e) { return QDialog::eventFilter(o, e); }

void Tfesimpsld_man::habilitarItens(bool sim)
{
    // The item number box is left out on purpose: it stays enabled so that the focus can enter the
    // group again, which is what enables the other fields.
    for (QWidget* w : std::initializer_list<QWidget*>{material, b_produto, quantidade, valor_unit, valor_total, lote,
                                                      vencimento, fabricacao, preco_maximo})
        w->setEnabled(sim);
}

void Tfesimpsld_man::mostrarDatas()
{
    lbl_data_cad->setText(cabecalho.data_cad.isValid() ? cabecalho.data_cad.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    lbl_data_alt->setText(cabecalho.data_alt.isValid() ? cabecalho.data_alt.toString(QStringLiteral("dd/MM/yyyy")) : QString());
}

void Tfesimpsld_man::LimparTela()
{
    // The earlier value is put back at the end, so a caller that set ocupado itself stays busy
    // after this call.
    const bool ocupadoAntes = ocupado;
    ocupado = true;
    // A number reserved for a document still marked as new is given back. This must come before
    // the header is reset, because the establishment and the number are read from it.
    if (cabecalhoCarregado && cabecalho.novo)
        volta_numeracao_movimento(cabecalho.estab, kMovimentoSaldo, cabecalho.registro);
    cabecalho = CabecalhoSaldo{};
    cabecalhoCarregado = false;
    em_itens = false;
    itemNovo = false;
    idProdutoEscolhido = 0;
    cds_itens->close();
    for (QLineEdit* e : {cod_estab, desc_estab, registro, static_cast<QLineEdit*>(data), documento, especie, item, material,
                         unid_material, desc_material, static_cast<QLineEdit*>(quantidade), static_cast<QLineEdit*>(valor_unit),
                         static_cast<QLineEdit*>(valor_total), lote, static_cast<QLineEdit*>(vencimento),
                         static_cast<QLineEdit*>(fabricacao), static_cast<QLineEdit*>(preco_maximo)})
        e->clear();
    mostrarDatas();
    habilitarItens(false);
    b_salvar->setEnabled(false);
    cod_estab->setFocus();
    ocupado = ocupadoAntes;
}

void Tfesimpsld_man::cod_estabEnter()
{
    if (ocupado)
        return;
    int id = 0;
    QString razao;
    // Each entry into the box puts in the first company again, replacing what it held. If none is
    // found, both boxes stay as they are.
    if (PrimeiraEmpresa(id, razao)) {
        cod_estab->setText(QString::number(id));
        desc_estab->setText(razao);
    }
}

bool Tfesimpsld_man::cod_estabExit()
{
    if (ocupado)
        return true;
    if (cod_estab->text().trimmed().isEmpty()) {
        Consistencia(QStringLiteral("Código do estabelecimento inválido."), cod_estab);
        return false;
    }
    int id = 0;
    QString razao;
    if (!PrimeiraEmpresa(id, razao)) {
        Consistencia(QStringLiteral("Estabelecimento não cadastrado."), cod_estab);
        return false;
    }
    desc_estab->setText(razao);
    return true;
}

void Tfesimpsld_man::registroEnter()
{
    if (ocupado)
        return;
    b_pesquisa->setEnabled(true);
    // This is only a suggestion in the box: cabecalho does not change and the reserving call is
    // not made until group_documentoExit. The text is selected so that typing replaces it.
    registro->setText(QString::number(sugere_ultimo_movimento(cod_estab->text().toInt(), kMovimentoSaldo)));
    registro->selectAll();
}

bool Tfesimpsld_man::registroExit()
{
    if (ocupado)
        return true;
    if (registro->text().trimmed().isEmpty()) {
        Consistencia(QStringLiteral("Número de registro inválido."), registro);
        return false;
    }
    b_pesquisa->setEnabled(false);
    return true;
}

void Tfesimpsld_man::abrirItens()
{
    cds_itens->close();
    // The left join keeps items whose product code has no row in materia_prima; they appear with
    // an empty unit and description. The rows come from the header in memory, not from the boxes,
    // so cabecalho must be set first.
    cds_itens->setSql(QStringLiteral(
        "SELECT i.*, m.uni_medida AS unid_material, m.nome AS desc_material FROM ESITEMOV i "
        "LEFT JOIN materia_prima m ON m.codigo = i.MATERIAL WHERE i.MOVIMENTO = :movimento AND i.COD_ESTAB = :cod_estab "
        "AND i.REGISTRO = :registro ORDER BY i.MOVIMENTO, i.COD_ESTAB, i.REGISTRO, i.ITEM"));
    cds_itens->setParam(QStringLiteral("movimento"), kMovimentoSaldo);
    cds_itens->setParam(QStringLiteral("cod_estab"), cabecalho.estab);
    cds_itens->setParam(QStringLiteral("registro"), cabecalho.registro);
    cds_itens->open();
}

bool Tfesimpsld_man::group_documentoExit()
{
    if (ocupado)
        return true;
    if (cod_estab->text().trimmed().isEmpty() || registro->text().trimmed().isEmpty()) {
        Consistencia(QStringLiteral("Registro inválido."), registro);
        return false;
    }
    const int estab = cod_estab->text().toInt();
    const int numero = registro->text().toInt();
    // The same document again: nothing to reload.
    if (cabecalhoCarregado && cabecalho.estab == estab && cabecalho.registro == numero)
        return true;
    // Switching documents gives back a reservation that is still marked as new. If 12 was reserved
    // and the user types 7, number 12 is returned first and then document 7 is looked up.
    if (cabecalhoCarregado && cabecalho.novo)
        volta_numeracao_movimento(cabecalho.estab, kMovimentoSaldo, cabecalho.registro);
    cabecalho = CabecalhoSaldo{};
    // LerCabecalho takes its key from these two fields and reports whether the document exists, so
    // they are filled before the call.
    cabecalho.estab = estab;
    cabecalho.registro = numero;
    if (LerCabecalho(cabecalho)) {
        // The date of a stored document is locked, while documento and especie can still be
        // changed; their new values are stored when the focus enters the items.
        data->setEnabled(false);
        data->setDate(cabecalho.data);
        documento->setText(cabecalho.documento);
        especie->setText(cabecalho.especie);
    } else {
        // A new document takes the next reserved number, whatever was typed.
        cabecalho.registro = verifica_ultimo_movimento(estab, kMovimentoSaldo);
        cabecalho.novo = true;
        registro->setText(QString::number(cabecalho.registro));
        data->setEnabled(true);
        data->setDate(QDate::currentDate());
    }
    cabecalhoCarregado = true;
    mostrarDatas();
    abrirItens();
    return true;
}

bool Tfesimpsld_man::group_itensEnter()
{
    // Without a loaded header the document check runs first, and if it fails the items are not
    // opened.
    if (!cabecalhoCarregado && !group_documentoExit())
        return false;
    em_itens = true;
    // The header is stored each time the focus enters the items, not just the first time, so edits
    // made to it between two items are kept. It also means that the header already exists when the
    // first item is saved.
    cabecalho.data = data->date();
    cabecalho.documento = documento->text();
    cabecalho.especie = especie->text();
    try {
        // Failures are dealt with here and reported to the caller only as false. The item fields
        // are then not enabled, and the focus goes back to the start of the document.
        GravarCabecalho(cabecalho);
    } catch (const zel::ui::SilentAbort&) {
        cod_estab->setFocus();
        return false;
    } catch (const std::exception& e) {
        Dialogs::instance().error(QString::fromUtf8(e.what()));
        cod_estab->setFocus();
        return false;
    }
    mostrarDatas();
    habilitarItens(true);
    b_finalizar->setEnabled(true);
    return true;
}

void Tfesimpsld_man::group_itensExit()
{
    em_itens = false;
    habilitarItens(false);
}

void Tfesimpsld_man::NovoItem()
{
    // itemNovo stays false until itemExit has found the number unused, and saving is disabled
    // until then.
    itemNovo = false;
    idProdutoEscolhido = 0;
    item->setText(QString::number(ProximoItem(cabecalho.estab, cabecalho.registro)));
    for (QLineEdit* e : {material, unid_material, desc_material, static_cast<QLineEdit*>(quantidade),
                         static_cast<QLineEdit*>(valor_unit), static_cast<QLineEdit*>(valor_total), lote,
                         static_cast<QLineEdit*>(vencimento), static_cast<QLineEdit*>(fabricacao),
                         static_cast<QLineEdit*>(preco_maximo)})
        e->clear();
    b_salvar->setEnabled(false);
    // itemExit locks the product of a stored item, so the box has to be unlocked again for the
    // next line.
    material->setEnabled(true);
    item->setFocus();
}

bool Tfesimpsld_man::itemExit()
{
    if (finalizando || ocupado)
        return true;
    if (item->text().trimmed().isEmpty()) {
        Consistencia(QStringLiteral("Código do item inválido."), item);
        return false;
    }
    const int n = item->text().toInt();
    // Decides between showing a stored line and starting a new one. The values are read from the
    // current row of cds_itens after locate, which is why abrirItens has to run after each
    // insertion or deletion.
    if (ItemExiste(cabecalho.estab, cabecalho.registro, n)) {
        // A stored item is shown; its stock entry is already made, so it is not saved again.
        cds_itens->locate(QStringLiteral("ITEM"), n);
        material->setText(cds_itens->value(QStringLiteral("MATERIAL")).toString());
        unid_material->setText(cds_itens->value(QStringLiteral("unid_material")).toString());
        desc_material->setText(cds_itens->value(QStringLiteral("desc_material")).toString());
        quantidade->setValue(cds_itens->value(QStringLiteral("QUANTIDADE")).toDouble());
        valor_unit->setValue(cds_itens->value(QStringLiteral("VALOR_UNIT")).toDouble());
        valor_total->setValue(cds_itens->value(QStringLiteral("VALOR_TOTAL")).toDouble());
        lote->setText(cds_itens->value(QStringLiteral("esi_lote")).toString());
        vencimento->setDate(cds_itens->value(QStringLiteral("esi_data_vencimento")).toDate());
        fabricacao->setDate(cds_itens->value(QStringLiteral("esi_data_fabricacao")).toDate());
        preco_maximo->setValue(cds_itens->value(QStringLiteral("esi_preco_maximo_consumidor")).toDouble());
        itemNovo = false;
        material->setEnabled(false);
        quantidade->setFocus();
    } else {
        itemNovo = true;
    }
    // Saving is allowed in both cases, but for a stored line GravarItem returns before posting.
    // Finishing is blocked while a line is open; entering the item group again enables it.
    b_salvar->setEnabled(true);
    b_finalizar->setEnabled(false);
    return true;
}

void Tfesimpsld_man::produtoExit()
{
    if (ocupado)
        return;
    // The unit price of the product replaces the one in the box, and the total follows: quantity 3
    // at 2.50 gives 7.50. An unknown code clears the unit and description but leaves the prices
    // alone, and a blank code changes neither.
    const ProdutoItem p = PreencherItem(material->text());
    b_pesquisa->setEnabled(false);
    if (material->text().trimmed().isEmpty())
        return;
    unid_material->clear();
    desc_material->clear();
    if (!p.found)
        return;
    unid_material->setText(p.unidade);
    desc_material->setText(p.nome);
    valor_unit->setValue(p.valor_unit);
    valor_total->setValue(quantidade->value() * p.valor_unit);
}

void Tfesimpsld_man::valor_totalEnter()
{
    // The total is worked out again on each entry, so one typed earlier is replaced when the box
    // is visited a second time.
    valor_total->setValue(TotalDoItem(quantidade->value(), valor_unit->value()));
}

void Tfesimpsld_man::valor_totalExit()
{
    // A typed total yields the unit price only when that price is 0. With quantity 10 and unit
    // price 5, changing the total from 50 to 48 leaves the price at 5.
    if (valor_unit->value() == 0)
        valor_unit->setValue(UnitarioDoTotal(valor_total->value(), quantidade->value()));
}

void Tfesimpsld_man::PesquisarProduto()
{
    // F4 arrives here from anywhere on the form, so the search opens only if the product box or
    // the search button has the focus, or an item is being entered.
    if (!material->hasFocus() && !b_pesquisa->hasFocus() && !em_itens)
        return;
    const EscolhaProdutoLegado r = PesquisarProdutoLegado(this);
    if (r.escolhido) {
        material->setText(r.codigo);
        // This search returns a code but no product id, so an id left from an earlier choice is
        // dropped before the new code is looked up.
        idProdutoEscolhido = 0;
        produtoExit();
    }
}

void Tfesimpsld_man::EscolherProduto()
{
    const TFiltro r = estoque::seletor::EscolherProduto(material->text());
    if (!r.F_retorno)
        return;
    // The id is kept for GravarItem, while the text placed in the product box goes through the
    // same lookup as a typed code. An id that is not a number becomes 0.
    idProdutoEscolhido = r.F_id.toInt();
    material->setText(r.F_descricao);
    produtoExit();
}

bool Tfesimpsld_man::GravarItem()
{
    ItemSaldo it;
    it.estab = cabecalho.estab;
    it.registro = cabecalho.registro;
    it.item = item->text().toInt();
    it.material = material->text();
    it.quantidade = quantidade->value();
    it.valor_unit = valor_unit->value();
    it.valor_total = valor_total->value();
    it.esi_idproduto = idProdutoEscolhido;
    it.esi_lote = lote->text();
    // Dates are stored as midnight of the day, and an empty or invalid date becomes a null
    // QDateTime rather than a false date.
    it.esi_data_vencimento = vencimento->date().isValid() ? QDateTime(vencimento->date(), QTime(0, 0)) : QDateTime();
    it.esi_data_fabricacao = fabricacao->date().isValid() ? QDateTime(fabricacao->date(), QTime(0, 0)) : QDateTime();
    it.esi_preco_maximo_consumidor = preco_maximo->value();
    // An empty text means that the item is valid; otherwise the text is shown and nothing is
    // posted. The lot box is then filled again from the item, so that it shows the value that will
    // be stored.
    const QString m = ValidarItemSaldo(it);
    if (!m.isEmpty()) {
        Consistencia(m, nullptr);
        return false;
    }
    lote->setText(it.esi_lote);
    TDM_Estoque& dm = DM_Estoque();
    dm.cdsEstoqueMovimentoGrade->createDataSet();
    const int grade = GradeDoProdutoSaldo(it.esi_idproduto);
    // A product with a grade needs its quantity split in a second dialog, which receives the item
    // quantity as the total to match: for quantity 10 it gets 10. If that dialog is not accepted,
    // the item is not saved.
    if (grade > 0) {
        // The dialog keeps only a raw pointer to this data set. Being declared before the dialog,
        // it is destroyed after it.
        std::unique_ptr<zel::db::DataSet> atual = dm.EstoqueGrade(it.esi_idproduto);
        TfrmGrade g(this);
        g.FCodigoGrade = grade;
        g.FQuery = atual.get();
        g.FHabilitarEdicao = true;
        g.FPreencherResultado = true;
        g.FQueryResultado = dm.cdsEstoqueMovimentoGrade;
        g.FValidarTotal = true;
        g.FValorPreenchidoTotal = it.quantidade;
        if (g.Executar() != QDialog::Accepted) {
            Dialogs::instance().error(QStringLiteral("A quantidade não está válida. Favor verificar."));
            return false;
        }
    }
    // A stored item keeps its stock entry: changes to it are not posted again.
    if (!itemNovo)
        return true;
    // Reopening the list brings in the row just stored, so that itemExit can find it by its
    // number.
    GravarItemSaldo(it, grade > 0);
    abrirItens();
    return true;
}

void Tfesimpsld_man::b_salvarClick()
{
    // GravarItem also returns true for a stored line that it did not post, so the form moves on to
    // the next number then too. After a failure the boxes keep their contents for correction.
    if (GravarItem())
        NovoItem();
}

void Tfesimpsld_man::b_novoClick()
{
    ocupado = true;
    // While items are being entered only the line is renewed and the document stays open;
    // otherwise the whole form is cleared. ocupado keeps the focus move inside either call from
    // starting NovoItem or the field checks again.
    if (em_itens)
        NovoItem();
    else
        LimparTela();
    ocupado = false;
}

void Tfesimpsld_man::b_finalizarClick()
{
    // While this is set, itemExit accepts the item box unchecked, so an empty or half-entered line
    // does not hold up finishing.
    finalizando = true;
    bool ok = true;
    try {
        if (!cabecalhoCarregado) {
            ok = false;
        } else if (!cds_itens->active() || cds_itens->isEmpty()) {
            // The header was stored on entering the items, so a document finished without any
            // would remain as an empty record; it is deleted instead.
            ExcluirCabecalho(cabecalho.estab, cabecalho.registro);
            cabecalho.novo = false;   // deleted: its number is not given back
        } else {
            // The boxes are read again because the header may have been edited since the item
            // group was last entered.
            cabecalho.data = data->date();
            cabecalho.documento = documento->text();
            cabecalho.especie = especie->text();
            GravarCabecalho(cabecalho);
        }
    } catch (...) {
        // The flag must not survive a failure, or itemExit would go on skipping its check. The
        // form is not cleared in that case, so the entry can be corrected and finished again.
        finalizando = false;
        throw;
    }
    if (ok) {
        ocupado = true;
        LimparTela();
        ocupado = false;
    }
    finalizando = false;
    b_finalizar->setEnabled(false);
}

void Tfesimpsld_man::b_excluirClick()
{
    ocupado = true;
    try {
        if (em_itens) {
            if (!item->text().isEmpty() && !itemNovo
                && Dialogs::instance().confirm(QStringLiteral("Deseja excluir o item?"), QStringLiteral("Confirmação"))
                       == zel::ui::BtnYes) {
                ExcluirItemSaldo(cabecalho.estab, cabecalho.registro, item->text().toInt());
                // The list is read again before NovoItem so that the deleted line is gone from the
                // grid when the next number is proposed.
                abrirItens();
                NovoItem();
            }
        } else if (!cod_estab->text().isEmpty() && !registro->text().isEmpty()) {
            // The lookup uses its own header, filled from the boxes, so a document that is not
            // found leaves the loaded one untouched.
            CabecalhoSaldo c;
            c.estab = cod_estab->text().toInt();
            c.registro = registro->text().toInt();
            if (!LerCabecalho(c)) {
                Consistencia(QStringLiteral("Registro não encontrado."), nullptr);
            } else if (Dialogs::instance().confirm(QStringLiteral("Deseja excluir o registro e todos os seus itens?"),
                                                   QStringLiteral("Confirmação"))
                       == zel::ui::BtnYes) {
                ExcluirDocumentoSaldo(c.estab, c.registro);
                // The number belonged to a document that has just been deleted, and with the flag
                // off LimparTela does not give it back.
                cabecalho.novo = false;
                LimparTela();
            }
        }
    } catch (...) {
        // Without this reset an error would leave the form busy and its focus checks switched off.
        ocupado = false;
        throw;
    }
    ocupado = false;
}
