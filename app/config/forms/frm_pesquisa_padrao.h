#pragma once
// The older searches: a search box, an order list, "&Aplicar", a result grid, "&Selecionar" and
// "&Cancelar"; the choice comes back in retorno (first column), desc_retorno (second) and
// resultados (every column). Tfutpespad_pes is the generic one over any code/description table.
#include "app/config/pesquisa_sql.h"
#include "platform/ui/db_controls.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QHBoxLayout;

class TPesquisaPadrao : public QDialog {
    Q_OBJECT
public:
    TPesquisaPadrao(const ConfigPesquisa& c, const QList<zel::ui::GridColumn>& grade, QWidget* parent = nullptr,
                    const QString& rotuloProcura = QStringLiteral("Parametrização"));
    ~TPesquisaPadrao() override;

    QLineEdit* procura;
    QComboBox* ordem;
    zel::ui::DBGrid* grid_pesq;
    QPushButton* b_aplicar;
    QPushButton* b_seleciona;
    QPushButton* b_cancela;
    zel::db::DataSet* cds_pesq;

    QString retorno, desc_retorno;
    QStringList resultados;
    ConfigPesquisa config;

    virtual void FormShow();
    void b_aplicarClick();
    virtual void b_selecionaClick();
    void b_cancelaClick();
    QPushButton* addBotao(const QString& caption, const QString& nome);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    QHBoxLayout* botoes_;
};

class Tfutpespad_pes : public TPesquisaPadrao {
    Q_OBJECT
public:
    explicit Tfutpespad_pes(QWidget* parent = nullptr);
    QString arquivo, titulo, tipo_form, tipo_codigo;
    int tam_codigo = 0, tam_descricao = 0;
    void FormShow() override;
};
