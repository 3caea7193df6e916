#pragma once
// The console's number voiding (a range of a series that no note uses) and the taxpayer registry
// query, on the fiscal data module's NF-e component. A homologated voiding is recorded through the
// fiscal records' routine, which stores the range row first in a unit of its own.
#include "nfe_console/envio_nfe.h"
#include "nfe_console/eventos_nfe.h"

#include <QString>

namespace InutilizacaoNFe {

// False when the NF parameters name no default participant for the notes of voided numbers.
bool ParticipantePadraoDefinido();

// What the voiding request form gives: year, model and series as typed, the range and the reason.
struct TPedidoInutilizacao {
    QString Ano;
    QString Modelo;
    QString Serie;
    QString Justificativa;
    int NumeroInicial = 0;
    int NumeroFinal = 0;
};

// Refuses, with the warning and SilentAbort, a range in which a note of the model and series
// exists; converts year, model and series (conversion error before the request); sends the voiding
// for the company's CNPJ and, when the authority answers 102, records it. Resposta (with its
// "Dados" lines) is filled as soon as the authority answered, also when the answer is a refusal
// the component then raises, or when the record fails. The outcome is returned for the user.
EventosNFe::TDesfecho Inutilizar(const TPedidoInutilizacao& Pedido, TRespostaConsole& Resposta);

// The registry query of state UF for the document: its digits, a CPF below 12 of them, else a
// CNPJ. The answer and its "Dados" lines.
TRespostaConsole ConsultarCadastro(const QString& UF, const QString& Documento);

} // namespace InutilizacaoNFe
