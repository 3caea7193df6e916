#pragma once
// The console's operations that ask the authority about a note without changing it there,
// complete a stored XML with its authorisation, resend a stored XML or check a file locally.
// All work on the fiscal data module's NF-e component; the component's failures reach the caller.
#include "nfe_console/envio_nfe.h"

#include <QString>

namespace ConsultasNFe {

// Loads the NF-e (or nfeProc) file as it is, into the plain loaders' own list (emptied first,
// TDMFiscal::NotasSemConferencia): for the checks of a file ("Validar XML", "Validar Assinatura"),
// which keep and send nothing. The component's own list is not touched.
void CarregarArquivo(const QString& Arquivo, bool GerarNFe = false);

// For every road that keeps, sends, prints or mails what it loads: the component's collection is
// emptied and each note of the file must pass the door (shape, signature, signer) and any protocol
// it carries must be its own (TNotasFiscais::CarregarVerificado). Otherwise nothing is loaded and
// zel::console::ERecusaDocumento raises: why, the signer's certificate as far as it was read, and
// the file.
void CarregarArquivoVerificado(const QString& Arquivo);

// The key of the first loaded note (characters 4 to 47 of its Id).
QString ChaveCarregada();

// False, after the warning that shows both keys, when the loaded note is not the console's note.
bool ConfereChave(const QString& ChaveSistema);

// Queries the protocol of the loaded notes (attaching it to them) and passes the answer to note
// Identificador (the console's text, converted after the query). Resposta is filled before the note is updated.
void ConsultarCarregado(const QString& Identificador, TRespostaConsole& Resposta);

// Queries the key and passes the answer to note Identificador.
void ConsultarChave(const QString& Identificador, const QString& Chave, TRespostaConsole& Resposta);

// Queries a batch receipt; the database is not touched.
TRespostaConsole ConsultarRecibo(const QString& Recibo);

// The name the completed file is written under: "-nfe.xml" (any case) becomes "-procNfe.xml";
// a name without it is kept.
QString NomeArquivoProc(const QString& Arquivo);

// Queries the protocol of the loaded note; the protocol number is returned (empty without one).
QString ConsultarProtocoloCarregado(TRespostaConsole& Resposta);

// Writes the first loaded note, with what it carries, under Arquivo.
void GravarCarregado(const QString& Arquivo);

// Regenerates the loaded notes' XML from their objects and sends them as batch 1; the database
// is not touched. The caller prints the confirmed notes' DANFE once it has the answer.
TRespostaConsole EnviarCarregado();

// The settings the schema check works with: errors without their complete text and the alert
// format "Campo:%DESCRICAO% - %MSG%". They stay until the console's settings are applied again.
void PrepararValidacao();

// Schema validation of the notes CarregarArquivo read; the lines for "Dados" come back in Dados.
// True when the notes are valid.
bool ValidarCarregado(QStringList& Dados);

// "Validar Assinatura": the file through the door as the roads that keep a note take it, into the
// plain loaders' list (the component's own is not touched). Empty when it holds; otherwise the
// clerk's message of why not (ERecusaDocumento's words, concluding that the signature is not valid).
QString VerificarAssinaturaArquivo(const QString& Arquivo);

} // namespace ConsultasNFe
