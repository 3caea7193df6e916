#include "talvorenfe/configuracao.h"

#include "platform/settings/registro.h"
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
