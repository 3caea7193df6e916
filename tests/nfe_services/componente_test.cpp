/*
 * Exercises the NF-e/NFC-e component through its public calls, comparing results with literals or
 * with values rebuilt independently in the test. The first two cases set options on a component's
 * configuration object and read back normalised values and folder paths. The next two call mostly
 * static functions that classify status codes, recognise XML and build the contingency key. The
 * last one needs a configured component, because the QR code address depends on the CSC and its id
 * held in the general settings, so those are set before the address is requested.
 */
#include "fiscal_toolkit/util/vorq_util.h"
#include "fiscal_toolkit/xml/time_zone_conf.h"
#include "nfe_services/configuracoes_nfe.h"
#include "tests/nfe_services/nfe_services_fixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <gtest/gtest.h>

using namespace vorq;

TEST(ConfiguracoesNFe, PadroesModeloEIdCSC)
{
    zeltest::TempDir dir;
    TVorqNFe c;
    TGeralConfNFe& g = c.ConfiguracoesNFe().Geral();
    EXPECT_EQ(g.ModeloDF(), moNFe);
    EXPECT_EQ(g.ModeloDFCodigo(), 55);
    EXPECT_EQ(g.VersaoDF(), ve310);
    EXPECT_EQ(c.GetNomeModeloDFe(), "NFe");
    g.SetModeloDF(moNFCe);
    EXPECT_EQ(g.ModeloDFCodigo(), 65);
    EXPECT_EQ(c.GetNomeModeloDFe(), "NFCe");

    // Reading the id back gives six characters: short numbers are padded with zeros on the left,
    // non-numeric text becomes all zeros, and a longer value keeps its first six digits, so
    // "1234567" loses the 7.
    const struct { const char* entrada; const char* lido; } casos[] = {
        {"1", "000001"}, {"abc", "000000"}, {"1234567", "123456"}, {"000042", "000042"}};
    for (const auto& k : casos) {
        g.SetIdCSC(QString::fromLatin1(k.entrada));
        EXPECT_EQ(g.IdCSC(), QString::fromLatin1(k.lido)) << k.entrada;
    }
    g.SetCSC(QStringLiteral("  TOKEN123  "));
    EXPECT_EQ(g.CSC(), "TOKEN123");

    // Assign copies the model and the code but keeps the target's AtualizarXMLCancelado.
    TVorqNFe outro;
    outro.ConfiguracoesNFe().Geral().AtualizarXMLCancelado = true;
    outro.ConfiguracoesNFe().Geral().Assign(g);
    EXPECT_EQ(outro.ConfiguracoesNFe().Geral().ModeloDFCodigo(), 65);
    EXPECT_EQ(outro.ConfiguracoesNFe().Geral().IdCSC(), "000042");
    EXPECT_TRUE(outro.ConfiguracoesNFe().Geral().AtualizarXMLCancelado);
}

TEST(ConfiguracoesNFe, PastasDeEventoNotaEDownload)
{
    zeltest::TempDir dir;
    TVorqNFe c;
    TArquivosConfNFe& a = c.ConfiguracoesNFe().Arquivos();
    a.SetPathSalvar(dir.file("base"));
    a.AdicionarLiteral = true;
    const QString ev = a.GetPathEvento(teCancelamento);
    // Both sides go through cleanPath so that a trailing or doubled separator does not decide the
    // comparison.
    EXPECT_EQ(QDir::cleanPath(ev), QDir::cleanPath(dir.file("base/Evento/Cancelamento")));
    // Asking for the path also has to leave the directory in place, since the test never creates
    // it.
    EXPECT_TRUE(QDir(ev).exists());

    // The model argument selects the last folder: 65 gives NFCe, while 0 falls back to NFe. A null
    // date and an empty document are accepted.
    EXPECT_TRUE(QDir::cleanPath(a.GetPathNFe(QDateTime(), QString(), 65)).endsWith("/NFCe"));
    EXPECT_TRUE(QDir::cleanPath(a.GetPathNFe(QDateTime(), QString(), 0)).endsWith("/NFe"));

    a.DownloadNFe.SepararPorNome = true;
    const QString down = a.GetPathDownload(QStringLiteral("../Loja A&B Ltda."), QString(), QDateTime());
    // Checked after GetPathDownload because the test never sets PathDownload itself; the base
    // folder is expected there.
    EXPECT_EQ(a.DownloadNFe.PathDownload, a.PathSalvar());
    // Only letters and digits of the name: no way out of the download folder.
    EXPECT_EQ(QDir::cleanPath(down), QDir::cleanPath(dir.file("base/LojaABLtda/Down")));
}

TEST(VorqNFe, ClassesDeStatusAutorizacaoESchema)
{
    // The answer depends on version, model and state code together: for NFe in state 35 it changes
    // between 3.00 and 4.00, and for NFCe at 2.00 it differs between states 13 and 35.
    EXPECT_FALSE(TVorqNFe::EhAutorizacao(ve300, moNFe, 35));
    EXPECT_TRUE(TVorqNFe::EhAutorizacao(ve400, moNFe, 35));
    EXPECT_FALSE(TVorqNFe::EhAutorizacao(ve200, moNFCe, 13));
    EXPECT_TRUE(TVorqNFe::EhAutorizacao(ve200, moNFCe, 35));
    for (int s : {100, 110, 150, 301, 302, 303})
        EXPECT_TRUE(TVorqNFe::CstatConfirmada(s) && TVorqNFe::CstatProcessado(s)) << s;
    for (int s : {101, 151, 155})
        EXPECT_TRUE(TVorqNFe::CstatCancelada(s) && !TVorqNFe::CstatConfirmada(s)) << s;
    // The blanks around 210240 must not prevent the event type from being recognised.
    EXPECT_EQ(TVorqNFe::IdentificaSchema("<infEvento><tpEvento> 210240 </tpEvento>"), schEnvConfRecebto);
    EXPECT_EQ(TVorqNFe::IdentificaSchema("<infEvento><tpEvento>110110</tpEvento>"), schEnvCCe);
    EXPECT_EQ(TVorqNFe::IdentificaSchema("<infEvento><tpEvento>110111</tpEvento>"), schEnvEventoCancNFe);
    EXPECT_EQ(TVorqNFe::IdentificaSchema("<infInut Id="), schInutNFe);
    // Unrecognised content yields schNfe rather than an error, so that result alone does not prove
    // the XML is a note.
    EXPECT_EQ(TVorqNFe::IdentificaSchema("<qualquer/>"), schNfe);
    TVorqNFe c;
    EXPECT_EQ(c.NomeServicoToNomeSchema("NfeStatusServico"), "consStatServ");
    EXPECT_EQ(c.NomeServicoToNomeSchema("Inexistente"), "");
}

TEST(VorqNFe, ChaveDeContingenciaExportacao)
{
    TNFe n;
    n.Dest.EnderDest.UF = QStringLiteral("EX");
    n.Dest.CNPJCPF = QStringLiteral("12345678000199");
    n.Ide.tpEmis = teNormal;
    n.Ide.dEmi = QDateTime(QDate(2024, 3, 7), QTime(9, 0));
    n.Total.ICMSTot.vNF = 1234.565; // cents 123456.5 -> ties to even: 123456
    n.Total.ICMSTot.vICMS = 10;
    const QString k = TVorqNFe::GerarChaveContingencia(n);
    ASSERT_EQ(k.size(), 36);
    // With UF "EX" the prefix is 99 and the document field is 14 zeros, even though CNPJCPF is
    // filled in. The third digit follows tpEmis: 0 here, 5 in the FS-DA case below.
    EXPECT_TRUE(k.startsWith("990" + QString(14, '0')));
    EXPECT_EQ(k.mid(3 + 14, 14), QString("00000000123456").right(14).rightJustified(14, '0'));
    // Offset 31 is 3 + 14 + 14, just past the value in cents. The two digits here are followed by
    // the two-digit day of issue and the check digit, 36 characters in total.
    EXPECT_EQ(k.mid(31, 2), "12");
    EXPECT_EQ(k.mid(33, 2), "07");
    // Check digit by the weights 4329876543298765432987654329876543 2, modulo 11.
    const QString pesos = "43298765432987654329876543298765432";
    int soma = 0;
    // For this key the products add up to 227; 227 mod 11 is 7, so the last digit must be 4.
    // Remainders 0 and 1 give 0, because 11 or 10 would not fit in one digit.
    for (int i = 0; i < 35; ++i)
        soma += k.at(i).digitValue() * pesos.at(i).digitValue();
    const int resto = soma % 11;
    EXPECT_EQ(k.right(1).toInt(), resto < 2 ? 0 : 11 - resto);

    // Domestic recipient in contingency FS-DA: state prefix of the recipient and tpEmis 5.
    n.Dest.EnderDest.UF = QStringLiteral("RJ");
    n.Dest.EnderDest.cMun = 3304557;
    n.Ide.tpNF = tnSaida;
    n.Ide.tpEmis = teFSDA;
    const QString k2 = TVorqNFe::GerarChaveContingencia(n);
    EXPECT_TRUE(k2.startsWith("335" "12345678000199"));
}

namespace {

// Recomputes the expected hash without the component: SHA-1 over the Latin-1 bytes, as 40
// uppercase hex digits. Case matters, as the whole address is compared as text.
QString HashEsperado(const QString& texto)
{
    return QString::fromLatin1(QCryptographicHash::hash(texto.toLatin1(), QCryptographicHash::Sha1).toHex().toUpper());
}

} // namespace

TEST(VorqNFe, EnderecoDoQRCode)
{
    zeltest::TempDir dir;
    auto c = nfetest::CriarComponente(dir);
    TGeralConfNFe& g = c->ConfiguracoesNFe().Geral();
    const QString chave = QStringLiteral("35240311222333000181650010000012341123456780");
    const QDateTime dh(QDate(2024, 3, 15), QTime(9, 59, 0));

    // No CSC: refused instead of a token made up from the key.
    EXPECT_THROW(c->GetURLQRCode(35, taHomologacao, chave, "", dh, 200, 36, "abc=", 4.00), EVorqNFeException);

    // Set only after the refusal above has been checked. The id "2" appears as 000002 in the
    // address.
    g.SetIdCSC(QStringLiteral("2"));
    g.SetCSC(QStringLiteral("SEGREDO-CSC-0001"));
    const QString dhTexto = dh.toString("yyyy-MM-ddTHH:mm:ss") + ObterFusoHorario("SP", dh);
    for (int uf : {35, 33}) {
        const QString sigla = uf == 35 ? "SP" : "RJ";
        // Each character becomes two hex digits, so "abc=" turns into 6162633D, or 6162633d in the
        // lowercase form expected for state 35.
        QString dhHex = QString::fromLatin1(dhTexto.toLatin1().toHex().toUpper());
        QString digHex = QString::fromLatin1(QByteArray("abc=").toHex().toUpper());
        if (uf == 35) {
            dhHex = dhHex.toLower();
            digHex = digHex.toLower();
        }
        const QString dhTextoUF = dh.toString("yyyy-MM-ddTHH:mm:ss") + ObterFusoHorario(sigla, dh);
        // The offset is part of the encoded text, so the value built with SP's offset is replaced
        // by one using RJ's own.
        if (uf == 33)
            dhHex = QString::fromLatin1(dhTextoUF.toLatin1().toHex().toUpper());
        const QString params = "chNFe=" + chave + "&nVersao=100&tpAmb=2&dhEmi=" + dhHex +
                               "&vNF=200.00&vICMS=36.00&digVal=" + digHex + "&cIdToken=";
        // A recipient made only of blanks counts as absent, which is why cDest must not appear.
        // The key starts with 35 in both rounds, so the hex case has to follow the uf argument.
        const QString url = c->GetURLQRCode(uf, taHomologacao, chave, "  ", dh, 200, 36, "abc=", 4.00);
        const QString base = c->LerURLDeParams("NFCe", sigla, taHomologacao, "URL-QRCode", 4.00);
        // Stops here if no address is configured; otherwise the comparison below would run against
        // an empty base.
        ASSERT_FALSE(base.isEmpty());
        // The hash covers the parameters, the padded id and the CSC, but not the base address or
        // the "?". Changing the order of the parameters therefore changes the hash too.
        EXPECT_EQ(url, base + "?" + params + "000002&cHashQRCode=" + HashEsperado(params + "000002SEGREDO-CSC-0001"));
        EXPECT_FALSE(url.contains("SEGREDO")); // the token itself never travels
        EXPECT_FALSE(url.contains("cDest"));
    }
    const QString comDest = c->GetURLQRCode(33, taHomologacao, chave, " 12345678909 ", dh, 200, 36, "abc=", 4.00);
    // The recipient is trimmed and must sit between tpAmb and dhEmi, since its position affects
    // the hashed text.
    EXPECT_TRUE(comDest.contains("&tpAmb=2&cDest=12345678909&dhEmi="));
}
