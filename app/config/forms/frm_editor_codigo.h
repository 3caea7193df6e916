#pragma once
// Base of the older code/description editors: a plain code box whose exit loads the row with that
// code (or starts one), checks when the cursor leaves a field (captioned "Consistência"), "Gravar"
// stamping DATA_CAD/DATA_ALT with today, "Excluir" with its question, and the busy flag that
// suspends the checks while a toolbar command resets the screen. A read, save or delete the
// database refuses is shown (TSistema_Global::ShowErro) and the row stays on screen as typed.
#include "platform/ui/db_controls.h"

#include <QDialog>
#include <functional>

class QFormLayout;
class QLineEdit;
class QPushButton;
class QToolBar;
class QVBoxLayout;
class TPesquisaPadrao;

// Shows a "Consistência" error box.
void Consistencia(const QString& texto);

struct ConfigEditorCodigo {
    QString caption;
    QString tabela;            // the table whose row of the typed code is edited
    bool codigoInteiro = true;
    int tamanhoCodigo = 4;
    bool datas = true;         // DATA_CAD / DATA_ALT
    bool codigoVazioAvisa = false;   // "Código inválido." instead of just keeping the focus
    QString rotuloGravar = QStringLiteral("&Gravar");
};

class TEditorCodigo : public QDialog {
    Q_OBJECT
public:
    TEditorCodigo(const ConfigEditorCodigo& c, QWidget* parent = nullptr);

    QLineEdit* codigo;
    zel::ui::DBEdit* descricao;
    QLineEdit* data_cad;
    QLineEdit* data_alt;
    QPushButton* b_gravar;
    QPushButton* b_novo;
    QPushButton* b_excluir;
    QPushButton* b_pesquisa;
    zel::db::DataSet* ds;
    QFormLayout* campos;
    QString quem_chamou;
    bool ocupado = false;

    virtual void Reset();
    virtual void codigoEnter();
    virtual void codigoExit();
    void descricaoExit();
    void b_gravarClick();
    void b_novoClick();
    void b_excluirClick();
    void PesquisaF4Execute();
    std::function<TPesquisaPadrao*(QWidget*)> criarPesquisa;

protected:
    // Checks before "Gravar" (besides the field exits); false stops it.
    virtual bool podeGravar() { return true; }
    virtual void aposCarregar() {}
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void monitorarSaida(QWidget* w, std::function<void()> aoSair);
    ConfigEditorCodigo cfg_;
};
