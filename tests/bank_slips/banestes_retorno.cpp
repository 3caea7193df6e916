// Banestes CNAB 400 returns (hand-made files written at the bank's positions, read through the
// slip component) and the occurrence and reason tables.
#include <gtest/gtest.h>


#include "banestes_fixture.h"
#include "bank_slips/vorq_titulo.h"
#include "boleto_teste.h"
#include "linha_fixa.h"
#include "retornos_fixture.h"

using namespace vorq;
using teste_cnab::BoletoBanestes;
using teste_cnab::ErroBoleto;
using teste_cnab::LinhaFixa;

namespace banestes_retorno {

using namespace teste_cnab::retornos::banestes;


void Ler(TVorqBoleto& b, const QStringList& linhas)
{
    teste_cnab::LerRetorno(b, teste_cnab::Juntar(linhas));
}

TEST(BanestesRetorno400, DetailsIntoTitles)
{
    BoletoBanestes b;
    Detalhe pago;
    pago.recebido = 152.30;
    pago.juros = 1.55;
    pago.tarifa = 2.10;
    pago.motivos = QStringLiteral("03      ");
    Detalhe recusado;
    recusado.nosso = QStringLiteral("00000004");
    recusado.ocorrencia = 3;
    recusado.motivos = QStringLiteral("010899  ");
    recusado.especie = QStringLiteral("  ");
    recusado.data = QDate();
    Ler(b.boleto, Retorno({pago, recusado}));

    EXPECT_EQ(b.boleto.DataArquivo, QDate(2025, 3, 25));
    EXPECT_EQ(b.boleto.Cedente().Nome, QStringLiteral("ZELMORA COMERCIO LTDA"));
    ASSERT_EQ(b.boleto.ListadeBoletos().Count(), 2);
    const TVorqTitulo& t = b.boleto.ListadeBoletos()[0];
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("12345678"));
    EXPECT_EQ(t.SeuNumero.trimmed(), QStringLiteral("CTRL-1"));
    EXPECT_EQ(t.NumeroDocumento.trimmed(), QStringLiteral("NF1234"));
    EXPECT_EQ(t.Carteira(), QStringLiteral("01"));
    EXPECT_EQ(t.CodigoLiquidacao, QStringLiteral("03"));
    EXPECT_EQ(t.EspecieDoc, QStringLiteral("DM"));
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(t.OcorrenciaOriginal.Descricao(), QStringLiteral("06-Liquidação"));
    EXPECT_EQ(t.Vencimento(), QDate(2025, 4, 10));
    EXPECT_EQ(t.DataOcorrencia, QDate(2025, 4, 9));
    EXPECT_EQ(t.DataCredito, QDate(2025, 4, 9));
    EXPECT_EQ(t.DataBaixa, QDate(2025, 4, 9));
    EXPECT_DOUBLE_EQ(t.ValorDocumento, 150.75);
    EXPECT_DOUBLE_EQ(t.ValorRecebido, 152.30);
    EXPECT_DOUBLE_EQ(t.ValorMoraJuros, 1.55);
    EXPECT_DOUBLE_EQ(t.ValorDespesaCobranca, 2.10);
    // Four codes always; texts only for codes other than 00.
    EXPECT_EQ(t.MotivoRejeicaoComando, (QStringList{"03", "00", "00", "00"}));
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("NO PROPRIO BANCO")});

    const TVorqTitulo& r = b.boleto.ListadeBoletos()[1];
    EXPECT_EQ(r.OcorrenciaOriginal.Tipo, toRetornoRegistroRecusado);
    EXPECT_EQ(r.EspecieDoc, QStringLiteral("99"));
    EXPECT_FALSE(r.DataOcorrencia.isValid());
    EXPECT_FALSE(r.DataCredito.isValid());
    EXPECT_EQ(r.MotivoRejeicaoComando, (QStringList{"01", "08", "99", "00"}));
    EXPECT_EQ(r.DescricaoMotivoRejeicaoComando,
              (QStringList{"CODIGO DO BANCO INVALIDO", "NOSSO NUMERO INVALIDO", "99 - Outros Motivos"}));
}

TEST(BanestesRetorno400, SpeciesAndTheLastLine)
{
    BoletoBanestes b;
    std::vector<Detalhe> ds;
    for (const char* e : {"21", "22", "03", "24", "25", "10", "31", "77", "  "}) {
        Detalhe d;
        d.especie = QString::fromLatin1(e);
        ds.push_back(d);
    }
    Ler(b.boleto, Retorno(ds));
    QStringList especies;
    for (const auto& t : b.boleto.ListadeBoletos())
        especies << t->EspecieDoc;
    EXPECT_EQ(especies, (QStringList{"DM", "NP", "NS", "CS", "RC", "LC", "DS", "DV", "99"}));

    // The last line is never a detail, whatever it holds; other record types are skipped.
    QStringList linhas = Retorno({Detalhe{}});
    linhas.insert(2, LinhaFixa(400).Em(1, QStringLiteral("5")).Texto());
    linhas.last() = LinhaDetalhe(Detalhe{}, 4).Texto();
    b.Banco().LerRetorno400(linhas);
    EXPECT_EQ(b.boleto.ListadeBoletos().Count(), 1);
}

TEST(BanestesRetorno400, RefusalsLeaveTheListAlone)
{
    BoletoBanestes b;
    b.Titulo(QStringLiteral("1"));
    const QStringList bom = Retorno({Detalhe{}});
    b.boleto.NomeArqRetorno = QStringLiteral("ret.txt");

    QStringList outroBanco = bom;
    outroBanco[0].replace(76, 3, QStringLiteral("001"));
    EXPECT_EQ(ErroBoleto([&] { Ler(b.boleto, outroBanco); }), QStringLiteral("Arquivo de retorno de banco diferente do Cedente"));
    EXPECT_EQ(ErroBoleto([&] { b.Banco().LerRetorno400(outroBanco); }), QStringLiteral("ret.txtnão é um arquivo de retorno do Banestes"));

    b.boleto.Cedente().setCNPJCPF(QStringLiteral("11444777000161"));
    EXPECT_EQ(ErroBoleto([&] { b.Banco().LerRetorno400(bom); }), QStringLiteral("CNPJ\\CPF do arquivo inválido"));
    b.boleto.Cedente().setCNPJCPF(QStringLiteral("11222333000181"));
    EXPECT_EQ(ErroBoleto([&] { b.Banco().LerRetorno400(Retorno({Detalhe{}}, QStringLiteral("021"), QStringLiteral("00012345679"))); }),
              QStringLiteral("Agencia\\Conta do arquivo inválido"));
    // Only the rightmost digits the file carries are compared.
    EXPECT_EQ(ErroBoleto([&] { b.Banco().LerRetorno400(Retorno({Detalhe{}}, QStringLiteral("021"), QStringLiteral("   12345678"))); }),
              QStringLiteral("(sem erro)"));
    b.boleto.ListadeBoletos().Clear();
    b.Titulo(QStringLiteral("1"));

    QStringList curta = bom;
    curta[1].chop(1);
    EXPECT_EQ(ErroBoleto([&] { Ler(b.boleto, curta); }), QStringLiteral("Linha 2 com 399 posições; o layout pede 400."));
    QStringList letras = bom;
    letras[1].replace(155, 3, QStringLiteral("1A2"));
    EXPECT_TRUE(ErroBoleto([&] { Ler(b.boleto, letras); }).startsWith(QStringLiteral("Linha 2, campo valor do título")));
    EXPECT_EQ(ErroBoleto([&] { b.Banco().LerRetorno400({bom[0]}); }),
              QStringLiteral("Arquivo de retorno sem a linha 2 (primeiro detalhe)."));
}

TEST(BanestesRetorno400, BeneficiaryTakenFromTheFileWithoutCheck)
{
    BoletoBanestes b;
    b.boleto.LeCedenteRetorno = true;
    b.boleto.Cedente().setConta(QStringLiteral("999"));
    QStringList linhas = Retorno({Detalhe{}}, QStringLiteral("021"), QStringLiteral("00077777777"));
    // A CPF in the file: type 01 and the eleven digits from position 7.
    linhas[1].replace(1, 16, QStringLiteral("01000123456789 09").remove(QLatin1Char(' ')));
    Ler(b.boleto, linhas);
    const TVorqCedente& c = b.boleto.Cedente();
    EXPECT_EQ(c.TipoInscricao(), pFisica);
    EXPECT_EQ(c.CNPJCPF(), QStringLiteral("123.456.789-09"));
    EXPECT_EQ(c.Conta(), QStringLiteral("00077777777"));
    EXPECT_EQ(c.Nome, QStringLiteral("ZELMORA COMERCIO LTDA"));
    EXPECT_EQ(b.boleto.ListadeBoletos().Count(), 1);
}

TEST(BanestesCodigos, OccurrencesBothWays)
{
    BoletoBanestes b;
    TVorqBancoClass& banco = b.Banco();
    b.boleto.LayoutRemessa = c240;
    EXPECT_EQ(banco.CodOcorrenciaToTipo(29), toRetornoOcorrenciasDoSacado);
    EXPECT_EQ(banco.TipoOcorrenciaToDescricao(toRetornoDesagendamentoDebitoAutomatico),
              QStringLiteral("35-Confirmação do Cancelamento do Débito Automático Agendado"));
    b.boleto.LayoutRemessa = c400;
    EXPECT_EQ(banco.CodOcorrenciaToTipo(29), toRetornoOutrasOcorrencias);
    EXPECT_EQ(banco.TipoOCorrenciaToCod(toRetornoOcorrenciasDoSacado), QStringLiteral("02"));
    EXPECT_EQ(banco.CodOcorrenciaToTipo(24), toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente);
    EXPECT_EQ(banco.TipoOcorrenciaToDescricao(toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente),
              QStringLiteral("24-Retirada de Cartório e Manutenção em Carteira"));
    EXPECT_EQ(banco.TipoOcorrenciaToDescricao(toRetornoLiquidadoParcialmente), QStringLiteral("02-Entrada Confirmada"));
    EXPECT_EQ(banco.CodOcorrenciaToTipo(10), toRetornoOutrasOcorrencias);

    // Every code read gives itself back, and its text starts with it.
    const QList<int> comuns = {2,  3,  4,  5,  6,  7,  8,  9,  11, 12, 13, 14, 17, 19, 20, 21,
                               22, 23, 24, 25, 26, 27, 28, 30, 40, 42, 43, 51, 52, 53, 98, 99};
    for (TVorqLayoutRemessa layout : {c400, c240}) {
        b.boleto.LayoutRemessa = layout;
        int conhecidos = 0;
        for (int codigo = 0; codigo < 100; ++codigo) {
            const TVorqTipoOcorrencia tipo = banco.CodOcorrenciaToTipo(codigo);
            if (tipo == toRetornoOutrasOcorrencias)
                continue;
            ++conhecidos;
            const QString cod = QStringLiteral("%1").arg(codigo, 2, 10, QLatin1Char('0'));
            EXPECT_EQ(banco.TipoOCorrenciaToCod(tipo), cod);
            EXPECT_TRUE(banco.TipoOcorrenciaToDescricao(tipo).startsWith(cod + QLatin1Char('-'))) << codigo;
            EXPECT_TRUE(comuns.contains(codigo) || (layout == c240 && QList<int>{29, 33, 34, 35}.contains(codigo))) << codigo;
        }
        EXPECT_EQ(conhecidos, layout == c240 ? 36 : 32);
    }
}

TEST(BanestesCodigos, ReasonsByOccurrenceGroup)
{
    BoletoBanestes b;
    TVorqBancoClass& banco = b.Banco();
    const struct {
        TVorqTipoOcorrencia tipo;
        int motivo;
        const char* texto;
    } casos[] = {
        {toRetornoBaixado, 9, "COMANDADA BANCO"},
        {toRetornoBaixado, 15, "TITULO EXCLUIDO"},
        {toRetornoBaixado, 16, "16 - Outros Motivos"},
        {toRetornoRegistroRecusado, 1, "CODIGO DO BANCO INVALIDO"},
        {toRetornoEntradaRejeitadaCarne, 68, "DEBITO AUTOMATICO AGENDADO"},
        {toRetornoEntradaRejeitadaCarne, 19, "TITULOS A CARGO DE BANCOS CORRESPODENTES COM VENCIMENTO INFERIOR A XX DIAS"},
        {toRetornoRegistroRecusado, 69, "69 - Outros Motivos"},
        {toRetornoLiquidado, 3, "NO PROPRIO BANCO"},
        {toRetornoLiquidado, 8, "EM CARTÓRIO"},
        {toRetornoLiquidado, 9, "09 - Outros Motivos"},
        {toRetornoTarifaOcorrencias, 2, "TAFIFA DE MANUTENÇÃO DE TITULO VENCIDA"},
        {toRetornoTarifaOcorrencias, 20, "TARIFA EMISSÃO BOLETO EMITIDO PELO BANCO"},
        {toRetornoTituloEmSer, 1, "01 - Outros Motivos"},
        {toRetornoLiquidado, 123, "12 - Outros Motivos"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(banco.CodMotivoRejeicaoToDescricao(c.tipo, c.motivo), QString::fromUtf8(c.texto)) << c.tipo << "/" << c.motivo;
}

} // namespace banestes_retorno
