/*
 * Owns the datasets behind the client, supplier, seller and carrier lists and their lookup tables,
 * and loads the lists page by page. A page is read in two steps: a light statement finds the ids,
 * then the full rows are opened for them in the list's dataset. Searches use LIKE, narrowed
 * through a trigram side table when that pays off. The paging methods and AbrirSomente share one
 * dataset per list, so each call replaces what the previous one showed there.
 */
#include "registrations/parties/dm_participantes.h"

#include "platform/dialogs/dialogs.h"
#include "registrations/lista_paginada.h"
#include "registrations/parties/participante.h"

#include <algorithm>

using zel::db::DataSet;
using zel::db::Query;

namespace {

const char* kTabela = "clientes_fornecedores_colaboradores";

// Sets the table and its key for writing edits back, which novaConsulta leaves out. The parent
// matters in both: FecharTudo finds the datasets as children of the module.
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
    // LIMIT 0,0 gives a list its columns without any row. The real rows come when AbrirPagina or
    // AbrirSomente replaces the statement.
    const QString base = QStringLiteral("SELECT * FROM clientes_fornecedores_colaboradores WHERE ");
    CDS_Clientes = novaLista(this, base + condicaoTipo(TipoListaParticipante::Cliente) + QStringLiteral(" LIMIT 0,0"));
    CDS_Clientes->setApplyOnPost(true, true);
    CDS_Fornecedores = novaLista(this, base + condicaoTipo(TipoListaParticipante::Fornecedor) + QStringLiteral(" LIMIT 0,0"));
    CDS_Fornecedores->setApplyOnPost(true, false);
    CDS_Fornecedores->setApplyOnDelete(true);
    CDS_Vendedores = novaLista(this, base + condicaoTipo(TipoListaParticipante::Vendedor) + QStringLiteral(" LIMIT 0,0"));
    // Carriers have their own table with codigo as the key, so novaLista, which is tied to the
    // party table and id, does not fit.
    CDS_Transportadores = new DataSet(this);
    CDS_Transportadores->setSql(QStringLiteral("SELECT *  FROM transportadoras LIMIT  0,0"));
    CDS_Transportadores->setUpdateTable(QStringLiteral("transportadoras"), {QStringLiteral("codigo")});
    CDS_Transportadores->setAutoIncField(QStringLiteral("codigo"));
    CDS_Transportadores->setApplyOnPost(true, true);

    CDS_Estados = novaConsulta(this, QStringLiteral("SELECT * FROM estados ORDER BY nome"));
    CDS_Pais = novaConsulta(this, QStringLiteral("SELECT * FROM pais ORDER BY nome"));
    CDS_Pais2 = novaConsulta(this, QStringLiteral("SELECT * FROM pais ORDER BY nome"));
    CDS_Pais3 = novaConsulta(this, QStringLiteral("SELECT * FROM pais ORDER BY nome"));
    // The city datasets start without a statement: CarregarCidade or CarregarCidadesDoEstado must
    // give them one before they are opened.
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

namespace {

// The types a party list shows: each one is its own range of ix_clifor_tipo (tipo_cadastro, id).
QStringList tiposDaLista(TipoListaParticipante t)
{
    // One entry per type, as ConsultaIdsPagina builds one branch from each. The names are placed
    // in the SQL as they stand, so they must stay fixed words without quotes.
    switch (t) {
    case TipoListaParticipante::Cliente:
        return {QStringLiteral("cliente"), QStringLiteral("todos")};
    case TipoListaParticipante::Fornecedor:
        return {QStringLiteral("fornecedor"), QStringLiteral("todos")};
    case TipoListaParticipante::Vendedor:
        break;
    }
    return {QStringLiteral("vendedor")};
}

// The party search: the name, the company or the document contains the text (LIKE, so case and
// accents are compared as the table's collation does; typed wildcards are literal). From three
// characters on, when one of the text's trigrams is rare in the side index, only the parties
// holding that trigram are looked at; the LIKE on them keeps the answer exact.
struct PesquisaParticipantes {
    QString juncao;     // joined before the party table (empty: every party)
    QString condicao;   // on the party table "c"
    // Holds p1, p2 and p3 in every case, and g only when juncao is filled.
    QVariantMap params;
};

// A trigram held by more parties than this reads more rows through the side index than the list
// reads going through the table in order (which stops at the page's end).
constexpr int kMaxCandidatos = 5000;

// The rarest of the trigrams (one statement: each one's parties counted up to kMaxCandidatos),
// or empty when none is rarer than that. Kept for the last text of each database, as the pages
// of one search ask again; any choice gives the same answer, only its speed depends on it.
QString trigramaMaisRaro(const QStringList& tri)
{
    // Only the last choice is kept. The database name is part of the key because another company's
    // data can have other rare trigrams. The key contains a newline in any case, so the initial
    // empty chave cannot match it.
    static QString chave, escolha;
    const QString esta = zel::db::Connection::shared().params().database + QLatin1Char('\n') + tri.join(QLatin1Char('\n'));
    if (esta == chave)
        return escolha;
    QStringList colunas;
    QVariantMap p;
    for (int i = 0; i < tri.size(); ++i) {
        // The inner LIMIT stops each count at kMaxCandidatos, so a very common trigram costs no
        // more than that many entries. Each column has its own parameter and alias, such as :g0
        // with a0, and column i belongs to tri[i].
        colunas << QStringLiteral("(SELECT COUNT(*) FROM (SELECT 1 FROM clifor_trigramas WHERE trigrama = :g%1 LIMIT %2) a%1)")
                       .arg(i)
                       .arg(kMaxCandidatos);
        p.insert(QStringLiteral("g%1").arg(i), tri[i]);
    }
    Query q(QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")));
    q.bindAll(p);
    try {
        q.exec();
    } catch (const zel::db::DbError& e) {
        // A company database made before the side index existed: the search reads the table.
        if (e.code() != 1146)
            throw;
        // The empty choice is remembered as well, so the next pages of this search do not ask the
        // absent table again.
        chave = esta;
        escolha.clear();
        return escolha;
    }
    QString melhor;
    if (q.next()) {
        // Starting at the cap with a strict comparison rules out every trigram that reached it.
        // Counts of 5000, 300 and 40 choose the third; 5000 for all leaves the choice empty. A
        // count of 0 can win too, and the join then yields no party.
        qint64 menor = kMaxCandidatos;
        for (int i = 0; i < tri.size(); ++i) {
            const qint64 n = q.value(i).toLongLong();
            if (n < menor) {
                menor = n;
                melhor = tri[i];
            }
        }
    }
    chave = esta;
    escolha = melhor;
    return melhor;
}

PesquisaParticipantes pesquisaParticipantes(const QString& texto)
{
    PesquisaParticipantes r;
    const QString p = participantes::PadraoContem(texto);
    // ConsultaIdsPagina renames these parameters by searching for the name followed by a space, so
    // the space after :p1, :p2 and :p3 must stay. The four backslashes in the source reach the
    // server as two, which its string literal reads as one escape character.
    r.condicao = QStringLiteral("(c.nome LIKE :p1 ESCAPE '\\\\' OR c.empresa LIKE :p2 ESCAPE '\\\\' "
                                "OR c.cnpj_cpf LIKE :p3 ESCAPE '\\\\')");
    for (const char* n : {"p1", "p2", "p3"})
        r.params.insert(QLatin1String(n), p);
    // No trigram to use, or none rare enough, leaves juncao empty. The callers then go through the
    // party table itself with the same condition.
    const QStringList tri = listas::TrigramasDaPesquisa(texto);
    if (tri.isEmpty())
        return r;
    const QString raro = trigramaMaisRaro(tri);
    if (raro.isEmpty())
        return r;
    // The party table keeps the alias c inside the join, so condicao and the type condition fit
    // with or without it.
    r.juncao = QStringLiteral("(SELECT t.id FROM clifor_trigramas t WHERE t.trigrama = :g) k "
                              "JOIN clientes_fornecedores_colaboradores c ON c.id = k.id");
    r.params.insert(QStringLiteral("g"), raro);
    return r;
}

QString condicaoTipos(const QStringList& tipos)
{
    QStringList l;
    for (const QString& t : tipos)
        l << QLatin1Char('\'') + t + QLatin1Char('\'');   // fixed names from tiposDaLista
    return QStringLiteral("c.tipo_cadastro IN (") + l.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// The %1 is left open for listas::AbrirLinhas. The order is the one the page's ids were found in.
const QString kLinhasParticipantes =
    QStringLiteral("SELECT c.* FROM clientes_fornecedores_colaboradores c WHERE %1 ORDER BY c.id");

} // namespace

namespace {

// The parties of the list's types, on the type index alone.
QString idsPorTipo(TipoListaParticipante t)
{
    return QStringLiteral("SELECT c.id FROM clientes_fornecedores_colaboradores c WHERE ") + condicaoTipos(tiposDaLista(t));
}

QString idsDaPesquisa(TipoListaParticipante t, const PesquisaParticipantes& f)
{
    // Either source exposes the party table as c, which both conditions rely on.
    const QString de = f.juncao.isEmpty() ? QStringLiteral("clientes_fornecedores_colaboradores c") : f.juncao;
    return QStringLiteral("SELECT c.id FROM ") + de + QStringLiteral(" WHERE ") + condicaoTipos(tiposDaLista(t)) +
           QStringLiteral(" AND ") + f.condicao;
}

} // namespace

// Returns the statement without running it. With a search text, however, choosing the trigram may
// already query the database.
listas::Consulta TDM_Participantes::ConsultaContagem(TipoListaParticipante t, const QString& pesquisa)
{
    if (pesquisa.isEmpty())
        return {listas::SqlSondaLimite(idsPorTipo(t)), {}};
    const PesquisaParticipantes f = pesquisaParticipantes(pesquisa);
    return {listas::SqlSondaLimite(idsDaPesquisa(t, f)), f.params};
}

qint64 TDM_Participantes::ContarSemPesquisa(TipoListaParticipante t)
{
    // "Contains nothing" holds for every party with a searched column filled. Those with none are
    // few and found by the name index (NULL names); the rest is counted on the type index alone.
    const qint64 vazios = Query::scalar(QStringLiteral("SELECT COUNT(*) FROM clientes_fornecedores_colaboradores c "
                                                       "WHERE c.nome IS NULL AND c.empresa IS NULL AND c.cnpj_cpf IS NULL "
                                                       "AND ") +
                                        condicaoTipos(tiposDaLista(t)))
                              .toLongLong();
    // LIKE on NULL is never true, so a party with all three columns NULL would fail the search
    // condition even for an empty text. Their number is passed along because the type index
    // statement includes them.
    return listas::ContarLimitado(idsPorTipo(t), {}, true, vazios);
}

// Builds the statement for the ids of one page in one of two shapes, depending on whether a rare
// trigram was found. Both select by the same types and text and order by id, so the choice changes
// the speed and not the page.
listas::Consulta TDM_Participantes::ConsultaIdsPagina(TipoListaParticipante t, const QString& pesquisa, int inicio,
                                              int quantidade)
{
    const PesquisaParticipantes f = pesquisaParticipantes(pesquisa);
    const QStringList tipos = tiposDaLista(t);
    listas::Consulta c;
    if (!f.juncao.isEmpty()) {
        // Few candidates: they are filtered and sorted as they are.
        c.sql = QStringLiteral("SELECT c.id FROM ") + f.juncao + QStringLiteral(" WHERE ") + condicaoTipos(tipos) +
                QStringLiteral(" AND ") + f.condicao + QStringLiteral(" ORDER BY c.id");
        c.params = f.params;
    } else {
        // One branch per type reads its range of the type index in id order and stops at the
        // page's end; merging the branches' few ids is all the sorting left.
        QStringList ramos;
        // Each branch must reach the page's end by itself, as all the ids up to there may be of
        // one type. With inicio 50 and quantidade 25 it reads up to 76 ids, one past the page.
        // Negative arguments count as 0.
        const int ate = qMax(0, inicio) + qMax(0, quantidade) + 1;
        for (int i = 0; i < tipos.size(); ++i) {
            QString cond = f.condicao;
            // Each branch gets its own parameter names, p1_0 in the first and p1_1 in the second,
            // so no name occurs twice in the joined statement. The values are the same in all of
            // them.
            for (const char* n : {"p1", "p2", "p3"}) {
                const QString novo = QStringLiteral("%1_%2").arg(QLatin1String(n)).arg(i);
                cond.replace(QLatin1Char(':') + QLatin1String(n) + QLatin1Char(' '), QLatin1Char(':') + novo + QLatin1Char(' '));
                c.params.insert(novo, f.params.value(QLatin1String(n)));
            }
            ramos << QStringLiteral("(SELECT c.id FROM clientes_fornecedores_colaboradores c WHERE c.tipo_cadastro = '%1' "
                                    "AND %2 ORDER BY c.id LIMIT %3)")
                         .arg(tipos[i], cond)
                         .arg(ate);
        }
        // UNION ALL can give no id twice, because a party has a single tipo_cadastro and so falls
        // in one branch. The outer order is still needed: ids 3 and 9 from one branch and 5 from
        // the other must come out as 3, 5, 9.
        c.sql = QStringLiteral("SELECT id FROM (") + ramos.join(QStringLiteral(" UNION ALL ")) +
                QStringLiteral(") ramos ORDER BY id");
    }
    c.sql = listas::SqlPagina(c.sql, inicio, quantidade);
    return c;
}

qint64 TDM_Participantes::ContarPagina(TipoListaParticipante t, const QString& pesquisa)
{
    // With an empty search the LIKE is avoided altogether; ContarSemPesquisa makes up for the
    // parties it would have left out.
    if (pesquisa.isEmpty())
        return ContarSemPesquisa(t);
    const PesquisaParticipantes f = pesquisaParticipantes(pesquisa);
    return listas::ContarLimitado(idsDaPesquisa(t, f), f.params, false);
}

// Finds the page's ids, then opens their rows in the list's own dataset, replacing what it held.
// The result tells whether more rows follow the page.
bool TDM_Participantes::AbrirPagina(TipoListaParticipante t, const QString& pesquisa, int inicio, int quantidade)
{
    const listas::Consulta c = ConsultaIdsPagina(t, pesquisa, inicio, quantidade);
    const listas::IdsPagina pagina = listas::LerIds(c.sql, c.params, inicio, quantidade);
    // Asked again for the plain condition: the rows statement has no branches, so it needs p1 to
    // p3 under their original names, and no join, so g is not passed. The trigram choice is
    // remembered, so this normally costs no further query.
    const PesquisaParticipantes f = pesquisaParticipantes(pesquisa);
    listas::AbrirLinhas(*lista(t), kLinhasParticipantes, QStringLiteral("c.id"), pagina,
                        condicaoTipos(tiposDaLista(t)) + QStringLiteral(" AND ") + f.condicao,
                        {{QStringLiteral("p1"), f.params.value(QStringLiteral("p1"))},
                         {QStringLiteral("p2"), f.params.value(QStringLiteral("p2"))},
                         {QStringLiteral("p3"), f.params.value(QStringLiteral("p3"))}},
                        QStringLiteral("SELECT MAX(id) FROM clientes_fornecedores_colaboradores"));
    return pagina.haMais;
}

qint64 TDM_Participantes::CarregarPagina(TipoListaParticipante t, const QString& pesquisa, int inicio, int quantidade)
{
    // The answer about further rows is dropped here, since the count that follows is what the
    // caller gets. Callers that need only the page can use AbrirPagina and spare the count.
    AbrirPagina(t, pesquisa, inicio, quantidade);
    return ContarPagina(t, pesquisa);
}

namespace {

QString filtroTransportadoras()
{
    // Carriers are searched in four columns and without the trigram table. The names p1 to p4 must
    // match those filled in by paramsTransportadoras.
    return QStringLiteral("(nome LIKE :p1 ESCAPE '\\\\' or razaosocial LIKE :p2 ESCAPE '\\\\' or "
                          "cgccpf LIKE :p3 ESCAPE '\\\\' or insc_estadual LIKE :p4 ESCAPE '\\\\')");
}

QVariantMap paramsTransportadoras(const QString& pesquisa)
{
    const QString p = participantes::PadraoContem(pesquisa);
    QVariantMap params;
    for (const char* n : {"p1", "p2", "p3", "p4"})
        params.insert(QLatin1String(n), p);
    return params;
}

} // namespace

qint64 TDM_Participantes::ContarPaginaTransportadores(const QString& pesquisa)
{
    return listas::ContarLimitado(QStringLiteral("SELECT codigo FROM transportadoras WHERE ") + filtroTransportadoras(),
                                  paramsTransportadoras(pesquisa), pesquisa.isEmpty());
}

// Works in the same two steps as AbrirPagina, ids first and rows after. There are no types to
// separate here, so one statement ordered by codigo is enough for the ids.
bool TDM_Participantes::AbrirPaginaTransportadores(const QString& pesquisa, int inicio, int quantidade)
{
    const listas::IdsPagina pagina = listas::LerIds(
        listas::SqlPagina(QStringLiteral("SELECT codigo FROM transportadoras WHERE ") + filtroTransportadoras() +
                              QStringLiteral(" ORDER BY codigo"),
                          inicio, quantidade),
        paramsTransportadoras(pesquisa), inicio, quantidade);
    listas::AbrirLinhas(*CDS_Transportadores, QStringLiteral("SELECT * FROM transportadoras WHERE %1 ORDER BY codigo"),
                        QStringLiteral("codigo"), pagina, filtroTransportadoras(), paramsTransportadoras(pesquisa),
                        QStringLiteral("SELECT MAX(codigo) FROM transportadoras"));
    return pagina.haMais;
}

qint64 TDM_Participantes::CarregarPaginaTransportadores(const QString& pesquisa, int inicio, int quantidade)
{
    AbrirPaginaTransportadores(pesquisa, inicio, quantidade);
    return ContarPaginaTransportadores(pesquisa);
}

// Leaves a single party in the list's dataset until the next page is loaded. There is no type
// condition on purpose of use: AssumirCadastroDoOutroTipo opens a party here that still belongs to
// another list.
void TDM_Participantes::AbrirSomente(TipoListaParticipante t, int id)
{
    DataSet* ds = lista(t);
    // The parameters of the page shown before are removed with its statement, since the new one
    // knows only :id.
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
    // A new record has no id yet, so 0 is passed for it.
    const int idAtual = ds->field(QStringLiteral("id")).isNull() ? 0 : ds->field(QStringLiteral("id")).asInteger();
    const int achado = participantes::BuscarDocumentoDoTipo(documento, tipoOutro, idAtual);
    if (achado < 0)
        return false;
    zel::ui::Dialogs::instance().warning(aviso);
    // What was typed is discarded before AbrirSomente closes the dataset and changes its
    // statement.
    ds->cancel();
    AbrirSomente(t, achado);
    // The party may be gone by the time it is opened. Nothing is edited then, but the result is
    // still true, as the earlier edit was already cancelled.
    if (!ds->isEmpty()) {
        ds->first();
        ds->edit();
        ds->field(QStringLiteral("tipo_cadastro")).setValue(QStringLiteral("todos"));
    }
    return true;
}

void TDM_Participantes::AbrirCatalogos(TipoListaParticipante t)
{
    // The catalogues are read again on each call, so entries added meanwhile appear. Sellers need
    // the job table in place of banks and classifications.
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
    // Unlike the catalogues, the states are read once and stay open, because the lookups below
    // call this each time. Changes in the table show only after the dataset was closed, as
    // FecharTudo does.
    if (!CDS_Estados->active())
        CDS_Estados->open();
}

// Loads just the one city, enough to show a stored choice without reading its whole state. An
// unknown id leaves the dataset open and empty.
void TDM_Participantes::CarregarCidade(DataSet* cidades, int idCidade)
{
    cidades->close();
    cidades->clearParams();
    cidades->setSql(QStringLiteral("SELECT * FROM cidades WHERE id = :id ORDER BY nome"));
    cidades->setParam(QStringLiteral("id"), idCidade);
    cidades->open();
}

// Replaces whatever the dataset held, including the single row left by CarregarCidade.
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
    // The name must match exactly, case and accents included; the first match wins and -1 means
    // none.
    for (int i = 0; i < CDS_Estados->recordCount(); ++i)
        if (CDS_Estados->valueAt(i, QStringLiteral("nome")).toString() == nome)
            return CDS_Estados->valueAt(i, QStringLiteral("id")).toInt();
    return -1;
}

QString TDM_Participantes::NomeEstado(int idEstado)
{
    AbrirEstados();
    // An unknown id gives an empty text, as it does in UfEstado.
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
    // An unknown city and a city without a state both give -1, the same value IdEstadoPorNome uses
    // for not found.
    return v.isValid() && !v.isNull() ? v.toInt() : -1;
}

void TDM_Participantes::FecharTudo()
{
    // Covers every dataset created with this module as its parent, so a new one needs that parent
    // to be closed here. The states are closed too and are read again on the next use.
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
    // Created on the first call and never deleted, so the reference stays valid until the process
    // ends and no destructor runs during static teardown.
    static TDM_Participantes* dm = new TDM_Participantes();
    return *dm;
}
