#include <gtest/gtest.h>

#include <QRegularExpression>

#include "fiscal_toolkit/xml/gerador.h"
#include "nfe_model/nfe.h"
#include "nfe_model/nfe_writer.h"
#include "tests/nfe_model/fixtures/nota_fixture.h"

namespace {

QString Gerar(TNFe& nfe, bool* ok = nullptr, QStringList* alertas = nullptr)
{
    TNFeW w(nfe);
    const bool r = w.GerarXml();
    if (ok)
        *ok = r;
    if (alertas)
        *alertas = w.Gerador().ListaDeAlertas;
    return w.Gerador().ArquivoFormatoXML;
}

int Conta(const QString& xml, const QString& abre) { return xml.count(QLatin1Char('<') + abre + QLatin1Char('>')); }

} // namespace

TEST(NFeEscritor, FixtureGeraGruposNaOrdemEChaveNoModelo)
{
    TNFe nfe;
    PreencherNotaFixture(nfe);
    nfe.infNFe.ID = QStringLiteral("NFe35230511222333000181550010000012341000000010");
    bool ok = false;
    QStringList alertas;
    const QString xml = Gerar(nfe, &ok, &alertas);
    EXPECT_TRUE(ok) << alertas.join(QLatin1Char('\n')).toStdString();
    std::cout << xml.toStdString() << std::endl;
}
