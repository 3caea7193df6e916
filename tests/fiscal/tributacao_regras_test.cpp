// The tax rule editors' rules that need no screen: which ICMS inputs a code enables and empties,
// the IPI/PIS/COFINS steps and the save checks of a rule.
#include "fiscal/forms/frm_tributacao_regras.h"

#include <gtest/gtest.h>

using namespace zel::fiscal::tributacao;

namespace {
QSet<QString> conjunto(const QStringList& l) { return QSet<QString>(l.begin(), l.end()); }
const QStringList kST = {"MODBCST", "PMVAST", "PREDBCST", "PICMSST"};
} // namespace

TEST(TributacaoRegras, HabilitadosPorCSTECSOSN)
{
    const struct {
        int crt;
        const char* codigo;
        bool linhaUF;
        QStringList esperado;
    } casos[] = {
        {3, "00", false, {"CST", "MODBC", "PICMS", "IPI_INCLUSO"}},
        {3, "20", false, {"CST", "MODBC", "PICMS", "PREDBC", "IPI_INCLUSO", "MOTDESICMS"}},
        {3, "30", false, QStringList{"CST", "IPI_INCLUSO", "MOTDESICMS"} + kST},
        {3, "30", true, QStringList{"CST", "IPI_INCLUSO", "MOTDESICMS", "PICMS"} + kST},   // state row keeps the rate
        {2, "91", false, QStringList{"CST", "MODBC", "PREDBC", "PICMS", "UFST", "IPI_INCLUSO"} + kST},
        {2, "60", false, {"CST"}},
        {2, "", false, {"CST"}},
        {1, "101", false, {"CSOSN", "PCREDSN", "IPI_INCLUSO"}},
        {1, "201", true, QStringList{"CSOSN", "PCREDSN", "IPI_INCLUSO", "PICMS"} + kST},
        {1, "900", false, QStringList{"CSOSN", "MODBC", "PREDBC", "PICMS", "PCREDSN", "IPI_INCLUSO"} + kST},
        {1, "102", false, {"CSOSN"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + (c.linhaUF ? " UF" : ""));
        EXPECT_EQ(CamposICMSHabilitados(c.crt, QLatin1String(c.codigo), c.linhaUF), conjunto(c.esperado));
    }
}

TEST(TributacaoRegras, LimpezaPorCodigo)
{
    const struct {
        int crt;
        const char* codigo;
        bool linhaUF;
        QStringList esperado;
    } casos[] = {
        // CST 20: the whole substitution group goes, the base group stays.
        {3, "20", false, QStringList{"MOTDESICMS"} + kST + QStringList{"UFST", "CSOSN", "PCREDSN"}},
        {3, "30", false, {"MODBC", "PREDBC", "PICMS", "UFST", "CSOSN", "PCREDSN"}},
        {3, "30", true, {"MODBC", "PREDBC", "UFST", "CSOSN", "PCREDSN"}},
        {3, "91", false, {}},
        {1, "900", false, {"MOTDESICMS", "UFST"}},
        {1, "102", false, QStringList{"CST", "MODBC", "PREDBC", "PICMS", "MOTDESICMS"} + kST + QStringList{"PCREDSN"}},
        {1, "201", true, {"CST", "MODBC", "PREDBC", "MOTDESICMS", "UFST"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + (c.linhaUF ? " UF" : ""));
        EXPECT_EQ(conjunto(CamposICMSLimpar(c.crt, QLatin1String(c.codigo), c.linhaUF)), conjunto(c.esperado));
    }
    EXPECT_FALSE(CamposICMSLimparISSQN().contains("CST"));
    EXPECT_FALSE(CamposICMSLimparISSQN().contains("UFST"));
}

TEST(TributacaoRegras, IPIPISCOFINS)
{
    for (const char* c : {"00", "49", "50", "99"})
        EXPECT_TRUE(IPIAliquotaHabilitada(QLatin1String(c))) << c;
    for (const char* c : {"", "01", "51", "53"})
        EXPECT_FALSE(IPIAliquotaHabilitada(QLatin1String(c))) << c;
    // The rate is typed for 01 and 02, kept by the clearing for 05, emptied for 49.
    EXPECT_TRUE(PISAliquotaHabilitada("01"));
    EXPECT_FALSE(PISLimparAliquota("01"));
    EXPECT_FALSE(PISAliquotaHabilitada("05"));
    EXPECT_FALSE(PISLimparAliquota("05"));
    EXPECT_TRUE(PISAliquotaHabilitada("49"));
    EXPECT_TRUE(PISLimparAliquota("49"));
    EXPECT_FALSE(PISAliquotaHabilitada("57"));
    EXPECT_TRUE(PISLimparAliquota("07"));
}

TEST(TributacaoRegras, VerificacoesAoSalvar)
{
    const struct {
        const char* tipo;
        QVariant cfop;
        const char *ipi, *pis, *cofins, *mensagem;
    } casos[] = {
        {"S", 5102, "", "", "", ""},
        {"S", 1102, "", "", "", "O CFOP de Saída está marcada com CFOP de Entrada."},
        {"S", QVariant(), "", "", "", "O CFOP de Saída está marcada com CFOP de Entrada."},
        {"S", 8000, "", "", "", "O CFOP de Saída está marcada com CFOP de Entrada."},
        {"E", 3102, "", "", "", ""},
        {"E", 4102, "", "", "", "O CFOP de Entrada está marcada com CFOP de Saída."},
        {"E", QVariant(), "", "", "", "O CFOP de Entrada está marcada com CFOP de Saída."},
        {"E", 1102, "99", "", "", "Tributação de Entrada com CST do IPI referente a Saída."},
        {"S", 5102, " 03 ", "", "", "Tributação de Saída com CST do IPI referente a Entrada."},
        {"S", 5102, "50", "99", "99", ""},
        {"E", 1102, "", "99", "", ""},
        {"E", 1102, "", "01", "", "Tributação de Entrada com CST do PIS referente a Saída."},
        {"S", 5102, "", "70", "", "Tributação de Saída com CST do PIS referente a Entrada."},
        {"S", 5102, "", "01", "98", "Tributação de Saída com CST de COFINS referente a Entrada."},
        {"E", 2102, "", "", "49", "Tributação de Entrada com CST de COFINS referente a Saída."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.cfop.toString().toStdString() + " " + c.ipi + "/" + c.pis + "/" +
                     c.cofins);
        EXPECT_EQ(VerificarTributacao(QLatin1String(c.tipo), c.cfop, QLatin1String(c.ipi), QLatin1String(c.pis),
                                      QLatin1String(c.cofins)),
                  QString::fromUtf8(c.mensagem));
    }
}
