#pragma once
// The rules of the remittance screens, without widgets: the open slip receivables a new
// remittance may take (ticked in memory), the remittance list, generating a new remittance and
// writing the file of an existing one again.
//
// A remittance and its file stand or fall together. A new remittance is one unit of work: its
// number (the account's counter), the remittance row, its items, the instalments' marks, the file
// (always created new, never through an existing name) and the file's name on the remittance.
// The file is written last inside the unit and removed again when the unit is not stored, so a
// file that cannot be written stores and marks nothing, and a file is never left that no
// remittance names (or the user is told which one to delete). Writing the file of a remittance
// again works the same way. Messages go through Dialogs; the routines return whether the work was
// done.
#include "bank_slips/boletos_receber.h"
#include "platform/db/dataset.h"

#include <QDate>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace zel::db { class Connection; }

namespace vorq {

class TRemessaBancaria : public QObject {
    Q_OBJECT
public:
    TRemessaBancaria(TVorqBoleto& Boleto, zel::db::Connection& Conexao, QObject* parent = nullptr);

    enum TPeriodo { pTodos, pEmissao, pVencimento };

    // Open receivables that bear a slip with a nosso número and are in no remittance yet, and the
    // slips of cancelled notes still registered at the bank whose account's layout carries the
    // write-off: Selecionar ("S"/"N", in memory), id, nome, historico, emissao, vencimento, numero,
    // valor, crp_nosso_numero, nome_1 (the account), instrucao ("Registrar" or "Baixar").
    zel::db::DataSet* ContasReceber;
    // Remittances with the account's name: RMS_ID, RMS_DATA, RMS_NUMERO, RMS_CNT_ID, nome.
    zel::db::DataSet* Remessas;

    // Reopens the receivables of an account (null: every account) in a period.
    void Filtrar(const QVariant& Conta, TPeriodo Periodo, const QDate& De, const QDate& Ate);
    // Ticks the current row, or unticks it.
    void Marcar();
    // The ticked instalment ids, in list order.
    QStringList Selecionados() const;
    // The ticked instalments to be written off.
    QSet<int> BaixasSelecionadas() const;

    // A new remittance of the ticked instalments for the account; shows the outcome with the
    // file's name, which the remittance keeps. The slips ticked for "Baixar" go with the write-off
    // instruction (their items marked so) and keep the remittance number that registered them. A title whose slip could not be printed refuses the
    // whole remittance (nothing stored, the title named); where the layout has no place for the
    // fine the slips print, the user is asked first. Returns the remittance number (0 when nothing was
    // generated). The list is filtered again after it.
    int Gerar(const QVariant& Conta);
    // The remittance written last by Gerar or GerarNovamente (the file's name).
    QString ArquivoGerado() const { return arquivo_; }

    // The remittance list: number (0: any) and, when PorData, the creation dates.
    void FiltrarRemessas(int Numero, bool PorData, const QDate& Inicial, const QDate& Final);
    // Writes the file of the selected remittance again, after asking when it already has one
    // (naming it); shows the outcome with the new file's name.
    bool GerarNovamente();

private:
    // Where a unit with a file stands, for the message of its failure.
    enum class Etapa { Remessa, Arquivo, Registro };

    // Inside the unit: fills the slips, creates the file and records its name on remittance
    // Remessa (RMS_ID).
    void escreverArquivo(const QStringList& Ids, int Conta, int Numero, int Remessa, const QSet<int>& Baixas);
    // Runs Corpo (which calls escreverArquivo) as one unit of work whose outcome is known even when
    // the link goes at its commit; the files of runs that were not stored are removed. False when
    // nothing was stored (the user was told, with what became of the file); SemGravar is the
    // sentence that says what stays as it was.
    bool gravarComArquivo(const std::function<void()>& Corpo, const QString& SemGravar);
    // The message followed by the line naming the file just written.
    QString comArquivo(const QString& Mensagem) const;
    // The remittance's items for the instalments, in their order, with ids drawn from the
    // GEN_REMESSA_ITEM sequence, those of Baixas marked as write-offs; inside the caller's unit.
    void inserirItens(int Remessa, const QList<int>& Parcelas, const QSet<int>& Baixas);
    // Where the account's slips print a fine that the bank's layout has no place for, or that its
    // field cannot carry as printed (whole reais), names the ticked titles (with both fines) and
    // asks whether to go on; true to go on.
    bool multaSemCampoConfirmada();

    TBoletosReceber rotinas_;
    zel::db::Connection& conexao_;
    QString arquivo_;
    QStringList escritos_;   // every file the unit's runs wrote, the last run's last
    Etapa etapa_ = Etapa::Remessa;
    qsizetype titulos_ = 0;   // how many titles the file being written holds
    QVariant conta_;
    TPeriodo periodo_ = pTodos;
    QDate de_, ate_;
};

} // namespace vorq
