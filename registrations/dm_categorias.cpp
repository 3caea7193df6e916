#include "registrations/dm_categorias.h"

#include "app/config/pesquisa_sql.h"
#include "app/db/dm_bd.h"
#include "platform/dialogs/dialogs.h"
#include "registrations/lista_paginada.h"

#include <memory>

using zel::db::DataSet;
using zel::db::FieldType;

namespace {
std::unique_ptr<TDM_Categorias>& instancia()
{
    static std::unique_ptr<TDM_Categorias> dm;
    return dm;
}

DataSet* catalogo(QObject* dono, const QString& sql, const QString& tabela,
                  const QString& chave = QStringLiteral("id"), bool recarregar = true)
{
    auto* ds = new DataSet(dono);
    ds->setSql(sql);
    if (!tabela.isEmpty()) {
        ds->setUpdateTable(tabela, {chave});
        // Colours and sizes are written without reading the new key back: it shows after
        // "Atualizar".
        if (recarregar)
            ds->setAutoIncField(chave);
        ds->setApplyOnPost(true, recarregar);
        ds->setApplyOnDelete(true);
    }
    return ds;
}
} // namespace

TDM_Categorias::TDM_Categorias(QObject* parent) : QObject(parent)
{
    CDS_Cidades = catalogo(this, QStringLiteral("SELECT * FROM cidades  ORDER BY nome"),
                           QStringLiteral("cidades"));
    CDS_Cidades->addField(QStringLiteral("d_estado"), FieldType::String, 50).setCalculated(true);
    CDS_Cidades->addField(QStringLiteral("d_uf"), FieldType::String, 50).setCalculated(true);
    CDS_Estados = catalogo(this, QStringLiteral("SELECT * FROM estados ORDER BY nome"),
                           QStringLiteral("estados"));
    CDS_Pais = catalogo(this, QStringLiteral("SELECT * FROM pais ORDER BY nome"), QStringLiteral("pais"));
    // A country row is found by every value read, so a row changed meanwhile is not overwritten.
    CDS_Pais->setCompareFields({QStringLiteral("id"), QStringLiteral("sigla"), QStringLiteral("nome"),
                                QStringLiteral("ibge")});
    CDS_Banco = catalogo(this, QStringLiteral("SELECT * FROM banco"), QStringLiteral("banco"));
    CDS_Cargos = catalogo(this, QStringLiteral("SELECT * FROM cargos"), QStringLiteral("cargos"));
    CDS_ClasClienteFornecedor = catalogo(
        this, QStringLiteral("SELECT * FROM classificacao_cliente_fornecedor ORDER BY classificacao"),
        QStringLiteral("classificacao_cliente_fornecedor"));
    CDS_CatClienteFornecedor = catalogo(this, QStringLiteral("SELECT * FROM categoria_cliente_fornecedor"),
                                        QStringLiteral("categoria_cliente_fornecedor"));
    CDS_TipoConta = catalogo(this, QStringLiteral("SELECT * FROM tipos_contas"), QStringLiteral("tipos_contas"));
    CDS_Documentos = catalogo(this, QStringLiteral("SELECT * FROM documentos ORDER BY nome"),
                              QStringLiteral("documentos"));
    CDS_Cor = catalogo(this, QStringLiteral("SELECT * FROM Cor"), QStringLiteral("Cor"),
                       QStringLiteral("codigo"), false);
    CDS_Cor->addField(QStringLiteral("codigo"), FieldType::Integer, 0, QStringLiteral("Código"));
    CDS_Cor->addField(QStringLiteral("nome"), FieldType::String, 50, QStringLiteral("Nome"));
    CDS_Tamanho = catalogo(this, QStringLiteral("SELECT * FROM TAMANHO"), QStringLiteral("TAMANHO"),
                           QStringLiteral("codigo"), false);
    CDS_Tamanho->addField(QStringLiteral("codigo"), FieldType::Integer, 0, QStringLiteral("Código"));
    CDS_Tamanho->addField(QStringLiteral("descricao"), FieldType::String, 100, QStringLiteral("Descrição"));

    CDS_Conta = catalogo(this, QStringLiteral("SELECT * FROM conta ORDER BY nome"), QStringLiteral("conta"));
    CDS_Conta->onNewRecord = [](DataSet& ds) { ds.setValue(QStringLiteral("CTC_EMITE_BOLETO"), "N"); };

    CDS_Centro_Custo_Cat = catalogo(this, QStringLiteral("SELECT * FROM centro_custo_cat ORDER BY nome"),
                                    QStringLiteral("centro_custo_cat"));
    CDS_Centro_Custo = catalogo(this, QStringLiteral("SELECT * FROM centro_custo ORDER BY nome"),
                                QStringLiteral("centro_custo"));
    CDS_Centro_Custo_Cat->beforeDelete = [this](DataSet& cat) {
        const int id = cat.field(QStringLiteral("id")).asInteger();
        bool temItens = false;
        if (CDS_Centro_Custo->active())
            for (int i = 0; i < CDS_Centro_Custo->recordCount() && !temItens; ++i)
                temItens = CDS_Centro_Custo->valueAt(i, QStringLiteral("id_cat")).toInt() == id;
        if (temItens) {
            zel::ui::Dialogs::instance().message(
                QString(),
                QStringLiteral("Esta categoria possui um ou mais itens, antes de apaga-la você deve "
                               "excluir seus subitens."),
                zel::ui::Icon::None, zel::ui::BtnOk);
            throw zel::ui::SilentAbort();
        }
    };

    CDS_Parametros = catalogo(this, QStringLiteral("SELECT * FROM parametros WHERE id=1"),
                              QStringLiteral("parametros"));
    CDS_Parametros->setAutoIncField(QString());

    CDS_TabelaPreco = catalogo(this, QStringLiteral("SELECT * FROM tabela_preco"), QStringLiteral("tabela_preco"));
    CDS_TabelaPreco_Item = catalogo(
        this,
        QStringLiteral("SELECT i.*, m.nome AS nome_produto FROM tabela_preco_itens i "
                       "LEFT JOIN materia_prima m ON m.id = i.id_produto "
                       "WHERE i.id_produto = :id_produto AND i.id_tabela_preco = :id_tabela_preco"),
        QStringLiteral("tabela_preco_itens"));
    CDS_TabelaPreco_Item->addField(QStringLiteral("nome_produto"), FieldType::String, 100).setCalculated(true);
    CDS_NF_Movimentacao = catalogo(
        this,
        QStringLiteral(
            "SELECT i.valor_unitario, i.desconto, i.valor_icms / i.quantidade AS valor_icms, "
            "i.valor_icms_st / i.quantidade AS valor_icms_st, i.valor_ipi / i.quantidade AS valor_ipi, "
            "i.valor_pis / i.quantidade AS valor_pis, i.valor_cofins / i.quantidade AS valor_cofins, "
            "i.outras_despesas / i.quantidade AS outras_despesas, i.frete / i.quantidade AS frete "
            "FROM nf_movimentacao_itens i JOIN nf_movimentacao n ON n.id = i.id_movimentacao "
            "WHERE i.id_produto = :id_produto AND n.status IN ('1', '5') AND n.f_tipo = '0' "
            "ORDER BY i.id DESC LIMIT 1"),
        QString());
    CDS_ListaVendedor = catalogo(
        this,
        QStringLiteral("SELECT id,nome FROM clientes_fornecedores_colaboradores WHERE tipo_cadastro='vendedor'"),
        QString());
}

TDM_Categorias::~TDM_Categorias() = default;

namespace {

QString filtroCidades() { return QStringLiteral("(c.nome LIKE :p1 ESCAPE '\\\\' OR c.ibge LIKE :p2 ESCAPE '\\\\')"); }

QVariantMap paramsCidades(const QString& pesquisa)
{
    const QString padrao = PadraoContem(pesquisa);
    return {{QStringLiteral("p1"), padrao}, {QStringLiteral("p2"), padrao}};
}

} // namespace

qint64 TDM_Categorias::ContarPaginaCidades(const QString& pesquisa)
{
    return listas::ContarLimitado(QStringLiteral("SELECT c.id FROM cidades c WHERE ") + filtroCidades(),
                                  paramsCidades(pesquisa), pesquisa.isEmpty());
}

bool TDM_Categorias::AbrirPaginaCidades(const QString& pesquisa, int inicio, int quantidade)
{
    const listas::IdsPagina pagina = listas::LerIds(
        listas::SqlPagina(QStringLiteral("SELECT c.id FROM cidades c WHERE ") + filtroCidades() + QStringLiteral(" ORDER BY c.id"),
                          inicio, quantidade),
        paramsCidades(pesquisa), inicio, quantidade);
    listas::AbrirLinhas(*CDS_Cidades,
                        QStringLiteral("SELECT c.*, e.nome AS d_estado, e.uf AS d_uf FROM cidades c "
                                       "LEFT JOIN estados e ON e.id = c.id_estado WHERE %1 ORDER BY c.id"),
                        QStringLiteral("c.id"), pagina, filtroCidades(), paramsCidades(pesquisa),
                        QStringLiteral("SELECT MAX(id) FROM cidades"));
    return pagina.haMais;
}

qint64 TDM_Categorias::CarregarPaginaCidades(const QString& pesquisa, int inicio, int quantidade)
{
    AbrirPaginaCidades(pesquisa, inicio, quantidade);
    return ContarPaginaCidades(pesquisa);
}

void TDM_Categorias::AtualizarCidades()
{
    Reabrir(CDS_Estados);
    Reabrir(CDS_Cidades);
}

QString TDM_Categorias::ConferirIbgeCidade(const DataSet& cidades, const QString& ibge)
{
    const int codigo = cidades.state() == DataSet::State::Insert ? -1 : cidades.field(QStringLiteral("id")).asInteger();
    return DM_Bd().CidadeExiste(codigo, ibge) ? QStringLiteral("Cidade já existente,") : QString();
}

void TDM_Categorias::AbrirObservacoes(DataSet& ds)
{
    ds.clearParams();
    ds.setSql(QStringLiteral("SELECT * FROM nf_adicional ORDER BY id"));
    ds.open();
}

void TDM_Categorias::AbrirObservacao(DataSet& ds, const QString& codigo)
{
    ds.close();
    ds.setSql(QStringLiteral("SELECT * FROM nf_adicional WHERE id = :id ORDER BY id"));
    ds.setParam(QStringLiteral("id"), codigo);
    ds.open();
}

void TDM_Categorias::PesquisarObservacoes(DataSet& ds, const QString& texto)
{
    const QString p = PadraoContem(texto);
    ds.close();
    ds.setSql(QStringLiteral("SELECT * FROM nf_adicional WHERE CAST(id AS CHAR) LIKE :p1 ESCAPE "
                             "'\\\\' OR descricao LIKE :p2 ESCAPE '\\\\' ORDER BY id"));
    ds.setParam(QStringLiteral("p1"), p);
    ds.setParam(QStringLiteral("p2"), p);
    ds.open();
}

void TDM_Categorias::Reabrir(DataSet* ds)
{
    ds->close();
    ds->open();
}

TDM_Categorias& DM_Categorias()
{
    auto& dm = instancia();
    if (!dm)
        dm = std::make_unique<TDM_Categorias>();
    return *dm;
}

void DestruirDM_Categorias() { instancia().reset(); }
