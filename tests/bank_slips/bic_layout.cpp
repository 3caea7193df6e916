// Bic (through Bradesco's 237): check digits, printed fields, the bar code checked by the
// independent validator, the code tables and the CNAB 400 remittance built by hand from the
// position tables.
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include "bank_slips/banks/bic/vorq_banco_bic.h"
#include "bank_slips/vorq_boleto.h"
#include "bank_slips/vorq_titulo.h"
#include "boleto_teste.h"
#include "cnab_fixture_bradesco.h"
#include "validador_boleto.h"

using namespace vorq;
using teste_cnab::LinhaFixa;

namespace {

struct BoletoBic : teste_cnab::BoletoTeste {
    BoletoBic() : BoletoTeste(cobBicBanco)
    {
        TVorqCedente& c = boleto.Cedente();
        c.setAgencia(QStringLiteral("1234"));
        c.AgenciaDigito = QStringLiteral("5");
        c.setConta(QStringLiteral("12345"));
        c.ContaDigito = QStringLiteral("6");
        c.CodigoCedente = QStringLiteral("123");
        c.Modalidade = QStringLiteral("019");
        c.CodigoTransmissao = QStringLiteral("1234567890");
    }

    TVorqBancoBic& Banco() { return dynamic_cast<TVorqBancoBic&>(boleto.Banco().BancoClass()); }

    TVorqTitulo& Titulo(const QString& nosso, const QString& carteira = QStringLiteral("9"), double valor = 150.75)
    {
        TVorqTitulo& t = boleto.CriarTituloNaLista();
        t.setCarteira(carteira);
        t.setNossoNumero(nosso);
        teste_cnab::PreencherTitulo(t, valor);
        t.SeuNumero = QStringLiteral("ctrl-1");
        t.Sacado.NomeSacado = QStringLiteral("Padaria Sao Joao");
        t.Sacado.Complemento.clear();
        return t;
    }

    QStringList Remessa(int numero = 42)
    {
        return teste_cnab::LinhasRemessa400(boleto, numero);
    }
};

QString Mensagem(const std::function<void()>& f)
{
    return teste_cnab::MensagemDoErro(f, QStringLiteral("<nenhum erro>"));
}

TEST(BicLayout, ConstructorDigitsAndPrintedFields)
{
    BoletoBic b;
    EXPECT_EQ(b.Banco().Numero(), 237);
    EXPECT_EQ(b.Banco().Digito(), 2);
    EXPECT_EQ(b.Banco().Nome(), QStringLiteral("Bradesco"));
    TVorqTitulo& t = b.Titulo(QStringLiteral("123"));
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("000123"));
    EXPECT_EQ(t.Carteira(), QStringLiteral("09"));
    // Modulo 11, weights 2 to 7, over 09 + 19 + 123 + 000123.
    EXPECT_EQ(b.boleto.Banco().MontarCampoNossoNumero(t), QStringLiteral("09/19123000123-8"));
    EXPECT_EQ(b.boleto.Banco().MontarCampoCodigoCedente(t), QStringLiteral("1234-5/0012345-6"));
    t.setNossoNumero(QStringLiteral("7")); // remainder 1
    EXPECT_EQ(b.Banco().CalcularDigitoVerificador(t), QStringLiteral("P"));
    // File digit: weights 2 to 9 over 019 + the number.
    const std::pair<const char*, const char*> arquivo[] = {{"123", "2"}, {"4", "0"}, {"3", "1"}};
    for (const auto& [nosso, digito] : arquivo) {
        t.setNossoNumero(QString::fromLatin1(nosso));
        EXPECT_EQ(b.Banco().CalcularDigitoVerificadorArquivo(t), QString::fromLatin1(digito)) << nosso;
    }
}

TEST(BicLayout, BarCodeAcceptedByTheValidator)
{
    BoletoBic b;
    TVorqTitulo& t = b.Titulo(QStringLiteral("123"));
    const QString codigo = b.boleto.Banco().MontarCodigoBarras(t);
    EXPECT_EQ(codigo, QStringLiteral("23797104700000150751234091912300012300123450"));
    EXPECT_EQ(teste_cnab::ValidarLinhaDigitavel(b.boleto.Banco().MontarLinhaDigitavel(codigo, t).toStdString()),
              codigo.toStdString());
    // A four-digit beneficiary code does not fit the free field.
    b.boleto.Cedente().CodigoCedente = QStringLiteral("1234");
    EXPECT_NE(Mensagem([&] { b.boleto.Banco().MontarCodigoBarras(t); }), QStringLiteral("<nenhum erro>"));
}

TEST(BicCodigos, OccurrenceTable)
{
    BoletoBic b;
    TVorqBancoBic& bc = b.Banco();
    struct Caso {
        int codigo;
        TVorqTipoOcorrencia tipo;
        const char* texto;
    };
    const Caso casos[] = {
        {2, toRetornoRegistroConfirmado, "02-Entrada Confirmada"},
        {3, toRetornoRegistroRecusado, "03-Entrada Rejeitada"},
        {6, toRetornoLiquidado, "06-Liquidação normal"},
        {9, toRetornoBaixadoViaArquivo, "09-Baixado Automaticamente via Arquivo"},
        {10, toRetornoBaixadoInstAgencia, "10-Baixado conforme instruções da Agência"},
        {11, toRetornoTituloEmSer, "11-Em Ser - Arquivo de Títulos pendentes"},
        {12, toRetornoAbatimentoConcedido, "12-Abatimento Concedido"},
        {13, toRetornoAbatimentoCancelado, "13-Abatimento Cancelado"},
        {14, toRetornoVencimentoAlterado, "14-Vencimento Alterado"},
        {15, toRetornoLiquidadoEmCartorio, "15-Liquidação em Cartório"},
        {16, toRetornoTituloPagoEmCheque, "16-Titulo Pago em Cheque - Vinculado"},
        {17, toRetornoLiquidadoAposBaixaOuNaoRegistro, "17-Liquidação após baixa ou Título não registrado"},
        {18, toRetornoAcertoDepositaria, "18-Acerto de Depositária"},
        {19, toRetornoRecebimentoInstrucaoProtestar, "19-Confirmação Recebimento Instrução de Protesto"},
        {20, toRetornoRecebimentoInstrucaoSustarProtesto, "20-Confirmação Recebimento Instrução Sustação de Protesto"},
        {21, toRetornoAcertoControleParticipante, "21-Acerto do Controle do Participante"},
        {22, toRetornoTituloPagamentoCancelado, "22-Titulo com Pagamento Cancelado"},
        {23, toRetornoEncaminhadoACartorio, "23-Entrada do Título em Cartório"},
        {24, toRetornoEntradaRejeitaCEPIrregular, "24-Entrada rejeitada por CEP Irregular"},
        {27, toRetornoBaixaRejeitada, "27-Baixa Rejeitada"},
        {28, toRetornoDebitoTarifas, "28-Débito de tarifas/custas"},
        {29, toRetornoOcorrenciasDoSacado, "29-Ocorrências do Sacado"},
        {30, toRetornoAlteracaoOutrosDadosRejeitada, "30-Alteração de Outros Dados Rejeitados"},
        {32, toRetornoComandoRecusado, "32-Instrução Rejeitada"},
        {33, toRetornoRecebimentoInstrucaoAlterarDados, "33-Confirmação Pedido Alteração Outros Dados"},
        {34, toRetornoRetiradoDeCartorio, "34-Retirado de Cartório e Manutenção Carteira"},
        {35, toRetornoDesagendamentoDebitoAutomatico, "35-Desagendamento do débito automático"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(bc.CodOcorrenciaToTipo(c.codigo), c.tipo) << c.codigo;
        EXPECT_EQ(bc.TipoOCorrenciaToCod(c.tipo), QStringLiteral("%1").arg(c.codigo, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(bc.TipoOcorrenciaToDescricao(c.tipo), QString::fromUtf8(c.texto)) << c.codigo;
    }
    EXPECT_EQ(bc.CodOcorrenciaToTipo(99), toRetornoRegistroRecusado);
    for (int codigo : {1, 40, 55, 98})
        EXPECT_EQ(bc.CodOcorrenciaToTipo(codigo), toRetornoOutrasOcorrencias) << codigo;
    EXPECT_EQ(bc.TipoOCorrenciaToCod(toRetornoProtestado), QStringLiteral("01"));
    EXPECT_EQ(bc.TipoOcorrenciaToDescricao(toRetornoProtestado), QString());
}

TEST(BicCodigos, RejectionReasons)
{
    BoletoBic b;
    TVorqBancoBic& bc = b.Banco();
    struct Caso {
        TVorqTipoOcorrencia tipo;
        int motivo;
        const char* texto;
    };
    const Caso casos[] = {
        {toRetornoAlteracaoOutrosDadosRejeitada, 1, "01-Código do Banco inválido"},
        {toRetornoAlteracaoOutrosDadosRejeitada, 16, "16-Data de vencimento inválido"},
        {toRetornoAlteracaoOutrosDadosRejeitada, 85, "85-Título com Pagamento Vinculado."},
        {toRetornoAlteracaoOutrosDadosRejeitada, 88, "88-E-mail Sacado não lido no prazo 5 dias"},
        {toRetornoAlteracaoOutrosDadosRejeitada, 91, "91-E-mail sacado não recebido"},
        {toRetornoBaixadoInstAgencia, 0, "00-Baixado conforme instrucoes na agencia"},
        {toRetornoBaixadoInstAgencia, 20, "20-Titulo baixado e transferido para desconto"},
        {toRetornoBaixadoViaArquivo, 10, "10=Baixa comandada pelo cliente"},
        {toRetornoBaixaRejeitada, 7, "07-Agencia\\Conta\\Digito invalidos"},
        {toRetornoBaixaRejeitada, 42, "42-Codigo para baixa/devolucao via Telebradesco invalido"},
        {toRetornoBaixaRejeitada, 77, "70-Transferencia para desconto nao permitido para a carteira"},
        {toRetornoComandoRecusado, 2, "02-Código do registro detalhe inválido"},
        {toRetornoComandoRecusado, 36, "36-Concessão abatimento - Já existe abatimento anterior"},
        {toRetornoComandoRecusado, 94, "94-Título Penhorado – Instrução Não Liberada pela Agência"},
        {toRetornoDebitoTarifas, 2, "02-Tarifa de permanência título cadastrado"},
        {toRetornoDebitoTarifas, 12, "12-Tarifa de registro"},
        {toRetornoDebitoTarifas, 40, "40-Baixa registro em duplicidade"},
        {toRetornoDebitoTarifas, 85, "85-Sem uso"},
        {toRetornoDebitoTarifas, 107, "107-Extrato de protesto"},
        {toRetornoDebitoTarifas, 110, "110-Tarifa reg/pagto Bradesco Expresso"},
        {toRetornoDesagendamentoDebitoAutomatico, 81, "81-Tentativas esgotadas, baixado"},
        {toRetornoDesagendamentoDebitoAutomatico, 84, "84-Cancelado pelo sacado e baixado, conforme negociação"},
        {toRetornoEntradaRejeitaCEPIrregular, 48, "48-CEP invalido"},
        {toRetornoLiquidado, 0, "00-Titulo pago com dinheiro"},
        {toRetornoLiquidado, 42, "42-Rateio nao efetuado"},
        {toRetornoLiquidadoAposBaixaOuNaoRegistro, 15, "15-Pago com cheque"},
        {toRetornoLiquidadoEmCartorio, 0, "00-Pago com dinheiro"},
        {toRetornoOcorrenciasDoSacado, 78, "78-Sacado alega que faturamento e indevido"},
        {toRetornoOcorrenciasDoSacado, 116, "116-Sacado aceita/reconhece o faturamento"},
        {toRetornoRegistroConfirmado, 0, "00-Ocorrencia aceita"},
        {toRetornoRegistroConfirmado, 67, "67-Débito automático agendado"},
        {toRetornoRegistroConfirmado, 90, "90-Email sacado nao enviado - Titulo com cobranca sem registro"},
        {toRetornoRegistroRecusado, 2, "02-Codigo do registro detalhe invalido"},
        {toRetornoRegistroRecusado, 9, "Nosso numero duplicado"},
        {toRetornoRegistroRecusado, 63, "Entrada para titulo ja cadastrado"},
        {toRetornoRegistroRecusado, 65, "Limite excedido"},
        // Unlisted: two digits (the first two of a longer number) and " - Outros Motivos".
        {toRetornoLiquidado, 123, "12 - Outros Motivos"},
        {toRetornoLiquidado, 5, "05 - Outros Motivos"},
        {toRetornoTituloEmSer, 0, "00 - Outros Motivos"},
        {toRetornoBaixaRejeitada, 70, "70 - Outros Motivos"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(bc.CodMotivoRejeicaoToDescricao(c.tipo, c.motivo), QString::fromUtf8(c.texto)) << c.motivo;
}

TEST(BicRemessa, TwoTitlesSixLinesWithSequences)
{
    BoletoBic b;
    b.Titulo(QStringLiteral("123"));
    b.Titulo(QStringLiteral("124"), QStringLiteral("1"));
    const QStringList l = b.Remessa();
    ASSERT_EQ(l.size(), 6);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << i;
        EXPECT_EQ(l[i].right(6), QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0'))) << i;
    }
    EXPECT_EQ(l[0].toStdString(), LinhaFixa(400)
                                      .Em(1, QStringLiteral("01REMESSA02COBRANCA"))
                                      .Em(27, QStringLiteral("1234567890"))
                                      .Em(44, QStringLiteral("019ZELMORA COMéRCIO LTDA"))
                                      .Em(77, QStringLiteral("320BICBANCO"))
                                      .Data6(95, QDate::currentDate())
                                      .Em(101, QStringLiteral("01600BPI0000042"))
                                      .Em(395, QStringLiteral("000001"))
                                      .Texto()
                                      .toStdString());
    const QString z13(13, QLatin1Char('0'));
    EXPECT_EQ(l[1].toStdString(), LinhaFixa(400)
                                      .Em(1, QStringLiteral("102011222333000181""1234567890"))
                                      .Em(63, QStringLiteral("00001232"))
                                      .Em(108, QStringLiteral("401CTRL-1    1004250000000015075320009000") + QStringLiteral("1N2003250000"))
                                      .Em(161, z13 + QStringLiteral("000000") + z13 + z13 + z13)
                                      .Em(219, QStringLiteral("02011444777000161PADARIA SAO JOAO"))
                                      .Em(276, QStringLiteral("RUA DAS FLORES10"))
                                      .Em(316, QStringLiteral("CENTRO      80010000CURITIBA       PR3110425") + z13)
                                      .Em(394, QStringLiteral("9000002"))
                                      .Texto()
                                      .toStdString());
    EXPECT_EQ(l[2].toStdString(), LinhaFixa(400)
                                      .Em(1, QStringLiteral("202011222333000181""1234567890"))
                                      .Em(63, QStringLiteral("00001232"))
                                      .Em(108, QStringLiteral("PADARIA SAO JOAO"))
                                      .Em(150, QStringLiteral("000000000000000"))
                                      .Em(395, QStringLiteral("000003"))
                                      .Texto()
                                      .toStdString());
    // Portfolio 01 is written as its single digit.
    EXPECT_EQ(l[3].mid(107, 1), QStringLiteral("1"));
    EXPECT_EQ(l[5], QStringLiteral("9") + QString(393, QLatin1Char(' ')) + QStringLiteral("000006"));
}

TEST(BicRemessa, InstructionsKindsGuarantorAndRefusals)
{
    BoletoBic b;
    TVorqTitulo& t = b.Titulo(QStringLiteral("5"));
    auto linhas = [&]() {
        QStringList l;
        b.Banco().GerarRegistroTransacao400(t, l);
        return l;
    };
    t.Instrucao1 = QStringLiteral("6");
    t.Instrucao2 = QStringLiteral("12");
    EXPECT_EQ(linhas()[0].mid(156, 4), QStringLiteral("0612"));
    t.OcorrenciaOriginal.Tipo = toRemessaOutrasOcorrencias;
    EXPECT_EQ(linhas()[0].mid(108, 2), QStringLiteral("31"));
    EXPECT_EQ(linhas()[0].mid(156, 4), QStringLiteral("9999"));
    t.setDataProtesto(QDate(2025, 4, 20));
    QStringList l = linhas();
    EXPECT_EQ(l[0].mid(156, 4), QStringLiteral("0700"));
    EXPECT_EQ(l[0].mid(391, 2), QStringLiteral("10"));
    t.setDataProtesto(QDate(2025, 4, 10).addDays(100));
    EXPECT_TRUE(Mensagem([&] { linhas(); }).contains(QStringLiteral("99 dias")));
    t.setDataProtesto(QDate());

    const std::pair<const char*, const char*> especies[] = {{"DS", "12"}, {"NP", "02"}, {"ND", "11"}, {"XX", "XX"}};
    for (const auto& [e, codigo] : especies) {
        t.EspecieDoc = QString::fromLatin1(e);
        EXPECT_EQ(linhas()[0].mid(147, 2), QString::fromLatin1(codigo)) << e;
    }
    t.PercentualMulta = 2;
    t.ValorMoraJuros = 0.5;
    t.DataDesconto = QDate(1999, 12, 31);
    t.Sacado.SacadoAvalista.CNPJCPF = QStringLiteral("529.982.247-25");
    l = linhas();
    EXPECT_EQ(l[0].mid(352, 20), QStringLiteral("21104250000000000200"));
    EXPECT_EQ(l[0].mid(160, 19), QStringLiteral("0000000000050000000"));
    EXPECT_EQ(l[1].mid(147, 17), QStringLiteral("01000052998224725"));
    t.Sacado.SacadoAvalista.CNPJCPF = QStringLiteral("11.222.333/0001-81");
    EXPECT_EQ(linhas()[1].mid(147, 17), QStringLiteral("02011222333000181"));

    // A two-digit portfolio and a long transmission code would not keep the line at 400.
    t.setCarteira(QStringLiteral("12"));
    EXPECT_TRUE(Mensagem([&] { linhas(); }).contains(QStringLiteral("carteira 12")));
    t.setCarteira(QStringLiteral("9"));
    b.boleto.Cedente().CodigoTransmissao = QStringLiteral("12345678901");
    EXPECT_NE(Mensagem([&] { linhas(); }), QStringLiteral("<nenhum erro>"));
    b.boleto.Cedente().CodigoTransmissao = QStringLiteral("77");
    EXPECT_EQ(linhas()[0].mid(18, 10), QStringLiteral("0000000077"));
}

TEST(BicRemessa, NoReturnReaderAndNoCnab240)
{
    BoletoBic b;
    EXPECT_EQ(Mensagem([&] { b.Banco().LerRetorno400({}); }),
              QStringLiteral("Função LerRetorno400 não implementada  para o banco Bradesco"));
    EXPECT_EQ(Mensagem([&] { b.Banco().GerarRegistroHeader240(1); }),
              QStringLiteral("Função GerarRemessa240 não implementada  para o banco Bradesco"));
}

TEST(BicRemessa, WholeFileThroughTheComponent)
{
    QTemporaryDir pasta;
    BoletoBic b;
    b.boleto.DirArqRemessa = pasta.path();
    b.boleto.NomeArqRemessa = QStringLiteral("bic.rem");
    b.Titulo(QStringLiteral("1"));
    b.Titulo(QStringLiteral("2"), QStringLiteral("3"));
    QFile f(b.boleto.GerarRemessa(3));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> linhas = f.readAll().split('\n');
    ASSERT_EQ(linhas.size() - 1, 6);
    for (int i = 0; i + 1 < linhas.size(); ++i) {
        EXPECT_EQ(linhas[i].size(), 401) << i;
        EXPECT_EQ(linhas[i].mid(394, 6).toInt(), i + 1);
    }
}

} // namespace
