// Caixa return files: hand-made CNAB 240 and CNAB 400 returns (written at the bank's positions,
// not by our writers) read through the slip component and through the bank's readers.
#include <gtest/gtest.h>

#include <vector>

#include "bank_slips/cnab/registro_cnab.h"
#include "bank_slips/vorq_titulo.h"
#include "boleto_teste.h"
#include "caixa_fixture.h"

using namespace vorq;
using teste_cnab::BoletoCaixa;
using teste_cnab::LinhaFixa;
using teste_cnab::TituloCaixa240;
using teste_cnab::TituloCaixa400;

namespace caixa_retorno {

using teste_cnab::S;

// The message of a refusal, whichever of the two failure types carries it.
QString Recusa(const std::function<void()>& f) { return teste_cnab::MensagemDaRecusa(f, QStringLiteral("(nenhuma)")); }

// A return the reader must refuse, read through the component or straight through the bank's reader.
struct Recusado {
    QStringList linhas;
    bool direto; // through the bank's reader rather than the component
    QString mensagem;
};

// Every refusal starts with its message; one refused by the bank's reader leaves the list as it was.
void ConferirRecusas(const std::vector<Recusado>& casos, TVorqLayoutRemessa layout)
{
    for (const Recusado& c : casos) {
        BoletoCaixa b;
        b.boleto.NomeArqRetorno = QStringLiteral("ret.txt");
        b.boleto.CriarTituloNaLista();
        const QString m = Recusa([&] {
            if (!c.direto) {
                b.Ler(c.linhas);
                return;
            }
            b.boleto.LayoutRemessa = layout;
            if (layout == c240)
                b.Caixa().LerRetorno240(c.linhas);
            else
                b.Caixa().LerRetorno400(c.linhas);
        });
        EXPECT_TRUE(m.startsWith(c.mensagem)) << S(m);
        if (c.direto)
            EXPECT_EQ(b.boleto.ListadeBoletos().Count(), 1) << "a refused file leaves the list as it was";
    }
}

TEST(CaixaRetorno240, TitlesFromTheirTUAndWSegments)
{
    BoletoCaixa b;
    TituloCaixa240 a;
    a.seuNumero = QStringLiteral("000000");
    a.bancoCobrador = QStringLiteral("000");
    a.motivos = QStringLiteral("00  03");
    TituloCaixa240 r;
    r.ocorrencia = 3;
    r.nosso = QStringLiteral("000000000000456");
    r.bancoCobrador = QStringLiteral("A1 ");
    r.motivos = QStringLiteral("0860");
    r.w = {{3, QStringLiteral("48")}};
    b.Ler(teste_cnab::RetornoCaixa240({a, r}));

    EXPECT_EQ(b.boleto.LayoutRemessa, c240);
    EXPECT_EQ(b.boleto.NumeroArquivo, 77);
    EXPECT_EQ(b.boleto.DataArquivo, QDate(2025, 4, 11));
    EXPECT_EQ(b.boleto.DataCreditoLanc, QDate(2025, 4, 12));
    ASSERT_EQ(b.boleto.ListadeBoletos().Count(), 2);

    const TVorqTitulo& t = b.boleto.ListadeBoletos()[0];
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(t.Carteira(), QStringLiteral("14"));
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("000000000000123"));
    EXPECT_EQ(t.SeuNumero, t.NossoNumero()) << "a reference of zeros takes the nosso número";
    EXPECT_EQ(t.NumeroDocumento, t.NossoNumero());
    EXPECT_EQ(t.Vencimento(), QDate(2025, 4, 10));
    EXPECT_DOUBLE_EQ(t.ValorDocumento, 150.75);
    EXPECT_EQ(t.Liquidacao.Banco, 104) << "bank 000 is the Caixa itself";
    EXPECT_EQ(t.Liquidacao.Agencia, QStringLiteral("01234"));
    EXPECT_TRUE(t.Liquidacao.Origem.isEmpty() && t.Liquidacao.FormaPagto.isEmpty());
    EXPECT_EQ(t.Sacado.NomeSacado, QStringLiteral("PADARIA SAO JOAO LTDA"));
    EXPECT_DOUBLE_EQ(t.ValorDespesaCobranca, 2.5);
    EXPECT_EQ(t.CodigoLiquidacao, QStringLiteral("00"));
    EXPECT_TRUE(t.CodigoLiquidacaoDescricao.isEmpty());
    EXPECT_EQ(t.MotivoRejeicaoComando, QStringList{QStringLiteral("03")}) << "\"00\" and blanks are no reasons";
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("03-Agências CAIXA")});
    EXPECT_DOUBLE_EQ(t.ValorMoraJuros, 0.5);
    EXPECT_DOUBLE_EQ(t.ValorPago, 151.25);
    EXPECT_DOUBLE_EQ(t.ValorRecebido, 148.75);
    EXPECT_EQ(t.DataOcorrencia, QDate(2025, 4, 9));
    EXPECT_EQ(t.DataCredito, QDate(2025, 4, 11));
    EXPECT_EQ(S(t.OcorrenciaOriginal.Descricao()), "06-Liquidação");

    const TVorqTitulo& u = b.boleto.ListadeBoletos()[1];
    EXPECT_EQ(u.OcorrenciaOriginal.Tipo, toRetornoRegistroRecusado);
    EXPECT_EQ(u.SeuNumero, QStringLiteral("ctrl-1234"));
    EXPECT_EQ(u.NumeroDocumento, QStringLiteral("NF1234     "));
    EXPECT_EQ(u.Liquidacao.Banco, -1);
    EXPECT_EQ(u.CodigoLiquidacao, QStringLiteral("08"));
    EXPECT_EQ(u.CodigoLiquidacaoDescricao, QStringLiteral("Em Cartório"));
    EXPECT_EQ(u.MotivoRejeicaoComando, (QStringList{QStringLiteral("08"), QStringLiteral("60"), QStringLiteral("48")}));
    ASSERT_EQ(u.DescricaoMotivoRejeicaoComando.size(), 3);
    EXPECT_EQ(S(u.DescricaoMotivoRejeicaoComando[0]), "08-Nosso Número Inválido");
    EXPECT_TRUE(u.DescricaoMotivoRejeicaoComando[1].startsWith(QStringLiteral("60-Movimento para Título Não Cadastrado.")));
    EXPECT_EQ(S(u.DescricaoMotivoRejeicaoComando[2]), "48-CEP Inválido") << "from the W segment";
}

TEST(CaixaRetorno240, SegmentsBeforeTheFirstTitleAreIgnored)
{
    BoletoCaixa b;
    QStringList l = teste_cnab::RetornoCaixa240({TituloCaixa240{}});
    l.insert(2, LinhaFixa(240).Em(1, QStringLiteral("1040001300001U 06")).Texto());
    l.insert(2, LinhaFixa(240).Em(1, QStringLiteral("1040001300001W 03")).Em(29, QStringLiteral("xx")).Texto());
    l.insert(2, LinhaFixa(240).Em(1, QStringLiteral("1040001300001Y 03")).Texto());
    b.Ler(teste_cnab::Contados240(l));
    ASSERT_EQ(b.boleto.ListadeBoletos().Count(), 1);
    EXPECT_DOUBLE_EQ(b.boleto.ListadeBoletos()[0].ValorPago, 151.25);
}

TEST(CaixaRetorno240, RefusalsNameTheFileOrTheLine)
{
    QStringList curta = teste_cnab::RetornoCaixa240({TituloCaixa240{}, TituloCaixa240{}});
    curta[4] = curta[4].left(200);
    QStringList letras = teste_cnab::RetornoCaixa240({TituloCaixa240{}});
    letras[2].replace(81, 3, QStringLiteral("1,5"));
    QStringList w = teste_cnab::RetornoCaixa240({TituloCaixa240{}});
    w.insert(4, LinhaFixa(240).Em(1, QStringLiteral("1040001300003W 03")).Em(29, QStringLiteral("A9")).Texto());
    w = teste_cnab::Contados240(w);
    const std::vector<Recusado> casos = {
        {teste_cnab::RetornoCaixa240({}, QStringLiteral("237")), false, QStringLiteral("Arquivo de retorno de banco diferente do Cedente")},
        {teste_cnab::RetornoCaixa240({}, QStringLiteral("237")), true, QStringLiteral("ret.txtnão é um arquivo de retorno do Caixa Economica Federal")},
        {teste_cnab::RetornoCaixa240({TituloCaixa240{}}, QStringLiteral("104"), QStringLiteral("11444777000161")), false,
         QStringLiteral("CNPJ\\CPF do arquivo inválido")},
        {teste_cnab::RetornoCaixa240({TituloCaixa240{}}, QStringLiteral("104"), QStringLiteral("11222333000181"), QStringLiteral("04321")),
         false, QStringLiteral("Agencia\\Conta do arquivo inválido")},
        {curta, false, QStringLiteral("Linha 5 com 200 posições; o layout pede 240.")},
        {letras, false, QStringLiteral("Linha 3, campo valor do título (posições 82 a 96): ")},
        {w, false, QStringLiteral("Linha 5")},
    };
    ConferirRecusas(casos, c240);
    // A file with a bad line is refused whole: no title of it is read.
    BoletoCaixa b;
    EXPECT_THROW(b.Ler(curta), EVorqBoleto);
    EXPECT_EQ(b.boleto.ListadeBoletos().Count(), 0);
}

TEST(CaixaRetorno240, BeneficiaryTakenFromTheFile)
{
    BoletoCaixa b;
    b.boleto.Cedente().setCNPJCPF(QStringLiteral("11444777000161"));
    b.boleto.Cedente().setAgencia(QStringLiteral("9999"));
    b.boleto.LeCedenteRetorno = true;
    b.Ler(teste_cnab::RetornoCaixa240({TituloCaixa240{}}));
    const TVorqCedente& c = b.boleto.Cedente();
    EXPECT_EQ(c.Nome, QStringLiteral("ZELMORA COMERCIO LTDA"));
    EXPECT_EQ(teste_cnab::Juntar({c.CNPJCPF()}), QByteArray("11.222.333/0001-81\r\n"));
    EXPECT_EQ(c.Agencia(), QStringLiteral("01234"));
    EXPECT_EQ(c.AgenciaDigito, QStringLiteral("0"));
    EXPECT_EQ(c.Conta(), QStringLiteral("0000012345"));
    EXPECT_EQ(c.ContaDigito, QStringLiteral("6"));
    EXPECT_EQ(c.CodigoCedente, QStringLiteral("123456"));
    EXPECT_EQ(c.TipoInscricao(), pJuridica);
    EXPECT_EQ(b.boleto.ListadeBoletos().Count(), 1);
}

TEST(CaixaRetorno400, TitlesFromTheDetails)
{
    BoletoCaixa b;
    TituloCaixa400 a;
    TituloCaixa400 z;
    z.tipo = QStringLiteral("7");
    z.carteira = QStringLiteral("24");
    z.nosso = QStringLiteral("000000000000000");
    z.ocorrencia = 99;
    z.dataOcorrencia = QDate();
    QStringList l;
    l << teste_cnab::HeaderCaixa400() << teste_cnab::DetalheCaixa400(a, 2)
      << LinhaFixa(400).Em(1, QStringLiteral("9")).Texto() << LinhaFixa(400).Em(1, QStringLiteral("0")).Texto()
      << teste_cnab::DetalheCaixa400(z, 5) << teste_cnab::TrailerCaixa400(6);
    b.Ler(teste_cnab::Numerados400(l));
    EXPECT_EQ(b.boleto.LayoutRemessa, c400);
    EXPECT_EQ(b.boleto.NumeroArquivo, 55);
    EXPECT_EQ(b.boleto.DataArquivo, QDate(2025, 4, 11));
    ASSERT_EQ(b.boleto.ListadeBoletos().Count(), 2) << "records 9 and 0 inside the file are skipped";

    const TVorqTitulo& t = b.boleto.ListadeBoletos()[0];
    EXPECT_EQ(t.Carteira(), QStringLiteral("14"));
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("000000000000123"));
    EXPECT_EQ(t.SeuNumero, QStringLiteral("000000000000123"));
    EXPECT_EQ(t.NumeroDocumento, QStringLiteral("NF1234    "));
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(S(t.OcorrenciaOriginal.Descricao()), "21-Liquidação");
    EXPECT_EQ(t.DataOcorrencia, QDate(2025, 4, 9));
    EXPECT_EQ(t.Vencimento(), QDate(2025, 4, 10));
    EXPECT_DOUBLE_EQ(t.ValorDocumento, 150.75);
    EXPECT_DOUBLE_EQ(t.ValorDespesaCobranca, 2.5);
    EXPECT_DOUBLE_EQ(t.ValorAbatimento, 1);
    EXPECT_DOUBLE_EQ(t.ValorRecebido, 151.25);
    EXPECT_DOUBLE_EQ(t.ValorMoraJuros, 0.5);
    EXPECT_EQ(t.DataCredito, QDate(2025, 4, 11));
    EXPECT_TRUE(t.MotivoRejeicaoComando.isEmpty());

    const TVorqTitulo& u = b.boleto.ListadeBoletos()[1];
    EXPECT_EQ(u.OcorrenciaOriginal.Tipo, toRetornoRegistroRecusado);
    EXPECT_EQ(u.SeuNumero, u.NossoNumero()) << "a nosso número of zeros";
    EXPECT_EQ(u.NumeroDocumento, u.NossoNumero());
    EXPECT_FALSE(u.DataOcorrencia.isValid());
}

TEST(CaixaRetorno400, RefusalsNameTheFileOrTheLine)
{
    const TituloCaixa400 t;
    QStringList curta{teste_cnab::HeaderCaixa400(), teste_cnab::DetalheCaixa400(t, 2),
                      teste_cnab::DetalheCaixa400(t, 3).left(300), teste_cnab::TrailerCaixa400(4)};
    QStringList data{teste_cnab::HeaderCaixa400(), teste_cnab::DetalheCaixa400(t, 2), teste_cnab::TrailerCaixa400(3)};
    data[1].replace(146, 6, QStringLiteral("311325"));
    const std::vector<Recusado> casos = {
        {{teste_cnab::HeaderCaixa400(QStringLiteral("237")), teste_cnab::TrailerCaixa400(2)}, false,
         QStringLiteral("Arquivo de retorno de banco diferente do Cedente")},
        {{teste_cnab::HeaderCaixa400(QStringLiteral("237")), teste_cnab::TrailerCaixa400(2)}, true,
         QStringLiteral("ret.txtnão é um arquivo de retorno do Caixa Economica Federal")},
        {{teste_cnab::HeaderCaixa400(QStringLiteral("104"), QStringLiteral("4321")), teste_cnab::TrailerCaixa400(2)}, true,
         QStringLiteral("Agencia\\Conta do arquivo inválido")},
        {{teste_cnab::HeaderCaixa400(QStringLiteral("104"), QStringLiteral("1234"), QStringLiteral("00098766")),
          teste_cnab::TrailerCaixa400(2)},
         false, QStringLiteral("Agencia\\Conta do arquivo inválido")},
        {curta, false, QStringLiteral("Linha 3 com 300 posições; o layout pede 400.")},
        {data, false, QStringLiteral("Linha 2, campo vencimento (posições 147 a 152)")},
    };
    ConferirRecusas(casos, c400);
    BoletoCaixa b;
    EXPECT_THROW(b.Ler(curta), EVorqBoleto);
    EXPECT_EQ(b.boleto.ListadeBoletos().Count(), 0) << "a file with a bad line is refused whole";
}

TEST(CaixaRetorno400, BeneficiaryTakenFromTheFile)
{
    BoletoCaixa b;
    b.boleto.Cedente().setAgencia(QStringLiteral("9999"));
    b.boleto.LeCedenteRetorno = true;
    b.Ler({teste_cnab::HeaderCaixa400(), teste_cnab::DetalheCaixa400(TituloCaixa400{}, 2), teste_cnab::TrailerCaixa400(3)});
    EXPECT_EQ(b.boleto.Cedente().Nome, QStringLiteral("ZELMORA COMERCIO LTDA"));
    EXPECT_EQ(b.boleto.Cedente().Agencia(), QStringLiteral("01234"));
    EXPECT_EQ(b.boleto.Cedente().Conta(), QStringLiteral("0000098765"));
    EXPECT_EQ(b.boleto.ListadeBoletos().Count(), 1);
}

} // namespace caixa_retorno
