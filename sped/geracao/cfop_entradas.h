#pragma once
// The EFD guide admits on an entry (IND_OPER 0) only CFOPs beginning with 1, 2 or 3: the month's
// authorised entries whose items carry an exit CFOP (5, 6 or 7), which C170 and C190 would write,
// are named so the generation refuses them before the file is taken.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <stdexcept>

// One line per item: "Nota 000000123, série 1, de 05/03/2026 (Fornecedor Ltda), item 1: CFOP 5102";
// Notas, when given, gets their NFE_IDs.
QStringList EntradasComCFOPDeSaida(const QDate& DataInicial, const QDate& DataFinal, QList<int>* Notas = nullptr);
// The refusal naming those items.
QString MsgEntradasComCFOPDeSaida(const QStringList& Itens);

// That refusal as the generation raises it, with the notes it names, so the screen can offer to
// take their items to the CFOP correspondence.
class RecusaEntradasComCFOPDeSaida : public std::invalid_argument {
public:
    RecusaEntradasComCFOPDeSaida(const QStringList& Itens, const QList<int>& Notas)
        : std::invalid_argument(MsgEntradasComCFOPDeSaida(Itens).toStdString()), Notas(Notas)
    {
    }
    QList<int> Notas;
};
