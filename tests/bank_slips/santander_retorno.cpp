// Santander returns (hand-made at the manual's positions) read into titles, through the slip
// component's reader; refusals of another bank's file, of another beneficiary and of bad lines.
#include "santander_fixture.h"

#include "bank_slips/cnab/registro_cnab.h"
#include "boleto_teste.h"

using namespace vorq;
using namespace teste_santander;

namespace santander_retorno {

using SantanderRetorno = Santander;

QString Mensagem(const std::function<void()>& f)
{
    return teste_cnab::MensagemDaRecusa(f, QStringLiteral("(nenhum erro)"));
}

TEST_F(SantanderRetorno, Cnab400ViraTitulos)
{
    DetalheSantander400 pago;
    DetalheSantander400 recusado;
    recusado.nosso = QStringLiteral("00000027");
    recusado.ocorrencia = QStringLiteral("03");
    recusado.motivos = QStringLiteral("001013   ");
    recusado.especie = QStringLiteral("05");
    LerArquivo({Header400Retorno(), Detalhe400Retorno(pago, 2), Detalhe400Retorno(recusado, 3), Trailer400Retorno(4)});

    ASSERT_EQ(boleto.ListadeBoletos().Count(), 2);
    EXPECT_EQ(boleto.DataArquivo, QDate(2025, 3, 25));
    EXPECT_EQ(boleto.DataCreditoLanc, QDate(2025, 3, 25));
    EXPECT_EQ(boleto.Cedente().Nome, QStringLiteral("ZELMORA COMERCIO LTDA"));
    EXPECT_EQ(boleto.Cedente().ContaDigito, QStringLiteral("7"));
    const TVorqTitulo& t = boleto.ListadeBoletos()[0];
    // the title's number without its check digit (9): the number the slip and the remittance carry
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("000000000001"));
    EXPECT_EQ(t.Carteira(), QStringLiteral("005"));
    EXPECT_EQ(t.SeuNumero.trimmed(), QStringLiteral("CTRL-NF1"));
    EXPECT_EQ(t.NumeroDocumento.trimmed(), QStringLiteral("NF1"));
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(t.DataOcorrencia, QDate(2025, 3, 24));
    EXPECT_EQ(t.Vencimento(), QDate(2025, 4, 10));
    EXPECT_DOUBLE_EQ(t.ValorDocumento, 150.75);
    EXPECT_DOUBLE_EQ(t.ValorRecebido, 150.75);
    EXPECT_DOUBLE_EQ(t.ValorDespesaCobranca, 2.50);
    EXPECT_DOUBLE_EQ(t.ValorOutrasDespesas, 0.40);
    EXPECT_DOUBLE_EQ(t.ValorMoraJuros, 1.50); // interest plus fine
    EXPECT_EQ(t.EspecieDoc, QStringLiteral("DM"));
    EXPECT_EQ(t.Aceite, atNao);
    EXPECT_EQ(t.DataCredito, QDate(2025, 3, 26));
    EXPECT_EQ(t.Sacado.NomeSacado.trimmed(), QStringLiteral("PADARIA SAO JOAO"));
    EXPECT_TRUE(t.MotivoRejeicaoComando.isEmpty());

    const TVorqTitulo& r = boleto.ListadeBoletos()[1];
    EXPECT_EQ(r.OcorrenciaOriginal.Tipo, toRetornoRegistroRecusado);
    EXPECT_EQ(r.EspecieDoc, QStringLiteral("RC"));
    EXPECT_EQ(r.MotivoRejeicaoComando, (QStringList{"001", "013"}));
    EXPECT_EQ(r.DescricaoMotivoRejeicaoComando,
              (QStringList{"001-NOSSO NUMERO NAO NUMERICO", "013-VALOR DO TITULO NAO NUMERICO"}));
}

TEST_F(SantanderRetorno, Cnab400DoBanco353)
{
    boleto.LeCedenteRetorno = false;
    boleto.LayoutRemessa = c400;
    Banco().LerRetorno400({Header400Retorno(QStringLiteral("353")), Detalhe400Retorno({}, 2), Trailer400Retorno(3)});
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 1);
}

TEST_F(SantanderRetorno, Cnab400RecusasSemMudarNada)
{
    boleto.NomeArqRetorno = QStringLiteral("ret.txt");
    boleto.LayoutRemessa = c400;
    Titulo(QStringLiteral("ANTES"), QStringLiteral("9"), 1);
    EXPECT_EQ(Mensagem([&] { Banco().LerRetorno400({Header400Retorno(QStringLiteral("237")), Trailer400Retorno(2)}); }),
              QStringLiteral("ret.txtnão é um arquivo de retorno do Santander"));

    boleto.Cedente().setCNPJCPF(QStringLiteral("11444777000161"));
    const QStringList arquivo{Header400Retorno(), Detalhe400Retorno({}, 2), Trailer400Retorno(3)};
    EXPECT_EQ(Mensagem([&] { Banco().LerRetorno400(arquivo); }), QStringLiteral("CNPJ\\CPF do arquivo inválido"));
    boleto.Cedente().setCNPJCPF(QStringLiteral("11222333000181"));
    boleto.Cedente().setConta(QStringLiteral("1300457"));
    EXPECT_EQ(Mensagem([&] { Banco().LerRetorno400(arquivo); }), QStringLiteral("Agencia\\Conta do arquivo inválido"));
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
    EXPECT_EQ(boleto.ListadeBoletos()[0].NumeroDocumento, QStringLiteral("ANTES"));

    // With LeCedenteRetorno the file's beneficiary replaces ours, unless its document is invalid.
    boleto.LeCedenteRetorno = true;
    QString invalido = arquivo[1];
    invalido.replace(3, 14, QStringLiteral("11222333000199"));
    EXPECT_THROW(Banco().LerRetorno400({arquivo[0], invalido, arquivo[2]}), EVorqBoleto);
    EXPECT_EQ(boleto.Cedente().Nome, QStringLiteral("Zelmora Comercio Ltda"));
    EXPECT_EQ(boleto.Cedente().Conta(), QStringLiteral("00001300457"));
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 1);
    Banco().LerRetorno400(arquivo);
    EXPECT_EQ(boleto.Cedente().Conta(), QStringLiteral("00001300456"));
}

TEST_F(SantanderRetorno, LinhaRuimNomeadaSemMudarALista)
{
    boleto.LayoutRemessa = c400;
    Titulo(QStringLiteral("ANTES"), QStringLiteral("9"), 1);
    QString ruim = Detalhe400Retorno({}, 3);
    ruim.replace(152, 3, QStringLiteral("1X3"));
    const QString msg = Mensagem([&] {
        Banco().LerRetorno400({Header400Retorno(), Detalhe400Retorno({}, 2), ruim, Trailer400Retorno(4)});
    });
    EXPECT_TRUE(msg.contains(QStringLiteral("3"))) << msg.toStdString();
    EXPECT_NE(msg, QStringLiteral("(nenhum erro)"));
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
    EXPECT_EQ(boleto.ListadeBoletos()[0].NumeroDocumento, QStringLiteral("ANTES"));

    EXPECT_NE(Mensagem([&] { Banco().LerRetorno400({Header400Retorno(), Detalhe400Retorno({}, 2).left(200), Trailer400Retorno(3)}); }),
              QStringLiteral("(nenhum erro)"));
}

TEST_F(SantanderRetorno, Cnab240ViraTitulos)
{
    SegmentoT240 pago;
    SegmentoT240 recusado;
    recusado.ocorrencia = QStringLiteral("03");
    recusado.nosso = QStringLiteral("1234567890123");
    recusado.motivos = QStringLiteral("0113  00  ");
    SegmentoT240 zerado;
    zerado.ocorrencia = QStringLiteral("25");
    zerado.seuNumero.clear();
    LerArquivo({Header240Retorno(), LinhaFixa(240).Em(1, QStringLiteral("03300011T01")).Texto(), T240(pago, 1),
                U240(160.00, 2), T240(recusado, 3), U240(0, 4), T240(zerado, 5),
                LinhaFixa(240).Em(1, QStringLiteral("03300015")).Texto(), LinhaFixa(240).Em(1, QStringLiteral("03399999")).Texto()});

    EXPECT_EQ(boleto.LayoutRemessa, c240);
    EXPECT_EQ(boleto.DataArquivo, QDate(2025, 3, 25));
    EXPECT_EQ(boleto.NumeroArquivo, 42);
    EXPECT_EQ(boleto.Cedente().CodigoCedente, QStringLiteral("001234567"));
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 3);
    const TVorqTitulo& t = boleto.ListadeBoletos()[0];
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("000000000001")); // without its check digit 9
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(t.NumeroDocumento.trimmed(), QStringLiteral("NF1"));
    EXPECT_EQ(t.Sacado.Pessoa, pJuridica);
    EXPECT_EQ(t.Sacado.CNPJCPF, QStringLiteral("011444777000161"));
    EXPECT_DOUBLE_EQ(t.ValorRecebido, 160.00);
    EXPECT_DOUBLE_EQ(t.ValorDocumento, 160.00); // the paid value above the title's raises it
    EXPECT_DOUBLE_EQ(t.ValorMoraJuros, 0.30);
    EXPECT_DOUBLE_EQ(t.ValorDespesaCobranca, 2.50);
    EXPECT_EQ(t.DataOcorrencia, QDate(2025, 3, 24));
    EXPECT_EQ(t.DataCredito, QDate(2025, 3, 26));

    const TVorqTitulo& r = boleto.ListadeBoletos()[1];
    EXPECT_EQ(r.NossoNumero(), QStringLiteral("123456789012"));
    EXPECT_EQ(r.OcorrenciaOriginal.Tipo, toRetornoRegistroRecusado);
    EXPECT_EQ(r.MotivoRejeicaoComando, (QStringList{"01", "13"}));
    EXPECT_EQ(r.DescricaoMotivoRejeicaoComando,
              (QStringList{"001-NOSSO NUMERO NAO NUMERICO", "013-VALOR DO TITULO NAO NUMERICO"}));
    EXPECT_DOUBLE_EQ(r.ValorDocumento, 150.75);
    EXPECT_EQ(boleto.ListadeBoletos()[2].OcorrenciaOriginal.Tipo, toRetornoBaixaPorProtesto);

    // The read leaves the size the remittance writes: 12 digits.
    EXPECT_EQ(boleto.Banco().TamanhoMaximoNossoNum(), 12);
}

TEST_F(SantanderRetorno, Cnab240Recusas)
{
    boleto.NomeArqRetorno = QStringLiteral("ret.txt");
    EXPECT_EQ(Mensagem([&] { Banco().LerRetorno240({Header240Retorno(QStringLiteral("341")), Header240Retorno()}); }),
              QStringLiteral("ret.txtnão é um arquivo de retorno do banco\r\nSantander"));
    boleto.Cedente().setAgencia(QStringLiteral("4321"));
    EXPECT_EQ(Mensagem([&] { Banco().LerRetorno240({Header240Retorno(), Header240Retorno()}); }),
              QStringLiteral("Agencia\\Conta do arquivo inválido"));
    // Fewer than three lines: no titles.
    boleto.Cedente().setAgencia(QStringLiteral("1234"));
    Banco().LerRetorno240({Header240Retorno(), Header240Retorno()});
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);
    // A U segment before any T is passed over; a short T is named.
    Banco().LerRetorno240({Header240Retorno(), U240(1, 1), Header240Retorno()});
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);
    const QString msg = Mensagem([&] { Banco().LerRetorno240({Header240Retorno(), T240({}, 1).left(100), Header240Retorno()}); });
    EXPECT_TRUE(msg.startsWith(QStringLiteral("Linha 2"))) << msg.toStdString();
}

} // namespace santander_retorno
