#pragma once
// What the tax authority accepted for the company's own notes is kept whatever the console's file
// settings say: in the database (NOTA_FISCAL_XML) the moment the answer arrives, and as a file
// under the user's data folder ("xml_autorizados/<issuer's CNPJ>/<year and month of issue>/",
// both read from the key), readable by the user alone. The note as signed and sent is kept too,
// with the receipt of its batch while the batch's answer is awaited, so a note already sent is
// never sent again and its answer can still be asked for.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace XMLAutorizados {

// The folder of the kept files.
QString Pasta();
// Where a note's processed document (nfeProc) and an event's (procEventoNFe) go. A key that is
// not 44 digits is refused.
QString CaminhoNFeProc(const QString& Chave);
QString CaminhoEvento(const QString& Chave, int TipoEvento, int Sequencia);

// The note as signed and sent in the batch the authority took under Recibo (one unit of work).
// Never raises: when the database refuses it, the receipt and the note are kept in a file of the
// user's data folder instead (the user is told the receipt), which EnvioPendente reads as well, so
// the next "Transmitir" still asks for that batch's answer.
void GuardarEnvio(int Identificador, const QString& Chave, const QByteArray& XMLAssinado, const QString& Recibo);

// The batch note Identificador still waits for: its receipt (empty when none) and the note as sent;
// from the database, else from the file a refused GuardarEnvio left.
struct TEnvio {
    QString Recibo;
    QByteArray XMLAssinado;
    QString Chave;
    QString Arquivo;   // the file it was read from; empty when from the database
};
TEnvio EnvioPendente(int Identificador);

// A kept batch that cannot be used (its note cannot be read) is set aside: the note waits for it no
// more, and nothing is deleted (the database keeps the note as sent; a file is renamed beside
// itself). Returns the file's new name, empty when it was kept in the database.
QString AfastarEnvio(int Identificador);

// The batch's answer arrived (or the batch is no longer known): nothing left to wait for, in the
// database or in the file.
void EncerrarEnvio(int Identificador);

// The note as the authority returned it with its protocol: stored in the database in one unit
// with the end of the wait for its batch, then written to its file (returned). A file that cannot
// be written is reported with a warning; the database keeps the document and the file is written
// again the next time it is asked for (ArquivoNFeProc).
QString GuardarNFeProc(int Identificador, const QString& Chave, const QString& Protocolo, const QByteArray& XML);

// A registered event with its answer; stored and written as above.
QString GuardarEvento(int Identificador, const QString& Chave, int TipoEvento, int Sequencia, const QString& Protocolo,
                      const QByteArray& XML);

// The kept nfeProc of note Identificador, as stored in the database; empty when there is none.
QByteArray NFeProc(int Identificador);
// Its file, written again from the database when it is missing; empty when the note has none.
QString ArquivoNFeProc(int Identificador);
// The files of the events kept for note Identificador, the latest first, written again from the
// database when missing.
QStringList ArquivosEventos(int Identificador);
// A kept event's file told whole, for a list to choose from: its type, its sequence number and
// its file's name ("CARTA DE CORREÇÃO ELETRÔNICA, sequência 2 (…-procEventoNFe.xml)"); a file
// named otherwise is told by its name.
QString DescricaoEvento(const QString& Arquivo);

} // namespace XMLAutorizados
