#include <gtest/gtest.h>

#include "nfe_model/nfe.h"
#include "tests/nfe_model/fixtures/nota_fixture.h"

TEST(NFeModelo, DocumentoNovoTemOsPadroes)
{
    TNFe n;
    EXPECT_DOUBLE_EQ(n.infNFe.Versao(), 2.00);
    EXPECT_EQ(n.infNFe.VersaoStr(), QStringLiteral("versao=\"2.00\""));
    n.infNFe.SetVersao(4);
    EXPECT_EQ(n.infNFe.VersaoStr(), QStringLiteral("versao=\"4.00\""));
    EXPECT_EQ(n.Emit.EnderEmit.cPais, 1058);
    EXPECT_EQ(n.Emit.EnderEmit.xPais, QStringLiteral("BRASIL"));
    EXPECT_EQ(n.Dest.EnderDest.cPais, 1058);
    EXPECT_EQ(n.Dest.EnderDest.xPais, QStringLiteral("BRASIL"));
    EXPECT_EQ(n.Emit.CRT, crtRegimeNormal);
    EXPECT_EQ(n.pag.vTroco, 0);
    EXPECT_EQ(n.Det.Count(), 0);
    EXPECT_EQ(n.autXML.Count(), 0);
    EXPECT_EQ(n.Ide.NFref.Count(), 0);
}

TEST(NFeModelo, DescricaoDoCombustivel)
{
    TveicProd v;
    const std::pair<const char*, const char*> casos[] = {
        {"05", "05 - GAS METANO"}, {"18", "18 - GASOLINA/ELETRICO"}, {"99", "99"}, {"X", "X"}, {"", ""}};
    for (const auto& [codigo, esperado] : casos) {
        v.tpComb = QString::fromLatin1(codigo);
        EXPECT_EQ(v.CombDescricao(), QString::fromLatin1(esperado)) << codigo;
    }
}

TEST(NFeModelo, CopiaEhProfundaEIndependente)
{
    TNFe origem;
    PreencherNotaFixture(origem);
    origem.Det[0].Prod.DI.Add().adi.Add().cFabricante = QStringLiteral("FAB");
    origem.procNFe.nProt = QStringLiteral("135230000000001");

    TNFe copia;
    copia.Assign(origem);
    origem.Det[0].Prod.xProd = QStringLiteral("ALTERADO");
    origem.Det[0].Prod.DI[0].adi[0].cFabricante = QStringLiteral("OUTRO");
    origem.Det.Add();
    origem.Cobr.Dup.Clear();
    origem.procNFe.nProt.clear();

    ASSERT_EQ(copia.Det.Count(), 2);
    EXPECT_EQ(copia.Det[0].Prod.xProd, QStringLiteral("PRODUTO 1"));
    EXPECT_EQ(copia.Det[0].Prod.DI[0].adi[0].cFabricante, QStringLiteral("FAB"));
    EXPECT_EQ(copia.Cobr.Dup.Count(), 2);
    EXPECT_EQ(copia.procNFe.nProt, QStringLiteral("135230000000001"));
}

TEST(NFeModelo, AtribuirColecaoCopiaOsItensEMantemAPropria)
{
    TNFe n;
    TDupCollection outra;
    outra.Add().nDup = QStringLiteral("A");
    n.Cobr.Dup.Add();
    TDupCollectionItem* antes = &n.Cobr.Dup[0];
    n.Cobr.Dup = outra;
    ASSERT_EQ(n.Cobr.Dup.Count(), 1);
    EXPECT_EQ(n.Cobr.Dup[0].nDup, QStringLiteral("A"));
    outra[0].nDup = QStringLiteral("B");
    EXPECT_EQ(n.Cobr.Dup[0].nDup, QStringLiteral("A"));
    (void)antes;
    EXPECT_THROW(n.Cobr.Dup[5], std::out_of_range);
}
