#pragma once
// Rules of the older sales registrations, kept apart from their screens so that they run without
// one: the payment conditions' field and due-date checks, the commission split, the credit
// analysis and the statements of the older searches (typed text always bound).
#include "app/config/pesquisa_sql.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace zel::comercial::legado {

// "#,##0.00" and the like in the Brazilian format.
QString FormatarNumero(double valor, int casas);
// Text typed in a number box ("1.234,5", "12,5", "12.5" after the "." key became ",").
double LerNumeroDigitado(const QString& texto);

// --- payment conditions -----------------------------------------------------------------------
// Check made when a field of the condition or of a due-date line is left; empty when accepted.
// campo is the column (DESCRICAO, QTDE_DUP, DIVISAO, FLAG_IPI, FLAG_ICMS, FLAG_ICMS_ST,
// COD_VENCTO, TEXTO, PERCENTUAL); the TEXTO check also reads the header's IPI and ICMS treatment.
QString ChecarCampoCondicao(const QString& campo, const QString& valor, const QString& flagIpi = {},
                            const QString& flagIcms = {});
// The due-date lines as a whole, when the condition is finished; empty when accepted.
QString ChecarVencimentos(int qtdeLinhas, int qtdeDup, const QString& divisao,
                          const QList<double>& percentuais);
// "Sim"/"Não" of Saturday and Sunday for a new condition, from the general parameter.
QString FlagFimDeSemanaNovaCondicao();

// --- commission split ---------------------------------------------------------------------------
struct LinhaComissao {
    int representante = 0;
    double percentual = 0;
};
double ValorComissao(double percentual, double base);
// "BASE: 1.000,00  5,00%  VALOR: 50,00"
QString CabecalhoComissao(double base, double percentual, double valor);
// Empty when the split may be closed: its percentages add up to the item's (both rounded to two
// places) and the principal representative is among its rows.
QString ChecarDivisaoComissao(const QList<LinhaComissao>& linhas, double percentualItem,
                              int repPrincipal, const QString& descRepPrincipal);

// --- credit analysis ----------------------------------------------------------------------------
enum class FaixaPagamento { Nenhuma, DentroVencimento, Ate10Dias, Mais10Dias };
// Which punctuality bucket a receivable instalment falls in (days counted by calendar date).
FaixaPagamento ClassificarPagamento(const QString& status, const QDate& vencimento,
                                    const QDate& emissao, const QDateTime& dataPaga);

struct AnaliseCredito {
    double limite = 0;
    QDate dataCredito;
    QString responsavel;
    double aVencer = 0, vencidos = 0, docsReceber = 0, disponivel = 0;
    int emitidos = 0;
    double valorEmitidos = 0;
    int quantidade[3] = {0, 0, 0};   // within the due date, up to 10 days, more than 10 days
    double valor[3] = {0, 0, 0};
    double atrasoPonderado = 0, peso = 0;

    QString percentual(int faixa) const;   // "#,##0.00" of the issued value, "0,00" without issues
    QString mediaAtraso() const;           // "#0" days
    bool limiteAzul() const { return disponivel >= 0; }
};
// The customer's position on the given day from its receivable titles.
AnaliseCredito CalcularAnaliseCredito(int cliente, const QDate& hoje);

// --- searches -------------------------------------------------------------------------------------
ConfigPesquisa PesquisaVendedores();
ConfigPesquisa PesquisaCondicoesPagamento();
ConfigPesquisa PesquisaCodigosBloqueio();
ConfigPesquisa PesquisaEmbalagens();
// Price tables by start date ("Data inicial", from that date on) or all of them.
SqlPesquisa PesquisaTabelasPreco(bool porData, const QDate& dataInicio);

// The older order search.
struct FiltroPedidoLegado {
    int codEstab = 0;
    QString bloqueio = QStringLiteral("Todos");           // "Todos", "Bloqueados", "Não bloqueados"
    QString situacao = QStringLiteral("Pedidos em aberto");
    QString opcao = QStringLiteral("Cliente");            // "Cliente", "R.G./I.E.", ...
    QString texto;                                        // customer code or the typed text
    QDate data;
};
// Throws ErroConversao for a number option whose text is not a whole number.
SqlPesquisa MontarPesquisaPedidos(const FiltroPedidoLegado& f);

} // namespace zel::comercial::legado
