// Sicredi return readers: hand-made CNAB 400 and 240 returns read into titles, the beneficiary
// check, refusals of other banks' files, and bad lines reported by their number.
#include <gtest/gtest.h>

#include "bank_slips/cnab/registro_cnab.h"
#include "boleto_teste.h"
#include "platform/text/texto.h"
#include "sicredi_fixture.h"

using namespace vorq;
using namespace teste_cnab;

namespace {

// Feeds hand-made return files to the bank's readers and checks the titles they leave in the
// boleto. LerRetorno goes through the component, which works out the layout and checks the bank;
// Ler400 and Ler240 set the layout themselves and call the reader directly. A read replaces the
// titles of the one before it, so a test may read several files in a row. Erro runs a read that
// must be refused and hands back the message for comparison.
struct SicrediRetorno : ::testing::Test {
    BoletoSicredi s;

    // Skipping empty parts drops the empty text after the last CR LF. Index 2 is therefore the
    // line that messages call "Linha 3".
    QStringList Linhas(const QByteArray& dados) { return QString::fromLatin1(dados).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts); }

    // The reader itself, as the component calls it once the layout is known.
    void Ler400(const QByteArray& dados)
    {
        s.boleto.LayoutRemessa = c400;
        s.Banco().LerRetorno400(Linhas(dados));
    }
    void Ler240(const QByteArray& dados)
    {
        // The layout is set by hand because the detection done by the component is bypassed here.
        s.boleto.LayoutRemessa = c240;
        s.Banco().LerRetorno240(Linhas(dados));
    }

    QString Erro(const std::function<void()>& f) { return teste_cnab::MensagemDaRecusa(f); }
};

} // namespace

// The two titles differ in portfolio, and the second fills fields that the reader must pass over
// for portfolio 3. What is left out of it matters as much as what is read.
TEST_F(SicrediRetorno, Cnab400TitulosPorCarteira)
{
    TituloRetornoSicredi400 pago;
    TituloRetornoSicredi400 recusado;
    recusado.carteira = QStringLiteral("3");
    recusado.nossoNumero = QStringLiteral("252000029");
    recusado.ocorrencia = 3;
    recusado.especie = QStringLiteral("C");  // read for portfolios 1 and A only
    recusado.despesa = 5;
    recusado.motivos = QStringLiteral("A1B4000000");
    // Eight zeros stand for no credit date and must give an invalid QDate, not an error.
    recusado.credito = QStringLiteral("00000000");
    s.LerRetorno(RetornoSicredi400({pago, recusado}));

    EXPECT_EQ(s.boleto.LayoutRemessa, c400);
    EXPECT_EQ(s.boleto.DataArquivo, QDate(2025, 4, 11));
    EXPECT_EQ(s.boleto.NumeroArquivo, 77);
    const TVorqCedente& c = s.boleto.Cedente();
    EXPECT_EQ(c.CodigoCedente, QStringLiteral("12345"));
    // Name, branch and account digit come out empty after a 400 read, replacing what the fixture
    // had set; the 240 read fills them from its header.
    EXPECT_TRUE(c.Nome.isEmpty());
    EXPECT_TRUE(c.Agencia().isEmpty());
    EXPECT_TRUE(c.ContaDigito.isEmpty());
    EXPECT_EQ(zel::texto::SomenteDigitos(c.CNPJCPF()), QStringLiteral("11222333000181"));
    // The numbers read below have nine digits, 252000010 for example, while the limit is eight.
    // The reader raises the limit to 9 while it works and must put it back, or later slips would
    // be filled to nine places.
    EXPECT_EQ(s.Banco().TamanhoMaximoNossoNum(), 8);

    ASSERT_EQ(s.boleto.ListadeBoletos().Count(), 2);
    const TVorqTitulo& t = s.boleto.ListadeBoletos()[0];
    EXPECT_EQ(t.Carteira(), QStringLiteral("1"));
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("252000010"));
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(t.OcorrenciaOriginal.Descricao(), QStringLiteral("06-Liquidação"));
    EXPECT_EQ(t.DataOcorrencia, QDate(2025, 4, 9));
    EXPECT_EQ(t.NumeroDocumento.trimmed(), QStringLiteral("NF1234"));
    EXPECT_EQ(t.SeuNumero.trimmed(), QStringLiteral("NF1234"));
    EXPECT_EQ(t.Vencimento(), QDate(2025, 4, 10));
    EXPECT_DOUBLE_EQ(t.ValorDocumento, 1234.56);
    EXPECT_EQ(t.EspecieDoc, QStringLiteral("DMI"));
    EXPECT_DOUBLE_EQ(t.ValorDespesaCobranca, 1.9);
    EXPECT_DOUBLE_EQ(t.ValorRecebido, 1234.56);
    EXPECT_EQ(t.DataCredito, QDate(2025, 4, 11));
    EXPECT_EQ(t.MotivoRejeicaoComando, QStringList{QStringLiteral("00")});
    // The text for 00 depends on the occurrence: it speaks of settlement here and of a confirmed
    // entry for occurrence 2.
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("00-Ocorrência aceita, liquidação normal")});

    const TVorqTitulo& r = s.boleto.ListadeBoletos()[1];
    EXPECT_EQ(r.NossoNumero(), QStringLiteral("252000029"));
    EXPECT_EQ(r.OcorrenciaOriginal.Tipo, toRetornoRegistroRecusado);
    // The C in the file would mean NP for portfolio 1; for portfolio 3 the species is DM whatever
    // the file says.
    EXPECT_EQ(r.EspecieDoc, QStringLiteral("DM"));
    // The 5.00 fee in the file is left out for this portfolio.
    EXPECT_DOUBLE_EQ(r.ValorDespesaCobranca, 0);
    EXPECT_FALSE(r.DataCredito.isValid());
    // One reason only outside portfolios 1 and A.
    EXPECT_EQ(r.MotivoRejeicaoComando, QStringList{QStringLiteral("A1")});
    EXPECT_EQ(r.DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("A1-Praça do sacado não cadastrada")});
}

TEST_F(SicrediRetorno, Cnab400MotivosEProtesto)
{
    TituloRetornoSicredi400 aceito;
    // For occurrence 19 the reason comes from the one-letter protest field and not from the five
    // pairs.
    aceito.ocorrencia = 19;
    aceito.protesto = QStringLiteral("A");
    TituloRetornoSicredi400 desprezado = aceito;
    desprezado.protesto = QStringLiteral("X");
    TituloRetornoSicredi400 cinco;
    cinco.carteira = QStringLiteral("A");
    cinco.ocorrencia = 3;
    // The ten characters split into 01, 48, blank, 00 and A1. The blank and the 00 are dropped
    // because other reasons are present.
    cinco.motivos = QStringLiteral("0148  00A1");
    TituloRetornoSicredi400 zeros;
    zeros.ocorrencia = 2;
    zeros.motivos = QStringLiteral("0000000000");
    Ler400(RetornoSicredi400({aceito, desprezado, cinco, zeros}));

    const TListadeBoletos& l = s.boleto.ListadeBoletos();
    ASSERT_EQ(l.Count(), 4);
    EXPECT_EQ(l[0].MotivoRejeicaoComando, QStringList{QStringLiteral("A")});
    EXPECT_EQ(l[0].DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("A - Aceito")});
    EXPECT_EQ(l[1].MotivoRejeicaoComando, QStringList{QStringLiteral("X")});
    // The letter X is kept as read, but its text is the one for D: anything unlisted counts as
    // refused.
    EXPECT_EQ(l[1].DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("D - Desprezado")});
    EXPECT_EQ(l[2].MotivoRejeicaoComando, (QStringList{QStringLiteral("01"), QStringLiteral("48"), QStringLiteral("A1")}));
    EXPECT_EQ(l[2].DescricaoMotivoRejeicaoComando,
              (QStringList{QStringLiteral("01 - Outros Motivos"), QStringLiteral("48-CEP inválido"),
                           QStringLiteral("A1-Praça do sacado não cadastrada")}));
    // With five pairs of 00 a single 00 is kept, so an accepted entry still has a reason to show.
    EXPECT_EQ(l[3].MotivoRejeicaoComando, QStringList{QStringLiteral("00")});
    EXPECT_EQ(l[3].DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("00-Ocorrência aceita, entrada confirmada")});
}

TEST_F(SicrediRetorno, Cnab400EspeciesDeVolta)
{
    // The way back is not an exact mirror of the remittance: A gives DMI although DM is sent as A
    // as well, blank joins K under OS, and an unknown letter becomes DM.
    const std::pair<const char*, const char*> casos[] = {
        {" ", "OS"}, {"K", "OS"}, {"A", "DMI"}, {"B", "DR"}, {"C", "NP"}, {"D", "NR"}, {"E", "NS"},
        {"G", "RC"}, {"H", "LC"}, {"I", "ND"}, {"J", "DSI"}, {"Z", "DM"},
    };
    std::vector<TituloRetornoSicredi400> titulos;
    for (const auto& c : casos) {
        TituloRetornoSicredi400 t;
        t.especie = QString::fromLatin1(c.first);
        titulos.push_back(t);
    }
    Ler400(RetornoSicredi400(titulos));
    // ASSERT stops the test here if a title is missing, since the loop below indexes the list by
    // case number.
    ASSERT_EQ(s.boleto.ListadeBoletos().Count(), int(std::size(casos)));
    for (size_t i = 0; i < std::size(casos); ++i)
        EXPECT_EQ(s.boleto.ListadeBoletos()[int(i)].EspecieDoc, QString::fromLatin1(casos[i].second)) << casos[i].first;
}

// The bank and the beneficiary code are checked before the reader touches anything. The title and
// the name from the fixture serve as witnesses that a refusal leaves the boleto as it was.
TEST_F(SicrediRetorno, Cnab400Recusas)
{
    s.boleto.NomeArqRetorno = QStringLiteral("ret.txt");
    s.Titulo();
    EXPECT_EQ(Erro([&] { Ler400(RetornoSicredi400({{}}, HeaderRetornoSicredi400(QStringLiteral("237")))); }),
              QStringLiteral("ret.txtnão é um arquivo de retorno do Sicredi"));
    // The bank is right and the code is not, which gets past the first check and fails the second.
    EXPECT_EQ(Erro([&] { Ler400(RetornoSicredi400({{}}, HeaderRetornoSicredi400(QStringLiteral("748"), QStringLiteral("54321")))); }),
              QStringLiteral("Agencia\\Conta do arquivo inválido"));
    // Nothing changed by the refusals.
    EXPECT_EQ(s.boleto.ListadeBoletos().Count(), 1);
    EXPECT_EQ(s.boleto.Cedente().Nome, QStringLiteral("Zelmora Comércio Ltda"));
    EXPECT_EQ(s.Banco().TamanhoMaximoNossoNum(), 8);

    // Another bank's file through the component.
    EXPECT_EQ(Erro([&] { s.LerRetorno(RetornoSicredi400({{}}, HeaderRetornoSicredi400(QStringLiteral("237")))); }),
              QStringLiteral("Arquivo de retorno de banco diferente do Cedente"));

    // Taking the beneficiary from the file accepts another code.
    s.boleto.LeCedenteRetorno = true;
    Ler400(RetornoSicredi400({{}}, HeaderRetornoSicredi400(QStringLiteral("748"), QStringLiteral("54321"))));
    EXPECT_EQ(s.boleto.Cedente().CodigoCedente, QStringLiteral("54321"));
    EXPECT_EQ(s.boleto.ListadeBoletos().Count(), 1);
}

TEST_F(SicrediRetorno, Cnab400LinhaRuimApontadaPeloNumero)
{
    TituloRetornoSicredi400 bom;
    TituloRetornoSicredi400 valorRuim;
    TituloRetornoSicredi400 motivoRuim;
    motivoRuim.motivos = QStringLiteral("ZZ00000000"); // settlement reasons are numbers
    TituloRetornoSicredi400 nossoLongo;
    nossoLongo.nossoNumero = QStringLiteral("2520000101");
    TituloRetornoSicredi400 dataRuim;
    dataRuim.credito = QStringLiteral("20251399");

    QStringList linhas = Linhas(RetornoSicredi400({bom, valorRuim}));
    // The letter goes into the text after the line is built, because the title struct holds
    // amounts as numbers and could not carry it.
    linhas[2].replace(252, 5, QStringLiteral("12X45"));
    const QString m = Erro([&] { s.boleto.LayoutRemessa = c400; s.Banco().LerRetorno400(linhas); });
    EXPECT_TRUE(m.startsWith(QStringLiteral("Linha 3")) && m.contains(QStringLiteral("valor recebido"))) << m.toStdString();
    EXPECT_EQ(s.boleto.ListadeBoletos().Count(), 1); // the good title before it stays
    // The raised limit must be put back when the read ends in an exception too.
    EXPECT_EQ(s.Banco().TamanhoMaximoNossoNum(), 8);

    // The three faults are a reason that is not a number, a nosso número of ten digits against the
    // limit of nine, and a date in month 13.
    for (const auto& ruim : {motivoRuim, nossoLongo, dataRuim}) {
        const QString e = Erro([&] { Ler400(RetornoSicredi400({bom, ruim})); });
        EXPECT_TRUE(e.startsWith(QStringLiteral("Linha 3"))) << e.toStdString();
        EXPECT_EQ(s.boleto.ListadeBoletos().Count(), 1);
        EXPECT_EQ(s.Banco().TamanhoMaximoNossoNum(), 8);
    }
    EXPECT_TRUE(Erro([&] { Ler400(RetornoSicredi400({nossoLongo})); }).endsWith(QStringLiteral("Tamanho Máximo do Nosso Número é: 9")));

    // A short line.
    linhas = Linhas(RetornoSicredi400({bom, bom}));
    // Leaves 390 of the 400 characters.
    linhas[2].chop(10);
    EXPECT_TRUE(Erro([&] { s.boleto.LayoutRemessa = c400; s.Banco().LerRetorno400(linhas); }).startsWith(QStringLiteral("Linha 3")));
}

// In this layout a title is a pair of segments: T brings the number, the due date and the payer, U
// the amounts and dates. One pair in the middle is skipped to show that the next title is still
// matched with its own U.
TEST_F(SicrediRetorno, Cnab240Titulos)
{
    TituloRetornoSicredi240 pago;
    TituloRetornoSicredi240 tarifa;
    tarifa.ocorrencia = 28; // fees: skipped with its U segment
    TituloRetornoSicredi240 semCredito;
    semCredito.nossoNumero = QStringLiteral("25200002");
    semCredito.ocorrencia = 2;
    semCredito.tipoInscricao = QStringLiteral("1");
    semCredito.inscricao = QStringLiteral("000052998224725");
    // The null date is written as blanks, unlike the zeros of the 400 test.
    semCredito.credito = QDate();
    semCredito.numeroDocumento = QStringLiteral("NF99");
    s.LerRetorno(RetornoSicredi240({pago, tarifa, semCredito}));

    EXPECT_EQ(s.boleto.LayoutRemessa, c240);
    EXPECT_EQ(s.boleto.DataArquivo, QDate(2025, 4, 11));
    EXPECT_EQ(s.boleto.NumeroArquivo, 77);
    EXPECT_EQ(s.boleto.DataCreditoLanc, QDate(2025, 4, 11));
    const TVorqCedente& c = s.boleto.Cedente();
    // The beneficiary's name is replaced by the one in the file header, in capitals and without
    // the accent.
    EXPECT_EQ(c.Nome, QStringLiteral("ZELMORA COMERCIO LTDA"));
    EXPECT_EQ(c.Agencia(), QStringLiteral("0165"));
    EXPECT_EQ(c.AgenciaDigito, QStringLiteral("2"));
    EXPECT_EQ(c.Conta(), QStringLiteral("12345"));
    EXPECT_EQ(c.ContaDigito, QStringLiteral("6"));

    // Three pairs went in and the one for fees adds no title, so index 1 is semCredito.
    ASSERT_EQ(s.boleto.ListadeBoletos().Count(), 2);
    const TVorqTitulo& t = s.boleto.ListadeBoletos()[0];
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    // Eight digits without the check digit; the 400 return gives nine.
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("25200001"));
    EXPECT_EQ(t.Carteira(), QStringLiteral("1"));
    EXPECT_EQ(t.NumeroDocumento, QStringLiteral("NF1234"));
    EXPECT_EQ(t.SeuNumero, QStringLiteral("NF1234"));
    EXPECT_EQ(t.Vencimento(), QDate(2025, 4, 10));
    EXPECT_DOUBLE_EQ(t.ValorDocumento, 1234.56);
    EXPECT_EQ(t.Sacado.Pessoa, pJuridica);
    EXPECT_EQ(t.Sacado.CNPJCPF, QStringLiteral("11444777000161"));
    EXPECT_EQ(t.Sacado.NomeSacado, QStringLiteral("PADARIA SAO JOAO LTDA"));
    EXPECT_DOUBLE_EQ(t.ValorDespesaCobranca, 1.9);
    EXPECT_DOUBLE_EQ(t.ValorMoraJuros, 0.41);
    // The amounts agree with one another: 1234.56 less the 1.90 fee plus the 0.41 interest is
    // 1233.07.
    EXPECT_DOUBLE_EQ(t.ValorRecebido, 1233.07); // the credited amount of positions 93-107
    EXPECT_EQ(t.DataOcorrencia, QDate(2025, 4, 9));
    EXPECT_EQ(t.DataCredito, QDate(2025, 4, 11));
    EXPECT_TRUE(t.MotivoRejeicaoComando.isEmpty());

    const TVorqTitulo& u = s.boleto.ListadeBoletos()[1];
    EXPECT_EQ(u.OcorrenciaOriginal.Tipo, toRetornoRegistroConfirmado);
    EXPECT_EQ(u.NumeroDocumento, QStringLiteral("NF99"));
    EXPECT_EQ(u.Sacado.Pessoa, pFisica);
    // The field has fifteen digits; for a person the leading zeros are taken off down to the
    // eleven of the document.
    EXPECT_EQ(u.Sacado.CNPJCPF, QStringLiteral("52998224725"));
    EXPECT_EQ(u.DataCredito, QDate(2025, 4, 9)); // blank credit date: the occurrence date
}

// The same reason code has different texts depending on the occurrence, so the titles here repeat
// 14 under settlement and under write-off.
TEST_F(SicrediRetorno, Cnab240Motivos)
{
    TituloRetornoSicredi240 recusado;
    recusado.ocorrencia = 3;
    // Five pairs again: A1, 04, AB, a blank that is skipped, and ZZ. AB and ZZ are not in the
    // table, so they keep their own code but take the text of 99.
    recusado.motivos = QStringLiteral("A104AB  ZZ");
    TituloRetornoSicredi240 liquidado;
    liquidado.motivos = QStringLiteral("14");
    TituloRetornoSicredi240 baixado;
    baixado.ocorrencia = 9;
    baixado.motivos = QStringLiteral("14");
    Ler240(RetornoSicredi240({recusado, liquidado, baixado}));

    const TListadeBoletos& l = s.boleto.ListadeBoletos();
    ASSERT_EQ(l.Count(), 3);
    const QString rejeicao99 = QStringLiteral("99 - Rejeição da alteração do número do título dado pelo cedente");
    EXPECT_EQ(l[0].MotivoRejeicaoComando,
              (QStringList{QStringLiteral("A1"), QStringLiteral("04"), QStringLiteral("AB"), QStringLiteral("ZZ")}));
    EXPECT_EQ(l[0].DescricaoMotivoRejeicaoComando,
              (QStringList{QStringLiteral("A1 - Rejeição da alteração do número controle do participante"),
                           QStringLiteral("04 - Código de movimento não permitido para carteira"), rejeicao99, rejeicao99}));
    EXPECT_EQ(l[1].DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("14 - Outros motivos")});
    EXPECT_EQ(l[2].DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("14 - Protestado")});
}

// Bank, branch and account are each made wrong in turn while the others stay right, and the last
// two share one message. As in the 400 layout, the boleto must come out unchanged.
TEST_F(SicrediRetorno, Cnab240Recusas)
{
    s.boleto.NomeArqRetorno = QStringLiteral("ret.txt");
    s.Titulo();
    EXPECT_EQ(Erro([&] { Ler240(RetornoSicredi240({{}}, HeaderRetornoSicredi240(QStringLiteral("237")))); }),
              QStringLiteral("\"ret.txt\" não é um arquivo de retorno do(a) SICREDI"));
    EXPECT_EQ(Erro([&] { Ler240(RetornoSicredi240({{}}, HeaderRetornoSicredi240(QStringLiteral("748"), QStringLiteral("0999")))); }),
              QStringLiteral("Agencia\\Conta do arquivo inválido"));
    EXPECT_EQ(Erro([&] {
                  Ler240(RetornoSicredi240({{}}, HeaderRetornoSicredi240(QStringLiteral("748"), QStringLiteral("0165"),
                                                                         QStringLiteral("54321"))));
              }),
              QStringLiteral("Agencia\\Conta do arquivo inválido"));
    EXPECT_EQ(s.boleto.ListadeBoletos().Count(), 1);
    EXPECT_EQ(s.boleto.Cedente().Nome, QStringLiteral("Zelmora Comércio Ltda"));

    s.boleto.LeCedenteRetorno = true;
    // With LeCedenteRetorno set, the branch and code that were refused above are accepted and
    // copied to the beneficiary.
    Ler240(RetornoSicredi240({{}}, HeaderRetornoSicredi240(QStringLiteral("748"), QStringLiteral("0999"), QStringLiteral("54321"))));
    EXPECT_EQ(s.boleto.Cedente().CodigoCedente, QStringLiteral("54321"));
    EXPECT_EQ(s.boleto.Cedente().Agencia(), QStringLiteral("0999"));
}

TEST_F(SicrediRetorno, Cnab240LinhaRuimApontadaPeloNumero)
{
    TituloRetornoSicredi240 bom;
    TituloRetornoSicredi240 motivoRuim;
    motivoRuim.motivos = QStringLiteral("1A"); // a settlement reason with a digit must be a number
    const QString m = Erro([&] { Ler240(RetornoSicredi240({bom, motivoRuim})); });
    EXPECT_TRUE(m.startsWith(QStringLiteral("Linha 5"))) << m.toStdString();
    EXPECT_EQ(s.boleto.ListadeBoletos().Count(), 1);

    // A T segment without its U segment.
    QStringList linhas = Linhas(RetornoSicredi240({bom, bom}));
    // Index 5 is the U segment of the second title. The T segment before it is then followed by
    // the batch trailer, and the message names the T segment that lacks its pair.
    linhas.removeAt(5);
    const QString semU = Erro([&] { s.boleto.LayoutRemessa = c240; s.Banco().LerRetorno240(linhas); });
    EXPECT_TRUE(semU.startsWith(QStringLiteral("Linha 5"))) << semU.toStdString();
    EXPECT_EQ(s.boleto.ListadeBoletos().Count(), 1);

    // A bad amount in the U segment adds no half-read title.
    linhas = Linhas(RetornoSicredi240({bom, bom}));
    linhas[5].replace(20, 3, QStringLiteral("ABC"));
    const QString u = Erro([&] { s.boleto.LayoutRemessa = c240; s.Banco().LerRetorno240(linhas); });
    EXPECT_TRUE(u.startsWith(QStringLiteral("Linha 6"))) << u.toStdString();
    EXPECT_EQ(s.boleto.ListadeBoletos().Count(), 1);
}
