#pragma once
// What every older sales screen shares: a plain dialog whose field checks run when a field is left
// (suspended while a command resets the screen), "Consistência" and "Confirmação" boxes, "Sim"/"Não"
// flags, DATA_CAD/DATA_ALT stamps, the keys F9 new/cancel, F6 delete, F4 search, Ctrl+P print and
// Ctrl+S leave, Enter to the next control, and "." typed as the decimal comma in number boxes.
// Also the list print of the code tables (block codes, packagings).
#include "platform/db/dataset.h"

#include <QDialog>
#include <QList>
#include <QVariantMap>
#include <functional>

class QBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace zel::report { struct Documento; }

namespace zel::comercial::legado {

class TLegadoBase : public QDialog {
    Q_OBJECT
public:
    TLegadoBase(const QString& nome, const QString& caption, QWidget* parent = nullptr);

    QString quem_chamou;
    bool ocupado = false;   // on while a command resets or deletes: field checks do nothing

    // The keys' commands; the screens override those they offer.
    virtual void Novo() {}
    virtual void Excluir() {}
    virtual void Pesquisar() {}
    virtual void Imprimir() {}

    static QString SimNao(bool sim) { return sim ? QStringLiteral("Sim") : QStringLiteral("Não"); }
    // Shows the "Consistência" box and puts the focus back on the field.
    static void Consistencia(const QString& texto, QWidget* foco = nullptr);
    // Yes/No question captioned "Confirmação"; true on Yes.
    static bool Confirmacao(const QString& texto);
    // A box for a whole number of up to digitos digits, named nome, at most largura pixels wide.
    static QLineEdit* CaixaNumero(QWidget* pai, const QString& nome, int digitos, int largura);
    // DATA_CAD on a new row, DATA_ALT on a changed one, to today.
    static void CarimbarDatas(zel::db::DataSet& ds);
    // Writes what the data-aware controls show into their fields (what leaving them does); false
    // when a box held a date or number its field refused (the user was told).
    bool GravarControles();

protected:
    // Runs fn when the field is left, unless a command is resetting the screen.
    void aoSair(QWidget* w, std::function<void()> fn);
    void aoEntrar(QWidget* w, std::function<void()> fn);
    // The "." key types the decimal comma in this box.
    void pontoDecimal(QLineEdit* e);
    QPushButton* botao(const QString& caption, const QString& nome, QBoxLayout* onde);
    // What a screen does each time it is opened (not when the window is merely restored), and
    // when it is closed; field checks are quiet while it closes.
    virtual void AoAbrir() {}
    virtual void AoFechar() {}
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool enterInstalado_ = false;
};

// The list print of a code table: title, company name, date and page, the columns, one line per
// row and "Registro(s) impresso(s) :" with the count.
struct ColunaLista {
    QString campo, titulo;
    double largura;   // mm
    int casas = -1;   // >= 0: a number with these places
};
zel::report::Documento RelatorioListaLegado(const QString& titulo, const QList<ColunaLista>& colunas,
                                             const QList<QVariantMap>& linhas, const QString& rodape);
// Where the list prints go: the preview unless a test installed another output.
std::function<void(const zel::report::Documento&)>& SaidaRelatorioLegado();
void MostrarRelatorioLegado(const zel::report::Documento& doc, bool impressora, QWidget* pai);

} // namespace zel::comercial::legado
