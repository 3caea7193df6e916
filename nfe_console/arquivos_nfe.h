#pragma once
// The console's outputs of the current note: the DANFE (preview from the tables, print of the
// stored XML, PDF of a chosen file), the signed XML and the TXT files, the note's bank slips and
// the e-mail to the customer; and the NF-e file viewer's tree. All on the fiscal data module's
// components. Checks warn and stop (SilentAbort); the components' failures reach the caller.
#include "nfe_console/montar_nfe.h"

#include <QList>
#include <functional>
#include <QString>
#include <QStringList>

class TNFe;

namespace ArquivosNFe {

// Characters 4 to 47 of a 47-character infNFe Id; empty otherwise.
QString ChaveDoId(const QString& Id);

// Builds note Identificador into the emptied component, signs it, stores and returns in Chave the
// signed key when Chave is blank (a shown key is kept), then validates against the schemas.
void MontarComChave(int Identificador, QString& Chave, const OpcoesMontarNFe& Opcoes);

// "Pré-Visualizar DANFE": the build above, then the DANFE of the loaded notes.
void PrevisualizarDANFE(int Identificador, QString& Chave, const OpcoesMontarNFe& Opcoes);

// "Gerar NFe": the build, the DANFE when the note is in security-form contingency (tpEmis 5),
// then the first note written to its default file, whose full name is returned.
QString GerarNFe(int Identificador, QString& Chave, const OpcoesMontarNFe& Opcoes);

// "Imprimir DANFE" of a stored file: exactly one note whose key is Chave; marked cancelled while
// printing when note Identificador is "C".
void ImprimirDANFE(const QString& Arquivo, int Identificador, const QString& Chave);

// "Gerar PDF": the DANFE PDF of each note of the file (none without a file) into PastaPDF; the
// full names of the files written.
QStringList GerarPDF(const QString& Arquivo, const QString& PastaPDF);

// "Gerar TXT": the batch text must hold digits ("Número do Lote inválido." otherwise); the note
// is found by the typed number among the company's own notes (the imported ones are suppliers'),
// and when that number stands in more than one series, PerguntarSerie asks which (false ends the
// operation quietly). The note is written in the TXT layout to the component's default file
// (returned). A number or series no note has is refused with a warning.
QString GerarTXT(const QString& Numero, const QString& Lote, const std::function<bool(QString& Serie)>& PerguntarSerie);

// The note's open slip instalments (LAN_ID as text) and the cash account of the first (0 none).
QStringList LancamentosBoleto(int Identificador, int& ContaCaixa);

// "Boleto": prints the note's open slips; when it has none, says so and prints nothing.
extern const QString kAvisoSemBoleto;
void ImprimirBoletos(int Identificador, const QString& Numero);

// The note's XML file as the transmission keeps it: the component's NF-e folder for the company,
// the note's model and issue date, then the key (digits only) + "-nfe.xml".
QString ArquivoXMLNota(int Identificador, const QString& Chave);

// "Email": the checks, then the stored XML with its DANFE PDF and the note's slips (one PDF) to
// the participant, copied to its fiscal and financial addresses, through the mail settings of the
// note parameters. The XML is the authorised one kept with the note (XMLAutorizados), else the
// note's file in the NF-e folder (ArquivoXMLNota).
// Returns what was sent (to whom, with what attached), for the user.
QString EnviarEmail(int Identificador, const QString& Chave, const QString& Numero, const QString& PastaPDF);

// --- the file viewer ---------------------------------------------------------------------------
struct TNoArvore {
    QString Texto;
    QList<TNoArvore> Filhos;
};
// Loads an NF-e file (TXT layout or XML) into the viewer's own list (TDMFiscal::NotasSemConferencia,
// emptied first; the component's list is not touched); false when it is neither. The file is read
// through the door first: Conferencia comes back empty when it passed, else why not, for the
// viewer to say above the contents that they were not checked.
bool CarregarArquivoVisualizar(const QString& Arquivo, QString& Conferencia);
// One root per note the viewer loaded, with every group of the document.
QList<TNoArvore> ArvoreNotasCarregadas();
TNoArvore ArvoreNFe(const TNFe& NFe);

} // namespace ArquivosNFe
