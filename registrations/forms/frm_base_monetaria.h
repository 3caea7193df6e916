/*
 * The three dialogs lean on each other: the editor and the value dialog both create the search,
 * and the search can open the value dialog. A caller reads the chosen base from the search after
 * it ends.
 */
#pragma once
// Base currencies (Tfficadbas_man), their daily values (Tffivalbas_man) and the base-currency
// search (Tfficadbas_pes).
#include "app/config/forms/frm_editor_codigo.h"
#include "app/config/forms/frm_pesquisa_padrao.h"

class QGroupBox;

class Tfficadbas_pes : public TPesquisaPadrao {
    Q_OBJECT
public:
    explicit Tfficadbas_pes(QWidget* parent = nullptr);
    // Set by b_selecionaClick; fer_pesClick reads it together with retorno and desc_retorno.
    QString sigla_retorno;
    QPushButton* b_valores;
    void b_valoresClick();
    void b_selecionaClick() override;
};

class Tfficadbas_man : public TEditorCodigo {
    Q_OBJECT
public:
    explicit Tfficadbas_man(QWidget* parent = nullptr);
    zel::ui::DBEdit* sigla;
    void codigoExit() override;
};

class Tffivalbas_man : public QDialog {
    Q_OBJECT
public:
    explicit Tffivalbas_man(QWidget* parent = nullptr);

    QLineEdit* codigo;
    QLineEdit* descricao;
    QLineEdit* sigla;
    QLineEdit* mes_ref;
    QLineEdit* ano_ref;
    zel::ui::DBGrid* grid_valores;
    QLineEdit* valor_medio;
    QLineEdit* valor_mensal;
    QGroupBox* group_manutencao;
    QLineEdit* data;
    zel::ui::DBEdit* valor;
    QPushButton* b_finalizar;
    QPushButton* b_gravar;
    QPushButton* edi_nov;
    QPushButton* edi_exc;
    QPushButton* fer_pes;
    // Set by the opener after construction; the search passes "PES".
    QString quem_chamou;
    zel::db::DataSet* cds_valor;   // the row of (base, date)
    zel::db::DataSet* cds_mes;     // the month list

    // ocupado silences the exit checks of code, month, year and value, and finalizando that of the
    // date. dentroManutencao remembers that the focus is in the maintenance group, which decides
    // how much Novo clears and whether Excluir may delete.
    bool ocupado = false, finalizando = false, dentroManutencao = false;

    void FormShow();
    void LimparTela();
    void LimparValor();
    void codigoEnter();
    void codigoExit();
    void mes_refExit();
    void ano_refExit();
    void group_manutencaoEnter();
    void group_manutencaoExit();
    void dataEnter();
    void dataExit();
    void valorExit();
    void b_gravarClick();
    void b_finalizarClick();
    void edi_novClick();
    void edi_excClick();
    void fer_pesClick();
    void AtualizarValores();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
};
