#pragma once
// Transmission of the console's note and the authority's service status, on the fiscal data
// module's NF-e component. The rules show only the warnings of their own checks; the component's
// failures reach the caller as exceptions, and the screen shows what the answer holds.
#include "nfe_console/montar_nfe.h"
#include "nfe_console/xml_autorizados.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace vorq {
class NotaFiscal;
class TNFeRetRecepcao;
}

// One answer as the console shows it: the answer XML ("Respostas"), the whole web-service answer
// ("Retorno Completo WS") and the lines appended to "Dados". Preenchida once the authority answered.
struct TRespostaConsole {
    QByteArray RetWS;
    QByteArray RetornoWS;
    QStringList Dados;
    bool Preenchida = false;
};

// A moment as the answer pages and the file viewer show it: the system's short date and time,
// empty when unset.
QString DataHoraConsole(const QDateTime& Momento);

namespace EnvioNFe {

// The note's NFE_ID as the console holds it; a text that is not a whole number raises the
// conversion error.
int IdentificadorNota(const QString& Texto);

// The "Dados" lines of a batch's send answer, for every road that sends one ("Enviar", "Carregar
// XML e Enviar").
QStringList LinhasEnvio(vorq::TNFeRetRecepcao& r);

// Builds, signs, validates and sends note Identificador, then passes the answer's status code and
// protocol to the note. Chave is the key the console shows: when it is blank the signed document's
// key is stored in the note and returned in it. Resposta is filled as soon as the authority
// answered, before the note is updated, so the screen can show it even when the update fails.
// A note that is not "A" is refused with a warning (SilentAbort) before a batch number is taken.
// A note is sent once: the send is marked in the database before its batch goes out, so every
// desktop sees it (XMLAutorizados::MarcarEnvio), and from the moment the authority takes the batch
// the note as sent and the batch's receipt are kept. While a send of the note is awaited (a
// receipt, a send under way, a send that ended without a receipt, on any desktop), the note is
// asked for at the authority, by that receipt and then by its key, before anything goes out again:
// what the answer settles (authorised, denied, cancelled, refused in that batch) is stored and
// nothing is sent; a batch still in processing, or a send under way elsewhere that the authority
// does not know yet, is told with a warning and nothing is sent; only a note the authority does
// not have is sent. A kept send that does not read or does not verify (cut, grown, garbage,
// another note's XML, a changed signature) is set aside, never deleted; its note is then built and
// signed again from what is stored, and kept with the authority's protocol only when that protocol
// names its digest; the clerk is told what was found, what the authority answered and what was
// done. The processed document the answer brings is kept before the note's status changes. A
// second call while one runs (the window processes events during the send) does nothing.
// The DANFE is not printed here: see ImprimirConfirmadas.
void Transmitir(int Identificador, QString& Chave, const OpcoesMontarNFe& Opcoes, TRespostaConsole& Resposta);

// Keeps (XMLAutorizados) the processed document of a note the authority answered with a final
// status (authorised or denied) and ends the wait for its batch; false, keeping nothing, otherwise,
// and when the protocol it carries does not name its key and digest.
bool GuardarAutorizada(int Identificador, vorq::NotaFiscal& Nota);

// After "Consultar Recibo Lote" (the receipt service's answer): when the receipt is that of a
// kept send of a note (XMLAutorizados::EnvioDoRecibo; IdentificadorConsole names the console's
// note, whose kept file is looked at too) and the answer holds that note's final protocol, the
// note as sent takes it and is kept (its nfeProc, as "Transmitir" keeps it), the wait for the
// batch ends and the note's status follows the answer; a note refused in that batch waits for it
// no more. The clerk is told what was kept. Nothing happens for any other receipt or answer.
void GuardarRespostaDoRecibo(const QString& Recibo, const QString& IdentificadorConsole,
                             const OpcoesMontarNFe& Opcoes);

// The "Dados" lines of the last protocol query ("Consultar pela Chave", "Consultar carregando XML").
QStringList DadosConsulta();
// The note's status as stored ("A", "F", ...); empty when the text names no note.
QString StatusDaNota(const QString& IdentificadorTexto);
// The last protocol query's outcome, told to the clerk in a message: the authority's answer, the
// key and protocol, and what it changed in note IdentificadorTexto (its status before, StatusAntes).
void InformarConsulta(const QString& IdentificadorTexto, const QString& StatusAntes);

// Loads, into the emptied component, the note kept as sent with the receipt of its batch: through
// the door, as any signed note from a file, so a kept note changed since it was signed is never
// wrapped in the answer's protocol. Raises, naming the receipt, when it does not hold.
void CarregarEnviada(const XMLAutorizados::TEnvio& Pendente);

// Prints, through the linked DANFE component, the loaded notes the authority confirmed. Called
// after the answer is stored, so a printing failure never costs the note its status.
void ImprimirConfirmadas();

// Empties the component's note collection.
void LimparNotas();

// The status service; the answer and its "Dados" lines.
TRespostaConsole StatusServico();

} // namespace EnvioNFe
