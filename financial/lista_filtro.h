#pragma once
// The payables and receivables lists' filters: the status and "Tipo" choices of each kind, the
// checks of the filter panels with their messages, and the conditions on accounts (a) and
// instalments (p). The two lists are one implementation told apart by TipoConta. Every typed or
// chosen value goes to the server as a bound parameter; the condition text holds only names fixed
// here.
#include "financial/gerador_parcelas.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QVector>

namespace zel::financeiro {

// The kind of the area (payable or receivable), shared with the entry form.
using TipoConta = ::TipoConta;

struct OpcaoFiltro {
    QString label;   // what the list shows
    QString codigo;  // what is stored
};

// The status drop-down of each list, in its order.
const QVector<OpcaoFiltro>& StatusFiltro(TipoConta t);
// The "Tipo" boxes: payables "Despesa", "Ativo/Passivo", "Compra"; receivables "Venda", "Ativo/Passivo".
const QVector<OpcaoFiltro>& TiposPlanoContas(TipoConta t);
// Statuses ticked when the list opens: "Aberta" and "Reembolso".
QStringList StatusIniciais();

// "dd/mm/yyyy" as typed; null when it is not a date.
QDate LerData(const QString& texto);
// "<coluna> between :<p>1 and :<p>2" with both typed dates bound; false, and nothing set, when
// either is not a date.
bool EntreDatas(const QString& de, const QString& ate, const QString& coluna, const QString& p, QString& condicao,
                QVariantMap& par);
// A ticked filter panel on a chosen id: the condition (a fixed text naming :<p>) with the id bound.
// False when the panel is ticked with nothing chosen, so the caller shows the panel's message; an
// unticked panel sets nothing.
bool CondicaoPorId(bool marcado, int id, const char* condicao, const char* p, QString& cond, QVariantMap& par);
// The chart-of-accounts panel: the category, and with a chosen item both the category and the item,
// bound as :cat and :item. False when it is ticked with no category.
bool CondicaoPlanoContas(bool marcado, int categoriaId, int itemId, QString& cond, QVariantMap& par);
// The non-empty conditions joined with " and ".
QString JuntarCondicoes(const QStringList& condicoes);

// The filter panels as the user left them (a panel's condition applies only while it is expanded).
struct PainelFiltro {
    QStringList status;   // stored codes of the ticked entries
    bool tipoDocumento = false;
    int tipoDocumentoId = 0;   // 0: nothing selected
    bool obs = false;
    QString obsTexto;
    bool cliFor = false;
    int cliForId = 0;
    bool planoContas = false;   // payables only
    int categoriaId = -1;
    int itemId = -1;
    bool vendedor = false;
    int vendedorId = 0;
    bool tipo = false;
    QStringList tipos;   // stored values of the ticked boxes
    bool emissao = false;
    QString emissaoDe, emissaoAte;
    bool vencimento = false;
    QString vencimentoDe, vencimentoAte;
};

// TFiltro_SQLPagar / TFiltro_SQLReceber: conditions joined with " and ", and their parameters
// (one map for both, names unique).
struct TFiltro_SQL {
    bool F_Retorno = false;
    QString mensagem;              // the check that failed
    QString F_sql_filtro;          // accounts and instalments
    QString F_sql_filtro_parcela;  // instalments only
    QVariantMap parametros;
};

TFiltro_SQL MontarFiltro(TipoConta t, const PainelFiltro& f);

// The account list: distinct accounts of the kind with the filter's instalments, with the party
// and seller names, the chart-of-accounts item name and, when the account has exactly one
// instalment (any status), that instalment's due date, payment date, amount and amount paid.
QString SqlContas(TipoConta t, const TFiltro_SQL& f);
// One account's instalments (parameter :id) under the instalment condition, by number, with the
// account and document names and the party a handed-over title went to or came from.
QString SqlParcelas(TipoConta t, const TFiltro_SQL& f);

// The parameters of map that the statement names (":name"), so one map serves both statements.
QVariantMap ParametrosDe(const QString& sql, const QVariantMap& parametros);

// A "contains" pattern for LIKE ... ESCAPE '\\': the typed %, _ and \ match only themselves.
QString PadraoContem(const QString& texto);

} // namespace zel::financeiro
