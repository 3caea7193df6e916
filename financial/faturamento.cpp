#include "financial/faturamento.h"

#include "app/formatacao.h"
#include "financial/lista_filtro.h"
#include "platform/db/connection.h"

#include <QHash>

namespace zel::financeiro {

using zel::db::Query;
using zel::texto::Moeda;

namespace {
QString Dia(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }
}

ConsultaFaturamento MontarFiltroFaturamento(const FiltroFaturamento& f)
{
    ConsultaFaturamento r;
    auto falha = [&](const char* m) {
        r.mensagem = QString::fromUtf8(m);
        return r;
    };
    if (!f.tipoContaExpandido)
        return falha("Tipo de conta deve estar selecionado");
    QStringList tipos;
    if (f.contasPagar)
        tipos << QStringLiteral("a.tipo = 'despesa'");
    if (f.contasReceber)
        tipos << QStringLiteral("a.tipo = 'receita'");
    if (tipos.isEmpty())
        return falha("Selecione ao menos um tipo de conta");
    const QString cTipo = u'(' + tipos.join(QStringLiteral(" or ")) + u')';
    QVariantMap& par = r.parametros;
    QString cDoc, cCli, cPlano, cVend, cEm, cVenc;
    if (!CondicaoPorId(f.tipoDocumento, f.tipoDocumentoId, "p.id_documento = :doc", "doc", cDoc, par))
        return falha("Selecione um Tipo de Documento para filtrar");
    if (!CondicaoPorId(f.cliFor, f.cliForId, "a.id_cli_for = :cli_for", "cli_for", cCli, par))
        return falha("Selecione um Fornecedor/Cliente para filtrar");
    if (!CondicaoPlanoContas(f.planoContas, f.categoriaId, f.itemId, cPlano, par))
        return falha("Selecione um plano de contas sintetico para filtrar");
    if (!CondicaoPorId(f.vendedor, f.vendedorId, "a.id_vendedor = :vendedor", "vendedor", cVend, par))
        return falha("Selecione uma Vendedor para filtrar");
    if (f.emissao && !EntreDatas(f.emissao1, f.emissao2, QStringLiteral("a.emissao"), QStringLiteral("em"), cEm, par))
        return falha("Data de emissão é invadida");
    if (f.vencimento && !EntreDatas(f.vencimento1, f.vencimento2, QStringLiteral("p.vencimento"), QStringLiteral("ve"), cVenc, par))
        return falha("Data do vencimento é invadida");
    r.F_sql_filtro = JuntarCondicoes({cCli, cTipo, cVend, cPlano, cDoc, cEm, cVenc});
    r.F_sql_filtro_parcela = JuntarCondicoes({cTipo, cVenc, cDoc});
    r.F_Retorno = true;
    return r;
}

QDate DataInicialFaturamento()
{
    try {
        const QVariant v = Query::scalar(QStringLiteral(
            "SELECT MIN(p.vencimento) FROM contas_pagar_receber_parcelas p JOIN contas_pagar_receber a "
            "ON a.id=p.id_contas_pagar_receber WHERE a.tipo='despesa' AND p.status in ('Aberta','Reembolso') "
            "AND p.vencimento <= CURDATE()"));
        if (v.isValid() && !v.isNull())
            return v.toDate();
    } catch (const std::exception&) {
    }
    return QDate::currentDate();
}

QVector<NoFaturamento> CarregarFaturamento(const ConsultaFaturamento& c)
{
    QVector<NoFaturamento> v;
    QHash<int, int> indice;   // party id -> node
    Query qc;
    qc.prepare(QStringLiteral(
                   "SELECT c.id, c.nome, c.cnpj_cpf, c.telefone1 FROM clientes_fornecedores_colaboradores c "
                   "WHERE c.id IN (SELECT DISTINCT a.id_cli_for FROM contas_pagar_receber a "
                   "JOIN contas_pagar_receber_parcelas p ON p.id_contas_pagar_receber=a.id WHERE ")
               + c.F_sql_filtro + QStringLiteral(") ORDER BY c.nome, c.id"));
    qc.bindAll(c.parametros);
    qc.exec();
    while (qc.next()) {
        NoFaturamento n;
        n.parte.f_historico = qc.value("nome").toString();
        n.parte.f_cnpj = qc.value("cnpj_cpf").toString();
        n.parte.f_emissao = qc.value("telefone1").toString();
        indice.insert(qc.value("id").toInt(), v.size());
        v << n;
    }
    Query qp;
    qp.prepare(QStringLiteral(
                   "SELECT DISTINCT p.id, a.id_cli_for, a.emissao, p.vencimento, a.historico, "
                   "CONCAT(COALESCE(a.numero,''), ' / ', COALESCE(p.numero,'')) AS doc, "
                   "CASE WHEN UPPER(a.tipo)='RECEITA' THEN p.valor ELSE 0 END AS debito, "
                   "CASE WHEN UPPER(a.tipo)='DESPESA' THEN p.valor ELSE 0 END AS credito, "
                   "p.id_contas_pagar_receber, p.numero "
                   "FROM contas_pagar_receber a JOIN contas_pagar_receber_parcelas p ON p.id_contas_pagar_receber=a.id WHERE ")
               + c.F_sql_filtro_parcela + QStringLiteral(" ORDER BY p.id_contas_pagar_receber, p.numero"));
    qp.bindAll(ParametrosDe(c.F_sql_filtro_parcela, c.parametros));
    qp.exec();
    while (qp.next()) {
        const auto it = indice.constFind(qp.value("id_cli_for").toInt());
        if (it == indice.constEnd())
            continue;
        NoFaturamento& n = v[*it];
        TTreeDataFaturamento l;
        l.f_cnpj = qp.value("historico").toString();
        l.f_numero_doc = qp.value("doc").toString();
        l.f_emissao = Dia(qp.value("emissao").toDate());
        l.f_vencimento = Dia(qp.value("vencimento").toDate());
        const Moeda d = Moeda::DeDouble(qp.value("debito").toDouble());
        const Moeda cr = Moeda::DeDouble(qp.value("credito").toDouble());
        l.f_debito = FloatToMoeda(d.ParaDouble());
        l.f_credito = FloatToMoeda(cr.ParaDouble());
        n.debito += d;
        n.credito += cr;
        n.parcelas << l;
    }
    for (NoFaturamento& n : v) {
        n.parte.f_debito = FloatToMoeda(n.debito.ParaDouble());
        n.parte.f_credito = FloatToMoeda(n.credito.ParaDouble());
    }
    return v;
}

} // namespace zel::financeiro
