// The CFOP correspondence of entries: which stored correspondences may be applied (the rule the
// screens name and the one the import's and the mending's statements apply are the same), and one
// that may not, stored by an earlier version, named and never applied when a booked entry's items
// are taken to their entry CFOP.
#include "nota_fixture.h"

#include "fiscal/cfop_correspondencia.h"

namespace cfop_correspondencia_test {

using namespace zel::fiscal;

class CorrespondenciaTest : public NotaFiscalTest {
protected:
    void SetUp() override
    {
        NotaFiscalTest::SetUp();
        // Registered: 5102 and 1102 (the fixture's), 1949, 2949 and 6102.
        exec("INSERT INTO CFOP (CFO_ID, CFO_DESCRICAO) VALUES (1949, 'Outra entrada'), "
             "(2949, 'Outra entrada de outro estado'), (6102, 'Venda para outro estado')");
    }
    static void guardar(int de, int para)
    {
        exec("DELETE FROM PARAMETRO_CFOP_CORRESPONDENCIA");
        exec("INSERT INTO PARAMETRO_CFOP_CORRESPONDENCIA (PCC_ID, PCC_CFO_DE_ID, PCC_CFO_ATE_ID) VALUES (1, :D, :P)",
             {{"D", de}, {"P", para}});
    }
};

TEST_F(CorrespondenciaTest, OnlyAnExitCfopToARegisteredEntryCfopOfItsOriginIsApplied)
{
    const struct {
        int de, para;
        const char* motivo;   // empty: it may be applied
    } casos[] = {
        {5949, 1949, ""},
        {6949, 2949, ""},
        {5949, 9999, "o CFOP Para 9999 não é de entrada: na entrada o CFOP começa com 1, 2 ou 3"},
        {5949, 6102, "o CFOP Para 6102 não é de entrada: na entrada o CFOP começa com 1, 2 ou 3"},
        {5949, 2949, "o CFOP Para 2949 não é da origem do CFOP De 5949: a saída 5 entra como 1, a 6 como 2 e a 7 como 3"},
        {5949, 1910, "o CFOP Para 1910 não está cadastrado"},
        {1102, 1949, "o CFOP De 1102 não é de saída: a correspondência parte do CFOP de saída do fornecedor, que "
                     "começa com 5, 6 ou 7"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.para);
        guardar(c.de, c.para);
        const CorrespondenciaCFOP lida = LerCorrespondenciasCFOP({c.de}).value(c.de);
        EXPECT_TRUE(lida.Guardada);
        EXPECT_EQ(lida.Para, c.para);
        EXPECT_EQ(MotivoCorrespondenciaInvalida(lida.De, lida.Para, lida.ParaCadastrado), QString::fromUtf8(c.motivo));
        EXPECT_EQ(lida.Valida(), !*c.motivo);
        // The statements' rule gives the same answer.
        const QVariant aplicavel = scalar(QStringLiteral("SELECT %1").arg(SqlCorrespondenciaAplicavel(":D")), {{"D", c.de}});
        EXPECT_EQ(aplicavel.isNull() ? 0 : aplicavel.toInt(), *c.motivo ? 0 : c.para);
    }
    EXPECT_FALSE(LerCorrespondenciasCFOP({5405}).value(5405).Guardada);
}

// A booked entry's item under the supplier's 5949 with a stored correspondence that may not be
// applied: named with why, the screen offered on it; closed without correcting it, nothing changes
// and the clerk is told the item keeps its CFOP; corrected, the item goes to the entry CFOP.
TEST_F(CorrespondenciaTest, AStoredCorrespondenceThatMayNotBeAppliedIsNamedAndLeftUntilCorrected)
{
    nota(1, "F", 2);
    exec("UPDATE NOTA_FISCAL SET NFE_NNF = '000000123', NFE_CFOP = 5949 WHERE NFE_ID = 1");
    item(1, 1, 1, 1, {{"NFI_CFOP", 5949}});
    item(2, 1, 2, 1, {{"NFI_CFOP", 1102}});
    const auto estado = [] {
        return scalar("SELECT CONCAT(NFE_CFOP, ':', GROUP_CONCAT(NFI_CFOP ORDER BY NFI_NITEM SEPARATOR '|'), ':', "
                      "(SELECT COUNT(*) FROM NOTA_FISCAL_HISTORICO)) FROM NOTA_FISCAL JOIN NOTA_FISCAL_ITEM "
                      "ON NFI_NFE_ID = NFE_ID GROUP BY NFE_ID")
            .toString();
    };
    for (const int para : {9999, 6102, 2949, 1910}) {
        SCOPED_TRACE(para);
        guardar(5949, para);
        EXPECT_TRUE(AplicarCorrespondenciasCFOP({1}).isEmpty());
        const QString nomeado = QStringLiteral("CFOP 5949 (a correspondência cadastrada, para %1, não vale: %2): "
                                               "Nota 000000123, item 1")
                                    .arg(para)
                                    .arg(MotivoCorrespondenciaInvalida(5949, para, para != 1910));
        QList<int> abertas;
        dialogs.clear();
        EXPECT_FALSE(LevarAoCFOPDeEntrada({1}, "Recusada.", [&](int de) { abertas << de; }));
        EXPECT_EQ(abertas, QList<int>{5949});
        ASSERT_EQ(dialogs.shown().size(), 2u);
        EXPECT_TRUE(dialogs.shown()[0].text.startsWith(
            "Recusada.\r\rOs CFOPs abaixo não possuem CFOP de correspondência para a entrada; sem ela, o item fica com o "
            "CFOP de saída:\r" + nomeado + "\r\rDeseja cadastrar a correspondência agora?"))
            << dialogs.shown()[0].text.toStdString();
        EXPECT_EQ(dialogs.lastText(), "Os CFOPs abaixo não possuem CFOP de correspondência para a entrada; os itens "
                                      "continuam com o CFOP de saída:\r" + nomeado);
        EXPECT_EQ(estado(), "5949:5949|1102:0");
    }
    dialogs.clear();
    EXPECT_TRUE(LevarAoCFOPDeEntrada({1}, "Recusada.", [](int de) {
        exec("UPDATE PARAMETRO_CFOP_CORRESPONDENCIA SET PCC_CFO_ATE_ID = 1949 WHERE PCC_CFO_DE_ID = :D", {{"D", de}});
    }));
    EXPECT_EQ(dialogs.lastText(), "Itens levados ao CFOP de entrada da CFOP Correspondência:\r"
                                  "Nota 000000123, item 1: CFOP 5949 para 1949");
    EXPECT_EQ(estado(), "1949:1949|1102:2");
    // Nothing left: no question.
    dialogs.clear();
    EXPECT_TRUE(LevarAoCFOPDeEntrada({1}, "Recusada.", {}));
    EXPECT_TRUE(dialogs.shown().empty());
}

} // namespace cfop_correspondencia_test
