#include "app/company/empresa.h"

#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"

int CrtDaModalidade(const QString& modalidade, int crtAtual)
{
    if (modalidade == QLatin1String("1"))
        return 1;
    if (modalidade == QLatin1String("0"))
        return 3;
    if (modalidade == QLatin1String("2"))
        return 2;
    return crtAtual;
}

void AtualizarAliquotaSN(double aliquota)
{
    try {
        zel::db::Transaction t;
        zel::db::Query::execute(QStringLiteral("UPDATE TRIBUTACAO_ICMS_UF SET TIC_ICMS_PCREDSN = :aliquota "
                                               "WHERE TIC_ICMS_CSOSN IN ('101', '201', '900')"),
                                {{QStringLiteral("aliquota"), aliquota}});
        t.commit();
    } catch (const std::exception& e) {
        zel::ui::Dialogs::instance().warning(QStringLiteral("Não foi possível atualizar a alíquota do Simples Nacional. Motivo: ") +
                                             QString::fromUtf8(e.what()));
        throw zel::ui::SilentAbort();
    }
}
