#pragma once
// The financial calendar: the maintenance form "Calendário financeiro" (Tfficalfin_man), one note
// per date found by typing the date, and its print dialog "Impressão" (Tffcalfin_imp).
#include "financial/calendario.h"
#include "platform/report/documento.h"

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;
class QRadioButton;

class Tfficalfin_man : public QDialog {
    Q_OBJECT
public:
    explicit Tfficalfin_man(QWidget* parent = nullptr);
    // Leaving "Data": loads the note of the date or starts a new one.
    void DataExit();
    // Leaving "Descrição": an empty description is refused.
    void DescricaoExit();
    void b_salvarClick();
    void b_novoClick();
    void b_excluirClick();
    void b_imprimirClick();
    void Limpar();
    bool emEdicao() const { return editando_; }

    QLineEdit *me_data, *e_descricao, *e_ano;
    QPushButton *b_salvar, *b_novo, *b_excluir, *b_imprimir;

private:
    bool ocupado_ = false;
    bool editando_ = false;
    zel::financeiro::NotaCalendario nota_;
};

class Tffcalfin_imp : public QDialog {
    Q_OBJECT
public:
    explicit Tffcalfin_imp(QWidget* parent = nullptr);
    void b_imprimirClick();
    QLineEdit *e_inicial, *e_final;
    QRadioButton *rb_video, *rb_impressora;
    QPushButton* b_imprimir;
    // Where the print goes instead of the preview or the printer (tests).
    static std::function<void(const zel::report::Documento&)>& Saida();
};

// "Calendário financeiro": the form shown modally and released (non-modal in tests).
void AbrirCalendarioFinanceiro(QWidget* janela);
