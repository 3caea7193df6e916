#include "registrations/dm_manutencao_cadastro.h"

#include "app/util_sequencias.h"

#include <memory>

using zel::db::DataSet;

namespace {
std::unique_ptr<TDMManutencaoCadastro>& instancia()
{
    static std::unique_ptr<TDMManutencaoCadastro> dm;
    return dm;
}

// A chain applied at every post and delete whose new rows take their key from `sequencia` when
// they are posted, unless one was given already: a row the user abandons takes no code.
DataSet* regra(QObject* dono, const QString& sql, const QString& tabela, const QString& chave,
               const QString& sequencia)
{
    auto* ds = new DataSet(dono);
    ds->setSql(sql);
    ds->setUpdateTable(tabela, {chave});
    ds->setApplyOnPost(true, true);
    ds->setApplyOnDelete(true);
    ds->beforePost = [chave, sequencia](DataSet& d) {
        if (d.state() == DataSet::State::Insert && d.field(chave).isNull())
            d.setValue(chave, TUtil::GetSequence(sequencia, true));
    };
    return ds;
}
} // namespace

TDMManutencaoCadastro::TDMManutencaoCadastro(QObject* parent) : QObject(parent)
{
    cdsTributacao = regra(this, QStringLiteral("SELECT * FROM TRIBUTACAO"), QStringLiteral("TRIBUTACAO"),
                          QStringLiteral("TRT_ID"), QStringLiteral("gen_tributacao_id"));
    cdsTributacaoCustICMS = regra(this, QStringLiteral("SELECT * FROM TRIBUTACAO_CUST_ICMS"),
                                  QStringLiteral("TRIBUTACAO_CUST_ICMS"), QStringLiteral("TCI_ID"),
                                  QStringLiteral("gen_tributacao_cust_icms_id"));
    cdsTributacaoICMSUF = regra(this, QStringLiteral("SELECT * FROM TRIBUTACAO_ICMS_UF WHERE TIC_TRT_ID = :TIC_TRT_ID"),
                                QStringLiteral("TRIBUTACAO_ICMS_UF"), QStringLiteral("TIC_ID"),
                                QStringLiteral("gen_tributacao_icms_uf_id"));
    cdsTributacaoICMSUF->setParam(QStringLiteral("TIC_TRT_ID"), 0);
    cdsTributacaoCustICMSUF =
        regra(this, QStringLiteral("SELECT * FROM TRIBUTACAO_CUST_ICMS_UF WHERE TTT_TCI_ID = :TTT_TCI_ID"),
              QStringLiteral("TRIBUTACAO_CUST_ICMS_UF"), QStringLiteral("TTT_ID"),
              QStringLiteral("gen_tributacao_cust_icms_uf_id"));
    cdsTributacaoCustICMSUF->setParam(QStringLiteral("TTT_TCI_ID"), 0);
}

TDMManutencaoCadastro& DMManutencaoCadastro()
{
    auto& dm = instancia();
    if (!dm)
        dm = std::make_unique<TDMManutencaoCadastro>();
    return *dm;
}

void DestruirDMManutencaoCadastro()
{
    instancia().reset();
}
