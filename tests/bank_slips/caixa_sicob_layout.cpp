// Caixa SICOB: the nosso-número field by portfolio and its digit, the beneficiary digits, the bar
// codes checked by the independent validator, the code tables of both layouts, the CNAB 240 and
// CNAB 400 remittances built by hand from the position tables, and hand-made returns.
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include "bank_slips/banks/caixa_sicob/vorq_banco_caixa_sicob.h"
#include "bank_slips/vorq_boleto.h"
#include "bank_slips/vorq_titulo.h"
#include "boleto_teste.h"
#include "linha_fixa.h"
#include "validador_boleto.h"
#include "retornos_fixture.h"

using namespace vorq;
using teste_cnab::LinhaFixa;

namespace caixa_sicob_layout {

using namespace teste_cnab::retornos::caixa_sicob;

struct BoletoSicob : teste_cnab::BoletoTeste {
    BoletoSicob() : BoletoTeste(cobCaixaSicob, QStringLiteral("Zelmora Comercio Ltda"))
    {
        TVorqCedente& c = boleto.Cedente();
        c.setAgencia(QStringLiteral("1234"));
        c.AgenciaDigito = QStringLiteral("0");
        c.setConta(QStringLiteral("12345678"));
        c.ContaDigito = QStringLiteral("9");
        c.CodigoCedente = QStringLiteral("87012345678");
        c.Convenio = QStringLiteral("1234567");
    }

    TVorqCaixaEconomicaSICOB& Banco() { return dynamic_cast<TVorqCaixaEconomicaSICOB&>(boleto.Banco().BancoClass()); }

    // The number is given before the portfolio, so it keeps the length it was given.
    TVorqTitulo& Titulo(const QString& carteira, const QString& nosso, double valor = 150.75)
    {
        TVorqTitulo& t = boleto.CriarTituloNaLista();
        t.setNossoNumero(nosso);
        t.setCarteira(carteira);
        teste_cnab::PreencherTitulo(t, valor);
        t.SeuNumero = QStringLiteral("ctrl-1");
        t.Sacado.NomeSacado = QStringLiteral("Padaria Sao Joao");
        t.Sacado.Complemento.clear();
        return t;
    }

    QString Campo(const TVorqTitulo& t) { return boleto.Banco().MontarCampoNossoNumero(t); }

    QStringList Remessa240(int numero = 42)
    {
        boleto.LayoutRemessa = c240;
        return teste_cnab::LinhasRemessa240(boleto, numero);
    }

    QStringList Remessa400(int numero = 42)
    {
        boleto.LayoutRemessa = c400;
        return teste_cnab::LinhasRemessa400(boleto, numero);
    }

    // A hand-made return, its records numbered and counted as the bank's are.
    void Ler(const QStringList& linhas)
    {
        teste_cnab::LerRetorno(boleto, teste_cnab::Juntar(teste_cnab::Controlados(linhas)));
    }
};

QString Mensagem(const std::function<void()>& f)
{
    return teste_cnab::MensagemDoErro(f, QStringLiteral("<nenhum erro>"));
}

TEST(CaixaSicobLayout, ConstructorValuesAndNossoNumeroSizes)
{
    BoletoSicob b;
    TVorqCaixaEconomicaSICOB& bc = b.Banco();
    EXPECT_EQ(bc.Numero(), 104);
    EXPECT_EQ(bc.Digito(), 0);
    EXPECT_EQ(bc.Nome(), QStringLiteral("Caixa Economica Federal"));
    EXPECT_EQ(bc.TamanhoAgencia(), 5);
    EXPECT_EQ(bc.TamanhoConta(), 8);
    EXPECT_EQ(b.boleto.Banco().LocalPagamento(), QStringLiteral("Preferencialmente nas Casas Lotéricas até o valor limite"));
    ASSERT_EQ(bc.OrientacoesBanco().size(), 1);
    const QStringList linhas = bc.OrientacoesBanco().first().split(QStringLiteral("\r\n"));
    ASSERT_EQ(linhas.size(), 4);
    EXPECT_EQ(linhas[0], QStringLiteral("SAC CAIXA: 0800 726 0101 (informações, reclamações, sugestões e elogios) "));
    EXPECT_EQ(linhas[2], QStringLiteral("Ouvidoria: 0800 725 7474"));
    EXPECT_TRUE(linhas[3].startsWith(QStringLiteral("     ")) && linhas[3].endsWith(QStringLiteral("      ")));

    EXPECT_EQ(bc.CalcularTamMaximoNossoNumero(QStringLiteral("SR"), QString(), QStringLiteral("870123")), 15);
    EXPECT_EQ(bc.CalcularTamMaximoNossoNumero(QStringLiteral("SR"), QStringLiteral("123"), QStringLiteral("871")), 3);
    EXPECT_EQ(bc.CalcularTamMaximoNossoNumero(QStringLiteral("CR"), QStringLiteral("123")), 10);
    EXPECT_EQ(bc.CalcularTamMaximoNossoNumero(QStringLiteral("CS"), QStringLiteral("1234567")), 7);
    TVorqTitulo& t = b.Titulo(QStringLiteral("CR"), QString());
    t.setNossoNumero(QStringLiteral("12"));
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("0000000012"));
}

TEST(CaixaSicobLayout, FormatarNossoNumeroCases)
{
    struct Caso {
        const char* carteira;
        const char* convenio;
        TVorqTipoCarteira tipo;
        const char* nosso;
        const char* campo; // before "-" and the digit
    };
    const Caso casos[] = {
        {"SR", "8701234", tctEletronica, "12345", "8         12345"},
        {"SR", "8701234", tctEletronica, "123456789012345678", "856789012345678"},
        {"SR", "8701234", tctSimples, "12345678901", "8245678901"},
        {"SR", "1234567", tctEletronica, "12345678901", "8245678901"},
        {"SR", "1234567", tctSimples, "123", "82     123"},
        {"XX", "1234567", tctSimples, "12", "9000000012"},
        {"CR", "1234567", tctSimples, "1234567890", "9234567890"},
        {"CS", "1234567", tctSimples, "12", "0000000012"},
        {"CS", "1234567", tctSimples, "123456789012", "3456789012"},
    };
    for (const Caso& c : casos) {
        BoletoSicob b;
        b.boleto.Cedente().Convenio = QString::fromLatin1(c.convenio);
        b.boleto.Cedente().TipoCarteira = c.tipo;
        const TVorqTitulo& t = b.Titulo(QString::fromLatin1(c.carteira), QString::fromLatin1(c.nosso));
        const QString campo = b.Campo(t);
        EXPECT_EQ(campo.section(QLatin1Char('-'), 0, 0), QString::fromLatin1(c.campo)) << c.carteira << " " << c.nosso;
        EXPECT_EQ(campo.section(QLatin1Char('-'), 1), b.Banco().CalcularDigitoVerificador(t));
    }
}

TEST(CaixaSicobLayout, CheckDigits)
{
    BoletoSicob b;
    // Weights 9 to 2 from the right over the field's digits; the remainder is the digit.
    const std::pair<const char*, const char*> casos[] = {
        {"9", "0"},  // remainder 10
        {"8", "1"},  // remainder 1
        {"12", "0"},
    };
    for (const auto& [nosso, digito] : casos)
        EXPECT_EQ(b.Banco().CalcularDigitoVerificador(b.Titulo(QStringLiteral("XX"), QString::fromLatin1(nosso))),
                  QString::fromLatin1(digito))
            << nosso;
    const TVorqTitulo& t = b.Titulo(QStringLiteral("SR"), QStringLiteral("12345678901"));
    EXPECT_EQ(b.Campo(t), QStringLiteral("8245678901-9"));
    EXPECT_EQ(b.Banco().CalcularDVCedente(t, true), QStringLiteral("6"));
    EXPECT_EQ(b.Banco().CalcularDVCedente(t, false), QStringLiteral("9"));
    EXPECT_EQ(b.boleto.Banco().MontarCampoCodigoCedente(t), QStringLiteral("1234.870.12345678-6"));
}

TEST(CaixaSicobLayout, BarCodesAcceptedByTheValidator)
{
    BoletoSicob b;
    const TVorqTitulo& curto = b.Titulo(QStringLiteral("XX"), QStringLiteral("12"));
    const QString c1 = b.boleto.Banco().MontarCodigoBarras(curto);
    EXPECT_EQ(c1, QStringLiteral("10493104700000150759000000012123487012345678"));
    EXPECT_EQ(teste_cnab::ValidarLinhaDigitavel(b.boleto.Banco().MontarLinhaDigitavel(c1, curto).toStdString()), c1.toStdString());

    // The electronic 870 form: code part, branch, "87" and the last 14 characters of the field
    // (its blanks carried as zeros).
    b.boleto.Cedente().Convenio = QStringLiteral("8701234");
    b.boleto.Cedente().TipoCarteira = tctEletronica;
    const TVorqTitulo& longo = b.Titulo(QStringLiteral("SR"), QStringLiteral("12345"));
    const QString c2 = b.boleto.Banco().MontarCodigoBarras(longo);
    EXPECT_EQ(c2, QStringLiteral("10493104700000150754567812348700000000012345"));
    EXPECT_EQ(teste_cnab::ValidarLinhaDigitavel(b.boleto.Banco().MontarLinhaDigitavel(c2, longo).toStdString()), c2.toStdString());

    b.boleto.Cedente().setAgencia(QStringLiteral("12A4"));
    EXPECT_NE(Mensagem([&] { b.boleto.Banco().MontarCodigoBarras(curto); }), QStringLiteral("<nenhum erro>"));
}

TEST(CaixaSicobCodigos, OccurrenceTablesByLayout)
{
    BoletoSicob b;
    TVorqCaixaEconomicaSICOB& bc = b.Banco();
    b.boleto.LayoutRemessa = c240;
    EXPECT_EQ(bc.CodOcorrenciaToTipo(6), toRetornoLiquidado);
    EXPECT_EQ(bc.CodOcorrenciaToTipo(26), toRetornoInstrucaoRejeitada);
    EXPECT_EQ(bc.CodOcorrenciaToTipo(53), toRetornoTituloDDARecusadoCIP);
    EXPECT_EQ(bc.CodOcorrenciaToTipo(21), toTipoOcorrenciaNenhum);
    EXPECT_EQ(bc.TipoOCorrenciaToCod(toRetornoBaixaPorProtesto), QStringLiteral("25"));
    EXPECT_EQ(bc.TipoOCorrenciaToCod(toRetornoTituloEmSer), QString());
    EXPECT_EQ(bc.TipoOcorrenciaToDescricao(toRetornoRecebimentoInstrucaoSustarProtesto),
              QStringLiteral("20-Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto"));
    EXPECT_EQ(bc.TipoOcorrenciaToDescricao(toRetornoTituloEmSer), QString());
    b.boleto.LayoutRemessa = c400;
    EXPECT_EQ(bc.CodOcorrenciaToTipo(6), toRetornoAlteracaoUsoCedente);
    EXPECT_EQ(bc.CodOcorrenciaToTipo(21), toRetornoLiquidado);
    EXPECT_EQ(bc.CodOcorrenciaToTipo(99), toRetornoRegistroRecusado);
    EXPECT_EQ(bc.CodOcorrenciaToTipo(13), toTipoOcorrenciaNenhum);
    EXPECT_EQ(bc.TipoOCorrenciaToCod(toRetornoTituloEmSer), QStringLiteral("20"));
    EXPECT_EQ(bc.TipoOcorrenciaToDescricao(toRetornoLiquidado), QStringLiteral("21-Liquidação"));
    EXPECT_EQ(bc.TipoOcorrenciaToDescricao(toRetornoEstornoBaixaLiquidacao), QStringLiteral("33-Estorno de Baixa / Liquidação"));
    EXPECT_EQ(bc.TipoOcorrenciaToDescricao(toRetornoInstrucaoRejeitada), QString());
    // Every code of each table maps back to itself.
    for (TVorqLayoutRemessa layout : {c240, c400}) {
        b.boleto.LayoutRemessa = layout;
        for (int codigo = 0; codigo < 100; ++codigo) {
            const TVorqTipoOcorrencia tipo = bc.CodOcorrenciaToTipo(codigo);
            if (tipo != toTipoOcorrenciaNenhum) {
                EXPECT_EQ(bc.TipoOCorrenciaToCod(tipo), QStringLiteral("%1").arg(codigo, 2, 10, QLatin1Char('0')));
                EXPECT_TRUE(bc.TipoOcorrenciaToDescricao(tipo).startsWith(bc.TipoOCorrenciaToCod(tipo) + QLatin1Char('-')));
            }
        }
    }
}

TEST(CaixaSicobCodigos, Reasons)
{
    BoletoSicob b;
    TVorqCaixaEconomicaSICOB& bc = b.Banco();
    struct Caso {
        TVorqTipoOcorrencia tipo;
        int motivo;
        const char* texto;
    };
    const Caso casos[] = {
        {toRetornoRegistroRecusado, 1, "01-Código do banco inválido"},
        {toRetornoRegistroRecusado, 2, "02-Código do registro inválido."},
        {toRetornoInstrucaoRejeitada, 8, "08-Nosso número inválido."},
        {toRetornoAlteracaoOutrosDadosRejeitada, 9, "09-Nosso número duplicado."},
        {toRetornoRegistroConfirmado, 16, "16-Data de vencimento inválida."},
        {toRetornoRegistroRecusado, 48, "48-CEP inválido."},
        {toRetornoRegistroRecusado, 63, "63-Entrada para título já cadastrado."},
        {toRetornoRegistroRecusado, 77, "77-Código da remessa inválido"},
        {toRetornoRegistroRecusado, 81, "81-Literal ‘REMESSA-TESTE’ válida somente para fase de testes."},
        {toRetornoRegistroRecusado, 98, "98-Quantidade de registros no arquivo divergente."},
        {toRetornoRegistroRecusado, 60,
         "60-Movimento para título não cadastrado. Erro genérico para as situações:\r\n“Cedente não cadastrado” ou\r\n"
         "“Agência Cedente não cadastrada ou desativada”."},
        {toRetornoBaixado, 2, "02-Casas Lotéricas."},
        {toRetornoLiquidado, 7, "07-Correspondente Não Bancário."},
        {toRetornoLiquidadoAposBaixaOuNaoRegistro, 10, "10-Comandada Cliente Arquivo."},
        {toRetornoDebitoTarifas, 1, "01-Tarifa de Extrato de Posição"},
        {toRetornoDebitoTarifas, 11, "11-Custas de Edital"},
        // Not listed: empty.
        {toRetornoRegistroRecusado, 17, ""},
        {toRetornoRegistroRecusado, 64, ""},
        {toRetornoRegistroRecusado, 99, ""},
        {toRetornoLiquidado, 1, ""},
        {toRetornoDebitoTarifas, 12, ""},
        {toRetornoTituloEmSer, 1, ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(bc.CodMotivoRejeicaoToDescricao(c.tipo, c.motivo), QString::fromUtf8(c.texto)) << c.motivo;
    // 78 listed rejection codes, each text starting with its code.
    int listados = 0;
    for (int m = 0; m < 100; ++m) {
        const QString t = bc.CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, m);
        if (!t.isEmpty()) {
            ++listados;
            EXPECT_TRUE(t.startsWith(QStringLiteral("%1-").arg(m, 2, 10, QLatin1Char('0')))) << m;
        }
    }
    EXPECT_EQ(listados, 78);
}

TEST(CaixaSicobRemessa240, TwoTitlesTenLines)
{
    BoletoSicob b;
    b.Titulo(QStringLiteral("CR"), QStringLiteral("12"));
    TVorqTitulo& t2 = b.Titulo(QStringLiteral("SR"), QStringLiteral("12345678901"), 10.25);
    t2.OcorrenciaOriginal.Tipo = toRemessaDispensarJuros;
    t2.ValorMoraJuros = 0.10;
    t2.ValorDesconto = 1.00;
    t2.DataDesconto = QDate(2025, 4, 1);
    t2.PercentualMulta = 2;
    t2.EspecieDoc = QStringLiteral("FAT");
    t2.setDataProtesto(QDate(2025, 4, 15));
    t2.DataBaixa = QDate(2025, 6, 9);
    t2.SeuNumero = QString();
    t2.Sacado.Pessoa = pFisica;
    t2.Sacado.CNPJCPF = QStringLiteral("529.982.247-25");
    t2.Sacado.SacadoAvalista.Pessoa = pOutras;

    const QStringList l = b.Remessa240();
    ASSERT_EQ(l.size(), 10);
    for (const QString& linha : l)
        EXPECT_EQ(linha.size(), 240);
    const QString hora = l[0].mid(151, 6);
    EXPECT_EQ(l[0].toStdString(), LinhaFixa(240)
                                      .Em(1, QStringLiteral("10400000"))
                                      .Em(18, QStringLiteral("2112223330001811234870123456786"))
                                      .Em(53, QStringLiteral("01234000001234567891"))
                                      .Em(73, QStringLiteral("Zelmora Comercio Ltda"))
                                      .Em(103, QStringLiteral("CAIXA ECONOMICA FEDERAL"))
                                      .Em(143, QStringLiteral("1"))
                                      .Data8(144, QDate::currentDate())
                                      .Em(152, hora)
                                      .Em(158, QStringLiteral("00004203000000"))
                                      .Em(192, QStringLiteral("REMESSA-PRODUCAO"))
                                      .Texto()
                                      .toStdString());
    EXPECT_EQ(l[1].toStdString(), LinhaFixa(240)
                                      .Em(1, QStringLiteral("10400011R0100020"))
                                      .Em(18, QStringLiteral("20112223330001811234870123456786"))
                                      .Em(54, QStringLiteral("01234000001234567891"))
                                      .Em(74, QStringLiteral("Zelmora Comercio Ltda"))
                                      .Em(184, QStringLiteral("00000042"))
                                      .Data8(192, QDate::currentDate())
                                      .Em(200, QStringLiteral("00000000"))
                                      .Texto()
                                      .toStdString());
    const QString z15(15, QLatin1Char('0'));
    EXPECT_EQ(l[2].toStdString(), LinhaFixa(240)
                                      .Em(1, QStringLiteral("1040001300001P 0101234000001234567895"))
                                      .Em(47, QStringLiteral("9000000012011222NF1234"))
                                      .Em(78, QStringLiteral("10042025" "000000000015075" "00000" "0" "02" "N" "20032025" "0" "00000000"))
                                      .Em(127, z15 + QStringLiteral("000000000") + z15 + z15 + z15)
                                      .Em(196, QStringLiteral("ctrl-1"))
                                      .Em(221, QStringLiteral("300200009"))
                                      .Texto()
                                      .toStdString());
    EXPECT_EQ(l[3].toStdString(), LinhaFixa(240)
                                      .Em(1, QStringLiteral("1040001300002Q 012011444777000161"))
                                      .Em(34, QStringLiteral("Padaria Sao Joao"))
                                      .Em(74, QStringLiteral("Rua das Flores 10"))
                                      .Em(114, QStringLiteral("Centro"))
                                      .Em(129, QStringLiteral("80010000Curitiba"))
                                      .Em(152, QStringLiteral("PR1000000000000000"))
                                      .Texto()
                                      .toStdString());
    EXPECT_EQ(l[4].toStdString(), LinhaFixa(240)
                                      .Em(1, QStringLiteral("1040001300003R 01"))
                                      .Em(66, QStringLiteral("000000000") + z15)
                                      .Texto()
                                      .toStdString());
    // Second title: sequences 4, 5, 6 and its own values.
    EXPECT_EQ(l[5].mid(8, 9), QStringLiteral("00004P 31"));
    EXPECT_EQ(l[5].mid(46, 11), QStringLiteral("82456789019"));
    EXPECT_EQ(l[5].mid(106, 2), QStringLiteral("18"));
    EXPECT_EQ(l[5].mid(117, 25), QStringLiteral("1110420250000000000000101"));
    EXPECT_EQ(l[5].mid(141, 9), QStringLiteral("101042025"));
    EXPECT_EQ(l[5].mid(195, 25).trimmed(), QStringLiteral("NF1234"));
    EXPECT_EQ(l[5].mid(220, 9), QStringLiteral("105106009"));
    EXPECT_EQ(l[6].mid(8, 25), QStringLiteral("00005Q 311000052998224725"));
    EXPECT_EQ(l[6].mid(153, 1), QStringLiteral("9"));
    EXPECT_EQ(l[7].mid(8, 9), QStringLiteral("00006R 31"));
    EXPECT_EQ(l[7].mid(65, 24), QStringLiteral("211042025000000000000200"));
    EXPECT_EQ(l[8].toStdString(), LinhaFixa(240)
                                      .Em(1, QStringLiteral("10400015"))
                                      .Em(18, QStringLiteral("000008") + QStringLiteral("000000") + QString(17, QLatin1Char('0')))
                                      .Em(70, QStringLiteral("000000") + QString(17, QLatin1Char('0')))
                                      .Texto()
                                      .toStdString());
    EXPECT_EQ(l[9].toStdString(), LinhaFixa(240).Em(1, QStringLiteral("10499999")).Em(18, QStringLiteral("000001000010")).Texto().toStdString());

    // The next file counts its own titles; homologation writes the test literal.
    b.boleto.ListadeBoletos().Clear();
    b.Titulo(QStringLiteral("CR"), QStringLiteral("1"));
    b.boleto.Homologacao = true;
    const QStringList outro = b.Remessa240();
    ASSERT_EQ(outro.size(), 7);
    EXPECT_EQ(outro[0].mid(191, 20).trimmed(), QStringLiteral("REMESSA-TESTE"));
    EXPECT_EQ(outro[5].mid(17, 6), QStringLiteral("000005"));
    EXPECT_EQ(outro[6].mid(23, 6), QStringLiteral("000007"));
}

TEST(CaixaSicobRemessa400, HeaderDetailAndTrailer)
{
    BoletoSicob b;
    TVorqTitulo& t = b.Titulo(QStringLiteral("SR"), QStringLiteral("12345678901"), 1000.00);
    t.PercentualMulta = 2;
    t.Mensagem << QStringLiteral("Pagavel em qualquer banco") << QStringLiteral("segunda linha");
    const QStringList l = b.Remessa400();
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[0].toStdString(), LinhaFixa(400)
                                      .Em(1, QStringLiteral("01REMESSA01COBRANCA"))
                                      .Em(27, QStringLiteral("1234870123456786"))
                                      .Em(47, QStringLiteral("ZELMORA COMERCIO LTDA"))
                                      .Em(77, QStringLiteral("104C ECON FEDERAL"))
                                      .Data6(95, QDate::currentDate())
                                      .Em(390, QStringLiteral("00042000001"))
                                      .Texto()
                                      .toStdString());
    const QString z13(13, QLatin1Char('0'));
    EXPECT_EQ(l[1].toStdString(), LinhaFixa(400)
                                      .Em(1, QStringLiteral("702112223330001811234870123456786"))
                                      .Em(36, QStringLiteral("00CTRL-1"))
                                      .Em(63, QStringLiteral("82456789019"))
                                      .Em(77, QStringLiteral("PAGAVEL EM QUALQUER BANCO"))
                                      .Em(107, QStringLiteral("1401NF1234"))
                                      .Em(121, QStringLiteral("100425" "0000000100000" "104" "00000" "01" "N" "200325" "07" "00"))
                                      .Em(161, z13 + QStringLiteral("000000") + z13 + z13 + z13)
                                      .Em(219, QStringLiteral("0211444777000161PADARIA SAO JOAO"))
                                      .Em(275, QStringLiteral("RUA DAS FLORES, 10"))
                                      .Em(315, QStringLiteral("CENTRO      80010000CURITIBA       PR0000000000000020PADARIA SAO JOAO"))
                                      .Em(390, QStringLiteral("00001000002"))
                                      .Texto()
                                      .toStdString());
    EXPECT_EQ(t.Instrucao1, QStringLiteral("07"));
    EXPECT_EQ(l[2], QStringLiteral("9") + QString(393, QLatin1Char(' ')) + QStringLiteral("000003"));
}

TEST(CaixaSicobRemessa400, NossoNumeroByPortfolioAndDetailVariants)
{
    struct Caso {
        const char* carteira;
        TVorqResponEmissao emissao;
        const char* campo; // positions 63-73
    };
    const Caso casos[] = {
        {"CS", tbCliEmite, "0000000000 "},
        {"XX", tbCliEmite, "0000000000 "},
        {"CR", tbCliEmite, "90000000120"},
        {"CR", tbBancoEmite, "0000000000 "},
        {"DE", tbBancoEmite, "90000000120"},
    };
    for (const Caso& c : casos) {
        BoletoSicob b;
        b.boleto.Cedente().ResponEmissao = c.emissao;
        b.Titulo(QString::fromLatin1(c.carteira), QStringLiteral("12"));
        EXPECT_EQ(b.Remessa400()[1].mid(62, 11), QString::fromLatin1(c.campo)) << c.carteira;
    }
    BoletoSicob b;
    b.boleto.Cedente().Convenio = QStringLiteral("123456");
    TVorqTitulo& t = b.Titulo(QStringLiteral("CS"), QStringLiteral("1"));
    t.Instrucao1 = QStringLiteral("2");
    t.setDataProtesto(QDate(2025, 4, 20));
    t.ValorDesconto = 5;
    t.DataDesconto = QDate(2000, 1, 1);
    t.ValorMoraJuros = 0.5;
    t.DataMoraJuros = QDate(2025, 4, 11);
    t.EspecieDoc = QStringLiteral("FAT");
    QStringList l = b.Remessa400();
    EXPECT_EQ(l[1].left(1), QStringLiteral("1"));
    EXPECT_EQ(l[1].mid(147, 2), QStringLiteral("00"));
    EXPECT_EQ(l[1].mid(156, 2), QStringLiteral("02"));
    EXPECT_EQ(l[1].mid(173, 6), QStringLiteral("777777"));
    EXPECT_EQ(l[1].mid(351, 6), QStringLiteral("110425"));
    EXPECT_EQ(l[1].mid(391, 2), QStringLiteral("10"));
    EXPECT_EQ(t.Instrucao1, QStringLiteral("2"));
    t.DataDesconto = QDate(2025, 4, 5);
    t.OcorrenciaOriginal.Tipo = toRemessaCancelarDesconto;
    l = b.Remessa400();
    EXPECT_EQ(l[1].mid(173, 6), QStringLiteral("050425"));
    EXPECT_EQ(l[1].mid(108, 2), QStringLiteral("32"));
    t.setDataProtesto(QDate(2025, 4, 10).addDays(100));
    EXPECT_TRUE(Mensagem([&] { b.Remessa400(); }).contains(QStringLiteral("99 dias")));
}

TEST(CaixaSicobRemessa400, MultaEmReaisInteiros)
{
    // Positions 358-367 carry the fine in whole reais, halves to even; no fine, zeros.
    struct Caso {
        double valor;
        double percentual;
        const char* multa;
    };
    const Caso casos[] = {
        {1000.00, 2, "0000000020"},    // 20,00
        {150.75, 2, "0000000003"},     // 3,015
        {125.00, 2, "0000000002"},     // 2,50: to the even 2
        {175.00, 2, "0000000004"},     // 3,50: to the even 4
        {99.00, 0, "0000000000"},
    };
    for (const Caso& c : casos) {
        BoletoSicob b;
        TVorqTitulo& t = b.Titulo(QStringLiteral("SR"), QStringLiteral("12345678901"), c.valor);
        t.PercentualMulta = c.percentual;
        EXPECT_EQ(b.Remessa400()[1].mid(357, 10), QLatin1String(c.multa)) << c.valor << " " << c.percentual;
    }
}

// What the bank charges of a slip's fine, as the remittance screen weighs it before writing: the
// CNAB 400 field's whole reais (the slip's 7,12 goes as 7,00, 3,50 as 4,00, 0,01 as nothing), so
// the screen names those titles; the CNAB 240 one sends the percentage, the fine as printed.
TEST(CaixaSicobRemessa400, MultaQueOArquivoLevaDiferenteDaDoBoleto)
{
    BoletoSicob b;
    const TVorqBancoClass& banco = b.boleto.Banco().BancoClass();
    const struct {
        qint64 boleto, arquivo;
    } casos[] = {{712, 700}, {350, 400}, {250, 200}, {1, 0}, {2000, 2000}, {0, 0}};
    for (const auto& c : casos) {
        EXPECT_EQ(banco.MultaNaRemessa(c400, c.boleto), c.arquivo) << c.boleto;
        EXPECT_EQ(banco.MultaNaRemessa(c240, c.boleto), c.boleto) << c.boleto;
    }
    // The file writes the same whole reais the screen was told of: 2 % of 356,23 is 7,12.
    TVorqTitulo& t = b.Titulo(QStringLiteral("SR"), QStringLiteral("12345678901"), 356.23);
    t.PercentualMulta = 2;
    EXPECT_EQ(b.Remessa400()[1].mid(357, 10), QLatin1String("0000000007"));
}

// ---- returns --------------------------------------------------------------------------------


TEST(CaixaSicobRetorno240, TitlesFromTAndUSegments)
{
    BoletoSicob b;
    b.Ler({Header240(), Lote240(), T240(1, 6, QStringLiteral("9000000012"), QStringLiteral("00")), U240(2, 151.15),
           T240(3, 3, QStringLiteral("9000000013"), QStringLiteral("08")), U240(4, 0),
           FimLote240(), Fim240()});
    EXPECT_EQ(b.boleto.DataArquivo, QDate(2025, 3, 25));
    EXPECT_EQ(b.boleto.NumeroArquivo, 7);
    EXPECT_EQ(b.boleto.DataCreditoLanc, QDate(2025, 3, 26));
    ASSERT_EQ(b.boleto.ListadeBoletos().Count(), 2);
    const TVorqTitulo& t = b.boleto.ListadeBoletos()[0];
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(t.OcorrenciaOriginal.Descricao(), QStringLiteral("06-Liquidação"));
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("9000000012"));
    EXPECT_EQ(t.SeuNumero.trimmed(), QStringLiteral("CTRL-1"));
    EXPECT_EQ(t.NumeroDocumento.trimmed(), QStringLiteral("NF1234"));
    EXPECT_EQ(t.Vencimento(), QDate(2025, 4, 10));
    EXPECT_DOUBLE_EQ(t.ValorDocumento, 150.75);
    EXPECT_DOUBLE_EQ(t.ValorDespesaCobranca, 1.95);
    EXPECT_DOUBLE_EQ(t.ValorRecebido, 151.15);
    EXPECT_DOUBLE_EQ(t.ValorMoraJuros, 0.40);
    EXPECT_EQ(t.DataOcorrencia, QDate(2025, 3, 24));
    EXPECT_FALSE(t.DataCredito.isValid());
    EXPECT_TRUE(t.MotivoRejeicaoComando.isEmpty());
    const TVorqTitulo& r = b.boleto.ListadeBoletos()[1];
    EXPECT_EQ(r.OcorrenciaOriginal.Tipo, toRetornoRegistroRecusado);
    EXPECT_EQ(r.MotivoRejeicaoComando, QStringList{QStringLiteral("08")});
    EXPECT_EQ(r.DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("08-Nosso número inválido.")});
}

TEST(CaixaSicobRetorno240, RefusalsBeforeAnyTitle)
{
    BoletoSicob b;
    b.boleto.NomeArqRetorno = QStringLiteral("ret.txt");
    QString remessa = Header240();
    remessa[142] = QLatin1Char('1');
    EXPECT_EQ(Mensagem([&] { b.Banco().LerRetorno240({remessa, Lote240(), Fim240()}); }),
              QStringLiteral("ret.txtnão é um arquivo de retorno do Caixa Economica Federal"));
    b.Titulo(QStringLiteral("CR"), QStringLiteral("1"));
    EXPECT_EQ(Mensagem([&] { b.Ler({Header240(), Lote240(QStringLiteral("011444777000161")), FimLote240(), Fim240()}); }),
              QStringLiteral("CNPJ\\CPF do arquivo inválido"));
    EXPECT_EQ(Mensagem([&] { b.Ler({Header240(QStringLiteral("04321")), Lote240(), FimLote240(), Fim240()}); }),
              QStringLiteral("Agencia\\Conta do arquivo inválido"));
    QString ruim = T240(1, 6, QStringLiteral("1"), QStringLiteral("00"));
    ruim.replace(84, 1, QStringLiteral("-"));
    EXPECT_TRUE(Mensagem([&] { b.Ler({Header240(), Lote240(), ruim, FimLote240(), Fim240()}); }).startsWith(QStringLiteral("Linha 3")));
    b.boleto.LeCedenteRetorno = true;
    b.Ler({Header240(QStringLiteral("04321")), Lote240(), FimLote240(), Fim240()});
    EXPECT_EQ(b.boleto.Cedente().Agencia(), QStringLiteral("04321"));
    EXPECT_EQ(b.boleto.Cedente().Nome, QStringLiteral("ZELMORA RETORNO"));
    EXPECT_EQ(b.boleto.Cedente().AgenciaDigito, QStringLiteral("0"));
}


TEST(CaixaSicobRetorno400, DetailsBeginningWithOneOrSeven)
{
    BoletoSicob b;
    b.Ler({Header400(), Detalhe400(QStringLiteral("1"), 21, QStringLiteral("  "), 151.00),
           LinhaFixa(400).Em(1, QStringLiteral("9")).Texto(), LinhaFixa(400).Em(1, QStringLiteral("0")).Texto(),
           Detalhe400(QStringLiteral("7"), 2, QStringLiteral("03"), 0), LinhaFixa(400).Em(1, QStringLiteral("9")).Texto()});
    EXPECT_EQ(b.boleto.NumeroArquivo, 12);
    EXPECT_EQ(b.boleto.DataArquivo, QDate(2025, 3, 25));
    EXPECT_EQ(b.boleto.Cedente().CodigoCedente, QStringLiteral("7654321"));
    ASSERT_EQ(b.boleto.ListadeBoletos().Count(), 2);
    const TVorqTitulo& t = b.boleto.ListadeBoletos()[0];
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("82456789019"));
    EXPECT_EQ(t.SeuNumero.trimmed(), QStringLiteral("CTRL-1"));
    EXPECT_EQ(t.NumeroDocumento.trimmed(), QStringLiteral("NF1234"));
    EXPECT_EQ(t.DataOcorrencia, QDate(2025, 3, 24));
    EXPECT_EQ(t.Vencimento(), QDate(2025, 4, 10));
    EXPECT_DOUBLE_EQ(t.ValorDocumento, 150.75);
    EXPECT_DOUBLE_EQ(t.ValorDespesaCobranca, 1.10);
    EXPECT_DOUBLE_EQ(t.ValorRecebido, 151.00);
    EXPECT_DOUBLE_EQ(t.ValorMoraJuros, 0.25);
    EXPECT_EQ(t.DataCredito, QDate(2025, 3, 26));
    EXPECT_TRUE(t.MotivoRejeicaoComando.isEmpty());
    const TVorqTitulo& baixa = b.boleto.ListadeBoletos()[1];
    EXPECT_EQ(baixa.OcorrenciaOriginal.Tipo, toRetornoBaixado);
    EXPECT_EQ(baixa.DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("03-Liquidação no próprio Banco.")});
}

TEST(CaixaSicobRetorno400, RefusalsAndBadLines)
{
    BoletoSicob b;
    b.Titulo(QStringLiteral("CR"), QStringLiteral("1"));
    EXPECT_EQ(Mensagem([&] { b.Ler({Header400(QStringLiteral("87654321")), LinhaFixa(400).Em(1, QStringLiteral("9")).Texto()}); }),
              QStringLiteral("Agencia\\Conta do arquivo inválido"));
    EXPECT_EQ(b.boleto.ListadeBoletos().Count(), 0); // the frame clears the list first
    EXPECT_EQ(b.boleto.Cedente().Nome, QStringLiteral("Zelmora Comercio Ltda"));
    b.boleto.NomeArqRetorno = QStringLiteral("x.ret");
    QString outro = Header400();
    outro.replace(76, 3, QStringLiteral("237"));
    EXPECT_EQ(Mensagem([&] { b.Banco().LerRetorno400({outro}); }),
              QStringLiteral("x.retnão é um arquivo de retorno do Caixa Economica Federal"));
    const QString motivo = Mensagem([&] {
        b.Ler({Header400(), Detalhe400(QStringLiteral("1"), 3, QStringLiteral("X1"), 0), LinhaFixa(400).Em(1, QStringLiteral("9")).Texto()});
    });
    EXPECT_TRUE(motivo.startsWith(QStringLiteral("Linha 2"))) << motivo.toStdString();
    EXPECT_EQ(b.boleto.Banco().TamanhoMaximoNossoNum(), 0);
}

TEST(CaixaSicobRemessa, WholeFilesThroughTheComponent)
{
    QTemporaryDir pasta;
    for (TVorqLayoutRemessa layout : {c240, c400}) {
        BoletoSicob b;
        b.boleto.DirArqRemessa = pasta.path();
        b.boleto.NomeArqRemessa = layout == c240 ? QStringLiteral("sicob.240") : QStringLiteral("sicob.400");
        b.boleto.LayoutRemessa = layout;
        b.Titulo(QStringLiteral("SR"), QStringLiteral("12345678901"));
        b.Titulo(QStringLiteral("CR"), QStringLiteral("2"));
        QFile f(b.boleto.GerarRemessa(3));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> linhas = f.readAll().split('\n');
        const int largura = layout == c240 ? 240 : 400;
        // 240: 2 headers, P, Q and R per title, 2 trailers; 400: header, one line per title, trailer.
        ASSERT_EQ(linhas.size() - 1, layout == c240 ? 10 : 4);
        for (int i = 0; i + 1 < linhas.size(); ++i)
            EXPECT_EQ(linhas[i].size(), largura + 1) << i;
    }
}

} // namespace caixa_sicob_layout
