// Bradesco through the SICOOB correspondent: the composed nosso número and its digit, the bar
// code with the due-date factor restarting at 1000, the CNAB 400 remittance and return, and the
// code tables.
#include <gtest/gtest.h>


#include "bank_slips/cnab/registro_cnab.h"
#include "bank_slips/vorq_banco_class.h"
#include "bank_slips/vorq_boleto.h"
#include "boleto_teste.h"
#include "cnab_fixture_bradesco.h"
#include "validador_boleto.h"
#include "retornos_fixture.h"

using namespace vorq;
using teste_cnab::LinhaFixa;

namespace bradesco_sicoob_layout {

using namespace teste_cnab::retornos::bradesco_sicoob;

QString Mensagem(const std::function<void()>& f)
{
    return teste_cnab::MensagemDaRecusa(f, QStringLiteral("(nenhum erro)"));
}

struct BradescoSICOOB : ::testing::Test {
    TVorqBoleto boleto;

    void SetUp() override
    {
        boleto.Banco().setTipoCobranca(cobBradescoSICOOB);
        TVorqCedente& c = boleto.Cedente();
        c.Nome = QStringLiteral("Zelmora Comercio Ltda");
        c.CodigoCedente = QStringLiteral("4567890");
        c.Convenio = QStringLiteral("123");
        c.setAgencia(QStringLiteral("1234"));
        c.AgenciaDigito = QStringLiteral("5");
        c.setConta(QStringLiteral("12345"));
        c.ContaDigito = QStringLiteral("6");
        c.setCNPJCPF(QStringLiteral("11222333000181"));
        boleto.NomeArqRetorno = QStringLiteral("ret.txt");
    }
    TVorqBancoClass& Banco() { return boleto.Banco().BancoClass(); }

    TVorqTitulo& Titulo(const QString& nosso, double valor = 150.75)
    {
        TVorqTitulo& t = boleto.CriarTituloNaLista();
        t.setCarteira(QStringLiteral("9"));
        t.setNossoNumero(nosso);
        teste_cnab::PreencherTitulo(t, valor);
        t.NumeroDocumento = QStringLiteral("NF1");
        t.SeuNumero = QStringLiteral("ctrl-nf1");
        t.DataDocumento = QDate(2024, 3, 20);
        t.Sacado.Complemento.clear();
        return t;
    }
};

TEST_F(BradescoSICOOB, DadosDoBanco)
{
    EXPECT_EQ(Banco().Numero(), 237);
    EXPECT_EQ(Banco().NumeroCorrespondente(), 756);
    EXPECT_EQ(Banco().Nome(), QStringLiteral("Bradesco"));
    TVorqTitulo& t = boleto.CriarTituloNaLista();
    EXPECT_EQ(Mensagem([&] { t.setNossoNumero(QStringLiteral("1234567")); }), QStringLiteral("Tamanho Máximo do Nosso Número é: 6"));
    EXPECT_EQ(Mensagem([&] { Banco().GerarRegistroHeader240(1); }),
              QStringLiteral("Função GerarRemessa240 não implementada  para o banco Bradesco"));
    EXPECT_EQ(Mensagem([&] { Banco().LerRetorno240({}); }),
              QStringLiteral("Função LerRetorno240 não implementada  para o banco Bradesco"));
}

TEST_F(BradescoSICOOB, DigitoDoNossoNumero)
{
    const struct {
        const char* nosso;
        const char* digito;
    } casos[] = {{"1", "8"}, {"14", "P"}, {"5", "0"}};
    for (const auto& c : casos) {
        TVorqTitulo& t = Titulo(QLatin1String(c.nosso));
        EXPECT_EQ(Banco().CalcularDigitoVerificador(t), QLatin1String(c.digito)) << c.nosso;
    }
    TVorqTitulo& t = Titulo(QStringLiteral("1"));
    EXPECT_EQ(Banco().MontarCampoNossoNumero(t), QStringLiteral("241230000018"));
    EXPECT_EQ(Banco().MontarCampoCodigoCedente(t), QStringLiteral("1234-5/0012345-6"));
    t.DataDocumento = QDate();
    EXPECT_THROW(Banco().MontarCampoNossoNumero(t), EVorqBoleto);
}

TEST_F(BradescoSICOOB, FatorRecomecaEm1000)
{
    const struct {
        QDate data;
        const char* fator;
    } casos[] = {{QDate(2000, 7, 3), "1000"},  {QDate(2024, 3, 15), "9656"}, {QDate(2025, 2, 21), "9999"},
                 {QDate(2025, 2, 22), "1000"}, {QDate(2025, 2, 23), "1001"}, {QDate(2025, 4, 10), "1047"}};
    for (const auto& c : casos) {
        EXPECT_EQ(Banco().FatorVencimento(c.data), QLatin1String(c.fator)) << c.data.toString(Qt::ISODate).toStdString();
        TVorqTitulo& t = Titulo(QStringLiteral("1"));
        t.setVencimento(c.data);
        const QString b = Banco().MontarCodigoBarras(t);
        ASSERT_EQ(b.size(), 44);
        EXPECT_EQ(b.mid(5, 4), QLatin1String(c.fator));
        EXPECT_EQ(QString::fromStdString(teste_cnab::ValidarLinhaDigitavel(Banco().MontarLinhaDigitavel(b, t).toStdString())), b);
    }
}

TEST_F(BradescoSICOOB, CodigoDeBarras)
{
    TVorqTitulo& t = Titulo(QStringLiteral("1"));
    const QString b = Banco().MontarCodigoBarras(t);
    ASSERT_EQ(b.size(), 44);
    EXPECT_EQ(b.left(4), QStringLiteral("2379"));
    EXPECT_EQ(b.mid(9, 10), QStringLiteral("0000015075"));
    EXPECT_EQ(b.mid(19), QStringLiteral("1234") + QStringLiteral("09") + QStringLiteral("24123000001") + QStringLiteral("0012345") +
                             QStringLiteral("0"));
    boleto.Cedente().Convenio = QStringLiteral("1A");
    EXPECT_THROW(Banco().MontarCodigoBarras(t), EVorqBoleto);
}

TEST_F(BradescoSICOOB, Ocorrencias)
{
    const struct {
        int codigo;
        TVorqTipoOcorrencia tipo;
        const char* descricao;
    } casos[] = {
        {2, toRetornoRegistroConfirmado, "02-Entrada Confirmada"},
        {3, toRetornoRegistroRecusado, "03-Entrada Rejeitada"},
        {16, toRetornoTituloPagoEmCheque, "16-Titulo Pago em Cheque - Vinculado"},
        {22, toRetornoTituloPagamentoCancelado, "22-Titulo com Pagamento Cancelado"},
        {34, toRetornoRetiradoDeCartorio, "34-Retirado de Cartório e Manutenção Carteira"},
        {35, toRetornoDesagendamentoDebitoAutomatico, "35-Desagendamento do débito automático"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(Banco().CodOcorrenciaToTipo(c.codigo), c.tipo) << c.codigo;
        EXPECT_EQ(Banco().TipoOCorrenciaToCod(c.tipo), QStringLiteral("%1").arg(c.codigo, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(Banco().TipoOcorrenciaToDescricao(c.tipo), QString::fromUtf8(c.descricao));
    }
    EXPECT_EQ(Banco().CodOcorrenciaToTipo(99), toRetornoRegistroRecusado);
    EXPECT_EQ(Banco().CodOcorrenciaToTipo(29), toRetornoOutrasOcorrencias);
    EXPECT_EQ(Banco().TipoOCorrenciaToCod(toRetornoBaixaSimples), QStringLiteral("02"));

    const struct {
        TVorqTipoOcorrencia tipo;
        int codigo;
        const char* texto;
    } motivos[] = {
        {toRetornoRegistroRecusado, 9, "Nosso numero duplicado"},
        {toRetornoRegistroRecusado, 2, "02-Codigo do registro detalhe invalido"},
        {toRetornoBaixaRejeitada, 77, "70-Transferencia para desconto nao permitido para a carteira"},
        {toRetornoBaixadoViaArquivo, 10, "10=Baixa comandada pelo cliente"},
        {toRetornoDebitoTarifas, 8, "08-Custas de protesto"},
        {toRetornoLiquidado, 0, "00 - Outros Motivos"},
        {toRetornoRegistroConfirmado, 123, "12 - Outros Motivos"},
    };
    for (const auto& m : motivos)
        EXPECT_EQ(Banco().CodMotivoRejeicaoToDescricao(m.tipo, m.codigo), QString::fromUtf8(m.texto)) << m.codigo;
}

TEST_F(BradescoSICOOB, Remessa400)
{
    TVorqTitulo& t = Titulo(QStringLiteral("1"));
    t.Mensagem = QStringList{QStringLiteral("primeira mensagem"), QStringLiteral("segunda"), QStringLiteral("terceira")};
    t.setDataProtesto(QDate(2025, 4, 20));
    t.Instrucao1 = QStringLiteral("02");
    t.ValorDescontoAntDia = 0.05;
    TVorqTitulo& t2 = Titulo(QStringLiteral("14"), 10);
    t2.Mensagem = QStringList{QStringLiteral("uma")};
    t2.OcorrenciaOriginal.Tipo = toRemessaOutrasOcorrencias;
    t2.EspecieDoc = QStringLiteral("XY");
    QStringList l;
    Banco().GerarRegistroHeader400(42, l);
    Banco().GerarRegistroTransacao400(t, l);
    Banco().GerarRegistroTransacao400(t2, l);
    Banco().GerarRegistroTrailler400(l);
    ASSERT_EQ(l.size(), 5);
    for (const QString& x : l)
        EXPECT_EQ(x.size(), 400);

    EXPECT_EQ(l[0], LinhaFixa(400)
                        .Em(1, QStringLiteral("01REMESSA01COBRANCA"))
                        .Em(27, QStringLiteral("0000000012345") + QStringLiteral("4567890"))
                        .Em(47, QStringLiteral("ZELMORA COMERCIO LTDA"))
                        .Em(77, QStringLiteral("756BANCOOB"))
                        .Em(95, QDate::currentDate().toString(QStringLiteral("ddMMyy")))
                        .Em(109, QStringLiteral("SX0000042"))
                        .Em(395, QStringLiteral("000001"))
                        .Texto());
    const QString detalhe = LinhaFixa(400)
                                .Em(1, QStringLiteral("1") + QString(19, QLatin1Char('0')) + QStringLiteral("0000012345") +
                                           QStringLiteral("4567890"))
                                .Em(38, QStringLiteral("CTRL-NF1"))
                                .Em(63, QStringLiteral("00000000") + QStringLiteral("24123000001") + QStringLiteral("8"))
                                .Em(83, QStringLiteral("00000000052N"))
                                .Em(109, QStringLiteral("01NF1"))
                                .Em(121, QStringLiteral("1004250000000015075") + QString(8, QLatin1Char('0')) +
                                             QStringLiteral("01N2003240610"))
                                .Em(161, QString(13, QLatin1Char('0')) + QStringLiteral("000000") + QString(39, QLatin1Char('0')))
                                .Em(219, QStringLiteral("0211444777000161"))
                                .Em(235, QStringLiteral("PADARIA SAO JOAO LTDA"))
                                .Em(275, QStringLiteral("RUA DAS FLORES 10 CENTRO CURITIBA PR"))
                                .Em(315, QStringLiteral("PRIMEIRA MEN80010000"))
                                .Em(336, QString(14, QLatin1Char('0')) + QStringLiteral("01"))
                                .Em(395, QStringLiteral("000002"))
                                .Texto();
    EXPECT_EQ(l[1].toStdString(), detalhe.toStdString());
    EXPECT_EQ(l[2], LinhaFixa(400)
                        .Em(1, QStringLiteral("2SEGUNDA"))
                        .Em(82, QStringLiteral("TERCEIRA"))
                        .Em(367, QStringLiteral("009") + QString(25, QLatin1Char('0')) + QStringLiteral("000003"))
                        .Texto());
    // One message line: no type-2 record; "31" without protest writes 9999; an unknown kind as it is.
    EXPECT_EQ(l[3].mid(70, 12), QStringLiteral("24123000014P"));
    EXPECT_EQ(l[3].mid(108, 2), QStringLiteral("31"));
    EXPECT_EQ(l[3].mid(147, 2), QStringLiteral("XY"));
    EXPECT_EQ(l[3].mid(156, 4), QStringLiteral("9999"));
    EXPECT_EQ(l[3].right(6), QStringLiteral("000004"));
    EXPECT_EQ(l[4], LinhaFixa(400).Em(1, QStringLiteral("9")).Em(395, QStringLiteral("000005")).Texto());

    t.setDataProtesto(t.Vencimento().addDays(100));
    EXPECT_THROW(Banco().GerarRegistroTransacao400(t, l), EVorqBoleto);
    EXPECT_EQ(l.size(), 5);
}


TEST_F(BradescoSICOOB, Retorno400)
{
    QByteArray dados = teste_cnab::Juntar({Header400(), Detalhe400(QStringLiteral("06"), QStringLiteral("0000000000"), 2),
                                           Detalhe400(QStringLiteral("03"), QStringLiteral("0900000044"), 3),
                                           Detalhe400(QStringLiteral("19"), QStringLiteral("0000000000"), 4, QStringLiteral("X")),
                                           Detalhe400(QStringLiteral("11"), QStringLiteral("0000000000"), 5),
                                           LinhaFixa(400).Em(1, QStringLiteral("9")).Em(395, QStringLiteral("000006")).Texto()});
    teste_cnab::LerRetorno(boleto, dados);

    EXPECT_EQ(boleto.DataArquivo, QDate(2025, 3, 25));
    EXPECT_EQ(boleto.NumeroArquivo, 23456); // the file number shares positions with the account
    EXPECT_EQ(boleto.Cedente().ContaDigito, QStringLiteral("6"));
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 4);
    const TVorqTitulo& t = boleto.ListadeBoletos()[0];
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("000001"));
    EXPECT_EQ(t.Carteira(), QStringLiteral("09"));
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(t.NumeroDocumento.trimmed(), QStringLiteral("NF1"));
    EXPECT_EQ(t.Vencimento(), QDate(2025, 4, 10));
    EXPECT_DOUBLE_EQ(t.ValorDocumento, 150.75);
    EXPECT_DOUBLE_EQ(t.ValorRecebido, 150.75);
    EXPECT_DOUBLE_EQ(t.ValorOutrasDespesas, 0.40);
    EXPECT_DOUBLE_EQ(t.ValorMoraJuros, 0.30);
    EXPECT_EQ(t.DataCredito, QDate(2025, 3, 26));
    // Liquidation has no reason table: its reason 00 reads as "other".
    EXPECT_EQ(t.MotivoRejeicaoComando, QStringList{QStringLiteral("00")});
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("00 - Outros Motivos")});
    EXPECT_EQ(boleto.ListadeBoletos()[1].MotivoRejeicaoComando, (QStringList{"09", "44"}));
    EXPECT_EQ(boleto.ListadeBoletos()[1].DescricaoMotivoRejeicaoComando,
              (QStringList{"Nosso numero duplicado", "Agencia cedente nao prevista"}));
    EXPECT_EQ(boleto.ListadeBoletos()[2].DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("D - Desprezado")});
    EXPECT_EQ(boleto.ListadeBoletos()[3].DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("Sem Motivo")});
}

TEST_F(BradescoSICOOB, Retorno400Recusas)
{
    boleto.LayoutRemessa = c400;
    const QString trailer = LinhaFixa(400).Em(1, QStringLiteral("9")).Texto();
    EXPECT_EQ(Mensagem([&] { Banco().LerRetorno400({Header400(QStringLiteral("237")), trailer}); }),
              QStringLiteral("ret.txtnão é um arquivo de retorno do Bradesco"));
    boleto.Cedente().setConta(QStringLiteral("99"));
    EXPECT_EQ(Mensagem([&] { Banco().LerRetorno400({Header400(), Detalhe400(QStringLiteral("06"), QString(10, QLatin1Char('0')), 2), trailer}); }),
              QStringLiteral("Agencia\\Conta do arquivo inválido"));
    boleto.Cedente().setConta(QStringLiteral("12345"));
    boleto.Cedente().setCNPJCPF(QStringLiteral("11444777000161"));
    EXPECT_EQ(Mensagem([&] { Banco().LerRetorno400({Header400(), Detalhe400(QStringLiteral("06"), QString(10, QLatin1Char('0')), 2), trailer}); }),
              QStringLiteral("CNPJ\\CPF do arquivo inválido"));
    // A company whose CNPJ has letters never takes the return of the company of its digits.
    boleto.Cedente().setCNPJCPF(QStringLiteral("12.ABC.345/01DE-35"));
    const QString dosDigitos =
        Detalhe400(QStringLiteral("06"), QString(10, QLatin1Char('0')), 2).replace(3, 14, QStringLiteral("00000123450160"));
    EXPECT_EQ(Mensagem([&] { Banco().LerRetorno400({Header400(), dosDigitos, trailer}); }),
              QStringLiteral("CNPJ\\CPF do arquivo inválido"));
    boleto.Cedente().setCNPJCPF(QStringLiteral("11222333000181"));
    const QString m = Mensagem([&] { Banco().LerRetorno400({Header400(), Detalhe400(QStringLiteral("0X"), QString(10, QLatin1Char('0')), 2), trailer}); });
    EXPECT_TRUE(m.startsWith(QStringLiteral("Linha 2"))) << m.toStdString();
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);
}

} // namespace bradesco_sicoob_layout
