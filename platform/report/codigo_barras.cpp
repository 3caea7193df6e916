#include "platform/report/codigo_barras.h"

#include <zint.h>

#include <memory>

namespace zel::report {

QList<QRectF> barras(TipoCodigoBarras codigo, const QString& dados, const QRectF& caixa) {
    QByteArray bytes = dados.toUtf8();
    int tipo = BARCODE_CODE128;
    switch (codigo) {
    case TipoCodigoBarras::Code128: tipo = BARCODE_CODE128; break;
    case TipoCodigoBarras::Code128C: {
        // All digits in an even count: the shortest Code 128 of such data is subset C throughout.
        bool digitos = !bytes.isEmpty() && bytes.size() % 2 == 0;
        for (char c : bytes) digitos = digitos && c >= '0' && c <= '9';
        if (!digitos)
            throw ErroRelatorio(QStringLiteral("Código de barras inválido: o código 128C aceita só uma quantidade par de dígitos (%1).").arg(dados));
        tipo = BARCODE_CODE128;
        break;
    }
    case TipoCodigoBarras::Intercalado2de5: tipo = BARCODE_C25INTER; break;
    case TipoCodigoBarras::QrCode: tipo = BARCODE_QRCODE; break;
    }
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> s(ZBarcode_Create(), ZBarcode_Delete);
    if (!s) throw ErroRelatorio(QStringLiteral("Não foi possível gerar o código de barras."));
    s->symbology = tipo;
    s->show_hrt = 0;
    s->whitespace_width = 0;
    s->border_width = 0;
    s->output_options = 0;
    if (tipo == BARCODE_QRCODE) s->input_mode = UNICODE_MODE;
    const int r = ZBarcode_Encode_and_Buffer_Vector(s.get(), reinterpret_cast<const unsigned char*>(bytes.constData()),
                                                    int(bytes.size()), 0);
    if (r >= ZINT_ERROR || !s->vector)
        throw ErroRelatorio(QStringLiteral("Código de barras inválido (%1): %2").arg(dados, QString::fromUtf8(s->errtxt)));
    const zint_vector* v = s->vector;
    if (v->width <= 0 || v->height <= 0) return {};
    double sx = caixa.width() / v->width;
    double sy = caixa.height() / v->height;
    QPointF origem = caixa.topLeft();
    if (tipo == BARCODE_QRCODE) {
        sx = sy = std::min(sx, sy);
        origem += QPointF((caixa.width() - v->width * sx) / 2, (caixa.height() - v->height * sy) / 2);
    }
    QList<QRectF> saida;
    for (const zint_vector_rect* q = v->rectangles; q; q = q->next)
        saida << QRectF(origem.x() + q->x * sx, origem.y() + q->y * sy, q->width * sx, q->height * sy);
    return saida;
}

}  // namespace zel::report
