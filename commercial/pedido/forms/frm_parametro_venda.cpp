/*
 * Builds the form that edits the sales parameters held in the first PARAMETRO_VENDA row, and the
 * function that opens it. The constructor creates the data set and binds it to controls on the
 * filter, e-mail and tax tabs, but reads nothing; Abrir then loads the row for editing, or appends
 * one when the table is empty, so it has to run before the form is shown. Two values bypass the
 * bound controls: the period radios write their index into the data set themselves, and a typed
 * password is enciphered into it by AntesSalvar.
 */
#include "commercial/pedido/forms/frm_parametro_venda.h"

#include "app/config/codifica.h"
#include "app/util_sequencias.h"
#include "platform/ui/cadastro_dialogo.h"
#include "platform/ui/db_controls.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

using zel::db::DataSet;
using zel::ui::DBCheckBox;
using zel::ui::DBEdit;

TfrmParametroVenda::TfrmParametroVenda(QWidget* parent) : TfrmManutencaoBase(parent)
{
    setObjectName(QStringLiteral("frmParametroVenda"));
    setWindowTitle(QStringLiteral("Parâmetros Venda"));
    cdsParametro = new DataSet(this);
    // The ORDER BY makes the choice of row stable: the lowest PVN_ID is used even if the table
    // holds several. PrepararEmailVenda reads its settings with the same query, so both work on
    // the same row.
    cdsParametro->setSql(QStringLiteral("SELECT * FROM PARAMETRO_VENDA ORDER BY PVN_ID LIMIT 1"));
    cdsParametro->setUpdateTable(QStringLiteral("PARAMETRO_VENDA"), {QStringLiteral("PVN_ID")});
    cdsParametro->setApplyOnPost(true, true);
    // The key is drawn from the sequence at post, not at append, so a form abandoned without
    // saving uses up no number. The null test keeps the id of a row that already has one.
    cdsParametro->beforePost = [](DataSet& ds) {
        if (ds.field(QStringLiteral("PVN_ID")).isNull())
            ds.setValue(QStringLiteral("PVN_ID"), TUtil::GetSequence(QStringLiteral("GEN_PARAMETRO_VENDA_ID")));
    };
    DsPrincipal = cdsParametro;
    // Object names come from the column: "PVN_ID" gives edtPVN_ID. The editors are bound to
    // cdsParametro at once, so it must exist before the helper is first called.
    auto edit = [this](QWidget* dono, const char* campo, bool soLeitura = false) {
        auto* e = new DBEdit(dono);
        e->setObjectName(QStringLiteral("edt") + QLatin1String(campo));
        e->bind(cdsParametro, QLatin1String(campo));
        e->setReadOnly(soLeitura);
        return e;
    };
    auto check = [this](QWidget* dono, const QString& texto, const char* campo) {
        auto* c = new DBCheckBox(texto, dono);
        c->setObjectName(QStringLiteral("chk") + QLatin1String(campo));
        c->bind(cdsParametro, QLatin1String(campo));
        return c;
    };
    pgcManutencao->setTabText(0, QStringLiteral("Filtrar"));
    auto* filtrar = new QVBoxLayout(Panel2);
    auto* cod = new QFormLayout;
    // Read-only because the id is filled in by beforePost, never by the user.
    cod->addRow(QStringLiteral("Código"), edit(Panel2, "PVN_ID", true));
    filtrar->addLayout(cod);
    auto* status = new QGroupBox(QStringLiteral(" Status: "), Panel2);
    auto* hs = new QHBoxLayout(status);
    hs->addWidget(check(status, QStringLiteral("Aberto"), "PVN_FILTRAR_ABERTO"));
    hs->addWidget(check(status, QStringLiteral("Parcialmente"), "PVN_FILTRAR_PARCIALMENTE"));
    hs->addWidget(check(status, QStringLiteral("Fechado"), "PVN_FILTRAR_FECHADO"));
    filtrar->addWidget(status);
    auto* periodo = new QGroupBox(QStringLiteral(" Período: "), Panel2);
    auto* hp = new QHBoxLayout(periodo);
    auto* rg = new QButtonGroup(periodo);
    int i = 0;
    for (const QString& t : {QStringLiteral("Todos"), QStringLiteral("Cadastro"), QStringLiteral("Validade"),
                             QStringLiteral("Entrega")}) {
        auto* r = new QRadioButton(t, periodo);
        rg->addButton(r, i++);
        hp->addWidget(r);
    }
    // idClicked comes from user clicks only, so the setChecked in the handler below does not loop
    // back here and write to the data set while a record is merely being displayed.
    connect(rg, &QButtonGroup::idClicked, this, [this](int id) {
        if (!cdsParametro->editing())
            cdsParametro->edit();
        cdsParametro->setValue(QStringLiteral("PVN_FILTRAR_TIPO_PERIODO"), id);
    });
    connect(cdsParametro, &DataSet::recordChanged, this, [this, rg] {
        if (cdsParametro->active())
            if (auto* b = rg->button(cdsParametro->value(QStringLiteral("PVN_FILTRAR_TIPO_PERIODO")).toInt()))
                b->setChecked(true);
    });
    filtrar->addWidget(periodo);
    auto* dias = new QFormLayout;
    dias->addRow(QStringLiteral("Nº Dias Inicial"), edit(Panel2, "PVN_DIAS_INICIAL"));
    dias->addRow(QStringLiteral("Nº Dias Final"), edit(Panel2, "PVN_DIAS_FINAL"));
    filtrar->addLayout(dias);
    filtrar->addStretch();

    auto* email = new QWidget;
    auto* ve = new QVBoxLayout(email);
    auto* sub = new QTabWidget(email);
    auto* geral = new QWidget;
    auto* hg = new QHBoxLayout(geral);
    auto* fg = new QFormLayout;
    fg->addRow(QStringLiteral("Caminho"), edit(geral, "PVN_EMAIL_CAMINHO_SALVAR"));
    auto* corpo = new zel::ui::DBMemo(geral);
    corpo->setObjectName(QStringLiteral("memPVN_EMAIL_CORPO"));
    corpo->bind(cdsParametro, QStringLiteral("PVN_EMAIL_CORPO"));
    fg->addRow(QStringLiteral("Corpo"), corpo);
    hg->addLayout(fg, 2);
    // These names are only help text; the replacement itself is done by
    // TUtil::SubstituirTextoVenda when the e-mail is prepared. A directive added or renamed has to
    // be changed in both places.
    auto* ajuda = new QLabel(QStringLiteral("Atenção! Use as diretivas abaixo para descrever melhor o corpo do email:\n"
                                            "@CODIGO - Código da Venda\n@NUMERO_DO_CLIENTE - Número do Cliente\n"
                                            "@NOME_CLIENTE - Nome do Cliente\n@NOME_VENDEDOR - Nome do Vendedor\n"
                                            "@NOME_TRANSPORTADORA - Nome da Transportadora\n@DATA_CADASTRO - Data de Cadastro\n"
                                            "@DATA_VALIDADE - Data de Validade\n@DATA_ENTREGA - Data de Entrega\n"
                                            "@NOME_COMPRADOR\t- Nome do Comprador\n@TELEFONE_COMPRADOR - Telefone do Comprador\n"
                                            "@EMAIL_COMPRADOR - Email do Comprador"),
                             geral);
    hg->addWidget(ajuda, 1);
    sub->addTab(geral, QStringLiteral("Geral"));
    auto* esp = new QWidget;
    auto* fe = new QFormLayout(esp);
    fe->addRow(QStringLiteral("Email Padrão"), edit(esp, "PVN_EMAIL_PADRAO"));
    fe->addRow(QStringLiteral("Host"), edit(esp, "PVN_EMAIL_HOST"));
    fe->addRow(QStringLiteral("Login"), edit(esp, "PVN_EMAIL_USERNAME"));
    // A plain line edit on purpose: a bound one would show the enciphered text and would write
    // typed text to the column unenciphered. Abrir and AntesSalvar do the two transfers instead.
    edtSenha = new QLineEdit(esp);
    edtSenha->setObjectName(QStringLiteral("edtPVN_EMAIL_PASSWORD"));
    edtSenha->setEchoMode(QLineEdit::Password);
    fe->addRow(QStringLiteral("Senha"), edtSenha);
    fe->addRow(QStringLiteral("Porta"), edit(esp, "PVN_EMAIL_PORT"));
    auto* flags = new QHBoxLayout;
    flags->addWidget(check(esp, QStringLiteral("HTML"), "PVN_EMAIL_IS_HTML"));
    flags->addWidget(check(esp, QStringLiteral("Confirmação de Leitura"), "PVN_EMAIL_READ_CONFIRMATION"));
    flags->addWidget(check(esp, QStringLiteral("TSL"), "PVN_EMAIL_TSL"));
    flags->addWidget(check(esp, QStringLiteral("SSL"), "PVN_EMAIL_SSL"));
    fe->addRow(QString(), flags);
    sub->addTab(esp, QStringLiteral("Específico"));
    ve->addWidget(sub);
    pgcManutencao->addTab(email, QStringLiteral("Email"));
    auto* imp = new QWidget;
    auto* vi = new QVBoxLayout(imp);
    vi->addWidget(check(imp, QStringLiteral("Identificar Impostos (ICMS, ICMS ST e IPI)"), "PVN_IDENTIFICAR_IMPOSTOS"));
    vi->addStretch();
    pgcManutencao->addTab(imp, QStringLiteral("Impostos"));
    resize(720, 420);
}

// Closes first so that a repeated call reads the row again. Both branches leave the data set ready
// for input, with TipoManutencao matching the branch taken.
void TfrmParametroVenda::Abrir()
{
    cdsParametro->close();
    cdsParametro->open();
    if (cdsParametro->isEmpty()) {
        cdsParametro->append();
        TipoManutencao = TTipoManutencao::tmmInsercao;
    } else {
        cdsParametro->edit();
        TipoManutencao = TTipoManutencao::tmmEdicao;
    }
    // The stored password stays enciphered and is never shown: the box offers to replace it.
    edtSenha->clear();
    // The hint reveals only that a password is stored. After an append the column is still null,
    // so the hint stays blank.
    edtSenha->setPlaceholderText(cdsParametro->value(QStringLiteral("PVN_EMAIL_PASSWORD")).toString().isEmpty()
                                     ? QString()
                                     : QStringLiteral("(senha gravada)"));
}

void TfrmParametroVenda::AntesSalvar()
{
    TfrmManutencaoBase::AntesSalvar();
    // An empty box means "keep what is stored", so clearing it does not erase the password. Typed
    // text must be enciphered here, before the row is posted, because nothing else moves it into
    // the data set.
    if (!edtSenha->text().isEmpty())
        cdsParametro->setValue(QStringLiteral("PVN_EMAIL_PASSWORD"), TUtil::Codifica(QStringLiteral("C"), edtSenha->text()));
}

void AbrirParametroVenda(QWidget* janela)
{
    // Abrir runs before the form is displayed so that the bound controls have a row to show. The
    // move then hands ownership to ExibirELiberar, and f must not be used after it.
    auto f = std::make_unique<TfrmParametroVenda>(janela);
    f->Abrir();
    zel::ui::ExibirELiberar(std::move(f));
}
