/*
 * Helpers that check and drive screen controls: range checks on dates and times, the list of
 * states, and a key filter for editable grids. The range checks end in recusar, which informs the
 * user and throws, so a caller runs on only with an accepted range. The key filter relies on
 * RetIdxUltimaColVisivel to know where a row ends for Tab.
 */
#include "app/forms/util_controles.h"

#include "platform/db/dataset.h"
#include "platform/ui/br_edits.h"
#include "platform/dialogs/dialogs.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QTableView>

namespace TUtil {

namespace {
void recusar(const QString& texto, QWidget* foco)
{
    zel::ui::Dialogs::instance().information(texto);
    // A null foco leaves the focus alone; a disabled or hidden control is skipped.
    if (foco && foco->isEnabled() && foco->isVisible())
        foco->setFocus();
    throw zel::ui::SilentAbort();
}
} // namespace

void DatasValidas(zel::ui::DateEdit* De, zel::ui::DateEdit* Ate)
{
    if (!De->date().isValid())
        recusar(QStringLiteral("O valor \"de\" deve ser preenchido."), De);
    if (!Ate->date().isValid())
        recusar(QStringLiteral("O valor \"até\" deve ser preenchido."), Ate);
    // Equal dates pass, giving a one-day range.
    if (De->date() > Ate->date())
        recusar(QStringLiteral("O valor \"até\" não deve ser menor que o valor \"de\"."), Ate);
}

void TemposValidos(QDateTimeEdit* De, QDateTimeEdit* Ate)
{
    if (De->time() == QTime(0, 0))
        recusar(QStringLiteral("O valor \"de\" deve ser preenchido."), nullptr);
    if (Ate->time() == QTime(0, 0))
        recusar(QStringLiteral("O valor \"até\" deve ser preenchido."), nullptr);
    // Only the clock times are compared: 22:00 to 02:00 is refused even when the second date is
    // later.
    if (De->time() > Ate->time())
        recusar(QStringLiteral("O valor \"até\" não deve ser menor que o valor \"de\"."), nullptr);
}

void PreencherEstados(QWidget* Componente)
{
    if (auto* c = qobject_cast<QComboBox*>(Componente))
        c->addItems({"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
                     "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"});
}

int RetIdxUltimaColVisivel(QTableView* DBGrid)
{
    if (!DBGrid->model() || DBGrid->editTriggers() == QAbstractItemView::NoEditTriggers)
        return -1;
    // Searches from the right: with columns 0 to 4, 4 hidden and 3 read-only, the result is 2.
    for (int c = DBGrid->model()->columnCount() - 1; c >= 0; --c)
        if (!DBGrid->isColumnHidden(c) &&
            (DBGrid->model()->flags(DBGrid->model()->index(0, c)) & Qt::ItemIsEditable))
            return c;
    return -1;
}

int NaoInsereDBGrid(QTableView* DBGrid, zel::db::DataSet* DataSet, int Key)
{
    if (DBGrid->editTriggers() == QAbstractItemView::NoEditTriggers)
        return Key;
    if (Key == Qt::Key_Insert)
        return 0;
    // recNo counts from 0: of 5 records the last is 4.
    const bool ultimo = DataSet->recNo() == DataSet->recordCount() - 1;
    if (Key == Qt::Key_Down && ultimo)
        return 0;
    if (Key == Qt::Key_Tab && (ultimo || DataSet->recNo() < 0) &&
        DBGrid->currentIndex().column() >= RetIdxUltimaColVisivel(DBGrid))
        return 0;
    return Key;
}

} // namespace TUtil
