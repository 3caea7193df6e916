#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "fiscal_toolkit/xml/gerador.h"
#include "nfe_model/proc_nfe.h"

namespace {

const QString CHAVE = QStringLiteral("35230511222333000181550010000012341334763256");
const QString NFE = QStringLiteral("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\" Id=\"NFe") + CHAVE +
                    QStringLiteral("\"><ide/></infNFe></NFe>");

QString Prot(const QString& chave, const QString& nProt)
{
    return QStringLiteral("<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><chNFe>") + chave +
           QStringLiteral("</chNFe><nProt>") + nProt + QStringLiteral("</nProt><cStat>100</cStat></infProt></protNFe>");
}

void Gravar(const QString& caminho, const QString& texto)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto.toUtf8());
}

} // namespace

TEST(ProcNFe, RotaDeTextosMontaNfeProc)
{
    TProcNFe p;
    p.Versao = QStringLiteral("4.00");
    p.XML_NFe = QStringLiteral("<?xml version=\"1.0\"?><nfeProc versao=\"4.00\">") + NFE +
                QStringLiteral("<protNFe>antigo</protNFe></nfeProc>");
    p.XML_prot = Prot(CHAVE, QStringLiteral("135230000000001"));
    ASSERT_TRUE(p.GerarXML());
    EXPECT_EQ(p.Gerador().ArquivoFormatoXML,
              QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc versao=\"4.00\" "
                             "xmlns=\"http://www.portalfiscal.inf.br/nfe\">") +
                  NFE + p.XML_prot + QStringLiteral("</nfeProc>"));

    // Only one of the two texts: nothing can be written, and the result says so with an alert
    // naming the part that is missing; a document written before stays.
    const struct {
        QString nfe, prot, alerta;
    } casos[] = {{NFE, QString(), QStringLiteral("Numero do protocolo")},
                 {QString(), Prot(CHAVE, QStringLiteral("1")), QStringLiteral("NFE")}};
    for (const auto& k : casos) {
        TProcNFe q;
        q.XML_NFe = k.nfe;
        q.XML_prot = k.prot;
        EXPECT_FALSE(q.GerarXML());
        EXPECT_TRUE(q.Gerador().ArquivoFormatoXML.isEmpty());
        ASSERT_EQ(q.Gerador().ListaDeAlertas.size(), 1);
        EXPECT_TRUE(q.Gerador().ListaDeAlertas[0].contains(k.alerta)) << q.Gerador().ListaDeAlertas[0].toStdString();
    }
    p.XML_prot.clear();
    EXPECT_FALSE(p.GerarXML());
    EXPECT_TRUE(p.Gerador().ArquivoFormatoXML.contains(QLatin1String("<nfeProc")));
}

TEST(ProcNFe, ArquivoDeReciboEscolheOProtocoloDaNota)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString arqNFe = dir.filePath(QStringLiteral("nfe.xml"));
    const QString arqRec = dir.filePath(QStringLiteral("rec.xml"));
    Gravar(arqNFe, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + NFE);
    const QString outra = QStringLiteral("35230511222333000181550010000099991000000019");
    const QString certo = Prot(CHAVE, QStringLiteral("135230000000002"));
    Gravar(arqRec, QStringLiteral("<retConsReciNFe><cStat>104</cStat>") + Prot(outra, QStringLiteral("135230000000001")) +
                       certo + Prot(outra, QStringLiteral("135230000000003")) + QStringLiteral("</retConsReciNFe>"));
    TProcNFe p;
    p.Versao = QStringLiteral("4.00");
    p.PathNFe = arqNFe;
    p.PathRetConsReciNFe = arqRec;
    ASSERT_TRUE(p.GerarXML()) << p.Gerador().ListaDeAlertas.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(p.chNFe, CHAVE);
    EXPECT_EQ(p.nProt, QStringLiteral("135230000000002"));
    EXPECT_EQ(p.XML_prot, certo);
    EXPECT_TRUE(p.Gerador().ArquivoFormatoXML.contains(certo));
    EXPECT_EQ(p.Gerador().ArquivoFormatoXML.count(QLatin1String("<protNFe")), 1);
}

TEST(ProcNFe, ArquivosAusentesViramAlertas)
{
    TProcNFe p;
    p.PathNFe = QStringLiteral("/nao/existe/nfe.xml");
    p.PathRetConsReciNFe = QStringLiteral("/nao/existe/rec.xml");
    EXPECT_FALSE(p.GerarXML());
    const QString alertas = p.Gerador().ListaDeAlertas.join(QLatin1Char('\n'));
    EXPECT_TRUE(alertas.contains(QStringLiteral("Arquivo não encontrado")));
    EXPECT_TRUE(alertas.contains(QStringLiteral("PROTOCOLO")));
}

TEST(ProcNFe, RotaDePropriedadesEArquivoDeSituacao)
{
    QTemporaryDir dir;
    const QString arqNFe = dir.filePath(QStringLiteral("nfe.xml"));
    Gravar(arqNFe, NFE);
    TProcNFe p;
    p.Versao = QStringLiteral("2.00");
    p.PathNFe = arqNFe;
    p.nProt = QStringLiteral("ID135");
    p.cStat = 100;
    p.verAplic = QStringLiteral("SVRS2023");
    p.dhRecbto = QDateTime(QDate(2023, 5, 10), QTime(8, 1, 2));
    ASSERT_TRUE(p.GerarXML());
    EXPECT_TRUE(p.XML_prot.contains(QLatin1String("<infProt Id=\"ID135\">")));
    EXPECT_TRUE(p.XML_prot.contains(QLatin1String("<dhRecbto>2023-05-10T08:01:02</dhRecbto>")));

    const QString arqSit = dir.filePath(QStringLiteral("sit.xml"));
    Gravar(arqSit, QStringLiteral("<retConsSitNFe><tpAmb>1</tpAmb><verAplic>SP</verAplic><cStat>101</cStat>"
                                  "<xMotivo>Cancelamento homologado</xMotivo><chNFe>") +
                       CHAVE +
                       QStringLiteral("</chNFe><infCanc><nProt>999</nProt><dhRecbto>2023-05-11T10:00:00</dhRecbto></infCanc>"
                                      "</retConsSitNFe>"));
    TProcNFe s;
    s.Versao = QStringLiteral("4.00");
    s.PathNFe = arqNFe;
    s.PathRetConsSitNFe = arqSit;
    ASSERT_TRUE(s.GerarXML());
    EXPECT_EQ(s.XML_prot, QStringLiteral("<protNFe versao=\"4.00\"><infProt Id=\"ID999\"><tpAmb>1</tpAmb><verAplic>SP</verAplic><chNFe>") +
                              CHAVE +
                              QStringLiteral("</chNFe><dhRecbto>2023-05-11T10:00:00</dhRecbto><nProt>999</nProt><digVal></digVal>"
                                             "<cStat>101</cStat><xMotivo>Cancelamento homologado</xMotivo></infProt></protNFe>"));
}

TEST(ProcNFe, NomeDoArquivo)
{
    TProcNFe p;
    p.chNFe = CHAVE;
    p.nProt = QStringLiteral("135230000000001");
    p.Versao = QStringLiteral("4.00");
    EXPECT_EQ(p.ObterNomeArquivo(tpnPublico), QStringLiteral("135230000000001_v04.00-procNFe.xml"));
    EXPECT_EQ(p.ObterNomeArquivo(tpnPrivado), CHAVE + QStringLiteral("-procNFe.xml"));
    p.Versao = QStringLiteral("3.10");
    EXPECT_EQ(p.ObterNomeArquivo(tpnPublico), QStringLiteral("135230000000001_v03.10-procNFe.xml"));
    // A number taken from outside cannot walk out of the folder.
    p.nProt = QStringLiteral("../../etc/135");
    EXPECT_EQ(p.ObterNomeArquivo(tpnPublico), QStringLiteral("135_v03.10-procNFe.xml"));
}

TEST(ProcNFe, CopiaLevaAsPropriedades)
{
    TProcNFe a;
    a.nProt = QStringLiteral("1");
    a.cStat = 100;
    a.XML_prot = QStringLiteral("<x/>");
    TProcNFe b(a);
    EXPECT_EQ(b.nProt, QStringLiteral("1"));
    EXPECT_EQ(b.cStat, 100);
    EXPECT_EQ(b.XML_prot, QStringLiteral("<x/>"));
    EXPECT_NE(&a.Gerador(), &b.Gerador());
}
