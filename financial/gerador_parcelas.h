#pragma once
// The instalment generator of the payable and receivable entry: a total split into a count of
// instalments, due dates stepped by the chosen frequency. Widget-free, so the rules run in tests.
#include "platform/text/moeda.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

enum class TipoConta { Pagar, Receber };

// "Despesa" / "Receita", the header's stored tipo.
QString TipoContaTexto(TipoConta t);

struct EntradaGerador {
    TipoConta tipo = TipoConta::Pagar;
    QString total;            // as typed, Brazilian format ("1.234,56"; "R$" allowed)
    QString numeroParcelas;   // as typed
    int frequencia = -1;      // index in FrequenciaCodigo (app/formatacao.h); -1: none chosen
    QDate primeiroVencimento; // invalid: not a date
    QString numeroInicial = QStringLiteral("1");
    int idDocumento = -1;     // chosen document type; <= 0: none
    QString nomeDocumento;
    // Receivables of a fiscal note whose document issues a bank slip need a slip account.
    bool contaDeNota = false;
    bool documentoBoleto = false;
    int idContaBoleto = -1;
};

struct ParcelaGerada {
    int numero = 0;
    QDate vencimento;
    double valor = 0;
    int idDocumento = 0;
    QString nomeDocumento;
    int idConta = 0;      // receivables with a bank slip: the slip account
    bool boleto = false;
};

struct ResultadoGerador {
    QString erro;   // the message to show; empty when the instalments were generated
    std::vector<ParcelaGerada> parcelas;
    bool ok() const { return erro.isEmpty(); }
};

// An amount as typed in a money box ("1.234,56", "R$ 14,545"): read once and rounded once to the
// cent, half away from zero, so 14,545 is 14,55 whatever is done with it next. Empty when the text
// is not an amount.
std::optional<zel::texto::Moeda> LerValorDigitado(const QString& texto);

// The one split of a total into instalments, for every screen that splits one (the payable and
// receivable entry, and through it a note's "Gerar Financeiro"; the older notes' "Fatura"): each
// instalment a whole number of cents and at least R$ 0,01, all of them adding up to the total
// exactly. Each gets the total's cents divided by the count, and the cents left over go one each
// to the last instalments (R$ 100,00 in 3: 33,33 + 33,33 + 33,34; R$ 1,00 in 36: 8 x 0,02 and
// 28 x 0,03). A total with a fraction of a cent is taken at the cent first.
struct DivisaoParcelas {
    std::vector<zel::texto::Moeda> valores; // in instalment order; empty when refused
    QString erro;                           // the message to show; empty when split
    bool ok() const { return erro.isEmpty(); }
};
// Refused: a total not above zero, a count below one, and a count that would leave an instalment
// under one cent (the message names the largest count the total allows).
DivisaoParcelas DividirEmParcelas(zel::texto::Moeda total, int quantidade);

// Checks the inputs in the screen's order and generates the instalments DividirEmParcelas gives.
ResultadoGerador GerarParcelas(const EntradaGerador& e);

// The next due date after d for the frequency code ("fm": one calendar month, the day clamped to
// the month's end; "fuuv": the same date; the others a fixed number of days).
QDate ProximoVencimento(const QDate& d, const QString& codigoFrequencia);

// The per-instalment value shown beside the count: total (at the cent) / count to 2 places, 0 on
// any failure, a count the total cannot be split into included.
double ValorPorParcela(const QString& total, const QString& numeroParcelas);
