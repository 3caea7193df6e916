#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <functional>

#include "fiscal_toolkit/security/documento_fiscal.h"
#include "fiscal_toolkit/xml/gerador.h"
#include "nfe_model/nfe.h"
#include "nfe_model/nfe_writer.h"
#include "tests/nfe_model/fixtures/nota_fixture.h"

namespace {

struct Resultado {
    bool ok = false;
    QString xml;
    QStringList alertas;
};

Resultado Gerar(TNFe& nfe, const std::function<void(TNFeW&)>& opcoes = {})
{
    TNFeW w(nfe);
    if (opcoes)
        opcoes(w);
    Resultado r;
    r.ok = w.GerarXml();
    r.xml = w.Gerador().ArquivoFormatoXML;
    r.alertas = w.Gerador().ListaDeAlertas;
    return r;
}

int Conta(const QString& xml, const QString& tag) { return xml.count(QLatin1Char('<') + tag + QLatin1Char('>')); }

// Names of the direct children of the first element called `pai`, in document order.
QStringList Filhos(const QString& xml, const QString& pai)
{
    QXmlStreamReader r(xml);
    QStringList nomes;
    int nivel = -1;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            if (nivel >= 0) {
                ++nivel;
                if (nivel == 1)
                    nomes << r.name().toString();
            } else if (r.name() == pai) {
                nivel = 0;
            }
        } else if (r.isEndElement() && nivel >= 0) {
            if (nivel == 0)
                break;
            --nivel;
        }
    }
    return nomes;
}

bool BemFormado(const QString& xml)
{
    QXmlStreamReader r(xml);
    while (!r.atEnd())
        r.readNext();
    return !r.hasError();
}

bool TemAlerta(const QStringList& alertas, const QString& trecho)
{
    for (const QString& a : alertas)
        if (a.contains(trecho))
            return true;
    return false;
}

} // namespace

TEST(NFeEscritor, FixtureEscreveOsGruposNaOrdemEAtualizaAChave)
{
    TNFe nfe;
    PreencherNotaFixture(nfe);
    nfe.infNFe.ID = QStringLiteral("NFe35230511222333000181550010000012341000000010");
    const Resultado r = Gerar(nfe);
    EXPECT_TRUE(r.ok) << r.alertas.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(BemFormado(r.xml));
    EXPECT_TRUE(r.xml.startsWith(QLatin1String("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">")));

    const QStringList esperado = {"ide", "emit", "dest", "autXML", "det", "det", "total", "transp", "cobr", "pag", "infAdic"};
    EXPECT_EQ(Filhos(r.xml, QStringLiteral("infNFe")), esperado);

    // The key replaces the stale Id and its parts are written back into the model.
    const QString chave = nfe.infNFe.ID.mid(3);
    ASSERT_EQ(chave.size(), 44);
    EXPECT_NE(nfe.infNFe.ID, QStringLiteral("NFe35230511222333000181550010000012341000000010"));
    EXPECT_TRUE(r.xml.contains(QStringLiteral("Id=\"") + nfe.infNFe.ID + QLatin1Char('"')));
    EXPECT_TRUE(chave.startsWith(QLatin1String("35230511222333000181550010000012341")));
    EXPECT_EQ(nfe.Ide.cDV, chave.right(1).toInt());
    EXPECT_EQ(nfe.Ide.cNF, chave.mid(35, 8).toInt());
    EXPECT_NE(nfe.Ide.cNF, 0);
    EXPECT_NE(nfe.Ide.cNF, nfe.Ide.nNF);
    EXPECT_TRUE(r.xml.contains(QStringLiteral("<cNF>") + chave.mid(35, 8) + QStringLiteral("</cNF>")));
    EXPECT_TRUE(r.xml.contains(QStringLiteral("<cDV>%1</cDV>").arg(nfe.Ide.cDV)));
    EXPECT_EQ(TNFeW(nfe).ObterNomeArquivo(), chave + QStringLiteral("-nfe.xml"));
}

TEST(NFeEscritor, CodigoNumericoJaPresenteReconstroiAMesmaChave)
{
    TNFe nfe;
    PreencherNotaFixture(nfe);
    nfe.Ide.cNF = 12345678;
    Gerar(nfe);
    const QString primeira = nfe.infNFe.ID;
    EXPECT_EQ(nfe.Ide.cNF, 12345678);
    nfe.infNFe.ID = QStringLiteral("NFe0");
    Gerar(nfe);
    EXPECT_EQ(nfe.infNFe.ID, primeira);
}

TEST(NFeEscritor, CampoMaiorQueSuaPosicaoNaChaveAlertaEmVezDeCortar)
{
    struct Caso {
        const char* campo;
        std::function<void(TNFe&)> alterar;
    };
    const Caso casos[] = {
        {"serie 1000", [](TNFe& n) { n.Ide.serie = 1000; }},
        {"nNF 1000000000", [](TNFe& n) { n.Ide.nNF = 1000000000; }},
        {"cNF of nine digits", [](TNFe& n) { n.Ide.cNF = 123456789; }},
        {"cUF 100", [](TNFe& n) { n.Ide.cUF = 100; }},
    };
    for (const Caso& c : casos) {
        TNFe nfe;
        PreencherNotaFixture(nfe);
        c.alterar(nfe);
        const Resultado r = Gerar(nfe);
        EXPECT_FALSE(r.ok) << c.campo;
        EXPECT_TRUE(r.alertas.join(QLatin1Char('\n')).contains(QStringLiteral("Erro ao gerar a chave da NFe!")))
            << c.campo << ": " << r.alertas.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(nfe.infNFe.ID.isEmpty()) << c.campo << ": " << nfe.infNFe.ID.toStdString();
    }
}

TEST(NFeEscritor, CodigoNumericoSorteadoNuncaIgualAoNumero)
{
    for (int i = 0; i < 50; ++i) {
        TNFe nfe;
        PreencherNotaFixture(nfe);
        nfe.Ide.nNF = 1 + i;
        Gerar(nfe);
        EXPECT_GT(nfe.Ide.cNF, 0);
        EXPECT_NE(nfe.Ide.cNF, nfe.Ide.nNF);
    }
}

TEST(NFeEscritor, AmbienteDeHomologacaoEModelo65)
{
    TNFe nfe;
    PreencherNotaFixture(nfe);
    nfe.Ide.tpAmb = taHomologacao;
    Resultado r = Gerar(nfe);
    EXPECT_TRUE(r.xml.contains(QLatin1String("<xNome>NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL</xNome>")));
    EXPECT_FALSE(r.xml.contains(QLatin1String("NOTA FISCAL EMITIDA EM AMBIENTE")));

    nfe.Ide.modelo = 65;
    r = Gerar(nfe);
    EXPECT_TRUE(r.xml.contains(QLatin1String("<xProd>NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL</xProd>")));
    EXPECT_TRUE(r.xml.contains(QLatin1String("<xProd>PRODUTO 2</xProd>")));
    EXPECT_EQ(Conta(r.xml, QStringLiteral("dest")), 1);

    nfe.Dest.CNPJCPF.clear();
    r = Gerar(nfe);
    EXPECT_EQ(Conta(r.xml, QStringLiteral("dest")), 0);
    EXPECT_FALSE(r.xml.contains(QLatin1String("<IPI>")));
}

TEST(NFeEscritor, PagamentoEIndPagPorVersaoEModelo)
{
    struct Caso {
        double versao;
        int modelo;
        bool pag, indPag, detPag;
    };
    const Caso casos[] = {
        {4.00, 55, true, false, true},
        {4.00, 65, true, false, true},
        {3.10, 55, false, true, false},
        {3.10, 65, true, true, false},
        {2.00, 55, false, true, false},
    };
    for (const Caso& c : casos) {
        TNFe nfe;
        PreencherNotaFixture(nfe);
        nfe.infNFe.SetVersao(c.versao);
        nfe.Ide.modelo = c.modelo;
        const Resultado r = Gerar(nfe);
        const QString rotulo = QStringLiteral("%1/%2").arg(c.versao).arg(c.modelo);
        EXPECT_EQ(Filhos(r.xml, QStringLiteral("infNFe")).contains(QStringLiteral("pag")), c.pag) << rotulo.toStdString();
        EXPECT_EQ(r.xml.contains(QLatin1String("<indPag>1</indPag>")), c.indPag) << rotulo.toStdString();
        EXPECT_EQ(r.xml.contains(QLatin1String("<detPag>")), c.detPag) << rotulo.toStdString();
    }
}

// From 4.00 on pag holds at least one detPag: a note without payments says so ("90", zero), and
// the door takes it; without the detPag it refuses the note.
TEST(NFeEscritor, NotaSemPagamentosEscreveSemPagamentoEPassaPelaPorta)
{
    TNFe nfe;
    PreencherNotaFixture(nfe);
    nfe.pag.Clear();
    const Resultado r = Gerar(nfe);
    ASSERT_TRUE(r.xml.contains(QLatin1String("<pag><detPag><tPag>90</tPag><vPag>0.00</vPag></detPag></pag>")));
    EXPECT_NO_THROW(vorq::TDocumentoFiscal(r.xml.toUtf8()));
    QString semDetPag = r.xml;
    semDetPag.replace(QLatin1String("<detPag><tPag>90</tPag><vPag>0.00</vPag></detPag>"), QString());
    try {
        vorq::TDocumentoFiscal doc(semDetPag.toUtf8());
        ADD_FAILURE() << "a porta aceitou pag sem detPag";
    } catch (const std::exception& e) {
        EXPECT_NE(QString::fromUtf8(e.what()).indexOf(QLatin1String("Falta o elemento <detPag> em <pag>")), -1)
            << e.what();
    }
}

TEST(NFeEscritor, AbaixoDe310NaoEscreveIndIEDestEAjustaOModelo)
{
    TNFe nfe;
    PreencherNotaFixture(nfe);
    nfe.infNFe.SetVersao(3.00);
    const Resultado r = Gerar(nfe);
    EXPECT_FALSE(r.xml.contains(QLatin1String("<indIEDest>")));
    EXPECT_EQ(nfe.Dest.indIEDest, inContribuinte);
    EXPECT_TRUE(r.xml.contains(QLatin1String("<pICMS>18.00</pICMS>")));
}

TEST(NFeEscritor, LimitesDeOcorrenciasEscrevemTudoEAlertam)
{
    struct Caso {
        const char* nome;
        std::function<void(TNFe&)> preparar;
        const char* tag;
        int quantidade;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"autXML", [](TNFe& n) { n.autXML.Clear(); for (int i = 0; i < 11; ++i) n.autXML.Add().CNPJCPF = QStringLiteral("11222333000181"); },
         "autXML", 11, "Número de ocorrências maior que o máximo permitido - Máximo 10"},
        {"reboque", [](TNFe& n) { for (int i = 0; i < 6; ++i) { auto& r = n.Transp.Reboque.Add(); r.placa = QStringLiteral("ABC1234"); r.UF = QStringLiteral("SP"); } },
         "reboque", 6, "Número de ocorrências maior que o máximo permitido - Máximo 5"},
        {"dup", [](TNFe& n) { n.Cobr.Dup.Clear(); for (int i = 0; i < 121; ++i) n.Cobr.Dup.Add().vDup = 1; },
         "dup", 121, "Número de ocorrências maior que o máximo permitido - Máximo 120"},
        {"forDia", [](TNFe& n) { n.cana.safra = QStringLiteral("2023/2024"); for (int i = 0; i < 32; ++i) { auto& f = n.cana.fordia.Add(); f.dia = i % 31 + 1; f.qtde = 1; } },
         "forDia dia=", 32, "Número de ocorrências maior que o máximo permitido - Máximo 31"},
    };
    for (const Caso& c : casos) {
        TNFe nfe;
        PreencherNotaFixture(nfe);
        c.preparar(nfe);
        const Resultado r = Gerar(nfe);
        EXPECT_FALSE(r.ok) << c.nome;
        EXPECT_EQ(r.xml.count(QLatin1Char('<') + QString::fromLatin1(c.tag)), c.quantidade) << c.nome;
        EXPECT_TRUE(TemAlerta(r.alertas, QString::fromUtf8(c.mensagem))) << c.nome;
    }

    // The limit itself is accepted.
    TNFe nfe;
    PreencherNotaFixture(nfe);
    nfe.cana.safra = QStringLiteral("2023/2024");
    for (int i = 0; i < 31; ++i) {
        auto& f = nfe.cana.fordia.Add();
        f.dia = i + 1;
        f.qtde = 1;
    }
    const Resultado r = Gerar(nfe);
    EXPECT_FALSE(TemAlerta(r.alertas, QStringLiteral("Máximo 31")));
}

TEST(NFeEscritor, TextoComCaracteresEspeciaisNaoQuebraODocumento)
{
    TNFe nfe;
    PreencherNotaFixture(nfe);
    nfe.Emit.xNome = QStringLiteral("A & B <COMERCIO> \"LTDA\"");
    nfe.InfAdic.obsCont[0].xCampo = QStringLiteral("a\"><x>&");
    nfe.InfAdic.obsCont[0].xTexto = QStringLiteral("</xTexto><bad/>");
    auto& f = nfe.InfAdic.obsFisco.Add();
    f.xCampo = QStringLiteral(" <fisco> ");
    f.xTexto = QStringLiteral("1 < 2 & 3");
    nfe.InfAdic.infCpl = QStringLiteral("]]> & <!-- -->");
    nfe.infNFeSupl.qrCode = QStringLiteral("https://qr?p=1&x=]]><evil/>");
    nfe.infNFeSupl.urlChave = QStringLiteral("https://consulta?a=1&b=2");
    nfe.procNFe.nProt = QStringLiteral("135");
    nfe.procNFe.xMotivo = QStringLiteral("Rejeicao: <x> & \"y\"");
    const Resultado r = Gerar(nfe);
    EXPECT_TRUE(BemFormado(r.xml)) << r.xml.toStdString();
    EXPECT_FALSE(r.xml.contains(QLatin1String("<bad/>")));
    EXPECT_FALSE(r.xml.contains(QLatin1String("<x>")));
}

TEST(NFeEscritor, ComProtocoloEnvolveEmNfeProc)
{
    TNFe nfe;
    PreencherNotaFixture(nfe);
    nfe.procNFe.nProt = QStringLiteral("135230000000001");
    nfe.procNFe.cStat = 100;
    nfe.procNFe.xMotivo = QStringLiteral("Autorizado o uso da NF-e");
    nfe.procNFe.dhRecbto = QDateTime(QDate(2023, 5, 10), QTime(14, 31, 0));
    const Resultado r = Gerar(nfe);
    EXPECT_TRUE(r.xml.startsWith(QLatin1String("<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">")));
    EXPECT_TRUE(r.xml.endsWith(QLatin1String("</infProt></protNFe></nfeProc>")));
    EXPECT_TRUE(r.xml.contains(QLatin1String("<nProt>135230000000001</nProt>")));
    EXPECT_TRUE(BemFormado(r.xml));
}

TEST(NFeEscritor, AssinaturaConformeOpcao)
{
    TNFe nfe;
    PreencherNotaFixture(nfe);
    EXPECT_FALSE(Gerar(nfe).xml.contains(QLatin1String("<Signature")));
    nfe.signature.DigestValue = QStringLiteral("ZGlnZXN0");
    nfe.signature.SignatureValue = QStringLiteral("c2lnbmF0dXJl");
    nfe.signature.X509Certificate = QStringLiteral("Y2VydA==");
    const Resultado r = Gerar(nfe);
    EXPECT_TRUE(r.xml.contains(QLatin1String("<Signature")));
    EXPECT_TRUE(r.xml.contains(QStringLiteral("#") + nfe.infNFe.ID));
    EXPECT_FALSE(Gerar(nfe, [](TNFeW& w) { w.Opcoes.GerarTagAssinatura = taNunca; }).xml.contains(QLatin1String("<Signature")));
}

TEST(NFeEscritor, EnderecoNoExteriorEMunicipioNormalizado)
{
    TNFe nfe;
    PreencherNotaFixture(nfe);
    nfe.Emit.EnderEmit.cPais = 1600;
    Resultado r = Gerar(nfe);
    const QString enderEmit = r.xml.mid(r.xml.indexOf(QLatin1String("<enderEmit>")));
    EXPECT_TRUE(enderEmit.contains(QLatin1String("<cMun>9999999</cMun><xMun>EXTERIOR</xMun><UF>EX</UF>")));
    EXPECT_TRUE(enderEmit.contains(QLatin1String("<cPais>1058</cPais>")));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile f(dir.filePath(QStringLiteral("MunIBGE-UF33.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("3304557\n3304557   Rio de Janeiro  \n");
    f.close();
    TNFe n2;
    PreencherNotaFixture(n2);
    r = Gerar(n2, [&](TNFeW& w) {
        w.Opcoes.NormatizarMunicipios = true;
        w.Opcoes.PathArquivoMunicipios = dir.path() + QLatin1Char('/');
    });
    EXPECT_TRUE(r.xml.contains(QLatin1String("<xMun>Rio de Janeiro</xMun>")));
    EXPECT_TRUE(r.xml.contains(QLatin1String("<xMun>SAO PAULO</xMun>")));
}

TEST(NFeEscritor, AlertasDeIdentificacaoEInscricoes)
{
    struct Caso {
        const char* nome;
        std::function<void(TNFe&)> preparar;
        bool validarInscricoes;
        const char* alerta;
    };
    const Caso casos[] = {
        {"cUF", [](TNFe& n) { n.Ide.cUF = 99; }, false, "ID:B02/cUF"},
        {"cMunFG", [](TNFe& n) { n.Ide.cMunFG = 3550300; }, false, "ID:B12/cMunFG"},
        {"IE emitente vazia", [](TNFe& n) { n.Emit.IE.clear(); }, true, "ID:C17/IE"},
        {"IE emitente invalida", [](TNFe& n) { n.Emit.IE = QStringLiteral("123"); }, true, "ID:C17/IE"},
        {"UF destinatario", [](TNFe& n) { n.Dest.EnderDest.UF = QStringLiteral("XX"); }, false, "ID:E12/UF"},
        {"chave referenciada", [](TNFe& n) { n.Ide.NFref.Add().refNFe = QStringLiteral("123"); }, false, "ID:B13/refNFe"},
    };
    for (const Caso& c : casos) {
        TNFe nfe;
        PreencherNotaFixture(nfe);
        c.preparar(nfe);
        const Resultado r = Gerar(nfe, [&](TNFeW& w) { w.Opcoes.ValidarInscricoes = c.validarInscricoes; });
        EXPECT_FALSE(r.ok) << c.nome;
        EXPECT_TRUE(TemAlerta(r.alertas, QString::fromLatin1(c.alerta))) << c.nome << "\n"
                                                                         << r.alertas.join(QLatin1Char('\n')).toStdString();
    }
    // the same fixture with the registration check on and valid data stays clean
    TNFe nfe;
    PreencherNotaFixture(nfe);
    const Resultado r = Gerar(nfe, [](TNFeW& w) { w.Opcoes.ValidarInscricoes = true; });
    EXPECT_TRUE(r.ok) << r.alertas.join(QLatin1Char('\n')).toStdString();
}
