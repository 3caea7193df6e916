#include "sped/geracao/pesquisa_bloco_0.h"

using zel::db::AbrirConsulta;
using zel::db::DataSet;

namespace sped {

namespace {

bool comDocumentos(const QString& Perfil)
{
    return Perfil == QLatin1String("A") || Perfil == QLatin1String("B");
}

bool fevereiro(const QDate& DataInicial) { return DataInicial.month() == 2; }

QVariantMap parametros(const QDate& DataInicial, const QDate& DataFinal)
{
    return {{QStringLiteral("DI"), DataInicial},
            {QStringLiteral("DF"), DataFinal},
            {QStringLiteral("ANO"), DataInicial.year()},
            {QStringLiteral("MES"), DataInicial.month()}};
}

// The authorised notes whose items become 0200 and 0220: goods notes, and the exits of consumer
// notes and of energy, water and gas bills. Alias N for the note, I for the item.
const char* const kItensAutorizados =
    "FROM NOTA_FISCAL_ITEM I INNER JOIN NOTA_FISCAL N ON N.NFE_ID = I.NFI_NFE_ID "
    "WHERE N.NFE_STATUS = 'F' AND N.NFE_DATA_REGISTRO BETWEEN :DI AND :DF "
    "AND (N.NFE_MOD IN ('01', '1B', '04', '55', '65') "
    "OR (N.NFE_MOD = '02' AND N.NFE_TPNF = 1) OR (N.NFE_MOD IN ('06', '28', '29') AND N.NFE_TPNF = 1))";

// Products of the month's adjustment rows (E113 under E111, E240 under E220).
const char* const kProdutosAjustes =
    "SELECT E.E13_PTR_ID FROM SPED_E113 E INNER JOIN SPED_E111 X ON X.E11_ID = E.E13_E11_ID "
    "WHERE X.E11_ANO = :ANO AND X.E11_MES = :MES AND E.E13_PTR_ID IS NOT NULL "
    "UNION SELECT E.E240_PTR_ID FROM SPED_E240 E INNER JOIN SPED_E220 X ON X.E220_ID = E.E240_E220_ID "
    "WHERE X.E220_ANO = :ANO AND X.E220_MES = :MES AND E.E240_PTR_ID IS NOT NULL";

} // namespace

std::unique_ptr<DataSet> GetSpedUnidade(const QString& Perfil, const QDate& DataInicial, const QDate& DataFinal)
{
    QString unidades;
    if (fevereiro(DataInicial)) {
        unidades = QStringLiteral("SELECT TRIM(P.PTR_ID_UNIDADE_PRODUTO) AS UND_NOME FROM PRODUTO_SERVICO P");
    } else {
        unidades = QStringLiteral("SELECT TRIM(P.PTR_ID_UNIDADE_PRODUTO) AS UND_NOME FROM PRODUTO_SERVICO P "
                                  "WHERE P.PTR_ID IN (SELECT I.NFI_PRD_ID FROM NOTA_FISCAL_ITEM I "
                                  "INNER JOIN NOTA_FISCAL N ON N.NFE_ID = I.NFI_NFE_ID "
                                  "WHERE N.NFE_STATUS IN ('F', 'C', 'D') AND N.NFE_DATA_REGISTRO BETWEEN :DI AND :DF) "
                                  "OR P.PTR_ID IN (%1)")
                       .arg(QLatin1String(kProdutosAjustes));
    }
    // The units a 0220 will name need their 0190 as well.
    if (comDocumentos(Perfil))
        unidades += QStringLiteral(" UNION SELECT TRIM(I.NFI_UCOM) %1").arg(QLatin1String(kItensAutorizados));
    return AbrirConsulta(QStringLiteral("SELECT U.UND_NOME, COALESCE(NULLIF(TRIM(R.UND_DESCRICAO), ''), U.UND_NOME) "
                                        "AS UND_DESCRICAO FROM (%1) U LEFT JOIN UNIDADE_PRODUTO R "
                                        "ON R.UND_NOME = U.UND_NOME WHERE COALESCE(U.UND_NOME, '') <> '' "
                                        "ORDER BY U.UND_NOME")
                             .arg(unidades),
                         parametros(DataInicial, DataFinal));
}

std::unique_ptr<DataSet> GetSpedProduto(const QString& Perfil, const QDate& DataInicial, const QDate& DataFinal)
{
    const QString colunas = QStringLiteral("P.PTR_ID, P.PTR_NOME, P.PTR_GTIN, P.PTR_ID_UNIDADE_PRODUTO, P.PTR_TIPO_ITEM, "
                                           "P.PTR_NCM, P.PTR_SGI_ID, P.PTR_S_ICMS_PICMS, P.cod_cest");
    if (fevereiro(DataInicial))
        return AbrirConsulta(QStringLiteral("SELECT %1 FROM PRODUTO_SERVICO P ORDER BY P.PTR_ID").arg(colunas));
    QString produtos = QLatin1String(kProdutosAjustes);
    if (comDocumentos(Perfil))
        produtos = QStringLiteral("SELECT I.NFI_PRD_ID %1 UNION %2").arg(QLatin1String(kItensAutorizados), produtos);
    return AbrirConsulta(QStringLiteral("SELECT %1 FROM PRODUTO_SERVICO P WHERE P.PTR_ID IN (%2) ORDER BY P.PTR_ID")
                             .arg(colunas, produtos),
                         parametros(DataInicial, DataFinal));
}

std::unique_ptr<DataSet> GetSpedProdutoFatorConversao(int Produto, const QString& Perfil, const QDate& DataInicial,
                                                      const QDate& DataFinal)
{
    QVariantMap p = parametros(DataInicial, DataFinal);
    p.insert(QStringLiteral("PRODUTO"), Produto);
    return AbrirConsulta(QStringLiteral("SELECT DISTINCT TRIM(I.NFI_UCOM) AS NFI_UNIDADE_CONVERSAO, I.NFI_FATOR_CONVERSAO "
                                        "%1 AND I.NFI_PRD_ID = :PRODUTO AND %2 AND TRIM(COALESCE(I.NFI_UCOM, '')) <> '' "
                                        "AND TRIM(I.NFI_UCOM) <> COALESCE((SELECT TRIM(P.PTR_ID_UNIDADE_PRODUTO) "
                                        "FROM PRODUTO_SERVICO P WHERE P.PTR_ID = I.NFI_PRD_ID), '') "
                                        "ORDER BY NFI_UNIDADE_CONVERSAO, I.NFI_FATOR_CONVERSAO")
                             .arg(QLatin1String(kItensAutorizados),
                                  comDocumentos(Perfil) ? QStringLiteral("1 = 1") : QStringLiteral("1 = 0")),
                         p);
}

} // namespace sped
