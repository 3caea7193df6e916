#pragma once
// Pieces the tax rule editors share: a radio group bound to a one-value column, the ICMS inputs
// of a rule or of a per-state row (built once, keyed by the suffix of their columns), and the steps
// that enable and empty them when the CST/CSOSN changes.
#include "platform/db/dataset.h"

#include <QGroupBox>
#include <QHash>
#include <QStringList>

class QButtonGroup;
class QFormLayout;
class QLabel;
class QWidget;

namespace zel::ui {
class DBComboBox;
class DBEdit;
} // namespace zel::ui

namespace zel::fiscal::tributacao {

// A row of radio buttons storing values[i] in the column (the caption is the group's title).
class DBRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    DBRadioGroup(const QString& titulo, db::DataSet* ds, const QString& campo, const QStringList& itens,
                 const QStringList& valores, QWidget* parent = nullptr);
    const QString& fieldName() const { return campo_; }
    QButtonGroup* botoes() const { return grupo_; }
    // Chooses the item of a value as a click would (writes the column).
    void escolher(const QString& valor);

signals:
    void escolhido();

private:
    void carregar();
    db::DataSet* ds_;
    QString campo_;
    QStringList valores_;
    QButtonGroup* grupo_;
    bool carregando_ = false;
};

zel::ui::DBEdit* EditCampo(QWidget* dono, db::DataSet* ds, const QString& campo);
zel::ui::DBComboBox* ComboCampo(QWidget* dono, db::DataSet* ds, const QString& campo, const QStringList& itens,
                                const QStringList& valores);

// The CST and CSOSN codes the combos offer, with their captions.
const QStringList& CodigosCST();
QStringList ItensCST();
const QStringList& CodigosCSOSN();
QStringList ItensCSOSN();
// The states offered for a rule's state rows and substitution state, in the rule editors' order.
const QStringList& EstadosTributacao();

// The ICMS inputs of a rule (prefix "TRT_") or of a per-state row ("TIC_", "TTT_"): the CST and
// CSOSN combos in one place, base, rates, relief reason, IPI-included radio and the substitution
// group. Columns are prefix + "ICMS_" + suffix.
struct ControlesICMS {
    db::DataSet* ds = nullptr;
    QString prefixo;
    bool linhaUF = false;
    QLabel* lblCST = nullptr;
    QHash<QString, QWidget*> campos;   // by suffix (CamposICMS)
    QGroupBox* grpST = nullptr;        // " Substituição Tributária: "

    QString coluna(const QString& sufixo) const { return prefixo + QStringLiteral("ICMS_") + sufixo; }
    // Places the code, base and rate inputs in f, and builds the substitution group.
    void criar(QWidget* dono, QFormLayout* f);
    // Regime 1 reads "CSOSN" and shows its combo; the others "CST".
    void aplicarRegime(int crt);
    // The disable step (every code-driven input off), the enable step and the clearing step.
    void desabilitar();
    void habilitar(int crt);
    void limpar(int crt);
    QString codigo(int crt) const;
};

// Writes null into a column, putting the row in edit.
void Esvaziar(db::DataSet* ds, const QString& coluna);

} // namespace zel::fiscal::tributacao
