#pragma once
// TUtil: turns the text of a database, data-access or conversion failure into the Portuguese
// warning the user sees after a save or delete was rolled back.
#include <QString>
#include <exception>

namespace TUtil {

// The message to show for the failure text; empty when there is none to show.
QString TraduzirExcecao(const QString& texto);
// Shows the translated message in one "Atenção" warning box (OK); nothing when there is none.
void TratarExcecao(const std::exception& e);
void TratarExcecao(const QString& texto);

} // namespace TUtil
