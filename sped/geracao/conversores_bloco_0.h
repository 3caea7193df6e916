#pragma once
// TUtil: the screen's choices and the product's stored codes as the EFD enumerations of block 0.
#include "sped/efd/efd_blocos.h"

#include <QString>

namespace TUtil {

// "001".."011" (or "1".."11") give vlVersao100..vlVersao110; an empty text, any other number (a
// later layout such as "012") and a text that is not a number raise std::invalid_argument, the
// first two with MsgVersaoNaoGerada.
TVorqCodVer GetCodigoVersao(const QString& Versao);
// The refusal of a layout version the program does not write, naming the ones it does.
QString MsgVersaoNaoGerada(const QString& Versao);
// 1 raSubstituto, anything else raOriginal.
TVorqCodFin GetCodigoFinalidade(int Indice);
// "A" pfPerfilA, "B" pfPerfilB, anything else pfPerfilC.
TVorqIndPerfil GetIndicadorPerfil(const QString& Perfil);
// 0 atIndustrial, anything else atOutros.
TVorqIndAtiv GetIndicadorAtividade(int Indice);
// The trimmed "00".."10" as tiMercadoriaRevenda..tiOutrosInsumos, "99" tiOutras, anything else
// tiMercadoriaRevenda.
TVorqTipoItem GetTipoItem(const QString& Tipo);

} // namespace TUtil
