#pragma once
// Transfers between bank accounts and the cash (table transferencia): the entry's checks, its
// save, and the list's filter. Either side may be the cash (caixa_* 'S', no account on that
// side). Transfers are only created; there is no edit or delete.
#include <QDate>
#include <QString>
#include <QVariantMap>
#include <QVector>

namespace zel::financeiro {

struct TransferenciaEntrada {
    QDate data;
    QString numero, historico, valor;   // as typed
    int idDebito = 0, idCredito = 0;    // 0: none chosen
    bool caixaDebito = false, caixaCredito = false;
    QString contabilDebito, contabilCredito;
};

// The names of the missing or wrong fields in the order the entry lists them ("Data, ",
// "Número,", "Historico, ", "Valor, ", "Contas, ", "Caixa transferir para caixa, ",
// "Conta Débito, ", "Conta Crédito, "), empty when the transfer may be saved. Either way the
// account of a side marked cash is cleared.
QString ValidarTransferencia(TransferenciaEntrada& t);
// "Campos (" + faltando + ") devem estar preenchidos antes de salvar!"
QString MensagemCampos(const QString& faltando);

// Stores a valid transfer (one unit of work); returns its id. Throws on a database error or when
// the value or number is not a number.
int GravarTransferencia(const TransferenciaEntrada& t);

// The list's filter panel.
struct FiltroTransferencia {
    QString tipo = QStringLiteral("Todos");   // "Credito", "Debito", "Todos"; empty: none chosen
    bool conta = false;
    int contaId = 0;                           // 0: nothing chosen
    bool numero = false;
    QString numeroTexto;
    bool data = true;
    QString de, ate;
};

struct ConsultaTransferencia {
    bool ok = false;
    QString mensagem;
    QString sql;
    QVariantMap parametros;
};
ConsultaTransferencia MontarFiltroTransferencia(const FiltroTransferencia& f);

// TTreeData of the list.
struct LinhaTransferencia {
    QString F_DATA, F_NUMERO, F_HISTORICO, F_VALOR, F_CONTADEB, F_CONTABILDEB, F_CONTACRED, F_CONTABILCRED, F_ID;
    qint64 centavos = 0;   // F_VALOR in cents, for totals
};
QVector<LinhaTransferencia> CarregarTransferencias(const ConsultaTransferencia& c);

} // namespace zel::financeiro
