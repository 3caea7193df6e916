#pragma once
// The cash book's print: the report-type chooser ("Relatório - Caixa", " Filtro: " Data /
// Vencimento) and the preview of the chosen print.
#include "financial/livro_caixa.h"
#include "platform/report/documento.h"

#include <QDialog>
#include <functional>

class QRadioButton;
class QWidget;

// TfrmTipoRelatorio.
class TfrmTipoRelatorio : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTipoRelatorio(QWidget* parent = nullptr);
    // 0 "Data", 1 "Vencimento".
    int escolha() const;
    QRadioButton *Rb_Data, *Rb_Vencimento;
};

namespace relatorio_caixa {
// The chooser's answer in tests: the item chosen, or -1 for Cancel.
std::function<int()>& Escolha();
// Where the print goes instead of the preview (tests).
std::function<void(const zel::report::Documento&)>& Saida();
void Imprimir(QWidget* dono, const zel::financeiro::ConsultaCaixa& c);
} // namespace relatorio_caixa
