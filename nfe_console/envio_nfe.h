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

// Builds, signs, validates and sends note Identificador, then passes the answer's status code and
// protocol to the note. Chave is the key the console shows: when it is blank the signed document's
// key is stored in the note and returned in it. Resposta is filled as soon as the authority
// answered, before the note is updated, so the screen can show it even when the update fails.
// A note that is not "A" is refused with a warning (SilentAbort) before a batch number is taken.
// A note is sent once: from the moment the authority takes its batch the note as sent and the
// batch's receipt are kept (XMLAutorizados), and while that batch is unanswered "Transmitir" asks
// for its answer instead of sending again (still in processing: a warning says so). The processed
// document the answer brings is kept before the note's status changes. A second call while one
// runs (the window processes events during the send) does nothing.
// The DANFE is not printed here: see ImprimirConfirmadas.
void Transmitir(int Identificador, QString& Chave, const OpcoesMontarNFe& Opcoes, TRespostaConsole& Resposta);

// Keeps (XMLAutorizados) the processed document of a note the authority answered with a final
// status (authorised or denied) and ends the wait for its batch; false, keeping nothing, otherwise.
bool GuardarAutorizada(int Identificador, vorq::NotaFiscal& Nota);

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
