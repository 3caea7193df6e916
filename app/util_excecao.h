#pragma once
// TUtil: turns the text of a database, data-access or conversion failure into the Portuguese
// warning the user sees after a save or delete was rolled back.
#include <QString>
#include <exception>

namespace TUtil {

// The message to show for the failure text; empty when there is none to show.
QString TraduzirExcecao(const QString& texto);
// What TratarExcecao shows: the translated message, or for a text no pattern knows the general
// save failure followed by the server's text on the next line; empty for a blank text.
QString MensagemExcecao(const QString& texto);
// Shows MensagemExcecao in one "Atenção" warning box (OK); nothing for a blank text or a silent
// abort (the user was told already).
void TratarExcecao(const std::exception& e);
void TratarExcecao(const QString& texto);

} // namespace TUtil
