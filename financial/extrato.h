#pragma once
// The account statement: the checks of its filter and its rows, read from r_extrato1 (the
// account's movements of the range, the balance before it in saldo_i and the running balance).
#include <QDate>
#include <QString>
#include <QVector>

namespace zel::financeiro {

struct ConsultaExtrato {
    bool ok = false;
    QString mensagem;   // empty with ok false: both dates empty, nothing to do
    QDate data1, data2;
    int contaId = 0;
};
// contaId 0: no account chosen.
ConsultaExtrato MontarFiltroExtrato(const QString& de, const QString& ate, int contaId);

struct LinhaExtrato {
    qint64 id = 0;
    QDate data;
    QString numero_banco;
    double debito = 0, credito = 0, saldo_i = 0, saldo = 0;
};
QVector<LinhaExtrato> CarregarExtrato(const ConsultaExtrato& c);

} // namespace zel::financeiro
