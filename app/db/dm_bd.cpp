#include "app/db/dm_bd.h"

#include "platform/dialogs/dialogs.h"

#include <QCoreApplication>
#include <memory>

using zel::db::DataSet;

namespace {
std::unique_ptr<TDM_Bd>& instance()
{
    static std::unique_ptr<TDM_Bd> d;
    return d;
}
} // namespace

TDM_Bd& DM_Bd()
{
    if (!instance())
        CriarDM_Bd();
    return *instance();
}
void CriarDM_Bd(std::shared_ptr<TConfiguracao> config)
{
    if (instance()) {
        if (config)
            instance()->UsarConfiguracao(std::move(config));
        return;
    }
    if (!config)
        config = std::make_shared<TConfiguracao>(TConfiguracao::Ler(TConfiguracao::ArquivoPrograma()));
    instance() = std::make_unique<TDM_Bd>(std::move(config));
    // Gone with the application object, while the database driver still works: its destructor
    // closes the connection.
    static bool rotinaFinal = false;
    if (!rotinaFinal && QCoreApplication::instance()) {
        qAddPostRoutine(DestruirDM_Bd);
        rotinaFinal = true;
    }
}
void DestruirDM_Bd() { instance().reset(); }

QStringList TDM_Bd::LogCompareFields()
{
    // nome, login, senha and the permission columns up to dre.
    return {QStringLiteral("nome"), QStringLiteral("login"), QStringLiteral("senha"),
            "Caixa", "Programacao", "estoque", "cadastro", "nfe", "Pais", "Estado", "Cidade",
            "Categoria_Clientes_Fornecedores", "Cargos_funcoes", "Classificacao_clientes_fornecedores",
            "bancos", "Lista_Contas", "Tipos_Documentos", "Tipos_Contas", "Plano_Contas", "Empresa",
            "Clientes", "Transportadores", "Fornecedores", "Vendedores", "Contas_Pagar",
            "Contas_Receber", "Fluxo", "Titulos_Descontados", "Caixa_Caixa", "Orcamento_Geral",
            "Metas_Financeiras", "Metas_Fisicas", "Movimento_Estoque", "Orcamento", "Consolidado",
            "Projetado", "Ficha_Tecnica", "Movimento_Compra", "Compras", "Movimento_Produto_Acabado",
            "Produto_Acabado", "Gerenciar_Notas", "Produtos", "extrato_bancario", "administrador",
            "tabela_preco", "parametros", "tranferencias", "sub_grupos", "producao", "backup",
            "orcamento_venda", "nf_tributacao", "nf_cfop", "nf_ncm", "nf_cst",
            "nf_detalhes_tributacao", "nf_operacao", "dre"};
}

TDM_Bd::TDM_Bd(std::shared_ptr<TConfiguracao> config, QObject* parent)
    : QObject(parent), base_dados(QStringLiteral("sistema")),
      SQLConnection(zel::db::Connection::shared()), config_(std::move(config))
{
    CDS_Empresa = new DataSet(this);
    CDS_Empresa->setObjectName(QStringLiteral("CDS_Empresa"));
    CDS_Empresa->setSql(QStringLiteral(
        "SELECT e.*, c.ibge AS cidade_ibge, c.nome AS cidade, es.uf AS uf, es.ibge AS uf_ibge, "
        "p.nome AS pais, p.ibge AS pais_ibge "
        "FROM  empresa  e LEFT JOIN cidades c ON c.id = e.id_cidade "
        "LEFT JOIN estados es ON es.id = c.id_estado LEFT JOIN pais p ON p.id = e.id_pais "
        "WHERE e.id=1"));
    CDS_Empresa->setUpdateTable(QStringLiteral("empresa"));
    CDS_Empresa->setApplyOnPost(true, true);
    CDS_Empresa->addField(QStringLiteral("razao"), zel::db::FieldType::String, 70, QStringLiteral("Nome/Razão Social"));
    CDS_Empresa->addField(QStringLiteral("cnpj"), zel::db::FieldType::String, 20, QStringLiteral("CNPJ"));
    CDS_Empresa->addField(QStringLiteral("telefone1"), zel::db::FieldType::String, 20, QStringLiteral("Telefone 1"));

    CDS_Log = new DataSet(this);
    CDS_Log->setObjectName(QStringLiteral("CDS_Log"));
    CDS_Log->setSql(QStringLiteral("select * from log"));
    CDS_Log->setUpdateTable(QStringLiteral("log"), {QStringLiteral("login")});
    CDS_Log->setCompareFields(LogCompareFields());
    CDS_Log->setApplyOnPost(true, true);
}

TDM_Bd::~TDM_Bd() { CloseBanco(); }

void TDM_Bd::UsarConfiguracao(std::shared_ptr<TConfiguracao> config) { config_ = std::move(config); }

zel::db::ConnectionParams TDM_Bd::ParametrosConexao(const TConfiguracao& config, const QString& base)
{
    zel::db::ConnectionParams p;
    p.host = config.host;
    p.port = config.porta.toInt();
    p.database = base;
    p.user = config.usuario;
    p.password = config.senha;
    p.arquivoCaTls = config.tlsCa;
    return p;
}

QString TDM_Bd::MensagemFalhaConexao(const std::exception& e)
{
    QString m = QStringLiteral("Conexão com banco de dados falhou!");
    // A link refused for its privacy says which server and why: the clerk's administrator acts on it.
    if (dynamic_cast<const zel::db::ConexaoRecusada*>(&e))
        m += QLatin1Char('\n') + QString::fromUtf8(e.what());
    return m;
}

bool TDM_Bd::Conecta(bool valor, bool msg)
{
    // A session the server dropped counts as closed: it is opened again, unless a transaction was
    // open on it (that one has failed, and its owner must end it first).
    if (SQLConnection.isOpen() && (!valor || SQLConnection.isAlive()))
        return true;
    try {
        if (SQLConnection.inTransaction())
            throw zel::db::DbError(QStringLiteral("Lost connection to server: the open transaction was rolled back"));
        SQLConnection.close();
        SQLConnection.setParams(ParametrosConexao(*config_, base_dados));
        if (valor)
            SQLConnection.open();
        return true;
    } catch (const std::exception& e) {
        if (msg)
            zel::ui::Dialogs::instance().error(MensagemFalhaConexao(e));
        return false;
    }
}

bool TDM_Bd::GetStatus() const { return SQLConnection.isAlive(); }

void TDM_Bd::CloseBanco()
{
    for (DataSet* ds : findChildren<DataSet*>())
        ds->close();
    SQLConnection.close();
}

QStringList TDM_Bd::MontarGrade(int CodigoGrade, DataSet& ds, DataSet* QryPreenchimento)
{
    ds.close();
    ds.clearFields();
    ds.addField(QStringLiteral("CODIGO"), zel::db::FieldType::Integer);
    ds.addField(QStringLiteral("DESCRICAO"), zel::db::FieldType::String, 20);
    const QVariantMap p{{QStringLiteral("GRD_ID"), CodigoGrade}};
    zel::db::Query colunas(QStringLiteral("SELECT * FROM GRADE_COLUNA WHERE GRC_GRD_ID = :GRD_ID"));
    colunas.bindAll(p);
    colunas.exec();
    QStringList siglas;
    while (colunas.next()) {
        ds.addField(colunas.value(QStringLiteral("GRC_ID")).toString(), zel::db::FieldType::Float);
        siglas << colunas.value(QStringLiteral("GRC_SIGLA")).toString();
    }
    ds.createDataSet();
    zel::db::Query linhas(QStringLiteral("SELECT * FROM GRADE_LINHA WHERE GRL_GRD_ID = :GRD_ID"));
    linhas.bindAll(p);
    linhas.exec();
    while (linhas.next()) {
        ds.append();
        ds.setValue(QStringLiteral("CODIGO"), linhas.value(QStringLiteral("GRL_ID")).toInt());
        ds.setValue(QStringLiteral("DESCRICAO"), linhas.value(QStringLiteral("GRL_SIGLA")).toString());
        ds.post();
    }
    if (QryPreenchimento && QryPreenchimento->active()) {
        for (int i = 0; i < QryPreenchimento->recordCount(); ++i) {
            const QString coluna = QryPreenchimento->valueAt(i, QStringLiteral("Coluna")).toString();
            if (!ds.locate(QStringLiteral("CODIGO"), QryPreenchimento->valueAt(i, QStringLiteral("Linha")).toInt()) ||
                !ds.findField(coluna))
                continue;
            ds.edit();
            ds.setValue(coluna, QryPreenchimento->valueAt(i, QStringLiteral("Quantidade")).toDouble());
            ds.post();
        }
    }
    ds.first();
    return siglas;
}

bool TDM_Bd::CidadeExiste(int Codigo, const QString& IBGE)
{
    return zel::db::Query::scalar(
               QStringLiteral("SELECT 1 FROM CIDADES WHERE ibge = :ibge AND id <> :id"),
               {{QStringLiteral("ibge"), IBGE}, {QStringLiteral("id"), Codigo}})
        .isValid();
}
