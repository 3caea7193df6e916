// Passwords kept enciphered in the company database are read by every desktop of the company: two
// (and a reinstalled third) configuration folders on one database, each config.ini with a key of
// its own; values written under a desktop's key before are moved under the company's.
#include "app_fixture.h"

#include "app/config/codifica.h"
#include "app/config/configuracao.h"
#include "platform/db/connection.h"

#include <QFile>

using zel::db::Query;

namespace {

class CifraEmpresaTest : public AppDbTest {
protected:
    bool withDemo() const override { return false; }

    void SetUp() override
    {
        AppDbTest::SetUp();
        Query::execute("INSERT INTO PARAMETRO_VENDA (PVN_ID) VALUES (1)");
        Query::execute("INSERT INTO PARAMETRO_NOTA_FISCAL (PNF_ID) VALUES (1)");
        Query::execute("INSERT INTO parametros (id) VALUES (1)");
        Query::execute("INSERT INTO xmlcfg (idDFe) VALUES (1)");
    }

    // This process becomes the desktop of the folder: its own config.ini (no cipher key yet: one is
    // made at first use), logged in to the test's company database.
    void desktop(zeltest::TempDir& pasta)
    {
        const auto& s = zeltest::dbServer();
        zel::settings::IniFile ini(pasta.file("config.ini"));
        ini.writeString("PARAMETRO", "ip", s.host);
        ini.writeString("PARAMETRO", "porta", QString::number(s.port));
        ini.writeString("PARAMETRO", "usuario", s.user);
        ini.writeString("PARAMETRO", "senha", s.password);
        ini.writeString("BD", "E1", database);
        DestruirDM_Bd();
        zel::db::Connection::shared().close();
        CriarDM_Bd(std::make_shared<TConfiguracao>(TConfiguracao::Ler(pasta.file("config.ini"))));
        DM_Bd().base_dados = database;
        ASSERT_TRUE(DM_Bd().Conecta(true, true));
        TUtil::PrepararChaveCifraEmpresa();
    }

    static void guardar(const char* tabela, const char* coluna, const QString& valor)
    {
        Query::execute(QStringLiteral("UPDATE %1 SET %2 = :V").arg(QLatin1String(tabela), QLatin1String(coluna)),
                       {{"V", valor}});
    }
    static QString lido(const char* tabela, const char* coluna)
    {
        return TUtil::Codifica("D", Query::scalar(QStringLiteral("SELECT %1 FROM %2")
                                                      .arg(QLatin1String(coluna), QLatin1String(tabela)))
                                        .toString());
    }
    static QString chaveDoArquivo(zeltest::TempDir& pasta)
    {
        return zel::settings::IniFile(pasta.file("config.ini")).readString("PARAMETRO", "chave_cifra");
    }

    struct Segredo {
        const char* tabela;
        const char* coluna;
    };
    static constexpr Segredo kSegredos[] = {{"PARAMETRO_VENDA", "PVN_EMAIL_PASSWORD"},
                                            {"PARAMETRO_NOTA_FISCAL", "PNF_EMAIL_PASSWORD"},
                                            {"parametros", "nf_senha"},
                                            {"xmlcfg", "Senha"}};
};

} // namespace

TEST_F(CifraEmpresaTest, OutraPastaEUmaReinstaladaLeemAsSenhasDaEmpresa)
{
    zeltest::TempDir a, b, reinstalada;
    desktop(a);
    for (const Segredo& s : kSegredos)
        guardar(s.tabela, s.coluna, TUtil::Codifica("C", QStringLiteral("senha de %1").arg(s.coluna)));

    for (zeltest::TempDir* outra : {&b, &reinstalada}) {
        desktop(*outra);
        for (const Segredo& s : kSegredos)
            EXPECT_EQ(lido(s.tabela, s.coluna), QStringLiteral("senha de %1").arg(s.coluna)) << s.coluna;
    }

    // The company key is in the company database, in no desktop's file; each desktop's own key
    // (for its own files) is its own.
    const QString daEmpresa = Query::scalar("SELECT CCF_CHAVE FROM CHAVE_CIFRA WHERE CCF_ID = 1").toString();
    EXPECT_GE(daEmpresa.size(), 40);
    EXPECT_EQ(TUtil::ChaveCifra(), daEmpresa);
    for (zeltest::TempDir* p : {&a, &b, &reinstalada}) {
        EXPECT_FALSE(chaveDoArquivo(*p).isEmpty());
        EXPECT_NE(chaveDoArquivo(*p), daEmpresa);
    }
    EXPECT_NE(chaveDoArquivo(a), chaveDoArquivo(b));
    for (zeltest::TempDir* p : {&a, &b, &reinstalada}) {
        QFile f(p->file("config.ini"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(f.readAll().contains(daEmpresa.toUtf8()));
    }
}

TEST_F(CifraEmpresaTest, ValoresDeAntesSaoMovidosParaAChaveDaEmpresaNoPrimeiroUso)
{
    zeltest::TempDir a, b;
    // Desktop A wrote under its own key, before the company had one; an earlier version under
    // the former built-in key.
    desktop(a);
    Query::execute("DELETE FROM CHAVE_CIFRA");
    const QString deA = TUtil::CodificaLocal("C", "senha de A");
    guardar("PARAMETRO_VENDA", "PVN_EMAIL_PASSWORD", deA);
    guardar("xmlcfg", "Senha", TUtil::CodificaLegado("C", "senha antiga", TConfiguracao::kChaveCifraAntiga));
    EXPECT_EQ(Query::scalar("SELECT COUNT(*) FROM CHAVE_CIFRA").toInt(), 0);

    // Desktop B starts first: the company key is made; what B can read is moved, A's value not.
    desktop(b);
    EXPECT_EQ(Query::scalar("SELECT COUNT(*) FROM CHAVE_CIFRA").toInt(), 1);
    EXPECT_EQ(lido("xmlcfg", "Senha"), "senha antiga");
    EXPECT_TRUE(Query::scalar("SELECT Senha FROM xmlcfg").toString().startsWith("v2:"));
    EXPECT_EQ(lido("PARAMETRO_VENDA", "PVN_EMAIL_PASSWORD"), "");
    EXPECT_EQ(Query::scalar("SELECT PVN_EMAIL_PASSWORD FROM PARAMETRO_VENDA").toString(), deA);

    // A starts: its value is moved under the company key, and B reads it from then on.
    desktop(a);
    EXPECT_NE(Query::scalar("SELECT PVN_EMAIL_PASSWORD FROM PARAMETRO_VENDA").toString(), deA);
    desktop(b);
    EXPECT_EQ(lido("PARAMETRO_VENDA", "PVN_EMAIL_PASSWORD"), "senha de A");
    EXPECT_EQ(lido("xmlcfg", "Senha"), "senha antiga");
    // Moved once: a later start leaves the values as they are.
    const QString movido = Query::scalar("SELECT PVN_EMAIL_PASSWORD FROM PARAMETRO_VENDA").toString();
    desktop(a);
    EXPECT_EQ(Query::scalar("SELECT PVN_EMAIL_PASSWORD FROM PARAMETRO_VENDA").toString(), movido);
}
