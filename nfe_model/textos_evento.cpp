#include "nfe_model/textos_evento.h"

#include "fiscal_toolkit/xml/gerador.h"

namespace vorq {

QString RecusaControles(const QString& Texto, const QString& Campo)
{
    qsizetype posicao = 0; // in characters, as the clerk counts them
    for (const QChar c : Texto) {
        if (!c.isLowSurrogate())
            ++posicao;
        if (c.category() != QChar::Other_Control || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            continue;
        return QStringLiteral("%1 tem um caractere de controle (U+%2) na posição %3, que a SEFAZ não aceita: retire-o do "
                              "texto.")
            .arg(Campo, QStringLiteral("%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper())
            .arg(posicao);
    }
    return {};
}

QString RecusaCorrecao(const QString& Texto, bool RetirarEspacos, bool RetirarAcentos)
{
    if (QString r = RecusaControles(Texto, QStringLiteral("O texto da Carta de Correção (xCorrecao)")); !r.isEmpty())
        return r;
    const qsizetype n = CaracteresGravadosXML(Texto, RetirarEspacos, RetirarAcentos);
    if (n >= kMinimoTextoEvento && n <= kMaximoCorrecao)
        return {};
    return QStringLiteral("O texto da Carta de Correção deve ter de 15 a 1.000 caracteres (o informado tem %1).")
        .arg(n);
}

QString RecusaJustificativa(const QString& Texto, const QString& Evento, bool RetirarEspacos, bool RetirarAcentos)
{
    const QString quem = Evento.isEmpty() ? QStringLiteral("A justificativa")
                                          : QStringLiteral("A justificativa do evento \"%1\"").arg(Evento);
    if (QString r = RecusaControles(Texto, quem + QStringLiteral(" (xJust)")); !r.isEmpty())
        return r;
    const qsizetype n = CaracteresGravadosXML(Texto, RetirarEspacos, RetirarAcentos);
    if (n >= kMinimoTextoEvento && n <= kMaximoJustificativa)
        return {};
    return quem + QStringLiteral(" deve ter de 15 a 255 caracteres (a informada tem %1).").arg(n);
}

} // namespace vorq
