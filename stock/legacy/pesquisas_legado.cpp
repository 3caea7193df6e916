/*
 * Builds and runs the SQL of the older searches. The ones that fill a list assemble a statement
 * with a map of bound values and pass both to abrir, which reopens the caller's DataSet and leaves
 * it open for the screen; single-value lookups use Query instead. Bad input is reported in
 * different ways: an exception for a product code, false for an invoice criterion, a message for a
 * reference note and an empty name for a party.
 */
#include "stock/legacy/pesquisas_legado.h"

#include "app/config/pesquisa_sql.h"
#include "platform/text/texto.h"

#include <QLocale>

using zel::db::DataSet;

namespace estoque::legado {

namespace {

// Closing and clearing first keeps the parameters of an earlier search from lingering when the
// same DataSet is reused with other SQL.
void abrir(DataSet& ds, const QString& sql, const QVariantMap& params)
{
    ds.close();
    ds.clearParams();
    ds.setSql(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        ds.setParam(it.key(), it.value());
    ds.open();
}

// Surrounding blanks are accepted, so " 42 " gives 42; empty text, "4a" or a number beyond 64 bits
// raises ErroCodigo carrying the text as typed.
qlonglong inteiro(const QString& texto)
{
    bool ok = false;
    const qlonglong n = texto.trimmed().toLongLong(&ok);
    if (!ok)
        throw ErroCodigo(texto);
    return n;
}

// The C++ escapes leave two backslashes between the quotes; a server that treats backslash as an
// escape inside literals reads them as the single LIKE escape character.
const QString kLike = QStringLiteral(" ESCAPE '\\\\'");

} // namespace

ErroCodigo::ErroCodigo(const QString& texto)
    : std::runtime_error((QStringLiteral("'") + texto + QStringLiteral("' não é um valor inteiro válido")).toStdString())
{
}

// The code is converted before abrir runs, so ErroCodigo leaves ds as it was. The conversion also
// normalises the text: " 007 " is looked up as "7". With Ordem::Nenhuma neither WHERE nor ORDER BY
// is added, so the row order is up to the server.
void PesquisarProdutos(DataSet& ds, Ordem ordem, QString& texto)
{
    QString sql = QStringLiteral("SELECT codigo, nome, uni_medida FROM materia_prima ");
    QVariantMap p;
    if (ordem == Ordem::Descricao) {
        sql += QStringLiteral("WHERE UPPER(nome) LIKE UPPER(:texto)") + kLike + QStringLiteral(" ORDER BY nome");
        p.insert(QStringLiteral("texto"), PadraoContem(texto));
    } else if (ordem == Ordem::Codigo) {
        if (texto.isEmpty())
            texto = QStringLiteral("0");
        // The number as text: a code column compared with a number would match every code that
        // does not start with a digit when the number is 0.
        sql += QStringLiteral("WHERE codigo = :codigo_par ORDER BY codigo");
        p.insert(QStringLiteral("codigo_par"), QString::number(inteiro(texto)));
    }
    abrir(ds, sql, p);
}

// Any order other than Codigo takes the name search, Nenhuma included. Because of the LEFT JOIN,
// an item whose material has no product row still appears in the code search with a null name,
// while the LIKE drops it from the name search.
void PesquisarMateriaisFornecedor(DataSet& ds, int fornecedor, Ordem ordem, const QString& texto)
{
    QString sql = QStringLiteral(
        "SELECT i.MATERIAL, p.nome AS DESC_PRODUTO, i.DESCRICAO_MAT, i.UNIDADE, i.FATOR_TRANSF, i.TOLER_MAIOR, "
        "i.TOLER_MENOR, i.COD_TRIB_IPI, i.PERC_IPI, i.COD_TRIB_ICMS, i.PERC_ICMS, i.REDUCAO_ICMS, i.TIPO_FORN, "
        "i.LOTE_MIN_COMPRA, i.LEAD_TIME, i.ULT_COTACAO, i.VLR_COTACAO, i.QTD_COTACAO, i.ULT_PEDIDO, i.VLR_PEDIDO, "
        "i.QTD_PEDIDO, i.ULT_RECEBIMENTO, i.VLR_RECEBIMENTO, i.QTD_RECEBIMENTO, i.ULT_DEVOLUCAO, i.VLR_DEVOLUCAO, "
        "i.QTD_DEVOLUCAO FROM CPPROFOR i LEFT JOIN materia_prima p ON p.codigo = i.MATERIAL "
        "WHERE i.FORNECEDOR = :fornecedor AND ");
    QVariantMap p{{QStringLiteral("fornecedor"), fornecedor}};
    if (ordem == Ordem::Codigo) {
        sql += QStringLiteral("i.MATERIAL >= :texto ORDER BY i.MATERIAL");
        p.insert(QStringLiteral("texto"), texto);
    } else {
        sql += QStringLiteral("UPPER(p.nome) LIKE UPPER(:texto)") + kLike + QStringLiteral(" ORDER BY p.nome");
        p.insert(QStringLiteral("texto"), PadraoContem(texto));
    }
    abrir(ds, sql, p);
}

QString FormatarSaldo(double v)
{
    return zel::texto::TextoNumero(v, 3);
}

// Stock movements are keyed by the product id, but order and invoice lines by the code, so both
// keys are used. An unknown code gives a null scalar and therefore id 0.
SaldoEstoque ConsultarSaldo(const QString& codigo, DataSet& pdv, DataSet& fat)
{
    SaldoEstoque s;
    s.idProduto = zel::db::Query::scalar(QStringLiteral("SELECT id FROM materia_prima WHERE codigo = :codigo"),
                                         {{QStringLiteral("codigo"), codigo}})
                      .toInt();
    // SUM over no rows is null, and COALESCE turns that into 0 for a product without movements.
    // Entries of 120 and exits of 45 give 75.
    s.saldoAtual = zel::db::Query::scalar(QStringLiteral("SELECT COALESCE(SUM(entrada_fisico) - SUM(saida_fisico), 0) "
                                                         "FROM estoque_movimento WHERE id_produto = :id"),
                                          {{QStringLiteral("id"), s.idProduto}})
                       .toDouble();
    // The open quantity is ordered minus invoiced minus cancelled: 10 - 4 - 1 = 5. The condition
    // on i.produto discards orders without item lines, so the LEFT JOIN to faiteped acts as an
    // inner join.
    abrir(pdv,
          QStringLiteral("SELECT (i.quantidade - i.quantidade_fat) - i.quantidade_canc AS quantidade_abe, h.*, "
                         "c.empresa FROM facadped h "
                         "LEFT JOIN faiteped i ON i.cod_estab = h.cod_estab AND i.pedido = h.pedido "
                         "LEFT JOIN clientes_fornecedores_colaboradores c ON c.id = h.cliente "
                         "WHERE h.cod_estab = 1 AND h.situacao IN ('Emitido', 'Não emitido', 'Faturado parcial') "
                         "AND i.produto = :produto_par ORDER BY i.produto, i.pedido, i.item"),
          {{QStringLiteral("produto_par"), codigo}});
    s.pedidoVendas = pdv.isEmpty() ? 0 : pdv.value(QStringLiteral("quantidade_abe")).toDouble();
    abrir(fat,
          QStringLiteral("SELECT h.*, i.quantidade FROM facadnot h JOIN faitenot i "
                         "ON i.cod_estab = h.cod_estab AND i.solicitacao = h.solicitacao "
                         "WHERE h.cod_estab = 1 AND i.produto = :produto_par AND h.situacao = 'Não emitida' "
                         "ORDER BY i.produto, h.solicitacao"),
          {{QStringLiteral("produto_par"), codigo}});
    s.faturamento = fat.sum(QStringLiteral("quantidade"));
    return s;
}

// The statement and its parameters are built even for a bad criterion; ok is tested just before
// abrir, so a refused search leaves ds and its current rows alone.
bool PesquisarNotas(DataSet& ds, const CriterioNota& c)
{
    QString sql = QStringLiteral(
        "SELECT n.cod_estab, n.solicitacao, n.nota_fiscal, n.serie, n.cod_cliente, cli.empresa AS razao_cliente, "
        "n.cod_fornecedor, forn.empresa AS razao_fornecedor, n.situacao, n.data_fat, n.condicao_pagto, "
        "cp.descricao AS desc_condicao_pagto, n.vlr_total FROM facadnot n "
        "LEFT JOIN clientes_fornecedores_colaboradores cli ON cli.id = n.cod_cliente "
        "LEFT JOIN clientes_fornecedores_colaboradores forn ON forn.id = n.cod_fornecedor "
        "LEFT JOIN FACONPAG cp ON cp.codigo = n.condicao_pagto "
        "WHERE n.cod_estab = :cod_estab AND ");
    QVariantMap p{{QStringLiteral("cod_estab"), c.estabelecimento}};
    bool ok = true;
    // A failed conversion such as "12a" clears ok for good; the 0 that toInt then returns lands in
    // p but is never sent.
    auto numero = [&](const QString& t) {
        bool b = false;
        const int n = t.trimmed().toInt(&b);
        ok = ok && b;
        return n;
    };
    switch (c.opcao) {
    case OpcaoNota::NotaSerie:
        sql += QStringLiteral("n.nota_fiscal = :nota");
        p.insert(QStringLiteral("nota"), numero(c.nota));
        // Without a series the number alone selects, so notes with the same number in several
        // series all come back.
        if (!c.serie.trimmed().isEmpty()) {
            sql += QStringLiteral(" AND n.serie = :serie");
            p.insert(QStringLiteral("serie"), c.serie.trimmed());
        }
        break;
    case OpcaoNota::Cliente:
        sql += QStringLiteral("n.cod_cliente = :cliente");
        p.insert(QStringLiteral("cliente"), numero(c.cliente));
        break;
    case OpcaoNota::Fornecedor:
        sql += QStringLiteral("n.cod_fornecedor = :fornecedor");
        p.insert(QStringLiteral("fornecedor"), numero(c.fornecedor));
        break;
    case OpcaoNota::Data:
        ok = c.data.isValid();
        sql += QStringLiteral("n.data_fat >= :data");
        p.insert(QStringLiteral("data"), c.data);
        break;
    case OpcaoNota::Solicitacao:
        sql += QStringLiteral("n.solicitacao = :solicitacao");
        p.insert(QStringLiteral("solicitacao"), numero(c.solicitacao));
        break;
    case OpcaoNota::Situacao:
        ok = !c.situacao.isEmpty();
        sql += QStringLiteral("n.situacao = :situacao");
        p.insert(QStringLiteral("situacao"), c.situacao);
        break;
    }
    if (!ok || c.estabelecimento <= 0)
        return false;
    abrir(ds, sql + QStringLiteral(" ORDER BY n.cod_estab, n.solicitacao"), p);
    return true;
}

// The customer is compared as text, so codCliente must have the same digits as the stored id:
// "007" does not match 7. Only the first row found is examined.
ReferenciaNota VerificarNotaReferenciaVenda(int estab, const QString& nota, const QString& serie, const QString& codCliente)
{
    ReferenciaNota r;
    zel::db::Query q(QStringLiteral("SELECT classificacao, data_fat, registro_estoque, cod_cliente FROM facadnot "
                                    "WHERE cod_estab = :estab AND nota_fiscal = :nota AND serie = :serie"));
    q.bind(QStringLiteral("estab"), estab).bind(QStringLiteral("nota"), nota.trimmed()).bind(QStringLiteral("serie"), serie.trimmed());
    q.exec();
    if (!q.next()) {
        r.mensagem = QStringLiteral("Nota fiscal de referência do faturamento não cadastrada.");
        return r;
    }
    // Filled before the checks, so the date comes back even when the type or the customer is
    // refused.
    r.data = q.value(1).toDate();
    if (q.value(0).toString() != QLatin1String("Vendas"))
        r.mensagem = QStringLiteral("Nota fiscal de referência do faturamento não é do tipo VENDAS.");
    else if (q.value(3).toString() != codCliente.trimmed())
        r.mensagem = QStringLiteral("Cliente da nota fiscal não confere com o cliente da nota fiscal de referência.");
    return r;
}

// Text that is not a number returns an empty name without a query. NULLIF turns a blank empresa
// into null so that COALESCE falls back to nome.
QString NomeParticipante(const QString& tipoCadastro, const QString& id)
{
    bool ok = false;
    const int n = id.trimmed().toInt(&ok);
    if (!ok)
        return {};
    return zel::db::Query::scalar(QStringLiteral("SELECT COALESCE(NULLIF(empresa, ''), nome) FROM "
                                                 "clientes_fornecedores_colaboradores WHERE tipo_cadastro = :t AND id = :id"),
                                  {{QStringLiteral("t"), tipoCadastro}, {QStringLiteral("id"), n}})
        .toString();
}

} // namespace estoque::legado
