/*
 * Turns the selection panel into SQL conditions, loads receivable accounts with their instalments
 * as a two-level tree, keeps the ticked instalments in memory and writes them into a custody
 * batch. MontarFiltroSelecao produces two condition strings over one parameter map, and
 * CarregarSelecao uses one for the accounts and the other for the instalments under each account.
 * Ticked rows are copied as text, so the total is parsed again from that text on each call.
 * SalvarCustodia must pass validation before GravarCustodia touches the database, and neither of
 * them changes the buffer of picked titles.
 */
#include "financial/selecao_titulos.h"

#include "app/core/sistema_global.h"
#include "app/formatacao.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"

namespace zel::financeiro {

using db::Query;
using texto::Moeda;

// Sets F_Retorno to true only after all the checks pass. A refusal returns at once with mensagem
// filled and the two condition strings not yet assembled, though parametros may already hold
// values from earlier checks.
TFiltro_SQL MontarFiltroSelecao(SelecaoModo modo, const PainelSelecao& f)
{
    TFiltro_SQL r;
    auto falha = [&](const char* msg) {
        r.mensagem = QString::fromUtf8(msg);
        return r;
    };
    QVariantMap& par = r.parametros;
    // The parentheses keep the OR together once other conditions are joined to it. Custody leaves
    // "Reembolso" out, in line with GravarCustodia, which accepts only "Aberta".
    const QString cStatus = modo == SelecaoModo::Custodia
        ? QStringLiteral("( p.status='Aberta' )")
        : QStringLiteral("( p.status='Aberta' or p.status='Reembolso' )");
    QString cDoc, cCli, cVend, cEm, cVe;
    if (!CondicaoPorId(f.tipoDocumento, f.tipoDocumentoId, "p.id_documento=:tdoc", "tdoc", cDoc, par))
        return falha("Selecione um Tipo de Documento para filtrar");
    if (f.cliente) {
        // A ticked box without a chosen id is refused rather than ignored, otherwise the list
        // would show every party while the panel claims a filter.
        if (f.clienteId <= 0)
            return falha(modo == SelecaoModo::Custodia ? "Selecione um Fornecedor para filtrar"
                                                       : "Selecione um Cliente para filtrar");
        cCli = QStringLiteral("a.id_cli_for=:cli");
        par.insert("cli", f.clienteId);
    }
    if (!CondicaoPorId(f.vendedor, f.vendedorId, "a.id_vendedor=:vend", "vend", cVend, par))
        return falha("Selecione uma Vendedor para filtrar");
    if (f.emissao && !EntreDatas(f.emissaoDe, f.emissaoAte, QStringLiteral("a.emissao"), QStringLiteral("em"), cEm, par))
        return falha("Data de emissão é invadida");
    if (f.vencimento) {
        if (!EntreDatas(f.vencimentoDe, f.vencimentoAte, QStringLiteral("p.vencimento"), QStringLiteral("ve"), cVe, par))
            return falha("Data do vencimento é invadida");
        cVe = u'(' + cVe + u')';
    }
    // The account query joins a and p, so it can take every condition. The instalment query reads
    // only p, so conditions on a.id_cli_for, a.id_vendedor and a.emissao must stay out of the
    // second string or that SQL would fail.
    r.F_sql_filtro = JuntarCondicoes({cCli, cStatus, cDoc, cVend, cEm, cVe});
    r.F_sql_filtro_parcela = JuntarCondicoes({cStatus, cVe, cDoc});
    r.F_Retorno = true;
    return r;
}

// Runs one query for the accounts and then one per account for its instalments, both in a fixed
// order. The date hoje decides what counts as overdue and is a parameter so that a caller can set
// it.
QVector<NoSelecao> CarregarSelecao(SelecaoModo modo, const TFiltro_SQL& f, const QDate& hoje)
{
    QVector<NoSelecao> nos;
    // DISTINCT is needed because the join gives one row per matching instalment: an account with
    // three matching instalments would otherwise appear three times in the tree.
    const QString sqlContas = QStringLiteral(
        "SELECT DISTINCT a.id, a.numero, "
        "(SELECT c.nome FROM clientes_fornecedores_colaboradores c WHERE c.id=a.id_cli_for) AS nome_cli_for, "
        "(SELECT d.nome FROM documentos d WHERE d.id=a.id_documento) AS tipo_doc "
        "FROM contas_pagar_receber a JOIN contas_pagar_receber_parcelas p ON p.id_contas_pagar_receber=a.id "
        "WHERE a.tipo='receita' AND ") + f.F_sql_filtro + QStringLiteral(" ORDER BY a.id");
    // The instalment conditions are repeated here, so an account shows just the instalments that
    // match the filter and not its whole plan.
    const QString sqlParcelas = QStringLiteral(
        "SELECT p.id, p.id_contas_pagar_receber, p.numero, p.vencimento, p.valor, p.status, "
        "(SELECT k.nome FROM conta k WHERE k.id=p.id_conta) AS nome_conta, "
        "(SELECT d.nome FROM documentos d WHERE d.id=p.id_documento) AS nome_doc "
        "FROM contas_pagar_receber_parcelas p WHERE p.id_contas_pagar_receber=:id_contas_pagar_receber AND ")
        + f.F_sql_filtro_parcela + QStringLiteral(" ORDER BY p.numero");
    Query contas(sqlContas);
    contas.bindAll(ParametrosDe(sqlContas, f.parametros));
    contas.exec();
    // Both queries share one parameter map, but this SQL does not name values such as cli or vend,
    // so it gets its own set. The account id is not in the filter and is bound again on each pass.
    const QVariantMap parP = ParametrosDe(sqlParcelas, f.parametros);
    while (contas.next()) {
        NoSelecao no;
        no.conta.F_Fonte = fonte::Conta;
        no.conta.F_ID = contas.value("id").toString();
        no.conta.F_Numero = contas.value("numero").toString();
        no.conta.F_ReceberDe = contas.value("nome_cli_for").toString();
        bool vencida = false;
        Query p(sqlParcelas);
        p.bindAll(parP);
        p.bind("id_contas_pagar_receber", contas.value("id"));
        p.exec();
        while (p.next()) {
            TTreeDataSelecao d;
            d.F_ID = p.value("id").toString();
            d.F_Doc = p.value("nome_doc").toString();
            d.F_Valor_Apagar = FloatToMoeda(p.value("valor").toDouble());
            const QDate venc = p.value("vencimento").toDate();
            d.F_Vencimento = venc.toString(QStringLiteral("dd/MM/yyyy"));
            d.F_Numero = p.value("numero").toString();
            const QString st = p.value("status").toString();
            d.F_Status = TSistema_Global::GetST_Label(st);
            // The due day itself already counts as overdue: with hoje on 10 May, an open
            // instalment due 10 May is marked and one due 11 May is not. The test uses the stored
            // status, since F_Status holds the label by now. A missing due date is never overdue.
            if (ClasseDoStatus(st) == ClasseStatus::Aberta && venc.isValid() && venc <= hoje) {
                d.F_Fonte = fonte::Vencida;
                no.conta.F_Fonte = fonte::ContaVencida;
                vencida = true;
            } else {
                d.F_Fonte = fonte::Parcela;
            }
            no.parcelas.push_back(d);
        }
        // One overdue instalment is enough to mark the whole account. In custody mode an account
        // without one keeps an empty status.
        if (vencida)
            no.conta.F_Status = QStringLiteral("Vencida");
        else if (modo == SelecaoModo::Repasse && !no.parcelas.isEmpty())
            no.conta.F_Status = QStringLiteral("Aberta");
        nos.push_back(no);
    }
    return nos;
}

// Ticking an instalment that is already in the buffer adds nothing, and clearing one that is
// absent does nothing, so repeated tick events cannot count a title twice. Interest and discount
// start empty on a new entry.
void SelecaoTitulos::Marcar(const TTreeDataSelecao& parcela, const TTreeDataSelecao& conta, bool marcado)
{
    const int id = parcela.F_ID.toInt();
    int achado = -1;
    for (int i = 0; i < itens_.size(); ++i)
        if (itens_[i].id_parcela == id)
            achado = i;
    if (marcado && achado < 0) {
        ItemSelecionado it;
        it.id_parcela = id;
        // The tree holds the amount as display text, so it goes through RetirarPontos before being
        // stored for Total to parse.
        it.valor = RetirarPontos(parcela.F_Valor_Apagar);
        it.vencimento = parcela.F_Vencimento;
        it.status = parcela.F_Status;
        it.numero = parcela.F_Numero;
        it.documento = parcela.F_Doc;
        it.nome_cliente = conta.F_ReceberDe;
        itens_.push_back(it);
    } else if (!marcado && achado >= 0) {
        itens_.removeAt(achado);
    }
}

// An index outside the buffer, such as -1 for no row, is ignored.
void SelecaoTitulos::Remover(int indice)
{
    if (indice >= 0 && indice < itens_.size())
        itens_.removeAt(indice);
}

Moeda SelecaoTitulos::Total() const
{
    Moeda t;
    // Each title counts as value plus juros minus descontos: 100,00 with 5,00 and 2,50 adds
    // 102,50.
    for (const auto& i : itens_)
        t += ValorDigitado(i.valor) + ValorDigitado(i.juros) - ValorDigitado(i.descontos);
    return t;
}

QString SelecaoTitulos::TotalTexto() const
{
    // Starts from four decimals and cuts the trailing zeros: "150,5000" becomes "150,5", and
    // "200,0000" becomes "200" once the comma goes too. The check for a comma protects whole
    // numbers, since "100" would otherwise shrink to "1".
    QString s = Total().Texto(4, false);
    if (s.contains(u',')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u','))
            s.chop(1);
    }
    // A tiny negative total can round to "-0", which ValidarCustodia would not recognise as zero.
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

QVector<TituloRepasse> SelecaoTitulos::Titulos() const
{
    QVector<TituloRepasse> r;
    for (const auto& i : itens_)
        r.push_back({i.id_parcela, i.valor, i.juros, i.descontos});
    return r;
}

// Zero is recognised by the exact text "0", so totalTexto has to be in the form TotalTexto gives;
// "0,00" would not match. All the missing fields are gathered into one message instead of stopping
// at the first.
QString ValidarCustodia(const QString& totalTexto, const QString& bordero, int idConta, const SelecaoTitulos& s)
{
    QString faltam;
    if (totalTexto.trimmed() == QLatin1String("0"))
        faltam += QStringLiteral("Total, ");
    if (bordero.isEmpty())
        faltam += QStringLiteral("Borderô, ");
    if (idConta < 0)
        faltam += QStringLiteral("Conta, ");
    if (s.itens().isEmpty())
        faltam += QStringLiteral("Parcelas");
    if (faltam.isEmpty())
        return {};
    return QStringLiteral("Campos (") + faltam + QStringLiteral(") devem estar preenchidos antes de salvar!");
}

QStringList GravarCustodia(const SelecaoTitulos& s, const QString& bordero, int idConta, const QDateTime& agora)
{
    QStringList foraDoBordero;
    db::runUnit(db::Connection::shared(), [&] {
        foraDoBordero.clear();   // the unit may run again
        for (const ItemSelecionado& i : s.itens()) {
            if (i.id_parcela <= 0)
                continue;
            // Read under a row lock: a title settled, reversed or put into another batch since it
            // was picked keeps its account, batch and dates (a payment through a bank would
            // otherwise move to this batch's account in the statement and the day balance).
            Query q(QStringLiteral("SELECT p.status, p.numero, a.numero AS numero_conta "
                                   "FROM contas_pagar_receber_parcelas p "
                                   "LEFT JOIN contas_pagar_receber a ON a.id = p.id_contas_pagar_receber "
                                   "WHERE p.id = :id FOR UPDATE"));
            q.bind("id", i.id_parcela);
            q.exec();
            // With no row to read, the number kept from the tick is the only name available, so
            // this entry lacks the account number.
            if (!q.next()) {
                foraDoBordero << i.numero;
                continue;
            }
            // A title that is no longer open is noted and passed over without ending the unit, so
            // the remaining titles still go into the batch.
            if (q.value("status").toString() != QLatin1String("Aberta")) {
                foraDoBordero << q.value("numero_conta").toString() + QStringLiteral(" / ") + q.value("numero").toString();
                continue;
            }
            // Every title of the batch gets the same agora, account and batch text. Status '20' is
            // StatusParcela::CustodiaAberta, and the WHERE clause repeats the status test made on
            // the locked row.
            Query::execute(
                QStringLiteral("UPDATE contas_pagar_receber_parcelas SET status='20', data_custodia=:agora, "
                               "id_conta=:conta, bordero=:bordero WHERE id=:id AND status='Aberta'"),
                {{"agora", agora}, {"conta", idConta}, {"bordero", bordero}, {"id", i.id_parcela}});
        }
    });
    return foraDoBordero;
}

// A failed validation shows its message and returns false before anything is written.
bool SalvarCustodia(const SelecaoTitulos& s, const QString& totalTexto, const QString& bordero, int idConta)
{
    const QString erro = ValidarCustodia(totalTexto, bordero, idConta, s);
    if (!erro.isEmpty()) {
        ui::Dialogs::instance().warning(erro);
        return false;
    }
    const QStringList fora = GravarCustodia(s, bordero, idConta);
    if (fora.isEmpty())
        return true;
    // With three titles picked and one left out, the warning names that one and the result is
    // true; with all three left out it is false.
    const bool algumGravado = fora.size() < s.itens().size();
    ui::Dialogs::instance().warning(
        QStringLiteral("Os títulos a seguir não estão mais em aberto e ficaram fora do borderô: ")
        + fora.join(QStringLiteral(", ")) + QLatin1Char('.'));
    // Nothing written: the dialog stays open with the selection to be reviewed.
    return algumGravado;
}

} // namespace zel::financeiro
