// HSBC: nosso-número sizes and fields of the two collections, the Julian date, the bar code, the
// CNAB 400 remittance and the code tables.
#include <gtest/gtest.h>

#include "bank_slips/banks/hsbc/vorq_banco_hsbc.h"
#include "bank_slips/vorq_boleto.h"
#include "boleto_teste.h"
#include "linha_fixa.h"
#include "validador_boleto.h"

using namespace vorq;
using teste_cnab::LinhaFixa;

namespace hsbc_layout {

// Modulo 11 with weights 2 up to maximo from the right; 0 for remainders 0 and 1.
int Mod11(const QString& s, int maximo)
{
    int soma = 0, peso = 2;
    for (qsizetype i = s.size() - 1; i >= 0; --i) {
        soma += s[i].digitValue() * peso;
        peso = peso == maximo ? 2 : peso + 1;
    }
    const int r = soma % 11;
    return r < 2 ? 0 : 11 - r;
}

QString Mensagem(const std::function<void()>& f)
{
    return teste_cnab::MensagemDoErro(f, QStringLiteral("(nenhum erro)"));
}

struct HSBC : ::testing::Test {
    TVorqBoleto boleto;

    void SetUp() override
    {
        boleto.Banco().setTipoCobranca(cobHSBC);
        TVorqCedente& c = boleto.Cedente();
        c.Nome = QStringLiteral("Zelmora Comercio Ltda");
        c.CodigoCedente = QStringLiteral("1234567");
        c.Convenio = QStringLiteral("45");
        c.setAgencia(QStringLiteral("1234"));
        c.setConta(QStringLiteral("12345"));
        c.ContaDigito = QStringLiteral("6");
        c.setCNPJCPF(QStringLiteral("11222333000181"));
    }
    TVorqBancoClass& Banco() { return boleto.Banco().BancoClass(); }

    TVorqTitulo& Titulo(const QString& carteira, const QString& nosso, double valor)
    {
        TVorqTitulo& t = boleto.CriarTituloNaLista();
        t.setCarteira(carteira);
        t.setNossoNumero(nosso);
        teste_cnab::PreencherTitulo(t, valor);
        t.NumeroDocumento = QStringLiteral("NF1");
        t.SeuNumero = QStringLiteral("ctrl-nf1");
        t.Sacado.Numero = QStringLiteral(",10");
        t.Sacado.Complemento = QStringLiteral(" sala 2");
        t.EspecieDoc = QStringLiteral("DP");
        return t;
    }
};

using HSBCLayout = HSBC;
using HSBCRemessa = HSBC;

TEST(HSBCDataJuliana, DiaDoAnoEUltimoDigitoDoAno)
{
    EXPECT_EQ(TVorqBancoHSBC::CalcularDataJuliana(QDate(2014, 2, 5)), QStringLiteral("0364"));
    EXPECT_EQ(TVorqBancoHSBC::CalcularDataJuliana(QDate(2016, 12, 31)), QStringLiteral("3666"));
    EXPECT_EQ(TVorqBancoHSBC::CalcularDataJuliana(QDate(2025, 1, 1)), QStringLiteral("0015"));
    EXPECT_EQ(TVorqBancoHSBC::CalcularDataJuliana(QDate()), QStringLiteral("0000"));
}

TEST_F(HSBCLayout, TamanhoDoNossoNumeroPorCarteira)
{
    EXPECT_EQ(Mensagem([&] { Banco().CalcularTamMaximoNossoNumero(QStringLiteral("  ")); }),
              QStringLiteral("Banco HSBC requer que a carteira seja informada antes do Nosso Número."));
    TVorqTitulo& t = boleto.CriarTituloNaLista();
    EXPECT_EQ(Mensagem([&] { t.setNossoNumero(QStringLiteral("1")); }),
              QStringLiteral("Banco HSBC requer que a carteira seja informada antes do Nosso Número."));
    EXPECT_EQ(Banco().CalcularTamMaximoNossoNumero(QStringLiteral("CSB")), 5);
    EXPECT_EQ(Banco().CalcularTamMaximoNossoNumero(QStringLiteral("1")), 5);
    // A registered title sized first does not shrink the unregistered ones after it.
    EXPECT_EQ(Banco().CalcularTamMaximoNossoNumero(QStringLiteral("CNR")), 13);
    t.setCarteira(QStringLiteral("CSB"));
    EXPECT_EQ(Mensagem([&] { t.setNossoNumero(QStringLiteral("123456")); }), QStringLiteral("Tamanho Máximo do Nosso Número é: 5"));
    t.setCarteira(QStringLiteral("CNR"));
    t.setNossoNumero(QStringLiteral("1234567890123"));
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("1234567890123"));
}

TEST_F(HSBCLayout, CampoCNRComDoisDigitos)
{
    TVorqTitulo& t = Titulo(QStringLiteral("CNR"), QStringLiteral("1234567890123"), 10);
    const QString n = QStringLiteral("1234567890123");
    const int d1 = Mod11(n, 9);
    const qint64 soma = (n + QString::number(d1) + QLatin1Char('4')).toLongLong() + 1234567 + 100425;
    const QString esperado = QString::number(d1) + QLatin1Char('4') + QString::number(Mod11(QString::number(soma), 9));
    EXPECT_EQ(Banco().CalcularDigitoVerificador(t), esperado);
    EXPECT_EQ(Banco().MontarCampoNossoNumero(t), n + QLatin1Char('-') + esperado);
    EXPECT_EQ(Banco().MontarCampoCodigoCedente(t), QStringLiteral("1234567"));

    boleto.Cedente().CodigoCedente = QStringLiteral("12AB");
    EXPECT_EQ(Mensagem([&] { Banco().CalcularDigitoVerificador(t); }), QStringLiteral("'12AB' não é um valor inteiro válido"));
}

TEST_F(HSBCLayout, CampoCSB)
{
    TVorqTitulo& t = Titulo(QStringLiteral("CSB"), QStringLiteral("123"), 10);
    // Agreement 00045 and the number's last five digits, then modulo 11 with weights 2 to 7.
    EXPECT_EQ(Banco().MontarCampoNossoNumero(t), QStringLiteral("00045001237"));
    EXPECT_EQ(Mod11(QStringLiteral("0004500123"), 7), 7);
    EXPECT_EQ(Banco().MontarCampoCodigoCedente(t), QStringLiteral("1234-1234567"));
    // A longer number (as a return file carries it) uses its ten digits, the zeros on their left
    // aside; one of more digits is refused, never cut to its last ten.
    TVorqTitulo& r = Titulo(QStringLiteral("1"), QStringLiteral("0004567890123"), 10);
    EXPECT_EQ(Banco().MontarCampoNossoNumero(r), QStringLiteral("4567890123") + QString::number(Mod11(QStringLiteral("4567890123"), 7)));
    TVorqTitulo& longo = Titulo(QStringLiteral("1"), QStringLiteral("1234567890123"), 10);
    EXPECT_EQ(Mensagem([&] { Banco().MontarCampoNossoNumero(longo); }),
              QStringLiteral("Campo nosso número: \"1234567890123\" não cabe em 10 posições e não pode ser cortado."));
}

TEST_F(HSBCLayout, CodigoDeBarrasDasDuasCarteiras)
{
    TVorqTitulo& csb = Titulo(QStringLiteral("CSB"), QStringLiteral("123"), 150.75);
    QString b = Banco().MontarCodigoBarras(csb);
    ASSERT_EQ(b.size(), 44);
    EXPECT_EQ(b.left(4), QStringLiteral("3999"));
    EXPECT_EQ(b.mid(5, 4), Banco().FatorVencimento(QDate(2025, 4, 10)));
    EXPECT_EQ(b.mid(9, 10), QStringLiteral("0000015075"));
    EXPECT_EQ(b.mid(19), QStringLiteral("00045001237") + QStringLiteral("1234") + QStringLiteral("12345") + QStringLiteral("06") +
                             QStringLiteral("001"));
    EXPECT_EQ(QString::fromStdString(teste_cnab::ValidarLinhaDigitavel(Banco().MontarLinhaDigitavel(b, csb).toStdString())), b);

    TVorqTitulo& cnr = Titulo(QStringLiteral("2"), QStringLiteral("987654321"), 0.01);
    b = Banco().MontarCodigoBarras(cnr);
    ASSERT_EQ(b.size(), 44);
    EXPECT_EQ(b.mid(19), QStringLiteral("1234567") + QStringLiteral("0000987654321") + QStringLiteral("1005") + QStringLiteral("2"));
    EXPECT_EQ(QString::fromStdString(teste_cnab::ValidarLinhaDigitavel(Banco().MontarLinhaDigitavel(b, cnr).toStdString())), b);

    TVorqTitulo& outra = Titulo(QStringLiteral("ABC"), QStringLiteral("1"), 1);
    EXPECT_EQ(Mensagem([&] { Banco().MontarCodigoBarras(outra); }),
              QStringLiteral("Carteira Inválida.\r\nUtilize \"CSB\", \"CNR\", \"1\" ou \"2\""));
}

TEST_F(HSBCLayout, Ocorrencias)
{
    const struct {
        int codigo;
        TVorqTipoOcorrencia tipo;
    } leitura[] = {{2, toRetornoRegistroConfirmado}, {3, toRetornoRegistroRecusado},   {6, toRetornoLiquidado},
                   {16, toRetornoLiquidado},         {22, toRetornoRecebimentoInstrucaoAlterarDados},
                   {31, toRetornoLiquidadoPorConta}, {33, toRetornoRecebimentoInstrucaoAlterarDados},
                   {34, toRetornoRetiradoDeCartorio}, {38, toRetornoLiquidadoSemRegistro},
                   {99, toRetornoRegistroRecusado},  {1, toRetornoOutrasOcorrencias},  {25, toRetornoOutrasOcorrencias}};
    for (const auto& c : leitura)
        EXPECT_EQ(Banco().CodOcorrenciaToTipo(c.codigo), c.tipo) << c.codigo;

    const struct {
        TVorqTipoOcorrencia tipo;
        const char* codigo;
        const char* descricao;
    } escrita[] = {
        {toRetornoLiquidado, "06", "06-Liquidação normal"},
        {toRetornoRecebimentoInstrucaoAlterarDados, "22", "22-Titulo com Pagamento Cancelado"},
        {toRetornoRegistroRecusado, "03", "03-Entrada Rejeitada"},
        {toRetornoTituloPagoEmCheque, "16", "16-Titulo Pago em Cheque - Vinculado"},
        {toRetornoLiquidadoSemRegistro, "38", "38-Liquidação de título não registrado - em dinheiro"},
        {toRetornoRetiradoDeCartorio, "02", "02-Entrada Confirmada"},
        {toRetornoOutrasOcorrencias, "02", "02-Entrada Confirmada"},
        {toRetornoBaixaSimples, "02", "02-Entrada Confirmada"},
    };
    for (const auto& c : escrita) {
        EXPECT_EQ(Banco().TipoOCorrenciaToCod(c.tipo), QLatin1String(c.codigo)) << c.codigo;
        EXPECT_EQ(Banco().TipoOcorrenciaToDescricao(c.tipo), QString::fromUtf8(c.descricao)) << c.codigo;
    }
}

TEST_F(HSBCLayout, MotivosPorOcorrencia)
{
    const struct {
        TVorqTipoOcorrencia tipo;
        int codigo;
        const char* texto;
    } casos[] = {
        {toRetornoLiquidado, 0, "00-Titulo pago com dinheiro"},
        {toRetornoLiquidadoEmCartorio, 15, "15-Pago com cheque"},
        {toRetornoBaixadoViaArquivo, 10, "10=Baixa comandada pelo cliente"},
        {toRetornoBaixaRejeitada, 77, "70-Transferencia para desconto nao permitido para a carteira"},
        {toRetornoOcorrenciasDoSacado, 116, "116-Sacado aceita/reconhece o faturamento"},
        {toRetornoRegistroRecusado, 74, "Debito nao agendado - Conforme seu pedido titulo nao registrado"},
        {toRetornoLiquidado, 7, "07 - Outros Motivos"},
        {toRetornoTituloEmSer, 116, "11 - Outros Motivos"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Banco().CodMotivoRejeicaoToDescricao(c.tipo, c.codigo), QString::fromUtf8(c.texto)) << c.codigo;
}

TEST_F(HSBCRemessa, RegistrosConformeATabelaDePosicoes)
{
    TVorqTitulo& t = Titulo(QStringLiteral("CSB"), QStringLiteral("123"), 1000.00);
    t.Instrucao1 = QStringLiteral("24");
    t.PercentualMulta = 2;
    t.setDataProtesto(QDate(2025, 4, 15));
    boleto.Cedente().ResponEmissao = tbBancoEmite;
    QStringList l;
    Banco().GerarRegistroHeader400(5, l);
    Banco().GerarRegistroTransacao400(t, l);
    Banco().GerarRegistroTrailler400(l);
    ASSERT_EQ(l.size(), 3);
    for (const QString& x : l)
        EXPECT_EQ(x.size(), 400);

    const QString hoje = QDate::currentDate().toString(QStringLiteral("ddMMyy"));
    EXPECT_EQ(l[0], LinhaFixa(400)
                        .Em(1, QStringLiteral("01REMESSA01COBRANCA"))
                        .Em(27, QStringLiteral("01234551234") + QStringLiteral("0123456"))
                        .Em(47, QStringLiteral("ZELMORA COMERCIO LTDA"))
                        .Em(77, QStringLiteral("399HSBC"))
                        .Em(95, hoje + QStringLiteral("01600BPI"))
                        .Em(111, QStringLiteral("LANCV08"))
                        .Em(395, QStringLiteral("000001"))
                        .Texto());
    const QString detalhe = LinhaFixa(400)
                                .Em(1, QStringLiteral("10211222333000181"))
                                .Em(18, QStringLiteral("01234551234") + QStringLiteral("0123456"))
                                .Em(38, QStringLiteral("CTRL-NF1"))
                                .Em(63, QStringLiteral("00045001237"))
                                .Em(74, QStringLiteral("000000") + QString(11, QLatin1Char('0')) + QStringLiteral("000000") +
                                            QString(11, QLatin1Char('0')))
                                .Em(108, QStringLiteral("101NF1"))
                                .Em(121, QStringLiteral("1004250000000100000399000000"))
                                .Em(148, QStringLiteral("01N2003252400"))
                                .Em(161, QString(13, QLatin1Char('0')) + QStringLiteral("000000") + QString(26, QLatin1Char('0')))
                                .Em(206, QStringLiteral("0000002000000"))
                                .Em(219, QStringLiteral("0211444777000161"))
                                .Em(235, QStringLiteral("PADARIA SAO JOAO LTDA"))
                                .Em(275, QStringLiteral("RUA DAS FLORES,10 SALA 2"))
                                .Em(315, QStringLiteral("CENTRO"))
                                .Em(327, QStringLiteral("80010000CURITIBA"))
                                .Em(350, QStringLiteral("PR"))
                                .Em(391, QStringLiteral("S059000002"))
                                .Texto();
    EXPECT_EQ(l[1].toStdString(), detalhe.toStdString());
    EXPECT_EQ(l[2], LinhaFixa(400).Em(1, QStringLiteral("9")).Em(395, QStringLiteral("000003")).Texto());
}

TEST_F(HSBCRemessa, AbatimentoOuMulta)
{
    TVorqTitulo& t = Titulo(QStringLiteral("CSB"), QStringLiteral("1"), 1000.00);
    t.PercentualMulta = 2;
    t.DataMoraJuros = QDate(2025, 4, 13);
    t.DataMulta = QDate(2025, 4, 13);
    auto campo = [&]() {
        QStringList l;
        Banco().GerarRegistroTransacao400(t, l);
        return l.first().mid(205, 13);
    };
    const struct {
        TVorqTipoOcorrencia ocorrencia;
        const char* instrucao;
        double abatimento;
        const char* esperado;
    } casos[] = {
        {toRemessaConcederAbatimento, "24", 12.34, "0000000001234"},
        {toRemessaCancelarAbatimento, "", 0.5, "0000000000050"},
        {toRemessaConcederAbatimento, "24", 0, "0000002000000"},
        {toRemessaRegistrar, "15", 5, "1304250200   "},
        {toRemessaRegistrar, "22", 0, "0000002000003"},
        {toRemessaRegistrar, "73", 0, "      0200003"},
        {toRemessaRegistrar, "99", 0, "0000000000000"},
    };
    for (const auto& c : casos) {
        t.OcorrenciaOriginal.Tipo = c.ocorrencia;
        t.Instrucao1 = QLatin1String(c.instrucao);
        t.ValorAbatimento = c.abatimento;
        EXPECT_EQ(campo(), QLatin1String(c.esperado)) << c.instrucao;
    }
    t.PercentualMulta = 0;
    t.Instrucao1 = QStringLiteral("24");
    EXPECT_EQ(campo(), QStringLiteral("0000000000000"));
}

TEST_F(HSBCRemessa, SoCarteiraRegistradaEProtestoLimitado)
{
    TVorqTitulo& t = Titulo(QStringLiteral("CNR"), QStringLiteral("1"), 10);
    QStringList l;
    EXPECT_THROW(Banco().GerarRegistroTransacao400(t, l), EVorqBoleto);
    t.setCarteira(QStringLiteral("CSB"));
    t.setNossoNumero(QStringLiteral("1"));
    t.setDataProtesto(t.Vencimento().addDays(100));
    EXPECT_THROW(Banco().GerarRegistroTransacao400(t, l), EVorqBoleto);
    EXPECT_TRUE(l.isEmpty());
    // Without a protest date the field is blank.
    t.setDataProtesto(QDate());
    Banco().GerarRegistroTransacao400(t, l);
    EXPECT_EQ(l.first().mid(390, 4), QStringLiteral("   9"));
}

TEST_F(HSBCRemessa, Cnab240NaoExiste)
{
    EXPECT_EQ(Mensagem([&] { Banco().GerarRegistroHeader240(1); }),
              QStringLiteral("Função GerarRemessa240 não implementada  para o banco HSBC"));
}

} // namespace hsbc_layout
