/*
 * The list widget owns one dialog, calls novo() before each showing and reads salvo afterwards to
 * decide on a reload. The dialog gathers the entry in producao and ficha, then validates and
 * stores the two together.
 */
#pragma once
// "Produção": the list of simple productions (newest first) and the dialog that records one:
// product from its technical sheet, date, description and quantity.
#include "platform/db/dataset.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/tela.h"
#include "stock/legacy/producao_simples.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

class QLineEdit;
class QPushButton;
namespace zel::ui {
class DateEdit;
}

class TFrm_Estoque_Producao_Update;

class TFrm_Estoque_Producao : public QWidget, public zel::ui::Tela {
    Q_OBJECT
public:
    explicit TFrm_Estoque_Producao(QWidget* parent = nullptr);
    QString getTitulo() const override { return titulo; }
    void recarregar() override { Inicializar(); }
    void onClose() override;
    void Inicializar();
    void Btn_NovoClick();
    TFrm_Estoque_Producao_Update* dialogo();

    QString titulo;
    zel::db::DataSet* CDS_Producao;
    QPushButton *Btn_Novo, *Btn_Atualizar;
    zel::ui::DBGrid* DBGrid1;

private:
    // A QPointer turns null by itself when the dialog is deleted, which is what dialogo() tests
    // before creating one.
    QPointer<TFrm_Estoque_Producao_Update> dialogo_;
};

class TFrm_Estoque_Producao_Update : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Estoque_Producao_Update(QWidget* parent = nullptr);
    // A new production dated today.
    void novo();
    void Button1Click();   // "..." product picker
    bool Validar();
    bool Gravar();
    bool Btn_SalvarClick();
    void Btn_CancelarClick();

    estoque::legado::Producao producao;
    // Sheet lines of the product in producao.id_produto; both change together, in novo() and
    // Button1Click().
    QList<estoque::legado::LinhaFicha> ficha;
    bool salvo = false;
    zel::ui::DateEdit* Edt_Data;
    QLineEdit* Edt_Descricao;
    QLineEdit* Edt_Quantidade;
    QLineEdit* Edt_Produto;
    QPushButton* Button1;
    QPushButton *Btn_Salvar, *Btn_Cancelar;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void lerCampos();
    // True from novo() until the entry is saved, cancelled or given up; closeEvent asks its
    // question only while it is set.
    bool emInsercao_ = false;
};
