/*
 * Runs the list of accounts payable or receivable, one class for both, with tipo_ choosing
 * captions, columns, options and queries. Data takes one path: Painel snapshots the filter panels,
 * MontarFiltro turns that into SQL or a message, CarregarLista loads the rows and preencherArvore
 * draws them. Btn_FiltrarClick runs that path, and the action buttons call it again after their
 * window closes, so the tree follows the changes. The entry form, the reversal and the report
 * output are reached through static hooks that other code can set.
 */
#include "financial/forms/frm_caixa_contas.h"

#include "financial/forms/frm_caixa_custodia.h"
#include "financial/forms/frm_caixa_pagamentomultiplos.h"
#include "financial/lista_contas.h"
#include "financial/relatorio_contas.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"
#include "platform/report/forms/impressao.h"
#include "platform/ui/br_edits.h"
#include "platform/ui/cadastro_dialogo.h"
#include "platform/ui/checked_combo_box.h"
#include "registrations/parties/forms/frm_filtro_clifor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace zel::financeiro;

namespace {

// The order is shared with the header labels and the textos array in preencherArvore, and the
// first eleven, up to cCentro, with the widths in the constructor. A new column has to be placed
// in each of them alike; cTotal stays last as the count.
enum Coluna { cTipoDoc, cReceberDe, cStatus, cNumero, cVenc, cDataPaga, cApagar, cPago, cSaldo, cObs, cCentro,
              cTipo, cId, cFonte, cFrequencia, cVendedor, cTotal };

// Red sits in the lowest byte and blue in the third, the reverse of Qt's own 0xRRGGBB. So 0x0000FF
// gives red and 0xFF0000 gives blue.
QColor Cor(quint32 c) { return QColor(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff); }

// The check mark has two meanings at once: the filter is in force and the panel is expanded.
// Setting the layout also hands the widgets in it to the group box, which then owns them.
QGroupBox* NovoPainel(const QString& titulo, QLayout* l)
{
    auto* g = new QGroupBox(titulo);
    g->setCheckable(true);
    g->setLayout(l);
    return g;
}

// Sets the check and the visibility together. setChecked emits toggled when the state changes,
// which calls this again through the constructor's connection; the second call finds the state
// already set, so it ends there. The loop still runs when the state was right from the start,
// which keeps the contents in step. Only direct children are touched, as the inner parts of a
// combo box manage their own visibility.
void Expandir(QGroupBox* g, bool on)
{
    g->setChecked(on);
    // a collapsed panel shows only its title
    for (QWidget* w : g->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        w->setVisible(on);
}

} // namespace

std::function<void(QWidget*)>& TFrm_Caixa_Contas::AbrirEntrada(TipoConta t)
{
    // One hook for each account type, handed out by reference to be assigned. While it is empty,
    // "Novo" just refreshes the list.
    static std::function<void(QWidget*)> pagar, receber;
    return t == TipoConta::Pagar ? pagar : receber;
}

std::function<void(QWidget*, int)>& TFrm_Caixa_Contas::AbrirEstorno()
{
    // Called with the parent widget and the id from the focused row; may be left empty.
    static std::function<void(QWidget*, int)> f;
    return f;
}

std::function<void(const zel::report::Documento&, QWidget*)>& TFrm_Caixa_Contas::SaidaRelatorio()
{
    // Starts out as the normal preview. Replacing it redirects the report, and emptying it turns
    // the output off, while Btn_RelatorioClick still returns true.
    static std::function<void(const zel::report::Documento&, QWidget*)> f =
        [](const zel::report::Documento& doc, QWidget* dono) { zel::report::visualiza(doc, dono); };
    return f;
}

TFrm_Caixa_Contas::TFrm_Caixa_Contas(TipoConta tipo, QWidget* parent)
    : QWidget(parent), tipo_(tipo)
{
    const bool pagar = tipo == TipoConta::Pagar;
    titulo_ = pagar ? QStringLiteral("Contas a Pagar") : QStringLiteral("Contas a Receber");
    setObjectName(pagar ? QStringLiteral("TFrm_Caixa_ContasPagar") : QStringLiteral("TFrm_Caixa_ContasReceber"));

    auto* raiz = new QVBoxLayout(this);
    Lbl_Titulo = new QLabel(titulo_);
    QFont f = Lbl_Titulo->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    Lbl_Titulo->setFont(f);
    raiz->addWidget(Lbl_Titulo);

    auto* botoes = new QHBoxLayout;
    // Buttons stand from left to right in the order of these calls. They have no parent yet;
    // adding the layout to raiz below gives them to this widget.
    auto botao = [&](const char* nome, const QString& texto) {
        auto* b = new QPushButton(texto);
        b->setObjectName(QLatin1String(nome));
        botoes->addWidget(b);
        return b;
    };
    Btn_Novo = botao("Btn_Novo", "Novo");
    Btn_Pagamento = botao("Btn_Pagamento", pagar ? "Pagamento" : "Recebimento");
    Btn_Estornar = botao("Btn_Estornar", pagar ? "Estornar Conta" : "Extornar Conta");
    Btn_TitulosDescontados = botao("Btn_TitulosDescontados", QStringLiteral("Títulos Descontados"));
    // Discounted titles exist on the receivable side only. The button is still created, so the
    // member is valid for both types.
    Btn_TitulosDescontados->setVisible(!pagar);
    Btn_Atualizar = botao("Btn_Atualizar", "Atualizar");
    botoes->addStretch();
    raiz->addLayout(botoes);

    // filter column
    auto* filtros = new QWidget;
    auto* fl = new QVBoxLayout(filtros);
    CheckedComboBox_Status = new zel::ui::TCheckedComboBox;
    CheckedComboBox_Status->setObjectName("CheckedComboBox_Status");
    // The label is shown and the code travels as item data. Inicializar and Painel work with the
    // code, so labels can change freely.
    for (const auto& o : StatusFiltro(tipo))
        CheckedComboBox_Status->addCheckItem(o.label, o.codigo);
    auto* lStatus = new QVBoxLayout;
    lStatus->addWidget(CheckedComboBox_Status);
    Panel_Status = NovoPainel("Status", lStatus);

    // Takes the members by reference to pointer, so one call both creates the two edits and stores
    // them.
    auto datas = [&](const char* n1, const char* n2, zel::ui::DateEdit*& d1, zel::ui::DateEdit*& d2) {
        auto* l = new QFormLayout;
        d1 = new zel::ui::DateEdit;
        d2 = new zel::ui::DateEdit;
        d1->setObjectName(QLatin1String(n1));
        d2->setObjectName(QLatin1String(n2));
        l->addRow("Intervalo de", d1);
        l->addRow(QStringLiteral("Até"), d2);
        return l;
    };
    Panel_Vencimento = NovoPainel("Data Vencimento", datas("Edt_Vencimento1", "Edt_Vencimento2", Edt_Vencimento1, Edt_Vencimento2));
    Panel_Emissao = NovoPainel(QStringLiteral("Data Emissão"), datas("Edt_Emissao1", "Edt_Emissao2", Edt_Emissao1, Edt_Emissao2));

    auto parte = [&](QLineEdit*& e, QPushButton*& b, const char* ne, const char* nb) {
        auto* l = new QHBoxLayout;
        e = new QLineEdit;
        // Read-only because the name only mirrors an id: typed text would leave cliForId_ or
        // vendedorId_ behind. The button is the way to change both.
        e->setReadOnly(true);
        e->setObjectName(QLatin1String(ne));
        b = new QPushButton("...");
        b->setObjectName(QLatin1String(nb));
        b->setFixedWidth(28);
        l->addWidget(e);
        l->addWidget(b);
        return l;
    };
    Panel_CliFor = NovoPainel("Fornecedor/Cliente", parte(Edt_CliFor, Btn_CliFor, "Edt_CliFor", "Btn_CliFor"));
    Panel_Vendedor = NovoPainel("Vendedor", parte(Edt_Vendedor, Btn_Vendedor, "Edt_Vendedor", "Btn_Vendedor"));

    auto* lPlano = new QFormLayout;
    Cmb_Sintetico = new QComboBox;
    Cmb_Analitico = new QComboBox;
    Cmb_Sintetico->setObjectName("Cmb_Sintetico");
    Cmb_Analitico->setObjectName("Cmb_Analitico");
    lPlano->addRow(QStringLiteral("Sintético"), Cmb_Sintetico);
    lPlano->addRow(QStringLiteral("Analítico"), Cmb_Analitico);
    Panel_PlanoContas = NovoPainel("Plano de Contas", lPlano);
    // Receivables have no chart of accounts filter. The hidden panel still exists, so the loops
    // over the panels need no null checks, and Painel tests tipo_ again before it uses it.
    Panel_PlanoContas->setVisible(pagar);

    auto* lTipo = new QVBoxLayout;
    for (const auto& o : TiposPlanoContas(tipo)) {
        auto* c = new QCheckBox(o.label);
        // The code rides on the check box as a property, and Painel and Inicializar read it back
        // under this same name.
        c->setProperty("codigo", o.codigo);
        Chk_Tipos << c;
        lTipo->addWidget(c);
    }
    Panel_Tipo = NovoPainel("Tipo", lTipo);

    auto* lObs = new QVBoxLayout;
    Edt_Obs = new QLineEdit;
    Edt_Obs->setObjectName("Edt_Obs");
    lObs->addWidget(Edt_Obs);
    Panel_Obs = NovoPainel("OBS da Parcela", lObs);

    auto* lDoc = new QVBoxLayout;
    Cmb_TipoDocumento = new QComboBox;
    Cmb_TipoDocumento->setObjectName("Cmb_TipoDocumento");
    lDoc->addWidget(Cmb_TipoDocumento);
    Panel_TipoDocumento = NovoPainel("Tipo Documento", lDoc);

    for (QGroupBox* g : {Panel_Status, Panel_Vencimento, Panel_Emissao, Panel_CliFor, Panel_Vendedor,
                         Panel_PlanoContas, Panel_Tipo, Panel_Obs, Panel_TipoDocumento}) {
        fl->addWidget(g);
        // Unticking "Status" is undone at once: toggled(false) calls Expandir with true, which
        // ticks the box again, and the toggled(true) that follows changes nothing more. The other
        // panels simply open or close.
        connect(g, &QGroupBox::toggled, this, [this, g](bool on) {
            // the status panel never stays collapsed
            Expandir(g, on || g == Panel_Status);
        });
    }
    fl->addStretch();
    auto* rolagem = new QScrollArea;
    rolagem->setWidget(filtros);
    rolagem->setWidgetResizable(true);
    // The panels scroll; the buttons stay below them, in view on a small screen too.
    auto* filtrar = new QHBoxLayout;
    Btn_Filtrar = new QPushButton("Filtrar");
    Btn_Filtrar->setObjectName("Btn_Filtrar");
    Btn_Relatorio = new QPushButton("Relatorio");
    Btn_Relatorio->setObjectName("Btn_Relatorio");
    filtrar->addWidget(Btn_Relatorio);
    filtrar->addWidget(Btn_Filtrar);
    auto* coluna = new QWidget;
    coluna->setFixedWidth(260);
    auto* cl = new QVBoxLayout(coluna);
    cl->setContentsMargins(0, 0, 0, 0);
    // The stretch gives all spare height to the scrolling panels, so the button row keeps its own
    // size.
    cl->addWidget(rolagem, 1);
    cl->addLayout(filtrar);

    VTT = new QTreeWidget;
    VTT->setObjectName("VTT");
    VTT->setColumnCount(cTotal);
    VTT->setHeaderLabels({"Tipo Documento", pagar ? "Fornecedor" : "Cliente", "Status", QStringLiteral("Número"),
                          "Vencimento", "Data Paga", pagar ? "Valor a Pagar" : "Valor a Receber",
                          pagar ? "Valor Pago" : "Valor Recebido", "Juros/Descontos", "Obs", "Centro de Custo",
                          "Tipo", "id", "font", "Frequencia", "Vendedor"});
    // Hidden, not removed: ContaFocada reads the id out of cId.
    for (int c : {cTipo, cId, cFonte, cFrequencia, cVendedor})
        VTT->setColumnHidden(c, true);
    // The cost centre goes with the chart of accounts, so it too shows for payables only.
    VTT->setColumnHidden(cCentro, !pagar);
    VTT->setAlternatingRowColors(false);
    // Lets the view measure one row instead of each, which speeds up long lists but relies on all
    // rows having the same height.
    VTT->setUniformRowHeights(true);
    const int larguras[] = {160, 220, 110, 90, 90, 90, 110, 110, 110, 200, 150};
    // Stops at cCentro, the last column with a width in larguras; reading further would run past
    // the array.
    for (int c = 0; c <= cCentro; ++c)
        VTT->setColumnWidth(c, larguras[c]);

    Lbl_Totais = new QLabel;
    Lbl_Totais->setObjectName("Lbl_Totais");
    QFont ft = Lbl_Totais->font();
    ft.setBold(true);
    Lbl_Totais->setFont(ft);

    auto* direita = new QVBoxLayout;
    direita->addWidget(VTT, 1);
    direita->addWidget(Lbl_Totais);
    auto* meio = new QHBoxLayout;
    meio->addWidget(coluna);
    meio->addLayout(direita, 1);
    raiz->addLayout(meio, 1);

    connect(Btn_Filtrar, &QPushButton::clicked, this, [this] { Btn_FiltrarClick(); });
    connect(Btn_Relatorio, &QPushButton::clicked, this, [this] { Btn_RelatorioClick(); });
    connect(Btn_Atualizar, &QPushButton::clicked, this, [this] { Inicializar(); });
    connect(Btn_Pagamento, &QPushButton::clicked, this, [this] { Btn_PagamentoClick(); });
    connect(Btn_TitulosDescontados, &QPushButton::clicked, this, [this] { Btn_TitulosDescontadosClick(); });
    connect(Btn_Novo, &QPushButton::clicked, this, [this] { Btn_NovoClick(); });
    connect(Btn_Estornar, &QPushButton::clicked, this, [this] { Btn_EstornarClick(); });
    connect(Btn_CliFor, &QPushButton::clicked, this, [this] { escolherParte(false); });
    connect(Btn_Vendedor, &QPushButton::clicked, this, [this] { escolherParte(true); });
    // Unlike activated, this signal also fires when the program changes the index, so code that
    // refills the combo has to block it.
    connect(Cmb_Sintetico, &QComboBox::currentIndexChanged, this, [this] {
        // a new category resets the item
        Cmb_Analitico->clear();
        Cmb_Analitico->addItem(QString(), 0);
        // The blank category holds -1, and with no current item toInt gives 0. Both stop here and
        // leave only the blank entry in the item list.
        const int cat = Cmb_Sintetico->currentData().toInt();
        if (cat <= 0)
            return;
        zel::db::Query q(QStringLiteral("SELECT id, nome FROM centro_custo WHERE id_cat=:c ORDER BY id"));
        q.bind("c", cat);
        q.exec();
        while (q.next())
            Cmb_Analitico->addItem(q.value(1).toString(), q.value(0));
    });

    // Runs last because it fills the widgets, relies on the toggled connections and loads the
    // first list.
    Inicializar();
}

TFrm_Caixa_Contas::~TFrm_Caixa_Contas() = default;

void TFrm_Caixa_Contas::onClose() { VTT->clear(); }

// Refills the combos from the database. A failed query throws, and Inicializar catches it so that
// the reset can go on.
void TFrm_Caixa_Contas::carregarListas()
{
    Cmb_TipoDocumento->clear();
    zel::db::Query d(QStringLiteral("SELECT id, nome FROM documentos ORDER BY nome"));
    d.exec();
    while (d.next())
        Cmb_TipoDocumento->addItem(d.value(1).toString(), d.value(0));
    // Undoes Qt's automatic choice of the first item, so no document type is chosen until the user
    // picks one.
    Cmb_TipoDocumento->setCurrentIndex(-1);
    if (tipo_ == TipoConta::Pagar) {
        // Without the blocker, clearing and refilling would run the currentIndexChanged handler in
        // the middle of the load. As it stays silent, Cmb_Analitico is reset by hand below.
        QSignalBlocker b(Cmb_Sintetico);
        Cmb_Sintetico->clear();
        Cmb_Sintetico->addItem(QString(), -1);
        zel::db::Query c(QStringLiteral("SELECT id, nome FROM centro_custo_cat ORDER BY id"));
        c.exec();
        while (c.next())
            Cmb_Sintetico->addItem(c.value(1).toString(), c.value(0));
        Cmb_Analitico->clear();
        Cmb_Analitico->addItem(QString(), -1);
    }
}

// Puts the filters back to their starting values and then filters. Serves both the constructor and
// "Atualizar", so anything the user should keep on a refresh must be left out, as the "Tipo" panel
// is.
void TFrm_Caixa_Contas::Inicializar()
{
    CheckedComboBox_Status->checkAll(false);
    const QStringList iniciais = StatusIniciais();
    // Sets each option both ways: ticked when its code is among the initial ones, cleared
    // otherwise.
    for (int i = 0; i < CheckedComboBox_Status->checkCount(); ++i)
        CheckedComboBox_Status->setChecked(i, iniciais.contains(CheckedComboBox_Status->checkData(i).toString()));
    // The starting range depends on tipo_, so payables and receivables each get their own dates.
    // Panel_Vencimento is opened below, which puts this range in force for the first list.
    Edt_Vencimento1->setDate(PrimeiroVencimentoAberto(tipo_));
    Edt_Vencimento2->setDate(UltimoVencimentoAberto(tipo_));
    // Ids and names are cleared together; Painel sends only the ids, so a leftover one would
    // filter by a party nobody sees.
    cliForId_ = vendedorId_ = 0;
    Edt_CliFor->clear();
    Edt_Vendedor->clear();
    Edt_Obs->clear();
    try {
        carregarListas();
    } catch (const std::exception&) {
        // the lists stay empty; the filter below reports the failure
    }
    // Collapsing also switches these filters off, since Painel reads the same check mark.
    for (QGroupBox* g : {Panel_Emissao, Panel_CliFor, Panel_Vendedor, Panel_PlanoContas, Panel_Obs, Panel_TipoDocumento})
        Expandir(g, false);
    Expandir(Panel_Status, true);
    Expandir(Panel_Vencimento, true);
    if (!tipoIniciado_) {
        // "Atualizar" leaves the "Tipo" panel as the user set it
        for (QCheckBox* c : Chk_Tipos)
            c->setChecked(tipo_ == TipoConta::Pagar && c->property("codigo").toString() == QLatin1String("compra"));
        // The panel starts closed, so the "compra" tick set above for payables is not in force
        // yet; it is the default the user finds on opening the panel.
        Expandir(Panel_Tipo, false);
        tipoIniciado_ = true;
    }
    try {
        // The result is not needed: false means the user has already seen the filter's message.
        // Only an exception leads to the general warning below.
        Btn_FiltrarClick();
    } catch (const std::exception&) {
        zel::ui::Dialogs::instance().warning(QStringLiteral("Ocorreu um erro, atualize os registros manualmente!"));
    }
}

// Collects the raw state without judging it; MontarFiltro decides what is valid. Most values are
// sent even while their panel is off, so the flag beside them must be read first.
PainelFiltro TFrm_Caixa_Contas::Painel() const
{
    PainelFiltro f;
    for (const QVariant& v : CheckedComboBox_Status->checkedData())
        f.status << v.toString();
    f.tipoDocumento = Panel_TipoDocumento->isChecked();
    // No choice is sent as 0 here, but as -1 for the category and the item below.
    f.tipoDocumentoId = Cmb_TipoDocumento->currentIndex() >= 0 ? Cmb_TipoDocumento->currentData().toInt() : 0;
    f.obs = Panel_Obs->isChecked();
    f.obsTexto = Edt_Obs->text();
    f.cliFor = Panel_CliFor->isChecked();
    f.cliForId = cliForId_;
    // The type test keeps the hidden panel of the receivables from ever switching this filter on.
    f.planoContas = tipo_ == TipoConta::Pagar && Panel_PlanoContas->isChecked();
    f.categoriaId = Cmb_Sintetico->currentIndex() >= 0 ? Cmb_Sintetico->currentData().toInt() : -1;
    f.itemId = Cmb_Analitico->currentIndex() >= 0 ? Cmb_Analitico->currentData().toInt() : -1;
    f.vendedor = Panel_Vendedor->isChecked();
    f.vendedorId = vendedorId_;
    f.tipo = Panel_Tipo->isChecked();
    for (QCheckBox* c : Chk_Tipos)
        if (c->isChecked())
            f.tipos << c->property("codigo").toString();
    f.emissao = Panel_Emissao->isChecked();
    f.emissaoDe = Edt_Emissao1->text();
    f.emissaoAte = Edt_Emissao2->text();
    f.vencimento = Panel_Vencimento->isChecked();
    f.vencimentoDe = Edt_Vencimento1->text();
    f.vencimentoAte = Edt_Vencimento2->text();
    return f;
}

bool TFrm_Caixa_Contas::Btn_FiltrarClick()
{
    // An invalid filter leaves the tree and totals as they were.
    const TFiltro_SQL f = MontarFiltro(tipo_, Painel());
    if (!f.F_Retorno) {
        zel::ui::Dialogs::instance().warning(f.mensagem);
        return false;
    }
    // The list is loaded before preencherArvore starts, so a failed query throws while the old
    // rows are still in place.
    preencherArvore(CarregarLista(tipo_, f));
    return true;
}

bool TFrm_Caixa_Contas::Btn_RelatorioClick()
{
    if (!Btn_FiltrarClick())
        return false;
    // Filters first, to stop on an invalid filter and bring the tree up to date, then builds the
    // filter again from the same panels, so the report uses the settings the tree was loaded with.
    const zel::report::Documento doc = GerarRelatorioContas(tipo_, MontarFiltro(tipo_, Painel()));
    if (auto& saida = SaidaRelatorio())
        saida(doc, this);
    return true;
}

void TFrm_Caixa_Contas::preencherArvore(const MontadorLista& m)
{
    VTT->clear();
    // Builds one row. Without a parent it becomes an account at the top level, in bold; with one
    // it becomes an instalment below that account.
    auto item = [&](const TTreeData& d, QTreeWidgetItem* pai) {
        auto* it = pai ? new QTreeWidgetItem(pai) : new QTreeWidgetItem(VTT);
        // Filled by position in the Coluna order; a value missed in the middle would shift the
        // ones after it without a compile error.
        const QString textos[cTotal] = {d.F_TipoConta, d.F_ReceberDe, d.F_Status, d.F_Numero, d.F_Vencimento,
                                        d.F_DataPaga, d.F_Valor_Apagar, d.F_Valor_Pago, d.F_Saldo, d.F_obs,
                                        d.F_Centro_Custo, d.F_Tipo, d.F_ID, d.F_Fonte, d.F_Frequencia, d.F_Vendedor};
        for (int c = 0; c < cTotal; ++c)
            it->setText(c, textos[c]);
        for (int c : {cApagar, cPago, cSaldo})
            it->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        // The row's source decides its colours. A full-row colour wins over the status cell, so at
        // most one of the two backgrounds is painted; grey text is separate and can go with
        // either.
        const Pintura p = PinturaDe(d.F_Fonte);
        if (p.linhaInteira) {
            for (int c = 0; c < cTotal; ++c)
                it->setBackground(c, Cor(p.cor));
        } else if (p.celulaStatus) {
            it->setBackground(cStatus, Cor(p.cor));
        }
        if (p.textoCinza)
            for (int c = 0; c < cTotal; ++c)
                it->setForeground(c, VTT->palette().color(QPalette::Disabled, QPalette::Text));
        if (!pai) {
            QFont fn = it->font(0);
            fn.setBold(true);
            for (int c = 0; c < cTotal; ++c)
                it->setFont(c, fn);
        }
        return it;
    };
    for (const NoConta& n : m.nos()) {
        QTreeWidgetItem* raiz = item(n.conta, nullptr);
        for (const TTreeData& p : n.parcelas)
            item(p, raiz);
    }
    // The totals come from the same builder as the rows, so label and tree belong to one load.
    Lbl_Totais->setText(m.TotaisLabel());
}

// Reads the id back from the hidden column of the current row, which on an instalment is that
// row's own F_ID. No current row, or text that is not a number, gives 0, and callers treat 0 or
// less as nothing chosen.
int TFrm_Caixa_Contas::ContaFocada() const
{
    const QTreeWidgetItem* it = VTT->currentItem();
    return it ? it->text(cId).toInt() : 0;
}

void TFrm_Caixa_Contas::escolherParte(bool vendedor)
{
    // A reference, so the assignment below lands in the right member: with vendedor true that is
    // vendedorId_, otherwise cliForId_. A cancelled search returns before it and leaves id and
    // name as they were.
    int& id = vendedor ? vendedorId_ : cliForId_;
    const TFiltro r = Frm_Filtro_CliFor().ShowForm(QString::number(id), vendedor ? QStringLiteral("vendedor") : QStringLiteral("all"));
    if (!r.F_retorno)
        return;
    id = r.F_id.toInt();
    (vendedor ? Edt_Vendedor : Edt_CliFor)->setText(r.F_nome);
}

void TFrm_Caixa_Contas::Btn_PagamentoClick()
{
    // Taken before anything refreshes the list, since a refresh deletes the row it is read from.
    const int conta = ContaFocada();
    if (conta <= 0) {
        zel::ui::Dialogs::instance().warning(QStringLiteral("Antes você deve escolher um item!"));
        return;
    }
    const TFiltro_SQL f = MontarFiltro(tipo_, Painel());
    // Gets the account and the current filter as well. The window lives on the stack and is gone
    // when this method returns.
    TFrm_Caixa_pagamentomultiplos janela(tipo_, conta, f, this);
    zel::ui::Exibir(&janela);
    // Runs however the window was closed, so the list is reloaded even when nothing was paid.
    Btn_FiltrarClick();
}

void TFrm_Caixa_Contas::Btn_TitulosDescontadosClick()
{
    TFrm_Caixa_ContasReceber_Custodia janela(this);
    zel::ui::Exibir(&janela);
    // The window may have changed accounts in this list, so it is loaded again.
    Btn_FiltrarClick();
}

void TFrm_Caixa_Contas::Btn_NovoClick()
{
    // The hook matching tipo_ is used, so each side opens its own entry form.
    if (auto& abrir = AbrirEntrada(tipo_))
        abrir(this);
    Btn_FiltrarClick();
}

void TFrm_Caixa_Contas::Btn_EstornarClick()
{
    const int conta = ContaFocada();
    if (conta <= 0) {
        zel::ui::Dialogs::instance().warning(QStringLiteral("Antes você deve escolher um item!"));
        return;
    }
    // Needs a chosen row, unlike "Novo", because the hook acts on that id. With no hook set, the
    // click only reloads the list.
    if (auto& abrir = AbrirEstorno())
        abrir(this, conta);
    Btn_FiltrarClick();
}
