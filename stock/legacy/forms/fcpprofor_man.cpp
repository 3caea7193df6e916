/*
 * Edits one supplier's data for one item, keyed by supplier, item type and item code. When the
 * focus leaves the key box, group_chaveExit loads the record into cpprofor and unlocks the data
 * box, whose fields are bound to that dataset. Leaving a field runs its check through the
 * application's focusChanged signal, and the ocupado flag switches those checks off while the
 * screen is cleared or a record deleted. Gravar flushes the fields and stores the record. The
 * three sub-forms, unlocked by a save, load the same key into datasets of their own.
 */
#include "stock/legacy/forms/fcpprofor_man.h"

#include "app/core/sistema_global.h"
#include "platform/db/dataset.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ui/cadastro_dialogo.h"
#include "platform/ui/db_controls.h"
#include "registrations/parties/forms/fcpcadfor_pes.h"
#include "registrations/parties/forms/protegido.h"
#include "stock/legacy/forms/fescadpro_pes.h"
#include "stock/legacy/produto_fornecedor.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

using namespace estoque::legado;
using zel::ui::Dialogs;

namespace {

// IPI, ICMS and the reduction's allocation take these three choices; PIS, ISS and COFINS use the
// two of kTrib2.
const QStringList kTrib3 = {QStringLiteral("Tributado"), QStringLiteral("Isento/Não tributado"), QStringLiteral("Outros")};
const QStringList kTrib2 = {QStringLiteral("Tributado"), QStringLiteral("Isento/Não tributado")};

QPushButton* botao(const QString& t, const char* nome, QWidget* pai)
{
    auto* b = new QPushButton(t, pai);
    b->setObjectName(QLatin1String(nome));
    return b;
}

// True for the group itself or any widget nested in it. A null widget, as when no widget of the
// application has the focus, counts as outside.
bool dentro(QWidget* w, QWidget* grupo) { return w && grupo && (w == grupo || grupo->isAncestorOf(w)); }

} // namespace

Tfcpprofor_man::Tfcpprofor_man(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fcpprofor_man"));
    setWindowTitle(QStringLiteral("Produtos por fornecedor"));
    // The dataset is configured before any field is created, because the edit and combo helpers
    // below bind to it.
    cpprofor = new zel::db::DataSet(this);
    ConfigurarProdutoFornecedor(*cpprofor);
    auto* h = new QHBoxLayout(this);
    auto* v = new QVBoxLayout;

    group_chave = new QGroupBox(QStringLiteral("Dados do fornecedor e do item"), this);
    group_chave->setObjectName(QStringLiteral("group_chave"));
    auto* gk = new QGridLayout(group_chave);
    // A max of 0 leaves the length at the line edit's default; ro marks the boxes filled by
    // lookups, which the user cannot type in.
    auto caixa = [](const char* nome, QWidget* pai, int max, bool ro) {
        auto* e = new QLineEdit(pai);
        e->setObjectName(QLatin1String(nome));
        if (max)
            e->setMaxLength(max);
        e->setReadOnly(ro);
        return e;
    };
    fornecedor = caixa("fornecedor", group_chave, 6, false);
    fornecedor->setMaximumWidth(80);
    desc_fornecedor = caixa("desc_fornecedor", group_chave, 0, true);
    tipo_material = new QComboBox(group_chave);
    tipo_material->setObjectName(QStringLiteral("tipo_material"));
    tipo_material->addItems({QStringLiteral("Estoque"), QStringLiteral("Indireto")});
    material = caixa("material", group_chave, 15, false);
    material->setMaximumWidth(130);
    desc_material = caixa("desc_material", group_chave, 0, true);
    unid_material = caixa("unid_material", group_chave, 0, true);
    unid_material->setMaximumWidth(50);
    gk->addWidget(new QLabel(QStringLiteral("Fornecedor"), group_chave), 0, 0);
    gk->addWidget(fornecedor, 0, 1);
    gk->addWidget(desc_fornecedor, 0, 2, 1, 2);
    gk->addWidget(new QLabel(QStringLiteral("Tipo do item"), group_chave), 1, 0);
    gk->addWidget(tipo_material, 1, 1);
    gk->addWidget(new QLabel(QStringLiteral("Código do item"), group_chave), 2, 0);
    gk->addWidget(material, 2, 1);
    gk->addWidget(desc_material, 2, 2);
    gk->addWidget(unid_material, 2, 3);
    gk->setColumnStretch(2, 1);
    v->addWidget(group_chave);

    group_dados = new QGroupBox(QStringLiteral("Dados do item no fornecedor"), this);
    group_dados->setObjectName(QStringLiteral("group_dados"));
    auto* gd = new QGridLayout(group_dados);
    // Lays out label and field pairs, three to a row: coluna goes 0, 2, 4 and wraps to the next
    // row at 6. The order of the calls below is therefore the order on screen, and inserting a
    // field shifts all that follow.
    int linha = 0, coluna = 0;
    auto por = [&](const QString& rot, QWidget* w) {
        gd->addWidget(new QLabel(rot, group_dados), linha, coluna);
        gd->addWidget(w, linha, coluna + 1);
        coluna += 2;
        if (coluna >= 6) {
            coluna = 0;
            ++linha;
        }
    };
    // One name serves as object name and as dataset field, so it must be spelled as the field is.
    auto edit = [&](const char* campo, const QString& rot) {
        auto* e = new zel::ui::DBEdit(group_dados);
        e->setObjectName(QLatin1String(campo));
        e->bind(cpprofor, QLatin1String(campo));
        por(rot, e);
        return e;
    };
    auto combo = [&](const char* campo, const QString& rot, const QStringList& itens) {
        auto* c = new zel::ui::DBComboBox(group_dados);
        c->setObjectName(QLatin1String(campo));
        c->bind(cpprofor, QLatin1String(campo), itens);
        por(rot, c);
        return c;
    };
    UNIDADE = edit("UNIDADE", QStringLiteral("Unidade compra"));
    FATOR_TRANSF = edit("FATOR_TRANSF", QStringLiteral("Fator transformação"));
    COD_TRIB_PIS = combo("COD_TRIB_PIS", QStringLiteral("Tributação do PIS"), kTrib2);
    COD_TRIB_ISS = combo("COD_TRIB_ISS", QStringLiteral("Tributação ISS"), kTrib2);
    PERC_ISS = edit("PERC_ISS", QStringLiteral("%"));
    COD_TRIB_COFINS = combo("COD_TRIB_COFINS", QStringLiteral("Tributação do COFINS"), kTrib2);
    COD_TRIB_IPI = combo("COD_TRIB_IPI", QStringLiteral("Tributação IPI"), kTrib3);
    PERC_IPI = edit("PERC_IPI", QStringLiteral("%"));
    TOLER_MAIOR = edit("TOLER_MAIOR", QStringLiteral("%Tolerância recebimento (+)"));
    TOLER_MENOR = edit("TOLER_MENOR", QStringLiteral("(-)"));
    COD_TRIB_ICMS = combo("COD_TRIB_ICMS", QStringLiteral("Tributação ICMS"), kTrib3);
    PERC_ICMS = edit("PERC_ICMS", QStringLiteral("%"));
    LOTE_MIN_COMPRA = edit("LOTE_MIN_COMPRA", QStringLiteral("Lote mínimo compra"));
    ICMS_FRETE = edit("ICMS_FRETE", QStringLiteral("% ICMS frete"));
    IPI_FRETE = edit("IPI_FRETE", QStringLiteral("% IPI sobre frete"));
    LEAD_TIME = edit("LEAD_TIME", QStringLiteral("Lead time (dias)"));
    TIPO_FORN = combo("TIPO_FORN", QStringLiteral("Tipo fornecedor"),
                      {QStringLiteral("Fabricante"), QStringLiteral("Importador"), QStringLiteral("Revendedor atacadista"),
                       QStringLiteral("Revendedor equiparado a industrial"), QStringLiteral("Outro")});
    CLASSIFICACAO = combo("CLASSIFICACAO", QStringLiteral("Classificação do fornecedor"),
                          {QStringLiteral("Contratado"), QStringLiteral("Eventual"), QStringLiteral("Habitual")});
    b_contrato = botao(QStringLiteral("Contrato"), "b_contrato", group_dados);
    b_contrato->setEnabled(false);
    // The button has no label and spans both columns of a pair, so coluna advances by two here, in
    // two steps. After the 18 fields above it sits on row 6 at column 0, and the next pair starts
    // at column 2.
    gd->addWidget(b_contrato, linha, coluna++ , 1, 2);
    coluna++;
    if (coluna >= 6) {
        coluna = 0;
        ++linha;
    }
    FLAG_RED_ICMS = combo("FLAG_RED_ICMS", QStringLiteral("Redução ICMS"),
                          {QStringLiteral("Nenhum"), QStringLiteral("Base"), QStringLiteral("Valor")});
    REDUCAO_ICMS = edit("REDUCAO_ICMS", QStringLiteral("% Redução"));
    PERC_MVA = edit("PERC_MVA", QStringLiteral("% MVA (SubTrib)"));
    EXIGENCIA_CERTIFICADO = combo("EXIGENCIA_CERTIFICADO", QStringLiteral("Exige certificado"),
                                  {QStringLiteral("Sim"), QStringLiteral("Não")});
    TRIB_ICMS_RED = combo("TRIB_ICMS_RED", QStringLiteral("Alocação redução"), kTrib3);
    RED_BASE_SUB = edit("RED_BASE_SUB", QStringLiteral("% Redução base ICMS sub."));
    CONVENIO_SUB = combo("CONVENIO_SUB", QStringLiteral("Convênio substit."), {QStringLiteral("Sim"), QStringLiteral("Não")});
    // Closes a row left half filled, so the memos start on a row of their own. The last row holds
    // two pairs, which leaves coluna at 4 and moves linha on from 8 to 9.
    if (coluna != 0) {
        coluna = 0;
        ++linha;
    }
    DESCRICAO_MAT = new zel::ui::DBMemo(group_dados);
    DESCRICAO_MAT->setObjectName(QStringLiteral("DESCRICAO_MAT"));
    DESCRICAO_MAT->bind(cpprofor, QStringLiteral("DESCRICAO_MAT"));
    DESCRICAO_MAT->setMaximumHeight(60);
    OBSERVACAO = new zel::ui::DBMemo(group_dados);
    OBSERVACAO->setObjectName(QStringLiteral("OBSERVACAO"));
    OBSERVACAO->bind(cpprofor, QStringLiteral("OBSERVACAO"));
    OBSERVACAO->setMaximumHeight(60);
    // Labels share one row and memos the next, each taking half of the six columns; linha advances
    // after the second widget of each pair.
    gd->addWidget(new QLabel(QStringLiteral("Descrição do material no fornecedor"), group_dados), linha, 0, 1, 3);
    gd->addWidget(new QLabel(QStringLiteral("Observações"), group_dados), linha++, 3, 1, 3);
    gd->addWidget(DESCRICAO_MAT, linha, 0, 1, 3);
    gd->addWidget(OBSERVACAO, linha++, 3, 1, 3);
    b_salvar = botao(QStringLiteral("&Salvar"), "b_salvar", group_dados);
    gd->addWidget(b_salvar, linha, 5);
    v->addWidget(group_dados, 1);
    h->addLayout(v, 1);

    auto* lado = new QVBoxLayout;
    b_novo = botao(QStringLiteral("&Novo"), "b_novo", this);
    b_pesquisa = botao(QStringLiteral("Pesquisa"), "b_pesquisa", this);
    b_excluir = botao(QStringLiteral("&Excluir"), "b_excluir", this);
    b_valorizacao = botao(QStringLiteral("&Valorização"), "b_valorizacao", this);
    b_sit_trib = botao(QStringLiteral("&Sit. Tributária"), "b_sit_trib", this);
    b_retencoes = botao(QStringLiteral("&Retenções"), "b_retencoes", this);
    b_finalizar = botao(QStringLiteral("&Finalizar"), "b_finalizar", this);
    for (QPushButton* b : {b_novo, b_pesquisa, b_excluir, b_valorizacao, b_sit_trib, b_retencoes, b_finalizar})
        lado->addWidget(b);
    lado->addStretch(1);
    h->addLayout(lado);
    resize(1000, 560);

    connect(b_salvar, &QPushButton::clicked, this, [this] { Protegido([&] { b_salvarClick(); }); });
    connect(b_novo, &QPushButton::clicked, this, [this] { Protegido([&] { b_novoClick(); }); });
    connect(b_excluir, &QPushButton::clicked, this, [this] { Protegido([&] { b_excluirClick(); }); });
    connect(b_finalizar, &QPushButton::clicked, this, [this] { Protegido([&] { b_finalizarClick(); }); });
    connect(b_pesquisa, &QPushButton::clicked, this, [this] { Protegido([&] { Pesquisar(); }); });
    // The number is cast to Tfcpprofor_sub::Tipo in abrirSubForm, so it must follow the order of
    // that enum.
    connect(b_valorizacao, &QPushButton::clicked, this, [this] { Protegido([&] { abrirSubForm(0); }); });
    connect(b_sit_trib, &QPushButton::clicked, this, [this] { Protegido([&] { abrirSubForm(1); }); });
    connect(b_retencoes, &QPushButton::clicked, this, [this] { Protegido([&] { abrirSubForm(2); }); });
    // The signal covers the whole application, so the handler compares the widget left and the
    // widget entered with this dialog's own. It stays idle while the dialog is hidden or ocupado
    // is set. The connection is kept in foco_ for the destructor.
    foco_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* agora) {
        if (ocupado || !isVisible())
            return;
        Protegido([&] {
            if (antes == fornecedor)
                fornecedorExit();
            else if (antes == tipo_material)
                tipo_materialExit();
            else if (antes == material)
                materialExit();
            else if (antes == COD_TRIB_IPI)
                tributacaoExit(COD_TRIB_IPI, QStringLiteral("Tributação de IPI inválida."));
            else if (antes == COD_TRIB_ICMS)
                tributacaoExit(COD_TRIB_ICMS, QStringLiteral("Tributação de ICMS inválida."));
            else if (antes == COD_TRIB_ISS)
                tributacaoExit(COD_TRIB_ISS, QStringLiteral("Tributação de ISS inválida."));
            else if (antes == REDUCAO_ICMS)
                reducaoExit();
            else if (antes == CLASSIFICACAO)
                classificacaoExit();
            else if (antes == FLAG_RED_ICMS)
                flagReducaoExit();
            // This comes after the field checks on purpose: materialExit may replace the typed
            // code with the registered one, and group_chaveExit then loads the record under that
            // code. Moving between fields inside the box does not load anything.
            if (dentro(antes, group_chave) && !dentro(agora, group_chave))
                group_chaveExit();
            // The exit checks disable the search button once a key field is resolved; entering
            // either field makes it available again.
            if (agora == fornecedor || agora == material)
                b_pesquisa->setEnabled(true);
            // Defaults on entering.
            if (agora == CLASSIFICACAO && CLASSIFICACAO->currentIndex() < 0 && cpprofor->editing())
                CLASSIFICACAO->setCurrentText(QStringLiteral("Habitual"));
            // The default applies just to an empty choice of a record being edited, so a stored
            // value is kept.
            if (agora == FLAG_RED_ICMS && FLAG_RED_ICMS->currentIndex() < 0 && cpprofor->editing())
                FLAG_RED_ICMS->setCurrentText(QStringLiteral("Nenhum"));
            // Offers the item's own description as a starting text for the supplier's; a text
            // already there is kept.
            if (agora == DESCRICAO_MAT && DESCRICAO_MAT->toPlainText().isEmpty())
                DESCRICAO_MAT->setPlainText(desc_material->text());
        });
    });
}

Tfcpprofor_man::~Tfcpprofor_man()
{
    // Destroying the widgets can move the focus. The context object would end the connection only
    // in the QObject destructor, after the child widgets are gone, so it is cut here while the
    // members still exist.
    disconnect(foco_);
}

// Shows the message first and moves the focus once it is closed, which puts the user back in the
// field to correct. A null foco leaves the focus where it is.
void Tfcpprofor_man::Consistencia(const QString& texto, QWidget* foco)
{
    Dialogs::instance().message(QStringLiteral("Consistência"), texto, zel::ui::Icon::Error, zel::ui::BtnOk);
    if (foco)
        foco->setFocus();
}

void Tfcpprofor_man::habilitarDados(bool sim)
{
    // Disabling the group box disables every field in it, and the save button too, since it is a
    // child of the box.
    group_dados->setEnabled(sim);
}

void Tfcpprofor_man::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. Clearing the screen then would throw away what the user is typing.
    if (e->spontaneous())
        return;
    ocupado = true;
    Protegido([&] { LimparTela(); });
    ocupado = false;
}

void Tfcpprofor_man::closeEvent(QCloseEvent* e)
{
    // The flag stays set after closing, which keeps the focus checks quiet; the next showEvent
    // resets it.
    ocupado = true;
    Protegido([&] { LimparTela(); });
    QDialog::closeEvent(e);
}

void Tfcpprofor_man::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F4) {
        Protegido([&] { Pesquisar(); });
        return;
    }
    // Enter works like Tab and so triggers the exit checks. It is handled before QDialog, which
    // would otherwise press the default button. The two memos are left out because Enter starts a
    // new line there.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !DESCRICAO_MAT->hasFocus() && !OBSERVACAO->hasFocus()) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Returns to the empty state: no record, key box open, data box and sub-form buttons locked.
// Unsaved edits are dropped without a question.
void Tfcpprofor_man::LimparTela()
{
    // The previous value is restored at the end instead of false, because callers such as
    // b_finalizarClick have set the flag themselves and need it to stay set.
    const bool antes = ocupado;
    ocupado = true;
    // Pending edits are cancelled before the dataset is closed, so nothing is left half edited.
    if (cpprofor->active() && cpprofor->editing())
        cpprofor->cancel();
    cpprofor->close();
    carregado_ = false;
    fornecedor->clear();
    desc_fornecedor->clear();
    tipo_material->setCurrentIndex(0);
    material->clear();
    desc_material->clear();
    unid_material->clear();
    habilitarDados(false);
    b_salvar->setEnabled(false);
    b_retencoes->setEnabled(false);
    b_contrato->setEnabled(false);
    b_sit_trib->setEnabled(false);
    b_valorizacao->setEnabled(false);
    fornecedor->setFocus();
    ocupado = antes;
}

// An empty name from the lookup is taken as an unregistered supplier. The focus handler ignores
// the result; the message and the returned focus are what hold the user in the field.
bool Tfcpprofor_man::fornecedorExit()
{
    if (ocupado)
        return true;
    const QString nome = EmpresaFornecedor(fornecedor->text());
    if (nome.isEmpty()) {
        Consistencia(QStringLiteral("Fornecedor não cadastrado."), fornecedor);
        return false;
    }
    desc_fornecedor->setText(nome);
    b_pesquisa->setEnabled(false);
    return true;
}

bool Tfcpprofor_man::tipo_materialExit()
{
    if (ocupado)
        return true;
    if (tipo_material->currentText() != QLatin1String("Estoque") && tipo_material->currentText() != QLatin1String("Indireto")) {
        Consistencia(QStringLiteral("Tipo do item inválido."), tipo_material);
        return false;
    }
    return true;
}

// Looks up stock items; an "Indireto" code is accepted as typed. A code that is not found is not
// refused here either: the text stays and the method still returns true.
bool Tfcpprofor_man::materialExit()
{
    if (ocupado || tipo_material->currentText() != QLatin1String("Estoque"))
        return true;
    const ProdutoCodigo p = ProdutoPorCodigo(material->text());
    if (p.found) {
        material->setText(p.codigo);
        desc_material->setText(p.nome);
        unid_material->setText(p.unidade);
        b_pesquisa->setEnabled(false);
    }
    return true;
}

// Checks the key and loads its record. It returns false, with the focus back on the supplier, when
// a part is empty or the supplier is not a whole number: "12" passes, "12a" does not.
bool Tfcpprofor_man::group_chaveExit()
{
    if (ocupado)
        return true;
    if (fornecedor->text().trimmed().isEmpty() || material->text().trimmed().isEmpty()
        || tipo_material->currentText().isEmpty()) {
        Consistencia(QStringLiteral("Registro inválido."), fornecedor);
        return false;
    }
    bool ok = false;
    const int idFornecedor = fornecedor->text().trimmed().toInt(&ok);
    if (!ok) {
        Consistencia(QStringLiteral("Fornecedor não cadastrado."), fornecedor);
        return false;
    }
    const QString tipo = tipo_material->currentText();
    const QString codigo = material->text().trimmed();
    // The same key is already loaded, so the record is left alone; opening it again would lose
    // edits not yet saved. The supplier is compared as a number, so "007" matches a loaded 7.
    if (carregado_ && cpprofor->active() && cpprofor->value(QStringLiteral("FORNECEDOR")).toInt() == idFornecedor
        && cpprofor->value(QStringLiteral("TIPO_MATERIAL")).toString() == tipo
        && cpprofor->value(QStringLiteral("MATERIAL")).toString() == codigo)
        return true;
    AbrirProdutoFornecedor(*cpprofor, idFornecedor, tipo, codigo);
    carregado_ = true;
    // Fills description and unit for keys set by code or by the search, where no exit from the
    // code field has done it.
    if (tipo == QLatin1String("Estoque"))
        materialExit();
    habilitarDados(true);
    b_salvar->setEnabled(true);
    b_pesquisa->setEnabled(false);
    return true;
}

// Stores the record and returns true when it was saved. Without a record in edit mode it does
// nothing and returns false.
bool Tfcpprofor_man::Gravar()
{
    if (!cpprofor->active() || !cpprofor->editing())
        return false;
    // Typed text may still be in the widgets, so each one is flushed to the dataset before the
    // save. An edit that refuses its text stops the save, with the record not written.
    for (auto* e : group_dados->findChildren<zel::ui::DBEdit*>())
        if (!e->updateRecord())
            return false;
    for (auto* c : group_dados->findChildren<zel::ui::DBComboBox*>())
        c->updateRecord();
    for (auto* m : group_dados->findChildren<zel::ui::DBMemo*>())
        m->updateRecord();
    try {
        GravarProdutoFornecedor(*cpprofor);
        // Goes back to edit mode so the user can go on typing and save again, and so
        // b_excluirClick, which requires the Edit state, accepts the record.
        cpprofor->edit();
        return true;
    } catch (const zel::ui::SilentAbort&) {
        return false;
    } catch (const std::exception& e) {
        // A refused save is said, never taken for a stored record.
        Dialogs::instance().error(QString::fromUtf8(e.what()));
        return false;
    }
}

void Tfcpprofor_man::b_salvarClick()
{
    // The sub-forms open the record by its key in a dataset of their own, so they are unlocked
    // after a successful save. A failed save leaves the buttons as they were.
    const bool ok = Gravar();
    if (ok) {
        b_retencoes->setEnabled(true);
        b_sit_trib->setEnabled(true);
        b_valorizacao->setEnabled(true);
    }
}

void Tfcpprofor_man::b_novoClick()
{
    ocupado = true;
    LimparTela();
    ocupado = false;
}

void Tfcpprofor_man::b_excluirClick()
{
    // Set before the question, because the confirmation dialog takes the focus and would otherwise
    // trigger the exit checks.
    ocupado = true;
    try {
        // The question comes last, so the user is asked just when a loaded record in the Edit
        // state and a filled key are present. Otherwise the click has no effect.
        if (carregado_ && cpprofor->active() && !fornecedor->text().isEmpty() && !material->text().isEmpty()
            && cpprofor->state() == zel::db::DataSet::State::Edit
            && Dialogs::instance().confirm(QStringLiteral("Deseja excluir o registro?"), QStringLiteral("Confirmação"))
                   == zel::ui::BtnYes) {
            ExcluirProdutoFornecedor(*cpprofor);
            LimparTela();
        }
    } catch (...) {
        // The flag is cleared before the exception goes on; left set, it would switch off all
        // later exit checks.
        ocupado = false;
        throw;
    }
    ocupado = false;
}

void Tfcpprofor_man::b_finalizarClick()
{
    // The flag is not reset here, so no check runs while the dialog closes.
    ocupado = true;
    LimparTela();
    close();
}

void Tfcpprofor_man::Pesquisar()
{
    // Chooses between product and supplier search. The focused field decides; when neither has it,
    // for example because a button took it, a typed supplier with no record loaded means the
    // product is next. With an empty supplier, or with a record loaded, the supplier search opens.
    if (material->hasFocus() || (!fornecedor->hasFocus() && !carregado_ && !fornecedor->text().isEmpty())) {
        // Indirect items are not in the product list, so there is nothing to pick.
        if (tipo_material->currentText() == QLatin1String("Indireto"))
            return;
        const EscolhaProdutoLegado r = PesquisarProdutoLegado(this);
        if (r.escolhido) {
            material->setText(r.codigo);
            desc_material->setText(r.nome);
            unid_material->setText(r.unidade);
        }
        return;
    }
    // An empty retorno means no supplier was picked, and the key stays as it was.
    Tfcpcadfor_pes p(this);
    zel::ui::Exibir(&p);
    if (!p.retorno.isEmpty()) {
        fornecedor->setText(p.retorno);
        desc_fornecedor->setText(p.desc_retorno);
    }
}

// The allocation field makes sense just with a reduction, so it is enabled for a nonzero
// percentage and set to null otherwise. The focus follows the result.
void Tfcpprofor_man::reducaoExit()
{
    if (ocupado || !cpprofor->editing())
        return;
    REDUCAO_ICMS->updateRecord();
    // Rounded to two decimals before the test: 0.004 becomes 0 and counts as no reduction, while
    // 0.006 becomes 0.01 and counts.
    const double r = std::round(cpprofor->value(QStringLiteral("REDUCAO_ICMS")).toDouble() * 100.0) / 100.0;
    if (r != 0) {
        TRIB_ICMS_RED->setEnabled(true);
        TRIB_ICMS_RED->setFocus();
    } else {
        TRIB_ICMS_RED->setEnabled(false);
        cpprofor->setValue(QStringLiteral("TRIB_ICMS_RED"), QVariant());
        COD_TRIB_PIS->setFocus();
    }
}

bool Tfcpprofor_man::classificacaoExit()
{
    if (ocupado || !cpprofor->editing())
        return true;
    CLASSIFICACAO->updateRecord();
    if (cpprofor->value(QStringLiteral("CLASSIFICACAO")).toString().isEmpty()) {
        Consistencia(QStringLiteral("Classificação do fornecedor inválida."), CLASSIFICACAO);
        return false;
    }
    // Leaving a valid classification resets the contract price data in the dataset, the price to 0
    // and the other two to null. The change reaches the database with the next save.
    cpprofor->setValue(QStringLiteral("VALIDADE_PRECO"), QVariant());
    cpprofor->setValue(QStringLiteral("PRECO_CONTRATO"), 0);
    cpprofor->setValue(QStringLiteral("BASE_MONETARIA"), QVariant());
    b_contrato->setEnabled(false);
    PERC_MVA->setFocus();
    return true;
}

// Shared by IPI, ICMS and ISS: the field to test comes from the combo's own binding. The combo is
// flushed first, since the test reads the dataset and not the widget.
bool Tfcpprofor_man::tributacaoExit(zel::ui::DBComboBox* c, const QString& mensagem)
{
    if (ocupado || !cpprofor->editing())
        return true;
    c->updateRecord();
    if (cpprofor->value(c->fieldName()).toString().isEmpty()) {
        Consistencia(mensagem, c);
        return false;
    }
    return true;
}

// An empty choice is refused; "Nenhum" is the value for no reduction.
bool Tfcpprofor_man::flagReducaoExit()
{
    if (ocupado || !cpprofor->editing())
        return true;
    FLAG_RED_ICMS->updateRecord();
    if (cpprofor->value(QStringLiteral("FLAG_RED_ICMS")).toString().isEmpty()) {
        Consistencia(QStringLiteral("Digite Base, Nenhum ou Valor."), FLAG_RED_ICMS);
        return false;
    }
    return true;
}

// Passes the key as it stands on screen, so the sub-form finds the record just saved under it.
void Tfcpprofor_man::abrirSubForm(int qual)
{
    Tfcpprofor_sub s(static_cast<Tfcpprofor_sub::Tipo>(qual), fornecedor->text().toInt(), tipo_material->currentText(),
                     material->text().trimmed(), this);
    zel::ui::Exibir(&s);
}

// ------------------------------------------------------------------------ sub-forms

Tfcpprofor_sub::Tfcpprofor_sub(Tipo t, int idFornecedor, const QString& tipoMaterial, const QString& codigo, QWidget* parent)
    : QDialog(parent), tipo(t)
{
    // A dataset separate from the main form's: what is typed here does not appear in cpprofor.
    registro = new zel::db::DataSet(this);
    ConfigurarProdutoFornecedor(*registro);
    AbrirProdutoFornecedor(*registro, idFornecedor, tipoMaterial, codigo);
    auto* v = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    int linha = 0;
    // A max of 0 sets no length limit. Each call adds one row, with the label on the left and the
    // field on the right.
    auto edit = [&](const char* campo, const QString& rot, int max = 0) {
        auto* e = new zel::ui::DBEdit(this);
        e->setObjectName(QLatin1String(campo));
        if (max)
            e->setMaxLength(max);
        e->bind(registro, QLatin1String(campo));
        g->addWidget(new QLabel(rot, this), linha, 0);
        g->addWidget(e, linha++, 1);
    };
    auto combo = [&](const char* campo, const QString& rot) {
        auto* c = new zel::ui::DBComboBox(this);
        c->setObjectName(QLatin1String(campo));
        c->bind(registro, QLatin1String(campo), {QStringLiteral("Sim"), QStringLiteral("Não"), QStringLiteral("Despreza")});
        g->addWidget(new QLabel(rot, this), linha, 0);
        g->addWidget(c, linha++, 1);
    };
    // The type decides title, object name and fields; opening, layout and saving are common to the
    // three.
    switch (t) {
    case Valorizacao:
        setObjectName(QStringLiteral("fcpprofor_vlcon"));
        setWindowTitle(QStringLiteral("Valorização do item de estoque"));
        combo("VAL_ICMS", QStringLiteral("Calcular o valor contábil do item de estoque retirando o ICMS?"));
        combo("VAL_IPI", QStringLiteral("Calcular o valor contábil do item de estoque retirando o IPI?"));
        combo("VAL_PIS", QStringLiteral("Calcular o valor contábil do item de estoque retirando o PIS?"));
        combo("VAL_COFINS", QStringLiteral("Calcular o valor contábil do item de estoque retirando o COFINS?"));
        break;
    case CodigosST:
        setObjectName(QStringLiteral("fcpprofor_codst"));
        setWindowTitle(QStringLiteral("CST especiais"));
        edit("NUM_CST", QStringLiteral("Código situação tributária ICMS"), 3);
        edit("CST_IPI", QStringLiteral("Código situação tributária IPI"), 2);
        edit("CST_PIS", QStringLiteral("Código situação tributária PIS"), 2);
        edit("CST_COFINS", QStringLiteral("Código situação tributária COFINS"), 2);
        break;
    case Retencoes:
        setObjectName(QStringLiteral("fcpprofor_ret"));
        setWindowTitle(QStringLiteral("Retenções"));
        edit("PERC_INSS", QStringLiteral("% Valor INSS"));
        edit("PERC_IRRF", QStringLiteral("% Valor IRRF"));
        edit("PERC_PIS", QStringLiteral("% Valor PIS"));
        edit("PERC_COFINS", QStringLiteral("% Vlr COFINS"));
        edit("PERC_CSLL", QStringLiteral("% Valor CSLL"));
        edit("PERC_ISS_RET", QStringLiteral("% Valor ISS"));
        break;
    }
    v->addLayout(g);
    auto* h = new QHBoxLayout;
    h->addStretch(1);
    b_finalizar = botao(QStringLiteral("&Finalizar"), "b_finalizar", this);
    h->addWidget(b_finalizar);
    v->addLayout(h);
    connect(b_finalizar, &QPushButton::clicked, this, [this] { Protegido([&] { b_finalizarClick(); }); });
}

// An edit that refuses its text keeps the form open. An exception from the save does too, since
// accept is then not reached, so the user can correct the value and try again.
void Tfcpprofor_sub::b_finalizarClick()
{
    // Every sub-form stores what was typed: closing without it would drop the user's edits.
    for (auto* e : findChildren<zel::ui::DBEdit*>())
        if (!e->updateRecord())
            return;
    for (auto* c : findChildren<zel::ui::DBComboBox*>())
        c->updateRecord();
    // Without a record in edit mode there is nothing to store, and the form just closes.
    if (registro->editing())
        GravarProdutoFornecedor(*registro);
    accept();
}
