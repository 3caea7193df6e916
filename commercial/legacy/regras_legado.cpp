/*
 * Holds the decisions behind the older sales screens as plain functions. The checks return the
 * message to show, or an empty text when the input is accepted, and leave the display to the
 * caller. The weekend flag and the credit analysis read the database themselves; the search
 * functions run nothing and only describe a statement and its bound values. Amounts that must
 * match are compared as whole ten-thousandths, and typed numbers pass through LerNumeroDigitado
 * before they are judged.
 */
#include "commercial/legacy/regras_legado.h"

#include "app/core/sistema_global.h"
#include "platform/db/connection.h"
#include "platform/text/texto.h"

#include <QLocale>
#include <cmath>

namespace zel::comercial::legado {

namespace {
const QLocale& ptBR()
{
    static const QLocale l(QLocale::Portuguese, QLocale::Brazil);
    return l;
}
// Sums and percentages are compared on four fixed places, so 33,33 + 33,33 + 33,34 is 100.
qint64 QuatroCasas(double v) { return qint64(std::llround(v * 10000.0)); }
} // namespace

QString FormatarNumero(double valor, int casas) { return zel::texto::TextoNumero(valor, casas, ptBR()); }

// Blank text counts as 0; anything else that is not a number throws std::invalid_argument, with
// the text as typed in the message.
double LerNumeroDigitado(const QString& texto)
{
    QString t = texto.trimmed();
    if (t.isEmpty())
        return 0;
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        throw std::invalid_argument(("'" + texto + "' não é um valor numérico válido.").toStdString());
    return v;
}

// Tests one column at a time and returns at the first match; a column name not listed here is
// accepted without a check.
QString ChecarCampoCondicao(const QString& campo, const QString& valor, const QString& flagIpi,
                            const QString& flagIcms)
{
    const bool vazio = valor.trimmed().isEmpty();
    if (campo == QLatin1String("DESCRICAO"))
        return vazio ? QStringLiteral("Descrição inválida.") : QString();
    if (campo == QLatin1String("QTDE_DUP")) {
        bool ok = false;
        const int n = valor.trimmed().toInt(&ok);
        return (!ok || n <= 0) ? QStringLiteral("Quantidade de duplicatas deve ser maior ou igual a zero.")
                               : QString();
    }
    if (campo == QLatin1String("DIVISAO"))
        return vazio ? QStringLiteral("Digite Número duplicatas ou Percentual.") : QString();
    if (campo == QLatin1String("FLAG_IPI"))
        return vazio ? QStringLiteral("Digite Rateio duplicata, I.P.I. na 1a. duplicata ou 1a. duplicata = I.P.I..")
                     : QString();
    if (campo == QLatin1String("FLAG_ICMS"))
        return vazio ? QStringLiteral("Digite Rateio duplicata, I.C.M.S. na 1a. duplicata ou 1a. duplicata = I.C.M.S..")
                     : QString();
    if (campo == QLatin1String("FLAG_ICMS_ST"))
        return vazio ? QStringLiteral("Digite Rateio duplicata, I.C.M.S. ST na 1a. duplicata ou 1a. duplicata = I.C.M.S..")
                     : QString();
    if (campo == QLatin1String("COD_VENCTO"))
        return vazio ? QStringLiteral("Código de vencimento inválido.") : QString();
    if (campo == QLatin1String("TEXTO")) {
        if (vazio)
            return QStringLiteral("Digite Antecipado, À vista, C/Apresentação, C/Entrega, S/Apresentação, Outro, "
                                  "Adiantado ou Crédito ICMS.");
        const QString rateio = QStringLiteral("Rateio duplicata");
        // "Adiantado" needs both treatments to be exactly "Rateio duplicata". The flags default to
        // empty, so a caller that leaves them out gets this refusal for "Adiantado".
        if (valor == QLatin1String("Adiantado") && (flagIpi != rateio || flagIcms != rateio))
            return QStringLiteral("Não é permitido texto Adiantado para tratamento de IPI/ICMS diferente de "
                                  "Rateio de duplicata.");
        return {};
    }
    if (campo == QLatin1String("PERCENTUAL")) {
        double p = 0;
        // The conversion error becomes an ordinary message here, so the caller needs no try. Blank
        // text reads as 0 and is refused by the range test; 100 is still accepted.
        try {
            p = LerNumeroDigitado(valor);
        } catch (const std::invalid_argument&) {
            return QStringLiteral("Percentual inválido.");
        }
        return (p <= 0 || p > 100) ? QStringLiteral("Percentual inválido.") : QString();
    }
    return {};
}

// The number of lines is checked first, whatever the division; the sum matters only when the
// division is by "Percentual".
QString ChecarVencimentos(int qtdeLinhas, int qtdeDup, const QString& divisao, const QList<double>& percentuais)
{
    if (qtdeLinhas != qtdeDup)
        return QStringLiteral("Quantidade de vencimentos digitados não confere com o número de duplicatas informado.");
    if (divisao == QLatin1String("Percentual")) {
        // Adds whole ten-thousandths, so binary fractions cannot drift: eight lines of 12,5 give 8
        // x 125000 = 1000000 and pass, while three of 33,33 give 999900 and are refused.
        qint64 soma = 0;
        for (double p : percentuais)
            soma += QuatroCasas(p);
        if (soma != 100 * 10000)
            return QStringLiteral("Percentuais somados não totalizam 100%.");
    }
    return {};
}

// The answer is the opposite of the parameter: "Sim" there gives "Não" here, and any other value,
// an empty one included, gives "Sim".
QString FlagFimDeSemanaNovaCondicao()
{
    const QVariant v = db::Query::scalar(QStringLiteral("SELECT flag_final_sem FROM parametros ORDER BY id LIMIT 1"));
    return v.toString() == QLatin1String("Sim") ? QStringLiteral("Não") : QStringLiteral("Sim");
}

// Rounded to cents here, so the amount shown and the amount kept can agree: 2,5% of 333,33 is
// 8,33325 and becomes 8,33.
double ValorComissao(double percentual, double base)
{
    return TSistema_Global::Arredonda(percentual * base / 100.0, 2);
}

QString CabecalhoComissao(double base, double percentual, double valor)
{
    return QStringLiteral("BASE: ") + FormatarNumero(base, 2) + QStringLiteral("  ") + FormatarNumero(percentual, 2) +
           QStringLiteral("%  VALOR: ") + FormatarNumero(valor, 2);
}

QString ChecarDivisaoComissao(const QList<LinhaComissao>& linhas, double percentualItem, int repPrincipal,
                              const QString& descRepPrincipal)
{
    // No rows means the commission is not split, which is accepted without looking for the
    // principal representative.
    if (linhas.isEmpty())
        return {};
    double soma = 0;
    bool temPrincipal = false;
    for (const LinhaComissao& l : linhas) {
        soma += l.percentual;
        temPrincipal = temPrincipal || l.representante == repPrincipal;
    }
    // Both sides are rounded to two places and then compared as integers, since sums of doubles
    // rarely match exactly: 1,10 + 2,20 against 3,30 compares 33000 with 33000. A wrong total is
    // reported before a missing representative.
    if (QuatroCasas(TSistema_Global::Arredonda(soma, 2)) != QuatroCasas(TSistema_Global::Arredonda(percentualItem, 2)))
        return QStringLiteral("Percentuais de comissão somados não deve ser diferente de ") +
               FormatarNumero(percentualItem, 2) + QStringLiteral("%\n\nTotal digitado: ") + FormatarNumero(soma, 2) +
               QLatin1Char('%');
    // The code is padded with zeros to four digits in the message, so 7 appears as 0007.
    if (!temPrincipal)
        return QStringLiteral("Representante principal (") + QStringLiteral("%1").arg(repPrincipal, 4, 10, QLatin1Char('0')) +
               QLatin1Char(' ') + descRepPrincipal.trimmed() +
               QStringLiteral(") não foi adicionado para divisão das comissões.");
    return {};
}

FaixaPagamento ClassificarPagamento(const QString& status, const QDate& vencimento, const QDate& emissao,
                                    const QDateTime& dataPaga)
{
    // Just these two statuses count as paid, and a valid payment date is needed as well; otherwise
    // the instalment stays out of the buckets.
    if ((status != QLatin1String("Banco Paga") && status != QLatin1String("Paga")) || !dataPaga.isValid())
        return FaixaPagamento::Nenhuma;
    // A payment made on the due day is on time whatever the hour it was recorded at.
    const QDate paga = dataPaga.date();
    if (vencimento >= paga)
        return FaixaPagamento::DentroVencimento;
    // Here the payment is at least a day late when the dates are valid. Due on the 10th, paid on
    // the 20th is 10 days and still Ate10Dias; paid on the 21st is 11 and Mais10Dias. A delay of
    // up to 10 days on a title issued on or after the payment date falls in no bucket.
    const qint64 dias = vencimento.daysTo(paga);
    if (emissao < paga && dias <= 10)
        return FaixaPagamento::Ate10Dias;
    if (dias > 10)
        return FaixaPagamento::Mais10Dias;
    return FaixaPagamento::Nenhuma;
}

// faixa is the index into valor, 0 to 2, which is the FaixaPagamento value minus one; it is not
// checked. The share is by amount, not by number of titles: 200 out of 800 issued gives "25,00".
QString AnaliseCredito::percentual(int faixa) const
{
    if (valorEmitidos > 0)
        return FormatarNumero(valor[faixa] / valorEmitidos * 100.0, 2);
    return QStringLiteral("0,00");
}

// The average is weighted by amount: 100 paid 10 days late and 300 paid 2 days early give (1000 -
// 600) / 400 = 1 day. Without any weight the answer is "0", which avoids the division by zero.
QString AnaliseCredito::mediaAtraso() const
{
    if (peso == 0)
        return QStringLiteral("0");
    return QString::number(std::llround(atrasoPonderado / peso));
}

// Fills the result from three queries: the limit on the customer's record, the open instalments
// for the balance, and the full history for punctuality.
AnaliseCredito CalcularAnaliseCredito(int cliente, const QDate& hoje)
{
    AnaliseCredito a;
    db::Query lim(QStringLiteral("SELECT id, vlr_credito, data_credito, resp_credito FROM clientes_fornecedores_colaboradores "
                                 "WHERE id = :cliente_par"));
    lim.bind(QStringLiteral("cliente_par"), cliente).exec();
    // A customer that is not found keeps a limit of 0, so any open amount makes the available
    // credit negative.
    if (lim.next()) {
        a.limite = lim.value(QStringLiteral("vlr_credito")).toDouble();
        a.dataCredito = lim.value(QStringLiteral("data_credito")).toDate();
        a.responsavel = lim.value(QStringLiteral("resp_credito")).toString();
    }
    db::Query abertas(QStringLiteral("SELECT b.vencimento, b.valor FROM contas_pagar_receber a "
                                     "INNER JOIN contas_pagar_receber_parcelas b ON b.id_contas_pagar_receber = a.id "
                                     "WHERE a.id_cli_for = :cliente AND a.tipo = 'Receita' AND b.status = 'Aberta'"));
    abertas.bind(QStringLiteral("cliente"), cliente).exec();
    while (abertas.next()) {
        const double v = abertas.value(1).toDouble();
        // An instalment due today is still to fall due, not overdue. Either way it uses up credit
        // through docsReceber.
        if (abertas.value(0).toDate() >= hoje)
            a.aVencer += v;
        else
            a.vencidos += v;
        a.docsReceber += v;
    }
    // May go below zero, which limiteAzul() tests: a limit of 1000 with 1200 open leaves -200.
    a.disponivel = TSistema_Global::Arredonda(a.limite - a.docsReceber, 2);
    // Delay in whole days: the instalment's payment timestamp against its due date.
    db::Query hist(QStringLiteral("SELECT b.status, b.vencimento, a.emissao, b.data_paga, b.valor, "
                                  "DATEDIFF(b.data_paga, b.vencimento) AS atraso "
                                  "FROM contas_pagar_receber a "
                                  "INNER JOIN contas_pagar_receber_parcelas b ON b.id_contas_pagar_receber = a.id "
                                  "WHERE a.id_cli_for = :cliente AND a.tipo = 'Receita' ORDER BY a.vencimento DESC"));
    hist.bind(QStringLiteral("cliente"), cliente).exec();
    // Runs over every receivable instalment, paid or not, so a title in two instalments counts
    // twice in emitidos. Values are read by position and depend on the order of the SELECT list.
    while (hist.next()) {
        const double v = hist.value(4).toDouble();
        a.emitidos++;
        a.valorEmitidos += v;
        // Early payments have a negative delay and pull the average down. Without a payment date
        // DATEDIFF is NULL, which reads as 0 days, yet the amount still enters peso.
        a.atrasoPonderado += hist.value(5).toDouble() * v;
        a.peso += v;
        const FaixaPagamento f = ClassificarPagamento(hist.value(0).toString(), hist.value(1).toDate(),
                                                      hist.value(2).toDate(), hist.value(3).toDateTime());
        if (f != FaixaPagamento::Nenhuma) {
            // Relies on the order of the enum: DentroVencimento is 1 and goes to position 0.
            // Nenhuma would give -1, hence the test above; because of it the three counts can add
            // up to less than emitidos.
            const int i = int(f) - 1;
            a.quantidade[i]++;
            a.valor[i] += v;
        }
    }
    return a;
}

// Sellers share one table with customers and suppliers, so the fixed filter is what keeps the
// others out. The name in paramsFixos must match the placeholder in filtroFixo.
ConfigPesquisa PesquisaVendedores()
{
    ConfigPesquisa c;
    c.caption = QStringLiteral("Pesquisa de Vendedor");
    c.colunas = QStringLiteral("id, nome");
    c.tabela = QStringLiteral("clientes_fornecedores_colaboradores");
    c.filtroFixo = QStringLiteral("tipo_cadastro = :tipo_cadastro");
    c.paramsFixos = {{QStringLiteral("tipo_cadastro"), QStringLiteral("vendedor")}};
    c.ordens = OrdensDescricaoCodigo(QStringLiteral("nome"), QStringLiteral("id"));
    return c;
}

// The ordering helper takes the description column first and the code second, here and in the
// other searches.
ConfigPesquisa PesquisaCondicoesPagamento()
{
    ConfigPesquisa c;
    c.caption = QStringLiteral("Pesquisa Condição de Pagamento");
    c.colunas = QStringLiteral("codigo, descricao, encargos, valor_minimo, divisao, qtde_dup, flag_ipi, flag_icms");
    c.tabela = QStringLiteral("faconpag");
    c.ordens = OrdensDescricaoCodigo(QStringLiteral("descricao"), QStringLiteral("codigo"));
    return c;
}

// Both tables have a codigo column, so the orders carry the alias too. The inner join leaves out
// codes that have no row in vebloati.
ConfigPesquisa PesquisaCodigosBloqueio()
{
    ConfigPesquisa c;
    c.caption = QStringLiteral("Pesquisa código de bloqueios");
    c.colunas = QStringLiteral("a.codigo, a.descricao, b.ativo_inativo");
    c.tabela = QStringLiteral("vecodblo a INNER JOIN vebloati b ON b.codigo = a.codigo");
    c.ordens = OrdensDescricaoCodigo(QStringLiteral("a.descricao"), QStringLiteral("a.codigo"));
    return c;
}

ConfigPesquisa PesquisaEmbalagens()
{
    ConfigPesquisa c;
    c.caption = QStringLiteral("Pesquisa de embalagens");
    c.colunas = QStringLiteral("codigo, descricao");
    c.tabela = QStringLiteral("facademb");
    c.ordens = OrdensDescricaoCodigo(QStringLiteral("descricao"), QStringLiteral("codigo"));
    return c;
}

// Without porData the date is ignored, nothing is bound and the rows come in whatever order the
// database returns them.
SqlPesquisa PesquisaTabelasPreco(bool porData, const QDate& dataInicio)
{
    SqlPesquisa s;
    s.sql = QStringLiteral("SELECT id, nome, data_inicio, data_fim FROM tabela_preco");
    if (porData) {
        s.sql += QStringLiteral(" WHERE data_inicio >= :data_par ORDER BY data_inicio, data_fim");
        s.params.insert(QStringLiteral("data_par"), dataInicio);
    }
    return s;
}

// Starts from a WHERE on the establishment, so each filter can simply be appended with AND, adding
// its parameter at the same time as its placeholder. The left join keeps orders whose customer is
// not found, though a filter on a customer column drops them again.
SqlPesquisa MontarPesquisaPedidos(const FiltroPedidoLegado& f)
{
    SqlPesquisa s;
    s.sql = QStringLiteral("SELECT h.cod_estab, h.pedido, h.data_pedido, h.situacao, h.situacao_blo, h.cliente, "
                           "f.nome, f.rg_inscestadual, f.cnpj_cpf, f.telefone1, f.telefone2 "
                           "FROM facadped h LEFT JOIN clientes_fornecedores_colaboradores f ON f.id = h.cliente "
                           "WHERE h.cod_estab = :cod_estab");
    s.params.insert(QStringLiteral("cod_estab"), f.codEstab);
    if (f.bloqueio == QLatin1String("Bloqueados"))
        s.sql += QStringLiteral(" AND h.situacao_blo = 'Bloqueado'");
    else if (f.bloqueio == QLatin1String("Não bloqueados"))
        s.sql += QStringLiteral(" AND h.situacao_blo = 'Liberado'");
    // 'Faturado parcial' belongs to both groups, since such an order is partly invoiced and still
    // open. A text other than the two groups and "Todas" is taken as one exact status and bound.
    if (f.situacao == QLatin1String("Pedidos em aberto"))
        s.sql += QStringLiteral(" AND h.situacao IN ('Não emitido','Emitido','Faturado parcial')");
    else if (f.situacao == QLatin1String("Pedidos faturados"))
        s.sql += QStringLiteral(" AND h.situacao IN ('Faturado parcial','Faturado total','Baixado')");
    else if (f.situacao != QLatin1String("Todas")) {
        s.sql += QStringLiteral(" AND h.situacao = :situacao");
        s.params.insert(QStringLiteral("situacao"), f.situacao);
    }
    // Blank text fails the conversion too, so searching by "Cliente" or "Pedido" with nothing
    // typed throws instead of listing everything.
    auto inteiro = [&](const QString& t) {
        bool ok = false;
        const int n = t.trimmed().toInt(&ok);
        if (!ok)
            throw ErroConversao(t);
        return n;
    };
    const QString& o = f.opcao;
    if (o == QLatin1String("Cliente")) {
        s.sql += QStringLiteral(" AND h.cliente = :cliente");
        s.params.insert(QStringLiteral("cliente"), inteiro(f.texto));
    } else if (o == QLatin1String("R.G./I.E.")) {
        s.sql += QStringLiteral(" AND f.rg_inscestadual = :inscricao");
        s.params.insert(QStringLiteral("inscricao"), f.texto);
    } else if (o == QLatin1String("C.N.P.J./C.P.F.")) {
        s.sql += QStringLiteral(" AND f.cnpj_cpf = :cnpj");
        s.params.insert(QStringLiteral("cnpj"), f.texto);
    } else if (o == QLatin1String("Telefone")) {
        // The parentheses are needed because AND binds tighter than OR: without them a match on
        // the second telephone would escape the establishment and status filters. Each placeholder
        // has its own name and receives the same text.
        s.sql += QStringLiteral(" AND (f.telefone1 = :telefone OR f.telefone2 = :telefone2)");
        s.params.insert(QStringLiteral("telefone"), f.texto);
        s.params.insert(QStringLiteral("telefone2"), f.texto);
    } else if (o == QLatin1String("Pedido")) {
        s.sql += QStringLiteral(" AND h.pedido = :pedido");
        s.params.insert(QStringLiteral("pedido"), inteiro(f.texto));
    } else if (o == QLatin1String("Data pedido")) {
        // Takes orders up to and including the date, not only those of that day. An option not
        // listed in this chain adds no filter.
        s.sql += QStringLiteral(" AND h.data_pedido <= :data_pedido");
        s.params.insert(QStringLiteral("data_pedido"), f.data);
    }
    s.sql += QStringLiteral(" ORDER BY h.pedido");
    return s;
}

} // namespace zel::comercial::legado
