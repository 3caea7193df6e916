// The console's settings file: every key round-trips, defaults when keys are missing, passwords
// enciphered in an owner-only file, and how the values reach the NF-e component.
#include "console_fixture.h"

#include <QFile>
#include <QFileInfo>

using namespace vorq;
namespace CC = ConfiguracaoConsole;

namespace {

// Every value different from its default.
TConfiguracaoConsole todosAlterados()
{
    TConfiguracaoConsole c;
    c.TipoEmissao = 1;
    c.Caminho = "/certs/empresa.pfx";
    c.Senha = "s3nh@Cert";
    c.NumSerie = "0A1B2C";
    c.CAsAssinantes = "/dados/icp-brasil";
    c.AtualizarXML = false;
    c.ExibirErroSchema = false;
    c.FormatoAlerta = "%MSG%";
    c.ModeloDF = 1;
    c.VersaoDF = 3;
    c.IdToken = "000001";
    c.Token = "TOKEN-CSC";
    c.RetirarAcentos = false;
    c.Salvar = false;
    c.PathSalvar = "/dados/logs";
    c.PathSchemas = "/dados/schemas";
    c.UF = "RS";
    c.Ambiente = 0;
    c.ArquivoCA = "/dados/ca.pem";
    c.Visualizar = true;
    c.SalvarSOAP = true;
    c.AjustarAut = true;
    c.Aguardar = "15";
    c.Tentativas = "7";
    c.Intervalo = "2";
    c.ProxyHost = "proxy.local";
    c.ProxyPorta = "3128";
    c.ProxyUser = "usuario";
    c.ProxySenha = "pr0xy!";
    c.SalvarArqs = c.PastaMensal = c.AddLiteral = c.EmissaoPathNFe = true;
    c.SalvarCCeCanPathEvento = c.SepararPorCNPJ = c.SepararPorModelo = true;
    c.PathNFe = "/dados/nfe";
    c.PathCan = "/dados/can";
    c.PathInu = "/dados/inu";
    c.PathDPEC = "/dados/dpec";
    c.PathCCe = "/dados/cce";
    c.PathEvento = "/dados/evento";
    c.PathPDF = "/dados/pdf";
    c.TipoDanfe = 1;
    c.LogoMarca = "/dados/logo.bmp";
    c.ArquivoDANFE = "danfe.fr3";
    c.ArquivoEvento = "evento.fr3";
    return c;
}

#define CAMPOS(X)                                                                                                      \
    X(TipoEmissao) X(Caminho) X(Senha) X(NumSerie) X(AtualizarXML) X(ExibirErroSchema) X(FormatoAlerta) X(ModeloDF)   \
    X(VersaoDF) X(IdToken) X(Token) X(RetirarAcentos) X(Salvar) X(PathSalvar) X(PathSchemas) X(UF) X(Ambiente) X(ArquivoCA) \
    X(Visualizar) X(SalvarSOAP) X(AjustarAut) X(Aguardar) X(Tentativas) X(Intervalo) X(ProxyHost) X(ProxyPorta)       \
    X(ProxyUser) X(ProxySenha) X(SalvarArqs) X(PastaMensal) X(AddLiteral) X(EmissaoPathNFe)                           \
    X(SalvarCCeCanPathEvento) X(SepararPorCNPJ) X(SepararPorModelo) X(PathNFe) X(PathCan) X(PathInu) X(PathDPEC)      \
    X(PathCCe) X(PathEvento) X(PathPDF) X(TipoDanfe) X(LogoMarca) X(ArquivoDANFE) X(ArquivoEvento) X(CAsAssinantes)

void esperarIguais(const TConfiguracaoConsole& a, const TConfiguracaoConsole& b)
{
#define COMPARAR(campo) EXPECT_EQ(a.campo, b.campo) << #campo;
    CAMPOS(COMPARAR)
#undef COMPARAR
}

} // namespace

using ConsoleConfiguracaoTest = ConsoleTest;

TEST_F(ConsoleConfiguracaoTest, EveryKeyRoundTripsWithPasswordsEncipheredInAnOwnerOnlyFile)
{
    EXPECT_TRUE(CC::ArquivoConfiguracao().startsWith(CC::PastaPrograma()));
    EXPECT_TRUE(CC::ArquivoConfiguracao().endsWith(".ini"));
    const TConfiguracaoConsole c = todosAlterados();
    auto f = ini();
    CC::Gravar(f, c);
    esperarIguais(CC::Ler(ini()), c);

    QFile arq(CC::ArquivoConfiguracao());
    ASSERT_TRUE(arq.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(arq.readAll());
    EXPECT_FALSE(texto.contains("s3nh@Cert"));
    EXPECT_FALSE(texto.contains("pr0xy!"));
    EXPECT_TRUE(f.readString("Certificado", "Senha").startsWith("v2:"));
    EXPECT_TRUE(f.readString("Proxy", "Pass").startsWith("v2:"));
    // Keys as the sections name them, flags as 1/0, timing texts as typed.
    EXPECT_EQ(f.readString("WebService", "UF"), "RS");
    EXPECT_EQ(f.readString("Geral", "AtualizarXML"), "0");
    EXPECT_EQ(f.readString("Arquivos", "SalvarCCeCanPathEvento"), "1");
    EXPECT_EQ(f.readString("WebService", "Aguardar"), "15");
    EXPECT_EQ(f.readString("DANFE", "ArquivoEVENTO"), "evento.fr3");
    EXPECT_EQ(QFileInfo(arq).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());

    // An empty password is stored empty.
    TConfiguracaoConsole sem = c;
    sem.Senha.clear();
    CC::Gravar(f, sem);
    EXPECT_EQ(f.readString("Certificado", "Senha"), "");
    EXPECT_EQ(CC::Ler(ini()).Senha, "");
}

TEST_F(ConsoleConfiguracaoTest, MissingFileGivesTheDefaults)
{
    const TConfiguracaoConsole c = CC::Ler(ini());
    EXPECT_EQ(c.TipoEmissao, 4);
    EXPECT_EQ(CC::ListaSSLLib().at(c.TipoEmissao), "libWinCrypt");
    EXPECT_EQ(c.UF, "MG");
    // Homologation until someone chooses production.
    EXPECT_EQ(c.Ambiente, 1);
    EXPECT_EQ(c.ArquivoCA, "");
    EXPECT_EQ(c.Tentativas, "5");
    EXPECT_EQ(c.Aguardar, "0");
    EXPECT_EQ(c.Intervalo, "0");
    EXPECT_TRUE(c.AtualizarXML && c.ExibirErroSchema && c.RetirarAcentos && c.Salvar);
    EXPECT_FALSE(c.Visualizar || c.SalvarSOAP || c.AjustarAut || c.SalvarArqs);
    EXPECT_EQ(c.FormatoAlerta, "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
    // Written by the program itself: under the user's data folder, not the program's.
    EXPECT_EQ(c.PathSalvar, zel::sys::userDataFile("Logs"));
    // The schema folder follows the stored version index, not the version the component gets.
    EXPECT_EQ(c.PathSchemas, CC::PastaPrograma() + "Schemas/ve200");
    EXPECT_EQ(CC::UFGravada(ini()), "");

    auto f = ini();
    f.writeInteger("Geral", "VersaoDF", 2);
    EXPECT_EQ(CC::Ler(ini()).PathSchemas, CC::PastaPrograma() + "Schemas/ve310");
    f.writeString("WebService", "UF", "XX");
    EXPECT_EQ(CC::Ler(ini()).UF, "");
    EXPECT_EQ(CC::UFGravada(ini()), "XX");
    EXPECT_EQ(CC::ListaUF().size(), 27);
    EXPECT_EQ(CC::ListaVersaoDF(), QStringList({"ve310", "ve300", "ve310", "ve400"}));
}

TEST_F(ConsoleConfiguracaoTest, PasswordWrittenAsTypedByAnEarlierVersionIsStillRead)
{
    auto f = ini();
    f.writeString("Certificado", "Senha", "antiga");
    EXPECT_EQ(CC::Ler(ini()).Senha, "antiga");
    EXPECT_EQ(CC::SenhaDigitada(CC::PlaceholderSenha(), "guardada"), "guardada");
    EXPECT_EQ(CC::SenhaDigitada("nova", "guardada"), "nova");
    EXPECT_EQ(CC::SenhaDigitada("", "guardada"), "");
}

TEST_F(ConsoleConfiguracaoTest, AppliedSettingsReachTheComponentAndItsDANFE)
{
    TDMFiscal& dm = DMFiscal();
    TConfiguracaoConsole c = todosAlterados();
    CC::Aplicar(dm.VorqNFe, c);
    TConfiguracoesNFe& cfg = dm.VorqNFe.ConfiguracoesNFe();
    EXPECT_EQ(cfg.Certificados().ArquivoPFX(), "/certs/empresa.pfx");
    EXPECT_EQ(cfg.Certificados().Senha(), QByteArray("s3nh@Cert"));
    EXPECT_EQ(cfg.Certificados().NumeroSerie(), "0A1B2C");
    EXPECT_EQ(cfg.Certificados().CAsAssinantes(), "/dados/icp-brasil");
    EXPECT_EQ(DMFiscal().VorqNFe.SSL().CAsAssinantes, "/dados/icp-brasil");
    EXPECT_FALSE(cfg.Geral().AtualizarXMLCancelado);
    EXPECT_FALSE(cfg.Geral().ExibirErroSchema);
    EXPECT_EQ(cfg.Geral().FormatoAlerta(), "%MSG%");
    EXPECT_EQ(cfg.Geral().ModeloDF(), moNFe);   // model NFC-e in the file is not applied
    EXPECT_EQ(cfg.Geral().VersaoDF(), ve310);   // nor version 4.00
    EXPECT_EQ(cfg.Geral().IdCSC(), "000001");
    EXPECT_EQ(cfg.Geral().CSC(), "TOKEN-CSC");
    EXPECT_FALSE(cfg.Geral().Salvar);
    EXPECT_EQ(cfg.Geral().SSLLib(), libOpenSSL);
    EXPECT_EQ(cfg.WebServices().UF(), "RS");
    EXPECT_EQ(cfg.WebServices().Ambiente(), taProducao);
    EXPECT_EQ(cfg.WebServices().ArquivoCA(), "/dados/ca.pem");
    EXPECT_TRUE(cfg.WebServices().Visualizar);
    EXPECT_TRUE(cfg.WebServices().Salvar);
    EXPECT_TRUE(cfg.WebServices().AjustaAguardaConsultaRet);
    EXPECT_EQ(cfg.WebServices().AguardarConsultaRet, 15000u);
    EXPECT_EQ(cfg.WebServices().Tentativas(), 7);
    EXPECT_EQ(cfg.WebServices().IntervaloTentativas(), 2000u);
    EXPECT_EQ(cfg.WebServices().ProxyHost(), "proxy.local");
    EXPECT_EQ(cfg.WebServices().ProxyPort(), "3128");
    EXPECT_EQ(cfg.WebServices().ProxyUser(), "usuario");
    EXPECT_EQ(cfg.WebServices().ProxyPass(), "pr0xy!");
    EXPECT_TRUE(cfg.Arquivos().Salvar);
    EXPECT_TRUE(cfg.Arquivos().SepararPorMes());
    EXPECT_TRUE(cfg.Arquivos().AdicionarLiteral && cfg.Arquivos().EmissaoPathNFe && cfg.Arquivos().SalvarEvento);
    EXPECT_TRUE(cfg.Arquivos().SepararPorCNPJ && cfg.Arquivos().SepararPorModelo);
    EXPECT_EQ(cfg.Arquivos().PathNFe, "/dados/nfe");
    EXPECT_EQ(cfg.Arquivos().PathInu, "/dados/inu");
    EXPECT_EQ(cfg.Arquivos().PathEvento, "/dados/evento");
    EXPECT_EQ(dm.VorqNFeDANFeRL.TipoDANFE(), tiPaisagem);
    EXPECT_EQ(dm.VorqNFeDANFeRL.Logo, "/dados/logo.bmp");

    c.Ambiente = 1;
    c.TipoDanfe = 0;
    CC::Aplicar(dm.VorqNFe, c);
    EXPECT_EQ(cfg.WebServices().Ambiente(), taHomologacao);
    EXPECT_EQ(dm.VorqNFeDANFeRL.TipoDANFE(), tiRetrato);

    // A state not in the list leaves the component's state as it was.
    c.UF.clear();
    CC::Aplicar(dm.VorqNFe, c);
    EXPECT_EQ(cfg.WebServices().UF(), "RS");
}

TEST_F(ConsoleConfiguracaoTest, TimingTextsAreSecondsBelowAThousandAndEmptyOnesShowTheComponentsValues)
{
    TWebServicesConf& w = DMFiscal().VorqNFe.ConfiguracoesNFe().WebServices();
    struct Caso {
        const char *aguardar, *tentativas, *intervalo;
        unsigned esperaAguardar;
        int esperaTentativas;
        unsigned esperaIntervalo;
    };
    const Caso casos[] = {{"15", "3", "5", 15000, 3, 5000},
                          {"1500", "1", "2500", 1500, 1, 2500},
                          {"0", "0", "0", 0, 5, 1000},   // the component's floors
                          {"999", "-2", "1000", 999000, 5, 1000}};
    for (const Caso& k : casos) {
        TConfiguracaoConsole c;
        c.Aguardar = k.aguardar;
        c.Tentativas = k.tentativas;
        c.Intervalo = k.intervalo;
        CC::AplicarWebServices(DMFiscal().VorqNFe, c);
        EXPECT_EQ(w.AguardarConsultaRet, k.esperaAguardar) << k.aguardar;
        EXPECT_EQ(w.Tentativas(), k.esperaTentativas) << k.tentativas;
        EXPECT_EQ(w.IntervaloTentativas(), k.esperaIntervalo) << k.intervalo;
    }

    TConfiguracaoConsole vazio;
    vazio.Aguardar = vazio.Tentativas = vazio.Intervalo = "";
    w.AguardarConsultaRet = 4000;
    w.SetTentativas(9);
    w.SetIntervaloTentativas(3000);
    CC::AplicarWebServices(DMFiscal().VorqNFe, vazio);
    EXPECT_EQ(vazio.Aguardar, "4000");
    EXPECT_EQ(vazio.Tentativas, "9");
    EXPECT_EQ(vazio.Intervalo, "3000");
    EXPECT_EQ(w.AguardarConsultaRet, 4000u);
}

TEST_F(ConsoleConfiguracaoTest, ANonNumericTimingStopsTheSettingsAfterIt)
{
    TWebServicesConf& w = DMFiscal().VorqNFe.ConfiguracoesNFe().WebServices();
    TConfiguracaoConsole c;
    c.Aguardar = "10";
    c.Tentativas = "abc";
    c.ProxyHost = "proxy.local";
    try {
        CC::AplicarWebServices(DMFiscal().VorqNFe, c);
        FAIL() << "no conversion error";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), "'abc' não é um valor inteiro válido");
    }
    EXPECT_EQ(w.AguardarConsultaRet, 10000u);
    EXPECT_EQ(w.ProxyHost(), "");
}

TEST_F(ConsoleConfiguracaoTest, NoteFileNameIsTheKeyInTheNoteFolder)
{
    TVorqNFe& nfe = DMFiscal().VorqNFe;
    TConfiguracaoConsole c;
    c.PathNFe = dir->path() + "/nfe";
    c.SalvarArqs = false;
    CC::AplicarArquivos(nfe, c);
    const QString chave = "35260311111111000191550010000001231000000010";
    const QString arq = CC::CaminhoArquivoNFe(nfe, "11.111.111/0001-91", 55, QDateTime(QDate(2026, 3, 10), QTime()), chave);
    EXPECT_TRUE(arq.startsWith(dir->path() + "/nfe")) << arq.toStdString();
    EXPECT_TRUE(arq.endsWith("/" + chave + "-nfe.xml")) << arq.toStdString();
    // A key that is not a number never becomes part of a path.
    EXPECT_THROW(CC::CaminhoArquivoNFe(nfe, "", 55, QDateTime(), "../../etc/passwd"), std::invalid_argument);
}
