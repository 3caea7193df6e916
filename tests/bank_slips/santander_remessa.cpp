// Santander CNAB 400 and CNAB 240 remittances: records compared with lines built by hand from the
// bank's position tables; counts, totals and the refusals of the CNAB 240 detail.
#include <QFile>
#include <QTemporaryDir>

#include "santander_fixture.h"

using namespace vorq;
using namespace teste_santander;

namespace santander_remessa {

using SantanderRemessa400 = Santander;
using SantanderRemessa240 = Santander;

QString Hoje6() { return QDate::currentDate().toString(QStringLiteral("ddMMyy")); }
QString Hoje8() { return QDate::currentDate().toString(QStringLiteral("ddMMyyyy")); }

QString Detalhe400Esperado(int sequencia)
{
    return LinhaFixa(400)
        .Em(1, QStringLiteral("102"))
        .Em(4, QStringLiteral("11222333000181"))
        .Em(18, QStringLiteral("12345678901230000000"))
        .Em(38, QStringLiteral("CTRL-NF1"))
        .Em(63, QStringLiteral("00000019"))
        .Em(71, QStringLiteral("000000"))
        .Em(78, QStringLiteral("40200"))
        .Em(83, QStringLiteral("00"))
        .Em(85, QString(13, QLatin1Char('0')))
        .Em(102, QStringLiteral("110425"))
        .Em(108, QStringLiteral("501"))
        .Em(111, QStringLiteral("NF1"))
        .Em(121, QStringLiteral("100425"))
        .Em(127, QStringLiteral("0000000015075"))
        .Em(140, QStringLiteral("03312345"))
        .Em(148, QStringLiteral("01N200325"))
        .Em(157, QStringLiteral("0000"))
        .Em(161, QStringLiteral("0000000000010"))
        .Em(174, QStringLiteral("000000"))
        .Em(180, QString(39, QLatin1Char('0')))
        .Em(219, QStringLiteral("0211444777000161"))
        .Em(235, QStringLiteral("PADARIA SAO JOAO LTDA"))
        .Em(275, QStringLiteral("RUA DAS FLORES 10"))
        .Em(315, QStringLiteral("CENTRO"))
        .Em(327, QStringLiteral("80010000"))
        .Em(335, QStringLiteral("CURITIBA"))
        .Em(350, QStringLiteral("PR"))
        .Em(382, QStringLiteral(" I67"))
        .Em(392, QStringLiteral("00"))
        .Num(395, 6, sequencia)
        .Texto();
}

TEST_F(SantanderRemessa400, RegistrosConformeATabelaDePosicoes)
{
    TVorqTitulo& t = Titulo(QStringLiteral("NF1"), QStringLiteral("1"), 150.75);
    t.PercentualMulta = 2;
    t.DataMoraJuros = QDate(2025, 4, 11);
    t.ValorMoraJuros = 0.10;
    t.Mensagem = QStringList{QStringLiteral("primeira linha"), QStringLiteral("segunda"), QStringLiteral("terceira")};
    Titulo(QStringLiteral("NF2"), QStringLiteral("2"), 49.25);

    const QStringList linhas = Gerar400();
    ASSERT_EQ(linhas.size(), 7); // header, detail + 3 messages, detail, trailer
    for (const QString& l : linhas)
        EXPECT_EQ(l.size(), 400);

    const QString header = LinhaFixa(400)
                               .Em(1, QStringLiteral("01REMESSA01COBRANCA"))
                               .Em(27, QStringLiteral("00000001234567890123"))
                               .Em(47, QStringLiteral("ZELMORA COMERCIO LTDA"))
                               .Em(77, QStringLiteral("033SANTANDER"))
                               .Em(95, Hoje6())
                               .Em(101, QString(16, QLatin1Char('0')))
                               .Em(392, QStringLiteral("000000001"))
                               .Texto();
    EXPECT_EQ(linhas[0], header);
    EXPECT_EQ(linhas[1], Detalhe400Esperado(2));

    // One type-2 record per message line, numbered right after the detail.
    const char* mensagens[] = {"PRIMEIRA LINHA", "SEGUNDA", "TERCEIRA"};
    for (int i = 0; i < 3; ++i) {
        const QString m = LinhaFixa(400)
                              .Em(1, QStringLiteral("2"))
                              .Em(18, QStringLiteral("00000001234567890123"))
                              .Em(48, QStringLiteral("01"))
                              .Em(50, QLatin1String(mensagens[i]))
                              .Em(383, QStringLiteral("I67"))
                              .Num(395, 6, 3 + i)
                              .Texto();
        EXPECT_EQ(linhas[2 + i], m) << i;
    }
    EXPECT_EQ(linhas[5].left(1), QStringLiteral("1"));
    EXPECT_EQ(linhas[5].right(6), QStringLiteral("000006"));

    // The trailer counts the message records too and totals the titles.
    const QString trailer = LinhaFixa(400)
                                .Em(1, QStringLiteral("9000007"))
                                .Em(8, QStringLiteral("0000000020000"))
                                .Em(21, QString(374, QLatin1Char('0')))
                                .Em(395, QStringLiteral("000007"))
                                .Texto();
    EXPECT_EQ(linhas[6], trailer);
}

TEST_F(SantanderRemessa400, TotalRecomecaEmCadaArquivo)
{
    Titulo(QStringLiteral("NF1"), QStringLiteral("1"), 10.50);
    Titulo(QStringLiteral("NF2"), QStringLiteral("2"), 2.25);
    EXPECT_EQ(Gerar400().last().mid(7, 13), QStringLiteral("0000000001275"));
    EXPECT_EQ(Gerar400().last().mid(7, 13), QStringLiteral("0000000001275"));

    // A file stopped by a title leaves nothing behind for the next one.
    TVorqTitulo& ruim = Titulo(QStringLiteral("NF3"), QStringLiteral("3"), 5);
    ruim.setDataProtesto(ruim.Vencimento().addDays(120));
    EXPECT_THROW(Gerar400(), EVorqBoleto);
    boleto.ListadeBoletos().Clear();
    Titulo(QStringLiteral("NF4"), QStringLiteral("4"), 1.00);
    EXPECT_EQ(Gerar400().last().mid(7, 13), QStringLiteral("0000000000100"));
}

TEST_F(SantanderRemessa400, CarteiraProtestoEspecieEDatasAntigas)
{
    TVorqTitulo& t = Titulo(QStringLiteral("NF1"), QStringLiteral("1"), 10);
    t.setCarteira(QStringLiteral("102"));
    t.setDataProtesto(QDate(2025, 4, 20));
    t.Instrucao1 = QStringLiteral("02");
    t.EspecieDoc = QStringLiteral("RC");
    t.DataMoraJuros = QDate(1999, 12, 31);
    t.DataDesconto = QDate(2025, 4, 1);
    t.ValorDesconto = 1;
    t.Sacado.Pessoa = pOutras;

    boleto.Cedente().setTipoInscricao(pFisica);
    boleto.Cedente().setCNPJCPF(QStringLiteral("52998224725"));
    t.Sacado.setAvalista(QStringLiteral("Maria Avalista"));

    QString l = Gerar400().at(1);
    EXPECT_EQ(l.mid(1, 2), QStringLiteral("01"));
    EXPECT_EQ(l.mid(3, 14), QStringLiteral("00052998224725"));
    EXPECT_EQ(l.mid(101, 6), QStringLiteral("000000")); // 1999: zeros
    EXPECT_EQ(l.mid(107, 1), QStringLiteral("4"));
    EXPECT_EQ(l.mid(142, 5), QStringLiteral("00000"));
    EXPECT_EQ(l.mid(147, 2), QStringLiteral("05"));
    EXPECT_EQ(l.mid(156, 4), QStringLiteral("0206")); // protest in the free instruction
    EXPECT_EQ(l.mid(173, 6), QStringLiteral("010425"));
    EXPECT_EQ(l.mid(218, 2), QStringLiteral("99"));
    EXPECT_EQ(l.mid(351, 30).trimmed(), QStringLiteral("MARIA AVALISTA"));
    EXPECT_EQ(l.mid(391, 2), QStringLiteral("10"));

    // A species the table does not know is written as it stands, right-aligned.
    t.EspecieDoc = QStringLiteral("9");
    t.Instrucao1.clear();
    l = Gerar400().at(1);
    EXPECT_EQ(l.mid(147, 2), QStringLiteral(" 9"));
    EXPECT_EQ(l.mid(156, 4), QStringLiteral("0600"));
}

TEST_F(SantanderRemessa400, ArquivoGravadoComLinhasDe400)
{
    QTemporaryDir pasta;
    boleto.DirArqRemessa = pasta.path();
    boleto.NomeArqRemessa = QStringLiteral("santander.rem");
    Titulo(QStringLiteral("NF1"), QStringLiteral("1"), 150.75).Mensagem = QStringList{QStringLiteral("uma")};
    boleto.LayoutRemessa = c400;
    QFile f(boleto.GerarRemessa(1));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> linhas = f.readAll().split('\n');
    ASSERT_EQ(linhas.size(), 5); // four lines and the empty text after the last CR LF
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(linhas[i].size(), 401) << i;
}

// ---- CNAB 240 -------------------------------------------------------------------------------

TEST_F(SantanderRemessa240, DoisTitulosComQuatroSegmentosCadaUm)
{
    TVorqTitulo& t = Titulo(QStringLiteral("NF1"), QStringLiteral("1"), 100.00);
    t.PercentualMulta = 2;
    t.ValorMoraJuros = 0.10;
    t.DataMoraJuros = QDate(2025, 4, 11);
    t.Mensagem = QStringList{QStringLiteral("linha um")};
    Titulo(QStringLiteral("NF2"), QStringLiteral("2"), 49.25);

    const QStringList l = Gerar240(42);
    ASSERT_EQ(l.size(), 12);
    for (const QString& x : l)
        EXPECT_EQ(x.size(), 240);

    const QString headerArquivo = LinhaFixa(240)
                                      .Em(1, QStringLiteral("03300000"))
                                      .Em(17, QStringLiteral("2011222333000181"))
                                      .Em(33, QStringLiteral("  1234567890123"))
                                      .Em(73, QStringLiteral("ZELMORA COMERCIO LTDA"))
                                      .Em(103, QStringLiteral("BANCO SANTANDER"))
                                      .Em(143, QStringLiteral("1") + Hoje8())
                                      .Em(158, QStringLiteral("000042040"))
                                      .Texto();
    EXPECT_EQ(l[0], headerArquivo);
    const QString headerLote = LinhaFixa(240)
                                   .Em(1, QStringLiteral("0330001") + QStringLiteral("1R01  030 2011222333000181"))
                                   .Em(54, QStringLiteral("  1234567890123"))
                                   .Em(74, QStringLiteral("ZELMORA COMERCIO LTDA"))
                                   .Em(184, QStringLiteral("00000042") + Hoje8())
                                   .Texto();
    EXPECT_EQ(l[1], headerLote);

    const QString p = LinhaFixa(240)
                          .Em(1, QStringLiteral("0330001300001P 01"))
                          .Em(18, QStringLiteral("12345"))
                          .Em(23, QStringLiteral("0013004567"))
                          .Em(33, QStringLiteral("0013004567"))
                          .Em(45, QStringLiteral("00000000000191"))
                          .Em(59, QStringLiteral("21"))
                          .Em(63, QStringLiteral("CTRL-NF1"))
                          .Em(78, QStringLiteral("10042025000000000010000"))
                          .Em(101, QStringLiteral("00000"))
                          .Em(107, QStringLiteral("02N20032025111042025000000000000010"))
                          .Em(142, QStringLiteral("0000000000000000000000000"))
                          .Em(166, QString(30, QLatin1Char('0')))
                          .Em(196, QStringLiteral("000000000001"))
                          .Em(221, QStringLiteral("000200000"))
                          .Texto();
    EXPECT_EQ(l[2].toStdString(), p.toStdString());

    const QString q = LinhaFixa(240)
                          .Em(1, QStringLiteral("0330001300002Q 01"))
                          .Em(18, QStringLiteral("2011444777000161"))
                          .Em(34, QStringLiteral("PADARIA SAO JOAO LTDA"))
                          .Em(74, QStringLiteral("RUA DAS FLORES 10 SALA 2"))
                          .Em(114, QStringLiteral("CENTRO"))
                          .Em(129, QStringLiteral("80010000"))
                          .Em(137, QStringLiteral("CURITIBA"))
                          .Em(152, QStringLiteral("PR0000000000000000"))
                          .Em(210, QStringLiteral("000000000000"))
                          .Texto();
    EXPECT_EQ(l[3].toStdString(), q.toStdString());

    const QString r = LinhaFixa(240)
                          .Em(1, QStringLiteral("0330001300003R 01"))
                          .Em(18, QString(24, QLatin1Char('0')))
                          .Em(66, QStringLiteral("111042025000000000000200"))
                          .Em(100, QStringLiteral("LINHA UM"))
                          .Texto();
    EXPECT_EQ(l[4], r); // one line: R carries it and 40 blanks
    const QString s = LinhaFixa(240).Em(1, QStringLiteral("0330001300004S 012")).Texto();
    EXPECT_EQ(l[5], s); // S: 200 blanks

    EXPECT_EQ(l[6].left(17), QStringLiteral("0330001300005P 01"));
    EXPECT_EQ(l[9].left(17), QStringLiteral("0330001300008S 01"));
    EXPECT_EQ(l[10], LinhaFixa(240).Em(1, QStringLiteral("03300015")).Em(18, QStringLiteral("000010")).Texto());
    EXPECT_EQ(l[11], LinhaFixa(240).Em(1, QStringLiteral("03399999")).Em(18, QStringLiteral("000001000012")).Texto());
}

TEST_F(SantanderRemessa240, InstrucaoSemSegmentosQRSContaSoOQueEscreve)
{
    Titulo(QStringLiteral("NF1"), QStringLiteral("1"), 100.00);
    Titulo(QStringLiteral("NF2"), QStringLiteral("2"), 49.25).OcorrenciaOriginal.Tipo = toRemessaBaixar;
    Titulo(QStringLiteral("NF3"), QStringLiteral("3"), 10.00);
    const QStringList l = Gerar240();
    QStringList segmentos;
    for (const QString& x : l.mid(2, l.size() - 4))
        segmentos << x.mid(8, 6);
    EXPECT_EQ(segmentos, (QStringList{"00001P", "00002Q", "00003R", "00004S", "00005P", "00006P", "00007Q", "00008R",
                                      "00009S"}));
    EXPECT_EQ(l[6].mid(15, 2), QStringLiteral("02"));
    // Batch: header, nine details and the trailer; file: those and the file header and trailer.
    EXPECT_EQ(l.at(l.size() - 2).mid(17, 6), QStringLiteral("000011"));
    EXPECT_EQ(l.last().mid(23, 6), QStringLiteral("000013"));
}

TEST_F(SantanderRemessa240, EspecieProtestoEBaixa)
{
    TVorqTitulo& t = Titulo(QStringLiteral("NF1"), QStringLiteral("1"), 100.00);
    const struct {
        const char* especie;
        const char* codigo;
    } especies[] = {{"DM", "02"}, {"DS", "04"}, {"NP", "12"}, {"NR", "13"}, {"13", "13"}, {"RC", "17"},
                    {"AP", "20"}, {"CH", "97"}, {"ND", "98"}, {"98", "98"}};
    for (const auto& e : especies) {
        t.EspecieDoc = QLatin1String(e.especie);
        EXPECT_EQ(Banco().GerarRegistroTransacao240(t).mid(106, 2), QLatin1String(e.codigo)) << e.especie;
    }
    t.EspecieDoc = QStringLiteral("XX");
    try {
        Banco().GerarRegistroTransacao240(t);
        FAIL();
    } catch (const EVorqBoleto& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Espécie de documento informada incorretamente!"));
    }

    t.EspecieDoc = QStringLiteral("DM");
    t.setDataProtesto(QDate(2025, 4, 15));
    QString p = Banco().GerarRegistroTransacao240(t);
    EXPECT_EQ(p.mid(220, 4), QStringLiteral("1052"));
    t.Instrucao1 = QStringLiteral("4");
    try {
        Banco().GerarRegistroTransacao240(t);
        FAIL();
    } catch (const EVorqBoleto& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Código de protesto informado incorretamente!"));
    }
    t.Instrucao1 = QStringLiteral("3");
    t.Instrucao2 = QStringLiteral("5");
    try {
        Banco().GerarRegistroTransacao240(t);
        FAIL();
    } catch (const EVorqBoleto& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Código de Baixa/Devolução informado incorretamente!"));
    }
    t.Instrucao2 = QStringLiteral("1");
    t.DataBaixa = QDate(2025, 5, 10);
    p = Banco().GerarRegistroTransacao240(t);
    EXPECT_EQ(p.mid(220, 9), QStringLiteral("305103000"));
}

TEST_F(SantanderRemessa240, MensagensDeTresASete)
{
    TVorqTitulo& t = Titulo(QStringLiteral("NF1"), QStringLiteral("1"), 100.00);
    for (int i = 1; i <= 8; ++i)
        t.Mensagem << QStringLiteral("mensagem %1").arg(i);
    const QStringList segs = Banco().GerarRegistroTransacao240(t).split(QStringLiteral("\r\n"));
    ASSERT_EQ(segs.size(), 4);
    EXPECT_EQ(segs[2].mid(99, 80), QStringLiteral("MENSAGEM 1").leftJustified(40) + QStringLiteral("MENSAGEM 2").leftJustified(40));
    QString s;
    for (int i = 3; i <= 7; ++i)
        s += QStringLiteral("MENSAGEM %1").arg(i).leftJustified(40);
    EXPECT_EQ(segs[3].mid(18, 200), s); // the eighth line has no room
}

} // namespace santander_remessa
