#pragma once
// TUtil routines that work on screen controls: date-range checks, the state list, grid keys.
#include <QTimeEdit>

class QWidget;
class QDateTimeEdit;
class QTableView;

namespace zel::ui {
class DateEdit;
}
namespace zel::db {
class DataSet;
}

namespace TUtil {

// Information box, focus and silent abort when the range is empty or reversed.
void DatasValidas(zel::ui::DateEdit* De, zel::ui::DateEdit* Ate);
// The same on time pickers (00:00:00 counts as empty); the focus is not moved.
void TemposValidos(QDateTimeEdit* De, QDateTimeEdit* Ate);
// Appends the 27 state abbreviations to a combo box; any other widget is left alone.
void PreencherEstados(QWidget* Componente);
int RetIdxUltimaColVisivel(QTableView* DBGrid);
// Returns 0 to swallow a key that would append a row to an editable grid, else Key.
int NaoInsereDBGrid(QTableView* DBGrid, zel::db::DataSet* DataSet, int Key);
inline void HabilitarLink(void*) {}

} // namespace TUtil
