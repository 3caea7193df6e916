// Caixa CNAB 400 remittance: header, detail, message record and trailer compared with lines built
// by hand from the bank's position tables.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "bank_slips/cnab/arquivo_cnab.h"
#include "bank_slips/vorq_titulo.h"
#include "boleto_teste.h"
#include "caixa_fixture.h"

using namespace vorq;
using teste_cnab::LinhaFixa;

namespace caixa_remessa400 {

struct BoletoCaixa400 : teste_cnab::BoletoCaixa {
    BoletoCaixa400() { boleto.Cedente().Nome = QStringLiteral("Zelmora Comercio Ltda"); }

    QStringList Gerar(int remessa = 42)
    {
        return teste_cnab::LinhasRemessa400(boleto, remessa);
    }
};

// The detail of the fixture's title with nothing optional set.
LinhaFixa Detalhe(int seq)
{
    LinhaFixa l(400);
    l.Em(1, QStringLiteral("10211222333000181123412345620001234"))
        .Em(32, QString(21, QLatin1Char(' ')) + QStringLiteral("1234"))
        .Em(57, QStringLiteral("14000000000000123"))
        .Em(107, QStringLiteral("0101NF1234"))
        .Em(121, QStringLiteral("1004250000000015075104000000"))
        .Em(148, QStringLiteral("01N2003250200"))
        .Em(161, QString(13, QLatin1Char('0')) + QStringLiteral("000000") + QString(39, QLatin1Char('0')))
        .Em(219, QStringLiteral("0211444777000161PADARIA SAO JOAO LTDA"))
        .Em(275, QStringLiteral("RUA DAS FLORES, 10 SALA 2"))
        .Em(315, QStringLiteral("CENTRO"))
        .Em(327, QStringLiteral("80010000CURITIBA"))
        .Em(350, QStringLiteral("PR0000000000000000"))
        .Em(368, QStringLiteral("PADARIA SAO JOAO LTDA"))
        .Em(390, QStringLiteral("00991"))
        .Num(395, 6, seq);
    return l;
}

using teste_cnab::S;

TEST(CaixaRemessa400, HeaderDetailAndTrailer)
{
    BoletoCaixa400 b;
    b.Titulo();
    const QDate hoje = QDate::currentDate();
    const QStringList linhas = b.Gerar();
    ASSERT_EQ(linhas.size(), 3);
    EXPECT_EQ(S(linhas[0]), S(LinhaFixa(400)
                                  .Em(1, QStringLiteral("01REMESSA01COBRANCA"))
                                  .Em(27, QStringLiteral("1234123456"))
                                  .Em(47, QStringLiteral("ZELMORA COMERCIO LTDA"))
                                  .Em(77, QStringLiteral("104C ECON FEDERAL"))
                                  .Data6(95, hoje)
                                  .Em(390, QStringLiteral("00042000001"))
                                  .Texto()));
    EXPECT_EQ(S(linhas[1]), S(Detalhe(2).Texto()));
    EXPECT_EQ(S(linhas[2]), S(LinhaFixa(400).Em(1, QStringLiteral("9")).Num(395, 6, 3).Texto()));
    EXPECT_EQ(b.boleto.ListadeBoletos()[0].Instrucao1, QStringLiteral("02")) << "no protest, written back into the title";
    EXPECT_EQ(b.boleto.ListadeBoletos()[0].Instrucao2, QStringLiteral("00"));
}

TEST(CaixaRemessa400, RecordTypeFollowsTheAgreementLength)
{
    for (const auto& [convenio, tipo] : {std::pair{"1234567", "7"}, std::pair{"123456", "1"}, std::pair{" 123456 ", "1"}}) {
        BoletoCaixa400 b;
        b.boleto.Cedente().Convenio = QLatin1String(convenio);
        b.Titulo();
        EXPECT_EQ(b.Gerar()[1].left(1), QLatin1String(tipo)) << convenio;
    }
}

TEST(CaixaRemessa400, MessagesAndTheBankIssuedPortfolio)
{
    {
        BoletoCaixa400 b;
        b.Titulo().Mensagem << QStringLiteral("Nao receber apos 30 dias");
        const QStringList linhas = b.Gerar();
        ASSERT_EQ(linhas.size(), 3) << "one line travels in the detail";
        EXPECT_EQ(linhas[1].mid(76, 30), QStringLiteral("NAO RECEBER APOS 30 DIAS      "));
    }
    BoletoCaixa400 b;
    TVorqTitulo& t = b.Titulo();
    t.CarteiraEnvio = tceBanco;
    t.Mensagem << QStringLiteral("linha um") << QStringLiteral("linha dois") << QStringLiteral("linha tres");
    b.Titulo(QStringLiteral("SR"), QStringLiteral("77"));
    const QStringList linhas = b.Gerar();
    ASSERT_EQ(linhas.size(), 5);
    LinhaFixa d = Detalhe(2);
    d.Em(57, QStringLiteral("11000000000000000")).Em(77, QStringLiteral("LINHA UM"));
    EXPECT_EQ(S(linhas[1]), S(d.Texto()));
    EXPECT_EQ(S(linhas[2]), S(LinhaFixa(400)
                                  .Em(1, QStringLiteral("20211222333000181123412345611000000000000000"))
                                  .Em(28, QString(29, QLatin1Char(' ')))
                                  .Em(57, QStringLiteral("11000000000000000"))
                                  .Em(107, QStringLiteral("0101"))
                                  .Em(140, QStringLiteral("104LINHA UM"))
                                  .Em(183, QStringLiteral("LINHA DOIS"))
                                  .Em(223, QStringLiteral("LINHA TRES"))
                                  .Num(395, 6, 3)
                                  .Texto()));
    // The next record follows the message record: sequence numbers are line numbers.
    EXPECT_EQ(linhas[3].mid(56, 17), QStringLiteral("24000000000000077"));
    EXPECT_EQ(linhas[3].right(6), QStringLiteral("000004"));
    EXPECT_EQ(linhas[4].right(6), QStringLiteral("000005"));
}

TEST(CaixaRemessa400, OptionalValuesOfTheTitle)
{
    BoletoCaixa400 b;
    b.boleto.Cedente().ResponEmissao = tbBancoEmite;
    TVorqTitulo& t = b.Titulo();
    t.OcorrenciaOriginal.Tipo = toRemessaAlterarVencimento;
    t.EspecieDoc = QStringLiteral("NP");
    t.Aceite = atSim;
    t.ValorMoraJuros = 0.35;
    t.DataMoraJuros = QDate(2025, 4, 11);
    t.ValorDesconto = 5;
    t.DataDesconto = QDate(1999, 12, 31);
    t.ValorIOF = 0.12;
    t.ValorAbatimento = 1.5;
    t.PercentualMulta = 2;
    t.Sacado.Pessoa = pFisica;
    t.Sacado.CNPJCPF = QStringLiteral("529.982.247-25");
    t.setDataProtesto(QDate(2025, 4, 25));
    const QStringList linhas = b.Gerar();
    LinhaFixa d = Detalhe(2);
    d.Em(28, QStringLiteral("11"))
        .Em(57, QStringLiteral("11000000000000000")) // the bank issues: title created with tceBanco
        .Em(109, QStringLiteral("05"))
        .Em(148, QStringLiteral("02A2003250100"))
        .Em(161, QStringLiteral("0000000000035777777000000000050000000000000120000000000150"))
        .Em(219, QStringLiteral("0100052998224725"))
        .Em(352, QStringLiteral("1104250000000302"))
        .Em(392, QStringLiteral("15"));
    EXPECT_EQ(S(linhas[1]), S(d.Texto())) << "fine of 2 % of 150.75 in cents: 302";
    EXPECT_EQ(t.Instrucao1, QStringLiteral("01"));

    t.DataDesconto = QDate(2025, 4, 5);
    EXPECT_EQ(b.Gerar()[1].mid(173, 6), QStringLiteral("050425"));
    t.ValorDesconto = 0;
    EXPECT_EQ(b.Gerar()[1].mid(173, 6), QStringLiteral("000000"));
}

TEST(CaixaRemessa400, CodesOfTheDetail)
{
    const std::pair<const char*, const char*> especies[] = {{"DM", "01"}, {"NP", "02"}, {"DS", "03"}, {"NS", "05"},
                                                            {"LC", "06"}, {"OU", "09"}, {"dm", "00"}, {"XX", "00"}};
    for (const auto& [especie, codigo] : especies) {
        BoletoCaixa400 b;
        b.Titulo().EspecieDoc = QLatin1String(especie);
        EXPECT_EQ(b.Gerar()[1].mid(147, 2), QLatin1String(codigo)) << especie;
    }
    const std::pair<TVorqTipoOcorrencia, const char*> ocorrencias[] = {
        {toRemessaRegistrar, "01"},          {toRemessaBaixar, "02"},
        {toRemessaConcederAbatimento, "03"}, {toRemessaCancelarAbatimento, "04"},
        {toRemessaAlterarUsoEmpresa, "06"},  {toRemessaAlterarPrazoProtesto, "07"},
        {toRemessaAlterarPrazoDevolucao, "08"}, {toRemessaAlterarOutrosDados, "09"},
        {toRemessaAlterarDadosEmissaoBloqueto, "10"}, {toRemessaAlterarProtestoDevolucao, "11"},
        {toRemessaAlterarDevolucaoProtesto, "12"}, {toRemessaProtestar, "01"},
    };
    for (const auto& [tipo, codigo] : ocorrencias) {
        BoletoCaixa400 b;
        b.Titulo().OcorrenciaOriginal.Tipo = tipo;
        EXPECT_EQ(b.Gerar()[1].mid(108, 2), QLatin1String(codigo)) << codigo;
    }
}

TEST(CaixaRemessa400, RefusalsInsteadOfAWrongRecord)
{
    auto refusa = [](auto&& preparar) {
        BoletoCaixa400 b;
        TVorqTitulo& t = b.Titulo();
        preparar(b, t);
        EXPECT_THROW(b.Gerar(), EVorqBoleto);
    };
    // No code of the layout says "reissue": the record would be two positions short.
    refusa([](BoletoCaixa400& b, TVorqTitulo&) { b.boleto.Cedente().ResponEmissao = tbBancoReemite; });
    refusa([](BoletoCaixa400& b, TVorqTitulo&) { b.boleto.Cedente().ResponEmissao = tbBancoNaoReemite; });
    refusa([](BoletoCaixa400&, TVorqTitulo& t) { t.setDataProtesto(t.Vencimento().addDays(100)); });
    refusa([](BoletoCaixa400&, TVorqTitulo& t) {
        t.MultaValorFixo = true;
        t.PercentualMulta = 5;
    });
}

TEST(CaixaRemessa400, WholeFileThroughTheComponent)
{
    BoletoCaixa400 b;
    QTemporaryDir pasta;
    b.boleto.LayoutRemessa = c400;
    b.boleto.DirArqRemessa = pasta.path();
    b.boleto.NomeArqRemessa = QStringLiteral("caixa.rem");
    b.Titulo().Mensagem << QStringLiteral("a") << QStringLiteral("b");
    b.Titulo(QStringLiteral("SR"), QStringLiteral("5"));
    QFile f(b.boleto.GerarRemessa(3));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList linhas = zel::cnab::LinhasRetorno(f.readAll());
    ASSERT_EQ(linhas.size(), 5);
    for (int i = 0; i < linhas.size(); ++i) {
        EXPECT_EQ(linhas[i].size(), 400);
        EXPECT_EQ(linhas[i].right(6).toInt(), i + 1);
    }
    EXPECT_EQ(linhas[2].left(1), QStringLiteral("2"));
}

} // namespace caixa_remessa400
