#pragma once
// "Gerar Romaneio": tick issued exit notes, type the delivery date and the driver, print.
#include "platform/db/dataset.h"
#include "platform/report/documento.h"
#include "platform/ui/db_controls.h"

#include <QDialog>
#include <functional>

class QDateEdit;
class QLineEdit;
class QPushButton;

class TfrmGerarRomaneio : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGerarRomaneio(QWidget* parent = nullptr);
    zel::db::DataSet* cdsNotaFiscalRomaneio;
    zel::ui::DBGrid* grdNotas;
    QDateEdit* edtDataEntrega;
    QLineEdit* edtMotorista;
    QPushButton *btnGerar, *btnCancelar;
    void FormShow();
    void grdNotasClick();
    // True when the print was made.
    bool btnGerarClick();
    static std::function<void(const zel::report::Documento&)>& SaidaImpressao();
};

void AbrirGerarRomaneio(QWidget* janela);
