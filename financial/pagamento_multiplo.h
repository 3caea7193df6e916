#pragma once
// Multiple payment and receipt of one account's open instalments: the totals that must balance
// (fixed point, four places), the checks of each way with their messages, and the writes. Each
// save runs as one unit of work: a failure part-way leaves every instalment as it was. Only
// instalments still open in the account are closed, so a request saved twice (a second window,
// or "save" again after an error) changes nothing the second time.
#include "financial/lista_filtro.h"
#include "platform/text/moeda.h"

#include <QDateTime>
#include <QString>
#include <QVector>
#include <functional>
#include <stdexcept>

namespace zel::financeiro {

enum class FormaPagamento { Multiplo, Caixa, Banco, Renegociacao };

// An amount typed or shown in the Brazilian format, thousands points allowed; 0 when it is not a
// number.
texto::Moeda ValorDigitado(const QString& texto);

// A ticked instalment of VTT_Parcelas.
struct ParcelaMarcada {
    int id = 0;
    QString valor;       // F_Valor_Apagar, money format
    QString juros;       // F_Juros as typed
    QString descontos;   // F_Descontos as typed
};

// A node of VTT_Novo.
struct NovaParcela {
    QString numero;
    QString vencimento;   // "dd/mm/yyyy"
    QString valor;        // as typed
    int idDocumento = 0;
    bool caixa = false;   // paid on the spot in cash
};

// A receivable title picked to be handed over (payables only).
struct TituloRepasse {
    int idParcela = 0;
    QString valor, juros, descontos;
};

struct Totais {
    texto::Moeda selecionado, novas, caixa, terceiros;
    bool confere() const { return selecionado == novas + terceiros; }
};
Totais ConferirTotais(const QVector<ParcelaMarcada>& marcadas, const QVector<NovaParcela>& novas,
                      const QVector<TituloRepasse>& titulos);

// The status an instalment takes when closed by the way ("Aberta"/"Reembolso"); any other status
// stays as it is.
QString NovoStatus(FormaPagamento forma, const QString& atual);

struct DadosBanco {
    QString numero;
    int idConta = -1;
    int idDocumento = -1;
};

// The checks of each way; an empty text when the save may go on, else the message to show.
QString ValidarMultiplos(TipoConta t, const QVector<ParcelaMarcada>& marcadas,
                         const QVector<NovaParcela>& novas, const QVector<TituloRepasse>& titulos);
QString ValidarCaixa(const QVector<ParcelaMarcada>& marcadas);
QString ValidarBanco(const QVector<ParcelaMarcada>& marcadas, const DadosBanco& banco);
QString ValidarRenegociacao(const QVector<ParcelaMarcada>& marcadas, const QVector<NovaParcela>& novas,
                            const QVector<TituloRepasse>& titulos);

struct PedidoQuitacao {
    TipoConta tipo = TipoConta::Pagar;
    FormaPagamento forma = FormaPagamento::Caixa;
    int idConta = 0;   // the account whose instalments are settled
    QVector<ParcelaMarcada> marcadas;   // in tree order
    QVector<NovaParcela> novas;         // multiple payment and renegotiation
    QVector<TituloRepasse> titulos;     // payable multiple payment only
    DadosBanco banco;                   // bank only
    QDateTime agora = QDateTime::currentDateTime();
};

struct ResultadoQuitacao {
    int naoEncontradas = 0;   // ticked instalments no longer open in this account (cash and bank)
    int titulosIgnorados = 0; // picked titles no longer open
    // The link went while the COMMIT was on its way, and the unit's mark shows it was stored.
    bool gravadaAposQueda = false;
};

// A save refused before anything was stored: the text says why (ticked instalments no longer
// open in the account).
class QuitacaoRecusada : public std::runtime_error {
public:
    explicit QuitacaoRecusada(const QString& texto) : std::runtime_error(texto.toStdString()) {}
};

// Writes the settlement as one unit of work: closed instalments, new instalments, handed-over
// titles. Only ticked instalments still open ("Aberta", "Reembolso") in this account are closed:
// none of them open raises QuitacaoRecusada; in the multiple and renegotiation ways, which
// replace the ticked instalments by new ones, any of them no longer open does too (new
// instalments for the whole amount would stand beside what was already paid). Raises on a
// database failure, with nothing stored; after a lost link it finds out whether the unit was
// stored (runUnitConfirmada). passo, when given, is called after each row written (tests use it
// to break the session part-way).
ResultadoQuitacao Quitar(const PedidoQuitacao& p, const std::function<void(int)>& passo = {});

// The window's save: checks the way's rules (a failed check shows its message and writes
// nothing), writes, and tells of instalments that could not be changed, of a refusal, and of a
// lost link what became of the save. True when written.
bool SalvarQuitacao(const PedidoQuitacao& p);

} // namespace zel::financeiro
