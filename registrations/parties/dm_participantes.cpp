#include "registrations/parties/dm_participantes.h"

#include "platform/dialogs/dialogs.h"
#include "registrations/parties/participante.h"

using zel::db::DataSet;
using zel::db::Query;

namespace {

const char* kTabela = "clientes_fornecedores_colaboradores";

DataSet* novaLista(QObject* dono, const QString& sql)
{
    auto* ds = new DataSet(dono);
    ds->setSql(sql);
    ds->setUpdateTable(QLatin1String(kTabela), {QStringLiteral("id")});
    return ds;
}

DataSet* novaConsulta(QObject* dono, const QString& sql)
{
    auto* ds = new DataSet(dono);
    ds->setSql(sql);
    return ds;
}

QString condicaoTipo(TipoListaParticipante t)
{
    switch (t) {
    case TipoListaParticipante::Cliente:
        return QStringLiteral("((tipo_cadastro = 'cliente') or (tipo_cadastro = 'todos'))");
    case TipoListaParticipante::Fornecedor:
        return QStringLiteral("((tipo_cadastro = 'fornecedor') or (tipo_cadastro = 'todos'))");
    case TipoListaParticipante::Vendedor:
        break;
    }
    return QStringLiteral("tipo_cadastro = 'vendedor'");
}

} // namespace

TDM_Participantes::TDM_Participantes(QObject* parent) : QObject(parent)
{
    const QString base = QStringLiteral("SELECT * FROM clientes_fornecedores_colaboradores WHERE ");
    CDS_Clientes = novaLista(this, base + condicaoTipo(TipoListaParticipante::Cliente) + QStringLiteral(" LIMIT 0,0"));
    CDS_Clientes->setApplyOnPost(true, true);
    CDS_Fornecedores = novaLista(this, base + condicaoTipo(TipoListaParticipante::Fornecedor) + QStringLiteral(" LIMIT 0,0"));
    CDS_Fornecedores->setApplyOnPost(true, false);
    CDS_Fornecedores->setApplyOnDelete(true);
    CDS_Vendedores = novaLista(this, base + condicaoTipo(TipoListaParticipante::Vendedor) + QStringLiteral(" LIMIT 0,0"));
    CDS_Transportadores = new DataSet(this);
    CDS_Transportadores->setSql(QStringLiteral("SELECT *  FROM transportadoras LIMIT  0,0"));
    CDS_Transportadores->setUpdateTable(QStringLiteral("transportadoras"), {QStringLiteral("codigo")});
    CDS_Transportadores->setAutoIncField(QStringLiteral("codigo"));
    CDS_Transportadores->setApplyOnPost(true, true);

    CDS_Estados = novaConsulta(this, QStringLiteral("SELECT * FROM estados ORDER BY nome"));
    CDS_Pais = novaConsulta(this, QStringLiteral("SELECT * FROM pais ORDER BY nome"));
    CDS_Pais2 = novaConsulta(this, QStringLiteral("SELECT * FROM pais ORDER BY nome"));
    CDS_Pais3 = novaConsulta(this, QStringLiteral("SELECT * FROM pais ORDER BY nome"));
    CDS_Cidade1 = novaConsulta(this, QString());
    CDS_Cidade2 = novaConsulta(this, QString());
    CDS_Cidade3 = novaConsulta(this, QString());
    CDS_TiposContas = novaConsulta(this, QStringLiteral("SELECT * FROM tipos_contas"));
    CDS_Banco = novaConsulta(this, QStringLiteral("SELECT * FROM banco"));
    CDS_Categorias = novaConsulta(this, QStringLiteral("SELECT * FROM categoria_cliente_fornecedor"));
    CDS_Classificacoes = novaConsulta(this, QStringLiteral("SELECT * FROM classificacao_cliente_fornecedor ORDER BY classificacao"));
    CDS_Cargos = novaConsulta(this, QStringLiteral("SELECT * FROM cargos"));
}

DataSet* TDM_Participantes::lista(TipoListaParticipante t) const
{
    switch (t) {
    case TipoListaParticipante::Cliente:
        return CDS_Clientes;
    case TipoListaParticipante::Fornecedor:
        return CDS_Fornecedores;
    case TipoListaParticipante::Vendedor:
        break;
    }
    return CDS_Vendedores;
}

qint64 TDM_Participantes::CarregarPagina(TipoListaParticipante t, const QString& pesquisa, int inicio, int quantidade)
{
    const QString p = participantes::PadraoContem(pesquisa);
    const QString filtro = condicaoTipo(t) +
                           QStringLiteral(" and (nome LIKE :p1 ESCAPE '\\\\' or empresa LIKE :p2 ESCAPE '\\\\' "
                                          "or cnpj_cpf LIKE :p3 ESCAPE '\\\\')");
    DataSet* ds = lista(t);
    ds->close();
    ds->clearParams();
    ds->setSql(QStringLiteral("SELECT * FROM clientes_fornecedores_colaboradores WHERE ") + filtro +
               QStringLiteral(" LIMIT %1, %2").arg(inicio).arg(quantidade));
    for (const char* n : {"p1", "p2", "p3"})
        ds->setParam(QLatin1String(n), p);
    ds->open();
    return Query::scalar(QStringLiteral("SELECT COUNT(id) AS total FROM clientes_fornecedores_colaboradores WHERE ") + filtro,
                         {{QStringLiteral("p1"), p}, {QStringLiteral("p2"), p}, {QStringLiteral("p3"), p}})
        .toLongLong();
}

qint64 TDM_Participantes::CarregarPaginaTransportadores(const QString& pesquisa, int inicio, int quantidade)
{
    const QString p = participantes::PadraoContem(pesquisa);
    const QString filtro = QStringLiteral("(nome LIKE :p1 ESCAPE '\\\\' or razaosocial LIKE :p2 ESCAPE '\\\\' or "
                                          "cgccpf LIKE :p3 ESCAPE '\\\\' or insc_estadual LIKE :p4 ESCAPE '\\\\')");
    CDS_Transportadores->close();
    CDS_Transportadores->clearParams();
    CDS_Transportadores->setSql(QStringLiteral("SELECT * FROM transportadoras WHERE ") + filtro +
                                QStringLiteral(" LIMIT %1, %2").arg(inicio).arg(quantidade));
    QVariantMap params;
    for (const char* n : {"p1", "p2", "p3", "p4"}) {
        CDS_Transportadores->setParam(QLatin1String(n), p);
        params.insert(QLatin1String(n), p);
    }
    CDS_Transportadores->open();
    return Query::scalar(QStringLiteral("SELECT COUNT(codigo) AS total FROM transportadoras WHERE ") + filtro, params)
        .toLongLong();
}

void TDM_Participantes::AbrirSomente(TipoListaParticipante t, int id)
{
    DataSet* ds = lista(t);
    ds->close();
    ds->clearParams();
    ds->setSql(QStringLiteral("SELECT * FROM clientes_fornecedores_colaboradores WHERE id = :id"));
    ds->setParam(QStringLiteral("id"), id);
    ds->open();
}

bool TDM_Participantes::AssumirCadastroDoOutroTipo(TipoListaParticipante t, const QString& tipoOutro,
                                                  const QString& documento, const QString& aviso)
{
    DataSet* ds = lista(t);
    if (documento.isEmpty() || !ds->editing())
        return false;
    const int idAtual = ds->field(QStringLiteral("id")).isNull() ? 0 : ds->field(QStringLiteral("id")).asInteger();
    const int achado = participantes::BuscarDocumentoDoTipo(documento, tipoOutro, idAtual);
    if (achado < 0)
        return false;
    zel::ui::Dialogs::instance().warning(aviso);
    ds->cancel();
    AbrirSomente(t, achado);
    if (!ds->isEmpty()) {
        ds->first();
        ds->edit();
        ds->field(QStringLiteral("tipo_cadastro")).setValue(QStringLiteral("todos"));
    }
    return true;
}

void TDM_Participantes::AbrirCatalogos(TipoListaParticipante t)
{
    Reabrir(CDS_TiposContas);
    Reabrir(CDS_Categorias);
    if (t == TipoListaParticipante::Vendedor) {
        Reabrir(CDS_Cargos);
        return;
    }
    Reabrir(CDS_Banco);
    Reabrir(CDS_Classificacoes);
}

void TDM_Participantes::AbrirPaises()
{
    Reabrir(CDS_Pais);
    Reabrir(CDS_Pais2);
    Reabrir(CDS_Pais3);
}

void TDM_Participantes::AbrirEstados()
{
    if (!CDS_Estados->active())
        CDS_Estados->open();
}

void TDM_Participantes::CarregarCidade(DataSet* cidades, int idCidade)
{
    cidades->close();
    cidades->clearParams();
    cidades->setSql(QStringLiteral("SELECT * FROM cidades WHERE id = :id ORDER BY nome"));
    cidades->setParam(QStringLiteral("id"), idCidade);
    cidades->open();
}

void TDM_Participantes::CarregarCidadesDoEstado(DataSet* cidades, int idEstado)
{
    cidades->close();
    cidades->clearParams();
    cidades->setSql(QStringLiteral("SELECT * FROM cidades WHERE id_estado = :id_estado ORDER BY nome"));
    cidades->setParam(QStringLiteral("id_estado"), idEstado);
    cidades->open();
}

int TDM_Participantes::IdEstadoPorNome(const QString& nome)
{
    AbrirEstados();
    for (int i = 0; i < CDS_Estados->recordCount(); ++i)
        if (CDS_Estados->valueAt(i, QStringLiteral("nome")).toString() == nome)
            return CDS_Estados->valueAt(i, QStringLiteral("id")).toInt();
    return -1;
}

QString TDM_Participantes::NomeEstado(int idEstado)
{
    AbrirEstados();
    for (int i = 0; i < CDS_Estados->recordCount(); ++i)
        if (CDS_Estados->valueAt(i, QStringLiteral("id")).toInt() == idEstado)
            return CDS_Estados->valueAt(i, QStringLiteral("nome")).toString();
    return {};
}

QString TDM_Participantes::UfEstado(int idEstado)
{
    AbrirEstados();
    for (int i = 0; i < CDS_Estados->recordCount(); ++i)
        if (CDS_Estados->valueAt(i, QStringLiteral("id")).toInt() == idEstado)
            return CDS_Estados->valueAt(i, QStringLiteral("uf")).toString();
    return {};
}

int TDM_Participantes::EstadoDaCidade(int idCidade)
{
    const QVariant v = Query::scalar(QStringLiteral("SELECT id_estado FROM cidades WHERE id = :id"),
                                     {{QStringLiteral("id"), idCidade}});
    return v.isValid() && !v.isNull() ? v.toInt() : -1;
}

void TDM_Participantes::FecharTudo()
{
    for (DataSet* ds : findChildren<DataSet*>())
        ds->close();
}

void TDM_Participantes::Reabrir(DataSet* ds)
{
    ds->close();
    ds->open();
}

TDM_Participantes& DM_Participantes()
{
    static TDM_Participantes* dm = new TDM_Participantes();
    return *dm;
}
