#include "fiscal/identificacao_nota.h"

#include "fiscal_toolkit/xml/chave_acesso.h"
#include "platform/db/connection.h"

namespace zel::fiscal {

namespace {

struct Linha {
    bool achada = false;
    QString numero, serie, chave;
};

Linha lerNota(int Identificador)
{
    zel::db::Query q(QStringLiteral("SELECT NFE_NNF, NFE_SERIE, NFE_CHAVE FROM NOTA_FISCAL WHERE NFE_ID = :ID"));
    q.bind(QStringLiteral("ID"), Identificador);
    q.exec();
    if (!q.next())
        return {};
    return {true, q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed()};
}

} // namespace

QString IdentificacaoNota(int Identificador)
{
    const Linha n = lerNota(Identificador);
    if (!n.achada)
        return {};
    const QString serie = n.serie.isEmpty() ? QString() : QStringLiteral(", série %1").arg(n.serie);
    return QStringLiteral("NF-e nº %1%2, %3")
        .arg(n.numero, serie,
             n.chave.isEmpty() ? QStringLiteral("ainda sem chave de acesso")
                               : QStringLiteral("chave %1").arg(vorq::FormatarChaveAcesso(n.chave)));
}

QString ChaveDaNota(int Identificador) { return lerNota(Identificador).chave; }

} // namespace zel::fiscal
