// Banco do Nordeste: title check digit, portfolio operation types, printed fields and bar code
// (independent validator), the CNAB 400 remittance from the position tables, and hand-made
// returns with their rejection flags by column.
#include <gtest/gtest.h>


#include <functional>

#include "bank_slips/banks/banco_nordeste/vorq_banco_nordeste.h"
#include "bank_slips/vorq_boleto.h"
#include "boleto_teste.h"
#include "linha_fixa.h"
#include "retornos_fixture.h"
#include "validador_boleto.h"

using namespace vorq;
using teste_cnab::LinhaFixa;

namespace {

struct BoletoNordeste : teste_cnab::BoletoTeste {
    BoletoNordeste() : BoletoTeste(cobBancoDoNordeste)
    {
        TVorqCedente& c = boleto.Cedente();
        c.setAgencia(QStringLiteral("1234"));
        c.AgenciaDigito = QStringLiteral("0");
        c.setConta(QStringLiteral("98765"));
        c.ContaDigito = QStringLiteral("4");
    }

    TVorqTitulo& Titulo(const QString& nosso, double valor, const QString& carteira = QStringLiteral("1"))
    {
        TVorqTitulo& t = boleto.CriarTituloNaLista();
        t.setCarteira(carteira);
        t.setNossoNumero(nosso);
        teste_cnab::PreencherTitulo(t, valor);
        t.SeuNumero = QStringLiteral("ctrl-1");
        t.Sacado.Bairro.clear();
        t.Sacado.CEP = QStringLiteral("80010000");
        return t;
    }

    QStringList Remessa400()
    {
        return teste_cnab::LinhasRemessa400(boleto, 1);
    }

    QString Ler(const QStringList& linhas)
    {
        boleto.NomeArqRetorno = QStringLiteral("bnb.ret");
        return teste_cnab::MensagemDoErro([&] { teste_cnab::LerRetorno(boleto, teste_cnab::Juntar(linhas)); },
                                          QString());
    }
};

// Modulo 11 with weights 2 to 8 from the right, 0 for remainders 0 and 1: computed here on its own.
QString Digito(const QString& s)
{
    int soma = 0, peso = 2;
    for (qsizetype i = s.size() - 1; i >= 0; --i) {
        soma += (s[i].unicode() - u'0') * peso;
        peso = peso == 8 ? 2 : peso + 1;
    }
    const int r = soma % 11;
    return r <= 1 ? QStringLiteral("0") : QString::number(11 - r);
}

TEST(BancoNordesteLayout, DigitoCarteiraECampos)
{
    BoletoNordeste b;
    EXPECT_EQ(b.Banco().Numero(), 4);
    EXPECT_EQ(b.Banco().Nome(), QStringLiteral("Banco do Nordeste"));
    TVorqTitulo& t = b.Titulo(QStringLiteral("1"), 10);
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("0000001"));
    for (int n : {1, 7, 19, 123, 4567, 9999999}) {
        t.setNossoNumero(QString::number(n));
        EXPECT_EQ(b.Banco().CalcularDigitoVerificador(t), Digito(t.NossoNumero())) << n;
    }
    t.setNossoNumero(QStringLiteral("1"));
    EXPECT_EQ(b.Banco().MontarCampoNossoNumero(t), QStringLiteral("0000001-9"));
    EXPECT_EQ(b.Banco().MontarCampoCodigoCedente(t), QStringLiteral("1234 / 0098765-4"));

    const std::pair<const char*, const char*> carteiras[] = {
        {"1", "21"}, {"2", "41"}, {"4", "21"}, {"5", "41"}, {"6", "31"}, {"I", "51"}, {"X", "X"},
    };
    for (const auto& [carteira, tipo] : carteiras) {
        EXPECT_EQ(TVorqBancoNordeste::CarteiraToTipoOperacao(QLatin1String(carteira)), QLatin1String(tipo));
        t.setCarteira(QLatin1String(carteira));
        EXPECT_EQ(b.Banco().MontarCampoCarteira(t), QLatin1String(tipo));
    }
}

TEST(BancoNordesteLayout, CodigoDeBarrasComOTipoDeOperacao)
{
    BoletoNordeste b;
    TVorqTitulo& t = b.Titulo(QStringLiteral("1"), 1234.56, QStringLiteral("6"));
    const QString codigo = b.Banco().MontarCodigoBarras(t);
    ASSERT_EQ(codigo.size(), 44);
    EXPECT_EQ(codigo.left(4), QStringLiteral("0049"));
    EXPECT_EQ(codigo.mid(9, 10), QStringLiteral("0000123456"));
    EXPECT_EQ(codigo.mid(19), QStringLiteral("1234009876540000001931000"));
    EXPECT_EQ(teste_cnab::ValidarLinhaDigitavel(b.Banco().MontarLinhaDigitavel(codigo, t).toStdString()),
              codigo.toStdString());
    for (const char* carteira : {"1", "4"}) {
        t.setCarteira(QLatin1String(carteira));
        EXPECT_EQ(b.Banco().MontarCodigoBarras(t).mid(39, 2), QStringLiteral("21"));
    }
    t.setCarteira(QStringLiteral("X"));
    EXPECT_THROW(b.Banco().MontarCodigoBarras(t), EVorqBoleto);
}

TEST(BancoNordesteRemessa, RegistrosConformeATabelaDePosicoes)
{
    BoletoNordeste b;
    b.Titulo(QStringLiteral("1"), 10.50).Mensagem = QStringList{QStringLiteral("pague em dia")};
    const QStringList linhas = b.Remessa400();
    ASSERT_EQ(linhas.size(), 3);
    EXPECT_EQ(linhas[0], LinhaFixa(400)
                             .Em(1, QStringLiteral("01REMESSA01COBRANCA"))
                             .Em(27, QStringLiteral("12340000987654"))
                             .Em(47, QStringLiteral("ZELMORA COMéRCIO LTDA"))
                             .Em(77, QStringLiteral("004B. DO NORDESTE"))
                             .Em(95, QDate::currentDate().toString(QStringLiteral("ddMMyy")))
                             .Em(395, QStringLiteral("000001"))
                             .Texto());
    EXPECT_EQ(linhas[1], LinhaFixa(400)
                             .Em(1, QStringLiteral("1"))
                             .Em(18, QStringLiteral("12340000987654"))
                             .Em(32, QStringLiteral("00"))
                             .Em(38, QStringLiteral("CTRL-1"))
                             .Em(63, QStringLiteral("00000019"))
                             .Em(71, QString(29, QLatin1Char('0')))
                             .Em(108, QStringLiteral("401NF1234"))
                             .Em(121, QStringLiteral("1004250000000001050"))
                             .Em(140, QStringLiteral("0000000"))
                             .Em(148, QStringLiteral("01N2003250000"))
                             .Em(161, QString(58, QLatin1Char('0')))
                             .Em(219, QStringLiteral("0211444777000161PADARIA SAO JOAO LTDA"))
                             .Em(275, QStringLiteral("RUA DAS FLORES 10"))
                             .Em(315, QStringLiteral("SALA 2"))
                             .Em(327, QStringLiteral("80010000CURITIBA"))
                             .Em(350, QStringLiteral("PRPAGUE EM DIA"))
                             .Em(392, QStringLiteral("990000002"))
                             .Texto());
    EXPECT_EQ(linhas[2], LinhaFixa(400).Em(1, QStringLiteral("9")).Em(395, QStringLiteral("000003")).Texto());
}

TEST(BancoNordesteRemessa, InstrucoesMultaECarteira)
{
    struct Caso {
        const char* nome;
        std::function<void(TVorqTitulo&, TVorqCedente&)> preparar;
        int posicao;
        QString esperado;
    };
    const Caso casos[] = {
        {"protesto dez dias depois", [](TVorqTitulo& t, TVorqCedente&) {
             t.setDataProtesto(QDate(2025, 4, 20));
             t.OcorrenciaOriginal.Tipo = toRemessaOutrasOcorrencias;
         }, 157, "0610"},
        {"outras ocorrências sem protesto", [](TVorqTitulo& t, TVorqCedente&) { t.OcorrenciaOriginal.Tipo = toRemessaOutrasOcorrencias; }, 157, "9999"},
        {"instruções do título", [](TVorqTitulo& t, TVorqCedente&) { t.Instrucao1 = "3"; t.Instrucao2 = " 4"; }, 157, "0304"},
        {"multa em percentual inteiro", [](TVorqTitulo& t, TVorqCedente&) { t.PercentualMulta = 3; }, 32, "03"},
        {"banco emite, simples", [](TVorqTitulo&, TVorqCedente& c) { c.ResponEmissao = tbBancoEmite; }, 108, "1"},
        {"vinculada", [](TVorqTitulo&, TVorqCedente& c) { c.CaracTitulo = tcVinculada; }, 108, "5"},
        {"vinculada, banco emite", [](TVorqTitulo&, TVorqCedente& c) { c.CaracTitulo = tcVinculada; c.ResponEmissao = tbBancoEmite; }, 108, "2"},
        {"descontada", [](TVorqTitulo&, TVorqCedente& c) { c.CaracTitulo = tcDescontada; }, 108, "I"},
        {"nota de débito", [](TVorqTitulo& t, TVorqCedente&) { t.EspecieDoc = "ND"; }, 148, "11"},
        {"espécie própria", [](TVorqTitulo& t, TVorqCedente&) { t.EspecieDoc = "X"; }, 148, "X N"},
        {"desconto antes de 2000", [](TVorqTitulo& t, TVorqCedente&) { t.DataDesconto = QDate(1999, 5, 5); }, 174, "000000"},
        {"cancelar instrução de protesto", [](TVorqTitulo& t, TVorqCedente&) { t.OcorrenciaOriginal.Tipo = toRemessaCancelarInstrucaoProtesto; }, 109, "19"},
        {"pagador de outro tipo", [](TVorqTitulo& t, TVorqCedente&) { t.Sacado.Pessoa = pOutras; }, 219, "99"},
    };
    for (const auto& c : casos) {
        BoletoNordeste b;
        c.preparar(b.Titulo(QStringLiteral("1"), 10), b.boleto.Cedente());
        const QString l = b.Remessa400()[1];
        EXPECT_EQ(l.size(), 400) << c.nome;
        EXPECT_EQ(l.mid(c.posicao - 1, c.esperado.size()), c.esperado) << c.nome;
    }
    BoletoNordeste b;
    b.Titulo(QStringLiteral("1"), 10).setDataProtesto(QDate(2025, 4, 10).addDays(100));
    EXPECT_THROW(b.Remessa400(), EVorqBoleto);
    // The field holds whole percents: 2,5 % would be charged as another fine than the slip's.
    BoletoNordeste fracao;
    fracao.Titulo(QStringLiteral("1"), 10).PercentualMulta = 2.5;
    EXPECT_THROW(fracao.Remessa400(), EVorqBoleto);
}

// ---- returns ------------------------------------------------------------------------------

namespace bnb = teste_cnab::retornos::nordeste;


TEST(BancoNordesteRetorno, TitulosEFlagsDeRejeicao)
{
    BoletoNordeste b;
    QString pago(77, QLatin1Char('0'));
    pago[0] = QLatin1Char('1');                             // column 280
    pago.replace(16, 6, QStringLiteral("260325"));          // columns 296-301: the credit date
    QString recusado(77, QLatin1Char(' '));
    recusado[0] = QLatin1Char('1');
    recusado[16] = QLatin1Char('1');                        // column 296: reason 17
    recusado[76] = QLatin1Char('1');                        // column 356: reason 77
    ASSERT_EQ(b.Ler({bnb::Header(), bnb::Detalhe(QStringLiteral("06"), pago, 2), bnb::Detalhe(QStringLiteral("03"), recusado, 3), bnb::Trailer(4)}),
              QString());
    EXPECT_EQ(b.boleto.NumeroArquivo, 31);
    EXPECT_EQ(b.boleto.DataArquivo, QDate(2025, 3, 25));
    EXPECT_EQ(b.boleto.DataCreditoLanc, QDate(2025, 3, 26));
    EXPECT_EQ(b.boleto.Cedente().AgenciaDigito, QStringLiteral("0"));
    ASSERT_EQ(b.boleto.ListadeBoletos().Count(), 2);

    const TVorqTitulo& t = b.boleto.ListadeBoletos()[0];
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("0000123"));
    EXPECT_EQ(t.Carteira(), QStringLiteral("4"));
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(t.SeuNumero.trimmed(), QStringLiteral("CTRL-1"));
    EXPECT_EQ(t.NumeroDocumento.trimmed(), QStringLiteral("NF1234"));
    EXPECT_EQ(t.DataOcorrencia, QDate(2025, 3, 24));
    EXPECT_EQ(t.Vencimento(), QDate(2025, 4, 10));
    EXPECT_DOUBLE_EQ(t.ValorRecebido, 150.75);
    EXPECT_EQ(t.DataCredito, QDate(2025, 3, 26));
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("01-Falta valor do IOC.")});
    EXPECT_TRUE(t.MotivoRejeicaoComando.isEmpty());

    const TVorqTitulo& r = b.boleto.ListadeBoletos()[1];
    EXPECT_EQ(r.OcorrenciaOriginal.Tipo, toRetornoRegistroRecusado);
    EXPECT_FALSE(r.DataCredito.isValid());
    EXPECT_EQ(r.DescricaoMotivoRejeicaoComando,
              (QStringList{QStringLiteral("01-Falta valor do IOC."), QStringLiteral("17-Falta Valor do Título."),
                           QStringLiteral("77-Dias vencidos superior ao prazo de devolução.")}));
}

TEST(BancoNordesteRetorno, CabecalhoSemDataEArquivoRecusado)
{
    BoletoNordeste b;
    b.boleto.DataArquivo = QDate(2020, 1, 1);
    const QString flags(77, QLatin1Char('0'));
    ASSERT_EQ(b.Ler({bnb::Header(QStringLiteral("000000")), bnb::Detalhe(QStringLiteral("02"), flags, 2), bnb::Trailer(3)}), QString());
    EXPECT_EQ(b.boleto.DataArquivo, QDate(2020, 1, 1));

    EXPECT_EQ(b.Ler({bnb::Header(), bnb::Detalhe(QStringLiteral("02"), flags, 2, QStringLiteral("99888777000100")), bnb::Trailer(3)}),
              QStringLiteral("CNPJ\\CPF do arquivo inválido"));
    EXPECT_EQ(b.Ler({bnb::Header(QStringLiteral("250325"), QStringLiteral("004"), QStringLiteral("4321")),
                     bnb::Detalhe(QStringLiteral("02"), flags, 2), bnb::Trailer(3)}),
              QStringLiteral("Agencia\\Conta do arquivo inválido"));
    b.boleto.NomeArqRetorno = QStringLiteral("x.ret");
    try {
        b.Banco().LerRetorno400({bnb::Header(QStringLiteral("250325"), QStringLiteral("237")), bnb::Trailer(2)});
        FAIL();
    } catch (const EVorqBoleto& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("x.retnão é um arquivo de retorno do Banco do Nordeste"));
    }
    QString ruim = bnb::Detalhe(QStringLiteral("06"), flags, 2);
    ruim.replace(260, 1, QLatin1Char('A'));
    EXPECT_TRUE(b.Ler({bnb::Header(), ruim, bnb::Trailer(3)}).contains(QStringLiteral("Linha 2")));
    EXPECT_THROW(b.Banco().LerRetorno240({}), EVorqBoleto);
}

TEST(BancoNordesteRetorno, Tabelas)
{
    BoletoNordeste b;
    TVorqBancoClass& banco = b.Banco();
    EXPECT_EQ(banco.CodOcorrenciaToTipo(16), toRetornoLiquidado);
    EXPECT_EQ(banco.CodOcorrenciaToTipo(34), toRetornoRetiradoDeCartorio);
    EXPECT_EQ(banco.CodOcorrenciaToTipo(31), toRetornoOutrasOcorrencias);
    EXPECT_EQ(banco.CodOcorrenciaToTipo(38), toRetornoOutrasOcorrencias);
    EXPECT_EQ(banco.CodOcorrenciaToTipo(99), toRetornoRegistroRecusado);
    const std::pair<TVorqTipoOcorrencia, const char*> descricoes[] = {
        {toRetornoLiquidado, "06-Liquidação normal"},
        {toRetornoRecebimentoInstrucaoAlterarDados, "22-Titulo com Pagamento Cancelado"},
        {toRetornoTituloPagoEmCheque, "16-Titulo Pago em Cheque - Vinculado"},
        {toRetornoLiquidadoPorConta, "02-Entrada Confirmada"},
        {toRetornoLiquidadoSemRegistro, "02-Entrada Confirmada"},
        {toRetornoRetiradoDeCartorio, "02-Entrada Confirmada"},
        {toRetornoDesagendamentoDebitoAutomatico, "35-Desagendamento do débito automático"},
    };
    for (const auto& [tipo, texto] : descricoes)
        EXPECT_EQ(banco.TipoOcorrenciaToDescricao(tipo), QString::fromUtf8(texto)) << texto;

    EXPECT_EQ(banco.CodMotivoRejeicaoToDescricao(toRetornoLiquidado, 0), QStringLiteral("00-Titulo pago com dinheiro"));
    EXPECT_EQ(banco.CodMotivoRejeicaoToDescricao(toRetornoLiquidado, 7), QStringLiteral("07 - Outros Motivos"));
    EXPECT_EQ(banco.CodMotivoRejeicaoToDescricao(toRetornoDebitoTarifas, 107), QStringLiteral("107-Extrato de protesto"));
    EXPECT_EQ(banco.CodMotivoRejeicaoToDescricao(toRetornoDebitoTarifas, 123), QStringLiteral("12 - Outros Motivos"));
    EXPECT_EQ(TVorqBancoNordeste::MotivoRejeicaoColuna(279), QString());
    EXPECT_EQ(TVorqBancoNordeste::MotivoRejeicaoColuna(317), QStringLiteral("38-Proibido Protestar."));
    EXPECT_EQ(TVorqBancoNordeste::MotivoRejeicaoColuna(357), QString());
}

} // namespace
