#pragma once
// Tdtmxml: the inbound-document tool's data module. Its own NF-e component (apart from the
// console's) fetches the summaries of the notes addressed to the company by NSU, sends the
// recipient's confirmation for them and finds the complete notes the component saved; the rows
// live in xmlcfg (the tool's settings, one row) and xmlnfe (one row per summary); a document of
// an answer that could not be taken is set aside in xmlrecusado until the clerk takes it again or
// discards it. The timer runs the open form's cycle; with no form open it stays stopped.
#include "nfe_services/danfe/vorq_nfe_danfe_rl.h"
#include "nfe_services/ret_dist_dfe_int.h"
#include "nfe_services/vorq_nfe.h"
#include "platform/db/dataset.h"

#include <QDate>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

class Tdtmxml : public QObject {
    Q_OBJECT
public:
    // pastaBase: the folder under which "Documentos" and "Schemas" live (empty: "Documentos" in
    // the user's data folder, "Schemas" in the program's).
    explicit Tdtmxml(const QString& pastaBase = QString(), QObject* parent = nullptr);
    ~Tdtmxml() override;

    vorq::TVorqNFe VorqNFe1;
    vorq::TVorqNFeDANFeRL VorqNFeDANFeRL1;
    QTimer AutoExec;
    zel::db::DataSet XmlCfg; // the settings row
    zel::db::DataSet XmlDfe; // summaries whose complete note has not been found
    zel::db::DataSet XmlNfe; // downloaded notes
    zel::db::DataSet XmlRecusado; // documents set aside (NSU as the answer writes it, key, reason, date)

    // Opens the settings row (made with its defaults when the table has none) and applies it.
    void AbrirConfiguracao();
    // Posts the row being edited, stores it and applies it again.
    void SalvarConfiguracao();
    // The defaults of a new settings row.
    static void XmlCfgNewRecord(zel::db::DataSet& ds);
    // Applies the settings row to the component and to the timer (which runs only while a form
    // has installed its cycle).
    void SetaConfiguracoes();
    // The certificate password typed on the form: stored enciphered, never shown.
    void GravarSenha(const QString& digitado);

    void Executar(const QString& sql, const QVariantMap& params = {});
    bool Existe(const QString& sql, const QVariantMap& params = {});

    QString GetPathXMLNFe(const QDate& ADataEmissao, const QString& AChaveNFe) const;
    QString GetPathPDFNFe(const QDate& ADataEmissao, const QString& AChaveNFe) const;

    // The cycle of the open form; empty while no form is open (the tick then does nothing).
    void InstalarCiclo(std::function<void()> ciclo);
    void AutoExecTimer();

    // Where the steps report their messages and errors (the form's message list).
    std::function<void(const QString&)> OnMensagem;

    // The three steps of the cycle. A document of the answer that cannot be taken is set aside
    // with its reason and the query goes on past it; a failure of the whole query (the network,
    // the authority's refusal or wait) leaves the next one to ask from the same NSU.
    void ConsultarSefaz();
    void ManifestarNotas();
    void AtualizarLista(); // failures reach the caller
    // The DANFE PDF of one saved note, in the PDF folder's month sub-folder.
    void GerarPDF(const QString& arquivoXML, const QDate& emissao, const QString& chave);
    // PDFs of the listed downloaded notes that have none yet.
    void GerarPDFs();
    // Prints (or previews) the DANFE of the current downloaded row.
    void ImprimirDANFESelecionada(bool preview);
    // Downloaded notes of this month (the list's first look).
    void AbrirBaixados(const QDate& de, const QDate& ate);
    // A number above 0 searches by number, otherwise by emission dates.
    void PesquisarBaixados(int numero, const QDate& de, const QDate& ate);
    void LimparBaseDados();

    // The documents set aside: opened (or read again) on XmlRecusado, and how many there are.
    void AbrirRecusados();
    int QuantidadeRecusados();
    // Reads the document set aside under nsu again (after its cause was mended, e.g. its signer's
    // authority registered): taken as the query takes it and removed from the set aside, or kept
    // with the new reason. True when it was taken.
    bool TentarRecusadoDeNovo(qlonglong nsu);
    // Removes the document set aside under nsu: it is not asked for again.
    void DescartarRecusado(qlonglong nsu);

    QString CNPJCertificado();
    QString PastaDocumentos() const { return FDocumentos; }

private:
    void Mensagem(const QString& texto);
    // The downloaded note of the file into the component, read only once its shape, signature
    // and signer hold, when it is the note of key chave and carries the authority's protocol of
    // that key and of its signature's digest; raises with the reason otherwise.
    void CarregarBaixada(const QString& arquivo, const QString& chave);
    // GerarPDF of the note CarregarBaixada loaded; the component's notes are emptied afterwards,
    // also on failure.
    void GerarPDFCarregada(const QDate& emissao, const QString& chave);
    void ConfigurarComponente();
    // The trusted authorities of the signers as the console's settings name them now.
    void AplicarCAsAssinantes();
    // Books a summary of the distribution under a new id (once per key, never with a broken key;
    // the counter moves for every summary), inside the caller's unit of work.
    void GravarResumo(const vorq::dist::TresNFe& r, qlonglong nsu);
    // Keeps a refused document under its NSU with its reason, inside the caller's unit of work.
    void SepararRecusado(const vorq::dist::TdocZipCollectionItem& d, qlonglong nsu);
    QString FBase, FDocumentos;
    std::function<void()> FCiclo;
    bool FOcupado = false; // the manifest loop is running (it lets the screen work between notes)
};

// The program's one instance, made at first use.
Tdtmxml& dtmxml();
// Replaces the program's instance (tests: a data module on a temporary folder); not owned.
void DefinirDtmxml(Tdtmxml* dm);

namespace zel::nfe_entrada {
// The access key's note number (9 digits from position 26) and series (3 from position 23).
QString NumeroDaChave(const QString& chave);
QString SerieDaChave(const QString& chave);
// IBGE code of a state abbreviation; 0 when unknown.
int CodigoUF(const QString& uf);
} // namespace zel::nfe_entrada
