#pragma once
// Drawing helpers the portrait and landscape DANFE share: the page's font style, the framed
// caption-and-value cell, text measured as the engine measures it, and the watermark.
#include "nfe_services/danfe/danfe_rl.h"
#include "platform/report/documento.h"
#include "platform/report/relatorio.h"

#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <cmath>

namespace vorq::desenho {

using namespace zel::report;

inline QString nomeFonte(TNomeFonte n)
{
    switch (n) {
    case nfCourierNew: return QStringLiteral("Courier New");
    case nfArial: return QStringLiteral("Arial");
    default: return QStringLiteral("Times New Roman");
    }
}

struct Estilo {
    QString face;
    double valor = 8;      // value fields
    bool negrito = false;  // values in bold
    double menos = 0;      // Courier prints one point smaller
    Fonte caption() const { return Fonte{face, 5.5 - menos, false}; }
    Fonte secao() const { return Fonte{face, 6.5 - menos, true}; }
    Fonte dado() const { return Fonte{face, valor - menos, negrito}; }
    Fonte pequeno(double pts, bool b = false) const { return Fonte{face, pts - menos, b}; }
};

// One framed cell: caption at the top, value at the bottom.
inline void celula(Banda& b, const Estilo& e, double x, double y, double w, double h, const QString& caption,
                   const QString& valor, Alinhamento al = Alinhamento::Esquerda, const QString& nome = QString())
{
    b.retangulo(x, y, w, h);
    b.rotulo(x + 0.8, y + 0.3, w - 1.6, 2.2, caption, e.caption());
    Elemento& v = b.rotulo(x + 0.8, y + h - 3.6, w - 1.6, 3.4, valor, e.dado(), al);
    v.ajustaFonte = true;
    v.nome = nome;
}

// Text measured as the engine measures it (1200 dots per inch), so row heights match the
// lines the engine will draw.
struct Medida {
    QImage dispositivo;
    QFontMetricsF fm;
    static QImage criar()
    {
        QImage i(1, 1, QImage::Format_RGB32);
        const int dpm = int(std::lround(1200.0 / 0.0254));
        i.setDotsPerMeterX(dpm);
        i.setDotsPerMeterY(dpm);
        return i;
    }
    explicit Medida(const Fonte& f) : dispositivo(criar()), fm(fonteQt(f), &dispositivo) {}
    double mm(double pontos) const { return pontos * 25.4 / 1200.0; }
    double alturaLinha() const { return mm(fm.height()); }
    // Lines the text takes at the given width (each paragraph at least one).
    int linhas(const QString& texto, double largura) const
    {
        int total = 0;
        for (const QString& par : texto.split(QLatin1Char('\n'))) {
            int n = 1;
            QString atual;
            for (const QString& p : par.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                const QString tentativa = atual.isEmpty() ? p : atual + QLatin1Char(' ') + p;
                if (mm(fm.horizontalAdvance(tentativa)) <= largura || atual.isEmpty()) {
                    atual = tentativa;
                } else {
                    ++n;
                    atual = p;
                }
            }
            total += n;
        }
        return total;
    }
};

// The logo option: a file name, or else the image data itself; empty when neither loads.
inline QImage carregarLogo(const QString& logo)
{
    QImage img;
    if (logo.isEmpty())
        return img;
    if (QFile::exists(logo))
        img.load(logo);
    else
        img.loadFromData(logo.toLatin1());
    return img;
}

// The watermark option: read only from an existing file; empty otherwise.
inline QImage carregarMarcaDagua(const QString& arquivo)
{
    QImage img;
    if (!arquivo.isEmpty() && QFile::exists(arquivo))
        img.load(arquivo);
    return img;
}

// The watermark's design box: 353 x 245 pixels; the image is scaled into it and centred.
inline double larguraMarcaDagua() { return px(353); }
inline double alturaMarcaDagua() { return px(245); }

} // namespace vorq::desenho
