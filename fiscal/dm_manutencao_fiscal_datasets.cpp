// The fiscal data module's datasets for other areas: instalments of a note, receivables for a
// remittance or a return, remittances, the packing list, the commission per seller and the
// hand-kept fiscal-book rows with their code tables.
#include "fiscal/dm_manutencao_fiscal.h"
#include "fiscal/valores_nota.h"

using zel::db::DataSet;
using zel::db::FieldType;

namespace {

DataSet* editavel(QObject* dono, const QString& sql, const QString& tabela, const QString& chave)
{
    auto* ds = new DataSet(dono);
    ds->setSql(sql);
    ds->setUpdateTable(tabela, {chave});
    ds->setApplyOnPost(true, false);
    ds->setApplyOnDelete(true);
    return ds;
}

DataSet* somenteLeitura(QObject* dono, const QString& sql)
{
    auto* ds = new DataSet(dono);
    ds->setSql(sql);
    return ds;
}

// The slip receivables of the remittance and return screens (alias P instalment, C entry).
const char* const kReceberBoleto =
    " FROM contas_pagar_receber_parcelas P"
    " INNER JOIN contas_pagar_receber C ON C.id = P.id_contas_pagar_receber"
    " LEFT JOIN clientes_fornecedores_colaboradores F ON F.id = C.id_cli_for"
    " LEFT JOIN conta CT ON CT.id = P.crp_id_conta"
    " WHERE P.status = 'Aberta' AND C.tipo = 'receita' AND P.crp_boleto = 'S'"
    " AND P.crp_codigo_nosso_numero IS NOT NULL";

} // namespace

void TDMManutencaoFiscal::criarDatasetsFinanceiros()
{
    cdsLancamento = editavel(
        this,
        QStringLiteral("SELECT P.id, P.id_contas_pagar_receber, P.id_conta, P.id_documento, P.id_documento_pg, "
                       "P.id_conta_multiplo, P.numero, P.numero_ass, P.numero_banco, P.bordero, P.data_custodia, "
                       "P.vencimento, P.data_paga, P.valor, P.juros, P.desconto, P.total_pago, P.status, P.original, "
                       "P.obs FROM contas_pagar_receber_parcelas P "
                       "INNER JOIN contas_pagar_receber C ON C.id = P.id_contas_pagar_receber "
                       "WHERE C.CPR_NFE_ID = :CPR_NFE_ID ORDER BY P.id"),
        QStringLiteral("contas_pagar_receber_parcelas"), QStringLiteral("id"));
    cdsLancamento->setParam(QStringLiteral("CPR_NFE_ID"), -1);

    const QString colunasReceber = QStringLiteral(
        "SELECT 'N' AS Selecionar, P.id, F.nome, C.historico, C.emissao, P.vencimento, P.numero, P.valor, "
        "P.crp_nosso_numero, CT.nome AS nome_1");
    cdsContasReceberAberta = editavel(
        this, colunasReceber + QString::fromLatin1(kReceberBoleto) + QStringLiteral(" AND P.crp_numero_remessa IS NULL"),
        QStringLiteral("contas_pagar_receber_parcelas"), QStringLiteral("id"));
    cdsContasReceberRetorno = editavel(
        this,
        colunasReceber +
            QStringLiteral(", CURDATE() AS data_pagamento, 0.00 AS valor_pagamento, P.status, P.total_pago, P.data_paga") +
            QString::fromLatin1(kReceberBoleto),
        QStringLiteral("contas_pagar_receber_parcelas"), QStringLiteral("id"));

    cdsRemessa = editavel(this,
                          QStringLiteral("SELECT R.RMS_ID, R.RMS_DATA, R.RMS_NUMERO, R.RMS_CNT_ID, CT.nome FROM remessa R "
                                         "LEFT JOIN conta CT ON CT.id = R.RMS_CNT_ID"),
                          QStringLiteral("remessa"), QStringLiteral("RMS_ID"));

    cdsNotaFiscalRomaneio = somenteLeitura(
        this, QStringLiteral("SELECT 0 AS SELECIONAR, N.NFE_ID, N.NFE_DEMI, P.PRT_NOME, "
                             "CONCAT(COALESCE(P.PRT_CNPJ, ''), COALESCE(P.PRT_CPF, '')) AS PRT_DOCUMENTO, "
                             "N.NFE_VALOR_TOTAL, N.NFE_CFOP, N.NFE_NNF FROM VIEW_NOTA_FISCAL N "
                             "INNER JOIN PARTICIPANTE P ON P.PRT_ID = N.NFE_PRT_ID "
                             "WHERE N.NFE_STATUS = 'F' AND N.NFE_TPNF = 1"));

    cdsComissao = somenteLeitura(
        this, QStringLiteral("SELECT F.id, F.nome, COALESCE(SUM(%1), 0) AS VALOR, F.perc_comissao "
                             "FROM NOTA_FISCAL N "
                             "INNER JOIN clientes_fornecedores_colaboradores F ON F.id = N.NFE_VENDEDOR_PRT_ID "
                             "LEFT JOIN NOTA_FISCAL_ITEM I ON I.NFI_NFE_ID = N.NFE_ID "
                             "WHERE N.NFE_TPNF = 1 GROUP BY F.id, F.nome, F.perc_comissao")
                  .arg(zel::fiscal::SqlValorNota()));
    cdsComissao->addField(QStringLiteral("comissao"), FieldType::Float, 0, QStringLiteral("Comissão"));
    cdsComissao->onCalcFields = [](DataSet& d) {
        const double perc = d.field(QStringLiteral("perc_comissao")).asFloat();
        d.setValue(QStringLiteral("comissao"), perc / 100.0 * d.field(QStringLiteral("VALOR")).asFloat());
    };

    struct Livro {
        DataSet** ds;
        const char* tabela;
        const char* chave;
        const char* filtro;
    };
    const Livro livros[] = {
        {&cdsE110, "SPED_E110", "E10_ID", "E10_ANO = :E10_ANO AND E10_MES = :E10_MES"},
        {&cdsE111, "SPED_E111", "E11_ID", "E11_ID = :E11_ID"},
        {&cdsE112, "SPED_E112", "E12_ID", "E12_ID = :E12_ID"},
        {&cdsE113, "SPED_E113", "E13_ID", "E13_ID = :E13_ID"},
        {&cdsE116, "SPED_E116", "E16_ID", "E16_ID = :E16_ID"},
        {&cdsE210, "SPED_E210", "E210_ID", "E210_ID = :E210_ID"},
        {&cdsE220, "SPED_E220", "E220_ID", "E220_ID = :E220_ID"},
        {&cdsE230, "SPED_E230", "E230_ID", "E230_ID = :E230_ID"},
        {&cdsE240, "SPED_E240", "E240_ID", "E240_ID = :E240_ID"},
        {&cdsE250, "SPED_E250", "E250_ID", "E250_ID = :E250_ID"},
        {&cdsE510, "SPED_E510", "E510_ID", "E510_ID = :E510_ID"},
        {&cdsE530, "SPED_E530", "E530_ID", "E530_ID = :E530_ID"},
    };
    for (const Livro& l : livros)
        *l.ds = editavel(this,
                         QStringLiteral("SELECT * FROM %1 WHERE %2").arg(QString::fromLatin1(l.tabela),
                                                                        QString::fromLatin1(l.filtro)),
                         QString::fromLatin1(l.tabela), QString::fromLatin1(l.chave));

    const QString ajuste = QStringLiteral("SELECT * FROM SPED_AJUSTE_APURACAO_ICMS WHERE AAI_UF = :AAI_UF");
    cdsSPEDAjusteApuracaoICMS = somenteLeitura(this, ajuste);
    cdsSPEDAjusteApuracaoE220 = somenteLeitura(this, ajuste);
    cdsObrigacaoRecolher = somenteLeitura(
        this, QStringLiteral("SELECT * FROM SPED_OBRIGACAO_ICMS_RECOLHER "
                             "WHERE SIR_CODIGO IN ('000', '003', '004', '005', '006', '090')"));
    cdsObrigacaoRecolherE250 = somenteLeitura(
        this, QStringLiteral("SELECT * FROM SPED_OBRIGACAO_ICMS_RECOLHER WHERE SIR_CODIGO IN ('000', '002', '006', '999')"));
    cdsApuracaoIPI = somenteLeitura(this, QStringLiteral("SELECT * FROM SPED_AJUSTE_APURACAO_IPI"));
}
