/*
 * Checks the input of two manual movement dialogs and posts the result by calling one stored
 * procedure. Each posting function fills an argument structure whose unset fields stay 0, passes
 * it to EstoqueMovimentoPro and returns it, so the caller can see what was sent. The validators
 * only build texts; the posting functions do not call them, so the caller must do so first.
 */
#include "stock/movimento_manual.h"

#include "platform/db/connection.h"
#include "stock/produto_regras.h"

namespace estoque::movimento {

using zel::db::Connection;
using zel::db::Query;

void EstoqueMovimentoPro(const ArgumentosMovimento& a)
{
    zel::db::runUnit(Connection::shared(), [&] {
        // CALL matches arguments by position, so this list must keep the procedure's parameter
        // order; the names only tie each value to its placeholder.
        Query q(QStringLiteral("CALL estoque_movimento_pro(:p_id_produto, :p_entrada_fisico, :p_saida_fisico, "
                               ":p_entrada_uni_financeiro, :p_saida_uni_financeiro, :p_id_cliente_fornecedor, "
                               ":p_id_nf, :p_id_tipo)"));
        q.bind(QStringLiteral("p_id_produto"), a.p_id_produto)
            .bind(QStringLiteral("p_entrada_fisico"), a.p_entrada_fisico)
            .bind(QStringLiteral("p_saida_fisico"), a.p_saida_fisico)
            .bind(QStringLiteral("p_entrada_uni_financeiro"), a.p_entrada_uni_financeiro)
            .bind(QStringLiteral("p_saida_uni_financeiro"), a.p_saida_uni_financeiro)
            .bind(QStringLiteral("p_id_cliente_fornecedor"), a.p_id_cliente_fornecedor)
            .bind(QStringLiteral("p_id_nf"), a.p_id_nf)
            .bind(QStringLiteral("p_id_tipo"), a.p_id_tipo);
        q.exec();
    });
}

// The checks are independent and their labels accumulate. With no product, no type and a valid
// quantity the result is "Produto,Tipo, ".
QString ValidarQuantidade(int idProduto, const QString& quantidade, int idTipo)
{
    QString s;
    if (idProduto <= 0)
        s += QStringLiteral("Produto,");
    if (quantidade.trimmed().isEmpty())
        s += QStringLiteral("Quantidade,");
    if (!produto::LerNumero(quantidade))
        s += QStringLiteral("Valor é Invalido,");
    if (idTipo <= 0)
        s += QStringLiteral("Tipo, ");
    return s;
}

QString DirecaoTipo(int idTipo)
{
    Query q(QStringLiteral("SELECT tipo FROM estoque_tipo WHERE id = :id"));
    q.bind(QStringLiteral("id"), idTipo);
    q.exec();
    return q.next() ? q.value(0).toString() : QString();
}

// The chosen type supplies only the direction; the movement is recorded under that direction's
// primary type.
ArgumentosMovimento LancarManual(int idProduto, int idTipoEscolhido, double q, double v)
{
    ArgumentosMovimento a;
    const QString direcao = DirecaoTipo(idTipoEscolhido);
    if (direcao == QLatin1String("Entrada")) {
        a.p_entrada_fisico = q;
        a.p_entrada_uni_financeiro = v;
    } else if (direcao == QLatin1String("Saida")) {
        a.p_saida_fisico = q;
        a.p_saida_uni_financeiro = v;
    } else {
        // The product id is still 0 here, which tells the caller that nothing was posted.
        return a;
    }
    a.p_id_produto = idProduto;
    a.p_id_tipo = produto::TipoPrimario(direcao);
    EstoqueMovimentoPro(a);
    return a;
}

QString ValidarPreco(int idProduto, const QString& valor, int idTipo, int idCliFor)
{
    QString s;
    if (idProduto <= 0)
        s += QStringLiteral("Produto,");
    if (valor.trimmed().isEmpty())
        s += QStringLiteral("Valor,");
    if (!produto::LerNumero(valor))
        s += QStringLiteral("Valor é Invalido,");
    if (idTipo <= 0)
        s += QStringLiteral("Tipo, ");
    if (idCliFor <= 0)
        s += QStringLiteral("Cliente/Fornecedor,");
    return s;
}

ArgumentosMovimento LancarUltimoPreco(int idProduto, int idTipo, int idCliFor, double v)
{
    // Both physical quantities stay 0, so only the two unit prices carry a value.
    ArgumentosMovimento a;
    a.p_id_produto = idProduto;
    a.p_entrada_uni_financeiro = v;
    a.p_saida_uni_financeiro = v;
    a.p_id_cliente_fornecedor = idCliFor;
    a.p_id_tipo = idTipo;
    EstoqueMovimentoPro(a);
    return a;
}

} // namespace estoque::movimento
