/*
 * Checks the helpers that build and inspect document signatures, access keys and foreign trade
 * numbers. Each test calls free functions with literal text and compares the result, so no state
 * passes between calls. Numbers that carry a year are built from today's date, and a local lambda
 * adds the check digit, so a refusal comes from the one part a case spoils.
 */
#include "fiscal_toolkit/xml/dfe_util.h"
#include "fiscal_toolkit/xml/vorq_dfe_exception.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace vorq;

TEST(XmlDFeUtil, MontarAssinaturaXMLUmaLinha)
{
    const QString esperado = QStringLiteral(
        "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
        "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" />"
        "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\" />"
        "<Reference URI=\"#123\"><Transforms>"
        "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\" />"
        "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" />"
        "</Transforms><DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\" />"
        "<DigestValue></DigestValue></Reference></SignedInfo><SignatureValue></SignatureValue>"
        "<KeyInfo><X509Data><X509Certificate></X509Certificate></X509Data></KeyInfo></Signature>");
    // The id gains a '#' in the Reference, and the digest, signature and certificate stay as empty
    // open and close pairs.
    EXPECT_EQ(MontarAssinaturaXML("123", true, ""), esperado);
    // With no id the URI is empty, without a '#'. The last argument lands straight after the xmlns
    // attribute, so it brings its own leading blank.
    const QString semUri = MontarAssinaturaXML("", false, " Id=\"S1\"");
    EXPECT_TRUE(semUri.startsWith("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\" Id=\"S1\">"));
    EXPECT_TRUE(semUri.contains("<Reference URI=\"\">"));
    EXPECT_TRUE(semUri.contains("<KeyInfo></KeyInfo>"));
}

TEST(XmlDFeUtil, ChaveAssinaturaEUri)
{
    // 43 digits plus the appended 7 make 44, which is 11 groups of four with no blank left over.
    const QString chave = QString("3524031122233300018155001000000001100000001").append('7');
    EXPECT_EQ(AgruparChaveAcesso(chave).split(' ').size(), 11);
    EXPECT_FALSE(AgruparChaveAcesso(chave).endsWith(' '));
    EXPECT_EQ(AgruparChaveAcesso("12.345-678-9"), "1234 5678 9");
    EXPECT_TRUE(XmlPossuiAssinatura("<a><SIGNATURE/></a>"));
    EXPECT_FALSE(XmlPossuiAssinatura("<a/>"));
    EXPECT_EQ(ObterURIAssinatura("<NFe><infNFe Id=\"NFe123\" versao=\"4.00\">"), "NFe123");
    EXPECT_EQ(ObterURIAssinatura("<NFe><infNFe versao=\"4.00\">"), "");
    EXPECT_THROW(ObterURIAssinatura("<NFe><infNFe Id=NFe1>"), EVorqDFeException);
    try {
        // The opening quote is there but the closing one is not, so the message names the final
        // quote.
        ObterURIAssinatura("<NFe><infNFe Id=\"NFe1>");
        FAIL();
    } catch (const EVorqDFeException& e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8("Não encontrei inicio do URI: aspas final"));
    }
}

TEST(XmlDFeUtil, NumerosDeComercioExterior)
{
    const QString yy = QStringLiteral("%1").arg(QDate::currentDate().year() % 100, 2, 10, QLatin1Char('0'));
    // Two years ahead is still in the future if the year turns while the test runs.
    const QString longe = QStringLiteral("%1").arg((QDate::currentDate().year() + 2) % 100, 2, 10, QLatin1Char('0'));
    // Example: 22412345678 sums to 178, 178 % 11 is 2, and the digit is 11 - 2 = 9.
    auto comDV = [](const QString& base) { // modulo 11, weights 2..9
        int soma = 0, peso = 2;
        for (int i = base.size() - 1; i >= 0; --i) {
            soma += base.at(i).digitValue() * peso;
            peso = peso == 9 ? 2 : peso + 1;
        }
        // Remainders 0 and 1 give 0, because 11 - r would be 11 or 10, two digits.
        const int r = soma % 11;
        return base + QString::number(r < 2 ? 0 : 11 - r);
    };
    EXPECT_TRUE(ValidarNumeroDSI(comDV("2" + yy + "12345678")));
    EXPECT_FALSE(ValidarNumeroDSI(comDV("3" + yy + "12345678")));
    EXPECT_FALSE(ValidarNumeroDSI(comDV("2" + longe + "12345678")));
    EXPECT_TRUE(ValidarNumeroDI(yy + "1234567890"));
    EXPECT_FALSE(ValidarNumeroDI(yy + "123456789"));
    EXPECT_TRUE(ValidarRegistroExportacao(yy + "1234567001"));
    EXPECT_FALSE(ValidarRegistroExportacao(yy + "1234567000"));
    EXPECT_TRUE(ValidarAtoDrawback(comDV(yy + "123456")));
    // The century may be written in front, but the check digit is still that of the short form.
    EXPECT_TRUE(ValidarAtoDrawback("20" + comDV(yy + "123456")));
    EXPECT_FALSE(ValidarAtoDrawback(comDV(longe + "123456")));
    EXPECT_TRUE(ValidarNVE("qualquer"));
}
