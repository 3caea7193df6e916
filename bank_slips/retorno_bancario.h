#pragma once
// The rules of the return screen, without widgets: a bank's return file read by the slip
// component for one account, its titles matched to that account's open slip receivables by
// nosso-número code, and the settlement of the paid ones as "Banco Paga".
//
// The file is read only for the account chosen: its bank, and the beneficiary's CNPJ/CPF, branch
// and account as the layout carries them, must be the account's, or it is refused naming what
// differs; a file not whole (cut short, its trailers miscounting its records) is refused whole.
// Only a title whose occurrence means payment (a liquidation) settles its open instalment, with
// the payment date and amount of the file, and only when that date is there and possible and that
// amount is what the instalment's value, discount, fine and interest allow; the others are listed
// with their reason (Pendência) and not settled. Every title of the file left aside is named with
// its reason ("Títulos não baixados"): a payment of an instalment whose note was cancelled names
// the note and the amount to refund to the customer, and books nothing. The settlement is one unit
// of work, and it says how many instalments it settled and names every title it left aside; a
// file that settles nothing never says "sucesso".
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
    // The titles of the file left aside (in memory), one a nosso número: nosso_numero, titulo
    // (the instalment when one was found), ocorrencia (the file's), valor_pagamento (the amount
    // paid, when it is a payment), motivo (why it is not settled).
    zel::db::DataSet* Ignorados;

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
    // Payments in the last file read of instalments whose note was cancelled: to be refunded.
    int Devolucoes() const { return devolucoes_.size(); }

private:
    void criarLista();
    void criarIgnorados();
    // Puts a title of the file among those left aside; Devolver puts it first in the messages.
    void ignorar(const QString& NossoNumero, const QString& Titulo, const QString& Ocorrencia, const QVariant& Recebido,
                 const QString& Motivo, bool Devolver = false);
    // The lines of the messages that name the titles left aside (the refunds first), the rest
    // counted; Extras (named by "Baixar") come before them.
    QString linhasIgnorados(const QStringList& Extras = {}) const;

    TVorqBoleto& boleto_;
    TBoletosReceber rotinas_;
    zel::db::Connection& conexao_;
    bool carregado_ = false;
    int titulos_ = 0;
    int pagos_ = 0;
    int pendentes_ = 0;
    int baixadas_ = 0;
    int ignoradas_ = 0;
    QStringList devolucoes_;   // the message lines of the refunds due
};

} // namespace vorq
