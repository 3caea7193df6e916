/*
 * Settles ticked instalments of one account and checks beforehand that the amounts balance.
 * SalvarQuitacao picks the check of the chosen way, shows its message or hands the request to
 * Quitar, and turns the outcome into dialogs. Quitar runs its writes in one unit on the shared
 * connection: first the ticked instalments are closed, then the new ones are inserted, then the
 * receivable titles are handed over. The later steps rely on the first, since they store the
 * numbers of the instalments just closed. Typed amounts pass through ValorDigitado in the checks
 * and the writes alike, so both read a text the same way.
 */
#include "financial/pagamento_multiplo.h"

#include "app/formatacao.h"
#include "platform/db/connection.h"
#include "platform/db/unidade_confirmada.h"
#include "platform/dialogs/dialogs.h"

namespace zel::financeiro {

using db::Query;
using texto::Moeda;

// Text that can't be read gives zero instead of an error, so an empty interest or discount field
// simply adds nothing to a total.
Moeda ValorDigitado(const QString& texto)
{
    const QString limpo = RetirarPontos(texto.trimmed());
    if (auto m = Moeda::DeTexto(limpo))
        return *m;
    return Moeda();
}

// Ticked instalments and titles count as amount plus interest less discount. Ticked 100,00 with
// 5,00 interest and 2,00 discount gives selecionado 103,00; new instalments of 60,00 and 23,00
// with a title of 20,00 give 83,00 + 20,00, so confere() holds.
Totais ConferirTotais(const QVector<ParcelaMarcada>& marcadas, const QVector<NovaParcela>& novas,
                      const QVector<TituloRepasse>& titulos)
{
    Totais t;
    for (const auto& m : marcadas)
        t.selecionado += ValorDigitado(m.valor) + ValorDigitado(m.juros) - ValorDigitado(m.descontos);
    for (const auto& n : novas) {
        t.novas += ValorDigitado(n.valor);
        // caixa is a part of novas, not an amount beside it, which is why confere() leaves it out.
        if (n.caixa)
            t.caixa += ValorDigitado(n.valor);
    }
    for (const auto& r : titulos)
        t.terceiros += ValorDigitado(r.valor) + ValorDigitado(r.juros) - ValorDigitado(r.descontos);
    return t;
}

QString NovoStatus(FormaPagamento forma, const QString& atual)
{
    const bool aberta = atual == QLatin1String("Aberta");
    const bool reembolso = atual == QLatin1String("Reembolso");
    // Other statuses pass through unchanged, so this is no guard against closing an instalment
    // twice; the status condition in Quitar's SELECT is.
    if (!aberta && !reembolso)
        return atual;
    switch (forma) {
    case FormaPagamento::Multiplo: return aberta ? QStringLiteral("9") : QStringLiteral("19");
    case FormaPagamento::Renegociacao: return aberta ? QStringLiteral("12") : QStringLiteral("13");
    case FormaPagamento::Caixa: return aberta ? QStringLiteral("Paga") : QStringLiteral("Reembolso Paga");
    case FormaPagamento::Banco: return aberta ? QStringLiteral("Banco Paga") : QStringLiteral("Banco Reem Paga");
    }
    return atual;
}

QString ValidarMultiplos(TipoConta t, const QVector<ParcelaMarcada>& marcadas,
                         const QVector<NovaParcela>& novas, const QVector<TituloRepasse>& titulos)
{
    if (marcadas.isEmpty())
        return QStringLiteral("Você deve selecionar ao menos uma parcela a Receber!");
    // Titles count only when paying. For a receivable account an empty list goes into the totals
    // as well, matching Quitar, which writes no titles there.
    const bool temTitulos = t == TipoConta::Pagar && !titulos.isEmpty();
    if (!novas.isEmpty() || temTitulos) {
        if (!ConferirTotais(marcadas, novas, t == TipoConta::Pagar ? titulos : QVector<TituloRepasse>{}).confere())
            return QStringLiteral("Total de parcelas a serem quitadas deve ser igual ao total das parcelas novas!");
        return {};
    }
    return t == TipoConta::Pagar
        ? QStringLiteral("Você deve criar ao menos uma nova parcela ou selecionar em contas a receber!")
        : QStringLiteral("Você deve criar ao menos uma nova parcela!");
}

QString ValidarCaixa(const QVector<ParcelaMarcada>& marcadas)
{
    return marcadas.isEmpty() ? QStringLiteral("Selecione ao menos uma parcela a ser paga!") : QString();
}

QString ValidarBanco(const QVector<ParcelaMarcada>& marcadas, const DadosBanco& b)
{
    if (marcadas.isEmpty())
        return QStringLiteral("Selecione ao menos uma parcela a ser renegociado!");
    if (b.numero.isEmpty())
        return QStringLiteral("Preencha o campo numero!");
    // The ids in DadosBanco start at -1, so a choice never made is refused here along with zero.
    if (b.idConta <= 0)
        return QStringLiteral("Selecione uma conta!");
    if (b.idDocumento <= 0)
        return QStringLiteral("Selecione a forma de pagamento!");
    return {};
}

QString ValidarRenegociacao(const QVector<ParcelaMarcada>& marcadas, const QVector<NovaParcela>& novas,
                            const QVector<TituloRepasse>& titulos)
{
    if (marcadas.isEmpty())
        return QStringLiteral("Você deve selecionar ao menos uma parcela a ser Renegociada!");
    if (novas.isEmpty())
        return QStringLiteral("Você deve criar ao menos uma nova parcela");
    if (!ConferirTotais(marcadas, novas, titulos).confere())
        return QStringLiteral("Total de parcelas a serem renegociadas deve ser igual ao total das parcelas novas!");
    return {};
}

namespace {

// Two places, as the instalment columns keep them.
QVariant Dinheiro(Moeda m) { return QString::number(ArredondarCasas(m.ParaDouble(), 2), 'f', 2); }

// Throws instead of returning an invalid date, so a mistyped due date stops Quitar before that
// instalment's INSERT runs.
QDate DataDigitada(const QString& s)
{
    const QDate d = LerData(s);
    if (!d.isValid())
        throw std::invalid_argument(("Data inválida: " + s).toStdString());
    return d;
}

// The numbers of ticked instalments, in tree order ("?" for an id that no longer exists).
QString NumerosDasParcelas(const QVector<int>& ids)
{
    QStringList numeros;
    for (int id : ids) {
        // Looks up by id alone, without account or status, because the ids asked for are those
        // that failed Quitar's condition on both.
        const QVariant n = Query::scalar(QStringLiteral("SELECT numero FROM contas_pagar_receber_parcelas WHERE id=:id"),
                                         {{"id", id}});
        numeros << (n.isValid() && !n.isNull() ? n.toString() : QStringLiteral("?"));
    }
    return numeros.join(QStringLiteral(", "));
}

} // namespace

ResultadoQuitacao Quitar(const PedidoQuitacao& p, const std::function<void(int)>& passo)
{
    ResultadoQuitacao res;
    int escritas = 0;
    // Counts rows, not steps: a handed-over title calls it twice, once for the inserted row and
    // once for the title's own.
    auto escreveu = [&] {
        ++escritas;
        if (passo)
            passo(escritas);
    };
    const bool substitui = p.forma == FormaPagamento::Multiplo || p.forma == FormaPagamento::Renegociacao;
    const db::DesfechoUnidade desfecho = db::runUnitConfirmada(db::Connection::shared(), [&] {
        // Results are cleared inside the body, so counts from an earlier run can't add up if the
        // unit runs it again.
        res = {};
        escritas = 0;
        QStringList fechadas;
        QVector<int> fechadasOutra;   // ticked, no longer open in this account
        for (const ParcelaMarcada& m : p.marcadas) {
            // The row is locked as it is checked, so its status can't change before the UPDATE
            // below. An id of another account finds nothing, and neither does an id ticked twice,
            // since its first pass already changed the status.
            Query q(QStringLiteral("SELECT numero, valor, status FROM contas_pagar_receber_parcelas "
                                   "WHERE id=:id AND id_contas_pagar_receber=:conta "
                                   "AND status IN ('Aberta', 'Reembolso') FOR UPDATE"));
            q.bind("id", m.id).bind("conta", p.idConta);
            q.exec();
            if (!q.next()) {
                ++res.naoEncontradas;
                fechadasOutra << m.id;
                continue;
            }
            // The loop goes on instead of throwing at once, so that the refusal can name every
            // instalment no longer open.
            if (substitui && !fechadasOutra.isEmpty())
                continue;   // refused below: nothing more to write
            // The amount comes from the locked row, not from the screen's text; only interest and
            // discount are taken as typed. A stored 100,00 with 5,00 and 2,00 gives a total_pago
            // of 103,00.
            const Moeda valor = Moeda::DeDouble(q.value("valor").toDouble());
            const Moeda juros = ValorDigitado(m.juros), desconto = ValorDigitado(m.descontos);
            QVariantMap par{{"id", m.id},
                            {"status", NovoStatus(p.forma, q.value("status").toString())},
                            {"juros", Dinheiro(juros)},
                            {"desconto", Dinheiro(desconto)},
                            {"total", Dinheiro(juros + valor - desconto)},
                            {"agora", p.agora}};
            QString sql = QStringLiteral("UPDATE contas_pagar_receber_parcelas SET status=:status, juros=:juros, "
                                         "desconto=:desconto, total_pago=:total, data_paga=:agora");
            // The extra placeholders and their values must be added together; the other ways leave
            // these three columns untouched.
            if (p.forma == FormaPagamento::Banco) {
                sql += QStringLiteral(", numero_banco=:nbanco, id_documento_pg=:docpg, id_conta=:cbanco");
                par.insert("nbanco", p.banco.numero);
                par.insert("docpg", p.banco.idDocumento);
                par.insert("cbanco", p.banco.idConta);
            }
            Query::execute(sql + QStringLiteral(" WHERE id=:id"), par);
            fechadas << q.value("numero").toString();
            escreveu();
        }
        // Without the isEmpty test an empty list would match as 0 == 0 and be refused. Cash and
        // bank go on when only some are missing, and those are counted in naoEncontradas.
        if (!p.marcadas.isEmpty() && fechadasOutra.size() == p.marcadas.size())
            throw QuitacaoRecusada(QStringLiteral(
                "Nenhuma das parcelas selecionadas está mais em aberto nesta conta: o pagamento já foi gravado ou as "
                "parcelas foram alteradas por outro usuário. Nada foi gravado."));
        // Updates may already have run here: with 1, 2 and 3 ticked and 2 no longer open, 1 was
        // closed and 3 skipped. The exception has to leave the body so that the unit undoes the
        // first.
        if (substitui && !fechadasOutra.isEmpty())
            throw QuitacaoRecusada(
                QStringLiteral("As parcelas %1 não estão mais em aberto nesta conta: foram pagas, renegociadas ou "
                               "alteradas por outro usuário. Nada foi gravado; feche e abra a tela para ver as "
                               "parcelas em aberto.")
                    .arg(NumerosDasParcelas(fechadasOutra)));
        // Cash and bank end here. The return leaves only the unit's body; Quitar still goes on to
        // read the outcome.
        if (p.forma != FormaPagamento::Multiplo && p.forma != FormaPagamento::Renegociacao)
            return;
        // Links the new rows to what they replace: closing numbers 1, 2 and 3 stores "1;2;3" in
        // each.
        const QString numeroAss = fechadas.join(u';');
        for (const NovaParcela& n : p.novas) {
            const Moeda valor = ValorDigitado(n.valor);
            // An instalment paid on the spot is inserted already "Paga", with total and date; the
            // others start "Aberta" with both null. A document id of zero or less is stored as
            // null.
            Query::execute(
                QStringLiteral("INSERT INTO contas_pagar_receber_parcelas (id_contas_pagar_receber, numero, vencimento, "
                               "id_documento, valor, numero_ass, total_pago, data_paga, status) "
                               "VALUES (:conta, :numero, :venc, :doc, :valor, :ass, :total, :paga, :status)"),
                {{"conta", p.idConta},
                 {"numero", n.numero.trimmed().toInt()},
                 {"venc", DataDigitada(n.vencimento)},
                 {"doc", n.idDocumento > 0 ? QVariant(n.idDocumento) : QVariant()},
                 {"valor", Dinheiro(valor)},
                 {"ass", numeroAss},
                 {"total", n.caixa ? Dinheiro(valor) : QVariant()},
                 {"paga", n.caixa ? QVariant(p.agora) : QVariant()},
                 {"status", n.caixa ? QStringLiteral("Paga") : QStringLiteral("Aberta")}});
            escreveu();
        }
        if (p.forma != FormaPagamento::Multiplo || p.tipo != TipoConta::Pagar)
            return;
        for (const TituloRepasse& r : p.titulos) {
            // Only a receivable title still open is handed over: one already paid or passed on
            // would pay the supplier twice.
            Query q(QStringLiteral("SELECT p.id, p.numero, p.vencimento, p.id_documento, p.valor, p.status "
                                   "FROM contas_pagar_receber_parcelas p JOIN contas_pagar_receber a "
                                   "ON a.id=p.id_contas_pagar_receber WHERE p.id=:id AND a.tipo='receita' FOR UPDATE"));
            // No account condition here, unlike the ticked instalments: the title belongs to a
            // receivable account, not to p.idConta.
            q.bind("id", r.idParcela);
            q.exec();
            if (r.idParcela <= 0 || !q.next())
                continue;
            const QString status = q.value("status").toString();
            if (status != QLatin1String("Aberta") && status != QLatin1String("Reembolso")) {
                ++res.titulosIgnorados;
                continue;
            }
            const QVariant valor = q.value("valor");
            // id_conta_multiplo points both ways: in this new row it holds the id of the title's
            // instalment, in the title's row below the id of the account being paid.
            Query::execute(
                QStringLiteral("INSERT INTO contas_pagar_receber_parcelas (id_contas_pagar_receber, numero, vencimento, "
                               "id_documento, valor, total_pago, numero_ass, id_conta_multiplo, status, data_paga) "
                               "VALUES (:conta, :numero, :venc, :doc, :valor, :valor, :ass, :titulo, '26', :agora)"),
                {{"conta", p.idConta},
                 {"numero", q.value("numero")},
                 {"venc", q.value("vencimento")},
                 {"doc", q.value("id_documento")},
                 {"valor", valor},
                 {"ass", numeroAss},
                 {"titulo", r.idParcela},
                 {"agora", p.agora}});
            escreveu();
            // Only two statuses get this far, so the second choice stands for "Reembolso".
            Query::execute(QStringLiteral("UPDATE contas_pagar_receber_parcelas SET status=:status, data_paga=:agora, "
                                          "id_conta_multiplo=:conta, total_pago=valor WHERE id=:id"),
                           {{"status", status == QLatin1String("Aberta") ? QStringLiteral("26") : QStringLiteral("10")},
                            {"agora", p.agora},
                            {"conta", p.idConta},
                            {"id", r.idParcela}});
            escreveu();
        }
    });
    res.gravadaAposQueda = desfecho == db::DesfechoUnidade::GravadaAposQueda;
    return res;
}

bool SalvarQuitacao(const PedidoQuitacao& p)
{
    QString erro;
    // Checks run before the database is touched, and an empty erro lets the save go on.
    switch (p.forma) {
    case FormaPagamento::Multiplo: erro = ValidarMultiplos(p.tipo, p.marcadas, p.novas, p.titulos); break;
    case FormaPagamento::Caixa: erro = ValidarCaixa(p.marcadas); break;
    case FormaPagamento::Banco: erro = ValidarBanco(p.marcadas, p.banco); break;
    case FormaPagamento::Renegociacao: erro = ValidarRenegociacao(p.marcadas, p.novas, p.titulos); break;
    }
    auto& dlg = ui::Dialogs::instance();
    if (!erro.isEmpty()) {
        dlg.warning(erro);
        return false;
    }
    ResultadoQuitacao r;
    try {
        r = Quitar(p);
    } catch (const QuitacaoRecusada& e) {
        // fromUtf8 matches the toStdString in QuitacaoRecusada, which keeps the accents of the
        // message.
        dlg.warning(QString::fromUtf8(e.what()));
        return false;
    } catch (const db::DesfechoIncerto&) {
        // Unlike the lost link below, the outcome is unknown here, so the user is told to look
        // before saving again.
        dlg.error(QStringLiteral("A conexão com o banco de dados caiu durante a gravação e não foi possível saber se o "
                                 "pagamento foi gravado. Confira as parcelas da conta antes de salvar novamente."));
        return false;
    } catch (const db::DbError& e) {
        // Only a lost connection becomes a message; any other database error goes on to the
        // caller.
        if (!db::ehConexaoPerdida(e.code()))
            throw;
        dlg.error(QStringLiteral("A conexão com o banco de dados caiu e o pagamento não foi gravado. "
                                 "Salve novamente."));
        return false;
    }
    // One warning for each item left out: two instalments and one title show three. The save still
    // counts as written.
    for (int i = 0; i < r.naoEncontradas + r.titulosIgnorados; ++i)
        dlg.warning(QStringLiteral("Não foi possivel alterar o status da parcela!"));
    if (r.gravadaAposQueda)
        dlg.information(QStringLiteral("A conexão com o banco de dados caiu ao final da gravação, mas o pagamento "
                                       "foi gravado."));
    return true;
}

} // namespace zel::financeiro
