#pragma once
// Rows of the payables and receivables trees: an account row and its instalment rows, their kind
// (F_Fonte, which decides the colours), the account's status and document-type summary, and the
// totals label under the tree.
#include "financial/lista_filtro.h"
#include "platform/text/moeda.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

namespace zel::financeiro {

// The class of a stored instalment status (exact, case-sensitive match).
enum class ClasseStatus { Aberta, Paga, Inativa, CustodiaAberta, CustodiaPaga, Nenhuma };
ClasseStatus ClasseDoStatus(const QString& status);

// Row kinds.
namespace fonte {
inline const QString Conta = QStringLiteral("1");
inline const QString Vencida = QStringLiteral("2");
inline const QString Parcela = QStringLiteral("3");
inline const QString ContaVencida = QStringLiteral("4");
inline const QString Inativa = QStringLiteral("5");
inline const QString ContaVenceHoje = QStringLiteral("6");
inline const QString VenceHoje = QStringLiteral("7");
}

// How a row of a kind is painted.
struct Pintura {
    bool linhaInteira = false;   // the whole row filled
    bool celulaStatus = false;   // only the "Status" cell filled
    bool textoCinza = false;     // text in the grey-text colour
    quint32 cor = 0;             // CorRGB of the fill
    bool negrito = false;
};
Pintura PinturaDe(const QString& F_Fonte);

struct TTreeData {
    QString F_ID, F_Tipo, F_Status, F_TipoConta, F_ReceberDe, F_Vendedor, F_Valor_Apagar,
        F_Valor_Pago, F_Saldo, F_Vencimento, F_DataPaga, F_Frequencia, F_Numero, F_Fonte, F_obs,
        F_Centro_Custo;
};

struct ContaLinha {
    int id = 0;
    QString numero, nomeCliFor, historico, centroCusto;
    // Filled when the account has exactly one instalment (any status).
    bool unica = false;
    QDate vencimento;
    QDateTime dataPaga;
    double valor = 0, totalPago = 0;
};

struct ParcelaLinha {
    int idConta = 0;
    int numero = 0;
    QString numeroAss, documento, obs, status, nomeRepasse;
    QDate vencimento;
    QDateTime dataPaga;
    double valor = 0, totalPago = 0;
    int idContaMultiplo = 0;
};

struct NoConta {
    TTreeData conta;
    QVector<TTreeData> parcelas;
};

// At most two distinct names joined by ", "; a third distinct one is written "Outros", later ones
// are left out.
QString ResumoTiposDocumento(const QStringList& nomes);

// Builds the tree in the order rows come: an account, its instalments, then Concluir.
class MontadorLista {
public:
    MontadorLista(TipoConta t, QDate hoje) : tipo_(t), hoje_(hoje) {}
    void Conta(const ContaLinha& c);
    void Parcela(const ParcelaLinha& p);
    void Concluir();

    const QVector<NoConta>& nos() const { return nos_; }
    texto::Moeda totalAberto() const { return aberto_; }
    texto::Moeda totalPago() const { return pago_; }
    QString TotaisLabel() const;

private:
    TipoConta tipo_;
    QDate hoje_;
    QVector<NoConta> nos_;
    QStringList docs_;
    QString ultimaClasse_;
    texto::Moeda aberto_, pago_;
};

QString TotaisLabel(TipoConta t, texto::Moeda aberto, texto::Moeda pago);

} // namespace zel::financeiro
