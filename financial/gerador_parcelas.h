#pragma once
// The instalment generator of the payable and receivable entry: a total split into a count of
// instalments, due dates stepped by the chosen frequency. Widget-free, so the rules run in tests.
#include <QDate>
#include <QString>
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

// Checks the inputs in the screen's order and generates; the last instalment takes the rounding
// difference so the instalments add up to the total.
ResultadoGerador GerarParcelas(const EntradaGerador& e);

// The next due date after d for the frequency code ("fm": one calendar month, the day clamped to
// the month's end; "fuuv": the same date; the others a fixed number of days).
QDate ProximoVencimento(const QDate& d, const QString& codigoFrequencia);

// The per-instalment value shown beside the count: total / count to 2 places, 0 on any failure.
double ValorPorParcela(const QString& total, const QString& numeroParcelas);
