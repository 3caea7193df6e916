#include "talvorenfe/configuracao.h"

#include "platform/settings/registro.h"
#include "talvorenfe/gateway.h"
#include "support/test_support.h"
#include "tests/talvorenfe/dialogo_roteiro.h"

#include <gtest/gtest.h>

using namespace tv;

// Each test gets its own registry file under a private configuration folder.
class ConfiguracaoTest : public ::testing::Test {
protected:
    zeltest::TempDir pasta;
    DialogoRoteiro dialogos;
    void SetUp() override { qputenv("XDG_CONFIG_HOME", pasta.path().toUtf8()); }
    zel::settings::Registro registro() const { return zel::settings::Registro(); }
};

TEST_F(ConfiguracaoTest, PrimeiraLeituraSemChaveAvisaTresVezesCriaAsChavesEDevolveOPadrao)
{
    EXPECT_EQ(LeConfiguracao("Ambiente", "9"), "9");
    ASSERT_EQ(dialogos.mostrados.size(), 3);
    EXPECT_TRUE(dialogos.mostrados[0].texto.startsWith("Não foi possível localizar a chave do registro.\r"));
    EXPECT_TRUE(dialogos.mostrados[1].texto.startsWith("ATENÇÃO! Foi criado uma nova chave"));
    EXPECT_TRUE(dialogos.mostrados[2].texto.contains("\"TALVORENFE\" locallizada dentro de \"HKEY_USERS\", \r"));
    for (const QString& chave : {ChaveTalvore, ChaveEmail, ChaveProxy, ChaveAplicacao})
        EXPECT_TRUE(registro().chaveExiste(chave)) << chave.toStdString();
    // The next read finds the stored value, without a warning.
    EXPECT_EQ(LeConfiguracao("Ambiente", "9"), "2");
    EXPECT_EQ(LeConfiguracao("verproc", "x"), "2.00");
    EXPECT_EQ(dialogos.mostrados.size(), 3);
}

TEST_F(ConfiguracaoTest, ValorApagadoDaChaveDaOPadraoSemAviso)
{
    tv::ChecaRegistro(ArgumentosPadrao());
    registro().apagaValor(ChaveTalvore, "UnidadeFederada");
    EXPECT_EQ(LeConfiguracao("UnidadeFederada", "PB"), "PB");
    EXPECT_EQ(LeConfiguracao("UnidadeFederada", "BA"), "BA");
    EXPECT_TRUE(dialogos.mostrados.isEmpty());
}

TEST_F(ConfiguracaoTest, ChecaRegistroGravaAsQuatroChaves)
{
    ArgumentosRegistro a = ArgumentosPadrao();
    a.modelo = "65";
    a.unidadeFederada = "SP";
    a.cnpj = "11.222.333/0001-81";
    a.senhaEmail = "segredo";
    a.proxyHost = "proxy.local";
    a.proxyUsuario = "joao";
    tv::ChecaRegistro(a);
    const QString host = PastaHost();
    struct Caso { QString chave; const char* valor; QString esperado; };
    const Caso casos[] = {
        {ChaveTalvore, "Modelo", "65"},
        {ChaveTalvore, "Serie", "1"},
        {ChaveTalvore, "UnidadeFederada", "SP"},
        {ChaveTalvore, "CNPJ", "11.222.333/0001-81"},
        {ChaveTalvore, "NoSerieCertificado", "xxx"},
        {ChaveTalvore, "AtivaTrace", "0"},
        {ChaveTalvore, "VerProc", "2.00"},
        {ChaveTalvore, "Schemas", "nfe/schemas/"},
        {ChaveTalvore, "PathPrincipal", host},
        {ChaveTalvore, "DataPacket", host + "nfe/DtPkt.xtr"},
        {ChaveTalvore, "DanfeLogo", host + "nfe/logo.jpg"},
        {ChaveTalvore, "NfeRecepcao", QString::fromLatin1(EnderecosTeste[0].url)},
        {ChaveTalvore, "NfeStatusServico", QString::fromLatin1(EnderecosTeste[5].url)},
        {ChaveTalvore, "UnidadeFederadaCodigo", "31"},
        {ChaveTalvore, "TipoDanfe", "1"},
        {ChaveTalvore, "TotalizarCfop", "0"},
        {ChaveEmail, "Senha", "segredo"},
        {ChaveEmail, "NomeExibicao", "Talvore NF-e"},
        {ChaveEmail, "SSL", "0"},
        {ChaveProxy, "Host", "proxy.local"},
        {ChaveProxy, "Porta", ""},
        {ChaveProxy, "Usuario", "joao"},
        {ChaveAplicacao, "IE", "ISENTO"},
        {ChaveAplicacao, "Complemento", ""},
    };
    for (const Caso& c : casos) {
        EXPECT_TRUE(registro().valorExiste(c.chave, c.valor)) << c.valor;
        EXPECT_EQ(registro().leTexto(c.chave, c.valor, "<falta>"), c.esperado) << c.valor;
    }
    EXPECT_TRUE(host.endsWith('/'));
}

TEST_F(ConfiguracaoTest, NovaChamadaNaoDesligaOTraceNemTrocaOsEnderecos)
{
    tv::ChecaRegistro(ArgumentosPadrao());
    registro().escreveTexto(ChaveTalvore, "AtivaTrace", "1");
    registro().escreveTexto(ChaveTalvore, "NfeRecepcao", "https://sefaz.exemplo/ws/producao.asmx");
    ArgumentosRegistro a = ArgumentosPadrao();
    a.ambiente = "1";
    tv::ChecaRegistro(a);
    EXPECT_EQ(registro().leTexto(ChaveTalvore, "AtivaTrace"), "1");
    EXPECT_EQ(registro().leTexto(ChaveTalvore, "NfeRecepcao"), "https://sefaz.exemplo/ws/producao.asmx");
    EXPECT_EQ(registro().leTexto(ChaveTalvore, "Ambiente"), "1");
}

TEST_F(ConfiguracaoTest, SenhaECertificadoPadraoVemDaConfiguracao)
{
    EXPECT_EQ(ArgumentosPadrao().senhaEmail, "kivolutrapez");
    EXPECT_EQ(ArgumentosPadrao().noSerieCertificado, "xxx");
    registro().escreveTexto(ChavePadroes, "SenhaEmail", "outra");
    registro().escreveTexto(ChavePadroes, "NoSerieCertificado", "0A1B");
    // The key is then recreated with those defaults.
    EXPECT_EQ(LeConfiguracao("Ambiente", "2"), "2");
    EXPECT_EQ(registro().leTexto(ChaveEmail, "Senha"), "outra");
    EXPECT_EQ(registro().leTexto(ChaveTalvore, "NoSerieCertificado"), "0A1B");
}

TEST_F(ConfiguracaoTest, RegistroQueNaoPodeSerGravadoAvisaEDaOPadrao)
{
    // The configuration folder is a plain file: the key can be neither read nor created.
    pasta.write("bloqueio", "x");
    qputenv("XDG_CONFIG_HOME", pasta.file("bloqueio").toUtf8());
    EXPECT_EQ(LeConfiguracao("Ambiente", "7"), "7");
    ASSERT_EQ(dialogos.mostrados.size(), 2);
    EXPECT_TRUE(dialogos.mostrados[0].texto.startsWith("Não foi possível localizar a chave do registro."));
    EXPECT_TRUE(dialogos.mostrados[1].texto.startsWith(
        "Ocorreu um erro ao tentar localizar um parametro no arquivo de configuração!\r"
        "Verifique se o arquivo de configuração existe e está configurado corretamente.\r"));
}

TEST_F(ConfiguracaoTest, ValorLongoChegaCortadoEm255)
{
    tv::ChecaRegistro(ArgumentosPadrao());
    registro().escreveTexto(ChaveTalvore, "NfeRecepcao", QString(300, 'a'));
    EXPECT_EQ(LeConfiguracao("NfeRecepcao", "").size(), 255);
}

TEST_F(ConfiguracaoTest, ValorComQuebraDeLinhaNaoCriaOutraEntrada)
{
    ArgumentosRegistro a = ArgumentosPadrao();
    a.nome = "Fulano\r\n[HKEY_CURRENT_USER\\TALVORENFE]\r\nAmbiente=1";
    tv::ChecaRegistro(a);
    EXPECT_EQ(LeConfiguracao("Ambiente", "x"), "2");
    EXPECT_FALSE(registro().leTexto(ChaveEmail, "Nome").contains('\n'));
}
