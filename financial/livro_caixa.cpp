#include "financial/livro_caixa.h"

#include "app/core/sistema_global.h"
#include "app/formatacao.h"
#include "financial/lista_arvore.h"
#include "financial/lista_filtro.h"
#include "financial/procedimentos.h"
#include "platform/db/connection.h"

#include <QSqlRecord>
#include <algorithm>

namespace zel::financeiro {

using zel::db::Query;
using zel::texto::Moeda;

namespace {

QString Dia(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }
QString Dinheiro(Moeda m) { return FloatToMoeda(m.ParaDouble()); }
QVariant Nulo(QMetaType::Type t) { return QVariant(QMetaType(t)); }

} // namespace

ConsultaCaixa MontarFiltroCaixa(const FiltroCaixa& f)
{
    ConsultaCaixa r;
    auto falha = [&](const char* m) {
        r.mensagem = QString::fromUtf8(m);
        return r;
    };
    if (f.tipo.isEmpty())
        return falha("Selecione um Tipo");
    if (f.tipo == QLatin1String("Receitas"))
        r.tipo = QStringLiteral("receita");
    else if (f.tipo == QLatin1String("Despesas"))
        r.tipo = QStringLiteral("despesa");
    r.dia1 = LerData(f.dia1);
    r.dia2 = LerData(f.dia2);
    if (!r.dia1.isValid() || !r.dia2.isValid())
        return falha("Data do dia do caixa é invalido");
    QVariantMap& par = r.parametros;
    // The paid day as a half-open range on the stored time stamp, so its index serves.
    const QString cPaga = QStringLiteral("p.data_paga >= :dia1 and p.data_paga < :dia2_fim");
    par.insert("dia1", r.dia1.startOfDay());
    par.insert("dia2_fim", r.dia2.addDays(1).startOfDay());
    QString cCliFor, cPlano, cVendedor, cEmissao, cVenc;
    if (!CondicaoPorId(f.cliFor, f.cliForId, "a.id_cli_for = :cli_for", "cli_for", cCliFor, par))
        return falha("Selecione um Fornecedor para filtrar");
    if (!CondicaoPlanoContas(f.planoContas, f.categoriaId, f.itemId, cPlano, par))
        return falha("Selecione uma Catergoria de Plano de Contas para filtrar");
    if (!CondicaoPorId(f.vendedor, f.vendedorId, "a.id_vendedor = :vendedor", "vendedor", cVendedor, par))
        return falha("Selecione uma Vendedor para filtrar");
    QDate e1, e2, v1, v2;
    if (f.emissao) {
        if (!EntreDatas(f.emissao1, f.emissao2, QStringLiteral("a.emissao"), QStringLiteral("em"), cEmissao, par))
            return falha("Data de emissão é invadida");
        e1 = LerData(f.emissao1), e2 = LerData(f.emissao2);
        r.condTransferencias = QStringLiteral("t.data between :em1 and :em2");
    }
    if (f.vencimento) {
        if (!EntreDatas(f.vencimento1, f.vencimento2, QStringLiteral("p.vencimento"), QStringLiteral("ve"), cVenc, par))
            return falha("Data do vencimento é invadida");
        v1 = LerData(f.vencimento1), v2 = LerData(f.vencimento2);
        r.condTransferencias = QStringLiteral("t.data between :ve1 and :ve2");
    }
    r.condContas = JuntarCondicoes({cCliFor, cPaga, cPlano, cVendedor, cEmissao, cVenc});
    auto id = [](bool usado, int v) { return usado && v > 0 ? QVariant(v) : Nulo(QMetaType::Int); };
    auto data = [](const QDate& d) { return d.isValid() ? QVariant(d) : Nulo(QMetaType::QDate); };
    r.argumentosRelatorio = {r.dia1, r.dia2, r.tipo.isEmpty() ? Nulo(QMetaType::QString) : QVariant(r.tipo),
                             id(f.cliFor, f.cliForId), id(f.planoContas, f.categoriaId),
                             id(f.planoContas, f.itemId), id(f.vendedor, f.vendedorId),
                             data(e1), data(e2), data(v1), data(v2)};
    r.ok = true;
    return r;
}

Moeda SaldoCaixaAntes(const QDate& dia)
{
    const QVector<QVariantMap> v = Chamar(Procedimento::RCaixaSaldo, {dia});
    return v.isEmpty() ? Moeda() : Moeda::DeDouble(v.first().value("saldo_i").toDouble());
}

QString TotaisCaixa(Moeda pago, Moeda recebido, Moeda inicial, Moeda final)
{
    return QStringLiteral("Total  Pago R$ ") + Dinheiro(pago) + QStringLiteral("        Total Recebido R$ ")
        + Dinheiro(recebido) + QStringLiteral("  Saldo Inicial R$ ") + Dinheiro(inicial)
        + QStringLiteral("   Saldo Final R$ ") + Dinheiro(final);
}

LivroCaixa CarregarLivroCaixa(const ConsultaCaixa& c)
{
    struct Raiz {
        QDate data;
        int id = 0;
        int ordem = 0;   // accounts before transfers of the same day and id
        NoCaixa no;
        Moeda soma;
    };
    QVector<Raiz> raizes;
    LivroCaixa l;

    // Accounts with an instalment paid in cash in the range, and those instalments, in one read.
    const QString tipo = c.tipo.isEmpty() ? QStringLiteral("a.tipo in ('receita','despesa')") : QStringLiteral("a.tipo = :tipo");
    QVariantMap par = c.parametros;
    if (!c.tipo.isEmpty())
        par.insert("tipo", c.tipo);
    Query q;
    q.prepare(QStringLiteral(
                  "SELECT a.id, a.emissao, a.numero AS numero_conta, a.tipo, "
                  "(SELECT c.nome FROM clientes_fornecedores_colaboradores c WHERE c.id=a.id_cli_for) AS nome_cli_for, "
                  "p.numero, p.vencimento, p.status, p.data_paga, p.total_pago, "
                  "(SELECT d.nome FROM documentos d WHERE d.id=p.id_documento) AS documento "
                  "FROM contas_pagar_receber a JOIN contas_pagar_receber_parcelas p ON p.id_contas_pagar_receber=a.id "
                  "WHERE p.status in ('Paga','Reembolso Paga') and ")
              + tipo + QStringLiteral(" and ") + c.condContas + QStringLiteral(" ORDER BY a.id, p.numero"));
    q.bindAll(par);
    q.exec();
    QStringList docs;
    // Columns by position: a month holds thousands of rows.
    const QSqlRecord rec = q.record();
    const int cId = rec.indexOf(QStringLiteral("id")), cEmissao = rec.indexOf(QStringLiteral("emissao")),
              cNumConta = rec.indexOf(QStringLiteral("numero_conta")), cTipo = rec.indexOf(QStringLiteral("tipo")),
              cNome = rec.indexOf(QStringLiteral("nome_cli_for")), cNumero = rec.indexOf(QStringLiteral("numero")),
              cVenc = rec.indexOf(QStringLiteral("vencimento")), cStatus = rec.indexOf(QStringLiteral("status")),
              cPaga = rec.indexOf(QStringLiteral("data_paga")), cTotal = rec.indexOf(QStringLiteral("total_pago")),
              cDoc = rec.indexOf(QStringLiteral("documento"));
    while (q.next()) {
        const int id = q.value(cId).toInt();
        if (raizes.isEmpty() || raizes.last().ordem != 0 || raizes.last().id != id) {
            if (!raizes.isEmpty() && raizes.last().ordem == 0)
                raizes.last().no.raiz.F_TipoConta = ResumoTiposDocumento(docs);
            docs.clear();
            Raiz r;
            r.id = id;
            r.data = q.value(cEmissao).toDate();
            TTreeDataCaixa& d = r.no.raiz;
            d.F_Fonte = QStringLiteral("1");
            d.F_ID = QString::number(id);
            d.F_Numero = q.value(cNumConta).toString();
            const QString t = q.value(cTipo).toString();
            if (t == QLatin1String("Despesa") || t == QLatin1String("Receita"))
                d.F_Tipo = t;
            d.F_ReceberDe = q.value(cNome).toString();
            raizes << r;
        }
        Raiz& r = raizes.last();
        TTreeDataCaixa f;
        f.F_ID = QString::number(id);
        f.F_TipoConta = q.value(cDoc).toString();
        f.F_Vencimento = Dia(q.value(cVenc).toDate());
        f.F_Numero = q.value(cNumero).toString();
        f.F_Status = q.value(cStatus).toString();
        f.F_DataPaga = Dia(q.value(cPaga).toDate());
        f.F_Fonte = QStringLiteral("3");
        const Moeda v = Moeda::DeDouble(q.value(cTotal).toDouble());
        if (r.no.raiz.F_Tipo == QLatin1String("Receita"))
            f.F_Credito = Dinheiro(v), l.recebido += v, r.soma += v;
        else if (r.no.raiz.F_Tipo == QLatin1String("Despesa"))
            f.F_Debito = Dinheiro(v), l.pago += v, r.soma += v;
        r.no.raiz.F_Status = QStringLiteral("Paga");
        docs << f.F_TipoConta;
        r.no.filhos << f;
    }
    if (!raizes.isEmpty() && raizes.last().ordem == 0)
        raizes.last().no.raiz.F_TipoConta = ResumoTiposDocumento(docs);

    // Transfers touching the cash: out when the cash is the debit side, in when it is the credit side
    // (a cash to cash transfer is both and cancels out).
    QVariantMap pt{{"dia1", c.dia1}, {"dia2", c.dia2}};
    for (const QString& k : {QStringLiteral("em1"), QStringLiteral("em2"), QStringLiteral("ve1"), QStringLiteral("ve2")})
        if (c.condTransferencias.contains(u':' + k))
            pt.insert(k, c.parametros.value(k));
    const QString extra = c.condTransferencias.isEmpty() ? QString() : QStringLiteral(" and ") + c.condTransferencias;
    for (int lado = 0; lado < 2; ++lado) {
        const bool saida = lado == 0;
        if (!c.tipo.isEmpty() && c.tipo != (saida ? QLatin1String("despesa") : QLatin1String("receita")))
            continue;
        Query t;
        t.prepare(QStringLiteral("SELECT t.id_trans, t.data, t.numero, t.valor, t.hitorico FROM transferencia t WHERE ")
                  + (saida ? QStringLiteral("t.caixa_debito = 'S'") : QStringLiteral("t.caixa_credito = 'S'"))
                  + QStringLiteral(" and t.data between :dia1 and :dia2") + extra);
        t.bindAll(pt);
        t.exec();
        while (t.next()) {
            Raiz r;
            r.id = t.value("id_trans").toInt();
            r.data = t.value("data").toDate();
            r.ordem = saida ? 1 : 2;
            TTreeDataCaixa& d = r.no.raiz;
            d.F_Fonte = QStringLiteral("1");
            d.F_ID = QString::number(r.id);
            d.F_Numero = t.value("numero").toString();
            d.F_Tipo = saida ? QStringLiteral("Despesa") : QStringLiteral("Receita");
            d.F_ReceberDe = t.value("hitorico").toString();
            d.F_Status = QStringLiteral("Paga");
            d.F_TipoConta = QStringLiteral("Tranferência");
            TTreeDataCaixa f;
            f.F_ID = d.F_ID;
            f.F_TipoConta = QStringLiteral("Transferência");
            f.F_Vencimento = f.F_DataPaga = Dia(r.data);
            f.F_Numero = d.F_Numero;
            f.F_Status = QStringLiteral("Paga");
            f.F_Fonte = QStringLiteral("3");
            const Moeda v = Moeda::DeDouble(t.value("valor").toDouble());
            (saida ? f.F_Debito : f.F_Credito) = Dinheiro(v);
            (saida ? l.pago : l.recebido) += v;
            r.soma = v;
            r.no.filhos << f;
            raizes << r;
        }
    }
    std::stable_sort(raizes.begin(), raizes.end(), [](const Raiz& a, const Raiz& b) {
        if (a.data != b.data)
            return a.data < b.data;
        if (a.id != b.id)
            return a.id < b.id;
        return a.ordem < b.ordem;
    });
    for (Raiz& r : raizes) {
        if (r.no.raiz.F_Tipo == QLatin1String("Receita"))
            r.no.raiz.F_Credito = Dinheiro(r.soma);
        else if (r.no.raiz.F_Tipo == QLatin1String("Despesa"))
            r.no.raiz.F_Debito = Dinheiro(r.soma);
        l.nos << r.no;
    }
    l.saldoInicial = SaldoCaixaAntes(c.dia1);
    l.saldoFinal = l.saldoInicial + l.recebido - l.pago;
    l.totais = TotaisCaixa(l.pago, l.recebido, l.saldoInicial, l.saldoFinal);
    return l;
}

QVector<LinhaRelatorioCaixa> RelatorioCaixa(const ConsultaCaixa& c, bool porVencimento)
{
    QVector<LinhaRelatorioCaixa> v;
    for (const QVariantMap& m : Chamar(porVencimento ? Procedimento::RCaixa1 : Procedimento::RCaixa, c.argumentosRelatorio)) {
        LinhaRelatorioCaixa l;
        l.id = m.value("id").toLongLong();
        l.historico = m.value("historico").toString();
        l.doc = m.value("doc").toString();
        l.debito = m.value("debito").toDouble();
        l.credito = m.value("credito").toDouble();
        l.dataPaga = m.value("data_paga").toDate();
        l.saldoI = m.value("saldo_i").toDouble();
        l.saldo = m.value("saldo").toDouble();
        if (porVencimento)
            l.vencimento = m.value("vencimento").toDate();
        v << l;
    }
    return v;
}

} // namespace zel::financeiro
