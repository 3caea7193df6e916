#pragma once
// What the listing filter dialogs share: OK and Cancel at the bottom, the print run that shows
// any failure and keeps the dialog open for another run, where the finished print goes (the
// preview; tests take it), and the radio groups of the filter pages.
#include "platform/report/documento.h"

#include <QDialog>
#include <QGroupBox>
#include <QStringList>
#include <functional>

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
namespace zel::ui { class DateEdit; }

namespace relatorios {

// A group of exclusive options laid out in `colunas` columns; itemIndex is the position of the
// checked option (the first one when shown), and the dialogs' callers choose by it.
class GrupoOpcoes : public QGroupBox {
    Q_OBJECT
public:
    GrupoOpcoes(const QString& titulo, const QStringList& itens, int colunas, QWidget* pai = nullptr);
    int itemIndex() const;
    void setItemIndex(int i);

private:
    QButtonGroup* grupo_;
};

// Controls named as the screens' components, so tests find them.
template <typename T>
T* nomeado(T* w, const char* nome)
{
    w->setObjectName(QLatin1String(nome));
    return w;
}
QLineEdit* edit(QWidget* pai, const char* nome, bool somenteLeitura = false);
zel::ui::DateEdit* campoData(QWidget* pai, const char* nome);
QPushButton* botao(QWidget* pai, const QString& texto, const char* nome);   // the narrow "..." and "-"
// The party picker of the given kind ("cliente", "vendedor", "all", …): the chosen party's code
// and name go to the two boxes; nothing changes when the picker is cancelled.
void EscolherParticipante(const QString& tipo, QLineEdit* codigo, QLineEdit* nome);
// The product picker: the chosen product's id goes to `id`, its code and name to the two boxes;
// nothing changes when the picker is cancelled.
void EscolherProduto(int& id, QLineEdit* codigo, QLineEdit* nome);

class TfrmDialogoListagem : public QDialog {
    Q_OBJECT
public:
    TfrmDialogoListagem(const QString& caption, QWidget* pai = nullptr);
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancelar = nullptr;

    // Where a print goes: the modal preview; tests install their own.
    using SaidaFn = std::function<void(QWidget* pai, const zel::report::Documento& doc)>;
    static SaidaFn& Saida();

protected:
    // The buttons at the bottom of the dialog's layout; OK calls aoConfirmar.
    void botoes(QVBoxLayout* v, const QString& ok, const QString& cancelar, std::function<void()> aoConfirmar);
    // Builds and shows the print; a failure is shown and the dialog stays open. True when shown.
    bool Imprimir(const std::function<zel::report::Documento()>& gera);
};

}  // namespace relatorios
