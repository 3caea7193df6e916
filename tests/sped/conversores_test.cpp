// The stored codes of the notes and products as the EFD enumerations the file writer takes: the
// document situation, the layout version, the item type and the physical movement flag.
#include "sped/geracao/conversores_bloco_0.h"
#include "sped/geracao/util_sped_c.h"

#include <gtest/gtest.h>

#include <stdexcept>

// Every row of the situation table, the first matching one deciding: a voided number or a denied
// note whatever the other two say; a complementary note only when its status says nothing else.
// Combinations the table leaves open keep the situation the caller had.
TEST(ConversoresSped, SituacaoDoDocumento)
{
    const struct {
        const char* status;
        const char* extemporaneo;
        int finalidade;
        TVorqCodSit esperado;
    } casos[] = {
        {"I", "N", 1, sdDoctoNumInutilizada},   {"I", "S", 4, sdDoctoNumInutilizada},
        {"I", "", 0, sdDoctoNumInutilizada},    {"F", "N", 1, sdRegular},
        {"F", "N", 4, sdRegular},               {"F", "S", 1, sdExtempRegular},
        {"C", "N", 4, sdCancelado},             {"C", "S", 1, sdCanceladoExtemp},
        {"D", "N", 1, sdDoctoDenegado},         {"D", "S", 4, sdDoctoDenegado},
        {"A", "N", 4, sdFiscalCompl},           {"", "S", 4, sdExtempCompl},
        {"A", "N", 1, sdRegimeEspecNEsp},       {"F", "", 1, sdRegimeEspecNEsp},
        {"X", "S", 2, sdRegimeEspecNEsp},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TUtil::GetSituacao(c.status, c.extemporaneo, c.finalidade, sdRegimeEspecNEsp), c.esperado)
            << c.status << "/" << c.extemporaneo << "/" << c.finalidade;
}

TEST(ConversoresSped, VersaoDoLeiaute)
{
    const std::pair<const char*, TVorqCodVer> casos[] = {
        {"1", vlVersao100},   {"001", vlVersao100}, {"2", vlVersao101},
        {"007", vlVersao106}, {"10", vlVersao109}, {"11", vlVersao110},  {"011", vlVersao110},
    };
    for (const auto& [texto, versao] : casos)
        EXPECT_EQ(TUtil::GetCodigoVersao(texto), versao) << texto;
    // A version the program does not write, or none at all, is refused, never filed as the first one.
    for (const char* texto : {"12", "0", "-3", "", "  "})
        EXPECT_THROW(TUtil::GetCodigoVersao(texto), std::invalid_argument) << texto;
    // Text that is no number is the conversion error, not a silent version.
    EXPECT_THROW(TUtil::GetCodigoVersao("abc"), std::invalid_argument);
    EXPECT_THROW(TUtil::GetCodigoVersao("1.5"), std::invalid_argument);
}

TEST(ConversoresSped, TipoDoItem)
{
    const std::pair<const char*, TVorqTipoItem> casos[] = {
        {"00", tiMercadoriaRevenda}, {"01", tiMateriaPrima},       {"02", tiEmbalagem},
        {"03", tiProdutoProcesso},   {"04", tiProdutoAcabado},     {"05", tiSubproduto},
        {"06", tiProdutoIntermediario}, {" 07 ", tiMaterialConsumo}, {"08", tiAtivoImobilizado},
        {"09", tiServicos},          {"10", tiOutrosInsumos},      {"99", tiOutras},
        {"11", tiMercadoriaRevenda}, {"7", tiMercadoriaRevenda},   {"", tiMercadoriaRevenda},
        {"ab", tiMercadoriaRevenda},
    };
    for (const auto& [texto, tipo] : casos)
        EXPECT_EQ(TUtil::GetTipoItem(texto), tipo) << "[" << texto << "]";
}

TEST(ConversoresSped, MovimentacaoFisica)
{
    const std::pair<const char*, TVorqIndMovFisica> casos[] = {
        {"S", mfSim}, {"N", mfNao}, {"s", mfNao}, {"", mfNao}, {"Sim", mfNao},
    };
    for (const auto& [texto, ind] : casos)
        EXPECT_EQ(TUtil::GetMovimentacaoFisica(texto), ind) << "[" << texto << "]";
}
