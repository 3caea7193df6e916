/*
 * Edits the current row of a kit dataset that the caller supplies and keeps. The controls are
 * bound to that row, so the picker and the quantity box write into it directly, and
 * Btn_SalvarClick posts it or Btn_CancelarClick discards it. Closing the window goes through
 * closeEvent and FormCloseQuery, which ask first while the row is still being edited. fechando_
 * marks a close started by the two buttons, so that it passes without the question.
 */
#include "stock/forms/frm_estoque_update_composicao.h"

#include "app/util_sequencias.h"
#include "platform/dialogs/dialogs.h"
#include "registrations/parties/forms/protegido.h"
#include "stock/seletor_produto.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>

using zel::db::DataSet;
using zel::ui::DBEdit;

TFrm_Estoque_Update_Composicao::TFrm_Estoque_Update_Composicao(DataSet* kit, QWidget* parent)
    : zel::ui::TFrm_Cadastro_Model(parent), CDS_Produto_Kit(kit)
{
    setObjectName(QStringLiteral("Frm_Estoque_Update_Composicao"));
    setWindowTitle(QStringLiteral("KIT"));
    auto* f = new QFormLayout;
    corpo->addLayout(f);
    auto edit = [&](const char* campo, const char* nome, bool soLeitura) {
        auto* e = new DBEdit(this);
        e->setObjectName(QLatin1String(nome));
        e->bind(kit, QLatin1String(campo));
        e->setReadOnly(soLeitura);
        return e;
    };
    Edt_Id = edit("id", "Edt_Id", true);
    Edt_Id->setMaximumWidth(90);
    f->addRow(QStringLiteral("Codigo"), Edt_Id);
    // Code and name are read-only: they change only through Btn_ProdutoClick, which keeps them in
    // line with produto_filho_id.
    Edt_Produto = edit("codigo", "Edt_Produto", true);
    Edt_Produto->setMaximumWidth(110);
    Edt_NomeProduto = edit("nome", "Edt_NomeProduto", true);
    Btn_Produto = new QPushButton(QStringLiteral("..."), this);
    Btn_Produto->setObjectName(QStringLiteral("Btn_Produto"));
    Btn_Produto->setMaximumWidth(30);
    auto* h = new QHBoxLayout;
    h->addWidget(Edt_Produto);
    h->addWidget(Edt_NomeProduto, 1);
    h->addWidget(Btn_Produto);
    f->addRow(QStringLiteral("Produto"), h);
    Edt_Quantidade = edit("produto_quantidade", "Edt_Quantidade", false);
    Edt_Quantidade->setMaximumWidth(120);
    f->addRow(QStringLiteral("Quantidade"), Edt_Quantidade);
    Btn_Salvar = addBotao(QStringLiteral("Salvar"), QStringLiteral("Btn_Salvar"));
    Btn_Cancelar = addBotao(QStringLiteral("Cancelar"), QStringLiteral("Btn_Cancelar"));
    resize(520, 170);
    connect(Btn_Produto, &QPushButton::clicked, this, [this] { Protegido([&] { Btn_ProdutoClick(); }); });
    connect(Btn_Salvar, &QPushButton::clicked, this, [this] { Protegido([&] { Btn_SalvarClick(); }); });
    connect(Btn_Cancelar, &QPushButton::clicked, this, [this] { Protegido([&] { Btn_CancelarClick(); }); });
}

bool TFrm_Estoque_Update_Composicao::Exibir()
{
    return zel::ui::Exibir(this) == QDialog::Accepted;
}

void TFrm_Estoque_Update_Composicao::Btn_ProdutoClick()
{
    const TFiltro r = estoque::seletor::EscolherProduto(QString());
    // A cancelled pick or one without an id leaves the row as it was and does not put it into edit
    // mode.
    if (!r.F_retorno || r.F_id.isEmpty())
        return;
    if (!CDS_Produto_Kit->editing())
        CDS_Produto_Kit->edit();
    CDS_Produto_Kit->setValue(QStringLiteral("produto_filho_id"), r.F_id.toInt());
    CDS_Produto_Kit->setValue(QStringLiteral("codigo"), r.F_descricao);
    CDS_Produto_Kit->setValue(QStringLiteral("nome"), r.F_nome);
    CDS_Produto_Kit->setValue(QStringLiteral("uni_medida"), r.F_unidade);
}

bool TFrm_Estoque_Update_Composicao::Btn_SalvarClick()
{
    // Moves the typed quantity into the row before posting; if that is refused, nothing is saved
    // and the dialog stays open.
    if (!Edt_Quantidade->updateRecord())
        return false;
    if (Edt_Produto->text().isEmpty()) {
        zel::ui::AvisarCamposObrigatorios(QStringLiteral("Produto"));
        return false;
    }
    if (!CDS_Produto_Kit->editing())
        CDS_Produto_Kit->edit();
    // A new component takes its id from the kit sequence; an edited one keeps its own.
    if (CDS_Produto_Kit->value(QStringLiteral("id")).isNull())
        CDS_Produto_Kit->setValue(QStringLiteral("id"), TUtil::GetSequence(QStringLiteral("GEN_PODUTO_KIT_ID"), true));
    // Posts before accept(), so an exception here leaves the dialog open and Exibir does not
    // report a saved row.
    CDS_Produto_Kit->post();
    fechando_ = true;
    accept();
    fechando_ = false;
    return true;
}

void TFrm_Estoque_Update_Composicao::Btn_CancelarClick()
{
    // The changes are dropped before reject(), so the dataset is not left in edit mode once the
    // dialog has gone.
    if (CDS_Produto_Kit->editing())
        CDS_Produto_Kit->cancel();
    fechando_ = true;
    reject();
    fechando_ = false;
}

bool TFrm_Estoque_Update_Composicao::FormCloseQuery()
{
    // Nothing is pending when the row is not being edited, so the window closes without asking.
    if (!CDS_Produto_Kit->editing())
        return true;
    switch (zel::ui::PerguntarSalvarAntesDeSair()) {
    case zel::ui::BtnYes: {
        bool ok = false;
        // The close event is refused whatever the outcome: a successful save has already ended the
        // dialog through accept(), and a failed one must keep it open.
        Protegido([&] { ok = Btn_SalvarClick(); });
        return false;   // Btn_SalvarClick closed the dialog when it saved
    }
    case zel::ui::BtnNo:
        CDS_Produto_Kit->cancel();
        return true;
    default:
        return false;
    }
}

void TFrm_Estoque_Update_Composicao::closeEvent(QCloseEvent* e)
{
    // fechando_ is tested first, so FormCloseQuery is skipped while accept() or reject() is
    // running.
    if (fechando_ || FormCloseQuery())
        zel::ui::TFrm_Cadastro_Model::closeEvent(e);
    else
        e->ignore();
}
