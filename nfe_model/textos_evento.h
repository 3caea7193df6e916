#pragma once
// The free texts of the NF-e events that the authority takes only within bounds (a
// justification, a correction letter's text), counted as the XML will carry them.
#include <QString>

namespace vorq {

inline constexpr int kMinimoTextoEvento = 15;
inline constexpr int kMaximoJustificativa = 255;
inline constexpr int kMaximoCorrecao = 1000;

// Why the authority would refuse this correction letter's text (15 to 1,000 characters once
// written), or empty when it takes it. The options are the writer's (TGeradorOpcoes).
QString RecusaCorrecao(const QString& Texto, bool RetirarEspacos = true, bool RetirarAcentos = true);

} // namespace vorq
