#pragma once
// The free texts of the NF-e events that the authority takes only within bounds (a
// justification, a correction letter's text), counted as the XML will carry them.
#include <QString>

namespace vorq {

inline constexpr int kMinimoTextoEvento = 15;
inline constexpr int kMaximoJustificativa = 255;
inline constexpr int kMaximoCorrecao = 1000;

// Why the authority would refuse this text for a control character in it (C0, DEL or C1: the
// layout's type for a justification or a correction takes printable characters only), whatever
// the writer's accent option: Campo names the field, the message the character and its place.
// Empty when there is none. A line break is not refused: the writer writes its line separator.
QString RecusaControles(const QString& Texto, const QString& Campo);
// Why the authority would refuse this correction letter's text (a control character in it, or
// not 15 to 1,000 characters once written), or empty when it takes it. The options are the
// writer's (TGeradorOpcoes).
QString RecusaCorrecao(const QString& Texto, bool RetirarEspacos = true, bool RetirarAcentos = true);
// Why the authority would refuse this justification (of a cancellation, a voiding, an operation
// not carried out: a control character in it, or not 15 to 255 characters once written), or
// empty when it takes it; the message names the event when Evento is given and counts what was
// typed.
QString RecusaJustificativa(const QString& Texto, const QString& Evento = {}, bool RetirarEspacos = true,
                            bool RetirarAcentos = true);

} // namespace vorq
