// Banestes CNAB 400 remittance: records compared with lines built by hand from the bank's
// position tables, the options of the detail, and sequences that belong to each file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "banestes_fixture.h"
#include "bank_slips/vorq_titulo.h"
#include "boleto_teste.h"
#include "linha_fixa.h"

using namespace vorq;
using teste_cnab::BoletoBanestes;
using teste_cnab::ErroBoleto;
using teste_cnab::LinhaFixa;

namespace banestes_remessa {

using teste_cnab::S;
using teste_cnab::Zeros;

QStringList Gerar400(BoletoBanestes& b, int numero = 42)
{
    return teste_cnab::LinhasRemessa400(b.boleto, numero);
}

TEST(BanestesRemessa400, OneTitleFileLineByLine)
{
    BoletoBanestes b;
    b.Titulo(QStringLiteral("12345678"));
    const QStringList l = Gerar400(b);
    ASSERT_EQ(l.size(), 3);
    const QString hoje = QDate::currentDate().toString(QStringLiteral("ddMMyy"));
    // Letters a-z go upper case; accented letters stay as typed.
    EXPECT_EQ(S(l[0]), S(LinhaFixa(400)
                             .Em(1, QStringLiteral("01REMESSA01COBRANCA"))
                             .Em(27, QStringLiteral("00012345678"))
                             .Em(47, QStringLiteral("ZELMORA COMéRCIO LTDA"))
                             .Em(77, QStringLiteral("021BANESTES"))
                             .Em(95, hoje)
                             .Em(395, QStringLiteral("000001"))
                             .Texto()));
    EXPECT_EQ(S(l[1]), S(LinhaFixa(400)
                             .Em(1, QStringLiteral("10211222333000181") + QStringLiteral("00012345678"))
                             .Em(38, QStringLiteral("CTRL-1234"))
                             .Em(63, QStringLiteral("1234567890") + QStringLiteral("0000000000"))
                             .Em(89, QStringLiteral("00000") + Zeros(14) + QStringLiteral("101NF1234"))
                             .Em(121, QStringLiteral("1004250000000015075021005010") + QStringLiteral("1N2003250000"))
                             .Em(161, QStringLiteral("9") + Zeros(12) + QStringLiteral("000000") + Zeros(39))
                             .Em(219, QStringLiteral("0211444777000161PADARIA SãO JOãO LTDA"))
                             .Em(275, QStringLiteral("RUA DAS FLORES10"))
                             .Em(315, QStringLiteral("CENTRO"))
                             .Em(327, QStringLiteral("29010000VITóRIA"))
                             .Em(350, QStringLiteral("ES"))
                             .Em(392, QStringLiteral("000000002"))
                             .Texto()));
    EXPECT_EQ(S(l[2]), S(LinhaFixa(400).Em(1, QStringLiteral("9")).Em(395, QStringLiteral("000003")).Texto()));
}

TEST(BanestesRemessa400, DetailOptions)
{
    BoletoBanestes b;
    TVorqCedente& c = b.boleto.Cedente();
    c.setTipoInscricao(pFisica);
    c.setCNPJCPF(QStringLiteral("123.456.789-09"));
    c.ResponEmissao = tbBancoEmite;
    TVorqTitulo& t = b.Titulo(QStringLiteral("1"), QStringLiteral("2"));
    t.PercentualMulta = 2.5;
    t.ValorMoraJuros = 0.15;
    t.DataDesconto = QDate(2025, 4, 1);
    t.ValorDesconto = 5;
    t.setDataProtesto(QDate(2025, 4, 15));
    t.Aceite = atSim;
    t.OcorrenciaOriginal.Tipo = toRemessaCancelarInstrucaoProtestoBaixa;
    t.Mensagem = QStringList{QStringLiteral("Não receber após o vencimento"), QStringLiteral("segunda linha")};
    t.Sacado.SacadoAvalista.Pessoa = pJuridica;
    t.Sacado.SacadoAvalista.CNPJCPF = QStringLiteral("11.444.777/0001-61");

    QStringList l;
    b.Banco().GerarRegistroTransacao400(t, l);
    ASSERT_EQ(l.size(), 1);
    const QString& d = l[0];
    ASSERT_EQ(d.size(), 400);
    // A CPF is a number: zeros on the left.
    EXPECT_EQ(d.mid(1, 16), QStringLiteral("0100012345678909"));
    EXPECT_EQ(d.mid(72, 10), QStringLiteral("1000000250"));
    EXPECT_EQ(d.mid(92, 15), QStringLiteral("211444777000161"));
    EXPECT_EQ(d.mid(107, 3), QStringLiteral("220"));  // portfolio 02 writes 2; occurrence 20
    EXPECT_EQ(d.mid(142, 8), QStringLiteral("0000021A"));
    EXPECT_EQ(d.mid(156, 23), QStringLiteral("P6050000000000015010425"));
    EXPECT_EQ(d.mid(351, 40), QStringLiteral("NãO RECEBER APóS O VENCIMENTO").leftJustified(40));
    EXPECT_EQ(d.mid(394, 6), QStringLiteral("000001"));

    // Without protest the two instructions, each in two digits.
    t.setDataProtesto(QDate());
    t.Instrucao1 = QStringLiteral("1");
    t.Instrucao2 = QStringLiteral("");
    c.ResponEmissao = tbBancoNaoReemite;
    t.DataDesconto = QDate(1999, 12, 31);
    l.clear();
    b.Banco().GerarRegistroTransacao400(t, l);
    EXPECT_EQ(l[0].mid(142, 7), QStringLiteral("0050101"));
    EXPECT_EQ(l[0].mid(156, 4), QStringLiteral("0100"));
    EXPECT_EQ(l[0].mid(173, 6), QStringLiteral("000000")) << "a discount date before 2000 is no date";

    // A term of more than 99 days would not fit its two digits.
    t.setDataProtesto(QDate(2025, 8, 1));
    EXPECT_EQ(ErroBoleto([&] { b.Banco().GerarRegistroTransacao400(t, l); }),
              QStringLiteral("Título NF1234: o Banestes aceita no máximo 99 dias para protesto (informado: 113)."));
    t.setDataProtesto(QDate());
    t.MultaValorFixo = true;
    EXPECT_EQ(ErroBoleto([&] { b.Banco().GerarRegistroTransacao400(t, l); }),
              QStringLiteral("Título NF1234: o Banestes recebe a multa apenas em percentual."));
}

TEST(BanestesRemessa400, OccurrenceCodesAndGuarantorKinds)
{
    const struct {
        TVorqTipoOcorrencia tipo;
        const char* codigo;
    } codigos[] = {{toRemessaRegistrar, "01"}, {toRemessaBaixar, "02"}, {toRemessaConcederAbatimento, "04"},
                   {toRemessaCancelarAbatimento, "05"}, {toRemessaAlterarVencimento, "06"},
                   {toRemessaAlterarNumeroControle, "08"}, {toRemessaProtestar, "09"},
                   {toRemessaCancelarInstrucaoProtesto, "18"}, {toRemessaCancelarInstrucaoProtestoBaixa, "20"},
                   {toRemessaOutrasOcorrencias, "31"}, {toRemessaSustarProtesto, "01"}};
    for (const auto& c : codigos)
        EXPECT_EQ(TVorqBancoBanestes::CodigoOcorrenciaRemessa(c.tipo), QString::fromLatin1(c.codigo)) << c.tipo;

    BoletoBanestes b;
    TVorqTitulo& t = b.Titulo(QStringLiteral("1"));
    const struct {
        TVorqPessoa pessoa;
        const char* documento;
        const char* escrito;
    } avalistas[] = {{pFisica, "", "0"}, {pFisica, "123.456.789-09", "1"}, {pJuridica, "11444777000161", "2"},
                     {pOutras, "999", "9"}};
    for (const auto& a : avalistas) {
        t.Sacado.SacadoAvalista.Pessoa = a.pessoa;
        t.Sacado.SacadoAvalista.CNPJCPF = QString::fromLatin1(a.documento);
        QStringList l;
        b.Banco().GerarRegistroTransacao400(t, l);
        EXPECT_EQ(l[0].mid(92, 1), QString::fromLatin1(a.escrito)) << a.documento;
    }
}

TEST(BanestesRemessa400, EachFileCountsItsOwnLines)
{
    QTemporaryDir dir;
    BoletoBanestes b;
    b.boleto.DirArqRemessa = dir.path();
    b.Titulo(QStringLiteral("1"));
    b.Titulo(QStringLiteral("2"));
    b.boleto.NomeArqRemessa = QStringLiteral("a.rem");
    QFile f(b.boleto.GerarRemessa(1));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> a = f.readAll().split('\n');
    ASSERT_EQ(a.size(), 5);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(a[i].size(), 401);
    EXPECT_EQ(a[3].mid(394, 6), QByteArray("000004"));

    // A file that failed half-way leaves nothing behind and nothing for the next one.
    b.boleto.ListadeBoletos()[1].setDataProtesto(QDate(2026, 1, 1));
    b.boleto.NomeArqRemessa = QStringLiteral("b.rem");
    EXPECT_NE(ErroBoleto([&] { b.boleto.GerarRemessa(2); }), QStringLiteral("(sem erro)"));
    EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("b.rem"))));
    b.boleto.ListadeBoletos().Clear();
    b.Titulo(QStringLiteral("3"));
    b.boleto.NomeArqRemessa = QStringLiteral("c.rem");
    QFile g(b.boleto.GerarRemessa(3));
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    const QList<QByteArray> c = g.readAll().split('\n');
    ASSERT_EQ(c.size(), 4);
    EXPECT_EQ(c[1].mid(394, 6), QByteArray("000002"));
    EXPECT_EQ(c[2].mid(394, 6), QByteArray("000003"));
}

} // namespace banestes_remessa
