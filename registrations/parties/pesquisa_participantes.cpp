#include "registrations/parties/pesquisa_participantes.h"

#include "platform/db/dataset.h"
#include "registrations/parties/participante.h"

using zel::db::DataSet;

namespace participantes {

namespace {

void abrirPorCodigo(DataSet& ds, const QString& sql, const QString& param, const QString& codigo)
{
    ds.close();
    ds.clearParams();
    ds.setSql(sql);
    bool ok = false;
    const int id = codigo.trimmed().toInt(&ok);
    ds.setParam(param, ok ? QVariant(id) : QVariant(-1));
    ds.open();
}

} // namespace

void AbrirPesquisaPorCodigo(DataSet& ds, const QString& codigo)
{
    abrirPorCodigo(ds,
                   QStringLiteral("SELECT id,nome,empresa,cnpj_cpf,contribuinte_icms, consumidor_final, "
                                  "simples_nacional, inscricao_produtor, rg_inscestadual, liminar_sub "
                                  "FROM clientes_fornecedores_colaboradores WHERE id = :id ORDER BY nome"),
                   QStringLiteral("id"), codigo);
}

void PesquisarParticipantes(DataSet& ds, const QString& tipo, const QString& texto)
{
    QString clausula;
    QVariantMap params;
    if (tipo == QLatin1String("cliente") || tipo == QLatin1String("fornecedor") || tipo == QLatin1String("vendedor")) {
        clausula = QStringLiteral("((tipo_cadastro = 'todos') or (tipo_cadastro = :tipo)) AND ");
        params.insert(QStringLiteral("tipo"), tipo);
    } else if (tipo == QLatin1String("all")) {
        clausula = QStringLiteral("(tipo_cadastro = 'cliente' or tipo_cadastro = 'fornecedor' or tipo_cadastro = 'todos') AND ");
    }
    const QString p = PadraoContem(texto);
    ds.close();
    ds.clearParams();
    ds.setSql(QStringLiteral("SELECT id,nome,empresa,cnpj_cpf, consumidor_final,contribuinte_icms, simples_nacional, "
                             "inscricao_produtor, rg_inscestadual, liminar_sub FROM clientes_fornecedores_colaboradores WHERE ") +
              clausula +
              QStringLiteral("( empresa LIKE :p1 ESCAPE '\\\\' OR cnpj_cpf LIKE :p2 ESCAPE '\\\\' OR "
                             "nome LIKE :p3 ESCAPE '\\\\') ORDER BY nome"));
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        ds.setParam(it.key(), it.value());
    for (const char* n : {"p1", "p2", "p3"})
        ds.setParam(QLatin1String(n), p);
    ds.open();
}

void AbrirTransportadoraPorCodigo(DataSet& ds, const QString& codigo)
{
    abrirPorCodigo(ds,
                   QStringLiteral("SELECT codigo,nome,razaosocial,cgccpf FROM transportadoras "
                                  "WHERE codigo = :codigo ORDER BY nome"),
                   QStringLiteral("codigo"), codigo);
}

void PesquisarTransportadoras(DataSet& ds, const QString& texto)
{
    const QString p = PadraoContem(texto);
    ds.close();
    ds.clearParams();
    ds.setSql(QStringLiteral("select codigo,nome,razaosocial,cgccpf from transportadoras WHERE "
                             "nome LIKE :p1 ESCAPE '\\\\' or razaosocial LIKE :p2 ESCAPE '\\\\' or "
                             "cgccpf LIKE :p3 ESCAPE '\\\\' ORDER BY nome"));
    for (const char* n : {"p1", "p2", "p3"})
        ds.setParam(QLatin1String(n), p);
    ds.open();
}

void PesquisarParticipantesLegado(DataSet& ds, const QString& tipo, int ordem, const QString& texto, int id)
{
    ds.close();
    ds.clearParams();
    QString sql = QStringLiteral("Select h.id, h.empresa, h.nome, h.cnpj_cpf from clientes_fornecedores_colaboradores h "
                                 "where h.tipo_cadastro = :tipo");
    ds.setParam(QStringLiteral("tipo"), tipo);
    // The sort column comes from this fixed list, never from the caller's text.
    static const char* const colunas[] = {"empresa", "nome", "cnpj_cpf"};
    if (ordem >= 0 && ordem < 3) {
        sql += QStringLiteral(" and upper(h.%1) like upper(:p) ESCAPE '\\\\' order by h.%1").arg(QLatin1String(colunas[ordem]));
        ds.setParam(QStringLiteral("p"), PadraoContem(texto));
    } else if (ordem == 3) {
        sql += QStringLiteral(" and h.id >= :id order by h.id");
        ds.setParam(QStringLiteral("id"), id);
    }
    ds.setSql(sql);
    ds.open();
}

} // namespace participantes
