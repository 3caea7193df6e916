#pragma once
// The party picker ("Pesquisa") and the carrier picker ("Transportadora"): modal search dialogs
// created once and reused; each opening starts from closed lists and an empty search box.
#include "platform/db/dataset.h"
#include "platform/ui/db_controls.h"
#include "registrations/parties/filtro.h"

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;

class TFrm_Filtro_Base : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Filtro_Base(const QString& caption, const QList<zel::ui::GridColumn>& colunas,
                              QWidget* parent = nullptr);

    QLineEdit* Edt_Pesquisa;
    QPushButton* Btn_Pesquisar;
    QPushButton* Btn_Ok;
    QPushButton* Btn_Cancelar;
    zel::ui::DBGrid* DBGrid1;
    zel::db::DataSet* CDS_Filtro;

    virtual void Btn_PesquisarClick() = 0;
    void Btn_OkClick();        // also a double click on the grid
    void Btn_CancelarClick();

    // Tests: runs in place of the modal loop (type, search, move, confirm), then the dialog closes.
    static std::function<void(TFrm_Filtro_Base&)>& Simulador();

protected:
    void exibir();
    void showEvent(QShowEvent* e) override;
    bool status = false;
};

class TFrm_Filtro_CliFor : public TFrm_Filtro_Base {
    Q_OBJECT
public:
    explicit TFrm_Filtro_CliFor(QWidget* parent = nullptr);
    // ftipo: "cliente", "fornecedor", "vendedor" or "all"; another value lists every kind.
    TFiltro ShowForm(const QString& codigo, const QString& ftipo);
    TFiltro ShowForm(const QString& ftipo);
    void Btn_PesquisarClick() override;

private:
    TFiltro executar(const QString* codigo, const QString& ftipo);
    QString tipo;
};

class TFrm_Filtro_Transportadora : public TFrm_Filtro_Base {
    Q_OBJECT
public:
    explicit TFrm_Filtro_Transportadora(QWidget* parent = nullptr);
    TFiltro ShowForm(const QString& codigo);
    TFiltro ShowForm();
    void Btn_PesquisarClick() override;

private:
    TFiltro executar(const QString* codigo);
};

// The single instances of the program (created on first use).
TFrm_Filtro_CliFor& Frm_Filtro_CliFor();
TFrm_Filtro_Transportadora& Frm_Filtro_Transportadora();
