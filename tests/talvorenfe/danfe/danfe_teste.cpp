#include "danfe_teste.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace danfeteste {

QByteArray notaFixture()
{
    QFile f(QStringLiteral(ZEL_SOURCE_DIR "/tests/talvorenfe/danfe/fixtures/nota_distribuicao.xml"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

QByteArray notaCom(const QList<QPair<QString, QString>>& trocas)
{
    QString s = QString::fromUtf8(notaFixture());
    for (const auto& [de, para] : trocas) {
        EXPECT_TRUE(s.contains(de)) << de.toStdString();
        s.replace(de, para);
    }
    return s.toUtf8();
}

QByteArray notaComItens(int n)
{
    QString s = QString::fromUtf8(notaFixture());
    const int ini = int(s.indexOf(QLatin1String("<det ")));
    const int fim = int(s.lastIndexOf(QLatin1String("</det>"))) + 6;
    QString itens;
    for (int i = 1; i <= n; ++i) {
        const QString cfop = (i - 1) / 10 % 2 == 0 ? QStringLiteral("5102") : QStringLiteral("6102");
        itens += QStringLiteral(
                     "<det nItem=\"%1\"><prod><cProd>P%1</cProd><xProd>Produto numero %1</xProd><NCM>73181500</NCM>"
                     "<CFOP>%2</CFOP><uCom>UN</uCom><qCom>1.0000</qCom><vUnCom>%1.0000</vUnCom><vProd>%1.00</vProd>"
                     "</prod><imposto><ICMS><ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>%1.00</vBC>"
                     "<pICMS>18.00</pICMS><vICMS>1.00</vICMS></ICMS00></ICMS></imposto></det>\n")
                     .arg(i)
                     .arg(cfop);
    }
    s.replace(ini, fim - ini, itens);
    return s.toUtf8();
}

QString escreveLogo(const QString& pasta)
{
    QImage img(120, 60, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.fillRect(10, 10, 100, 40, QColor(20, 60, 160));
    p.end();
    const QString arq = pasta + QStringLiteral("/logo.png");
    EXPECT_TRUE(img.save(arq));
    return arq;
}

}  // namespace danfeteste
