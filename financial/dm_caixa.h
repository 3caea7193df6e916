#pragma once
// TDM_Caixa, the financial data module: the dataset chains over the account headers
// (contas_pagar_receber) and their instalments (contas_pagar_receber_parcelas), the lookup lists,
// the withdrawal/deposit and custody headers, the statement calls and the work tables shared by
// the entry and settlement screens; plus the account writes that must be all or nothing (the
// entry's save, reversal, value edit), each one unit of work on the shared connection.
#include "financial/gerador_parcelas.h"
#include "platform/db/dataset.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>

class TDM_Caixa : public QObject {
    Q_OBJECT
public:
    explicit TDM_Caixa(QObject* parent = nullptr);
    ~TDM_Caixa() override;

    // Chains named as the screens use them (the SQL_/DSP_/DS_ parts are the DataSet itself).
    // Each written one applies a post at once and reopens with its current parameters.
    zel::db::DataSet* CDS_Conta_PagarReceber;             // one header, parameter id
    zel::db::DataSet* CDS_Contas_PagarReceber_Parcelas;   // one account's instalments but "extorno", parameter id
    zel::db::DataSet* CDS_GetSetParcela;                  // one instalment, parameter id
    zel::db::DataSet* CDS_Documentos;
    zel::db::DataSet* CDS_Conta;
    zel::db::DataSet* CDS_Conta_Lkp;                      // accounts that issue bank slips
    zel::db::DataSet* CDS_ListaCat_CentroCusto;
    zel::db::DataSet* CDS_Lista_CentroCusto;              // filtered by the current category
    zel::db::DataSet* CDS_Filtro_Contas_SaqueDepositoCustodia;
    zel::db::DataSet* CDS_SaqueDepositoCustodia_Parcelas; // parameter id, reversed ones included
    zel::db::DataSet* CDS_UpdateSaqueDeposito;            // parameter id
    zel::db::DataSet* CDS_UpdateCustodia;                 // parameter id
    zel::db::DataSet* CDS_Extrato;                        // parameters data1, data2, id
    zel::db::DataSet* CDS_Extorno_Parcelas;               // parameter id, reversed ones included
    zel::db::DataSet* CDS_Faturamento;
    zel::db::DataSet* CDS_Faturamento_Parcelas;
    // In-memory work tables.
    zel::db::DataSet* CDS_Temp_Parcelas;
    zel::db::DataSet* CDS_Tmp_Multiplos;
    zel::db::DataSet* CDS_Tmp_Itens_SaqueDeposito;

    // Forwards to TDM_Bd::Conecta.
    bool Conecta(bool valor, bool msg);

    // Reopens a chain with its id parameter.
    static void AbrirPorId(zel::db::DataSet* ds, const QVariant& id);

    // The insert marker written into tmp: a random number, the date "ddmmyyyy" and the time
    // "hhmmsszzz", plus a random tail so two sessions never share one.
    static QString GerarMarcador();
    // Inserts the header being edited in CDS_Conta_PagarReceber (insert state) with the marker,
    // inside the caller's unit; returns its id read back as the session's LAST_INSERT_ID (the
    // row this session inserted, whatever others insert meanwhile) and clears the marker to a
    // blank. The chain is reopened on that id.
    int InserirContaComMarcador();
    // "SELECT MAX(id) ... WHERE tmp=:tmp", for the callers that only know the marker.
    static int GetIdPorMarcador(const QString& marcador);
    static void LimparMarcador(int id);

    // The number offered for a new account: one above the greatest whole number among the
    // accounts of that kind ("10" after "9"; numbers with other characters are not counted) or
    // above the last number the kind's counter gave, whichever is greater; "1" when there is none.
    // Only a preview: see numeroOferecido.
    static QString NumeroProposto(TipoConta tipo);
    // Takes the next number of the kind inside the caller's unit of work: the kind's counter row
    // (IDENTIFICADOR) moved past the greatest whole number stored, in one statement that holds
    // the row until the unit ends.
    static QString ProximoNumero(TipoConta tipo, zel::db::Connection& c);
    // The number the entry form offered for the header being inserted (empty: none). When the
    // header still holds it at the save, GravarConta takes the number from ProximoNumero instead,
    // so two users saving at once get different numbers; a number typed over it is kept.
    QString numeroOferecido;

    // Fills CDS_Temp_Parcelas with the generated instalments (emptied first).
    void PreencherTempParcelas(const std::vector<ParcelaGerada>& parcelas);

    // The entry's save (GravarConta): the header being inserted with tipo "Despesa"/"Receita" and
    // one instalment per work-table row with the status given, all in one unit of work; nothing
    // is stored when any of it fails. "Paga"/"Banco Paga": total_pago = valor and data_paga = now;
    // "Banco Paga" also the account, bank number and payment document. Returns the account id.
    int GravarConta(TipoConta tipo, const QString& status, int idConta = 0,
                    const QString& numeroBanco = QString(), int idDocumentoPg = 0);

    // Reversal of accounts and instalments. True when any instalment of the account has status "30".
    static bool ContaExtornada(int idConta);
    // Whole account: every instalment "30" (server procedure ca_extorno), one unit of work.
    static void ExtornarConta(int idConta);
    // One instalment, by its id (several of an account may share a number after a
    // renegotiation): status "extorno".
    static void ExtornarParcela(int idParcela);
    // Rewrites valor of one instalment, by its id; nothing else changes.
    static void EditarValorParcela(int idParcela, double valor);

    // Called after each instalment the save posted, with its row index (tests drop the session
    // there to show the save is all or nothing).
    static std::function<void(int)>& AposGravarParcela();
};

TDM_Caixa& DM_Caixa();
void DestruirDM_Caixa();
