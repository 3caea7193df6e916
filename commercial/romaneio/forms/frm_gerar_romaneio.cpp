/*
 * Lets the user tick notes in a grid, enter a delivery date and a driver, and produce the print
 * for the ticked rows. The dataset behind the grid holds the ticks; the selection, its checks and
 * the document come from the romaneio functions, while this dialog maps the inputs, moves the
 * focus after a refusal and shows the result. FormShow has to run before the dialog is used,
 * because the constructor only sets the SQL and does not open the dataset.
 */
#include "commercial/romaneio/forms/frm_gerar_romaneio.h"

#include "commercial/romaneio/romaneio.h"
#include "platform/dialogs/dialogs.h"
#include "platform/report/forms/impressao.h"
#include "platform/ui/cadastro_dialogo.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

// Returns a reference to one shared function, so assigning to it changes where every instance of
// this dialog sends its document. The default opens the preview.
std::function<void(const zel::report::Documento&)>& TfrmGerarRomaneio::SaidaImpressao()
{
    static std::function<void(const zel::report::Documento&)> f = [](const zel::report::Documento& d) {
        zel::report::visualiza(d);
    };
    return f;
}

TfrmGerarRomaneio::TfrmGerarRomaneio(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGerarRomaneio"));
    setWindowTitle(QStringLiteral("Gerar Romaneio"));
    cdsNotaFiscalRomaneio = new zel::db::DataSet(this);
    cdsNotaFiscalRomaneio->setSql(romaneio::SqlNotasRomaneio());
    // The tick column shows a mark for the rows chosen.
    cdsNotaFiscalRomaneio->addField(QStringLiteral("MARCA"), zel::db::FieldType::String, 3).setCalculated(true);
    // MARCA is not in the query; it is derived from SELECIONAR, so only SELECIONAR has to change
    // for the mark to follow.
    cdsNotaFiscalRomaneio->onCalcFields = [](zel::db::DataSet& ds) {
        ds.setValue(QStringLiteral("MARCA"), ds.value(QStringLiteral("SELECIONAR")).toInt() == 1 ? QStringLiteral("[X]")
                                                                                                : QStringLiteral("[  ]"));
    };
    auto* v = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Data de Entrega"), this));
    edtDataEntrega = new QDateEdit(this);
    edtDataEntrega->setObjectName(QStringLiteral("edtDataEntrega"));
    edtDataEntrega->setCalendarPopup(true);
    edtDataEntrega->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // The minimum date stands for "no date entered". Qt shows the special text in place of that
    // date, and it must be one blank rather than an empty string, since an empty one switches the
    // feature off. btnGerarClick relies on the same convention.
    edtDataEntrega->setMinimumDate(QDate(1900, 1, 1));
    edtDataEntrega->setSpecialValueText(QStringLiteral(" "));
    edtDataEntrega->setDate(edtDataEntrega->minimumDate());
    topo->addWidget(edtDataEntrega);
    topo->addSpacing(16);
    topo->addWidget(new QLabel(QStringLiteral("Motorista"), this));
    edtMotorista = new QLineEdit(this);
    edtMotorista->setObjectName(QStringLiteral("edtMotorista"));
    topo->addWidget(edtMotorista, 1);
    v->addLayout(topo);
    grdNotas = new zel::ui::DBGrid(this);
    grdNotas->setObjectName(QStringLiteral("grdNotas"));
    grdNotas->bind(cdsNotaFiscalRomaneio, {{QStringLiteral("MARCA"), QStringLiteral("[X]"), 40},
                                           {QStringLiteral("NFE_NNF"), QStringLiteral("Nº NF"), 80},
                                           {QStringLiteral("NFE_CFOP"), QStringLiteral("CFOP"), 60},
                                           {QStringLiteral("NFE_DEMI"), QStringLiteral("Emissão"), 90},
                                           {QStringLiteral("PRT_NOME"), QStringLiteral("Cliente"), 260},
                                           {QStringLiteral("PRT_DOCUMENTO"), QStringLiteral("CNPJ/CPF"), 140},
                                           {QStringLiteral("NFE_VALOR_TOTAL"), QStringLiteral("Valor Total"), 100}});
    v->addWidget(grdNotas, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    btnGerar = new QPushButton(QStringLiteral("Gerar"), this);
    btnGerar->setObjectName(QStringLiteral("btnGerar"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    botoes->addWidget(btnGerar);
    botoes->addWidget(btnCancelar);
    v->addLayout(botoes);
    connect(grdNotas, &QAbstractItemView::clicked, this, [this] { grdNotasClick(); });
    // Exceptions must not leave a Qt slot. A silent abort has already shown its warning, so it is
    // dropped here; other standard exceptions are shown as errors.
    connect(btnGerar, &QPushButton::clicked, this, [this] {
        try {
            btnGerarClick();
        } catch (const zel::ui::SilentAbort&) {
        } catch (const std::exception& e) {
            zel::ui::Dialogs::instance().error(QString::fromUtf8(e.what()));
        }
    });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    resize(860, 460);
}

void TfrmGerarRomaneio::FormShow()
{
    // Reopening runs the query again, which also clears the ticks because it selects 0 for
    // SELECIONAR in each row.
    cdsNotaFiscalRomaneio->close();
    cdsNotaFiscalRomaneio->open();
}

void TfrmGerarRomaneio::grdNotasClick()
{
    romaneio::AlternarSelecao(*cdsNotaFiscalRomaneio);
}

bool TfrmGerarRomaneio::btnGerarClick()
{
    // The placeholder minimum becomes a null date, which IdsSelecionados refuses; passed as it is,
    // 01/01/1900 would count as a valid delivery date.
    const QDate data = edtDataEntrega->date() == edtDataEntrega->minimumDate() ? QDate() : edtDataEntrega->date();
    QString ids;
    try {
        ids = romaneio::IdsSelecionados(*cdsNotaFiscalRomaneio, data, edtMotorista->text());
    } catch (const zel::ui::SilentAbort&) {
        // The exception does not say which check failed, so the box is worked out again in the
        // order of the checks. The date is considered only when there are notes, because an empty
        // list is refused before the date is looked at.
        if (!data.isValid() && !cdsNotaFiscalRomaneio->isEmpty())
            edtDataEntrega->setFocus();
        else if (edtMotorista->text().trimmed().isEmpty())
            edtMotorista->setFocus();
        // Passing the abort on skips the print and the success message below.
        throw;
    }
    // The installed print builds the document and the output function shows it. The driver is
    // trimmed here because IdsSelecionados trims only for its check.
    SaidaImpressao()(romaneio::ImpressaoInstalada()(ids, edtMotorista->text().trimmed(), data));
    zel::ui::Dialogs::instance().information(QStringLiteral("Romaneio gerado com sucesso!"));
    // The reload removes the ticks just printed, while the date and driver stay filled in for
    // another list.
    FormShow();
    return true;
}

// The notes are loaded before the dialog appears, and its ownership then passes to ExibirELiberar,
// so f must not be used afterwards.
void AbrirGerarRomaneio(QWidget* janela)
{
    auto f = std::make_unique<TfrmGerarRomaneio>(janela);
    f->FormShow();
    zel::ui::ExibirELiberar(std::move(f));
}
