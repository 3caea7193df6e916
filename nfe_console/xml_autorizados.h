#pragma once
// What the tax authority accepted for the company's own notes is kept whatever the console's file
// settings say: in the database (NOTA_FISCAL_XML) the moment the answer arrives, and as a file
// under the user's data folder ("xml_autorizados/<issuer's CNPJ>/<year and month of issue>/",
// both read from the key), readable by the user alone. The note as signed and sent is kept too,
// with the receipt of its batch while the batch's answer is awaited, so a note already sent is
// never sent again and its answer can still be asked for.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace XMLAutorizados {

// The folder of the kept files.
QString Pasta();
// Where a note's processed document (nfeProc) and an event's (procEventoNFe) go. A key that is
// not 44 digits is refused.
QString CaminhoNFeProc(const QString& Chave);
QString CaminhoEvento(const QString& Chave, int TipoEvento, int Sequencia);

// A send of a note is marked in the database before its batch goes out (MarcarEnvio), so that
// every desktop of the company sees it: the mark becomes the batch's receipt when the authority
// takes the batch (GuardarEnvio), and ends when its answer arrives; a send that ended without a
// receipt leaves a mark saying so (EnvioSemResposta). While any of these stands, the note is asked
// for at the authority (by the receipt, or by its key) before it is sent again.

// The note as signed and sent in the batch the authority took under Recibo (one unit of work).
// Never raises: when the database refuses it, the receipt and the note are kept in a file of the
// user's data folder instead (the user is told the receipt), which EnvioPendente reads as well, so
// the next "Transmitir" still asks for that batch's answer.
void GuardarEnvio(int Identificador, const QString& Chave, const QByteArray& XMLAssinado, const QString& Recibo);

// What is kept of a send of note Identificador whose answer has not arrived.
struct TEnvio {
    enum TSituacao {
        Nenhum,       // nothing awaited
        ComRecibo,    // the authority took the batch under Recibo
        EmEnvio,      // a send under way, on this desktop or another, since Desde
        SemResposta,  // a send ended without a receipt: its batch may or may not have reached the authority
    };
    TSituacao Situacao = Nenhum;
    QString Recibo;          // the batch's receipt; empty when none is known
    QByteArray XMLAssinado;  // the note as signed and sent, as kept (empty when too large to be one)
    QString Chave;           // the key kept with it; empty when what is kept names none
    QString Arquivo;         // the file it was read from; empty when from the database
    int Identificador = 0;   // the note (NFE_ID)
    QDateTime Desde;         // when it was marked or kept, by the database's clock
    qint64 Segundos = 0;     // how long ago, by the database's clock
    // What is wrong with what is kept, in the clerk's words ("a primeira linha não é um número de
    // recibo"); empty when nothing was found wrong. A kept file that exists is never taken for
    // nothing: whatever is in it, the note is asked for before it is sent again.
    QString Defeito;
    bool Existe() const { return Situacao != Nenhum; }
};
// From the database (a receipt first, then a mark), else from the file a refused GuardarEnvio
// left, read within the size a note as sent can have. A file beside a mark of the database is the
// more telling (it holds the receipt the database refused).
TEnvio EnvioPendente(int Identificador);
// The kept send whose receipt is Recibo: from the database, whichever note it is of, else from the
// file of note Identificador when it holds that receipt. Nenhum when there is none.
TEnvio EnvioDoRecibo(const QString& Recibo, int Identificador);

enum class TMarcaEnvio {
    Marcada,   // the send is this one's: the note as signed is kept under the mark
    Pendente,  // another send of the note is awaited (Encontrado): nothing marked
    NaoAberta, // the note is no longer open: nothing marked
};
// Marks, in one unit of work holding the note's row, the send of note Identificador about to go
// out, unless the note is not open any more or another send of it is awaited.
TMarcaEnvio MarcarEnvio(int Identificador, const QString& Chave, const QByteArray& XMLAssinado, TEnvio& Encontrado);
// The send marked here ended without the authority's receipt: its mark says so, unless a receipt
// or an answer took its place meanwhile. Never raises (a mark left as it is asks the same).
void EnvioSemResposta(int Identificador);

// A kept send that cannot be used (what is kept does not read or does not verify) is set aside:
// the note waits for it no more, and nothing is deleted (the database keeps the note as sent; a
// file is renamed beside itself). Returns the file's new name, empty when nothing was in a file.
QString AfastarEnvio(const TEnvio& Envio);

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

// The registration of the EPEC kept for the note of key Chave, as its DANFE prints it: the
// registration number, a blank and its moment (the system's short date and time, as the answer
// gave it); empty when no registered EPEC is kept under that key.
QString RegistroEPEC(const QString& Chave);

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
