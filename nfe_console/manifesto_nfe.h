#pragma once
// The console's operations for the company as the recipient of other issuers' notes: the
// confirmation of the operation for a typed key, the withdrawn query of addressed notes and the
// distribution query by NSU. They work on the fiscal data module's NF-e component and never touch
// the database; the component's failures reach the caller as exceptions.
#include "nfe_console/envio_nfe.h"

#include <QString>

namespace ManifestoNFe {

// The typed key reduced to its digits.
QString ChaveDigitada(const QString& Texto);

// Sends the recipient's confirmation of the operation (210200) for the key, as batch Lote (a
// text that is not a whole number raises the conversion error before anything is sent), with the
// author's CNPJ or CPF. The notes loaded in the component are kept: the component refuses a key
// that is not among them. Resposta is filled as soon as the authority answered; the text of the
// first event result, one field a line, is returned for the message box (empty without a result).
QString ConfirmarOperacao(const QString& Chave, const QString& Lote, const QString& CNPJCPF,
                          TRespostaConsole& Resposta);

// The addressed-notes query with the typed indicators (notes 0 all, 1 without manifest with
// awareness, 2 without manifest without awareness; issuers 0 all, 1 other CNPJ roots). The
// authority withdrew it: the component always raises its withdrawn-service message.
void ConsultarNFeDestinadas(const QString& CNPJ, const QString& IndicadorNFe, const QString& IndicadorEmissor,
                            const QString& UltimoNSU);

// The distribution query: the one document of NSU when it is given, else the documents after
// UltimoNSU. The UF code is converted first (conversion error before anything is sent). Resposta is
// filled as soon as the authority answered; an answer other than 137 or 138 then raises.
void Distribuicao(const QString& UFAutor, const QString& CNPJCPF, const QString& UltimoNSU, const QString& NSU,
                  TRespostaConsole& Resposta);

} // namespace ManifestoNFe
