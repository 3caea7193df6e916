#pragma once
// Import of NF-e documents (a supplier's or the company's own, read back from its file) into the
// note tables: the header with its seals and processes, the items with their import declarations,
// exports and medicine batches, and the referenced documents; the lookups and the supplier product
// ties the import runs around it; and the import run itself, one transaction for every document.
//
// The writers begin no transaction: they run in the import's unit on the shared connection and a
// failure reaches the caller, which rolls every document back.
#include "app/util_conversores.h"
#include "fiscal/cfop_correspondencia.h"
#include "nfe_model/nfe.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

namespace zel::db {
class DataSet;
}

namespace zel::fiscal {

class CFOPsDoDocumento;

// --- writers ---------------------------------------------------------------------------------
// The header row (open, imported), then seals, items, processes and references; the new NFE_ID.
// CodigoTransportadora -1: no carrier.
// CFOPs: what the items share, when the caller read it already (else read here).
int InserirNF(const TNFe& NFe, int CodigoCFOP, int CodigoParticipante, int CodigoTransportadora,
              TTipoEmissaoNF TipoEmissaoNF, const CFOPsDoDocumento* CFOPs = nullptr);
// One seal row. Transacao true: a unit of its own (warning and SilentAbort on failure); false:
// the caller's, a failure raises "Não foi possível criar um Lacre. Motivo: ...".
void InserirNFLacre(int CodigoNF, const QString& Lacre, bool Transacao);
void InserirProcesso(const TInfAdic& InfAdic, int CodigoNF);
void InserirNFItens(const TNFe& NFe, int CodigoNFe, TTipoEmissaoNF TipoEmissaoNF,
                    const CFOPsDoDocumento* CFOPs = nullptr);
// A declaration's or addition's text longer than its column is refused naming the field and the item
// (see tamanhos_textos_nota.h).
void InserirDIAdicao(const TProd& Prod, int CodigoItemNF);
void InserirExportacao(const TProd& Prod, int CodigoItemNF);
void InserirReferenciaNF(const TNFe& NFe, int CodigoNF);
// PNF_IMPORTACAO_ITEM, "00" without a row or value.
QString GetTipoItem();

// --- lookups (a query of their own; -1 / false / empty when nothing matches) -------------------
// A stored note with that number, model and series (as numbers) whose participant has the CNPJ
// or the CPF; both sides compared by their digits.
int GetNotaFiscalExiste(int Numero, int Modelo, int Serie, const QString& CNPJ, const QString& CPF);
// The participant whose CNPJ or CPF is one of the texts, by digits; failures raise
// "Não foi possível selecionar o participante. Motivo: ...".
int GetParticipanteCNPJCPF(const QString& CNPJ, const QString& CPF);
int GetPossuiTransportadora(const QString& CNPJCPF);
int GetProdutoFornecedor(const QString& CodigoProdutoFornecedor, int CodigoFornecedor);
int GetProdutoCodigoInterno(const QString& CodigoInterno);
int GetCFOPDePara(int CFOPDe);
// A note of that number, model, series and direction whose participant's CNPJ or CPF has the
// digits of CNPJ or CPF (punctuated or not on either side).
bool NotaFiscalExiste(int Numero, int Modelo, int Serie, int TipoNF, const QString& CNPJ, const QString& CPF);
bool GetNotaFiscalExistente(const QString& Chave);
QString GetParticipanteUF(int CodigoParticipante);
// Stores one supplier product tie (nothing when it already points to the product). Transacao as
// for InserirNFLacre; the failure text "Não foi possível vincular o produto [...] ao
// fornecedor(participante). Motivo: ...".
void AtualizarProdutoServicoFornecedor(int CodigoProduto, const QString& CodigoInternoProduto, int CodigoParticipante,
                                       bool Transacao);
// The same for many ties (supplier's code, product) at once: read together under a lock, and the new
// and changed ones written in one statement; a code given twice ties the later product. The failure
// text names the codes ("[A, B]").
void AtualizarProdutosServicoFornecedor(const QList<QPair<QString, int>>& Lacos, int CodigoParticipante,
                                        bool Transacao);

// --- the relation list ---------------------------------------------------------------------------
// Empties the list and appends one record per item of the document, proposing the supplier's tie
// or the own product of the same code.
void PreencherItensImportar(const TNFe& NFe, int CodigoParticipante, zel::db::DataSet& Lista);
// "Gravar" of the relation dialog: checks each record in turn, the first failing one showing its
// error and answering false with no tie stored; then stores every record's tie in one unit. Asked
// by ImportarNFe for its last document, it leaves the ties to the import's unit (ImportarNFe stores
// them on their own when it stops or fails, so they are kept as "Gravar" left them).
bool GravarRelacionamento(zel::db::DataSet& Lista, int CodigoParticipante);

// --- the import run ------------------------------------------------------------------------------
// The company's side of a document: the issuer's or the recipient's CNPJ is the company's.
TTipoEmissaoNF TipoEmissaoDocumento(const TNFe& NFe, const QString& CNPJEmpresa);
// Characters 4 to 47 of a 47-character infNFe.ID; empty otherwise.
QString ChaveDocumento(const TNFe& NFe);

// The screens the run opens; a missing one means the run stops quietly.
struct TelasImportacao {
    // The party creation from the document (registrations); the new PRT_ID (SilentAbort when the
    // user does not register it).
    std::function<int(const TNFe&, TTipoEmissaoNF)> InserirParticipante;
    // The carrier creation; its codigo or -1.
    std::function<int(const TTransporta&)> InserirTransportadora;
    // The relation dialog over the list for the participant; true when the user saved.
    std::function<bool(zel::db::DataSet& Lista, int CodigoParticipante)> Relacionar;
    // The registration of the buyer's CFOP for a supplier's CFOP ("CFOP De" given; its stored
    // correspondence, when it has one that may not be applied, to be corrected); missing: the
    // clerk is not offered to register one.
    std::function<void(int CFOPDe)> CadastrarCorrespondenciaCFOP;
    // Told the NFE_IDs of the notes once they are stored.
    std::function<void(const QList<int>& Notas)> NotasGravadas;
};

// The exit CFOPs (beginning with 5, 6 or 7) of the supplier's documents' items that have no
// correspondence that may be applied (none, or a stored one that may not: it is named), each with
// the items that carry it ("NF-e 000000123, item 1"), in CFOP order. Only documents from a supplier
// to the company (CNPJEmpresa) count. Lidas: correspondences the caller read just before; a CFOP
// not there is asked.
QList<CFOPSemCorrespondencia> CFOPsSemCorrespondencia(const QList<const TNFe*>& Documentos, const QString& CNPJEmpresa,
                                                     const QHash<int, CorrespondenciaCFOP>* Lidas = nullptr);
// Names those CFOPs to the clerk, who registers them (Telas.CadastrarCorrespondenciaCFOP, when
// given), goes on with the supplier's CFOP on the items, or stops. False: stop. Lidas as above, for
// the first look only (after a registration they are read again).
bool ConferirCorrespondenciasCFOP(const QList<const TNFe*>& Documentos, const TelasImportacao& Telas,
                                  const QString& CNPJEmpresa, const QHash<int, CorrespondenciaCFOP>* Lidas = nullptr);

// Imports the documents: the supplier's CFOPs without a correspondence named to the clerk (who
// registers them, goes on with the supplier's CFOP or stops), participants, carriers and relations,
// the duplicate check, the question, then every document (and the last one's ties) in one
// transaction. Answers the numbers imported; empty when the run stopped (refusals and failures
// were shown).
QStringList ImportarNFe(const QList<const TNFe*>& Documentos, const TelasImportacao& Telas);
QStringList ImportarNFe(const QList<TNFe>& Documentos, const TelasImportacao& Telas);
// The same with the company's CNPJ as the caller read it (for the file's check) just before.
QStringList ImportarNFe(const QList<const TNFe*>& Documentos, const TelasImportacao& Telas, const QString& CNPJEmpresa);

} // namespace zel::fiscal
