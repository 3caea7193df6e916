#include "sped/geracao/conversores_bloco_0.h"

#include <stdexcept>

namespace TUtil {

TVorqCodVer GetCodigoVersao(const QString& Versao)
{
    const QString v = Versao.trimmed();
    // No version chosen is no version the program writes: never filed as the first one.
    if (v.isEmpty())
        throw std::invalid_argument(MsgVersaoNaoGerada(v).toStdString());
    bool ok = false;
    const int n = v.toInt(&ok);
    if (!ok)
        throw std::invalid_argument(QStringLiteral("'%1' não é um valor inteiro válido").arg(Versao).toStdString());
    // A version the program does not write is refused, never filed as another one.
    if (n < 1 || n > 11)
        throw std::invalid_argument(MsgVersaoNaoGerada(Versao.trimmed()).toStdString());
    return TVorqCodVer(n - 1);
}

QString MsgVersaoNaoGerada(const QString& Versao)
{
    return QStringLiteral("A versão de leiaute \"%1\" não é gerada pelo sistema. O arquivo do SPED Fiscal é gerado "
                          "nas versões de leiaute de \"001\" a \"011\".")
        .arg(Versao);
}

TVorqCodFin GetCodigoFinalidade(int Indice) { return Indice == 1 ? raSubstituto : raOriginal; }

TVorqIndPerfil GetIndicadorPerfil(const QString& Perfil)
{
    if (Perfil == QLatin1String("A"))
        return pfPerfilA;
    if (Perfil == QLatin1String("B"))
        return pfPerfilB;
    return pfPerfilC;
}

TVorqIndAtiv GetIndicadorAtividade(int Indice) { return Indice == 0 ? atIndustrial : atOutros; }

TVorqTipoItem GetTipoItem(const QString& Tipo)
{
    const QString t = Tipo.trimmed();
    if (t == QLatin1String("99"))
        return tiOutras;
    if (t.size() == 2 && t[0].isDigit() && t[1].isDigit()) {
        const int n = t.toInt();
        if (n <= 10)
            return TVorqTipoItem(n);
    }
    return tiMercadoriaRevenda;
}

} // namespace TUtil
