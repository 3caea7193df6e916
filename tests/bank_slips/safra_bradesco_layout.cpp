// Safra in the Bradesco format: nosso-número digit over portfolio, issue year and number, printed
// fields, bar code (independent validator), remittance trailer counts and totals per file, and the
// return reader with its tables.
#include <gtest/gtest.h>

#include "safra_fixture.h"
#include "validador_boleto.h"
#include "retornos_fixture.h"

using namespace vorq;
using teste_cnab::LinhaFixa;

namespace safra_bradesco_layout {

using namespace teste_cnab::retornos::safra_bradesco;

// The year of the fixture's titles (issued 20/03/2025).
QString Ano() { return QStringLiteral("25"); }

// The remainder of the weighted sum (weights 2 to 7 from the right), computed here on its own.
int Resto(const QString& s)
{
    int soma = 0, peso = 2;
    for (qsizetype i = s.size() - 1; i >= 0; --i) {
        soma += (s[i].unicode() - u'0') * peso;
        peso = peso == 7 ? 2 : peso + 1;
    }
    return soma % 11;
}

struct BoletoSafraBradesco : teste_cnab::BoletoSafra {
    BoletoSafraBradesco() : BoletoSafra(cobSafraBradesco)
    {
        TVorqCedente& c = boleto.Cedente();
        c.CodigoCedente = QStringLiteral("01234001234567");
        c.setAgencia(QStringLiteral("1234"));
        c.setConta(QStringLiteral("1234567"));
    }
    TVorqTitulo& Titulo09(const QString& nosso, double valor) { return Titulo(nosso, valor, QStringLiteral("09")); }
};

TEST(SafraBradescoLayout, DigitoDoNossoNumeroComOAnoDaEmissao)
{
    BoletoSafraBradesco b;
    EXPECT_EQ(b.Banco().Nome(), QStringLiteral("Safra"));
    EXPECT_EQ(b.Banco().Numero(), 422);
    TVorqTitulo& t = b.Titulo09(QStringLiteral("1"), 10);
    bool viuP = false, viuZero = false, viuOutro = false;
    for (int n = 1; n < 300 && !(viuP && viuZero && viuOutro); ++n) {
        t.setNossoNumero(QString::number(n));
        const int r = Resto(QStringLiteral("09") + Ano() + t.NossoNumero());
        const QString digito = b.Banco().CalcularDigitoVerificador(t);
        if (r == 1) {
            EXPECT_EQ(digito, QStringLiteral("P")) << n;
            viuP = true;
        } else if (r == 0) {
            EXPECT_EQ(digito, QStringLiteral("0")) << n;
            viuZero = true;
        } else {
            EXPECT_EQ(digito, QString::number(11 - r)) << n;
            viuOutro = true;
        }
    }
    EXPECT_TRUE(viuP && viuZero && viuOutro);
    t.setNossoNumero(QStringLiteral("12345"));
    EXPECT_EQ(b.Banco().MontarCampoNossoNumero(t),
              QStringLiteral("09/") + Ano() + QStringLiteral(" 000012345-") + b.Banco().CalcularDigitoVerificador(t));
    EXPECT_EQ(b.Banco().MontarCampoCodigoCedente(t), QStringLiteral("01234-5/1234567-9"));
}

TEST(SafraBradescoLayout, CodigoDeBarrasELinhaDigitavel)
{
    BoletoSafraBradesco b;
    TVorqTitulo& t = b.Titulo09(QStringLiteral("12345"), 1234.56);
    const QString codigo = b.Banco().MontarCodigoBarras(t);
    ASSERT_EQ(codigo.size(), 44);
    EXPECT_EQ(codigo.left(4), QStringLiteral("4229"));
    EXPECT_EQ(codigo.mid(9, 10), QStringLiteral("0000123456"));
    EXPECT_EQ(codigo.mid(19), QStringLiteral("123409") + Ano() + QStringLiteral("00001234512345670"));
    EXPECT_EQ(teste_cnab::ValidarLinhaDigitavel(b.Banco().MontarLinhaDigitavel(codigo, t).toStdString()),
              codigo.toStdString());
}

TEST(SafraBradescoLayout, TituloReimpressoEmOutroAnoGuardaODigitoDoAnoDaEmissao)
{
    // Issued in December 2023 and printed or sent again later: digit, printed field and bar code
    // keep 23, whatever today's year.
    BoletoSafraBradesco b;
    TVorqTitulo& t = b.Titulo09(QStringLiteral("12345"), 1234.56);
    t.DataDocumento = QDate(2023, 12, 28);
    const int r = Resto(QStringLiteral("0923000012345"));
    const QString digito = r == 1 ? QStringLiteral("P") : r == 0 ? QStringLiteral("0") : QString::number(11 - r);
    EXPECT_EQ(b.Banco().CalcularDigitoVerificador(t), digito);
    EXPECT_EQ(b.Banco().MontarCampoNossoNumero(t), QStringLiteral("09/23 000012345-") + digito);
    const QString codigo = b.Banco().MontarCodigoBarras(t);
    EXPECT_EQ(codigo.mid(19), QStringLiteral("12340923000012345") + QStringLiteral("12345670"));
    EXPECT_EQ(teste_cnab::ValidarLinhaDigitavel(b.Banco().MontarLinhaDigitavel(codigo, t).toStdString()),
              codigo.toStdString());
}

TEST(SafraBradescoRemessa, DetalheETrailerComContagemETotalPorArquivo)
{
    BoletoSafraBradesco b;
    b.Titulo09(QStringLiteral("1"), 100.00);
    b.Titulo09(QStringLiteral("2"), 50.50);
    const QStringList linhas = b.Remessa400(7);
    ASSERT_EQ(linhas.size(), 4);
    EXPECT_EQ(linhas[0], LinhaFixa(400)
                             .Em(1, QStringLiteral("01REMESSA01COBRANCA"))
                             .Em(27, QStringLiteral("01234001234567"))
                             .Em(47, QStringLiteral("ZELMORA COMéRCIO LTDA"))
                             .Em(77, QStringLiteral("422BANCO SAFRA"))
                             .Em(95, QDate::currentDate().toString(QStringLiteral("ddMMyy")))
                             .Em(392, QStringLiteral("007000001"))
                             .Texto());
    EXPECT_EQ(linhas[1], LinhaFixa(400)
                             .Em(1, QStringLiteral("1021122233300018101234001234567"))
                             .Em(63, QStringLiteral("000000001"))
                             .Em(102, QStringLiteral("000"))
                             .Em(106, QStringLiteral("00901CTRL-1"))
                             .Em(121, QStringLiteral("1004250000000010000422123450"))
                             .Em(149, QStringLiteral("1N2003250000"))
                             .Em(161, QString(58, QLatin1Char('0')))
                             .Em(219, QStringLiteral("0211444777000161PADARIA SAO JOAO LTDA"))
                             .Em(275, QStringLiteral("RUA DAS FLORES 10"))
                             .Em(315, QStringLiteral("CENTRO"))
                             .Em(327, QStringLiteral("80010000CURITIBA"))
                             .Em(350, QStringLiteral("PR"))
                             .Em(389, QStringLiteral("422007000002"))
                             .Texto());
    EXPECT_EQ(linhas[3], LinhaFixa(400)
                             .Em(1, QStringLiteral("9"))
                             .Em(369, QStringLiteral("00000002000000000015050001000004"))
                             .Texto());

    // A new file counts and totals only its own titles, also after an aborted one.
    QStringList abortada;
    b.Banco().GerarRegistroHeader400(1, abortada);
    b.Banco().GerarRegistroTransacao400(b.boleto.ListadeBoletos()[0], abortada);
    b.boleto.ListadeBoletos()[1].ValorDocumento = 0.05;
    const QStringList outra = b.Remessa400(8);
    EXPECT_EQ(outra[3].mid(368, 23), QStringLiteral("00000002000000000010005"));
    EXPECT_EQ(outra[1].mid(391, 3), QStringLiteral("008"));
}

TEST(SafraBradescoRemessa, ProtestoEspecieECep)
{
    struct Caso {
        const char* nome;
        std::function<void(TVorqTitulo&)> preparar;
        int posicao;
        QString esperado;
    };
    const Caso casos[] = {
        {"protesto com instrução 10", [](TVorqTitulo& t) { t.Instrucao2 = "10"; t.setDataProtesto(QDate(2025, 4, 15)); }, 106, "05"},
        {"protesto com outra instrução", [](TVorqTitulo& t) { t.Instrucao2 = "06"; t.setDataProtesto(QDate(2025, 4, 15)); }, 106, "00"},
        {"instruções", [](TVorqTitulo& t) { t.Instrucao1 = "3"; t.Instrucao2 = "10"; }, 157, "0310"},
        {"espécie em minúsculas", [](TVorqTitulo& t) { t.EspecieDoc = "np"; }, 148, "02"},
        {"recibo", [](TVorqTitulo& t) { t.EspecieDoc = "RC"; }, 148, "05"},
        {"espécie própria cabe em duas posições", [](TVorqTitulo& t) { t.EspecieDoc = "DMI"; }, 148, "DMN"},
        {"CEP sem o zero inicial", [](TVorqTitulo& t) { t.Sacado.CEP = "1310-100"; }, 327, "01310100CURITIBA"},
        {"avalista", [](TVorqTitulo& t) { t.Sacado.setAvalista("Fulano"); }, 352, "FULANO "},
        {"dispensar juros", [](TVorqTitulo& t) { t.OcorrenciaOriginal.Tipo = toRemessaDispensarJuros; }, 109, "11"},
        {"alterar seu número", [](TVorqTitulo& t) { t.OcorrenciaOriginal.Tipo = toRemessaAlterarSeuNumero; }, 109, "08"},
        {"pagador pessoa física", [](TVorqTitulo& t) { t.Sacado.Pessoa = pFisica; }, 2, "01"},
    };
    for (const auto& c : casos) {
        BoletoSafraBradesco b;
        c.preparar(b.Titulo09(QStringLiteral("1"), 10));
        const QString l = b.Remessa400()[1];
        EXPECT_EQ(l.size(), 400) << c.nome;
        EXPECT_EQ(l.mid(c.posicao - 1, c.esperado.size()), c.esperado) << c.nome;
    }
    BoletoSafraBradesco b;
    TVorqTitulo& t = b.Titulo09(QStringLiteral("1"), 10);
    t.Instrucao2 = QStringLiteral("10");
    t.setDataProtesto(QDate(2025, 4, 10).addDays(120));
    EXPECT_THROW(b.Remessa400(), EVorqBoleto);
}

// ---- returns ------------------------------------------------------------------------------


TEST(SafraBradescoRetorno, TitulosEMotivos)
{
    BoletoSafraBradesco b;
    ASSERT_EQ(b.Ler({Header(), Detalhe(QStringLiteral("06"), QStringLiteral("000"), 2),
                     Detalhe(QStringLiteral("03"), QStringLiteral("   "), 3), Detalhe(QStringLiteral("03"), QStringLiteral("028"), 4),
                     Detalhe(QStringLiteral("03"), QStringLiteral("013"), 5), Trailer(6)}),
              QString());
    EXPECT_EQ(b.boleto.NumeroArquivo, 5);
    EXPECT_EQ(b.boleto.DataArquivo, QDate(2025, 3, 25));
    ASSERT_EQ(b.boleto.ListadeBoletos().Count(), 4);
    const TVorqTitulo& t = b.boleto.ListadeBoletos()[0];
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("000012345"));
    EXPECT_EQ(t.Carteira(), QStringLiteral("09"));
    EXPECT_EQ(t.SeuNumero.trimmed(), QStringLiteral("CTRL-1"));
    EXPECT_EQ(t.NumeroDocumento.trimmed(), QStringLiteral("NF1234"));
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(t.OcorrenciaOriginal.Descricao(), QStringLiteral("06-Liquidacao Normal"));
    EXPECT_FALSE(t.Vencimento().isValid());
    EXPECT_FALSE(t.DataCredito.isValid());
    EXPECT_DOUBLE_EQ(t.ValorRecebido, 99.5);
    EXPECT_DOUBLE_EQ(t.ValorOutrosCreditos, 0.25);
    EXPECT_TRUE(t.MotivoRejeicaoComando.isEmpty());
    EXPECT_TRUE(b.boleto.ListadeBoletos()[1].MotivoRejeicaoComando.isEmpty());
    EXPECT_EQ(b.boleto.ListadeBoletos()[2].MotivoRejeicaoComando, QStringList{QStringLiteral("028")});
    EXPECT_EQ(b.boleto.ListadeBoletos()[2].DescricaoMotivoRejeicaoComando,
              QStringList{QStringLiteral("028-Nosso Numero Nao Numerico ou Zerado")});
    EXPECT_EQ(b.boleto.ListadeBoletos()[3].DescricaoMotivoRejeicaoComando,
              QStringList{QStringLiteral("013-Cep Fora de Faixa da Cidade")});
}

TEST(SafraBradescoRetorno, Tabelas)
{
    BoletoSafraBradesco b;
    TVorqBancoClass& banco = b.Banco();
    const std::pair<int, const char*> motivos[] = {
        {1, "001-Moeda Invalida"},
        {8, "008-Valor Juros ao Dia Maior que 5% do Valor do Titulo"},
        {29, "029-Nosso Numero Com Digito de Controle Errado"},
        {99, "099-Inclusao de Terceira Moeda Invalida"},
        {115, "115-Especie Doc Invalido Para Modal/Ramo de Atividade (Reservador Cto)"},
        {100, "100 - Outros Motivos"},
    };
    for (const auto& [codigo, texto] : motivos)
        EXPECT_EQ(banco.CodMotivoRejeicaoToDescricao(toRetornoLiquidado, codigo), QString::fromUtf8(texto));
    EXPECT_EQ(banco.CodOcorrenciaToTipo(43), toRetornoDespesasProtesto);
    EXPECT_EQ(banco.TipoOcorrenciaToDescricao(toRetornoDespesasProtesto), QStringLiteral("43-Despesa de Cartorio"));
    EXPECT_EQ(banco.CodOcorrenciaToTipo(44), toRetornoOutrasOcorrencias);
    EXPECT_EQ(banco.TipoOcorrenciaToDescricao(toRetornoOutrasOcorrencias), QStringLiteral("02-Entrada Confirmada"));
}

TEST(SafraBradescoRetorno, ArquivoRecusado)
{
    BoletoSafraBradesco b;
    const QString d = Detalhe(QStringLiteral("06"), QStringLiteral("000"), 2);
    EXPECT_EQ(b.Ler({Header(QStringLiteral("422"), QStringLiteral("09999001234567")), d, Trailer(3)}),
              QStringLiteral("Código da Empresa do arquivo inválido."));
    b.boleto.Cedente().CodigoCedente = QStringLiteral("09999001234567");
    EXPECT_EQ(b.Ler({Header(QStringLiteral("422"), QStringLiteral("09999001234567")), d, Trailer(3)}),
              QStringLiteral("Agencia/Conta do arquivo inválida."));
    b.boleto.NomeArqRetorno = QStringLiteral("x.ret");
    try {
        b.Banco().LerRetorno400({Header(QStringLiteral("ABC")), d, Trailer(3)});
        FAIL();
    } catch (const EVorqBoleto& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("x.ret não é um arquivo de retorno do Safra"));
    }
    b.boleto.Cedente().CodigoCedente = QStringLiteral("01234001234567");
    QString ruim = d;
    ruim.replace(255, 1, QLatin1Char('-'));
    EXPECT_TRUE(b.Ler({Header(), ruim, Trailer(3)}).contains(QStringLiteral("Linha 2")));
    EXPECT_THROW(b.Banco().GerarRegistroHeader240(1), EVorqBoleto);
}

} // namespace safra_bradesco_layout
