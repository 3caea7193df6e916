// Banco da Amazônia returns (the bank answers in Banco do Brasil's layouts) and its own code
// tables: hand-made CNAB 240 and CNAB 400 files written at the layout's positions, read through
// the slip component.
#include <gtest/gtest.h>


#include "banco_amazonia_fixture.h"
#include "bank_slips/vorq_titulo.h"
#include "boleto_teste.h"
#include "linha_fixa.h"
#include "validador_boleto.h"

using namespace vorq;
using teste_cnab::BoletoAmazonia;
using teste_cnab::LinhaFixa;

namespace banco_amazonia_retorno {

// Builds complete return files in memory and checks what the slip component makes of them. The two
// structs hold the values that vary from title to title, Retorno240 and Retorno400 turn a vector
// of them into fixed-width lines, and Ler joins the lines and feeds them to the component, whose
// title list the tests then inspect. Columns are counted from 1, and sequence numbers and totals
// follow from what was appended before, so the order of the lines is part of the format. The last
// two tests read no file: they set the layout on the component and query the bank's code tables
// directly.
struct T240 {
    int ocorrencia = 6;
    QString nosso;  // 10 digits
    QString documento = QStringLiteral("NF1234");
    double valor = 150.75, pago = 0, juros = 0;
    QDate credito;
    QString motivos = QString(10, QLatin1Char(' '));
};

// The bank number opens each line, so another value for banco gives a file that is complete and
// well formed but belongs to a different bank.
QStringList Retorno240(const std::vector<T240>& titulos, const QString& banco = QStringLiteral("003"))
{
    QStringList l;
    // The text at 143 packs several fields: 2, the day 25032025, the time 120000, then 000001,
    // which the first test expects back as NumeroArquivo, and 090.
    l << LinhaFixa(240)
             .Em(1, banco + QStringLiteral("00000"))
             .Em(18, QStringLiteral("211222333000181000001234"))
             .Em(53, QStringLiteral("0012340000000987651"))
             .Em(73, QStringLiteral("ZELMORA COMERCIO LTDA"))
             .Em(143, QStringLiteral("225032025120000000001090"))
             .Texto();
    l << LinhaFixa(240).Em(1, banco + QStringLiteral("00011T0100047 2011222333000181")).Texto();
    int seq = 0;
    for (const T240& t : titulos) {
        // In the T segment the field at 38 holds seven agreement digits followed by the ten of
        // nosso, seventeen in all. The title must come back with the ten alone, padded with zeros,
        // so nosso has to be exactly ten digits long.
        l << LinhaFixa(240)
                 .Em(1, banco + QStringLiteral("00013")).Num(9, 5, ++seq).Em(14, QStringLiteral("T ")).Num(16, 2, t.ocorrencia)
                 .Em(18, QStringLiteral("0012340000000987651"))
                 .Em(38, QStringLiteral("0001234") + t.nosso)
                 .Em(58, QStringLiteral("1"))
                 .Em(59, t.documento)
                 .Data8(74, QDate(2025, 4, 10))
                 .Cent(82, 15, t.valor)
                 .Em(106, QStringLiteral("ctrl"))
                 .Num(199, 15, 0)
                 .Em(214, t.motivos)
                 .Texto();
        LinhaFixa u(240);
        u.Em(1, banco + QStringLiteral("00013")).Num(9, 5, ++seq).Em(14, QStringLiteral("U ")).Num(16, 2, t.ocorrencia)
            .Cent(18, 15, t.juros);
        // Columns 18 to 137 are eight amounts of fifteen digits. Interest sits at 18 and the paid
        // amount at 78; the loop writes zeros in the other six, so that no blanks stand where
        // digits belong.
        for (int p : {33, 48, 63, 93, 108, 123})
            u.Num(p, 15, 0);
        u.Cent(78, 15, t.pago).Data8(138, QDate(2025, 4, 9)).Data8(146, t.credito);
        l << u.Texto();
    }
    // seq has counted the segments, and the 2 stands for the lot's header and this trailer: two
    // titles give 4 + 2 = 6.
    l << LinhaFixa(240).Em(1, banco + QStringLiteral("00015")).Num(18, 6, seq + 2).Texto();
    // The size is read before this line joins the list, hence the 1 for the trailer itself: two
    // titles give 7 + 1 = 8.
    l << LinhaFixa(240).Em(1, banco + QStringLiteral("99999")).Num(18, 6, 1).Num(24, 6, int(l.size()) + 1).Texto();
    return l;
}

struct T400 {
    int comando = 6;
    QString nosso;  // 11 characters
    QString motivo = QStringLiteral("00");
};

// Dates and amounts are the same for all titles; the number, reason and command come from T400. An
// empty vector leaves just a header and a trailer, which the refusal test relies on.
QStringList Retorno400(const std::vector<T400>& titulos)
{
    QStringList l;
    l << LinhaFixa(400)
             .Em(1, QStringLiteral("02RETORNO01COBRANCA"))
             .Em(27, QStringLiteral("123 4000987651001234ZELMORA COMERCIO LTDA"))
             .Em(77, QStringLiteral("003BANCO DA AMAZONIA"))
             .Em(95, QStringLiteral("2503250000123"))
             .Num(395, 6, 1)
             .Texto();
    for (const T400& t : titulos) {
        LinhaFixa d(400);
        // The blank inside the literal is taken out before writing. Without that, CTRL-1 would
        // start at column 39 instead of 38 and the agreement 001234 would be broken in two.
        d.Em(1, QStringLiteral("10211222333000181012340009876510012 34CTRL-1").remove(QLatin1Char(' '))).Em(63, t.nosso).Em(81, t.motivo);
        d.Em(107, QStringLiteral("01")).Num(109, 2, t.comando).Data6(111, QDate(2025, 4, 9)).Em(117, QStringLiteral("NF1234"))
            .Data6(147, QDate(2025, 4, 10)).Cent(153, 13, 150.75).Data6(176, QDate(2025, 4, 11)).Num(182, 7, 0).Num(189, 13, 0);
        // Six amounts of thirteen digits run from 215 to 292. The one at 254 is the received
        // amount, written next; these five are zero.
        for (int p : {215, 228, 241, 267, 280})
            d.Num(p, 13, 0);
        d.Cent(254, 13, 150.75).Num(395, 6, l.size() + 1);
        l << d.Texto();
    }
    l << LinhaFixa(400).Em(1, QStringLiteral("9")).Num(395, 6, l.size() + 1).Texto();
    return l;
}

void Ler(TVorqBoleto& b, const QStringList& linhas)
{
    teste_cnab::LerRetorno(b, teste_cnab::Juntar(linhas));
}

// A call that throws nothing yields "(sem erro)", which lets a test assert acceptance in the same
// way as a refusal.
QString Erro(const std::function<void()>& f) { return teste_cnab::MensagemDoErro(f); }

TEST(BancoAmazoniaRetorno240, TwoTitlesFromTheirTAndUSegments)
{
    BoletoAmazonia a;
    T240 pago;
    pago.nosso = QStringLiteral("1234567890");
    pago.pago = 152.30;
    pago.juros = 1.55;
    pago.credito = QDate(2025, 4, 11);
    T240 baixa;
    baixa.ocorrencia = 9;
    baixa.nosso = QStringLiteral("0000000002");
    baixa.motivos = QStringLiteral("14        ");
    // Two titles arrive as four segments, so the count of 2 below also proves that T and U were
    // merged into one title.
    Ler(a.boleto, Retorno240({pago, baixa}));

    ASSERT_EQ(a.boleto.ListadeBoletos().Count(), 2);
    const TVorqTitulo& t1 = a.boleto.ListadeBoletos()[0];
    EXPECT_EQ(t1.NossoNumero(), QStringLiteral("0000001234567890")) << "sixteen digits for a four-character agreement";
    EXPECT_EQ(t1.OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_DOUBLE_EQ(t1.ValorRecebido, 152.30);
    EXPECT_DOUBLE_EQ(t1.ValorMoraJuros, 1.55);
    EXPECT_EQ(t1.DataCredito, QDate(2025, 4, 11));
    EXPECT_EQ(t1.Carteira(), QStringLiteral("001"));
    const TVorqTitulo& t2 = a.boleto.ListadeBoletos()[1];
    EXPECT_EQ(t2.OcorrenciaOriginal.Tipo, toRetornoBaixaAutomatica);
    // The ten characters at 214 are read as pairs. Here the first is "14" and the blank ones add
    // nothing to the list.
    EXPECT_EQ(t2.MotivoRejeicaoComando, QStringList{QStringLiteral("14")});
    // A reason without a text still gets an entry, an empty string, so both lists keep the same
    // length and can be read by the same index.
    EXPECT_EQ(t2.DescricaoMotivoRejeicaoComando, QStringList{QString()}) << "automatic write-offs have no reason list here";
    EXPECT_EQ(a.boleto.NumeroArquivo, 1);

    // Reading leaves the bar code's sixteen digits alone.
    EXPECT_EQ(a.Banco().TamanhoMaximoNossoNum(), 16);
    TVorqTitulo& novo = a.Titulo(QStringLiteral("1"));
    const QString codigo = a.Banco().MontarCodigoBarras(novo);
    ASSERT_EQ(codigo.size(), 44);
    // The validator answers with the bar code it rebuilt from the line, so a non-empty answer
    // means success.
    EXPECT_FALSE(teste_cnab::ValidarLinhaDigitavel(a.boleto.Banco().MontarLinhaDigitavel(codigo, novo).toStdString()).empty());
}

TEST(BancoAmazoniaRetorno240, FileOfAnotherBankIsRefused)
{
    BoletoAmazonia a;
    T240 t;
    t.nosso = QStringLiteral("0000000001");
    const QStringList bb = Retorno240({t}, QStringLiteral("001"));
    // Through the component, the bank number is compared with the beneficiary's bank first, and
    // this general message comes out before the bank's own reader has its say.
    EXPECT_EQ(Erro([&] { Ler(a.boleto, bb); }), QStringLiteral("Arquivo de retorno de banco diferente do Cedente"));
    a.boleto.NomeArqRetorno = QStringLiteral("ret.txt");
    // Calling the bank's reader directly skips that comparison and reaches its own check, whose
    // message starts with the file name set just above.
    EXPECT_EQ(Erro([&] { a.Banco().LerRetorno240(bb); }), QStringLiteral("ret.txtnão é um arquivo de retorno do Banco da Amazônia"));
    // A file with no titles is accepted as long as its header names this bank, so the failure
    // below can be put down to the changed header.
    EXPECT_EQ(Erro([&] { a.Banco().LerRetorno400(Retorno400({})); }), QStringLiteral("(sem erro)"));
    QStringList outro400 = Retorno400({});
    // QString counts from 0, so index 76 is column 77, where Retorno400 wrote 003.
    outro400[0].replace(76, 3, QStringLiteral("001"));
    EXPECT_EQ(Erro([&] { a.Banco().LerRetorno400(outro400); }), QStringLiteral("ret.txtnão é um arquivo de retorno do Banco da Amazônia"));
}

TEST(BancoAmazoniaRetorno400, OccurrencesOfThisBank)
{
    BoletoAmazonia a;
    // Rows with two values keep the default reason "00", since an aggregate falls back on its
    // member initialisers.
    Ler(a.boleto, Retorno400({{3, QStringLiteral("00000000001"), QStringLiteral("05")},
                              {9, QStringLiteral("00000000002"), QStringLiteral("14")},
                              {6, QStringLiteral("00000000003")},
                              {97, QStringLiteral("00000000004")}}));
    ASSERT_EQ(a.boleto.ListadeBoletos().Count(), 4);
    const TVorqTitulo& recusado = a.boleto.ListadeBoletos()[0];
    EXPECT_EQ(recusado.OcorrenciaOriginal.Tipo, toRetornoRegistroRecusado);
    EXPECT_EQ(recusado.OcorrenciaOriginal.CodigoBanco(), QStringLiteral("03"));
    EXPECT_EQ(recusado.MotivoRejeicaoComando, QStringList{QStringLiteral("05")});
    EXPECT_EQ(recusado.DescricaoMotivoRejeicaoComando, QStringList{QString()});
    // Eleven characters in the file become sixteen digits in the title, the same width as after
    // reading the 240 layout.
    EXPECT_EQ(recusado.NossoNumero(), QStringLiteral("0000000000000001"));
    // Command 9 has no type of its own in this layout; in the 240 layout it is the automatic
    // write-off.
    EXPECT_EQ(a.boleto.ListadeBoletos()[1].OcorrenciaOriginal.Tipo, toRetornoOutrasOcorrencias);
    const TVorqTitulo& liquidado = a.boleto.ListadeBoletos()[2];
    EXPECT_EQ(liquidado.OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    // The code is kept without its leading zero, while its description shows two digits.
    EXPECT_EQ(liquidado.CodigoLiquidacao, QStringLiteral("6"));
    EXPECT_EQ(liquidado.CodigoLiquidacaoDescricao, QStringLiteral("06-Liquidação Normal"));
    EXPECT_DOUBLE_EQ(liquidado.ValorRecebido, 150.75);
    EXPECT_EQ(a.boleto.ListadeBoletos()[3].OcorrenciaOriginal.Tipo, toRetornoDespesasSustacaoProtesto);
}

// Both differences lie in the 400 layout: 3 is a refused entry here and a refused command in the
// other bank's table, and 9 is unlisted here but an automatic write-off there. The remaining rows
// guard codes that exist in one layout and must fall back in the other, such as 97.
TEST(BancoAmazoniaCodigos, CodeToTypeDiffersFromBancoDoBrasilInTwoCodes)
{
    BoletoAmazonia a;
    TVorqBancoClass& b = a.Banco();
    const struct {
        TVorqLayoutRemessa layout;
        int codigo;
        TVorqTipoOcorrencia tipo;
    } casos[] = {
        {c240, 3, toRetornoRegistroRecusado},         {c400, 3, toRetornoRegistroRecusado},
        {c240, 9, toRetornoBaixaAutomatica},          {c400, 9, toRetornoOutrasOcorrencias},
        {c400, 97, toRetornoDespesasSustacaoProtesto}, {c240, 97, toRetornoOutrasOcorrencias},
        {c400, 7, toRetornoLiquidadoPorConta},        {c240, 2, toRetornoRegistroConfirmado},
        {c240, 50, toRetornoChequePendenteCompensacao}, {c400, 77, toRetornoOutrasOcorrencias},
    };
    for (const auto& c : casos) {
        // The lookup takes no layout argument; it depends on the component's current setting,
        // which therefore has to be changed before each query.
        a.boleto.LayoutRemessa = c.layout;
        EXPECT_EQ(b.CodOcorrenciaToTipo(c.codigo), c.tipo) << c.codigo << (c.layout == c240 ? " 240" : " 400");
    }
    a.boleto.LayoutRemessa = c400;
    EXPECT_EQ(b.TipoOCorrenciaToCod(toRetornoRegistroRecusado), QStringLiteral("03"));
    // A type with no code of its own is written as "02", the same as a confirmed entry, so going
    // from code to type and back can lose the original code.
    EXPECT_EQ(b.TipoOCorrenciaToCod(toRetornoOutrasOcorrencias), QStringLiteral("02"));
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoLiquidadoPorConta), QStringLiteral("07-Liquidação por Conta"));
    a.boleto.LayoutRemessa = c240;
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoBaixaAutomatica), QStringLiteral("09 – Baixa"));
}

// Reasons are grouped by occurrence type, so one number can have a text under one type and none
// under another: 14 is "14-Protestado" for toRetornoBaixado and empty for
// toRetornoBaixaAutomatica. Of these rows, 15 under toRetornoBaixaSolicitada is the one whose text
// changes with the layout.
TEST(BancoAmazoniaCodigos, ReasonsByThisBanksGroupsInBothLayouts)
{
    BoletoAmazonia a;
    TVorqBancoClass& b = a.Banco();
    const struct {
        TVorqTipoOcorrencia tipo;
        int motivo;
        // These members share their names with the layout constants. Outside the struct a bare
        // c240 is still the constant, and c.c240 is the expected text.
        const char* c240;
        const char* c400;
    } casos[] = {
        {toRetornoBaixado, 14, "14-Protestado", "14-Protestado"},
        {toRetornoBaixaAutomatica, 14, "", ""},
        {toRetornoBaixaSolicitada, 15, "15-Título Excluído", "15-Protestado"},
        {toRetornoDebitoEmConta, 0, "00-Solicitada pelo cliente", "00-Solicitada pelo cliente"},
        {toRetornoComandoRecusado, 1, "01-Identificação inválida", "01-Identificação inválida"},
        {toRetornoDebitoTarifas, 1, "01-Tarifa de Extrato de Posição", "01-Tarifa de Extrato de Posição"},
        {toRetornoLiquidado, 1, "01-Liquidação normal", "01-Liquidação normal"},
        {toRetornoLiquidadoAposBaixaOuNaoRegistro, 9, "09-Liquidação em cartório", "09-Liquidação em cartório"},
        {toRetornoTituloPagoEmCheque, 2, "02-Liquidação parcial", "02-Liquidação parcial"},
        {toRetornoLiquidado, 6, "", ""},
        {toRetornoRegistroConfirmado, 17, "17-Por alteração da variação", "17-Por alteração da variação"},
        {toRetornoTipoCobrancaAlterado, 52, "52-Reembolso de título vendor ou descontado",
         "52-Reembolso de título vendor ou descontado"},
        {toRetornoRegistroRecusado, 1, "", ""},
        {toRetornoTituloEmSer, 1, "", ""},
    };
    for (const auto& c : casos) {
        a.boleto.LayoutRemessa = c240;
        EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(c.tipo, c.motivo), QString::fromUtf8(c.c240)) << c.tipo << "/" << c.motivo;
        a.boleto.LayoutRemessa = c400;
        EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(c.tipo, c.motivo), QString::fromUtf8(c.c400)) << c.tipo << "/" << c.motivo;
    }
}

} // namespace banco_amazonia_retorno
