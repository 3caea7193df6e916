#pragma once
// A party or carrier missing for an imported NF-e document: the ordinary registration dialog,
// opened on a new row prefilled from the document (participante_importacao.h), for the user to
// complete and save. The import never saves a party unattended.
#include "app/util_conversores.h"
#include "nfe_model/nfe.h"

#include <functional>

class QDialog;

namespace participantes {

// A supplier from the issuer (teEntradaProdutos) or a customer from the recipient with the pickup
// and delivery places (the company's own documents); the PRT_ID of the party carrying the
// document afterwards. Not registered: warning "O Cliente/Fornecedor deverá ser cadastrado ..."
// and the general "Não foi possível inserir o Cliente/Fornecedor. Motivo: ...", then SilentAbort.
// Transacao is not used: the dialog saves the row itself.
int InserirParticipante(const TEmit& Emit, const TDest& Destinatario, const TRetirada& Retirada,
                        const TEntrega& Entrega, TTipoEmissaoNF TipoEmissaoNF, bool Transacao);
// A carrier: its codigo, or -1 when none carries the document afterwards (no message).
int InserirParticipanteTransportadora(const TTransporta& Transportadora, bool Transacao);

// The modal show of those dialogs (tests drive the dialog here).
std::function<void(QDialog&)>& ExibirDialogoImportacao();

} // namespace participantes
