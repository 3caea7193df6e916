#pragma once
// Events of the console's note sent through the fiscal data module's NF-e component: its
// cancellation (from the loaded XML or from the key), the correction letter written in the note
// editor and the EPEC declaration of a note issued in that contingency. Each answer is handed to
// the caller (Resposta) before the note's tables are updated, so the screen shows it even when the
// update fails; the component's failures reach the caller as exceptions.
#include "nfe_console/envio_nfe.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace zel::db {
class DataSet;
}
namespace vorq {
struct TRetInfEvento;
}

namespace EventosNFe {

// What the authority decided on a cancellation, a correction letter or a voiding, as the user is told it once the
// answer pages show it: empty when nothing was answered.
struct TDesfecho {
    bool Aceito = false;
    QString Texto;
    // An information when accepted, a warning otherwise; nothing when empty.
    void Avisar() const;
    // The user's text of an answer: the title, "cStat - xMotivo" and, when accepted, the protocol.
    static TDesfecho De(bool Aceito, const QString& Titulo, int cStat, const QString& xMotivo,
                        const QString& Protocolo);
};

// One event result as the answer pages list it, a field a line.
QStringList LinhasEvento(const vorq::TRetInfEvento& Resultado);

// An input box: caption, prompt, text in and out; false on Cancel.
using Pergunta = std::function<bool(const QString& Titulo, const QString& Texto, QString& Valor)>;

// Whole hours between the two moments (absolute, fraction dropped).
qint64 HorasEntre(const QDateTime& Emissao, const QDateTime& Agora);

// Cancellation of the loaded note (the key check already done by the caller). Refused with a
// warning (SilentAbort) when note Identificador is not "F". A registered event (135) marks it "C".
// The event's answer goes to "Dados"; its status and text are returned for the user.
TDesfecho CancelarCarregado(int Identificador, const Pergunta& Perguntar, TRespostaConsole& Resposta);

// Cancellation by key. Within 25 hours of the emission the note's own authorisation protocol is
// sent; past it the user may type the protocol of an out-of-time cancellation. As above.
TDesfecho CancelarPelaChave(int Identificador, const QString& Chave, const Pergunta& Perguntar,
                            TRespostaConsole& Resposta);

// The note's open correction letters, chosen by Escolher (false ends the operation with nothing
// sent); a letter the authority registers (135 or 136) is marked sent with the event's protocol.
// As a cancellation: the event's answer goes to "Dados" and its status and text are returned.
TDesfecho EnviarCartaCorrecao(int Identificador, const QString& Chave,
                              const std::function<bool(zel::db::DataSet& Abertas)>& Escolher,
                              TRespostaConsole& Resposta);

// Declares note Identificador (emission type 4, open, no EPEC yet) to the national environment
// under the key of the note as built and signed.
// Registered (136): the protocol and its moment are stored in the note, then the DANFE is printed
// with it. Otherwise the authority's reason is shown as an error.
void EnviarEPEC(int Identificador, const OpcoesMontarNFe& Opcoes, int VersaoDF, TRespostaConsole& Resposta);

} // namespace EventosNFe
