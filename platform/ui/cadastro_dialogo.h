#pragma once
// The registration edit dialog: the visual base TFrm_Cadastro_Model and a dialog declared by its
// editors (label, field, kind, the label a required editor adds to the warning), bound to the
// list's shared dataset, with "Salvar", "Cancelar", the required-field check and the question
// asked when it is closed with a change pending.
#include "platform/db/dataset.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>

class QPushButton;
class QVBoxLayout;
class QFormLayout;
class QKeyEvent;
class QScrollArea;
class QTabWidget;

namespace zel::ui {

// The smallest screen the program is used on is 1366 x 768; less a 40-pixel task bar and a
// 30-pixel title bar, no window's inside is larger than this, so its buttons stay in reach.
constexpr int kLarguraMaximaJanela = 1366;
constexpr int kAlturaMaximaJanela = 698;
// No registration window is taller than this.
constexpr int kAlturaMaximaCadastro = kAlturaMaximaJanela;
// Puts the last n rows of a form on one row: the first label on the left, then each editor
// followed by the next pair's label, as an office form lays them out.
void JuntarLinhas(QFormLayout* f, int n);
// A scrolling frame around a long page, asking for its page's size up to alturaMaxima; it is
// never narrower than its page, so only the height scrolls.
QScrollArea* AreaRolavel(QWidget* conteudo, int alturaMaxima, QWidget* parent = nullptr);
// Before a window with such a frame is first shown: the size it asks for, within the screen
// (Qt would otherwise give it two thirds of the screen and cut the page's width).
void DimensionarJanela(QWidget* janela);

// Esc closes a window as its close button does, so a pending change is asked about (Qt's own
// Esc hides a dialog without a word). True when the key was Esc.
bool EscComoFechar(QWidget* janela, QKeyEvent* e);

class RetratoJanela;

// Centred on its owner, 8-point Tahoma, the flat button panel along the bottom edge; a page
// longer than the window scrolls above the buttons.
class TFrm_Cadastro_Model : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Cadastro_Model(QWidget* parent = nullptr);
    QWidget* panel_buttons;
    QVBoxLayout* corpo;   // the dialog's own controls go here, above the button panel
    // Adds a button to the bottom panel (left to right).
    QPushButton* addBotao(const QString& caption, const QString& objectName);
    // What the window showed when it was last shown: closing asks first only when it changed.
    // Made on first use, before the window is shown; a window that never asks takes none.
    RetratoJanela& retrato();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    RetratoJanela* retrato_ = nullptr;
};

// Modal show that tests can turn off (they drive the handlers directly).
bool& ExibirModal();
int Exibir(QDialog* d);
// A form made for one use: shown modally and freed after; when forms are not run modally it
// stays open and frees itself when closed.
void ExibirELiberar(std::unique_ptr<QDialog> d);

// "Campos (" + labels + ") devem estar preenchidos antes de salvar!" in an "Atenção" warning.
QString MensagemCamposObrigatorios(const QString& labels);
void AvisarCamposObrigatorios(const QString& labels);
// The box being typed in hands its text to the record before the window judges what changed.
void EntregarEdicao(QWidget* janela);
// The three-way question asked when a dialog closes with a change pending (BtnYes/BtnNo/BtnCancel).
int PerguntarSalvarAntesDeSair();
// That question and its answer: Yes saves (the dialog may close when saving succeeds), No discards
// and closes, Cancel stays. True when the dialog may close.
bool PerguntarAoFechar(const std::function<bool()>& salvar, const std::function<void()>& descartar);
// The same for a window whose showing was kept: when nothing was typed since, the pending change
// is discarded without a question.
bool PerguntarAoFechar(const RetratoJanela& retrato, const std::function<bool()>& salvar,
                       const std::function<void()>& descartar);
// What a form's row held when it was shown (or last saved), to tell whether anything was typed
// since: calculated fields do not count, and a box emptied again is as it was.
class RetratoRegistro {
public:
    void tirar(const db::DataSet& ds);
    void esquecer() { valores_.clear(); }
    // False when never taken or when the row is no longer being edited.
    bool alterado(const db::DataSet& ds) const;

private:
    QList<QVariant> valores_;
};
// What a window showed each time it was shown, to tell whether anything was typed in it since:
// the rows it edits (a RetratoRegistro each) and every box, tick, list and grid of the window a
// user changes outside a row. Taken after the window's own show handler, so the defaults that
// fill a new row or a box are part of it.
class RetratoJanela : public QObject {
public:
    explicit RetratoJanela(QWidget* janela);
    // A row of the window: changed when a field differs from the showing.
    void incluir(db::DataSet* registro);
    // A box's text counts as typed even before the box hands it to its record (so nothing is
    // validated by asking). True when the window was never shown: the caller's own test of a
    // pending change decides then.
    bool alterado() const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void tirar();
    QWidget* janela_;
    QList<QPointer<db::DataSet>> registros_;
    QList<RetratoRegistro> retratos_;
    QList<QPair<QPointer<QWidget>, QVariant>> caixas_;
    bool tirado_ = false;
};
// "Você tem certeza que deseja excluir?" ("Confirmação de Exclusão"); true on Yes.
bool ConfirmarExclusao();

struct EditorCadastro {
    enum class Tipo { Texto, Memo, Caixa, Lista };
    QString rotulo;              // caption of the label
    QString campo;               // field of the dataset
    QString nomeObjeto;          // component name
    Tipo tipo = Tipo::Texto;
    QString rotuloObrigatorio;   // added to the warning when the editor is empty; empty: optional
    QStringList itens, valores;  // Lista: items shown and the values stored
    // Lista filled from another dataset (a lookup): its key and shown fields.
    db::DataSet* lookup = nullptr;
    QString lookupChave, lookupTexto;
    QString marcado = QStringLiteral("S"), desmarcado = QStringLiteral("N");
    int tamanhoMaximo = 0;
    // Page of the dialog's page control ("Dados Gerais", or "Outer/Inner" for an inner page);
    // empty: the dialog has no pages.
    QString aba;
    bool visivel = true;
    // On the row of the editor declared before it, to its right.
    bool aoLado = false;
    // A text the editor must match whole when filled (a code of digits): anything else is
    // refused on saving with "O valor  ... não é válido.".
    QString formato;
};
// The editor e, which must match formato whole when filled.
EditorCadastro ComFormato(EditorCadastro e, const QString& formato);

class CadastroDialogo : public TFrm_Cadastro_Model {
    Q_OBJECT
public:
    CadastroDialogo(db::DataSet* ds, const QString& caption, const QList<EditorCadastro>& editores,
                    QWidget* parent = nullptr, const QString& nomeSalvar = QStringLiteral("Btn_Salvar"),
                    const QString& nomeCancelar = QStringLiteral("Btn_Cancel"));

    QPushButton* Btn_Salvar;
    QPushButton* Btn_Cancel;
    db::DataSet* dataSet() const { return ds_; }
    QWidget* editor(const QString& campo) const;
    // Text the editor shows (an unticked box counts as empty).
    QString textoEditor(const QString& campo) const;

    // Further checks after the required editors, returning the labels to add.
    std::function<QString(CadastroDialogo&)> validacaoExtra;
    // Extra close-question check (the cost-centre dialog is not bound to a dataset).
    std::function<bool()> pendente;
    std::function<void()> salvar;    // replaces "write the editors and post"
    std::function<void()> descartar; // replaces "cancel the pending change"
    // Shows a failed write (default: the error text in an "Erro" box).
    std::function<void(const std::exception&)> tratarErro;

    virtual bool Validar();
    void Btn_SalvarClick();
    void Btn_CancelClick();
    // Runs for every way of closing; true when the dialog may close.
    bool FormCloseQuery();
    // Run before each showing: refills the look-up lists and calls aoPreparar.
    void Preparar();
    std::function<void(CadastroDialogo&)> aoPreparar;
    QTabWidget* paginas() const { return paginas_; }
    // The form of a page (created on first use), for controls the declaration does not cover.
    QFormLayout* formDaAba(const QString& aba);

protected:
    void closeEvent(QCloseEvent* e) override;
    void gravar();
    // Validates and writes; a failure is shown and gives false.
    bool salvarValidado();
    bool temPendencia() const;
    void descartarPendencia();
    void fechar();
    void mostrarErro(const std::exception& e);

    db::DataSet* ds_;
    QList<EditorCadastro> defs_;
    QList<QWidget*> editores_;
    QFormLayout* form_;
    QTabWidget* paginas_ = nullptr;
    QMap<QString, QFormLayout*> forms_;
    QMap<QString, QTabWidget*> internas_;
    bool fechando_ = false;
};

} // namespace zel::ui
