#include "app/config/dm_manutencao_configuracao.h"

#include "app/config/codifica.h"
#include "platform/db/connection.h"
#include "app/util_sequencias.h"

using zel::db::DataSet;

namespace
{
std::unique_ptr<TDMManutencaoConfiguracao>& instancia()
{
    static std::unique_ptr<TDMManutencaoConfiguracao> dm;
    return dm;
}

DataSet* tabela(QObject* dono, const QString& nome, const QString& chave)
{
    auto* ds = new DataSet(dono);
    ds->setSql(QStringLiteral("SELECT * FROM ") + nome);
    ds->setUpdateTable(nome, {chave});
    ds->setApplyOnPost(true, false);
    ds->setApplyOnDelete(true);
    return ds;
}
} // namespace

TDMManutencaoConfiguracao::TDMManutencaoConfiguracao(QObject* parent)
    : QObject(parent)
{
    cdsParametroNotaFiscal = tabela(this, QStringLiteral("PARAMETRO_NOTA_FISCAL"), QStringLiteral("PNF_ID"));
    cdsParametroVenda = tabela(this, QStringLiteral("PARAMETRO_VENDA"), QStringLiteral("PVN_ID"));
    cdsCFOPCorrespondencia = tabela(this, QStringLiteral("PARAMETRO_CFOP_CORRESPONDENCIA"), QStringLiteral("PCC_ID"));
    cdsCFOPCorrespondencia->addField(QStringLiteral("PCC_CFO_DE_ID"), zel::db::FieldType::Integer).setRequired(true);
    cdsCFOPCorrespondencia->addField(QStringLiteral("PCC_CFO_ATE_ID"), zel::db::FieldType::Integer).setRequired(true);
    // A new correspondence takes its id as soon as it is inserted.
    cdsCFOPCorrespondencia->afterInsert = [](DataSet& ds) {
        if (ds.field(QStringLiteral("PCC_ID")).isNull())
            ds.setValue(
                QStringLiteral("PCC_ID"), TUtil::GetSequence(QStringLiteral("gen_parametro_cfop_corresponden"), true));
    };
    // The sales parameters take theirs only when posted.
    cdsParametroVenda->beforePost = [](DataSet& ds) {
        if (ds.field(QStringLiteral("PVN_ID")).isNull())
            ds.setValue(QStringLiteral("PVN_ID"), TUtil::GetSequence(QStringLiteral("GEN_PARAMETRO_VENDA_ID"), false));
    };
}

std::unique_ptr<zel::db::Query> TDMManutencaoConfiguracao::GetParametroNotaFiscal()
{
    auto q = std::make_unique<zel::db::Query>(QStringLiteral("SELECT * FROM PARAMETRO_NOTA_FISCAL"));
    q->exec();
    return q;
}

std::unique_ptr<zel::db::Query> TDMManutencaoConfiguracao::GetParametroVenda()
{
    auto q = std::make_unique<zel::db::Query>(QStringLiteral("SELECT * FROM PARAMETRO_VENDA"));
    q->exec();
    return q;
}

QString TDMManutencaoConfiguracao::PlaceholderSenha()
{
    return QStringLiteral("********");
}

QString TDMManutencaoConfiguracao::TextoSenha(const DataSet& ds, const QString& campo)
{
    return ds.field(campo).asString().isEmpty() ? QString() : PlaceholderSenha();
}

void TDMManutencaoConfiguracao::GravarSenha(DataSet& ds, const QString& campo, const QString& digitado)
{
    if (digitado == PlaceholderSenha()) {
        // Kept as it was, but a value still under the former key is enciphered again under the key
        // in use now.
        const QString guardado = ds.field(campo).asString();
        const QString atual = TUtil::RecifrarSeAntigo(guardado);
        if (atual != guardado) {
            if (!ds.editing())
                ds.edit();
            ds.setValue(campo, atual);
        }
        return;
    }
    if (!ds.editing())
        ds.edit();
    ds.setValue(campo, digitado.isEmpty() ? QVariant() : QVariant(TUtil::Codifica(QStringLiteral("C"), digitado)));
}

QString TDMManutencaoConfiguracao::LerSenha(const DataSet& ds, const QString& campo)
{
    const QString s = ds.field(campo).asString();
    return s.isEmpty() ? QString() : TUtil::Codifica(QStringLiteral("D"), s);
}

TDMManutencaoConfiguracao& DMManutencaoConfiguracao()
{
    auto& dm = instancia();
    if (!dm)
        dm = std::make_unique<TDMManutencaoConfiguracao>();
    return *dm;
}

void DestruirDMManutencaoConfiguracao()
{
    instancia().reset();
}

QVariant TDMManutencaoConfiguracao::NomeDocumento(int id)
{
    return zel::db::Query::scalar(QStringLiteral("select nome from documentos where id = :id"),
                                  {{QStringLiteral("id"), id}});
}

QStringList TDMManutencaoConfiguracao::DadosConta(int id)
{
    zel::db::Query q(QStringLiteral("select nome, agencia, numero from conta where id = :id"));
    q.bind(QStringLiteral("id"), id);
    q.exec();
    if (!q.next())
        return {};
    return {q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
}
