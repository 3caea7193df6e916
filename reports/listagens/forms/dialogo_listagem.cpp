/*
 * Supplies the parts from which the filter dialogs are assembled and the route a print takes
 * through them. OK runs the dialog's own callback, which passes a document builder to Imprimir;
 * the result goes to the function held by Saida, one for all dialogs. The pickers write straight
 * into the controls they are given, so a dialog reads its filter back from its boxes when OK is
 * pressed.
 */
#include "reports/listagens/forms/dialogo_listagem.h"

#include "platform/dialogs/dialogs.h"
#include "platform/report/forms/impressao.h"
#include "platform/ui/br_edits.h"
#include "registrations/parties/forms/frm_filtro_clifor.h"
#include "reports/base/relatorio_base.h"
#include "stock/seletor_produto.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace relatorios {

QLineEdit* edit(QWidget* pai, const char* nome, bool somenteLeitura)
{
    auto* e = nomeado(new QLineEdit(pai), nome);
    e->setReadOnly(somenteLeitura);
    return e;
}

zel::ui::DateEdit* campoData(QWidget* pai, const char* nome)
{
    auto* e = nomeado(new zel::ui::DateEdit(pai), nome);
    e->setMaximumWidth(110);
    return e;
}

QPushButton* botao(QWidget* pai, const QString& texto, const char* nome)
{
    auto* b = nomeado(new QPushButton(texto, pai), nome);
    b->setMaximumWidth(32);
    return b;
}

GrupoOpcoes::GrupoOpcoes(const QString& titulo, const QStringList& itens, int colunas, QWidget* pai)
    : QGroupBox(titulo, pai), grupo_(new QButtonGroup(this))
{
    auto* g = new QGridLayout(this);
    for (int i = 0; i < itens.size(); ++i) {
        auto* b = new QRadioButton(itens[i], this);
        // The button's id is its position in the list, which is what makes itemIndex a position.
        // Cells fill row by row: with 4 columns, option 5 lands in row 1, column 1, counting from
        // 0. colunas must therefore not be zero.
        grupo_->addButton(b, i);
        g->addWidget(b, i / colunas, i % colunas);
    }
    setItemIndex(0);
}

// Gives -1 when nothing is checked, which here means a group created with no options.
int GrupoOpcoes::itemIndex() const { return grupo_->checkedId(); }

void GrupoOpcoes::setItemIndex(int i)
{
    // An index without a button leaves the current choice as it was.
    if (auto* b = grupo_->button(i))
        b->setChecked(true);
}

TfrmDialogoListagem::TfrmDialogoListagem(const QString& caption, QWidget* pai) : QDialog(pai)
{
    setWindowTitle(caption);
}

// Returned by reference so that it can be replaced. The default looks for the installed preview at
// each print, not when it is created, so the preview may be registered after this function was
// first used.
TfrmDialogoListagem::SaidaFn& TfrmDialogoListagem::Saida()
{
    // The preview the program installed for every report (with its exports), else the plain one.
    static SaidaFn f = [](QWidget* pai, const zel::report::Documento& doc) {
        if (TfrmRelatorioBase::SaidaVisualizacao())
            TfrmRelatorioBase::SaidaVisualizacao()(doc, pai);
        else
            zel::report::visualiza(doc, pai);
    };
    return f;
}

void TfrmDialogoListagem::botoes(QVBoxLayout* v, const QString& ok, const QString& cancelar,
                                 std::function<void()> aoConfirmar)
{
    auto* h = new QHBoxLayout;
    h->addStretch();
    btnOk = new QPushButton(ok, this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancelar = new QPushButton(cancelar, this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    h->addWidget(btnOk);
    h->addWidget(btnCancelar);
    v->addLayout(h);
    // OK only runs the callback and does not close the dialog; of the two buttons, only Cancel
    // ends it, through reject.
    connect(btnOk, &QPushButton::clicked, this, [f = std::move(aoConfirmar)] { f(); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// Covers both building and showing. SilentAbort ends the run without a message, while other
// standard exceptions are displayed, their text read as UTF-8 so that accents survive. Both give
// false.
bool TfrmDialogoListagem::Imprimir(const std::function<zel::report::Documento()>& gera)
{
    try {
        const zel::report::Documento doc = gera();
        Saida()(this, doc);
        return true;
    } catch (const zel::ui::SilentAbort&) {
    } catch (const std::exception& e) {
        zel::ui::Dialogs::instance().error(QString::fromUtf8(e.what()));
    }
    return false;
}

void EscolherParticipante(const QString& tipo, QLineEdit* codigo, QLineEdit* nome)
{
    const TFiltro f = Frm_Filtro_CliFor().ShowForm(QString(), tipo);
    if (!f.F_retorno)
        return;
    codigo->setText(f.F_id);
    nome->setText(f.F_nome);
}

void EscolherProduto(int& id, QLineEdit* codigo, QLineEdit* nome)
{
    const TFiltro f = estoque::seletor::EscolherProduto();
    if (!f.F_retorno)
        return;
    // The numeric id is kept apart because the code box shows F_descricao, which is not the key.
    // Text that is not a number would become 0.
    id = f.F_id.toInt();
    codigo->setText(f.F_descricao);
    nome->setText(f.F_nome);
}

}  // namespace relatorios
