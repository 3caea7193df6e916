#pragma once
// The rules of the return screen, without widgets: a bank's return file read by the slip
// component for one account, its titles matched to that account's open slip receivables by
// nosso-número code, and the settlement of the paid ones as "Banco Paga".
//
// The file is read only for the account chosen: its bank, and the beneficiary's CNPJ/CPF, branch
// and account as the layout carries them, must be the account's, or it is refused naming what
// differs. Only a title whose occurrence means payment (a liquidation) settles its instalment,
// with the payment date and amount of the file, and only when that date is there and possible and
// that amount is what the instalment's value, discount, fine and interest allow; the others are
// listed with their reason (Pendência) and not settled. The settlement is one unit of work, and it
// says how many instalments it settled and how many titles of the file it skipped; a run that
// settles nothing says so instead of reporting success.
#include "bank_slips/boletos_receber.h"
#include "platform/db/dataset.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QVariant>

namespace zel::db { class Connection; }

namespace vorq {

// True for the occurrences that mean the title was paid.
bool OcorrenciaLiquidacao(TVorqTipoOcorrencia Tipo);

class TRetornoBancario : public QObject {
    Q_OBJECT
public:
    TRetornoBancario(TVorqBoleto& Boleto, zel::db::Connection& Conexao, QObject* parent = nullptr);

    // The instalments of the file (in memory): Selecionar, id, nome, historico, emissao,
    // vencimento, numero, valor, crp_nosso_numero, nome_1, data_pagamento, valor_pagamento,
    // status, total_pago, data_paga, ocorrencia (the file's text), pago ("S" when it settles),
    // pendencia (why a paid title is not settled).
    zel::db::DataSet* ContasReceber;

    // Reads the file for the account and lists its titles' open instalments; shows the outcome.
    // False when nothing was read (the list stays as it was).
    bool Carregar(const QString& Arquivo, const QVariant& Conta);
    // Settles the paid instalments of the list in one unit; shows the outcome. The number settled
    // (-1 on failure).
    int Baixar();

    int TitulosArquivo() const { return titulos_; }
    int Baixadas() const { return baixadas_; }
    int Ignoradas() const { return ignoradas_; }
    // Paid titles of the last file read that are not settled (date or amount out of place).
    int Pendentes() const { return pendentes_; }

private:
    void criarLista();

    TVorqBoleto& boleto_;
    TBoletosReceber rotinas_;
    zel::db::Connection& conexao_;
    bool carregado_ = false;
    int titulos_ = 0;
    int pagos_ = 0;
    int pendentes_ = 0;
    int baixadas_ = 0;
    int ignoradas_ = 0;
};

} // namespace vorq
