#include "registrations/dm_pesquisa_cadastro.h"

#include <memory>

using zel::db::DataSet;

namespace {
std::unique_ptr<TDMPesquisaCadastro>& instancia()
{
    static std::unique_ptr<TDMPesquisaCadastro> dm;
    return dm;
}

DataSet* lista(QObject* dono, const QString& sql)
{
    auto* ds = new DataSet(dono);
    ds->setSql(sql);
    return ds;
}
} // namespace

TDMPesquisaCadastro::TDMPesquisaCadastro(QObject* parent) : QObject(parent)
{
    cdsTributacao = lista(this, QStringLiteral("SELECT * FROM TRIBUTACAO"));
    cdsTributacaoCustICMS = lista(this, QStringLiteral("SELECT * FROM TRIBUTACAO_CUST_ICMS"));
    cdsTributacaoSaida =
        lista(this, QStringLiteral("SELECT * FROM TRIBUTACAO WHERE TRT_TIPO = 'S' AND TRT_SITUACAO = 'A'"));
    cdsTributacaoEntrada =
        lista(this, QStringLiteral("SELECT * FROM TRIBUTACAO WHERE TRT_TIPO = 'E' AND TRT_SITUACAO = 'A'"));
    cdsTributacaoCustICMSSaida =
        lista(this, QStringLiteral("SELECT * FROM TRIBUTACAO_CUST_ICMS WHERE TCI_TIPO = 'S' AND TCI_SITUACAO = 'A'"));
    cdsTributacaoCustICMSEntrada =
        lista(this, QStringLiteral("SELECT * FROM TRIBUTACAO_CUST_ICMS WHERE TCI_TIPO = 'E' AND TCI_SITUACAO = 'A'"));
    // Valid on every day from its start to its end date, both included.
    CDS_TabelaPreco = lista(this, QStringLiteral("SELECT * FROM tabela_preco WHERE data_inicio <= CURDATE() "
                                                 "AND data_fim >= CURDATE()"));
}

double TDMPesquisaCadastro::GetProdutoValorDimensional(int CodigoTabelaProduto, const QString& Diametro,
                                                       double Comprimento)
{
    zel::db::Query q(QStringLiteral("select tpi_valor from tabela_produto_item where tpi_descricao_diametro = "
                                    ":diametro and :comprimento between tpi_comprimento_inicio and "
                                    "tpi_comprimento_fim and tpi_tbp_id = :tpi_tbp_id ORDER BY tpi_id LIMIT 1"));
    q.bind(QStringLiteral("diametro"), Diametro)
        .bind(QStringLiteral("comprimento"), Comprimento)
        .bind(QStringLiteral("tpi_tbp_id"), CodigoTabelaProduto);
    q.exec();
    return q.next() ? q.value(0).toDouble() : -1;
}

TDMPesquisaCadastro& DMPesquisaCadastro()
{
    auto& dm = instancia();
    if (!dm)
        dm = std::make_unique<TDMPesquisaCadastro>();
    return *dm;
}

void DestruirDMPesquisaCadastro()
{
    instancia().reset();
}
