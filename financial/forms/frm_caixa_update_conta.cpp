/*
 * Edits one payable or receivable account, with its instalments, in a dialog whose two variants
 * are chosen by a type given at construction. The header lives in a dataset of the shared data
 * module, to which most fields are bound directly, and the instalments live in a temporary dataset
 * there. The caller puts the header in the wanted state, then Exibir resets the form and shows it.
 * The user generates instalments, adjusts them in the grid, and a launch button validates
 * everything and stores it as open, paid in cash or paid by bank. Closing while the header is
 * still being edited may ask whether to save first.
 */
#include "financial/forms/frm_caixa_update_conta.h"

#include "app/formatacao.h"
#include "financial/dm_caixa.h"
#include "financial/forms/frm_caixa_conta_banco.h"
#include "financial/forms/frm_caixa_update_parcelas.h"
#include "financial/status_parcela.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ui/br_edits.h"
#include "platform/ui/cadastro_dialogo.h"
#include "platform/ui/db_controls.h"
#include "registrations/parties/forms/frm_filtro_clifor.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

using zel::db::DataSet;
using zel::ui::BtnCancel;
using zel::ui::BtnYes;
using zel::ui::Dialogs;

namespace {
// Payable and receivable forms work on this same dataset, so what one form leaves in it is what
// the other would find.
DataSet* cabecalho() { return DM_Caixa().CDS_Conta_PagarReceber; }

QPushButton* botao(QWidget* dono, const QString& texto, const char* nome)
{
    auto* b = new QPushButton(texto, dono);
    b->setObjectName(QLatin1String(nome));
    return b;
}

// Sets the object name and returns the same pointer with its own type, so a widget can be created,
// named and assigned in one expression.
template <class W> W* nomeado(W* w, const char* nome)
{
    w->setObjectName(QLatin1String(nome));
    return w;
}
} // namespace

// The widgets must exist before the snapshot is taken, and the header dataset is added to it
// because the bound fields keep their data there.
TFrm_Caixa_Update_Conta::TFrm_Caixa_Update_Conta(TipoConta tipo, QWidget* parent) : QDialog(parent), tipo_(tipo)
{
    setObjectName(tipo == TipoConta::Pagar ? QStringLiteral("Frm_Caixa_Update_ContasPagar")
                                           : QStringLiteral("Frm_Caixa_Update_ContasReceber"));
    setWindowTitle(tipo == TipoConta::Pagar ? QStringLiteral("Contas a Pagar") : QStringLiteral("Contas a Receber"));
    montar();
    retrato_ = new zel::ui::RetratoJanela(this);
    retrato_->incluir(cabecalho());
}

// Builds everything once. What depends on the current record is left to FormShow, which runs at
// each Exibir.
void TFrm_Caixa_Update_Conta::montar()
{
    const bool pagar = tipo_ == TipoConta::Pagar;
    auto& dm = DM_Caixa();
    auto* h = dm.CDS_Conta_PagarReceber;
    auto* l = new QVBoxLayout(this);

    PageControl = nomeado(new QTabWidget(this), "PageControl");
    // "Geral"
    auto* geral = new QWidget;
    auto* g = new QGridLayout(geral);
    // Binds an edit to a header field, so typing reaches the dataset without any copying at save
    // time.
    auto dbedit = [&](const char* nome, const QString& campo) {
        auto* e = nomeado(new zel::ui::DBEdit(geral), nome);
        e->bind(h, campo);
        return e;
    };
    Edt_Fornecedor = dbedit("Edt_Fornecedor", QStringLiteral("nome_cli_for"));
    // The name is shown only; it changes together with its id in Btn_FornecedorClick. The seller
    // field below works the same way with Btn_VendedorClick.
    Edt_Fornecedor->setReadOnly(true);
    auto* btnForn = botao(geral, QStringLiteral("..."), "Btn_Fornecedor");
    btnForn->setFixedWidth(28);
    DBEdt_Historico = dbedit("DBEdt_Historico", QStringLiteral("historico"));
    DBEdt_Emissao = dbedit("DBEdt_Emissao", QStringLiteral("emissao"));
    DBEdt_Emissao->setMaximumWidth(100);
    DBEdt_Numero = dbedit("DBEdt_Numero", QStringLiteral("numero"));
    DBEdt_Numero->setMaximumWidth(120);
    Edt_Vendedor = dbedit("Edt_Vendedor", QStringLiteral("nome_vendedor"));
    Edt_Vendedor->setReadOnly(true);
    auto* btnVend = botao(geral, QStringLiteral("..."), "Btn_Vendedor");
    btnVend->setFixedWidth(28);
    g->addWidget(new QLabel(pagar ? QStringLiteral("Fornecedor") : QStringLiteral("Cliente")), 0, 0);
    g->addWidget(Edt_Fornecedor, 0, 1, 1, 3);
    g->addWidget(btnForn, 0, 4);
    g->addWidget(new QLabel(QStringLiteral("Histórico")), 1, 0);
    g->addWidget(DBEdt_Historico, 1, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Data Emissão")), 2, 0);
    g->addWidget(DBEdt_Emissao, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Numero")), 2, 2, Qt::AlignRight);
    g->addWidget(DBEdt_Numero, 2, 3);
    g->addWidget(new QLabel(QStringLiteral("Vendedor")), 3, 0);
    g->addWidget(Edt_Vendedor, 3, 1, 1, 3);
    g->addWidget(btnVend, 3, 4);
    auto* caixaTipo = nomeado(new QGroupBox(QStringLiteral("Tipo"), geral), "RG_Tipo");
    auto* lt = new QHBoxLayout(caixaTipo);
    RG_Tipo = new QButtonGroup(this);
    // The position of a caption becomes the button id. tipoPlanoEscolhido uses that id as an index
    // into its own lists, and ValidarConta tests for 2, "Despesa", so the order must stay the same
    // in all three places.
    const QStringList captions = pagar ? QStringList{QStringLiteral("Compra"), QStringLiteral("Ativo/Passivo"), QStringLiteral("Despesa")}
                                       : QStringList{QStringLiteral("Venda"), QStringLiteral("Ativo/Passivo")};
    for (int i = 0; i < captions.size(); ++i) {
        auto* r = new QRadioButton(captions[i], caixaTipo);
        RG_Tipo->addButton(r, i);
        lt->addWidget(r);
    }
    g->addWidget(caixaTipo, 4, 0, 1, 5);
    // Stay null on a receivable account; code that uses them must first check the type.
    Cb_CatCentroCusto = nullptr;
    Cb_CentroCusto = nullptr;
    if (pagar) {
        auto* plano = new QGroupBox(QStringLiteral("Plano de Contas"), geral);
        auto* lp = new QFormLayout(plano);
        Cb_CatCentroCusto = nomeado(new QComboBox(plano), "Cb_CatCentroCusto");
        Cb_CentroCusto = nomeado(new QComboBox(plano), "Cb_CentroCusto");
        lp->addRow(QStringLiteral("Categoria"), Cb_CatCentroCusto);
        lp->addRow(QStringLiteral("Item"), Cb_CentroCusto);
        g->addWidget(plano, 5, 0, 1, 5);
        // The activated signal comes from user choices only, so filling or resetting the combo in
        // code does not write to the header.
        connect(Cb_CatCentroCusto, &QComboBox::activated, this, [this] {
            // Picking a category clears the item and lists only its items.
            auto& d = DM_Caixa();
            d.CDS_Conta_PagarReceber->setValue(QStringLiteral("id_cat_centrocusto"), IdEscolhido(Cb_CatCentroCusto));
            // Zero counts as not chosen in ValidarConta, so a change of category forces a new
            // choice of item.
            d.CDS_Conta_PagarReceber->setValue(QStringLiteral("id_centrocusto"), 0);
            // Moves the category dataset to the chosen row before the item list is read. If the
            // row is not found, the item combo keeps what it had.
            if (d.CDS_ListaCat_CentroCusto->locate(QStringLiteral("id"), IdEscolhido(Cb_CatCentroCusto)))
                PreencherLookup(Cb_CentroCusto, d.CDS_Lista_CentroCusto);
        });
        connect(Cb_CentroCusto, &QComboBox::activated, this, [this] {
            DM_Caixa().CDS_Conta_PagarReceber->setValue(QStringLiteral("id_centrocusto"), IdEscolhido(Cb_CentroCusto));
        });
    }
    // Row 6 holds no widget and takes the spare height, which keeps the fields together at the
    // top.
    g->setRowStretch(6, 1);
    PageControl->addTab(geral, QStringLiteral("Geral"));

    // "Informações Adicionais"
    auto* info = new QWidget;
    auto* fi = new QFormLayout(info);
    auto dbinfo = [&](const char* nome, const QString& campo) {
        auto* e = nomeado(new zel::ui::DBEdit(info), nome);
        e->bind(h, campo);
        return e;
    };
    DBEdt_Competencia = dbinfo("DBEdt_Competencia", QStringLiteral("competencia"));
    DBEdt_NumDocSerie = dbinfo("DBEdt_NumDocSerie", QStringLiteral("num_doc_serie"));
    DBEdt_Portador = dbinfo("DBEdt_Portador", QStringLiteral("portador"));
    DBEdt_CodBarra = dbinfo("DBEdt_CodBarra", QStringLiteral("cod_barra_doc"));
    DBMemo_Obs = nomeado(new zel::ui::DBMemo(info), "DBMemo_Obs");
    DBMemo_Obs->bind(h, QStringLiteral("obs"));
    fi->addRow(QStringLiteral("Compêtencia"), DBEdt_Competencia);
    fi->addRow(QStringLiteral("Num. Doc. Serie"), DBEdt_NumDocSerie);
    fi->addRow(QStringLiteral("Portador"), DBEdt_Portador);
    fi->addRow(QStringLiteral("Cod. Barra. Doc."), DBEdt_CodBarra);
    fi->addRow(QStringLiteral("Observção"), DBMemo_Obs);
    PageControl->addTab(info, QStringLiteral("Informações Adicionais"));
    l->addWidget(PageControl);

    // Generator panel
    auto* caixaParcelas = new QGroupBox(QStringLiteral("Parcelas"), this);
    auto* lpar = new QVBoxLayout(caixaParcelas);
    Panel_Gerar = nomeado(new QWidget(caixaParcelas), "Panel_Gerar");
    auto* gg = new QGridLayout(Panel_Gerar);
    Edt_Total = nomeado(new QLineEdit(Panel_Gerar), "Edt_Total");
    Edt_NumParcelas = nomeado(new QLineEdit(Panel_Gerar), "Edt_NumParcelas");
    Edt_ValorParcela = nomeado(new QLineEdit(Panel_Gerar), "Edt_ValorParcela");
    // Display only, filled by AtualizarValorParcela; the generator works from the total and the
    // number of instalments, not from this text.
    Edt_ValorParcela->setReadOnly(true);
    Cb_Frequencia = nomeado(new QComboBox(Panel_Gerar), "Cb_Frequencia");
    Edt_Vencimento = nomeado(new zel::ui::DateEdit(Panel_Gerar), "Edt_Vencimento");
    Edt_NumeroInicial = nomeado(new QLineEdit(QStringLiteral("1"), Panel_Gerar), "Edt_NumeroInicial");
    Cb_Documento = nomeado(new QComboBox(Panel_Gerar), "Cb_Documento");
    auto* gerar = botao(Panel_Gerar, QStringLiteral("Gerar Parcelas"), "Btn_GerarParcelas");
    gg->addWidget(new QLabel(QStringLiteral("Total")), 0, 0);
    gg->addWidget(Edt_Total, 0, 1);
    gg->addWidget(new QLabel(QStringLiteral("Número de Parcelas")), 0, 2);
    gg->addWidget(Edt_NumParcelas, 0, 3);
    gg->addWidget(Edt_ValorParcela, 0, 4);
    gg->addWidget(new QLabel(QStringLiteral("Frequencia")), 1, 0);
    gg->addWidget(Cb_Frequencia, 1, 1);
    gg->addWidget(new QLabel(QStringLiteral("Vencimento 1° Parcela")), 1, 2);
    gg->addWidget(Edt_Vencimento, 1, 3);
    gg->addWidget(new QLabel(QStringLiteral("Numero Inicial")), 2, 0);
    gg->addWidget(Edt_NumeroInicial, 2, 1);
    gg->addWidget(new QLabel(QStringLiteral("Documento")), 2, 2);
    gg->addWidget(Cb_Documento, 2, 3, 1, 2);
    // Exist only on a receivable account, and start hidden until documentoEscolhido finds a
    // document that needs an account. Elsewhere a null Cb_Conta means the payable variant.
    Lbl_Conta = nullptr;
    Cb_Conta = nullptr;
    if (!pagar) {
        Lbl_Conta = nomeado(new QLabel(QStringLiteral("Conta"), Panel_Gerar), "Lbl_Conta");
        Cb_Conta = nomeado(new QComboBox(Panel_Gerar), "Cb_Conta");
        gg->addWidget(Lbl_Conta, 3, 2);
        gg->addWidget(Cb_Conta, 3, 3, 1, 2);
        Lbl_Conta->setVisible(false);
        Cb_Conta->setVisible(false);
        // Unlike activated, this signal also fires when code changes the index, so filling the
        // combo in FormShow can reach the handler too.
        connect(Cb_Documento, &QComboBox::currentIndexChanged, this, [this] { documentoEscolhido(); });
    }
    gg->addWidget(gerar, 4, 4);
    lpar->addWidget(Panel_Gerar);

    Panel_Parcelas = nomeado(new QWidget(caixaParcelas), "Panel_Parcelas");
    auto* lg = new QHBoxLayout(Panel_Parcelas);
    lg->setContentsMargins(0, 0, 0, 0);
    Grid_Parcelas = nomeado(new zel::ui::DBGrid(Panel_Parcelas), "Grid_Parcelas");
    Grid_Parcelas->bind(dm.CDS_Temp_Parcelas, {{QStringLiteral("numero"), QStringLiteral("Número"), 60},
                                               {QStringLiteral("vencimento"), QStringLiteral("Vencimento"), 90},
                                               {QStringLiteral("valor"), QStringLiteral("Valor"), 90},
                                               {QStringLiteral("nome_doc"), QStringLiteral("Documento"), 140},
                                               {QStringLiteral("obs"), QStringLiteral("OBS"), 100}});
    // The grid only displays the instalments; changes go through the dialog opened by
    // Btn_EditarClick or Btn_NovoClick.
    Grid_Parcelas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lg->addWidget(Grid_Parcelas, 1);
    auto* lb = new QVBoxLayout;
    auto* editar = botao(Panel_Parcelas, QStringLiteral("Editar"), "Btn_Editar");
    auto* novo = botao(Panel_Parcelas, QStringLiteral("Novo"), "Btn_Novo");
    auto* excluir = botao(Panel_Parcelas, QStringLiteral("Excluir"), "Btn_Excluir");
    auto* limpar = botao(Panel_Parcelas, QStringLiteral("Limpara Tudo"), "Btn_LimparTudo");
    for (auto* b : {editar, novo, excluir, limpar})
        lb->addWidget(b);
    lb->addStretch();
    lg->addLayout(lb);
    lpar->addWidget(Panel_Parcelas);
    l->addWidget(caixaParcelas, 1);

    auto* baixo = new QHBoxLayout;
    auto* aberto = botao(this, QStringLiteral("Lançar em Aberto"), "Btn_Aberto");
    auto* cancelar = botao(this, QStringLiteral("Cancelar"), "Btn_Cancelar");
    auto* caixa = botao(this, QStringLiteral("Lançar para Caixa"), "Btn_Caixa");
    auto* banco = botao(this, QStringLiteral("Lançar para Banco"), "Btn_Banco");
    baixo->addWidget(aberto);
    baixo->addWidget(cancelar);
    baixo->addStretch();
    baixo->addWidget(caixa);
    baixo->addWidget(banco);
    l->addLayout(baixo);

    connect(gerar, &QPushButton::clicked, this, [this] { Btn_GerarParcelasClick(); });
    connect(editar, &QPushButton::clicked, this, [this] { Btn_EditarClick(); });
    connect(novo, &QPushButton::clicked, this, [this] { Btn_NovoClick(); });
    connect(excluir, &QPushButton::clicked, this, [this] { Btn_ExcluirClick(); });
    connect(limpar, &QPushButton::clicked, this, [this] { Btn_LimparTudoClick(); });
    connect(aberto, &QPushButton::clicked, this, [this] { Btn_AbertoClick(); });
    connect(cancelar, &QPushButton::clicked, this, [this] { Btn_CancelarClick(); });
    connect(caixa, &QPushButton::clicked, this, [this] { Btn_CaixaClick(); });
    connect(banco, &QPushButton::clicked, this, [this] { Btn_BancoClick(); });
    connect(btnForn, &QPushButton::clicked, this, [this] { Btn_FornecedorClick(); });
    connect(btnVend, &QPushButton::clicked, this, [this] { Btn_VendedorClick(); });
    // The textEdited signal answers typing, not setText, so values placed by FormShow do not
    // trigger the calculation.
    connect(Edt_Total, &QLineEdit::textEdited, this, [this] { AtualizarValorParcela(); });
    connect(Edt_NumParcelas, &QLineEdit::textEdited, this, [this] { AtualizarValorParcela(); });
    connect(DBEdt_Emissao, &QLineEdit::textEdited, this, [this](const QString& t) {
        // Rewriting the text here does not call this handler again, since setText emits no
        // textEdited. The cursor is then moved to the end so that typing continues after any
        // separator the mask adds.
        DBEdt_Emissao->setText(AplicarMascara(t, QStringLiteral("99/99/9999")));
        DBEdt_Emissao->setCursorPosition(DBEdt_Emissao->text().size());
    });
    // Reports clicks only, so clearing the selection in FormShow does not touch the header.
    connect(RG_Tipo, &QButtonGroup::idClicked, this, [this] { tipoPlanoEscolhido(); });
    resize(640, 600);
}

// True only while inserting a header whose CPR_NFE_ID is above zero. The field is looked up before
// it is read, because the dataset may not have it; a null id converts to 0 and gives false.
bool TFrm_Caixa_Update_Conta::contaDeNota() const
{
    const DataSet* h = cabecalho();
    return h->state() == DataSet::State::Insert && h->findField(QStringLiteral("CPR_NFE_ID"))
        && h->value(QStringLiteral("CPR_NFE_ID")).toInt() > 0;
}

void TFrm_Caixa_Update_Conta::Exibir()
{
    // The reset has to come before showing, since the form may be displayed again with values from
    // its previous use.
    FormShow();
    zel::ui::Exibir(this);
}

// Expects the header already in its final state: the tests for a note, for editing and for
// insertion below all read it.
void TFrm_Caixa_Update_Conta::FormShow()
{
    auto& dm = DM_Caixa();
    // Without this a reused form would still count as saved, and closeEvent would let new data go
    // without a question.
    gravada_ = false;
    Cb_Frequencia->clear();
    for (const QString& f : FrequenciaDescricao)
        Cb_Frequencia->addItem(f);
    // The index, not the text, is what Btn_GerarParcelasClick passes on, so the list order
    // matters.
    Cb_Frequencia->setCurrentIndex(6);   // "Mensal"
    // Closed and reopened so that documents registered since the last showing appear in the combo.
    dm.CDS_Documentos->close();
    dm.CDS_Documentos->open();
    PreencherLookup(Cb_Documento, dm.CDS_Documentos);
    if (Cb_Conta) {
        dm.CDS_Conta_Lkp->close();
        dm.CDS_Conta_Lkp->open();
        PreencherLookup(Cb_Conta, dm.CDS_Conta_Lkp);
    }
    const bool nota = contaDeNota();
    if (nota) {
        // For an account that comes from a note, the total and the first due date are left as they
        // are; only the count gets a default.
        Edt_NumParcelas->setText(QStringLiteral("1"));
    } else {
        Edt_Total->clear();
        Edt_NumParcelas->clear();
        Edt_Vencimento->setDate(QDate::currentDate());
    }
    // Drops the instalments of the previous entry, which is why the generator panel is the one
    // shown next.
    dm.PreencherTempParcelas({});
    Panel_Gerar->setVisible(true);
    Panel_Parcelas->setVisible(false);
    PageControl->setCurrentIndex(0);
    auto* h = cabecalho();
    if (tipo_ == TipoConta::Pagar) {
        if (RG_Tipo->checkedButton()) {
            // An exclusive group does not let its checked button be unchecked, so exclusivity is
            // lifted for a moment. The user must then pick a type again.
            RG_Tipo->setExclusive(false);
            RG_Tipo->checkedButton()->setChecked(false);
            RG_Tipo->setExclusive(true);
        }
        // Values are written only when the dataset is already being edited; showing the form does
        // not by itself start an edit.
        if (h->editing()) {
            h->setValue(QStringLiteral("id_cat_centrocusto"), -1);
            h->setValue(QStringLiteral("id_centrocusto"), -1);
        }
        dm.CDS_ListaCat_CentroCusto->close();
        dm.CDS_ListaCat_CentroCusto->open();
        dm.CDS_Lista_CentroCusto->close();
        dm.CDS_Lista_CentroCusto->open();
        PreencherLookup(Cb_CatCentroCusto, dm.CDS_ListaCat_CentroCusto);
        Cb_CentroCusto->clear();
        // Both combos stay disabled until tipoPlanoEscolhido sees "Despesa", the only type that
        // uses them.
        Cb_CatCentroCusto->setEnabled(false);
        Cb_CentroCusto->setEnabled(false);
    }
    // Emptied first so that a number offered for an earlier account does not remain when none is
    // offered now.
    DM_Caixa().numeroOferecido.clear();
    // A number is proposed only for a new account typed by hand. An existing account keeps its own
    // number, and one from a note keeps what the header already holds.
    if (!nota && h->state() == DataSet::State::Insert) {
        DM_Caixa().numeroOferecido = TDM_Caixa::NumeroProposto(tipo_);
        h->setValue(QStringLiteral("numero"), DM_Caixa().numeroOferecido);
    }
    if (nota && tipo_ == TipoConta::Pagar)
        Edt_NumParcelas->setFocus();
}

// Works on the raw texts of the two fields at every keystroke and shows the result as currency.
void TFrm_Caixa_Update_Conta::AtualizarValorParcela()
{
    Edt_ValorParcela->setText(FloatToMoeda(ValorPorParcela(Edt_Total->text(), Edt_NumParcelas->text())));
}

// Turns the button id into the text stored in the header: on a payable account 2 gives "dre" and 1
// gives "ap"; on a receivable one 0 gives "venda".
void TFrm_Caixa_Update_Conta::tipoPlanoEscolhido()
{
    static const QStringList pagar = {QStringLiteral("compra"), QStringLiteral("ap"), QStringLiteral("dre")};
    static const QStringList receber = {QStringLiteral("venda"), QStringLiteral("ap")};
    const int i = RG_Tipo->checkedId();
    const QStringList& valores = tipo_ == TipoConta::Pagar ? pagar : receber;
    auto* h = cabecalho();
    if (i < 0 || i >= valores.size())
        return;
    // The header may only be in browse state here, and a value can be set only while editing.
    if (!h->editing())
        h->edit();
    h->setValue(QStringLiteral("tipo_planocontas"), valores[i]);
    if (tipo_ == TipoConta::Pagar) {
        const bool despesa = valores[i] == QLatin1String("dre");
        Cb_CatCentroCusto->setEnabled(despesa);
        Cb_CentroCusto->setEnabled(despesa);
        // Leaving "Despesa" also discards the category and item, so that a choice made earlier is
        // not stored with a type that does not use it.
        if (!despesa) {
            h->setValue(QStringLiteral("id_cat_centrocusto"), -1);
            h->setValue(QStringLiteral("id_centrocusto"), -1);
            Cb_CatCentroCusto->setCurrentIndex(-1);
            Cb_CentroCusto->setCurrentIndex(-1);
        }
    }
}

// Shows the account combo only for a receivable account from a note, and only when the chosen
// document has doc_boleto equal to "S". In other cases it returns without changing the visibility.
void TFrm_Caixa_Update_Conta::documentoEscolhido()
{
    if (!Cb_Conta || !contaDeNota() || Cb_Documento->currentText().isEmpty())
        return;
    auto* docs = DM_Caixa().CDS_Documentos;
    // The value is read only if locate succeeded; otherwise it would belong to whatever row was
    // current.
    const bool boleto = docs->locate(QStringLiteral("id"), IdEscolhido(Cb_Documento))
        && docs->value(QStringLiteral("doc_boleto")).toString() == QLatin1String("S");
    Lbl_Conta->setVisible(boleto);
    Cb_Conta->setVisible(boleto);
}

void TFrm_Caixa_Update_Conta::Btn_GerarParcelasClick()
{
    EntradaGerador e;
    e.tipo = tipo_;
    e.total = Edt_Total->text();
    e.numeroParcelas = Edt_NumParcelas->text();
    e.frequencia = Cb_Frequencia->currentIndex();
    e.primeiroVencimento = Edt_Vencimento->date();
    e.numeroInicial = Edt_NumeroInicial->text();
    e.idDocumento = IdEscolhido(Cb_Documento);
    e.nomeDocumento = Cb_Documento->currentText();
    // These extra values are filled only for a receivable account from a note; in other cases the
    // structure keeps its defaults. An id of zero or less skips the search and counts as a
    // document without boleto.
    if (tipo_ == TipoConta::Receber && contaDeNota()) {
        e.contaDeNota = true;
        auto* docs = DM_Caixa().CDS_Documentos;
        e.documentoBoleto = e.idDocumento > 0 && docs->locate(QStringLiteral("id"), e.idDocumento)
            && docs->value(QStringLiteral("doc_boleto")).toString() == QLatin1String("S");
        e.idContaBoleto = IdEscolhido(Cb_Conta);
    }
    const ResultadoGerador r = GerarParcelas(e);
    // A refusal leaves the generator panel open with its inputs, and the instalments already in
    // the temporary dataset are not touched.
    if (!r.ok()) {
        Dialogs::instance().warning(r.erro);
        return;
    }
    // Replaces all earlier instalments with the new ones, then swaps the generator for the grid.
    DM_Caixa().PreencherTempParcelas(r.parcelas);
    Panel_Gerar->setVisible(false);
    Panel_Parcelas->setVisible(true);
}

void TFrm_Caixa_Update_Conta::Btn_EditarClick()
{
    auto* t = DM_Caixa().CDS_Temp_Parcelas;
    // With no instalment there is no current row to edit.
    if (t->isEmpty())
        return;
    // The row is put in edit state before the dialog opens, because the dialog works on the
    // current row of the temporary dataset.
    t->edit();
    auto d = std::make_unique<TFrm_Caixa_Update_Parcelas>(this);
    d->Exibir();
    // In modal mode the dialog is finished when Exibir returns, and the pointer deletes it at the
    // end of the method. Otherwise it is still open, so ownership passes to Qt, which deletes it
    // when it closes.
    if (!zel::ui::ExibirModal())
        d.release()->setAttribute(Qt::WA_DeleteOnClose);
}

void TFrm_Caixa_Update_Conta::Btn_NovoClick()
{
    // Kept between clicks and reused. The pointer turns null by itself when the dialog is
    // destroyed, for instance along with its parent, and the next click builds another.
    static QPointer<TFrm_Caixa_Update_Parcelas> dialogo;
    auto* t = DM_Caixa().CDS_Temp_Parcelas;
    // The new row must be current before the dialog appears, since that is the row to be filled
    // in.
    t->append();
    if (!dialogo)
        dialogo = new TFrm_Caixa_Update_Parcelas(this);
    dialogo->Exibir();
}

// Removes the current instalment after confirmation. Removing the last one leaves the grid panel
// showing, and ValidarConta then reports the instalments as missing.
void TFrm_Caixa_Update_Conta::Btn_ExcluirClick()
{
    auto* t = DM_Caixa().CDS_Temp_Parcelas;
    if (t->isEmpty())
        return;
    if (Dialogs::instance().confirm(QStringLiteral("Você tem certeza que deseja excluir?"),
                                    QStringLiteral("Confirmação de Exclusão")) == BtnYes)
        t->remove();
}

// Goes back to the generator, whose fields keep their values, so the instalments can be generated
// again with small changes.
void TFrm_Caixa_Update_Conta::Btn_LimparTudoClick()
{
    DM_Caixa().PreencherTempParcelas({});
    Panel_Parcelas->setVisible(false);
    Panel_Gerar->setVisible(true);
}

// Collects every missing item into one message instead of stopping at the first. Both account
// types need the party's name, history, issue date, a type and at least one instalment; a payable
// expense also needs its plan of accounts.
bool TFrm_Caixa_Update_Conta::ValidarConta()
{
    auto* h = cabecalho();
    // Text typed and not yet left still counts.
    for (auto* e : {DBEdt_Historico, DBEdt_Emissao, DBEdt_Numero})
        e->updateRecord();
    // A field that the dataset lacks counts as empty, and so does one holding only spaces.
    auto vazio = [h](const char* campo) {
        const auto* f = h->findField(QLatin1String(campo));
        return !f || f->asString().trimmed().isEmpty();
    };
    QString faltam;
    if (vazio("nome_cli_for"))
        faltam += QStringLiteral("Fornecedor, ");
    if (vazio("historico"))
        faltam += QStringLiteral("Hístorico,");
    if (vazio("emissao"))
        faltam += QStringLiteral("Data de Emissão,");
    const bool semParcelas = DM_Caixa().CDS_Temp_Parcelas->isEmpty();
    if (tipo_ == TipoConta::Pagar) {
        if (semParcelas)
            faltam += QStringLiteral("Gerar Parcelas, ");
        if (RG_Tipo->checkedId() < 0)
            faltam += QStringLiteral("Tipo, ");
        // Id 2 is "Despesa". Both markers for no choice fail this test: -1 from FormShow and 0
        // from a change of category. For example, a category picked without an item leaves
        // id_centrocusto at 0 and is reported.
        if (RG_Tipo->checkedId() == 2
            && (h->value(QStringLiteral("id_centrocusto")).toInt() <= 0
                || h->value(QStringLiteral("id_cat_centrocusto")).toInt() <= 0))
            faltam += QStringLiteral("Plano de contas ");
    } else {
        if (RG_Tipo->checkedId() < 0)
            faltam += QStringLiteral("Tipo, ");
        if (semParcelas)
            faltam += QStringLiteral("Gerar Parcelas");
    }
    if (faltam.isEmpty())
        return true;
    zel::ui::AvisarCamposObrigatorios(faltam);
    return false;
}

// Stores header and instalments through the data module and closes the form only on success. On
// false the form stays open with its data.
bool TFrm_Caixa_Update_Conta::GravarConta(const QString& status, int idConta, const QString& numeroBanco,
                                          int idDocumentoPg)
{
    try {
        DM_Caixa().GravarConta(tipo_, status, idConta, numeroBanco, idDocumentoPg);
    } catch (const zel::ui::SilentAbort&) {
        return false;
    } catch (const std::exception& e) {
        Dialogs::instance().error(QString::fromUtf8(e.what()));
        return false;
    }
    // Set before closing, so that a close event from here on is accepted without asking.
    gravada_ = true;
    accept();
    return true;
}

// The three launch buttons differ only in the status and payment data they pass on; each validates
// first and leaves the form open when something is missing.
void TFrm_Caixa_Update_Conta::Btn_AbertoClick()
{
    if (ValidarConta())
        GravarConta(StatusParcela::Aberta);
}

// Records the account as already paid, with no bank account, bank number or payment document
// given.
void TFrm_Caixa_Update_Conta::Btn_CaixaClick()
{
    if (ValidarConta())
        GravarConta(StatusParcela::Paga);
}

void TFrm_Caixa_Update_Conta::Btn_BancoClick()
{
    // Checked before the bank dialog, so the user is not asked for bank details on an incomplete
    // account.
    if (!ValidarConta())
        return;
    TFrm_Caixa_Conta_Banco banco(this);
    const TFiltroConta r = banco.ShowForm();
    // Giving up in the bank dialog stores nothing and returns to the form as it was.
    if (!r.F_retorno)
        return;
    GravarConta(StatusParcela::BancoPaga, r.F_id_conta.toInt(), r.F_numerop, r.F_id_doc.toInt());
}

void TFrm_Caixa_Update_Conta::Btn_CancelarClick()
{
    auto* h = cabecalho();
    // Undoes the pending header changes. The temporary instalments remain until FormShow empties
    // them at the next showing.
    if (h->editing())
        h->cancel();
    reject();
}

void TFrm_Caixa_Update_Conta::Btn_FornecedorClick()
{
    auto* h = cabecalho();
    // The current id is handed to the search as its starting value, and "all" is the kind of party
    // asked for; the seller search passes "vendedor" instead.
    const TFiltro r = Frm_Filtro_CliFor().ShowForm(h->field(QStringLiteral("id_cli_for")).asString(), QStringLiteral("all"));
    if (!r.F_retorno)
        return;
    if (!h->editing())
        h->edit();
    // Id and name are written together: the id identifies the party, while the name is what the
    // form displays and what ValidarConta checks.
    h->setValue(QStringLiteral("id_cli_for"), r.F_id.toInt());
    h->setValue(QStringLiteral("nome_cli_for"), r.F_nome);
}

// Same steps as Btn_FornecedorClick on the seller's pair of fields. The seller is optional, as
// ValidarConta does not look at it.
void TFrm_Caixa_Update_Conta::Btn_VendedorClick()
{
    auto* h = cabecalho();
    const TFiltro r = Frm_Filtro_CliFor().ShowForm(h->field(QStringLiteral("id_vendedor")).asString(), QStringLiteral("vendedor"));
    if (!r.F_retorno)
        return;
    if (!h->editing())
        h->edit();
    h->setValue(QStringLiteral("id_vendedor"), r.F_id.toInt());
    h->setValue(QStringLiteral("nome_vendedor"), r.F_nome);
}

void TFrm_Caixa_Update_Conta::closeEvent(QCloseEvent* e)
{
    auto* h = cabecalho();
    // After a save, or when the header is not being edited, there is nothing left to lose.
    if (gravada_ || !h->editing()) {
        e->accept();
        return;
    }
    // Nothing typed or generated since the form was shown: the entry goes without a question.
    const bool fecha = zel::ui::PerguntarAoFechar(
        *retrato_, [this] { return ValidarConta() && GravarConta(StatusParcela::Aberta); }, [h] { h->cancel(); });
    if (fecha)
        e->accept();
    else
        e->ignore();
}

void TFrm_Caixa_Update_Conta::keyPressEvent(QKeyEvent* e)
{
    // QDialog by itself answers Esc with reject, which would skip the question in closeEvent, so
    // the key is offered to the closing helper first and other keys go on to QDialog.
    if (!zel::ui::EscComoFechar(this, e))
        QDialog::keyPressEvent(e);
}
