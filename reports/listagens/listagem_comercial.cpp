#include "reports/listagens/listagem_comercial.h"

#include "platform/db/dataset.h"

namespace relatorios::listagens {

using zel::db::DataSet;

namespace {

// Pieces of statement stand between blanks; pieces of description follow each other.
void sql(FiltroListagem& f, const QString& peca) { f.sql += QLatin1Char(' ') + peca + QLatin1Char(' '); }

double num(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

}  // namespace

QString SqlVendaRelatorio()
{
    // The order total is summed in a sub-select, so conditions can follow the statement.
    return QStringLiteral(
        "SELECT VND_ID, VND_NUMERO, VND_NUMERO_CLIENTE, VND_CDP_ID, CDP_DESCRICAO, VND_FUN_ID, "
        "FUNCIONARIO.PRT_NOME AS FUN_NOME, VND_PRT_CLIENTE_ID, CLIENTE.PRT_NOME AS NOME_CLIENTE, "
        "VND_PRT_TRANSPORTADORA_ID, TRANSPORTADORA.PRT_NOME AS NOME_TRANSPORTADORA, VND_CLO_ID, CLO_DESCRICAO, "
        "CASE VND_TIPO WHEN 'A' THEN 'ABERTO' WHEN 'P' THEN 'PARCIALMENTE' ELSE 'FECHADO' END AS VND_TIPO, "
        "CASE VND_ENVIADO WHEN 'S' THEN 'SIM' ELSE 'NAO' END AS VND_ENVIADO, "
        "VND_DATA_CADASTRO, VND_DATA_VALIDADE, VND_DATA_ENTREGA, "
        "CASE VND_TIPO_FRETE WHEN 0 THEN '0 - POR CONTA DO EMITENTE' WHEN 1 THEN '1 - POR CONTA DO DESTINATÁRIO/REMETENTE' "
        "WHEN 2 THEN '2 - POR CONTA DE TERCEIROS' ELSE '9 - SEM FRETE' END AS VND_TIPO_FRETE, "
        "VND_CRIADO_POR, VND_CRIADO_EM, VND_ALTERADO_POR, VND_ALTERADO_EM, "
        "COALESCE((SELECT SUM(COALESCE(VNI_TOTAL_ITEM, 0)) FROM VENDA_ITEM WHERE VNI_VND_ID = VND_ID), 0) AS VND_VALOR_TOTAL, "
        "VND_PRT_CLIENTE_ID AS VND_PRR_ID_COMPRADOR, CLIENTE.PRT_NOME AS PRR_NOME, VND_TABELA "
        "FROM VENDA INNER JOIN PARTICIPANTE CLIENTE ON VND_PRT_CLIENTE_ID = CLIENTE.PRT_ID "
        "LEFT OUTER JOIN PARTICIPANTE TRANSPORTADORA ON VND_PRT_TRANSPORTADORA_ID = TRANSPORTADORA.PRT_ID "
        "LEFT OUTER JOIN CONDICAO_PAGAMENTO ON VND_CDP_ID = CDP_ID "
        "LEFT OUTER JOIN PARTICIPANTE FUNCIONARIO ON VND_FUN_ID = FUNCIONARIO.PRT_ID "
        "LEFT OUTER JOIN CLASSIFICACAO_ORC_VENDA ON VND_CLO_ID = CLO_ID");
}

FiltroListagem FiltrarPedido(const CriteriosPedido& c)
{
    FiltroListagem f;
    f.sql = SqlVendaRelatorio();
    sql(f, QStringLiteral("WHERE 1 = 1"));
    auto data = [&](const QString& rotulo) {
        ExigirPeriodo(c.inicial, c.final);
        f.parametros[QStringLiteral("DE")] = c.inicial;
        f.parametros[QStringLiteral("ATE")] = c.final;
        f.descricao += rotulo + c.inicial.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" a ") +
                       c.final.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("],");
    };
    if (!c.codigo.isEmpty()) {
        sql(f, QStringLiteral("AND (VND_ID = :VND_ID)"));
        f.parametros[QStringLiteral("VND_ID")] = ComoInteiro(c.codigo);
        f.descricao += QStringLiteral("Código:[") + c.codigo + QStringLiteral("],");
    }
    if (!c.numero.isEmpty()) {
        sql(f, QStringLiteral("AND (VND_NUMERO = :VND_NUMERO)"));
        f.parametros[QStringLiteral("VND_NUMERO")] = c.numero;
        f.descricao += QStringLiteral("Número:[") + c.numero + QStringLiteral("],");
    }
    if (!c.numeroCliente.isEmpty()) {
        sql(f, QStringLiteral("AND (VND_NUMERO_CLIENTE = :VND_NUMERO_CLIENTE)"));
        f.parametros[QStringLiteral("VND_NUMERO_CLIENTE")] = c.numeroCliente;
        f.descricao += QStringLiteral("Número do Cliente:[") + c.numeroCliente + QStringLiteral("],");
    }
    switch (c.periodo) {
    case 1:
        sql(f, QStringLiteral("AND (VND_DATA_CADASTRO BETWEEN :DE AND :ATE)"));
        data(QStringLiteral("Data de Cadastro:["));
        break;
    case 2:
        sql(f, QStringLiteral("AND (VND_DATA_VALIDADE BETWEEN :DE AND :ATE)"));
        data(QStringLiteral("Data de Validade:["));
        break;
    case 3:
        sql(f, QStringLiteral("AND (VND_DATA_ENTREGA BETWEEN :DE AND :ATE)"));
        data(QStringLiteral("Data de Entrega:["));
        break;
    case 4:
        sql(f, QStringLiteral("AND (VND_DATA_CONDICIONAL BETWEEN :DE AND :ATE)"));
        data(QStringLiteral("Data Condicional:["));
        break;
    default:
        break;
    }
    if (!c.codigoCliente.isEmpty()) {
        sql(f, QStringLiteral("AND (VND_PRT_CLIENTE_ID = :VND_PRT_CLIENTE_ID)"));
        f.parametros[QStringLiteral("VND_PRT_CLIENTE_ID")] = ComoInteiro(c.codigoCliente);
        f.descricao += QStringLiteral("Cliente:[") + c.nomeCliente + QStringLiteral("],");
    }
    if (!c.codigoVendedor.isEmpty()) {
        sql(f, QStringLiteral("AND (VND_FUN_ID = :VND_FUN_ID)"));
        f.parametros[QStringLiteral("VND_FUN_ID")] = ComoInteiro(c.codigoVendedor);
        f.descricao += QStringLiteral("Vendedor:[") + c.nomeVendedor + QStringLiteral("],");
    }
    if (!c.classificacao.isEmpty()) {
        sql(f, QStringLiteral("AND VND_CLO_ID = :VND_CLO_ID"));
        f.parametros[QStringLiteral("VND_CLO_ID")] = c.codigoClassificacao;
        f.descricao += QStringLiteral("Classificação:[") + c.classificacao + QStringLiteral("],");
    }
    // "Cancelado" selects the cancelled orders ('C'), as the other types select theirs.
    static const char* const tipos[] = {nullptr, "A", "P", "F", "C"};
    static const char* const nomesTipo[] = {nullptr, "Aberto", "Parcialmente", "Fechado", "Cancelado"};
    if (c.tipo >= 1 && c.tipo <= 4) {
        sql(f, QStringLiteral("AND (VND_TIPO = '%1')").arg(QLatin1String(tipos[c.tipo])));
        f.descricao += QStringLiteral("Tipo:[") + QString::fromUtf8(nomesTipo[c.tipo]) + QStringLiteral("],");
    }
    static const char* const condicionais[] = {nullptr, "N", "C", "E"};
    static const char* const nomesCondicional[] = {nullptr, "Não Condicional", "Condicional", "Entregue"};
    if (c.condicional >= 1 && c.condicional <= 3) {
        sql(f, QStringLiteral("AND (VND_CONDICIONAL = '%1')").arg(QLatin1String(condicionais[c.condicional])));
        f.descricao += QStringLiteral("Condicional:[") + QString::fromUtf8(nomesCondicional[c.condicional]) +
                       QStringLiteral("],");
    }
    // By order id, so the listing reads in the order the orders were made.
    sql(f, QStringLiteral("ORDER BY VND_ID"));
    if (!f.descricao.isEmpty())
        f.descricao.chop(1);
    return f;
}

rp::Documento ImprimirPedidos(const CriteriosPedido& c)
{
    const FiltroListagem f = FiltrarPedido(c);
    DataSet cdsVendaRel, cdsVendaItemRel;
    Abrir(cdsVendaRel, f);
    cdsVendaItemRel.setSql(QStringLiteral(
        "SELECT VNI_ID, VNI_VOI_ID, VNI_ITEM, VNI_VND_ID, VNI_PTR_ID, codigo AS PTR_CODIGO_INTERNO, nome AS PTR_NOME, "
        "VNI_QUANTIDADE, VNI_VALOR_UNITARIO, VNI_DESCONTO, VNI_ACRESCIMO, VNI_PERCENTUAL_ICMS, VNI_PERCENTUAL_IPI, "
        "VNI_PERCENTUAL_ICMS_ST, VNI_FRETE, VNI_SEGURO, VNI_OUTROS, VNI_TOTAL_ITEM, VNI_DATA_ENTREGA, VNI_OBSERVACAO, "
        "VNI_CRIADO_POR, VNI_CRIADO_EM, VNI_ALTERADO_POR, VNI_ALTERADO_EM, VNI_TIPO FROM VENDA_ITEM "
        "INNER JOIN materia_prima ON VNI_PTR_ID = materia_prima.id WHERE VNI_VND_ID = :VNI_VND_ID ORDER BY VNI_ITEM"));

    QList<QVariantMap> linhas;
    double total = 0;
    for (cdsVendaRel.first(); !cdsVendaRel.eof(); cdsVendaRel.next()) {
        auto v = [&](const char* n) { return cdsVendaRel.value(QLatin1String(n)); };
        QVariantMap l{{QStringLiteral("tipo"), QStringLiteral("venda")}};
        for (const char* n : {"VND_ID", "VND_NUMERO", "VND_NUMERO_CLIENTE", "CLO_DESCRICAO", "VND_TIPO_FRETE", "VND_TIPO"})
            l[QLatin1String(n)] = v(n).toString();
        l[QStringLiteral("CLIENTE")] = v("VND_PRT_CLIENTE_ID").toString() + QStringLiteral(" - ") + v("NOME_CLIENTE").toString();
        l[QStringLiteral("CONDICAO")] =
            v("VND_CDP_ID").isNull() ? QString() : v("VND_CDP_ID").toString() + QStringLiteral(" - ") + v("CDP_DESCRICAO").toString();
        l[QStringLiteral("VND_DATA_CADASTRO")] = Data(v("VND_DATA_CADASTRO"));
        l[QStringLiteral("VND_DATA_ENTREGA")] = Data(v("VND_DATA_ENTREGA"));
        l[QStringLiteral("VND_VALOR_TOTAL")] = Numero(num(v("VND_VALOR_TOTAL")), 2, true);
        total += num(v("VND_VALOR_TOTAL"));
        linhas << l;
        if (!c.exibirItens)
            continue;
        cdsVendaItemRel.close();
        cdsVendaItemRel.setParam(QStringLiteral("VNI_VND_ID"), v("VND_ID"));
        cdsVendaItemRel.open();
        linhas << QVariantMap{{QStringLiteral("tipo"), QStringLiteral("item_titulo")}};
        for (cdsVendaItemRel.first(); !cdsVendaItemRel.eof(); cdsVendaItemRel.next()) {
            auto i = [&](const char* n) { return cdsVendaItemRel.value(QLatin1String(n)); };
            QVariantMap it{{QStringLiteral("tipo"), QStringLiteral("item")}};
            for (const char* n : {"VNI_ITEM", "VNI_PTR_ID", "PTR_CODIGO_INTERNO", "PTR_NOME"})
                it[QLatin1String(n)] = i(n).toString();
            for (const char* n : {"VNI_QUANTIDADE", "VNI_VALOR_UNITARIO", "VNI_DESCONTO", "VNI_ACRESCIMO", "VNI_FRETE",
                                  "VNI_SEGURO", "VNI_OUTROS", "VNI_TOTAL_ITEM"})
                it[QLatin1String(n)] = Numero(num(i(n)), 2, true);
            it[QStringLiteral("VNI_DATA_ENTREGA")] = Data(i("VNI_DATA_ENTREGA"));
            linhas << it;
        }
    }

    auto base = NovaListagem(QStringLiteral("Relatório de Pedidos de Vendas"), f.descricao, true);
    rp::Relatorio& r = base->Relatorio;
    using A = rp::Alinhamento;
    const QList<Coluna> cv = {{QStringLiteral("Código"), 14, QStringLiteral("VND_ID")},
                              {QStringLiteral("Número"), 18, QStringLiteral("VND_NUMERO")},
                              {QStringLiteral("OC Cliente"), 20, QStringLiteral("VND_NUMERO_CLIENTE")},
                              {QStringLiteral("Cliente"), 50, QStringLiteral("CLIENTE")},
                              {QStringLiteral("Cond. Pagamento"), 35, QStringLiteral("CONDICAO")},
                              {QStringLiteral("Cadastro"), 18, QStringLiteral("VND_DATA_CADASTRO")},
                              {QStringLiteral("Classific."), 24, QStringLiteral("CLO_DESCRICAO")},
                              {QStringLiteral("Entrega"), 18, QStringLiteral("VND_DATA_ENTREGA")},
                              {QStringLiteral("Tipo Frete"), 36, QStringLiteral("VND_TIPO_FRETE")},
                              {QStringLiteral("Valor"), 22, QStringLiteral("VND_VALOR_TOTAL"), A::Direita},
                              {QStringLiteral("Tipo"), 22, QStringLiteral("VND_TIPO")}};
    CabecalhoColunas(r, cv);
    Detalhe(r, cv, QStringLiteral("venda"));
    const QStringList titulos = {"Item", "Cód. Prod.", "Código Interno", "Descrição", "Quantidade", "Unitário", "Deconto",
                                 "Acréscimo", "Frete", "Seguro", "Outros", "Total", "Entrega"};
    const QStringList campos = {"VNI_ITEM", "VNI_PTR_ID", "PTR_CODIGO_INTERNO", "PTR_NOME", "VNI_QUANTIDADE",
                                "VNI_VALOR_UNITARIO", "VNI_DESCONTO", "VNI_ACRESCIMO", "VNI_FRETE", "VNI_SEGURO",
                                "VNI_OUTROS", "VNI_TOTAL_ITEM", "VNI_DATA_ENTREGA"};
    const double larguras[] = {10, 14, 20, 71, 20, 20, 18, 18, 16, 16, 16, 20, 18};
    QList<Coluna> ci;
    for (int k = 0; k < titulos.size(); ++k)
        ci << Coluna{titulos[k], larguras[k], campos[k], k >= 4 && k <= 11 ? A::Direita : A::Esquerda};
    {
        rp::Banda& t = r.detalhe(4.6);
        rp::Relatorio* rel = &r;
        double x = 0;
        for (const Coluna& col : ci) {
            t.rotulo(x + 0.5, 0.5, col.largura - 1, 4, col.titulo, FonteListagem(7, true), col.alinhamento);
            x += col.largura;
        }
        t.aoImprimir = [rel](rp::Banda&, bool& p) { p = rel->valorCampo(QStringLiteral("tipo")) == QStringLiteral("item_titulo"); };
    }
    Detalhe(r, ci, QStringLiteral("item"), false, 7);
    r.registros(linhas);
    rp::Banda& res = r.resumo(7);
    const double L = Largura(r);
    res.linha(0, 0.5, L, 0.5);
    res.rotulo(L - 102, 1.5, 50, 4.5, QStringLiteral("Valor Total"), FonteListagem(8, true), A::Direita);
    res.rotulo(L - 52, 1.5, 50, 4.5, Reais(total), FonteListagem(8, true), A::Direita);
    return base->Documento();
}

QList<QVariantMap> ProdutosPorPedido(const QDate& inicial, const QDate& final)
{
    DataSet cds;
    FiltroListagem f;
    f.sql = QStringLiteral(
        "SELECT M.ID, M.nome, SUM(COALESCE(I.VNI_QUANTIDADE, 0)) AS QUANTIDADE, SUM(COALESCE(I.VNI_TOTAL_ITEM, 0)) AS TOTAL, "
        "I.VNI_COMPRIMENTO, I.VNI_DIAMETRO_DESCRICAO FROM VENDA V INNER JOIN VENDA_ITEM I ON V.VND_ID = I.VNI_VND_ID "
        "INNER JOIN MATERIA_PRIMA M ON VNI_PTR_ID = M.ID WHERE VND_DATA_CADASTRO BETWEEN :DE AND :ATE "
        "GROUP BY M.ID, M.nome, I.VNI_COMPRIMENTO, I.VNI_DIAMETRO_DESCRICAO ORDER BY M.NOME");
    ExigirPeriodo(inicial, final);
    f.parametros[QStringLiteral("DE")] = inicial;
    f.parametros[QStringLiteral("ATE")] = final;
    Abrir(cds, f);
    QList<QVariantMap> linhas = Linhas(cds);
    for (QVariantMap& l : linhas) {
        const double q = num(l.value(QStringLiteral("QUANTIDADE")));
        l[QStringLiteral("VALOR_UNITARIO")] = q == 0 ? 0.0 : num(l.value(QStringLiteral("TOTAL"))) / q;
    }
    return linhas;
}

rp::Documento ImprimirProdutoPedido(const QDate& inicial, const QDate& final)
{
    const QList<QVariantMap> dados = ProdutosPorPedido(inicial, final);
    QList<QVariantMap> linhas;
    double quantidade = 0, total = 0;
    for (const QVariantMap& d : dados) {
        quantidade += num(d.value(QStringLiteral("QUANTIDADE")));
        total += num(d.value(QStringLiteral("TOTAL")));
        const QVariant comp = d.value(QStringLiteral("VNI_COMPRIMENTO"));
        linhas << QVariantMap{{QStringLiteral("ID"), d.value(QStringLiteral("ID")).toString()},
                              {QStringLiteral("nome"), d.value(QStringLiteral("nome")).toString()},
                              {QStringLiteral("QUANTIDADE"), Numero(num(d.value(QStringLiteral("QUANTIDADE"))))},
                              {QStringLiteral("VALOR_UNITARIO"), Numero(num(d.value(QStringLiteral("VALOR_UNITARIO"))))},
                              {QStringLiteral("TOTAL"), Numero(num(d.value(QStringLiteral("TOTAL"))))},
                              {QStringLiteral("VNI_COMPRIMENTO"), comp.isNull() ? QString() : Numero(comp.toDouble())},
                              {QStringLiteral("VNI_DIAMETRO_DESCRICAO"), d.value(QStringLiteral("VNI_DIAMETRO_DESCRICAO")).toString()}};
    }
    auto base = NovaListagem(QStringLiteral("Relatório de Produtos Por Pedidos"), QString());
    rp::Relatorio& r = base->Relatorio;
    using A = rp::Alinhamento;
    const QList<Coluna> cs = {{QStringLiteral("Código"), 15, QStringLiteral("ID")},
                              {QStringLiteral("Produto"), 65, QStringLiteral("nome")},
                              {QStringLiteral("Quantidade"), 22, QStringLiteral("QUANTIDADE"), A::Direita},
                              {QStringLiteral("Unitário"), 22, QStringLiteral("VALOR_UNITARIO"), A::Direita},
                              {QStringLiteral("Total"), 22, QStringLiteral("TOTAL"), A::Direita},
                              {QStringLiteral("Compr."), 18, QStringLiteral("VNI_COMPRIMENTO"), A::Direita},
                              {QStringLiteral("Diâmetro"), 26, QStringLiteral("VNI_DIAMETRO_DESCRICAO")}};
    CabecalhoColunas(r, cs, true, 8);
    Detalhe(r, cs, {}, false, 8);
    r.registros(linhas);
    rp::Banda& res = r.resumo(7);
    const rp::Fonte b = FonteListagem(8, true);
    res.linha(0, 0.5, Largura(r), 0.5);
    res.rotulo(0, 1.5, 20, 4.5, QStringLiteral("Totais:"), b);
    res.rotulo(40, 1.5, 22, 4.5, QStringLiteral("Quantidade:"), b, A::Direita);
    res.rotulo(80, 1.5, 22, 4.5, Numero(quantidade), b, A::Direita);
    res.rotulo(104, 1.5, 22, 4.5, QStringLiteral("Total: "), b, A::Direita);
    res.rotulo(124, 1.5, 22, 4.5, Numero(total), b, A::Direita);
    return base->Documento();
}

}  // namespace relatorios::listagens
