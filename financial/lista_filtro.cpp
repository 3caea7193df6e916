#include "financial/lista_filtro.h"

namespace zel::financeiro {

const QVector<OpcaoFiltro>& StatusFiltro(TipoConta t)
{
    static const QVector<OpcaoFiltro> pagar = {
        {"Banco Paga", "Banco Paga"}, {"Paga", "Paga"}, {"Repassado", "26"}, {"Aberta", "Aberta"},
        {"Reembolso", "Reembolso"}, {"I-Cancelado NF", "Cancelado NF"}, {"I-Multiplo", "9"},
        {"I-Renegociado", "12"}, {"I-Rembolso Renegociado", "13"}, {"I-Reembolso Multiplo", "19"},
        {"I-Extorno", "30"}};
    static const QVector<OpcaoFiltro> receber = {
        {"Banco Paga", "Banco Paga"}, {"Paga", "Paga"}, {"Banco Reem Paga", "Banco Reem Paga"},
        {"Reembolso Paga", "Reembolso Paga"}, {"Repassado", "26"}, {"Rembolso Repassado", "10"},
        {"Aberta", "Aberta"}, {"Reembolso", "Reembolso"}, {"I-Cancelado NF", "Cancelado NF"},
        {"I-Multiplo", "9"}, {"I-Renegociado", "12"}, {"I-Rembolso Renegociado", "13"},
        {"I-Reembolso Multiplo", "19"}, {"I-Extorno", "30"}};
    return t == TipoConta::Pagar ? pagar : receber;
}

const QVector<OpcaoFiltro>& TiposPlanoContas(TipoConta t)
{
    static const QVector<OpcaoFiltro> pagar = {
        {"Despesa", "dre"}, {"Ativo/Passivo", "ap"}, {"Compra", "compra"}};
    static const QVector<OpcaoFiltro> receber = {{"Venda", "venda"}, {"Ativo/Passivo", "ap"}};
    return t == TipoConta::Pagar ? pagar : receber;
}

QStringList StatusIniciais() { return {QStringLiteral("Aberta"), QStringLiteral("Reembolso")}; }

QDate LerData(const QString& texto)
{
    return QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
}

bool EntreDatas(const QString& de, const QString& ate, const QString& coluna, const QString& p, QString& condicao,
                QVariantMap& par)
{
    const QDate d1 = LerData(de), d2 = LerData(ate);
    if (!d1.isValid() || !d2.isValid())
        return false;
    condicao = coluna + QStringLiteral(" between :") + p + QStringLiteral("1 and :") + p + u'2';
    par.insert(p + u'1', d1);
    par.insert(p + u'2', d2);
    return true;
}

bool CondicaoPorId(bool marcado, int id, const char* condicao, const char* p, QString& cond, QVariantMap& par)
{
    if (!marcado)
        return true;
    if (id <= 0)
        return false;
    cond = QString::fromUtf8(condicao);
    par.insert(QString::fromUtf8(p), id);
    return true;
}

bool CondicaoPlanoContas(bool marcado, int categoriaId, int itemId, QString& cond, QVariantMap& par)
{
    if (!marcado)
        return true;
    if (categoriaId <= 0)
        return false;
    par.insert(QStringLiteral("cat"), categoriaId);
    if (itemId > 0) {
        cond = QStringLiteral("(a.id_cat_centrocusto = :cat and a.id_centrocusto = :item)");
        par.insert(QStringLiteral("item"), itemId);
    } else {
        cond = QStringLiteral("a.id_cat_centrocusto = :cat");
    }
    return true;
}

QString JuntarCondicoes(const QStringList& condicoes)
{
    QStringList v;
    for (const auto& s : condicoes)
        if (!s.isEmpty())
            v << s;
    return v.join(QStringLiteral(" and "));
}

QVariantMap ParametrosDe(const QString& sql, const QVariantMap& parametros)
{
    QVariantMap r;
    for (auto it = parametros.begin(); it != parametros.end(); ++it) {
        const QString n = QStringLiteral(":") + it.key();
        for (qsizetype i = sql.indexOf(n); i >= 0; i = sql.indexOf(n, i + 1)) {
            const qsizetype fim = i + n.size();
            if (fim >= sql.size() || !(sql[fim].isLetterOrNumber() || sql[fim] == u'_')) {
                r.insert(it.key(), it.value());
                break;
            }
        }
    }
    return r;
}

QString PadraoContem(const QString& texto)
{
    QString e;
    e.reserve(texto.size() + 2);
    e += u'%';
    for (QChar c : texto) {
        if (c == u'%' || c == u'_' || c == u'\\')
            e += u'\\';
        e += c;
    }
    e += u'%';
    return e;
}

TFiltro_SQL MontarFiltro(TipoConta t, const PainelFiltro& f)
{
    TFiltro_SQL r;
    auto falha = [&](const char* msg) {
        r.mensagem = QString::fromUtf8(msg);
        r.F_Retorno = false;
        return r;
    };
    QVariantMap& par = r.parametros;

    // 1. status
    if (f.status.isEmpty())
        return falha("Selecione ao menos um status");
    QStringList termos;
    for (int i = 0; i < f.status.size(); ++i) {
        const QString n = QStringLiteral("st%1").arg(i);
        termos << QStringLiteral("p.status=:") + n;
        par.insert(n, f.status[i]);
    }
    const QString cStatus = QStringLiteral("( ") + termos.join(QStringLiteral(" or ")) + QStringLiteral(" )");

    // 2. document type
    QString cDoc;
    if (!CondicaoPorId(f.tipoDocumento, f.tipoDocumentoId, "p.id_documento=:tdoc", "tdoc", cDoc, par))
        return falha("Selecione um Tipo de Documento para filtrar");
    // 3. instalment note
    QString cObs;
    if (f.obs) {
        if (f.obsTexto.isEmpty())
            return falha("Preencha o campo observação para filtrar");
        cObs = QStringLiteral("(p.obs like :obs ESCAPE '\\\\')");
        par.insert("obs", PadraoContem(f.obsTexto));
    }
    // 4. party
    QString cCliFor;
    if (!CondicaoPorId(f.cliFor, f.cliForId, "a.id_cli_for=:clifor", "clifor", cCliFor, par))
        return falha("Selecione um Fornecedor/Cliente para filtrar");
    // 5. chart of accounts (payables)
    QString cPlano;
    if (t == TipoConta::Pagar && f.planoContas) {
        if (f.categoriaId <= 0)
            return falha("Selecione um plano de contas sintetico para filtrar");
        par.insert("cat", f.categoriaId);
        if (f.itemId > 0) {
            cPlano = QStringLiteral("( a.id_cat_centrocusto=:cat and a.id_centrocusto=:item )");
            par.insert("item", f.itemId);
        } else {
            cPlano = QStringLiteral("a.id_cat_centrocusto=:cat");
        }
    }
    // 6. seller
    QString cVend;
    if (!CondicaoPorId(f.vendedor, f.vendedorId, "a.id_vendedor=:vend", "vend", cVend, par))
        return falha("Selecione uma Vendedor para filtrar");
    // 7. "Tipo": only values this kind offers reach the query
    QString cTipo;
    if (f.tipo) {
        QStringList nomes;
        for (const auto& op : TiposPlanoContas(t)) {
            if (f.tipos.contains(op.codigo)) {
                const QString n = QStringLiteral("tp%1").arg(nomes.size());
                nomes << QStringLiteral(":") + n;
                par.insert(n, op.codigo);
            }
        }
        if (nomes.isEmpty())
            return falha("Selecione um Tipo para filtrar");
        cTipo = QStringLiteral("a.tipo_planocontas in(") + nomes.join(QStringLiteral(",")) + u')';
    }
    // 8. issue dates
    QString cEmissao;
    if (f.emissao && !EntreDatas(f.emissaoDe, f.emissaoAte, QStringLiteral("a.emissao"), QStringLiteral("em"), cEmissao, par))
        return falha("Data de emissão é invadida");
    // 9. due dates
    QString cVenc;
    if (f.vencimento) {
        if (!EntreDatas(f.vencimentoDe, f.vencimentoAte, QStringLiteral("p.vencimento"), QStringLiteral("ve"), cVenc, par))
            return falha("Data do vencimento é invadida");
        cVenc = u'(' + cVenc + u')';
    }

    const QString cKind = QStringLiteral("a.tipo=:tipo_conta");
    par.insert("tipo_conta", t == TipoConta::Pagar ? QStringLiteral("despesa") : QStringLiteral("receita"));

    r.F_sql_filtro = JuntarCondicoes({cCliFor, cKind, cStatus, cVend, cPlano, cDoc, cObs, cEmissao, cVenc, cTipo});
    r.F_sql_filtro_parcela = JuntarCondicoes({cStatus, cVenc, cDoc, cObs});
    r.F_Retorno = true;
    return r;
}

QString SqlContas(TipoConta t, const TFiltro_SQL& f)
{
    QString s = QStringLiteral(
        "SELECT DISTINCT a.id, a.numero, a.historico, a.emissao, a.id_cli_for, a.id_vendedor, "
        "(SELECT c.nome FROM clientes_fornecedores_colaboradores c WHERE c.id=a.id_cli_for) AS nome_cli_for, "
        "(SELECT c.nome FROM clientes_fornecedores_colaboradores c WHERE c.id=a.id_vendedor) AS nome_vendedor, "
        "(SELECT cc.nome FROM centro_custo cc WHERE cc.id=a.id_centrocusto) AS centro_custo, "
        "(SELECT COUNT(*) FROM contas_pagar_receber_parcelas x WHERE x.id_contas_pagar_receber=a.id) AS qtd_parcelas "
        "FROM contas_pagar_receber a JOIN contas_pagar_receber_parcelas p ON p.id_contas_pagar_receber=a.id WHERE ");
    if (t == TipoConta::Pagar)
        s += QStringLiteral("p.status <> 'extorno' AND ");
    s += f.F_sql_filtro;
    s += QStringLiteral(" ORDER BY a.id");
    return s;
}

QString SqlParcelas(TipoConta t, const TFiltro_SQL& f)
{
    // A handed-over payable row points at the receivable instalment; a handed-over receivable at
    // the payable account.
    const QString repasse = t == TipoConta::Pagar
        ? QStringLiteral("(SELECT c.nome FROM contas_pagar_receber_parcelas x JOIN contas_pagar_receber y "
                         "ON y.id=x.id_contas_pagar_receber JOIN clientes_fornecedores_colaboradores c "
                         "ON c.id=y.id_cli_for WHERE x.id=p.id_conta_multiplo)")
        : QStringLiteral("(SELECT c.nome FROM contas_pagar_receber y JOIN clientes_fornecedores_colaboradores c "
                         "ON c.id=y.id_cli_for WHERE y.id=p.id_conta_multiplo)");
    QString s = QStringLiteral(
        "SELECT p.*, (SELECT k.nome FROM conta k WHERE k.id=p.id_conta) AS nome_conta, "
        "(SELECT d.nome FROM documentos d WHERE d.id=p.id_documento) AS documento, ")
        + repasse + QStringLiteral(" AS nome_repasse FROM contas_pagar_receber_parcelas p "
                                   "WHERE p.id_contas_pagar_receber=:id");
    if (t == TipoConta::Pagar)
        s += QStringLiteral(" AND p.status <> 'extorno'");
    s += QStringLiteral(" AND ") + f.F_sql_filtro_parcela + QStringLiteral(" ORDER BY p.numero");
    return s;
}

} // namespace zel::financeiro
