// Rich notes written and read back against saved outputs: any change to the bytes the writer
// produces, or to what the reader takes from them, shows up here. The saved files were written
// by the writer and reader as they were before their rewrite for speed; ZEL_GRAVAR_NOTAS=1
// writes them again (only after checking a difference is wanted).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <functional>

#include "fiscal_toolkit/xml/gerador.h"
#include "fiscal_toolkit/xml/leitor.h"
#include "nfe_model/nfe.h"
#include "nfe_model/nfe_reader.h"
#include "nfe_model/nfe_writer.h"
#include "tests/nfe_model/fixtures/nota_fixture.h"

namespace saida_fixa_test {

const QString kPasta = QStringLiteral(ZEL_SOURCE_DIR "/tests/nfe_model/fixtures/notas/");

struct Nota {
    const char* nome;
    std::function<void(TNFe&)> preparar;
    std::function<void(TNFeW&)> opcoes = {};
};

// The base note with a fixed numeric code (the key would otherwise change every run).
void Base(TNFe& nfe, TdcCRT crt = crtRegimeNormal)
{
    PreencherNotaFixture(nfe, crt);
    nfe.Ide.cNF = 87654321;
}

void Importacao(TNFe& n)
{
    Base(n);
    TProd& p = n.Det[0].Prod;
    p.CFOP = QStringLiteral("3101");
    AdicionarDIFixture(p);
    n.Det[0].Imposto.II.vBc = 100;
    n.Det[0].Imposto.II.vII = 10;
    TIPI& ipi = n.Det[0].Imposto.IPI;
    ipi.CST = ipi50;
    ipi.vBC = 100;
    ipi.pIPI = 10;
    ipi.vIPI = 10;
    n.Det[1].Imposto.IPI.CST = ipi52;
}

void ProdutosEspeciais(TNFe& n)
{
    Base(n);
    TProd& p = n.Det[0].Prod;
    p.CEST = QStringLiteral("01.001.00");
    p.cBenef = QStringLiteral("SP12345678");
    auto& m = p.med.Add();
    m.cProdANVISA = QStringLiteral("1234567890123");
    m.vPMC = 9.9;
    auto& r = p.rastro.Add();
    r.nLote = QStringLiteral("L1");
    r.qLote = 1.5;
    r.dFab = QDateTime(QDate(2023, 1, 1), QTime(0, 0));
    r.dVal = QDateTime(QDate(2024, 1, 1), QTime(0, 0));
    p.detExport.Add().nDraw = QStringLiteral("20230000001");
    TProd& q = n.Det[1].Prod;
    q.comb.cProdANP = 210203001;
    q.comb.descANP = QStringLiteral("GLP");
    q.comb.UFcons = QStringLiteral("SP");
    q.comb.encerrante.nBico = 1;
    q.comb.encerrante.nTanque = 2;
    q.comb.encerrante.vEncIni = 1000.125;
    q.comb.encerrante.vEncFin = 1010.5;
    TICMSUFDest& u = n.Det[0].Imposto.ICMSUFDest;
    u.vBCUFDest = 100;
    u.pICMSInter = 12;
    u.pICMSInterPart = 100;
    n.Det[0].pDevol = 50;
    n.Det[0].vIPIDevol = 5;
    TPISST& st = n.Det[1].Imposto.PISST;
    st.vBc = 100;
    st.pPis = 1;
    st.qBCProd = 2;
    st.vAliqProd = 1;
    st.vPIS = 1;
}

// Texts that need escaping, accents, blanks and line breaks, and values at their limits.
void Textos(TNFe& n)
{
    Base(n);
    n.Ide.natOp = QStringLiteral("  VENDA   DE\tMERCADORIA  ");
    n.Emit.xNome = QStringLiteral("AÇÚCAR & ÁLCOOL <LTDA> \"O'BOM\"");
    n.Dest.xNome = QStringLiteral("José da Conceição — ½ €");
    n.Det[1].infAdProd = QStringLiteral("Observacao & <detalhe>\r\nlinha 2\nlinha 3\r  fim  ");
    n.Det[0].Prod.xProd = QStringLiteral("   ");
    n.Det[0].Prod.vUnCom = 0.125;
    n.Det[0].Prod.qCom = 1234567.8915;
    n.Det[0].Prod.vDesc = 0.005;
    n.Det[1].Prod.vFrete = 2.675;
    n.InfAdic.infCpl = QStringLiteral("PEDIDO 55;  &amp; já escapado &lt;");
    n.InfAdic.obsCont[0].xTexto = QStringLiteral("Üñíçødé\x01\x7f");
    n.Ide.NFref.Add().refNFe = QStringLiteral("35230511222333000181550010000000011000000014");
    n.Transp.Vol[0].pesoL = 1e-7;
    n.Transp.Vol[0].pesoB = 123456789.987654;
    n.Cobr.Dup[0].vDup = 99.995;
}

void Grande(TNFe& n)
{
    Base(n);
    for (int i = 3; i <= 60; ++i) {
        AdicionarItem(n, i);
        n.Det[i - 1].Prod.vUnCom = 50 + i / 7.0;
        n.Det[i - 1].Imposto.ICMS.vBC = i * 1.01;
    }
}

std::vector<Nota> Notas()
{
    return {
        {"normal_400", [](TNFe& n) { Base(n); }},
        {"simples_400", [](TNFe& n) { Base(n, crtSimplesNacional); }},
        {"normal_310", [](TNFe& n) { Base(n); n.infNFe.SetVersao(3.10); }},
        {"normal_200", [](TNFe& n) { Base(n); n.infNFe.SetVersao(2.00); }},
        {"nfce_homologacao", [](TNFe& n) { Base(n); n.Ide.modelo = 65; n.Ide.tpAmb = taHomologacao; }},
        {"importacao", Importacao},
        {"produtos_especiais", ProdutosEspeciais},
        {"servico_310",
         [](TNFe& n) {
             Base(n);
             n.infNFe.SetVersao(3.10);
             TISSQN& iss = n.Det[0].Imposto.ISSQN;
             iss.cListServ = QStringLiteral("01.07");
             iss.cMunFG = 3550308;
             iss.vBC = 100;
             iss.vAliq = 5;
             iss.vISSQN = 5;
             n.Total.ISSQNtot.vServ = 100;
             n.Total.ISSQNtot.dCompet = QDateTime(QDate(2023, 1, 1), QTime(0, 0));
         }},
        {"textos", Textos},
        {"grande", Grande},
        {"sem_alterar_acentos", Textos, [](TNFeW& w) { w.Gerador().Opcoes.RetirarAcentos = false; w.Gerador().Opcoes.RetirarEspacos = false; }},
    };
}

QString Escrever(TNFe& nfe, const std::function<void(TNFeW&)>& opcoes)
{
    TNFeW w(nfe);
    if (opcoes)
        opcoes(w);
    w.GerarXml();
    QString s = w.Gerador().ArquivoFormatoXML;
    for (const QString& a : w.Gerador().ListaDeAlertas)
        s += QStringLiteral("\n#ALERTA ") + a;
    return s;
}

// Date-times carry the machine's zone offset when the state's zone is not configured: the saved
// outputs are compared without it, so they hold on any machine.
QString SemFuso(QString s)
{
    static const QRegularExpression fuso(QStringLiteral("(T\\d\\d:\\d\\d:\\d\\d)[+-]\\d\\d:\\d\\d"));
    return s.replace(fuso, QStringLiteral("\\1+zz:zz"));
}

void Comparar(const QString& arquivo, const QString& obtido)
{
    QFile f(kPasta + arquivo);
    if (qEnvironmentVariableIntValue("ZEL_GRAVAR_NOTAS") == 1) {
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(obtido.toUtf8());
        return;
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
    const QString esperado = QString::fromUtf8(f.readAll());
    EXPECT_EQ(SemFuso(obtido), SemFuso(esperado)) << arquivo.toStdString();
}

TEST(NFeSaidaFixa, EscreverNotasRicasDaOsMesmosBytes)
{
    for (const Nota& n : Notas()) {
        TNFe nfe;
        n.preparar(nfe);
        Comparar(QString::fromLatin1(n.nome) + QStringLiteral(".xml"), Escrever(nfe, n.opcoes));
    }
}

// The reader takes back the same values: the model read from each note writes the same text as
// before (a value read differently, or left out, changes it).
TEST(NFeSaidaFixa, LerNotasRicasDaOsMesmosModelos)
{
    for (const Nota& n : Notas()) {
        TNFe nfe;
        n.preparar(nfe);
        TNFeW w(nfe);
        if (n.opcoes)
            n.opcoes(w);
        w.GerarXml();
        TNFe lido;
        TNFeR r(lido);
        r.Leitor().Arquivo = w.Gerador().ArquivoFormatoXML;
        r.LerXml();
        Comparar(QString::fromLatin1(n.nome) + QStringLiteral(".lido.xml"), Escrever(lido, n.opcoes));
    }
}

} // namespace saida_fixa_test
