// HSBC returns (hand-made at the manual's positions) read into titles through the slip
// component's reader: the registered and unregistered CNAB 400 files, the CNAB 240 file, and the
// refusals of another bank, another beneficiary and bad lines.
#include <gtest/gtest.h>


#include "bank_slips/cnab/registro_cnab.h"
#include "bank_slips/vorq_banco_class.h"
#include "bank_slips/vorq_boleto.h"
#include "boleto_teste.h"
#include "linha_fixa.h"
#include "retornos_fixture.h"

using namespace vorq;
using teste_cnab::LinhaFixa;

namespace hsbc_retorno {

using namespace teste_cnab::retornos::hsbc;

QString Mensagem(const std::function<void()>& f)
{
    return teste_cnab::MensagemDaRecusa(f, QStringLiteral("(nenhum erro)"));
}



struct HSBCRetorno : ::testing::Test {
    TVorqBoleto boleto;

    void SetUp() override
    {
        boleto.Banco().setTipoCobranca(cobHSBC);
        TVorqCedente& c = boleto.Cedente();
        c.CodigoCedente = QStringLiteral("1234567");
        c.setAgencia(QStringLiteral("1234"));
        c.setConta(QStringLiteral("12345"));
        c.ContaDigito = QStringLiteral("6");
        c.setCNPJCPF(QStringLiteral("11222333000181"));
        boleto.NomeArqRetorno = QStringLiteral("ret.txt");
    }
    TVorqBancoClass& Banco() { return boleto.Banco().BancoClass(); }

    // A hand-made return, its records numbered and counted as the bank's are.
    void Ler(const QStringList& linhas)
    {
        teste_cnab::LerRetorno(boleto, teste_cnab::Juntar(teste_cnab::Controlados(linhas)));
    }
};

TEST_F(HSBCRetorno, Cnab400Registrada)
{
    Detalhe protesto;
    protesto.ocorrencia = QStringLiteral("19");
    protesto.motivoProtesto = QStringLiteral("A");
    Detalhe emSer;
    emSer.ocorrencia = QStringLiteral("11");
    emSer.motivos = QStringLiteral("  48      ");
    Detalhe baixado;
    baixado.ocorrencia = QStringLiteral("10");
    baixado.motivos = QStringLiteral("0014000000");
    Ler({Header400(), Detalhe400({}, 2), Detalhe400(protesto, 3), Detalhe400(emSer, 4), Detalhe400(baixado, 5), Trailer400(6)});

    EXPECT_EQ(boleto.NumeroArquivo, 42);
    EXPECT_EQ(boleto.DataArquivo, QDate(2025, 3, 25));
    EXPECT_EQ(boleto.DataCreditoLanc, QDate(2025, 3, 26));
    EXPECT_EQ(boleto.Cedente().Nome, QStringLiteral("ZELMORA COMERCIO LTDA"));
    EXPECT_EQ(boleto.Cedente().ContaDigito, QStringLiteral("6 "));
    EXPECT_EQ(boleto.Cedente().CNPJCPF(), QStringLiteral("11.222.333/0001-81")); // not in the file: kept
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 4);

    const TVorqTitulo& t = boleto.ListadeBoletos()[0];
    EXPECT_EQ(t.SeuNumero.trimmed(), QStringLiteral("CTRL-NF1"));
    EXPECT_EQ(t.NumeroDocumento.trimmed(), QStringLiteral("NF1"));
    EXPECT_EQ(t.Carteira(), QStringLiteral("001"));
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("0000045001237"));
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(t.DataOcorrencia, QDate(2025, 3, 24));
    EXPECT_EQ(t.Vencimento(), QDate(2025, 4, 10));
    EXPECT_DOUBLE_EQ(t.ValorDocumento, 150.75);
    EXPECT_DOUBLE_EQ(t.ValorRecebido, 150.75);
    EXPECT_DOUBLE_EQ(t.ValorDespesaCobranca, 2.50);
    EXPECT_DOUBLE_EQ(t.ValorAbatimento, 1.00);
    EXPECT_DOUBLE_EQ(t.ValorDesconto, 0.50);
    EXPECT_DOUBLE_EQ(t.ValorMoraJuros, 0.30);
    EXPECT_FALSE(t.DataCredito.isValid());
    EXPECT_EQ(t.MotivoRejeicaoComando, QStringList{QStringLiteral("00")});
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("00-Titulo pago com dinheiro")});

    EXPECT_EQ(boleto.ListadeBoletos()[1].MotivoRejeicaoComando, QStringList{QStringLiteral("A")});
    EXPECT_EQ(boleto.ListadeBoletos()[1].DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("A - Aceito")});
    EXPECT_EQ(boleto.ListadeBoletos()[2].MotivoRejeicaoComando, (QStringList{"00", "48"}));
    EXPECT_EQ(boleto.ListadeBoletos()[2].DescricaoMotivoRejeicaoComando, (QStringList{"Sem Motivo", "48 - Outros Motivos"}));
    EXPECT_EQ(boleto.ListadeBoletos()[3].MotivoRejeicaoComando, (QStringList{"00", "14"}));
    EXPECT_EQ(boleto.ListadeBoletos()[3].DescricaoMotivoRejeicaoComando,
              (QStringList{"00-Baixado conforme instrucoes na agencia", "14-Titulo protestado"}));
}

TEST_F(HSBCRetorno, Cnab400SemRegistro)
{
    Ler({Header400(QStringLiteral("COBRANCA CNR")), Detalhe400({}, 2), Trailer400(3)});
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
    const TVorqTitulo& t = boleto.ListadeBoletos()[0];
    EXPECT_EQ(t.SeuNumero, QStringLiteral("NF1   "));
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("0000009876543"));
    EXPECT_EQ(t.DataCredito, QDate(2025, 3, 27));
    EXPECT_FALSE(boleto.DataCreditoLanc.isValid());
}

TEST_F(HSBCRetorno, Cnab400Recusas)
{
    Banco();
    boleto.LayoutRemessa = c400;
    EXPECT_EQ(Mensagem([&] { Banco().LerRetorno400({Header400(QStringLiteral("COBRANCA"), QStringLiteral("341")), Trailer400(2)}); }),
              QStringLiteral("ret.txtnão é um arquivo de retorno do HSBC"));
    Detalhe cnpj;
    cnpj.inscricao = QStringLiteral("14");
    boleto.Cedente().setCNPJCPF(QStringLiteral("11444777000161"));
    EXPECT_EQ(Mensagem([&] { Banco().LerRetorno400({Header400(), Detalhe400(cnpj, 2), Trailer400(3)}); }),
              QStringLiteral("CNPJ\\CPF do arquivo inválido"));
    boleto.Cedente().setCNPJCPF(QStringLiteral("11222333000181"));
    boleto.Cedente().CodigoCedente = QStringLiteral("765");
    EXPECT_EQ(Mensagem([&] { Banco().LerRetorno400({Header400(), Detalhe400({}, 2), Trailer400(3)}); }),
              QStringLiteral("Cedente do arquivo inválido\r\rInformado = 765\rEsperado = 00001234567"));
    boleto.Cedente().CodigoCedente = QStringLiteral("1234567");
    boleto.Cedente().setAgencia(QStringLiteral("4321"));
    EXPECT_EQ(Mensagem([&] { Banco().LerRetorno400({Header400(), Detalhe400({}, 2), Trailer400(3)}); }),
              QStringLiteral("Agencia do arquivo inválido\r\rInformado = 4321\rEsperado = 1234"));
    boleto.Cedente().setAgencia(QStringLiteral("1234"));
    boleto.Cedente().setConta(QStringLiteral("999"));
    EXPECT_EQ(Mensagem([&] { Banco().LerRetorno400({Header400(), Detalhe400({}, 2), Trailer400(3)}); }),
              QStringLiteral("Conta do arquivo inválido\r\rInformado = 999\rEsperado = 12345"));
    boleto.Cedente().setConta(QStringLiteral("12345"));

    // A bad occurrence or reason is named with its line, and the list stays as it was.
    Detalhe ruim;
    ruim.motivos = QStringLiteral("00X1000000");
    const QString m = Mensagem([&] { Banco().LerRetorno400({Header400(), Detalhe400({}, 2), Detalhe400(ruim, 3), Trailer400(4)}); });
    EXPECT_TRUE(m.startsWith(QStringLiteral("Linha 3"))) << m.toStdString();
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);
}

TEST_F(HSBCRetorno, Cnab240)
{
    boleto.Cedente().CodigoCedente = QStringLiteral("123456");
    Ler({Header240(), Lote240(), T240(QStringLiteral("06"), QStringLiteral("NF1"), QString(), 1), U240(2),
         T240(QStringLiteral("03"), QString(15, QLatin1Char('0')), QStringLiteral("0948"), 3), LinhaFixa(240).Em(1, QStringLiteral("39900015")).Texto(),
         LinhaFixa(240).Em(1, QStringLiteral("39999999")).Texto()});
    EXPECT_EQ(boleto.NumeroArquivo, 42);
    EXPECT_EQ(boleto.DataArquivo, QDate(2025, 3, 25));
    EXPECT_EQ(boleto.DataCreditoLanc, QDate(2025, 3, 26));
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 2);
    const TVorqTitulo& t = boleto.ListadeBoletos()[0];
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(t.SeuNumero, QStringLiteral("NF1"));
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("0000009876543"));
    EXPECT_EQ(t.Carteira(), QStringLiteral("002"));
    EXPECT_EQ(t.Liquidacao.Banco, 399);
    EXPECT_EQ(t.Liquidacao.Agencia, QStringLiteral("01234"));
    EXPECT_DOUBLE_EQ(t.ValorDocumento, 150.75);
    EXPECT_DOUBLE_EQ(t.ValorPago, 151.05);
    EXPECT_DOUBLE_EQ(t.ValorRecebido, 148.55);
    EXPECT_DOUBLE_EQ(t.ValorDesconto, 0.20);
    EXPECT_EQ(t.DataOcorrencia, QDate(2025, 3, 24));
    EXPECT_FALSE(t.DataCredito.isValid());

    const TVorqTitulo& r = boleto.ListadeBoletos()[1];
    EXPECT_EQ(r.SeuNumero, QStringLiteral("0000009876543")); // zeros: the nosso número stands in
    EXPECT_EQ(r.NumeroDocumento, QStringLiteral("0000009876543"));
    EXPECT_EQ(r.OcorrenciaOriginal.Tipo, toRetornoRegistroRecusado);
    EXPECT_EQ(r.MotivoRejeicaoComando, (QStringList{"09", "48"}));
    EXPECT_EQ(r.DescricaoMotivoRejeicaoComando, (QStringList{"09 - Outros Motivos", "48 - Outros Motivos"}));
}

TEST_F(HSBCRetorno, Cnab240Recusas)
{
    boleto.LayoutRemessa = c240;
    EXPECT_EQ(Mensagem([&] { Banco().LerRetorno240({Header240(QStringLiteral("237")), Lote240()}); }),
              QStringLiteral("ret.txtnão é um arquivo de retorno do HSBC"));
    // The account of the file is checked against the beneficiary code.
    EXPECT_EQ(Mensagem([&] { Banco().LerRetorno240({Header240(), Lote240(), Lote240()}); }),
              QStringLiteral("Agencia\\Conta do arquivo inválido"));
    boleto.Cedente().CodigoCedente = QStringLiteral("123456");
    boleto.Cedente().setCNPJCPF(QStringLiteral("11444777000161"));
    EXPECT_EQ(Mensagem([&] { Banco().LerRetorno240({Header240(), Lote240(), Lote240()}); }),
              QStringLiteral("CNPJ\\CPF do arquivo inválido"));
    boleto.LeCedenteRetorno = true;
    Banco().LerRetorno240({Header240(), Lote240(), T240(QStringLiteral("02"), QStringLiteral("X"), QString(), 1), Lote240()});
    EXPECT_EQ(boleto.Cedente().CNPJCPF(), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(boleto.Cedente().CodigoCedente, QStringLiteral("123456"));
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 1);
    const QString m = Mensagem([&] {
        Banco().LerRetorno240({Header240(), Lote240(), T240(QStringLiteral("02"), QStringLiteral("X"), QStringLiteral("1A"), 1), Lote240()});
    });
    EXPECT_TRUE(m.startsWith(QStringLiteral("Linha 3"))) << m.toStdString();
}

} // namespace hsbc_retorno
