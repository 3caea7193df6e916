#pragma once
// The fiscal module's list frames of the tax rules ("Tributação"), the custom ICMS rules
// ("Tributação") and the CFOP correspondences ("CFOP Correspondência"): a left panel "Cadastro"
// with "Novo", "Editar" and "Atualizar", and a read-only grid on the shared dataset of the data
// module, so what an editor saves shows at once. They offer no delete.
#include "platform/ui/db_controls.h"
#include "platform/ui/tela.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QDialog;
class QPushButton;

class TFrm_CadastroNF_ListaRegras : public QWidget, public zel::ui::Tela {
    Q_OBJECT
public:
    struct Config {
        QString nome;     // object name (TFrm_... without the T)
        QString titulo;
        zel::db::DataSet* ds = nullptr;
        QList<zel::ui::GridColumn> colunas;
        std::function<QDialog*(QWidget* dono)> criarEditor;
    };
    TFrm_CadastroNF_ListaRegras(const Config& c, QWidget* parent = nullptr);

    QPushButton* Btn_Novo;
    QPushButton* Btn_Editar;
    QPushButton* Btn_Atualizar;
    zel::ui::DBGrid* DBGrid1;
    // The editor opened last (kept while dialogs are not run modally, for tests).
    QPointer<QDialog> editor;

    QString getTitulo() const override { return titulo_; }
    void setTitulo(const QString& t) { titulo_ = t; }
    void recarregar() override { Carregar(); }
    void onClose() override;
    void Carregar();
    void Btn_NovoClick();
    void Btn_EditarClick();
    void Btn_AtualizarClick();
    zel::db::DataSet* dataSet() const { return cfg_.ds; }

private:
    void abrirEditor();
    Config cfg_;
    QString titulo_;
};

TFrm_CadastroNF_ListaRegras* CriarListaTributacao(QWidget* parent);
TFrm_CadastroNF_ListaRegras* CriarListaTributacaoCustICMS(QWidget* parent);
TFrm_CadastroNF_ListaRegras* CriarListaCFOPCorrespondencia(QWidget* parent);
