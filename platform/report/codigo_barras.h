#pragma once
// Bar codes through zint, as filled rectangles (vectors stay crisp at any resolution).
#include "platform/report/relatorio.h"

#include <QList>
#include <QRectF>

namespace zel::report {

// The bars (or QR modules) of `dados` fitted into `caixa` (mm): linear codes fill the box,
// a QR code is the largest square that fits, centred. Throws ErroRelatorio on data the
// symbology refuses.
QList<QRectF> barras(TipoCodigoBarras codigo, const QString& dados, const QRectF& caixa);

}  // namespace zel::report
