#pragma once
// Pieces shared by the assessment screen and its record editors: a page holding a row list under
// the usual tool bar ("Novo Registro - F2", "Excluir Registro - F6", "Editar Registro - F3"), the
// currency text of the computed amounts, and how an editor is shown (tests replace it).
#include "platform/db/dataset.h"
#include "platform/ui/db_controls.h"

#include <QString>
#include <functional>

class QDialog;
class QHeaderView;
class QToolButton;
class QWidget;

namespace zel::sped::telas {

struct PaginaRegistros {
    QWidget* pagina = nullptr;
    QToolButton* btnNovo = nullptr;
    QToolButton* btnExcluir = nullptr;
    QToolButton* btnEditar = nullptr;
    zel::ui::DBGrid* grid = nullptr;
};

// Nome names the widgets: "btnNovo" + Nome, "grd" + Nome, ... The keys F2, F6 and F3 act while the
// focus is inside the page.
PaginaRegistros CriarPaginaRegistros(QWidget* pai, const QString& Nome, zel::db::DataSet* ds,
                                     const QList<zel::ui::GridColumn>& colunas);

// A grid header whose long titles wrap over a few lines instead of being cut.
QHeaderView* CabecalhoQuebrado(QWidget* parent);

// "R$ 1.234,56".
QString TextoMoeda(double v);

// The audit columns of a table prefix ("E10_", ...), titled.
QList<zel::ui::GridColumn> ColunasAuditoria(const QString& Prefixo);

// Shows an editor modally (the screen waits); tests replace it to drive the editor.
std::function<void(QDialog*)>& ExibirEditorApuracao();

} // namespace zel::sped::telas
