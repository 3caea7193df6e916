/*
 * Fills the work panel inherited from the base page with one painted widget. The text is stored in
 * that widget and drawn at the next paint, so a new name needs a repaint request.
 */
#include "app/mainwindow/forms/frm_inicial.h"

#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace {
// The start picture, drawn to the panel's size (stretched).
class Imagem : public QWidget {
public:
    explicit Imagem(QWidget* p) : QWidget(p) {}
    QString texto;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(rect().topLeft(), rect().bottomRight());
        g.setColorAt(0, QColor(0x2f, 0x5d, 0x96));
        g.setColorAt(1, QColor(0xa9, 0xc6, 0xea));
        p.fillRect(rect(), g);
        p.setPen(QColor(255, 255, 255, 40));
        // Diagonals rise from the bottom edge to the top. Starting at -height covers the left side
        // too: at height 480 the first line ends at the top left corner.
        for (int i = -height(); i < width(); i += 48)
            p.drawLine(i, height(), i + height(), 0);
        QFont f = font();
        f.setBold(true);
        // A tenth of the height, but at least 18: height 600 gives 60 pixels, height 100 gives 18.
        f.setPixelSize(qMax(18, height() / 10));
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignCenter, texto);
    }
};
} // namespace

TFrm_Inicial::TFrm_Inicial(QWidget* parent) : TFrm_Model_Principal(QStringLiteral("Página Principal"), parent)
{
    setObjectName(QStringLiteral("Frm_Inicial"));
    Image1 = new Imagem(Panel_Area_Trabalho);
    Image1->setObjectName(QStringLiteral("Image1"));
    Panel_Area_Trabalho->layout()->addWidget(Image1);
}

void TFrm_Inicial::setEmpresa(const QString& nome)
{
    // The cast relies on the constructor having put an Imagem in Image1.
    static_cast<Imagem*>(Image1)->texto = nome;
    Image1->update();
}
