#pragma once
// The system certificate picker: the store's certificates in a grid with the columns the
// caller does not hide; the program installs it as the picker the toolkit calls.
#include "fiscal_toolkit/winapi/win_crypt.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

namespace vorq {

class TFrmSeletorCertificado : public QDialog {
    Q_OBJECT
public:
    TFrmSeletorCertificado(const QString& Titulo, const QString& Texto,
                           const std::vector<winapi::LinhaSeletor>& Linhas, unsigned ColunasOcultas,
                           QWidget* parent = nullptr);

    // The chosen line, -1 when none.
    int Escolhido() const;

    QLabel* Lbl_Texto;
    QTableWidget* Grd_Certificados;
    QPushButton* Btn_OK;
    QPushButton* Btn_Cancelar;

    enum Coluna { colEmitidoPara, colEmitidoPor, colFinalidades, colNomeAmigavel, colValidade, colLocal };
};

// Installs the picker above as the one the certificate back-ends show.
void InstalarSeletorCertificado();

} // namespace vorq
