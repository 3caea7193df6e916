#pragma once
// "Remessa": the remittances already made, filtered by creation date and number; "Novo" opens
// the new-remittance dialog, "Gerar" writes the file of the selected remittance again.
#include "platform/ui/tela.h"

#include <QWidget>
#include <functional>

class QButtonGroup;
class QLineEdit;
class QPushButton;

namespace zel::ui {
class DBGrid;
class DateEdit;
}

namespace vorq {
class TRemessaBancaria;
class TVorqBoleto;
}

class TfrmCadastrarRemessa;

class TFrm_Cadastro_Remessa : public QWidget, public zel::ui::Tela {
    Q_OBJECT
public:
    TFrm_Cadastro_Remessa(vorq::TVorqBoleto& Boleto, QWidget* AOwner = nullptr);

    // zel::ui::Tela
    QString getTitulo() const override { return titulo_; }
    void setTitulo(const QString& Valor) { titulo_ = Valor; }
    void recarregar() override { show(); }
    void onClose() override;

    // Title "Remessa", the number cleared, the list read again; show() also makes it visible.
    void Carregar();
    void show();
    void Btn_NovoClick();
    void btnGerarClick();
    void Btn_FiltroClick();

    vorq::TRemessaBancaria& Remessa() const { return *remessa_; }
    // Called with the new-remittance dialog before it is shown (tests drive it there).
    static std::function<void(TfrmCadastrarRemessa&)>& AoAbrirNovo();

    QPushButton* Btn_Novo;
    QPushButton* btnGerar;
    QPushButton* Btn_Filtro;
    QButtonGroup* rgPeriodo;   // 0 Todos, 1 Data
    zel::ui::DateEdit* edtInicial;
    zel::ui::DateEdit* edtFinal;
    QLineEdit* edtNumero;
    zel::ui::DBGrid* Grid_Registros;

private:
    vorq::TVorqBoleto& boleto_;
    vorq::TRemessaBancaria* remessa_;
    QString titulo_;
};
