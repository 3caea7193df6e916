/*
 * Edits one item of the entry document, together with its import declarations and their additions,
 * directly on the data module's working datasets. Field edits are written to the current item row
 * and recalculated there, and the row is posted or cancelled when the form ends. Whether that row
 * is in edit state steers the form: recalculating, saving and the question on closing all depend
 * on it. The additions grid is kept in step with the declarations through a filter on the
 * additions dataset, renewed whenever the declaration shown may have changed.
 */
#include "notes_legacy/forms/frm_nf20_entrada_itens.h"

#include "notes_legacy/dm_nf_20.h"
#include "notes_legacy/forms/frm_nf20_entrada_dialogos.h"
#include "platform/dialogs/dialogs.h"
#include "stock/forms/frm_filtro_produto.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using zel::db::DataSet;
using zel::ui::DBEdit;
using zel::ui::Dialogs;

// Both references are kept for the form's whole life, so the data module and the sequences must
// outlive it.
TFrm_Estoque_MP_Entrada_Update_Itens::TFrm_Estoque_MP_Entrada_Update_Itens(TDM_NF_20& dm,
                                                                           nota_entrada::Sequencias& seq,
                                                                           QWidget* parent)
    : TFrm_Cadastro_Model(parent), dm_(dm), seq_(seq)
{
    setObjectName(QStringLiteral("Frm_Estoque_MP_Entrada_Update_Itens"));
    setWindowTitle(QStringLiteral("Itens"));
    DataSet* it = dm.CDS_TMP_Movimentacao_Itens;

    PageControl = new QTabWidget(this);
    corpo->addWidget(PageControl);
    dados_ = new QWidget;
    auto* form = new QFormLayout(dados_);
    // One row per field in display order. The last two flags say whether the field is read only
    // and whether leaving it recalculates the item. CFOP is the one field that can be typed in
    // without triggering a recalculation.
    const struct {
        const char* rotulo;
        const char* campo;
        bool somenteLeitura;
        bool recalcula;
    } campos[] = {{"Produto", "nome_produto", true, false},   {"NCM/SH", "ncm_sh", true, false},
                  {"CST", "cst", false, true},                {"Quantidade", "quantidade", false, true},
                  {"Valor Unitario", "valor_unitario", false, true}, {"Valor Total", "valor_total", true, false},
                  {"Desconto", "desconto", false, true},      {"Base Calc. ICMS", "base_calc_icms", true, false},
                  {"Valor ICMS", "valor_icms", true, false},  {"Valor IPI", "valor_ipi", true, false},
                  {"Alicota ICMS", "alicota_icms", false, true}, {"Alicota IPI", "alicota_ipi", false, true},
                  {"Frete", "frete", false, true},            {"Base Calc ICMS S.T", "base_calc_icms_st", true, false},
                  {"Valor do ICMS S.T", "valor_icms_st", true, false}, {"CFOP", "id_cfop", false, false}};
    for (const auto& c : campos) {
        auto* e = new DBEdit;
        e->setObjectName(QStringLiteral("DBEdt_") + QLatin1String(c.campo));
        e->bind(it, QLatin1String(c.campo));
        e->setReadOnly(c.somenteLeitura);
        // editingFinished comes on Enter or on loss of focus, so the item is worked out once per
        // finished value and not at each keystroke.
        if (c.recalcula)
            connect(e, &QLineEdit::editingFinished, this, &TFrm_Estoque_MP_Entrada_Update_Itens::Recalcular);
        if (QLatin1String(c.campo) == QLatin1String("nome_produto")) {
            // The product is chosen with its picker.
            Btn_Produto = new QPushButton(QStringLiteral("..."));
            Btn_Produto->setObjectName(QStringLiteral("Btn_Produto"));
            Btn_Produto->setFixedWidth(28);
            connect(Btn_Produto, &QPushButton::clicked, this, &TFrm_Estoque_MP_Entrada_Update_Itens::Btn_ProdutoClick);
            auto* linha = new QHBoxLayout;
            linha->addWidget(e, 1);
            linha->addWidget(Btn_Produto);
            form->addRow(QString::fromUtf8(c.rotulo), linha);
        } else {
            form->addRow(QString::fromUtf8(c.rotulo), e);
        }
        // Kept by column name so that escreverCampos() can reach every editor; a field left out of
        // this table would not be flushed before a save.
        edits_.insert(QLatin1String(c.campo), e);
    }
    PageControl->addTab(dados_, QStringLiteral("Dados gerais"));

    auto* imp = new QWidget;
    auto* vi = new QVBoxLayout(imp);
    importado_ = new zel::ui::DBCheckBox(QStringLiteral("Produto Importado"));
    importado_->setObjectName(QStringLiteral("DBChk_Importado"));
    importado_->bind(it, QStringLiteral("f_importado"));
    vi->addWidget(importado_);
    // Adds a row of three buttons under a grid. The suffix completes the object names: "DI" gives
    // Btn_NovoDI, Btn_EditarDI and Btn_ExcluirDI.
    auto botoes = [this](QVBoxLayout* v, const QString& sufixo, void (TFrm_Estoque_MP_Entrada_Update_Itens::*novo)(),
                         void (TFrm_Estoque_MP_Entrada_Update_Itens::*editar)(),
                         void (TFrm_Estoque_MP_Entrada_Update_Itens::*excluir)()) {
        auto* h = new QHBoxLayout;
        for (auto [texto, slot] : {std::pair{"Novo", novo}, std::pair{"Editar", editar}, std::pair{"Excluir", excluir}}) {
            auto* b = new QPushButton(QLatin1String(texto));
            b->setObjectName(QStringLiteral("Btn_") + QLatin1String(texto) + sufixo);
            connect(b, &QPushButton::clicked, this, slot);
            h->addWidget(b);
        }
        h->addStretch();
        v->addLayout(h);
    };
    DBGrid_DI = new zel::ui::DBGrid;
    DBGrid_DI->setObjectName(QStringLiteral("DBGrid_DI"));
    DBGrid_DI->bind(dm.CDS_TMP_DI, {{QStringLiteral("n_di"), QStringLiteral("Número"), 90},
                                    {QStringLiteral("d_di"), QStringLiteral("Data Registro"), 100},
                                    {QStringLiteral("x_loc_desemb"), QStringLiteral("Local do desembaraço"), 150},
                                    {QStringLiteral("uf_desmb"), QStringLiteral("UF"), 40},
                                    {QStringLiteral("d_desemb"), QStringLiteral("Data Desembaraço"), 120}});
    vi->addWidget(DBGrid_DI);
    botoes(vi, QStringLiteral("DI"), &TFrm_Estoque_MP_Entrada_Update_Itens::Btn_NovoDIClick,
           &TFrm_Estoque_MP_Entrada_Update_Itens::Btn_EditarDIClick, &TFrm_Estoque_MP_Entrada_Update_Itens::Btn_ExcluirDIClick);
    DBGrid_Adi = new zel::ui::DBGrid;
    DBGrid_Adi->setObjectName(QStringLiteral("DBGrid_Adi"));
    DBGrid_Adi->bind(dm.CDS_TMP_Adi, {{QStringLiteral("n_adicao"), QStringLiteral("Numero da adição"), 130},
                                      {QStringLiteral("c_fabricante"), QStringLiteral("Codigo Fabricante"), 130},
                                      {QStringLiteral("v_desc_di"), QStringLiteral("Desconto"), 100}});
    vi->addWidget(DBGrid_Adi);
    botoes(vi, QStringLiteral("Adi"), &TFrm_Estoque_MP_Entrada_Update_Itens::Btn_NovoAdiClick,
           &TFrm_Estoque_MP_Entrada_Update_Itens::Btn_EditarAdiClick,
           &TFrm_Estoque_MP_Entrada_Update_Itens::Btn_ExcluirAdiClick);
    // Clicking a declaration shows its additions.
    connect(DBGrid_DI, &QAbstractItemView::clicked, this, [this] { nota_entrada::FiltraDeclaracoes(dm_); });
    PageControl->addTab(imp, QStringLiteral("Importação"));

    Btn_Salvar = addBotao(QStringLiteral("Salvar"), QStringLiteral("Btn_Salvar"));
    Btn_Cancelar = addBotao(QStringLiteral("Cancelar"), QStringLiteral("Btn_Cancelar"));
    connect(Btn_Salvar, &QPushButton::clicked, this, &TFrm_Estoque_MP_Entrada_Update_Itens::Btn_SalvarClick);
    connect(Btn_Cancelar, &QPushButton::clicked, this, &TFrm_Estoque_MP_Entrada_Update_Itens::Btn_CancelarClick);

    // The dialogs have this form as Qt parent and are also held by smart pointers. The members are
    // destroyed before the QWidget base, and each dialog then leaves its parent's child list, so
    // it is not deleted twice.
    frmDi_ = CriarFrm_Nf_Di(dm.CDS_TMP_DI, this);
    frmAdi_ = CriarFrm_Nf_Adi(dm.CDS_TMP_Adi, this);
}

// Opens the picker on the item's present product. The row is changed only if a choice was
// confirmed and the row is in edit state, so viewing an item leaves it untouched. The id, name and
// code are set together to keep them describing the same product; the code comes from the picker's
// F_descricao.
void TFrm_Estoque_MP_Entrada_Update_Itens::Btn_ProdutoClick()
{
    DataSet* it = dm_.CDS_TMP_Movimentacao_Itens;
    const TFiltro r = Frm_Filtro_ProdutoPAMA().ShowForm(it->value(QStringLiteral("id_produto")).toString());
    if (!r.F_retorno || !it->editing())
        return;
    it->setValue(QStringLiteral("id_produto"), r.F_id.toInt());
    it->setValue(QStringLiteral("nome_produto"), r.F_nome);
    it->setValue(QStringLiteral("codigo_produto"), r.F_descricao);
}

void TFrm_Estoque_MP_Entrada_Update_Itens::setEditavel(bool editavel)
{
    // Disabling the page disables its child widgets too, the product picker button included.
    dados_->setEnabled(editavel);
    Btn_Salvar->setVisible(editavel);
}

// The form can be shown again for another item, so each showing returns to the first tab and
// filters the declarations anew.
void TFrm_Estoque_MP_Entrada_Update_Itens::showEvent(QShowEvent* e)
{
    TFrm_Cadastro_Model::showEvent(e);
    PageControl->setCurrentIndex(0);
    nota_entrada::FiltraDeclaracoes(dm_);
}

// Flushes the editors into the item row. Read-only editors are skipped because their values are
// set on the row by the picker or the calculation, and display text must not be written back over
// them.
void TFrm_Estoque_MP_Entrada_Update_Itens::escreverCampos()
{
    for (DBEdit* e : std::as_const(edits_))
        if (!e->isReadOnly())
            e->updateRecord();
    importado_->updateRecord();
}

void TFrm_Estoque_MP_Entrada_Update_Itens::Recalcular()
{
    DataSet* it = dm_.CDS_TMP_Movimentacao_Itens;
    // An editor can also lose focus while the item is merely being viewed; there is then no open
    // row to write to.
    if (!it->editing())
        return;
    // The calculation reads the row and not the editors, so the typed values must be written
    // first.
    escreverCampos();
    nota_entrada::RecalculaItemEntrada(*it, idCliente_);
}

// Writes the editors, checks the row, and only then posts it. A failed check leaves the row in
// edit state and the form open, so the user can correct the value without losing the rest.
void TFrm_Estoque_MP_Entrada_Update_Itens::Btn_SalvarClick()
{
    DataSet* it = dm_.CDS_TMP_Movimentacao_Itens;
    if (!it->editing())
        return;
    escreverCampos();
    const QString erro = nota_entrada::ConfereItemEntrada(*it);
    if (!erro.isEmpty()) {
        Dialogs::instance().warning(erro);
        return;
    }
    // Posting before close() takes the row out of edit state, so closeEvent() accepts at once
    // without asking whether to save.
    it->post();
    close();
}

void TFrm_Estoque_MP_Entrada_Update_Itens::Btn_CancelarClick()
{
    DataSet* it = dm_.CDS_TMP_Movimentacao_Itens;
    // Cancelling comes before close() for the same reason: an open row would bring up the save
    // question.
    if (it->editing())
        it->cancel();
    close();
}

// Handles closing with the item still open. Yes saves under the same check as the save button, No
// discards the changes, and any other answer keeps the form open with the row still being edited.
void TFrm_Estoque_MP_Entrada_Update_Itens::closeEvent(QCloseEvent* e)
{
    DataSet* it = dm_.CDS_TMP_Movimentacao_Itens;
    if (!it->editing()) {
        e->accept();
        return;
    }
    switch (zel::ui::PerguntarSalvarAntesDeSair()) {
    case zel::ui::BtnYes:
        escreverCampos();
        if (const QString erro = nota_entrada::ConfereItemEntrada(*it); !erro.isEmpty()) {
            Dialogs::instance().warning(erro);
            // The rejected item stays in edit state, so the window has to stay open with it.
            e->ignore();
            return;
        }
        it->post();
        e->accept();
        break;
    case zel::ui::BtnNo:
        it->cancel();
        e->accept();
        break;
    default:
        e->ignore();
    }
}

void TFrm_Estoque_MP_Entrada_Update_Itens::recarregar()
{
    nota_entrada::FiltraDeclaracoes(dm_);
}

void TFrm_Estoque_MP_Entrada_Update_Itens::Btn_NovoDIClick()
{
    // The row must exist before the dialog is shown, since the dialog edits the dataset's current
    // row.
    nota_entrada::NovaDI(dm_, seq_);
    zel::ui::Exibir(frmDi_.get());
    // The new declaration's additions (none yet) are shown.
    DataSet* di = dm_.CDS_TMP_DI;
    // An empty dataset gives 0, unless a row is still being inserted, in which case that row's id
    // is used. The id is read after the dialog call so that it belongs to the declaration that is
    // current by then.
    const int sec = di->isEmpty() && !di->editing() ? 0 : di->field(QStringLiteral("id_sec")).asInteger();
    // The id is captured by value, so the filter does not follow the cursor and has to be set
    // again for another declaration. With id_sec 3, only additions whose id_di is 3 are shown.
    dm_.CDS_TMP_Adi->setFilter([sec](const zel::db::RowRef& r) { return r.value(QStringLiteral("id_di")).toInt() == sec; });
    dm_.CDS_TMP_Adi->setFiltered(true);
}

void TFrm_Estoque_MP_Entrada_Update_Itens::Btn_EditarDIClick()
{
    DataSet* di = dm_.CDS_TMP_DI;
    if (di->isEmpty())
        return;
    di->edit();
    // Ties the declaration to the current item again, through the item's id_sequencial.
    di->setValue(QStringLiteral("id_item"), dm_.CDS_TMP_Movimentacao_Itens->value(QStringLiteral("id_sequencial")));
    zel::ui::Exibir(frmDi_.get());
}

void TFrm_Estoque_MP_Entrada_Update_Itens::Btn_ExcluirDIClick()
{
    DataSet* di = dm_.CDS_TMP_DI;
    // Emptiness is tested first, so no confirmation is asked when there is nothing to delete.
    if (di->isEmpty() || !zel::ui::ConfirmarExclusao())
        return;
    di->remove();
    // After the removal another declaration may be current, so the additions filter is moved to
    // its id, or to 0 when none is left.
    const int sec = di->isEmpty() ? 0 : di->field(QStringLiteral("id_sec")).asInteger();
    dm_.CDS_TMP_Adi->setFilter([sec](const zel::db::RowRef& r) { return r.value(QStringLiteral("id_di")).toInt() == sec; });
    dm_.CDS_TMP_Adi->setFiltered(true);
}

void TFrm_Estoque_MP_Entrada_Update_Itens::Btn_NovoAdiClick()
{
    // An empty text means the new addition's row is ready for the dialog. Otherwise the reason is
    // shown and the dialog is not opened.
    const QString erro = nota_entrada::NovaAdicao(dm_);
    if (!erro.isEmpty()) {
        Dialogs::instance().warning(erro);
        return;
    }
    zel::ui::Exibir(frmAdi_.get());
}

void TFrm_Estoque_MP_Entrada_Update_Itens::Btn_EditarAdiClick()
{
    DataSet* a = dm_.CDS_TMP_Adi;
    if (a->isEmpty())
        return;
    // Edit state is entered before the dialog is shown because the dialog works on the current
    // row.
    a->edit();
    zel::ui::Exibir(frmAdi_.get());
}

void TFrm_Estoque_MP_Entrada_Update_Itens::Btn_ExcluirAdiClick()
{
    DataSet* a = dm_.CDS_TMP_Adi;
    // The short-circuit keeps the confirmation from appearing over an empty grid.
    if (!a->isEmpty() && zel::ui::ConfirmarExclusao())
        a->remove();
}
