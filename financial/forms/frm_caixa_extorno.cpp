/*
 * Shows one account with its instalments and lets the user reverse the whole account, reverse one
 * instalment or change an instalment's value. showform stores the account id, opens the data
 * module's datasets for it and then fills the grid through FormShow, so the button handlers rely
 * on showform having run first. They pass ids to the static TDM_Caixa operations and show a dialog
 * when one of these throws. After work on one instalment the grid is reloaded and put back on the
 * same row. The value edit is a separate dialog that tells its opener of each save through
 * aoGravar.
 */
#include "financial/forms/frm_caixa_extorno.h"

#include "app/formatacao.h"
#include "financial/dm_caixa.h"
#include "platform/dialogs/dialogs.h"
#include "platform/text/moeda.h"
#include "platform/text/texto.h"
#include "platform/ui/db_controls.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using zel::ui::BtnNo;
using zel::ui::BtnYes;
using zel::ui::Dialogs;
using zel::ui::Icon;

namespace {
// True for an explicit Yes alone: another result counts as a refusal, so the callers stop before
// they change data.
bool confirmar(const QString& texto)
{
    return Dialogs::instance().message(QStringLiteral("Confirmação de Exclusão"), texto, Icon::Information,
                                       BtnYes | BtnNo) == BtnYes;
}
} // namespace

TFrm_Caixa_Extorno::TFrm_Caixa_Extorno(QWidget* parent) : TFrm_Cadastro_Model(parent)
{
    setObjectName(QStringLiteral("Frm_Caixa_Extorno"));
    setWindowTitle(QStringLiteral("Estorno de Conta"));
    // The header fields are bound to the data module's own dataset, so they show whichever account
    // was last opened there.
    auto* h = DM_Caixa().CDS_Conta_PagarReceber;
    auto* desc = new QGroupBox(QStringLiteral("Descrição Da Conta"), this);
    auto* f = new QFormLayout(desc);
    auto campo = [&](const char* rotulo, const char* nome) {
        auto* e = new zel::ui::DBEdit(desc);
        e->setObjectName(QLatin1String("DBEdit_") + QLatin1String(nome));
        e->bind(h, QLatin1String(nome));
        e->setReadOnly(true);
        f->addRow(QString::fromUtf8(rotulo), e);
    };
    campo("Histórico", "historico");
    campo("Numero", "numero");
    campo("Data Emissão", "emissao");
    campo("Cliente", "nome_cli_for");
    campo("Vendedor", "nome_vendedor");
    corpo->addWidget(desc);

    cds_pesq = new zel::db::DataSet(this);
    // The names come from subselects, so an instalment whose account or document is missing still
    // gets its row, with an empty name. Ordering by id after numero keeps instalments that share a
    // number in a fixed order.
    cds_pesq->setSql(QStringLiteral(
        "Select p.*,  (SELECT b.nome FROM conta b WHERE b.id=p.id_conta) as nome_conta, "
        "(SELECT b.nome FROM documentos b WHERE b.id=p.id_documento) as documento  "
        "from contas_pagar_receber_parcelas p where p.id_contas_pagar_receber=:id order by p.numero, p.id"));
    auto* parcelas = new QGroupBox(QStringLiteral("Parcelas a  serem quitadas"), this);
    auto* lp = new QVBoxLayout(parcelas);
    grid_pesq = new zel::ui::DBGrid(parcelas);
    grid_pesq->setObjectName(QStringLiteral("grid_pesq"));
    grid_pesq->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_pesq->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lp->addWidget(grid_pesq);
    corpo->addWidget(parcelas, 1);

    connect(addBotao(QStringLiteral("Extornar"), QStringLiteral("Btn_Extornar")), &QPushButton::clicked, this,
            [this] { Btn_ExtornarClick(); });
    connect(addBotao(QStringLiteral("Extornar &Parcela"), QStringLiteral("btn_extornar_parcela")),
            &QPushButton::clicked, this, [this] { btn_extornar_parcelaClick(); });
    connect(addBotao(QStringLiteral("E&ditar Parcela"), QStringLiteral("Button1")), &QPushButton::clicked, this,
            [this] { Button1Click(); });
    connect(addBotao(QStringLiteral("Fechar"), QStringLiteral("Btn_Fechar")), &QPushButton::clicked, this,
            [this] { Btn_FecharClick(); });
    resize(620, 480);
}

// toInt gives 0 for text that is not a number. idConta_ must be set before FormShow, whose last
// step queries the instalments by it.
void TFrm_Caixa_Extorno::showform(const QString& id)
{
    idConta_ = id.toInt();
    auto& dm = DM_Caixa();
    TDM_Caixa::AbrirPorId(dm.CDS_Conta_PagarReceber, idConta_);
    TDM_Caixa::AbrirPorId(dm.CDS_Extorno_Parcelas, idConta_);
    FormShow();
    zel::ui::Exibir(this);
}

// Resets the data module's shared datasets before the grid loads: the lookups are reopened to read
// their current rows, and the work tables are emptied so that nothing from an earlier operation
// stays in them.
void TFrm_Caixa_Extorno::FormShow()
{
    auto& dm = DM_Caixa();
    for (auto* ds : {dm.CDS_Documentos, dm.CDS_Conta}) {
        ds->close();
        ds->open();
    }
    dm.PreencherTempParcelas({});
    for (auto* t : {dm.CDS_Tmp_Multiplos, dm.CDS_Tmp_Itens_SaqueDeposito})
        while (!t->isEmpty()) {
            // Going to the first row before each removal makes sure there is a current row to
            // delete; a table that is already empty skips the loop.
            t->first();
            t->remove();
        }
    CarregarParcelasExtorno();
}

// Serves the first load and each reload after a change. Reopening the query loses the row the user
// was on, so the handlers locate the id again afterwards.
void TFrm_Caixa_Extorno::CarregarParcelasExtorno()
{
    TDM_Caixa::AbrirPorId(cds_pesq, idConta_);
    // The stored status, not its label.
    grid_pesq->bind(cds_pesq, {{QStringLiteral("documento"), QStringLiteral("Documento"), 150},
                               {QStringLiteral("numero"), QStringLiteral("Número"), 60},
                               {QStringLiteral("status"), QStringLiteral("Status"), 110},
                               {QStringLiteral("vencimento"), QStringLiteral("Vencimento"), 90},
                               {QStringLiteral("valor"), QStringLiteral("Valor"), 90}});
    grid_pesq->setFocus();
}

void TFrm_Caixa_Extorno::Btn_ExtornarClick()
{
    if (!confirmar(QStringLiteral("Você tem certeza que deseja extornar esta conta?")))
        return;
    // Asked after the confirmation, so the answer is as fresh as possible when the reversal
    // starts.
    if (TDM_Caixa::ContaExtornada(idConta_)) {
        Dialogs::instance().warning(QStringLiteral("Parcelas já foram extornadas!"));
        return;
    }
    try {
        TDM_Caixa::ExtornarConta(idConta_);
    } catch (const std::exception& e) {
        Dialogs::instance().error(QString::fromUtf8(e.what()));
        return;
    }
    // Reached only when the reversal did not throw; after a failure the window stays open.
    accept();
}

// Reverses the current row only and keeps the window open, so further instalments can follow. The
// check is still made on the whole account.
void TFrm_Caixa_Extorno::btn_extornar_parcelaClick()
{
    if (cds_pesq->isEmpty())
        return;
    if (!confirmar(QStringLiteral("Você tem certeza que deseja extornar esta parcela?")))
        return;
    if (TDM_Caixa::ContaExtornada(idConta_)) {
        Dialogs::instance().warning(QStringLiteral("Parcelas já foram extornadas!"));
        return;
    }
    // Read before the reload, which replaces the row it comes from; the same id then finds the
    // instalment again.
    const int id = cds_pesq->value(QStringLiteral("id")).toInt();
    try {
        TDM_Caixa::ExtornarParcela(id);
    } catch (const std::exception& e) {
        Dialogs::instance().error(QString::fromUtf8(e.what()));
        return;
    }
    CarregarParcelasExtorno();
    cds_pesq->locate(QStringLiteral("id"), id);
}

void TFrm_Caixa_Extorno::Button1Click()
{
    if (cds_pesq->isEmpty())
        return;
    const int id = cds_pesq->value(QStringLiteral("id")).toInt();
    Tfrm_edita_contaspagar d(this);
    // The dialog lives on the stack and ends before this method returns, so the captured window
    // outlives the callback. The id is captured by value because the current row changes with each
    // reload.
    d.aoGravar = [this, id] {
        CarregarParcelasExtorno();
        cds_pesq->locate(QStringLiteral("id"), id);
    };
    d.Editar(id, cds_pesq->value(QStringLiteral("valor")).toDouble());
    // Also runs when the dialog was closed without a save, so the grid is current whether or not
    // the callback fired.
    CarregarParcelasExtorno();
    cds_pesq->locate(QStringLiteral("id"), id);
}

void TFrm_Caixa_Extorno::Btn_FecharClick()
{
    close();
}

// ------------------------------------------------------------------------------------------

std::function<void(Tfrm_edita_contaspagar&)>& Tfrm_edita_contaspagar::AoExibir()
{
    // Built on first use and returned by reference: what a caller assigns here stays set for later
    // dialogs until it is replaced.
    static std::function<void(Tfrm_edita_contaspagar&)> f;
    return f;
}

Tfrm_edita_contaspagar::Tfrm_edita_contaspagar(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_edita_contaspagar"));
    setWindowTitle(QStringLiteral("Contas a pagar - Editar"));
    auto* l = new QHBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Valor parcela"), this));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setAlignment(Qt::AlignRight);
    l->addWidget(Edit1);
    auto* b = new QPushButton(QStringLiteral("&Salvar"), this);
    b->setObjectName(QStringLiteral("b_gravar"));
    b->setToolTip(QStringLiteral("Gravar o registro"));
    l->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this] { b_gravarClick(); });
}

void Tfrm_edita_contaspagar::Editar(int idParcela, double valor)
{
    idParcela_ = idParcela;
    // Decimals shown only when the amount has them.
    Edit1->setText(zel::texto::TextoNumero(valor, 2, false).replace(QLatin1String(",00"), QString()));
    // exec() blocks until the user closes the dialog. In the other branch the dialog is shown,
    // handed to the hook if one is set, and hidden again, all before Editar returns.
    if (zel::ui::ExibirModal()) {
        exec();
    } else {
        show();
        if (AoExibir())
            AoExibir()(*this);
        hide();
    }
}

// Saving leaves the dialog open, so a value can be corrected and saved again; each successful save
// calls aoGravar.
void Tfrm_edita_contaspagar::b_gravarClick()
{
    // Checked before it reaches the database: a Brazilian amount, thousands points allowed.
    const auto v = zel::texto::Moeda::DeTexto(RetirarPontos(Edit1->text().trimmed()));
    if (Edit1->text().trimmed().isEmpty() || !v) {
        Dialogs::instance().warning(QStringLiteral("Digite um valor valido no campo valor!"));
        return;
    }
    try {
        TDM_Caixa::EditarValorParcela(idParcela_, ArredondarCasas(v->ParaDouble(), 2));
    } catch (const std::exception& e) {
        Dialogs::instance().error(QString::fromUtf8(e.what()));
        return;
    }
    // Called only once the save has succeeded, because the opener reads the stored value back.
    if (aoGravar)
        aoGravar();
}
