// The written document of a note in contingency (the emission type in the key and the
// contingency fields in the XML) and of a note to a foreign party (the "EX" address).
#include "montar_nfe_fixture.h"

#include "nfe_services/notas_fiscais.h"
#include "nfe_services/vorq_nfe.h"
#include "tests/nfe_services/nfe_services_fixture.h"

using namespace vorq;

namespace {

class MontarNFeContingenciaTest : public MontarNFeTest {
protected:
    void SetUp() override
    {
        MontarNFeTest::SetUp();
        pasta = std::make_unique<zeltest::TempDir>();
        comp = nfetest::CriarComponente(*pasta);
    }

    QByteArray Escrito()
    {
        comp->NotasFiscais().Clear();
        MontarNFe(comp->NotasFiscais(), 1, {1, 0});
        NotaFiscal& nf = comp->NotasFiscais().Items(0);
        nf.GerarXML();
        nf.Assinar();
        id = nf.NFe().infNFe.ID;
        return nf.XMLAssinado();
    }

    std::unique_ptr<zeltest::TempDir> pasta;
    std::unique_ptr<TVorqNFe> comp;
    QString id;
};

} // namespace

TEST_F(MontarNFeContingenciaTest, EmissionTypeGoesToTheKeyAndTheContingencyFieldsToTheXml)
{
    nota1("NFE_DHCONT = '2024-03-15', NFE_HCONT = '08:15:00', NFE_XJUST = 'Falha de comunicacao com a SEFAZ'");
    const struct {
        int guardado;
        const char* tpEmis;
        bool contingencia;
    } casos[] = {{6, "6", true}, {8, "1", false}, {9, "9", true}};
    for (const auto& c : casos) {
        nota1(QStringLiteral("NFE_TPEMIS = %1, NFE_CHAVE = NULL").arg(c.guardado));
        const QByteArray xml = Escrito();
        EXPECT_TRUE(xml.contains(QByteArray("<tpEmis>") + c.tpEmis + "</tpEmis>")) << c.guardado;
        ASSERT_EQ(id.size(), 47) << c.guardado;
        // The key's emission-type digit follows the document.
        EXPECT_EQ(id.mid(3 + 34, 1), QLatin1String(c.tpEmis)) << id.toStdString();
        EXPECT_EQ(xml.contains("<dhCont>2024-03-15T08:15:00"), c.contingencia) << c.guardado;
        EXPECT_EQ(xml.contains("<xJust>Falha de comunicacao com a SEFAZ</xJust>"), c.contingencia) << c.guardado;
        if (c.contingencia)
            EXPECT_LT(xml.indexOf("<dhCont>"), xml.indexOf("<xJust>"));
    }
}

TEST_F(MontarNFeContingenciaTest, AForeignPartyIsWrittenWithTheExteriorAddress)
{
    nota1("NFE_PRT_ID = 12, NFE_IDDEST = 3");
    const QByteArray xml = Escrito();
    const int dest = xml.indexOf("<dest>");
    ASSERT_GE(dest, 0);
    const QByteArray d = xml.mid(dest, xml.indexOf("</dest>") - dest);
    EXPECT_TRUE(d.contains("<idEstrangeiro>AR998877</idEstrangeiro>")) << d.toStdString();
    EXPECT_FALSE(d.contains("<CNPJ>"));
    EXPECT_TRUE(d.contains("<cMun>9999999</cMun><xMun>EXTERIOR</xMun><UF>EX</UF>")) << d.toStdString();
    EXPECT_TRUE(d.contains("<cPais>0639</cPais><xPais>Argentina</xPais>")) << d.toStdString();   // four digits
    EXPECT_TRUE(d.contains("<indIEDest>9</indIEDest>"));
    EXPECT_FALSE(d.contains("<IE>"));
    EXPECT_TRUE(xml.contains("<idDest>3</idDest>"));
}
