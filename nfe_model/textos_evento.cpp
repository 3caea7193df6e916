#include "nfe_model/textos_evento.h"

#include "fiscal_toolkit/xml/gerador.h"

namespace vorq {

QString RecusaCorrecao(const QString& Texto, bool RetirarEspacos, bool RetirarAcentos)
{
    const qsizetype n = CaracteresGravadosXML(Texto, RetirarEspacos, RetirarAcentos);
    if (n >= kMinimoTextoEvento && n <= kMaximoCorrecao)
        return {};
    return QStringLiteral("O texto da Carta de Correção deve ter de 15 a 1.000 caracteres (o informado tem %1).")
        .arg(n);
}

QString RecusaJustificativa(const QString& Texto, const QString& Evento, bool RetirarEspacos, bool RetirarAcentos)
{
    const qsizetype n = CaracteresGravadosXML(Texto, RetirarEspacos, RetirarAcentos);
    if (n >= kMinimoTextoEvento && n <= kMaximoJustificativa)
        return {};
    const QString quem = Evento.isEmpty() ? QStringLiteral("A justificativa")
                                          : QStringLiteral("A justificativa do evento \"%1\"").arg(Evento);
    return quem + QStringLiteral(" deve ter de 15 a 255 caracteres (a informada tem %1).").arg(n);
}

} // namespace vorq
