#pragma once
// The financial calendar (table FINANC_CALEND): one note per date with its base year, and the
// notes of a range of base years for the print.
#include <QDate>
#include <QString>
#include <QVector>

namespace zel::financeiro {

struct NotaCalendario {
    QDate data;
    QString descricao;
    int anoRef = 0;
    bool existe = false;   // read from the table (else a new note)
};

// The note of a typed date ("dd/mm/yyyy"): the stored one, or a new one with that date; either
// way its base year becomes the date's year. Throws std::invalid_argument when the text is no date.
NotaCalendario LerNotaCalendario(const QString& dataTexto);
// Stores the note (insert or update), one unit of work.
void GravarNotaCalendario(const NotaCalendario& n);
// Deletes the note of the date; true when a row was deleted.
bool ExcluirNotaCalendario(const QDate& data);
// The notes whose base year lies in the range, by date.
QVector<NotaCalendario> NotasDosAnos(int anoInicial, int anoFinal);

} // namespace zel::financeiro
