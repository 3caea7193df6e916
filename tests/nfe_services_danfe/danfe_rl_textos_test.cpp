// Text routines of the DANFE layouts: wrapping of the additional data, discounts, observations,
// processes, and the item description with its specific details.
#include "nfe_model/nfe.h"
#include "nfe_services/danfe/vorq_nfe_danfe_rl.h"
#include "tests/nfe_model/fixtures/nota_fixture.h"

#include <gtest/gtest.h>

using namespace vorq;

namespace {
QStringList linhas(const QString& texto, int limite)
{
    TfrlDANFeRL f;
    QStringList r;
    f.InsereLinhas(texto, limite, r);
    return r;
}
} // namespace

TEST(DANFeRLTextos, BuscaDireita)
{
    EXPECT_EQ(TfrlDANFeRL::BuscaDireita(QStringLiteral(" "), QStringLiteral("A B C")), 4);
    EXPECT_EQ(TfrlDANFeRL::BuscaDireita(QStringLiteral(";"), QStringLiteral("ABC")), 0);
}

TEST(DANFeRLTextos, InsereLinhasQuebraEmPontoEVirgulaEBrancos)
{
    EXPECT_EQ(linhas(QStringLiteral("A;B;C"), 81), (QStringList{"A;", "B;", "C"}));
    // A line breaks after the last blank that fits; the next never starts with a blank.
    EXPECT_EQ(linhas(QStringLiteral("AAAA BBBB CCCC"), 10), (QStringList{"AAAA BBBB ", "CCCC"}));
    EXPECT_EQ(linhas(QStringLiteral("AAAA  BBBB"), 5), (QStringList{"AAAA ", "BBBB"}));
    // A word longer than the line is cut at the limit.
    EXPECT_EQ(linhas(QStringLiteral("ABCDEFGHIJKL"), 5), (QStringList{"ABCDE", "FGHIJ", "KL"}));
    EXPECT_TRUE(linhas(QString(), 81).isEmpty());
}

TEST(DANFeRLTextos, InsereLinhasNaoPerdeTextoDeMuitasEntradas)
{
    // 120 short entries in 360 characters: far more lines than length ÷ width + 20.
    QString texto;
    for (int i = 0; i < 120; ++i)
        texto += QStringLiteral("X%1;").arg(i % 10);
    const QStringList r = linhas(texto, 81);
    ASSERT_EQ(r.size(), 120);
    EXPECT_EQ(r.last(), QStringLiteral("X9;"));
    EXPECT_EQ(r.join(QString()), texto);
}

TEST(DANFeRLTextos, LimitesPorLayoutEQuebraDeLinha)
{
    TfrlDANFeRL f;
    f.ConfigurarLayout(tiPaisagem);
    EXPECT_EQ(f.iLimiteLinhas, 12);
    EXPECT_EQ(f.iLimiteCaracteresLinha, 142);
    EXPECT_EQ(f.iLimiteCaracteresContinuacao, 204);
    f.ConfigurarLayout(tiSimplificado);
    EXPECT_EQ(f.iLimiteLinhas, 12);
    f.ConfigurarLayout(tiRetrato);
    EXPECT_EQ(f.iLimiteLinhas, 10);
    EXPECT_EQ(f.iLimiteCaracteresLinha, 81);
    EXPECT_EQ(f.iLimiteCaracteresContinuacao, 129);
    EXPECT_EQ(f.QuebraLinha(), QStringLiteral("\r\n"));
    f.fQuebraLinhaEmDetalhamentoEspecifico = false;
    EXPECT_EQ(f.QuebraLinha(), QStringLiteral(" - "));
}

TEST(DANFeRLTextos, DescontoEDocumento)
{
    TfrlDANFeRL f;
    EXPECT_DOUBLE_EQ(f.ManterDesPro(10, 200), 10);
    f.FImprimirDescPorc = true;
    EXPECT_DOUBLE_EQ(f.ManterDesPro(10, 200), 5);
    EXPECT_DOUBLE_EQ(f.ManterDesPro(10, 0), 0);
    EXPECT_EQ(TfrlDANFeRL::TrataDocumento(QString()), QString());
    EXPECT_EQ(TfrlDANFeRL::TrataDocumento(QStringLiteral("12345678000195")), QStringLiteral(" CNPJ: 12.345.678/0001-95"));
    EXPECT_EQ(TfrlDANFeRL::TrataDocumento(QStringLiteral("12345678909")), QStringLiteral(" CPF: 123.456.789-09"));
}

TEST(DANFeRLTextos, InformacoesAdicionaisDaNota)
{
    TNFe n;
    TfrlDANFeRL f;
    f.FNFe = &n;
    EXPECT_EQ(f.ManterInfAdFisco() + f.ManterObsFisco() + f.ManterProcreferenciado() + f.ManterInfContr() +
                  f.ManterInfCompl(),
              QString());
    n.InfAdic.infAdFisco = QStringLiteral("FISCO");
    EXPECT_EQ(f.ManterInfAdFisco(), QStringLiteral("FISCO"));
    n.InfAdic.infCpl = QStringLiteral("COMPL");
    EXPECT_EQ(f.ManterInfAdFisco(), QStringLiteral("FISCO; "));
    EXPECT_EQ(f.ManterInfCompl(), QStringLiteral("COMPL"));
    TobsCollectionItem& o1 = n.InfAdic.obsCont.Add();
    o1.xCampo = QStringLiteral("PEDIDO");
    o1.xTexto = QStringLiteral("77");
    EXPECT_EQ(f.ManterInfContr(), QStringLiteral("PEDIDO: 77; "));
    TobsCollectionItem& o2 = n.InfAdic.obsCont.Add();
    o2.xCampo = QStringLiteral("VENDEDOR");
    o2.xTexto = QStringLiteral("ANA");
    EXPECT_EQ(f.ManterInfContr(), QStringLiteral("PEDIDO: 77;VENDEDOR: ANA; "));
    TobsCollectionItem& of = n.InfAdic.obsFisco.Add();
    of.xCampo = QStringLiteral("REGIME");
    of.xTexto = QStringLiteral("ESPECIAL");
    EXPECT_EQ(f.ManterObsFisco(), QStringLiteral("REGIME: ESPECIAL; "));
    TprocRefCollectionItem& p1 = n.InfAdic.procRef.Add();
    p1.nProc = QStringLiteral("123");
    p1.indProc = ipSEFAZ;
    TprocRefCollectionItem& p2 = n.InfAdic.procRef.Add();
    p2.nProc = QStringLiteral("456");
    p2.indProc = ipJusticaFederal;
    EXPECT_EQ(f.ManterProcreferenciado(),
              QStringLiteral("PROCESSO OU ATO CONCESSÓRIO Nº: 123 - ORIGEM: ") + IndicadorProcessoParaDescricao(ipSEFAZ) +
                  QStringLiteral(";PROCESSO OU ATO CONCESSÓRIO Nº: 456 - ORIGEM: ") +
                  IndicadorProcessoParaDescricao(ipJusticaFederal) + QStringLiteral("; "));
}

namespace {
struct ItemFixture {
    TNFe n;
    TVorqNFeDANFeRL danfe;
    TfrlDANFeRL f;
    ItemFixture()
    {
        AdicionarItem(n, 1);
        danfe.CopiarOpcoes(f, &n);
    }
    TProd& p() { return n.Det[0].Prod; }
    void recopiar() { danfe.CopiarOpcoes(f, &n); }
};
} // namespace

TEST(DANFeRLTextos, DescricaoComInformacaoDoItemEmLinhaOuNaFaixa)
{
    ItemFixture x;
    EXPECT_EQ(x.f.DescricaoItem(0), QStringLiteral("PRODUTO 1"));
    x.n.Det[0].infAdProd = QStringLiteral(" LOTE A;VALIDADE 2025 ");
    EXPECT_EQ(x.f.DescricaoItem(0), QStringLiteral("PRODUTO 1\r\nLOTE A\r\nVALIDADE 2025"));
    EXPECT_FALSE(x.f.LinhaInformacaoItem(0).Visivel);
    x.danfe.QuebraLinhaEmDetalhamentoEspecifico = false;
    x.recopiar();
    EXPECT_EQ(x.f.DescricaoItem(0), QStringLiteral("PRODUTO 1 - LOTE A\r\nVALIDADE 2025"));
    x.danfe.ExibirBandInforAdicProduto = true;
    x.recopiar();
    EXPECT_EQ(x.f.DescricaoItem(0), QStringLiteral("PRODUTO 1"));
    const auto linha = x.f.LinhaInformacaoItem(0);
    EXPECT_TRUE(linha.Visivel);
    EXPECT_EQ(linha.Texto, QStringLiteral("LOTE A\r\nVALIDADE 2025"));
}

TEST(DANFeRLTextos, DetalhesDeVeiculo)
{
    ItemFixture x;
    TveicProd& v = x.p().veicProd;
    v.xCor = QStringLiteral("AZUL");
    EXPECT_EQ(x.f.DetalhesVeiculo(0), QString()); // no chassis, no vehicle text
    v.chassi = QStringLiteral("9BWZZZ377VT004251");
    v.nSerie = QStringLiteral("S1");
    v.tpComb = QStringLiteral("02");
    v.nMotor = QStringLiteral("M1");
    v.anoMod = 2023;
    v.anoFab = 2022;
    const QString S = QStringLiteral("\r\n");
    EXPECT_EQ(x.f.DetalhesVeiculo(0), S + QStringLiteral("CHASSI: 9BWZZZ377VT004251") + S +
                                          QStringLiteral("NOME DA COR: AZUL") + S + QStringLiteral("NÚMERO DE SÉRIE: S1") +
                                          S + QStringLiteral("COMBUSTÍVEL: ") + CombustivelParaDescricao(v.tpComb) + S +
                                          QStringLiteral("NÚMERO DO MOTOR: M1") + S + QStringLiteral("ANO DO MODELO: 2023") +
                                          S + QStringLiteral("ANO DE FABRICAÇÃO: 2022") + S);
    // Details on one line, the restriction still closing the block with a line break.
    x.danfe.QuebraLinhaEmDetalhamentoEspecifico = false;
    x.danfe.DetVeiculos = {dv_chassi, dv_tpRest};
    x.recopiar();
    EXPECT_EQ(x.f.DetalhesVeiculo(0), QStringLiteral(" - CHASSI: 9BWZZZ377VT004251 - RESTRIÇÃO: ") +
                                          RestricaoVeiculoParaDescricao(0) + QStringLiteral("\r\n"));
    x.danfe.ImprimirDetalhamentoEspecifico = false;
    x.recopiar();
    EXPECT_EQ(x.f.DescricaoItem(0), QStringLiteral("PRODUTO 1"));
}

TEST(DANFeRLTextos, DetalhesDeMedicamentosEArmas)
{
    ItemFixture x;
    x.danfe.QuebraLinhaEmDetalhamentoEspecifico = false;
    x.recopiar();
    TmedCollectionItem& m = x.p().med.Add();
    m.nLote = QStringLiteral("L1");
    m.qLote = 1234.5;
    m.dFab = QDateTime(QDate(2023, 1, 2), QTime(0, 0));
    m.dVal = QDateTime(QDate(2025, 3, 4), QTime(0, 0));
    m.vPMC = 0;
    EXPECT_EQ(x.f.DetalhesMedicamentos(0),
              QStringLiteral(" - LOTE: L1 - QTD: 1.234,500 - FAB: 02/01/2023 - VAL: 04/03/2025 - \r\n"));
    m.vPMC = 19.9;
    EXPECT_EQ(x.f.DetalhesMedicamentos(0),
              QStringLiteral(" - LOTE: L1 - QTD: 1.234,500 - FAB: 02/01/2023 - VAL: 04/03/2025 - PMC: R$19,90\r\n"));
    x.danfe.DetMedicamentos = {dm_nLote};
    x.recopiar();
    EXPECT_EQ(x.f.DetalhesMedicamentos(0), QStringLiteral(" - LOTE: L1 - "));

    TarmaCollectionItem& a = x.p().arma.Add();
    a.nSerie = QStringLiteral("A1");
    a.nCano = QStringLiteral("C1");
    a.descr = QStringLiteral("PISTOLA");
    EXPECT_EQ(x.f.DetalhesArmamentos(0), QStringLiteral(" - TIPO DE ARMA: ") + TipoArmaParaDescricao(a.tpArma) +
                                             QStringLiteral(" - No. SÉRIE ARMA: A1 - No. SÉRIE CANO: C1 - "
                                                            "DESCRIÇÃO ARMA: PISTOLA\r\n"));
}

TEST(DANFeRLTextos, DetalhesDeCombustivel)
{
    ItemFixture x;
    TComb& c = x.p().comb;
    c.CODIF = QStringLiteral("X");
    c.CIDE.qBCProd = 10;
    EXPECT_EQ(x.f.DetalhesCombustivel(0), QString()); // no ANP code, nothing at all
    c.cProdANP = 320102001;
    c.UFcons = QStringLiteral("SP");
    c.qTemp = 1.5;
    c.CIDE.vAliqProd = 0.1;
    c.CIDE.vCIDE = 1;
    const QString S = QStringLiteral("\r\n");
    const QString base = S + QStringLiteral("CÓD. PRODUTO ANP: 320102001") + S + QStringLiteral("AUTORIZAÇÃO/CODIF: X") + S +
                         QStringLiteral("QTD. FATURADA TEMP. AMBIENTE: 1,5000") + S + QStringLiteral("UF DE CONSUMO: SP") + S +
                         QStringLiteral("BASE DE CÁLCULO CIDE: 10,0000") + S + QStringLiteral("ALÍQUOTA CIDE: 0,1000") + S +
                         QStringLiteral("VALOR CIDE: 1,00") + S;
    EXPECT_EQ(x.f.DetalhesCombustivel(0), base + S);
    c.encerrante.nBico = 2;
    c.encerrante.nTanque = 3;
    c.encerrante.vEncIni = 100;
    c.encerrante.vEncFin = 150.25;
    EXPECT_EQ(x.f.DetalhesCombustivel(0), base + QStringLiteral("ENCERRANTE") + S + QStringLiteral("BICO: 2") + S +
                                              QStringLiteral("TANQUE: 3") + S + QStringLiteral("NO INÍCIO: 100,000") + S +
                                              QStringLiteral("NO FINAL: 150,250") + S);
}
