// config.ini read once into the settings object, written through it, and reached by the routines
// that used to read the file themselves.
#include "app/config/codifica.h"
#include "app/config/configuracao.h"
#include "app/db/dm_bd.h"
#include "app/util_datas.h"
#include "platform/settings/ini_file.h"
#include "support/test_support.h"

#include <QFile>
#include <gtest/gtest.h>
#include <optional>

namespace {

const char* const kCompleto =
    "; written by hand\r\n"
    "[parametro]\r\n"
    "IP = 10.1.2.3\r\n"
    "porta=3307\r\n"
    "usuario=app\r\n"
    "senha=s3gredo\r\n"
    "chave_cifra=outra chave\r\n"
    "\r\n"
    "[BD]\r\n"
    "E1=banco1\r\n"
    "EL1=Primeira\r\n"
    "E2=banco2\r\n"
    "E3=\r\n"
    "E4=banco4\r\n"
    "EL4=Quarta\r\n"
    "[EMAIL]\r\n"
    "tls_implicito=0\r\n"
    "arquivo_ca=/etc/ca.pem\r\n"
    "[BACKUP]\r\n"
    "pasta_dump= /opt/mysql/bin \r\n"
    "[CONSULTA]\r\n"
    "url_cnpj=https://127.0.0.1:8443\r\n"
    "url_cpf=https://127.0.0.1:8444\r\n"
    "url_ibge=https://127.0.0.1:8445\r\n"
    "sufixo_captcha=_x\r\n"
    "ca_bundle=/tmp/ca.pem\r\n"
    "timeout=10000\r\n"
    "tamanho_maximo_resposta=1048576\r\n";

} // namespace

TEST(Configuracao, MissingFileGivesTheDefaults)
{
    zeltest::TempDir dir;
    const TConfiguracao c = TConfiguracao::Ler(dir.file("config.ini"));
    EXPECT_EQ(c.arquivo(), dir.file("config.ini"));
    EXPECT_TRUE(c.host.isEmpty());
    EXPECT_TRUE(c.porta.isEmpty());
    EXPECT_EQ(c.usuario, "K7wpRt2xQe");
    EXPECT_EQ(c.senha, "Mx8dWo4tLb");
    EXPECT_EQ(c.chaveCifra, "#kq7715!&^%!@908");
    EXPECT_TRUE(c.empresas.isEmpty());
    EXPECT_EQ(c.emailTlsImplicito, std::nullopt);
    EXPECT_TRUE(c.emailArquivoCa.isEmpty());
    EXPECT_TRUE(c.pastaDump.isEmpty());
    EXPECT_EQ(c.consulta.urlCNPJ, "https://www.receita.fazenda.gov.br");
    EXPECT_EQ(c.consulta.urlCPF, "https://www.receita.fazenda.gov.br");
    EXPECT_EQ(c.consulta.urlIBGE, "https://www.ibge.gov.br");
    EXPECT_EQ(c.consulta.sufixoCaptcha, "_novo");
    EXPECT_TRUE(c.consulta.caBundle.isEmpty());
    EXPECT_EQ(c.consulta.timeoutMs, 30000);
    EXPECT_EQ(c.consulta.tamanhoMaximoResposta, 32 * 1024 * 1024);
    EXPECT_FALSE(QFile::exists(dir.file("config.ini")));   // reading creates nothing

    // The object built without a file holds the same defaults.
    const TConfiguracao padrao;
    EXPECT_EQ(padrao.usuario, c.usuario);
    EXPECT_EQ(padrao.senha, c.senha);
    EXPECT_EQ(padrao.chaveCifra, c.chaveCifra);
}

TEST(Configuracao, ReadsEverySection)
{
    zeltest::TempDir dir;
    dir.write("config.ini", kCompleto);
    const TConfiguracao c = TConfiguracao::Ler(dir.file("config.ini"));
    EXPECT_EQ(c.host, "10.1.2.3");   // sections and keys in any case
    EXPECT_EQ(c.porta, "3307");
    EXPECT_EQ(c.usuario, "app");
    EXPECT_EQ(c.senha, "s3gredo");
    EXPECT_EQ(c.chaveCifra, "outra chave");
    // The list ends at the first empty E<n>.
    EXPECT_EQ(c.empresas, (QList<TEmpresaConfig>{{"banco1", "Primeira"}, {"banco2", ""}}));
    EXPECT_EQ(c.emailTlsImplicito, std::optional<bool>(false));
    EXPECT_EQ(c.emailArquivoCa, "/etc/ca.pem");
    EXPECT_EQ(c.pastaDump, "/opt/mysql/bin");
    EXPECT_EQ(c.consulta.urlCNPJ, "https://127.0.0.1:8443");
    EXPECT_EQ(c.consulta.urlCPF, "https://127.0.0.1:8444");
    EXPECT_EQ(c.consulta.urlIBGE, "https://127.0.0.1:8445");
    EXPECT_EQ(c.consulta.sufixoCaptcha, "_x");
    EXPECT_EQ(c.consulta.caBundle, "/tmp/ca.pem");
    EXPECT_EQ(c.consulta.timeoutMs, 10000);
    EXPECT_EQ(c.consulta.tamanhoMaximoResposta, 1048576);
}

TEST(Configuracao, ValuesThatFallBack)
{
    struct Caso {
        const char* ini;
        const char* chave;                 // expected cipher key
        std::optional<bool> tls;           // expected tls_implicito
        int timeout;                       // expected time-out
        qsizetype empresas;                // expected company count
    } casos[] = {
        {"[PARAMETRO]\nchave_cifra=\n", "#kq7715!&^%!@908", std::nullopt, 30000, 0},
        {"[EMAIL]\ntls_implicito=1\n", "#kq7715!&^%!@908", true, 30000, 0},
        {"[EMAIL]\ntls_implicito=sim\n[CONSULTA]\ntimeout=abc\n", "#kq7715!&^%!@908", std::nullopt, 30000, 0},
        {"[BD]\nE1=\nE2=banco2\n", "#kq7715!&^%!@908", std::nullopt, 30000, 0},
        {"[BD]\nEL1=Sem banco\n", "#kq7715!&^%!@908", std::nullopt, 30000, 0},
    };
    for (const Caso& c : casos) {
        zeltest::TempDir dir;
        dir.write("config.ini", c.ini);
        const TConfiguracao cfg = TConfiguracao::Ler(dir.file("config.ini"));
        EXPECT_EQ(cfg.chaveCifra, c.chave) << c.ini;
        EXPECT_EQ(cfg.emailTlsImplicito, c.tls) << c.ini;
        EXPECT_EQ(cfg.consulta.timeoutMs, c.timeout) << c.ini;
        EXPECT_EQ(cfg.empresas.size(), c.empresas) << c.ini;
    }

    // At most 50 companies.
    zeltest::TempDir dir;
    QByteArray bd = "[BD]\n";
    for (int i = 1; i <= 51; ++i)
        bd += "E" + QByteArray::number(i) + "=b" + QByteArray::number(i) + "\n";
    dir.write("config.ini", bd);
    const TConfiguracao cfg = TConfiguracao::Ler(dir.file("config.ini"));
    ASSERT_EQ(cfg.empresas.size(), 50);
    EXPECT_EQ(cfg.empresas.last().base, "b50");
}

TEST(Configuracao, ReadOnceThenWrittenThroughTheObject)
{
    zeltest::TempDir dir;
    dir.write("config.ini", kCompleto);
    TConfiguracao c = TConfiguracao::Ler(dir.file("config.ini"));

    // A change made to the file afterwards is not seen: the file was read once.
    zel::settings::IniFile(dir.file("config.ini")).writeString("PARAMETRO", "ip", "192.168.0.9");
    EXPECT_EQ(c.host, "10.1.2.3");
    EXPECT_EQ(c.Valor("PARAMETRO", "ip", ""), "10.1.2.3");

    c.GravarServidor("10.0.0.5", "3310");
    EXPECT_EQ(c.host, "10.0.0.5");
    EXPECT_EQ(c.porta, "3310");
    EXPECT_EQ(c.Valor("parametro", "PORTA", ""), "3310");
    const zel::settings::IniFile arquivo(dir.file("config.ini"));
    EXPECT_EQ(arquivo.readString("PARAMETRO", "ip"), "10.0.0.5");
    EXPECT_EQ(arquivo.readString("PARAMETRO", "porta"), "3310");
    // The other lines stay as they were.
    EXPECT_TRUE(dir.read("config.ini").startsWith("; written by hand\r\n"));
    EXPECT_EQ(arquivo.readString("BD", "EL4"), "Quarta");
    EXPECT_EQ(arquivo.readString("PARAMETRO", "senha"), "s3gredo");

    // Any other key, with the typed values following.
    EXPECT_EQ(c.Valor("OUTRA", "chave", "padrao"), "padrao");
    c.Gravar("OUTRA", "chave", "valor");
    EXPECT_EQ(c.Valor("outra", "CHAVE", ""), "valor");
    c.Gravar("BD", "E3", "banco3");
    EXPECT_EQ(c.empresas.size(), 4);
    EXPECT_EQ(arquivo.readString("BD", "E3"), "banco3");
    EXPECT_EQ(TConfiguracao::Ler(dir.file("config.ini")).empresas, c.empresas);
}

TEST(Configuracao, FileThatCannotBeWrittenKeepsTheValues)
{
    zeltest::TempDir dir;
    dir.write("arquivo", "not a folder");
    TConfiguracao c = TConfiguracao::Ler(dir.file("arquivo/config.ini"));
    EXPECT_THROW(c.GravarServidor("10.0.0.5", "3307"), std::runtime_error);
    EXPECT_TRUE(c.host.isEmpty());
    EXPECT_TRUE(c.porta.isEmpty());
    EXPECT_THROW(c.Gravar("BD", "E1", "banco"), std::runtime_error);
    EXPECT_TRUE(c.empresas.isEmpty());
    EXPECT_EQ(c.Valor("BD", "E1", "nenhum"), "nenhum");
}

TEST(Configuracao, ConnectionParameters)
{
    struct Caso {
        const char* host;
        const char* porta;
        const char* hostEsperado;
        int portaEsperada;
    } casos[] = {{"", "", "", 0}, {"10.0.0.1", "3307", "10.0.0.1", 3307}, {"servidor", "abc", "servidor", 0}};
    for (const Caso& c : casos) {
        TConfiguracao cfg;
        cfg.host = c.host;
        cfg.porta = c.porta;
        const zel::db::ConnectionParams p = TDM_Bd::ParametrosConexao(cfg, "empresa1");
        EXPECT_EQ(p.host, c.hostEsperado) << c.host;
        EXPECT_EQ(p.port, c.portaEsperada) << c.porta;
        EXPECT_EQ(p.database, "empresa1");
        EXPECT_EQ(p.user, "K7wpRt2xQe");
        EXPECT_EQ(p.password, "Mx8dWo4tLb");
    }
}

// TUtil::LeIni / GravaIni and the cipher key answer from the data module's settings.
TEST(Configuracao, RoutinesReachTheDataModuleSettings)
{
    zeltest::TempDir dir;
    dir.write("config.ini", kCompleto);
    auto config = std::make_shared<TConfiguracao>(TConfiguracao::Ler(dir.file("config.ini")));
    DestruirDM_Bd();
    CriarDM_Bd(config);
    EXPECT_EQ(&DM_Bd().Configuracao(), config.get());
    EXPECT_EQ(TUtil::ChaveCifra(), "outra chave");
    EXPECT_EQ(TUtil::LeIni("BD", "E2", ""), "banco2");

    TUtil::GravaIni("PARAMETRO", "ip", "localhost");
    EXPECT_EQ(config->host, "localhost");
    EXPECT_EQ(zel::settings::IniFile(dir.file("config.ini")).readString("PARAMETRO", "ip"), "localhost");

    // A data module that exists takes the settings handed to it.
    auto outra = std::make_shared<TConfiguracao>();
    CriarDM_Bd(outra);
    EXPECT_EQ(&DM_Bd().Configuracao(), outra.get());
    EXPECT_NE(TUtil::ChaveCifra(), TConfiguracao::kChaveCifraAntiga);   // none set: one is made
    EXPECT_EQ(TUtil::ChaveCifra(), outra->chaveCifra);
    DestruirDM_Bd();
}

namespace {

bool soDoDono(const QString& arquivo)
{
    const QFileDevice::Permissions outros = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    return QFile::exists(arquivo) && (QFile::permissions(arquivo) & outros) == 0;
}

} // namespace

// config.ini may hold the database password and the cipher key: others never read it, however it
// came to be (written new, written over a file open to all, or only read).
TEST(Configuracao, FileIsReadableByTheOwnerOnly)
{
    const auto todos = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                       | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::WriteGroup
                       | QFileDevice::ReadOther | QFileDevice::WriteOther;
    struct Caso {
        const char* nome;
        bool existe;
        bool grava;
    } casos[] = {{"novo, gravado", false, true}, {"aberto a todos, gravado", true, true},
                 {"aberto a todos, só lido", true, false}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        zeltest::TempDir dir;
        const QString arquivo = dir.file("config.ini");
        if (caso.existe) {
            dir.write("config.ini", kCompleto);
            ASSERT_TRUE(QFile::setPermissions(arquivo, todos));
        }
        TConfiguracao c = TConfiguracao::Ler(arquivo);
        if (caso.grava)
            c.Gravar("PARAMETRO", "senha", "nova senha");
        EXPECT_TRUE(soDoDono(arquivo));
        if (caso.grava)
            EXPECT_EQ(TConfiguracao::Ler(arquivo).senha, "nova senha");
    }
}

// Without a key of its own, the settings cipher makes a random one at first use and keeps it in
// config.ini; what was enciphered under the former built-in key is still read and, when saved again,
// enciphered under the new key.
TEST(Configuracao, CipherKeyMadeAtFirstUseAndOldValuesStillRead)
{
    zeltest::TempDir dir;
    // Values written by a program that still used the built-in key.
    auto antiga = std::make_shared<TConfiguracao>();
    antiga->chaveCifraPropria = true;   // the former key, as the program had it
    CriarDM_Bd(antiga);
    const QString v2Antigo = TUtil::Codifica("C", "senha çom acento");
    const QString legadoAntigo = TUtil::CodificaLegado("C", "senha antiga", TConfiguracao::kChaveCifraAntiga);

    dir.write("config.ini", "[PARAMETRO]\r\nsenha=s3gredo\r\n");
    auto config = std::make_shared<TConfiguracao>(TConfiguracao::Ler(dir.file("config.ini")));
    EXPECT_FALSE(config->chaveCifraPropria);
    CriarDM_Bd(config);
    const QString chave = TUtil::ChaveCifra();
    EXPECT_NE(chave, TConfiguracao::kChaveCifraAntiga);
    EXPECT_GE(chave.size(), 40);
    EXPECT_EQ(TUtil::ChaveCifra(), chave);   // made once
    EXPECT_EQ(zel::settings::IniFile(dir.file("config.ini")).readString("PARAMETRO", "chave_cifra"), chave);
    EXPECT_TRUE(soDoDono(dir.file("config.ini")));
    EXPECT_EQ(TConfiguracao::Ler(dir.file("config.ini")).chaveCifra, chave);   // kept for the next start

    EXPECT_EQ(TUtil::Codifica("D", v2Antigo), "senha çom acento");
    EXPECT_EQ(TUtil::Codifica("D", legadoAntigo), "senha antiga");

    const QString novo = TUtil::RecifrarSeAntigo(v2Antigo);
    const QString novoLegado = TUtil::RecifrarSeAntigo(legadoAntigo);
    EXPECT_TRUE(novo.startsWith("v2:"));
    EXPECT_TRUE(novoLegado.startsWith("v2:"));
    EXPECT_EQ(TUtil::Codifica("D", novo), "senha çom acento");
    EXPECT_EQ(TUtil::Codifica("D", novoLegado), "senha antiga");
    EXPECT_EQ(TUtil::RecifrarSeAntigo(novo), novo);   // already under the key: left alone

    // The built-in key no longer opens what is written now.
    CriarDM_Bd(antiga);
    EXPECT_NE(TUtil::Codifica("D", novo), "senha çom acento");
    DestruirDM_Bd();
}
