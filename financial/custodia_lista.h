#pragma once
// The custody list ("Títulos Descontados"): receivable instalments in custody ("20" open, "23"
// paid) under their accounts, with what is still to be received and what was received, and the
// settlement of ticked instalments: "Pagar" (the bank paid: "23", total_pago = valor, paid now)
// or "Reembolsar" (the title comes back: "Reembolso", open again).
#include "platform/text/moeda.h"

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <QVector>

namespace zel::financeiro {

struct FiltroCustodia {
    bool custodiaAberta = true, custodiaPaga = false;   // the status list's two entries
    bool tipoDocumento = false;
    int tipoDocumentoId = 0;
    bool cliente = false;
    int clienteId = 0;
    bool conta = false;
    int contaId = 0;
    bool vendedor = false;
    int vendedorId = 0;
    bool emissao = false;
    QString emissao1, emissao2;
    bool vencimento = true;
    QString vencimento1, vencimento2;
};

struct ConsultaCustodia {
    bool ok = false;
    QString mensagem;
    QString condContas;     // party, status, document type, account, seller, issue, due date
    QString condParcelas;   // status, due date, account
    QVariantMap parametros;
};
ConsultaCustodia MontarFiltroCustodia(const FiltroCustodia& f);

struct TTreeDataCustodia {
    QString F_ID, F_TipoConta, F_Status, F_Conta, F_ReceberDe, F_Valor_Apagar, F_Valor_Pago, F_Saldo,
        F_Vencimento, F_DataPaga, F_Bordero, F_Data_Custodia, F_Numero, F_Fonte;
    int idParcela = 0;
};
struct NoCustodia {
    TTreeDataCustodia raiz;
    QVector<TTreeDataCustodia> filhos;
};
struct ListaCustodia {
    QVector<NoCustodia> nos;
    zel::texto::Moeda aReceber, recebido;
    QString totais;
};
ListaCustodia CarregarCustodia(const ConsultaCustodia& c, const QDate& hoje = QDate::currentDate());
// "Total a Receber R$ ...        Total Recebido R$ ...      Saldo R$ ..."
QString TotaisCustodia(zel::texto::Moeda aReceber, zel::texto::Moeda recebido);

// The settlement dialog's rows: the account's instalments that pass the list's instalment
// conditions, only those in open custody ("20"), in number order.
struct ParcelaCustodia {
    int id = 0;
    QString documento, status, numero;
    QDate vencimento;
    double valor = 0;
    bool vencida = false;   // due today or earlier
};
QVector<ParcelaCustodia> ParcelasEmCustodia(int idConta, const ConsultaCustodia& c, const QDate& hoje = QDate::currentDate());

// Settles the given instalments, all or none (one unit of work). An instalment no longer in open
// custody is not touched and its id is returned in naoAlteradas.
void PagarCustodia(const QVector<int>& ids, QVector<int>* naoAlteradas = nullptr);
void ReembolsarCustodia(const QVector<int>& ids, QVector<int>* naoAlteradas = nullptr);

} // namespace zel::financeiro
