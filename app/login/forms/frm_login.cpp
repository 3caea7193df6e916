/*
 * User administration built around one shared dataset, CDS_Log: a grid of users, an editor for
 * name, login, password and permissions, and a small dialog for changing one's own password. The
 * list window puts the dataset into insert or edit state and then opens an editor, which works on
 * that pending record and posts or cancels it. Which editor opens, if any, follows from the F_ADM
 * flag through Usuarios::AcessoPorFlag. The permission boxes are generated from the kCaixas table,
 * which ties each caption to its columns.
 */
#include "app/login/forms/frm_login.h"

#include "app/core/sistema_global.h"
#include "app/db/dm_bd.h"
#include "app/login/senha.h"
#include "app/login/usuarios.h"
#include "platform/ui/cadastro_dialogo.h"
#include "platform/dialogs/dialogs.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using zel::ui::Dialogs;

namespace {

// Describes one permission box. colunas needs at least one column: the first is read to show the
// box, and on saving the box's value goes to all of them. The order of the table is also the order
// of the boxes on screen.
struct Def {
    const char* grupo;
    const char* caption;
    const char* colunas;   // columns separated by '|'
};
// Boxes of the user editor and the log columns each one sets.
const Def kCaixas[] = {
    {"Cadastro", "País", "Pais"}, {"Cadastro", "Estados", "Estado"}, {"Cadastro", "Cidades", "Cidade"},
    {"Cadastro", "Categorias de Clientes/Fornecedores", "Categoria_Clientes_Fornecedores"},
    {"Cadastro", "Classificacao Clientes/Fornecedores", "Classificacao_clientes_fornecedores"},
    {"Cadastro", "Cargos e Funções Vendedores", "Cargos_funcoes"}, {"Cadastro", "Bancos", "bancos"},
    {"Cadastro", "Lista de Contas Bancaria", "Lista_Contas"},
    {"Cadastro", "Tipos de Documentos", "Tipos_Documentos"}, {"Cadastro", "Tipo de Contas", "Tipos_Contas"},
    {"Cadastro", "Plano de Contas", "Plano_Contas"}, {"Cadastro", "Empresas", "Empresa"},
    {"Cadastro", "Clientes", "Clientes"}, {"Cadastro", "Transportadores", "Transportadores"},
    {"Cadastro", "Fornecedores", "Fornecedores"}, {"Cadastro", "Vendedores", "Vendedores"},
    {"Cadastro", "Tabela Preço", "tabela_preco"}, {"Cadastro", "Parametros", "parametros"},
    {"Financeiro", "Contas a Pagar", "Contas_Pagar"}, {"Financeiro", "Contas a Receber", "Contas_Receber"},
    {"Financeiro", "Fluxo", "Fluxo"}, {"Financeiro", "Titulos Descontados", "Titulos_Descontados"},
    {"Financeiro", "Caixa", "Caixa_Caixa"}, {"Financeiro", "Extrato Bancário", "extrato_bancario"},
    {"Financeiro", "Transferencias", "tranferencias"}, {"Financeiro", "Remessa Bancária", "remessa_bancaria"},
    {"Financeiro", "Retorno Bancário", "retorno_bancario"},
    {"Planejamento", "Orçamento Geral", "Orcamento_Geral"}, {"Planejamento", "Metas Financeiras", "Metas_Financeiras"},
    {"Planejamento", "Metas Físicas", "Metas_Fisicas"}, {"Planejamento", "Movimento Estoque", "Movimento_Estoque"},
    {"Planejamento", "Orçamento", "Orcamento"}, {"Planejamento", "Consolidado", "Consolidado"},
    {"Planejamento", "Projetado", "Projetado"}, {"Planejamento", "Ficha Técnica", "Ficha_Tecnica"},
    {"Planejamento", "DRE", "dre"},
    {"Fiscal", "Parâmetros NF", "parametro_nf"}, {"Fiscal", "CFOP", "nf_cfop"}, {"Fiscal", "NCM", "nf_ncm"},
    {"Fiscal", "Tributação", "tributacao"}, {"Fiscal", "Tributação ICMS Cust.", "tributacao_cust"},
    {"Fiscal", "Nota Fiscal", "nf"}, {"Fiscal", "CFOP Correspondência", "cfop_correspondencia"},
    {"Fiscal", "Inutilização", "inutilizacao"},
    {"Estoque", "Movimento Estoque", "Movimento_Estoque|Movimento_Compra"},
    {"Estoque", "Produtos", "Produtos|Compras"}, {"Estoque", "Sub Grupos", "sub_grupos"},
    {"Comercial", "Orçamento Venda", "orcamento_venda"}, {"Comercial", "Parâmetro Pedido", "parametro_pedido"},
    {"Comercial", "Classificação", "classificacao"}, {"Comercial", "Condição de Pagamento", "condicao_pagamento"},
    {"Comercial", "Pedido de Venda", "pedido"}, {"Comercial", "Romaneio", "romaneio"},
    {"Permissões Especiais", "Administrador (Permite criar novos usuários)", "administrador"},
    {"Backup", "Backup", "backup"},
};

// Settles what happens to a pending record when its window closes. Yes closes only if salvar
// returns true, No discards the changes, and the return value is true exactly when the event was
// accepted.
bool perguntarAoFechar(QCloseEvent* e, zel::db::DataSet& ds, const std::function<bool()>& salvar)
{
    if (!ds.editing()) {
        e->accept();
        return true;
    }
    const int r = zel::ui::PerguntarSalvarAntesDeSair();
    if (r == zel::ui::BtnYes) {
        if (salvar()) {
            e->accept();
            return true;
        }
    } else if (r == zel::ui::BtnNo) {
        // The dataset is shared with the list window, so a discarded record must not be left in
        // insert or edit state.
        ds.cancel();
        e->accept();
        return true;
    }
    // Reached by any answer other than Yes or No, and by a Yes whose save was refused.
    e->ignore();
    return false;
}

// Shows the required-fields warning for the labels collected; true when none is missing.
bool semFaltas(const QStringList& faltando)
{
    if (faltando.isEmpty())
        return true;
    // The labels bring their own separators, hence the empty join: a missing name and password
    // give "Nome, Senha, ".
    zel::ui::AvisarCamposObrigatorios(faltando.join(QString()));
    return false;
}

} // namespace

// ------------------------------------------------------------------- TFrm_Login_Update_ADM

TFrm_Login_Update_ADM::TFrm_Login_Update_ADM(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_Login_Update_ADM"));
    setWindowTitle(QStringLiteral("ADM - Novo"));
    zel::db::DataSet* ds = DM_Bd().CDS_Log;
    nome = new zel::ui::DBEdit(this);
    nome->setObjectName(QStringLiteral("nome"));
    nome->bind(ds, QStringLiteral("nome"));
    login = new zel::ui::DBEdit(this);
    login->setObjectName(QStringLiteral("login"));
    login->bind(ds, QStringLiteral("login"));
    // The password boxes are plain edits, not bound to the dataset: what is typed reaches the
    // record only as a hash, in Btn_SalvarClick.
    edt_senha = new QLineEdit(this);
    edt_senha->setObjectName(QStringLiteral("edt_senha"));
    edt_senha->setEchoMode(QLineEdit::Password);
    Edt_SenhaConf = new QLineEdit(this);
    Edt_SenhaConf->setObjectName(QStringLiteral("Edt_SenhaConf"));
    Edt_SenhaConf->setEchoMode(QLineEdit::Password);

    auto* top = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Nome:"), nome);
    form->addRow(QStringLiteral("Login:"), login);
    form->addRow(QStringLiteral("Senha:"), edt_senha);
    form->addRow(QStringLiteral("Confirmação:"), Edt_SenhaConf);
    top->addLayout(form);

    auto* grupo = new QGroupBox(QStringLiteral("Permissões"), this);
    auto* grid = new QGridLayout(grupo);
    int n = 0;
    QString ultimo;
    for (const Def& d : kCaixas) {
        auto* box = new QCheckBox(QString::fromUtf8(d.caption), grupo);
        // The name uses the first column: "Produtos|Compras" in Estoque becomes
        // ck_Produtos_estoque. The suffix keeps names distinct, since Movimento_Estoque is the
        // first column of a box in Planejamento and of another in Estoque.
        box->setObjectName(QStringLiteral("ck_") + QString::fromUtf8(d.colunas).section('|', 0, 0) +
                           (QString::fromUtf8(d.grupo) == QLatin1String("Estoque") ? QStringLiteral("_estoque") : QString()));
        // Fills downwards, 14 boxes to a column: box 30, counted from 0, lands in row 2 of column
        // 2.
        grid->addWidget(box, n % 14, n / 14);
        ++n;
        permissoes.push_back({QString::fromUtf8(d.caption), QString::fromUtf8(d.colunas).split('|'), box});
    }
    top->addWidget(grupo);
    ckbHabilitarTodos = new QCheckBox(QStringLiteral("Habilitar Todos"), this);
    ckbHabilitarTodos->setObjectName(QStringLiteral("ckbHabilitarTodos"));
    top->addWidget(ckbHabilitarTodos);
    Btn_Salvar = new QPushButton(QStringLiteral("Salvar"), this);
    Btn_Salvar->setObjectName(QStringLiteral("Btn_Salvar"));
    Btn_Cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    Btn_Cancelar->setObjectName(QStringLiteral("Btn_Cancelar"));
    auto* b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(Btn_Salvar);
    b->addWidget(Btn_Cancelar);
    top->addLayout(b);

    // clicked answers the user only; a setChecked from code does not emit it and so cannot
    // overwrite the permissions.
    connect(ckbHabilitarTodos, &QCheckBox::clicked, this, [this](bool on) {
        AtribuiPermissoes(on ? QStringLiteral("S") : QStringLiteral("N"));
    });
    // An exception while saving skips accept, so the dialog stays open after the message.
    connect(Btn_Salvar, &QPushButton::clicked, this, [this] {
        try {
            Btn_SalvarClick();
        } catch (const zel::ui::SilentAbort&) {
        } catch (const std::exception& e) {
            Dialogs::instance().error(QString::fromUtf8(e.what()));
        }
    });
    connect(Btn_Cancelar, &QPushButton::clicked, this, [this] {
        // Leaves the shared dataset without a pending record before the list window gets control
        // back.
        DM_Bd().CDS_Log->cancel();
        reject();
    });
}

// Gives the first match in table order, or null when there is none. "Movimento Estoque" is used by
// two groups, so that caption returns the Planejamento box.
QCheckBox* TFrm_Login_Update_ADM::caixa(const QString& caption) const
{
    for (const auto& p : permissoes)
        if (p.caption == caption)
            return p.box;
    return nullptr;
}

void TFrm_Login_Update_ADM::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormShow();
}

void TFrm_Login_Update_ADM::carregarCaixas()
{
    zel::db::DataSet& ds = *DM_Bd().CDS_Log;
    for (auto& p : permissoes) {
        const zel::db::Field* f = ds.findField(p.columns.first());
        // A missing column or any value other than "S" shows as unchecked. For a box with several
        // columns the first decides: Produtos "S" with Compras "N" shows checked, and saving then
        // writes "S" to both.
        p.box->setChecked(f && f->asString() == QLatin1String("S"));
    }
}

void TFrm_Login_Update_ADM::FormShow()
{
    // The editor is reused between openings, so passwords typed earlier are wiped; the stored hash
    // is not shown either.
    edt_senha->clear();
    Edt_SenhaConf->clear();
    // A new user starts without permissions. This comes before carregarCaixas, which then shows
    // what the record holds; for an existing user the record is shown untouched.
    if (DM_Bd().CDS_Log->state() == zel::db::DataSet::State::Insert)
        AtribuiPermissoes(QStringLiteral("N"));
    carregarCaixas();
}

// Switches all boxes to valor, "S" or "N". The record is written only while it is being edited and
// has the column, but the boxes change in any case, and Btn_SalvarClick takes its values from the
// boxes.
void TFrm_Login_Update_ADM::AtribuiPermissoes(const QString& valor)
{
    zel::db::DataSet& ds = *DM_Bd().CDS_Log;
    for (auto& p : permissoes) {
        // Only the first column of a box is set here: nfe, Movimento_Compra and Compras stay.
        if (ds.editing() && ds.findField(p.columns.first()))
            ds.setValue(p.columns.first(), valor);
        p.box->setChecked(valor == QLatin1String("S"));
    }
}

// Name and login are read from the record, not from the edits, so typed text must have been passed
// on by updateRecord before. The password is read from its edit, which makes it required for
// existing users too.
bool TFrm_Login_Update_ADM::ValidaCampos()
{
    zel::db::DataSet& ds = *DM_Bd().CDS_Log;
    QStringList f;
    if (ds.field(QStringLiteral("nome")).asString().isEmpty())
        f << QStringLiteral("Nome, ");
    if (ds.field(QStringLiteral("login")).asString().isEmpty())
        f << QStringLiteral("Login,");
    if (edt_senha->text().isEmpty())
        f << QStringLiteral("Senha, ");
    return semFaltas(f);
}

void TFrm_Login_Update_ADM::Btn_SalvarClick()
{
    zel::db::DataSet& ds = *DM_Bd().CDS_Log;
    // Compared before anything is written, so a mismatch leaves the record as it was.
    if (edt_senha->text() != Edt_SenhaConf->text()) {
        Dialogs::instance().information(QStringLiteral("Senhas incompativeis!"));
        return;
    }
    // Text still sitting in an edit is passed to the record now; otherwise validation and post
    // could work on older values.
    nome->updateRecord();
    login->updateRecord();
    // A pending insert or edit is kept as it is; edit() is called only when neither is open.
    if (!ds.editing())
        ds.edit();
    if (!edt_senha->text().isEmpty())
        ds.setValue(QStringLiteral("senha"), Senha::GerarHash(edt_senha->text()));
    // All columns of a box are written here, unlike in AtribuiPermissoes: a checked "Produtos"
    // sets both Produtos and Compras to "S".
    for (const auto& p : permissoes)
        for (const QString& c : p.columns)
            ds.setValue(c, p.box->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
    // A refusal leaves the values in the pending record, not posted, with the dialog open; the
    // next attempt writes them again.
    if (!ValidaCampos())
        return;
    // The post goes through runUnit on the dataset's own connection; if it throws, accept is not
    // reached.
    zel::db::runUnit(ds.connection(), [&] { ds.post(); });
    accept();
}

void TFrm_Login_Update_ADM::closeEvent(QCloseEvent* e)
{
    perguntarAoFechar(e, *DM_Bd().CDS_Log, [this] {
        // Missing fields count as a failed save, which makes perguntarAoFechar keep the window
        // open.
        if (!ValidaCampos())
            return false;
        zel::db::runUnit(DM_Bd().CDS_Log->connection(), [] { DM_Bd().CDS_Log->post(); });
        return true;
    });
}

// ------------------------------------------------------------------ TFrm_Login_Update_User

TFrm_Login_Update_User::TFrm_Login_Update_User(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_Login_Update_User"));
    setWindowTitle(QStringLiteral("Usuário - Novo"));
    // Builds one hidden-text edit; the dialog is its parent and deletes it.
    auto mk = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setEchoMode(QLineEdit::Password);
        return e;
    };
    Edt_Antiga = mk("Edt_Antiga");
    Edt_Senha = mk("Edt_Senha");
    Edt_SenhaConf = mk("Edt_SenhaConf");
    Button1 = new QPushButton(QStringLiteral("Salvar"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Btn_Cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    Btn_Cancelar->setObjectName(QStringLiteral("Btn_Cancelar"));
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Senha Antiga"), Edt_Antiga);
    form->addRow(QStringLiteral("Nova Senha"), Edt_Senha);
    form->addRow(QStringLiteral("Confirmação"), Edt_SenhaConf);
    auto* b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(Button1);
    b->addWidget(Btn_Cancelar);
    form->addRow(b);
    connect(Button1, &QPushButton::clicked, this, [this] {
        try {
            Button1Click();
        } catch (const zel::ui::SilentAbort&) {
        } catch (const std::exception& e) {
            Dialogs::instance().error(QString::fromUtf8(e.what()));
        }
    });
    connect(Btn_Cancelar, &QPushButton::clicked, this, [this] {
        DM_Bd().CDS_Log->cancel();
        reject();
    });
}

void TFrm_Login_Update_User::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormShow();
}

// The dialog object serves several openings, so old and new passwords from the last one must not
// reappear.
void TFrm_Login_Update_User::FormShow()
{
    Edt_Antiga->clear();
    Edt_Senha->clear();
    Edt_SenhaConf->clear();
}

// The confirmation is not listed as missing: Button1Click has already found it equal to the new
// password, so both are empty or neither is.
bool TFrm_Login_Update_User::ValidaCampos()
{
    QStringList f;
    if (Edt_Antiga->text().isEmpty())
        f << QStringLiteral("Senha Antiga ");
    if (Edt_Senha->text().isEmpty())
        f << QStringLiteral("Nova Senha ");
    return semFaltas(f);
}

// Old password, matching confirmation and required fields are checked in that order, and the
// record is written only when all three pass.
void TFrm_Login_Update_User::Button1Click()
{
    zel::db::DataSet& ds = *DM_Bd().CDS_Log;
    // The old password is compared with the hash the field had before the pending edit; if that is
    // empty, the field's current value is used instead.
    const QString armazenada = ds.field(QStringLiteral("senha")).oldValue().toString();
    if (!Senha::Confere(Edt_Antiga->text(), armazenada.isEmpty() ? ds.field(QStringLiteral("senha")).asString() : armazenada)) {
        Dialogs::instance().information(QStringLiteral("Senha antiga não confere!"));
        return;
    }
    if (Edt_Senha->text() != Edt_SenhaConf->text()) {
        Dialogs::instance().information(QStringLiteral("Senhas incompativeis"));
        return;
    }
    if (!ValidaCampos())
        return;
    if (!ds.editing())
        ds.edit();
    // Only the hash is stored; Senha::Confere checks later attempts against it.
    ds.setValue(QStringLiteral("senha"), Senha::GerarHash(Edt_Senha->text()));
    ds.post();
    accept();
}

void TFrm_Login_Update_User::closeEvent(QCloseEvent* e)
{
    // Closes without a question, unlike the permission editor: typed passwords enter the record
    // only in Button1Click, so there is just the open edit state to drop.
    DM_Bd().CDS_Log->cancel();
    e->accept();
}

// ------------------------------------------------------------------------------ TFrm_Login

TFrm_Login::TFrm_Login(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frm_Login"));
    grid = new zel::ui::DBGrid(this);
    grid->setObjectName(QStringLiteral("DBGrid1"));
    Button2 = new QPushButton(QStringLiteral("Novo"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Btn_Editar = new QPushButton(QStringLiteral("Editar"), this);
    Btn_Editar->setObjectName(QStringLiteral("Btn_Editar"));
    auto* top = new QVBoxLayout(this);
    auto* cad = new QGroupBox(QStringLiteral("Cadastro"), this);
    auto* b = new QHBoxLayout(cad);
    b->addWidget(Button2);
    b->addWidget(Btn_Editar);
    b->addStretch();
    top->addWidget(cad);
    top->addWidget(grid);
    // Shared wrapper for both buttons: an exception becomes a message instead of escaping into
    // Qt's event loop. The click handlers capture it by copy, because this local is gone by the
    // time a click arrives.
    auto guard = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const zel::ui::SilentAbort&) {
        } catch (const std::exception& e) {
            Dialogs::instance().error(QString::fromUtf8(e.what()));
        }
    };
    connect(Button2, &QPushButton::clicked, this, [this, guard] { guard([this] { Button2Click(); }); });
    connect(Btn_Editar, &QPushButton::clicked, this, [this, guard] { guard([this] { Btn_EditarClick(); }); });
    CarregaUsuarios();
}

TFrm_Login::~TFrm_Login() { onClose(); }

void TFrm_Login::CarregaUsuarios()
{
    zel::db::DataSet& ds = *DM_Bd().CDS_Log;
    // permissoes is dereferenced without a test, and the constructor gets here too, so it must be
    // set before this window is created.
    const TPermissoes& p = *Sistema_Global().permissoes;
    Usuarios::AbrirLista(ds, p.F_ADM, p.F_Login);
    // Shows three columns of the dataset; the password hash is not among them.
    grid->bind(&ds, {{QStringLiteral("nome"), QStringLiteral("Nome")},
                     {QStringLiteral("login"), QStringLiteral("Login")},
                     {QStringLiteral("administrador"), QStringLiteral("Administrador")}});
    titulo_ = QStringLiteral("Login");
}

void TFrm_Login::mostrar()
{
    // The dataset may have been closed by onClose or changed since the last showing, so the list
    // is opened again first.
    CarregaUsuarios();
    setVisible(true);
}

void TFrm_Login::onClose()
{
    DM_Bd().CDS_Log->close();
    // The editors are children of this window; deleting one takes it off the child list, so the
    // base destructor does not delete it again. One that was never opened is null, which delete
    // ignores.
    delete adm_;
    delete user_;
}

// Expects the caller to have put CDS_Log into insert or edit state. An editor is created at its
// first use and then kept; Editor::Nenhum opens nothing.
void TFrm_Login::abrirEditor(Usuarios::Editor editor)
{
    // Without showModal the dialog is not shown, so FormShow is called directly to do the
    // preparation the show event would trigger. The parameter is auto because QDialog has no
    // FormShow.
    auto abrir = [](auto& dlg) {
        if (showModal)
            dlg.exec();
        else
            dlg.FormShow();
    };
    if (editor == Usuarios::Editor::Permissoes) {
        if (!adm_)
            adm_ = new TFrm_Login_Update_ADM(this);
        abrir(*adm_);
    } else if (editor == Usuarios::Editor::PropriaSenha) {
        if (!user_)
            user_ = new TFrm_Login_Update_User(this);
        abrir(*user_);
    }
}

void TFrm_Login::Button2Click()
{
    const TPermissoes& p = *Sistema_Global().permissoes;
    const Usuarios::Acesso acesso = Usuarios::AcessoPorFlag(p.F_ADM);
    // Three outcomes: a refusal with a message, no action at all when novo is Nenhum, or a new
    // record in the editor that novo names.
    if (acesso.novoRecusado) {
        Dialogs::instance().information(QStringLiteral("Usuário: ") + p.F_Nome +
                                        QStringLiteral(", não possui permissão para esta área do sistema!"));
    } else if (acesso.novo != Usuarios::Editor::Nenhum) {
        // Must come before the editor opens: its FormShow looks for the insert state to set the
        // permissions of a new user to "N".
        DM_Bd().CDS_Log->append();
        abrirEditor(acesso.novo);
    }
}

void TFrm_Login::Btn_EditarClick()
{
    const Usuarios::Acesso acesso = Usuarios::AcessoPorFlag(Sistema_Global().permissoes->F_ADM);
    if (acesso.editar != Usuarios::Editor::Nenhum) {
        // Opened for editing first, since AtribuiPermissoes writes to the record only in that
        // state. When editar is Nenhum the click does nothing and shows no message.
        DM_Bd().CDS_Log->edit();
        abrirEditor(acesso.editar);
    }
}
