#pragma once
// Small pieces the note editors share: a radio group bound to a field, builders of bound edits,
// the open-note guard, the deletion question, and the wrapper that keeps a failure inside the
// button that started it.
#include "platform/db/dataset.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ui/db_controls.h"

#include <QGroupBox>
#include <QPointer>
#include <QStringList>

class QButtonGroup;

namespace zel::fiscal::telas {

// A group of radio buttons storing values[i] (the caption when no values) in a field.
class DBRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    DBRadioGroup(const QString& titulo, QWidget* parent = nullptr);
    void bind(db::DataSet* ds, const QString& campo, const QStringList& itens, const QStringList& valores = {},
              int colunas = 1);
    int itemIndex() const;                 // -1 when the value matches no item
    void setItemIndex(int i);              // writes the value
    QButtonGroup* grupo() const { return grupo_; }
    const QString& fieldName() const { return campo_; }
    void setSomenteLeitura(bool s);

signals:
    void alterado(int indice);

private:
    void carregar();
    QPointer<db::DataSet> ds_;
    QString campo_;
    QStringList valores_;
    QButtonGroup* grupo_ = nullptr;
    bool carregando_ = false;
    bool somenteLeitura_ = false;
};

// A bound edit named after its component; sempreLeitura keeps it read-only whatever the field says.
ui::DBEdit* CampoNF(QWidget* pai, db::DataSet* ds, const QString& campo, const QString& nome = {},
                    bool sempreLeitura = false);
// Keeps an edit read-only after each load of its field.
void SomenteLeitura(ui::DBEdit* e);
// The note number box takes digits only, at most nine: a key that is not a digit does nothing,
// and a number pasted in ("000.000.042" as the DANFE prints it) becomes the digits it holds. A
// slash and the digits after it ("1234/1") may be typed or pasted; leaving the box drops them.
void CaixaNumeroNF(QLineEdit* e);
// The series box takes up to three digits (a full-width "２" becomes 2); anything else typed or
// pasted does nothing.
void CaixaSerieNF(QLineEdit* e);

// The open-note guard: the note held by the fiscal data module must be "A", else the warning.
bool NotaFiscalAberta();
inline const QString& MensagemNotaNaoAberta()
{
    static const QString m = QStringLiteral(
        "Somente Notas Fiscais com status \"Aberta\" poderão ser alteradas. Favor verificar.");
    return m;
}
// "Você deseja excluir este registro?" in the Yes/No box "Excluir Registro".
bool ConfirmarExclusaoRegistro();
// A note taken from outside is booked at the totals written in it until its items' amounts
// change: the question that says what the change does (mudanca) and asks to go on (pergunta);
// true on "Sim".
bool ConfirmarTotaisPelosItens(const QString& mudanca, const QString& pergunta);

// No failure leaves a button: refusals were shown already, anything else is shown here.
template <class F> auto Seguro(F f)
{
    return [f] {
        try {
            f();
        } catch (const ui::SilentAbort&) {
        } catch (const std::exception& e) {
            ui::Dialogs::instance().error(QString::fromUtf8(e.what()));
        }
    };
}

} // namespace zel::fiscal::telas
