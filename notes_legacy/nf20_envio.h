#pragma once
// The send of a note of the older model, without a screen: its numbering, the NF-e it becomes
// (signed, sent under a new batch number, consulted), the stored XML, the postings to stock and
// finance, the paper note, the DANFE actions and the cancellation. The send form and the batch
// dialog drive it; tests run it against the local tax-authority stand-in.
//
// The note is marked sent, and its stock and finance posted, only when the authority authorised
// it (100 or 150); any other outcome leaves it in error with its number given back.
#include "nfe_model/textos_evento.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>

class TDM_NF_20;
namespace zel::db {
class DataSet;
}
namespace vorq {
class TVorqNFe;
class TVorqNFeDANFeRL;
} // namespace vorq

// The justification dialog's answer.
struct FCancelamento {
    bool f_retorno = false;
    QString f_motivo;
};

namespace nf20 {

// The shortest justification the cancellation accepts, counted as the event's XML carries it
// (with the writer's default conversion: accents, runs of blanks, ends trimmed).
inline constexpr int MinimoJustificativa = vorq::kMinimoTextoEvento;
// The justification dialog's rule: nothing shorter than MinimoJustificativa characters.
bool JustificativaValida(const QString& texto);
// A note authorised at `autorizacao` may be cancelled until 24 hours later, as the authority
// counts them; an unknown authorisation time is never within the limit.
bool DentroDoPrazoCancelamento(const QDateTime& autorizacao, const QDateTime& agora);

// The authority authorised the note (its protocol's status).
bool StatusAutorizado(int cStat);

// The batch dialog's check of the filtered documents list: the refusal's message, empty when the
// list holds only NF-e that were sent or cancelled.
QString VerificaMultiNotas(const zel::db::DataSet& lista);

class TNF_Envio {
public:
    TNF_Envio(TDM_NF_20& dm, vorq::TVorqNFe& nfe, vorq::TVorqNFeDANFeRL* danfe = nullptr);

    // Opens, for note `id`, the header, items, instalments, party, carrier, trailers and both
    // observation lists.
    void CarregaNota(int id);
    // The panel the form shows: "55" (NF-e) or "1" (paper note): the note's own model once it was
    // sent, cancelled or voided; the parameters' model otherwise.
    QString ModeloPainel() const;

    void ConfiguraComponenteNF();
    // Takes the next number (atomically: no other send gets it) and stores it with the issue
    // data; for an exit note sets each item's CFOP.
    void NumeraNF();
    bool AssinaNF();
    bool EnviaNF();
    bool ConsultaNF();
    static bool GravaXML_db(const QString& chave, const QByteArray& xml, int serie, int numero);
    static QByteArray getXML_db(int numero, int serie);
    // Posts every item that moves stock, in one unit; raises on a failure.
    void BaixaEstoqueNF(const QString& fTipo, const QString& atualizaEstoque);
    // The note's instalments become a financial title's; false (after the message) on a failure.
    bool GeraFinanceiroNF();
    // Writes the stored XML of the note to `arquivo`; false when there is none or it cannot be
    // written.
    static bool SalvarXML(int numero, int serie, const QString& arquivo);

    // "Enviar NF-e" and "Enviar NF M.1".
    void EnviarNFe();
    void EnviarNF1();

    // "Imprimir Danfe", "Salvar Danfe PDF" (into `pasta`; the file written, empty when none),
    // "Salvar XML" (to `arquivo`).
    void ImprimirDanfe();
    QString SalvarDanfePDF(const QString& pasta);
    bool SalvarXMLNota(const QString& arquivo);
    // "Enviar e-mail" to `para`: the stored XML and its DANFE in PDF, the parameters' message text
    // and subject, a copy to the company's address; over TLS with the parameters' server and login.
    // The component's failure raises.
    // Returns what was sent (to whom, with what attached), for the user.
    QString EnviarEmail(const QString& para);
    // The refusal shared by the DANFE, PDF, e-mail and XML actions: a confirmed entry note has no
    // DANFE (message shown, true returned).
    bool SemDanfe() const;

    // "Cancelar": the checks, the justification (asked through `justificativa`), the event sent
    // to the authority and, when it registers it, the note cancelled with its protocol, its
    // instalments cancelled and its stock posted back.
    void CancelaNF(const std::function<FCancelamento()>& justificativa);

    // Loads the stored XML of every (numero, serie) into the component.
    void CarregarXMLs(const QList<QPair<int, int>>& numeroSerie);
    // The batch dialog on the documents list: "Salvar todos XML's" (each note's XML as its key +
    // ".xml" in `pasta`; the number written), "Imprimir todos DANFE's", "Salvar todos PDF's".
    int SalvarTodosXML(const zel::db::DataSet& lista, const QString& pasta);
    void ImprimirTodos(const zel::db::DataSet& lista);
    void SalvarTodosPDF(const zel::db::DataSet& lista, const QString& pasta);

    TDM_NF_20& dm() { return FDm; }
    vorq::TVorqNFe& componente() { return FNFe; }

    // The error dialog (text of a component failure); by default an "Erro" box.
    std::function<void(const QString&)> MostrarErro;
    // The paper-note print of a sent note (by id); unset: the note is numbered, marked and
    // posted but not printed.
    std::function<void(int id)> ImprimirNF1;
    // Now, for the cancellation window.
    std::function<QDateTime()> Agora = [] { return QDateTime::currentDateTime(); };

private:
    void erro(const QString& texto);
    // A failed build, send or query: status "2" and the number given back.
    void MarcaErro(const QString& mensagem);
    // The header's operation flag, upper-cased ("" when the header lacks it).
    QString flag(const char* nome) const;
    int idNota() const;
    // A new send batch (the inserted nf_lote row's id).
    int NovoLote();
    void LancaEstoque(bool estorno);

    TDM_NF_20& FDm;
    vorq::TVorqNFe& FNFe;
    vorq::TVorqNFeDANFeRL* FDANFE;
};

} // namespace nf20
