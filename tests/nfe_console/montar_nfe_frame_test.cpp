#include "nfe_console/montar_nfe.h"

#include <gtest/gtest.h>

TEST(MontarNFe, OpcoesPadrao)
{
    OpcoesMontarNFe o;
    EXPECT_EQ(o.TipoAmbiente, 0);
    EXPECT_EQ(o.TipoDanfe, 0);
}
