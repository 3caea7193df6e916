#pragma once
// Base of the newer modal edit dialogs: required-field check, save inside a transaction with
// rollback and error translation, cancel, Enter-as-Tab, Ctrl+PageUp/PageDown page switching and
// the hooks descendants override.
#include "platform/db/dataset.h"
#include "platform/ui/cadastro_dialogo.h"

#include <QDialog>

class QPushButton;
class QTabWidget;
class QStatusBar;
class QWidget;

enum class TTratarTransacao { ttTratar, ttNaoTratar };
enum class TTipoManutencao { tmmInsercao, tmmEdicao };

class TfrmManutencaoBase : public QDialog {
    Q_OBJECT
public:
    explicit TfrmManutencaoBase(QWidget* parent = nullptr);

    QPushButton* btnOk;
    QPushButton* btnCancelar;
    QTabWidget* pgcManutencao;
    QWidget* tabSheet1;
    QWidget* Panel2;
    QStatusBar* stbManutencao;
    // The dataset the dialog edits (already in insert or edit state when shown).
    zel::db::DataSet* DsPrincipal = nullptr;

    QString FCampoFocoInicial;
    TTratarTransacao FTratarTransacao = TTratarTransacao::ttTratar;
    TTipoManutencao TipoManutencao = TTipoManutencao::tmmEdicao;

    void Salvar();     // throws SilentAbort when the save does not happen
    void Cancelar();
    bool CamposObrigatoriosPreenchidos(zel::db::DataSet* ds);
    void PrepararManutencao();
    void FormShow();

protected:
    virtual void AntesSalvar() {}
    virtual void AntesCancelar() {}
    virtual void AposGravar() {}
    // The save's writing: the dataset and AposGravar, in one unit unless the form handles its own.
    virtual void Gravar();
    virtual void AposSalvar() {}
    virtual void AposCancelar() {}
    virtual void AoPreparar() {}
    virtual void AntesPreparar() {}
    virtual void AoSairControle(QWidget*) {}
    virtual void AoEntrarControle(QWidget*) {}
    virtual void AposExibir() {}

    // The control bound to a field, for focusing it.
    QWidget* controleDoCampo(const QString& field) const;
    void ConfigurarEventosControles();
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void btnOkClick();
    // Esc: a form left as it was shown is cancelled; one with changes asks first, as a window
    // closed with a change pending does.
    void FecharComEsc();
    bool alterado() const;
    zel::ui::RetratoRegistro inicial_;
};
