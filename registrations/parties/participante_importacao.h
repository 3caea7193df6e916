#pragma once
// A party or carrier started from an imported NF-e document: the new row prefilled from the
// document's issuer, recipient, pickup and delivery places or carrier, and the catalogue lookups
// that turn the document's IBGE codes and names into city and country ids. The dialogs that let
// the user complete and save the row are in forms/frm_participante_importacao.h.
#include "app/util_conversores.h"
#include "nfe_model/nfe.h"

#include <QString>

namespace zel::db {
class DataSet;
}

namespace participantes {

// cidades.id of an IBGE code; -1 when none.
int GetCidade(const QString& CodigoIbge);
// cidades.id of a city name in a state (both compared as given, in capitals); -1 when none.
int GetCodigoCidade(const QString& NomeCidade, const QString& UF);
// pais.id of an IBGE code; -1 when none.
int GetPais(const QString& CodigoIbge);

// The document's postal code as stored: eight digits, leading zeros kept; empty when it has none.
QString CepDocumento(int CEP);

// The party's "Indicador da IE" (PRT_INDICADO_IE) for a registration written in a document that
// carries no indicator of its own: an IE gives 1 (taxpayer), "ISENTO" 2 (exempt), none 9 (not a
// taxpayer), as the recipient's indicator means.
int IndicadorIEDoDocumento(const QString& IE);

// Fill the row being appended (ds in insert). A text of the document longer than its column is
// refused (std::runtime_error "O campo nro do emitente tem 61 caracteres, acima do limite de 60
// caracteres."), never cut.
// A supplier from the issuer: "Física" for an 11-digit document, else "Jurídica"; address 1; the
// legal name (xNome) as "empresa", the trade name (xFant, else xNome) as "nome"; the IE indicator
// from the IE.
void PrepararFornecedor(zel::db::DataSet& ds, const TEmit& Emit);
// A customer from the recipient: address 1, and 2 / 3 from the pickup / delivery places when they
// carry a document.
void PrepararCliente(zel::db::DataSet& ds, const TDest& Dest, const TRetirada& Retirada, const TEntrega& Entrega);
// A carrier: the document as it comes (digits), names, address, city by name and state, Brazil.
void PrepararTransportadora(zel::db::DataSet& ds, const TTransporta& Transportadora);

} // namespace participantes
