// Cecred remittance files: CNAB 400 (detail, fine record, trailer) and CNAB 240 (P, Q, R and the
// trailers with the file's total) compared with lines built by hand from the bank's position
// tables; counts and totals start again in every file.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "cecred_fixture.h"

using namespace vorq;
using teste_cnab::LinhaFixa;

namespace cecred_remessa {

// The temporary folder belongs to the fixture and is removed with it, so each test writes its
// files into a folder of its own.
struct CecredRemessa : ::testing::Test, teste_cnab::BoletoCecred {
    QTemporaryDir pasta;

    void SetUp() override { boleto.DirArqRemessa = pasta.path(); }

    // Sets the layout, generates the file and returns its lines. The number is both the sequence
    // written in the header and part of the file name, so a test that generates several files
    // passes a different number for each to keep them apart.
    QStringList Arquivo(int numero, TVorqLayoutRemessa layout)
    {
        boleto.LayoutRemessa = layout;
        boleto.NomeArqRemessa = QStringLiteral("cecred%1.rem").arg(numero);
        return teste_cnab::LinhasDoArquivo(boleto.GerarRemessa(numero));
    }

    // A title with interest, fine, protest and messages filled in, so that the optional fields of
    // both layouts hold something to compare.
    TVorqTitulo& TituloCompleto()
    {
        TVorqTitulo& t = Titulo(QStringLiteral("1"));
        t.ValorMoraJuros = 0.15;
        t.DataMoraJuros = QDate(2025, 4, 11);
        // No fine date is set, so the fine runs from the day after the due date, 11/04, the same
        // day as the interest; only the test with a separate fine date can tell the two apart.
        t.PercentualMulta = 2;
        t.CodigoMulta = cmPercentual;
        t.CodigoNegativacao = cnProtestarCorrido;
        // Five days after the due date of 10/04: " 5" at 392 in CNAB 400 and "05" at 222 in
        // segment P.
        t.setDataProtesto(QDate(2025, 4, 15));
        // Only the first message is expected in the CNAB 400 detail, in capitals, from 352 on.
        t.Mensagem << QStringLiteral("Nao receber apos 30 dias") << QStringLiteral("segunda linha");
        return t;
    }
};

// The headers carry the day of generation, so the expected date is worked out at run time.
QString Hoje6() { return QDate::currentDate().toString(QStringLiteral("ddMMyy")); }
QString Hoje8() { return QDate::currentDate().toString(QStringLiteral("ddMMyyyy")); }

TEST_F(CecredRemessa, Cnab400ConformeATabelaDePosicoes)
{
    TituloCompleto();
    const QStringList l = Arquivo(5, c400);
    // Header, detail, fine record and trailer.
    ASSERT_EQ(l.size(), 4);
    // Capitals are applied without touching the accented letter, so the name is expected as
    // "COMéRCIO". The block from 27 is agency 0101-9, account 00001234-5 and six zeros.
    EXPECT_EQ(l[0], LinhaFixa(400)
                        .Em(1, QStringLiteral("01REMESSA01COBRANCA"))
                        .Em(27, QStringLiteral("01019000012345000000ZELMORA COMéRCIO LTDA"))
                        .Em(77, QStringLiteral("085CECRED"))
                        .Em(95, Hoje6() + QStringLiteral("0000005"))
                        .Em(130, QStringLiteral("0123456"))
                        .Em(395, QStringLiteral("000001"))
                        .Texto());
    // Several fields are joined in one string. At 121, for instance, come the due date 100425, the
    // value 0000000015075 and the bank 085; at 161 come the daily interest of 0.15 in 13 digits
    // and six zeros.
    const QString detalhe = LinhaFixa(400)
                                .Em(1, QStringLiteral("70211222333000181"))
                                .Em(18, QStringLiteral("010190000123450123456CTRL-1234"))
                                .Em(64, QStringLiteral("000123450000000010000"))
                                .Em(92, QStringLiteral("0010000000"))
                                .Em(107, QStringLiteral("0101NF1234"))
                                .Em(121, QStringLiteral("1004250000000015075085"))
                                .Em(143, QStringLiteral("0000"))
                                .Em(148, QStringLiteral("01N2003250006"))
                                .Em(161, QStringLiteral("0000000000015000000"))
                                .Em(180, QString(39, QLatin1Char('0')))
                                .Em(219, QStringLiteral("0211444777000161PADARIA SAO JOAO LTDA"))
                                .Em(275, QStringLiteral("RUA DAS FLORES, 10"))
                                .Em(315, QStringLiteral("CENTRO"))
                                .Em(327, QStringLiteral("80010000CURITIBA"))
                                .Em(350, QStringLiteral("PRNAO RECEBER APOS 30 DIAS"))
                                .Em(392, QStringLiteral(" 5"))
                                .Em(395, QStringLiteral("000002"))
                                .Texto();
    EXPECT_EQ(l[1].toStdString(), detalhe.toStdString());
    // Record type 5, then 99, kind 2 for a percentage, the date 110425 and 2.00% as 200 in 12
    // digits.
    EXPECT_EQ(l[2], LinhaFixa(400).Em(1, QStringLiteral("5992110425000000000200")).Em(395, QStringLiteral("000003")).Texto());
    EXPECT_EQ(l[3], LinhaFixa(400).Em(1, QStringLiteral("9")).Em(395, QStringLiteral("000004")).Texto());
}

// Each row changes what feeds the coded fields of the detail. The characteristic depends on the
// portfolio too: a discounted title shows "04DSC" in portfolio 17 and blanks in 09. A protest date
// yields instruction 06 and the days only with some occurrences: a cancelled discount gives zeros
// and a write-off gives 44, both with blank days.
TEST_F(CecredRemessa, Cnab400CaracteristicaOcorrenciaEInstrucao)
{
    struct Caso {
        const char* carteira;
        TVorqCaracTitulo carac;
        TVorqTipoOcorrencia ocorrencia;
        bool protesto;
        const char* especie;
        const char* campo102a110; // characteristic, portfolio, occurrence
        const char* instrucao;
        const char* dias;
        const char* codigoEspecie;
    };
    const Caso casos[] = {
        {"17", tcDescontada, toRemessaRegistrar, false, "DM", "04DSC1701", "0000", "  ", "01"},
        {"09", tcDescontada, toRemessaRegistrar, false, "NP", "     0901", "0000", "  ", "02"},
        {"11", tcVinculada, toRemessaConcederDesconto, true, "NS", "02VIN1101", "0006", "12", "03"},
        {"17", tcVendor, toRemessaCancelarDesconto, true, "RC", "08VDR1732", "0000", "  ", "05"},
        {"11", tcSimples, toRemessaBaixar, true, "LC", "     1102", "0044", "  ", "08"},
        {"01", tcSimples, toRemessaProtestar, true, "DS", "     0109", "0006", "12", "12"},
        {"01", tcCaucionada, toRemessaAlterarNomeEnderecoSacado, false, "ND", "     0112", "0000", "  ", "13"},
        {"01", tcSimples, toRemessaOutrasOcorrencias, false, "XX", "     0131", "0000", "  ", "00"},
    };
    for (const auto& c : casos) {
        TVorqTitulo& t = Titulo(QStringLiteral("1"));
        t.setCarteira(QLatin1String(c.carteira));
        t.CaracTitulo = c.carac;
        t.OcorrenciaOriginal.Tipo = c.ocorrencia;
        t.EspecieDoc = QLatin1String(c.especie);
        if (c.protesto)
            t.setDataProtesto(QDate(2025, 4, 22));
    }
    const QStringList l = Arquivo(1, c400);
    // Eight titles give 18 lines: header and trailer plus a detail and a fine record for each.
    // Case i therefore has its detail at index 1 + 2i and its fine record right after it.
    ASSERT_EQ(l.size(), 2 + 2 * int(std::size(casos)));
    for (size_t i = 0; i < std::size(casos); ++i) {
        const QString& d = l[int(1 + 2 * i)];
        // mid counts from 0, so 101 is position 102 of the bank's table.
        EXPECT_EQ(d.mid(101, 9), QLatin1String(casos[i].campo102a110)) << i;
        EXPECT_EQ(d.mid(156, 4), QLatin1String(casos[i].instrucao)) << i;
        // The protest date of 22/04 is 12 days after the due date of 10/04, hence "12".
        EXPECT_EQ(d.mid(391, 2), QLatin1String(casos[i].dias)) << i;
        EXPECT_EQ(d.mid(147, 2), QLatin1String(casos[i].codigoEspecie)) << i;
        // The fine record follows its detail and counts one more.
        EXPECT_EQ(l[int(2 + 2 * i)].left(22), QStringLiteral("5999000000000000000000"));
        EXPECT_EQ(l[int(2 + 2 * i)].right(6).toInt(), d.right(6).toInt() + 1);
    }
    EXPECT_EQ(l.last().right(6), QStringLiteral("%1").arg(l.size(), 6, 10, QLatin1Char('0')));
}

// Both refusals must happen without leaving a file in the folder, so a half-built remittance
// cannot be picked up and sent.
TEST_F(CecredRemessa, Cnab400RecusasSemArquivo)
{
    TVorqTitulo& t = Titulo(QStringLiteral("1"));
    t.setCarteira(QStringLiteral("AB"));
    boleto.LayoutRemessa = c400;
    boleto.NomeArqRemessa = QStringLiteral("recusada.rem");
    EXPECT_THROW(boleto.GerarRemessa(1), EVorqBoleto);
    // Puts back a valid portfolio, so that the second error can come only from the protest term.
    t.setCarteira(QStringLiteral("1"));
    // A term of 100 days does not fit the two positions at 392.
    t.setDataProtesto(t.Vencimento().addDays(100));
    EXPECT_THROW(boleto.GerarRemessa(1), EVorqBoleto);
    EXPECT_FALSE(QFile::exists(pasta.filePath(QStringLiteral("recusada.rem"))));
}

TEST_F(CecredRemessa, Cnab240ConformeATabelaDePosicoes)
{
    TituloCompleto();
    const QStringList l = Arquivo(5, c240);
    // File header, batch header, segments P, Q and R, batch trailer and file trailer.
    ASSERT_EQ(l.size(), 7);
    for (const QString& x : l)
        EXPECT_EQ(x.size(), 240);
    const QString arquivo = LinhaFixa(240)
                                .Em(1, QStringLiteral("08500000"))
                                .Em(18, QStringLiteral("211222333000181123456"))
                                .Em(53, QStringLiteral("0010190000000012345"))
                                .Em(73, QStringLiteral("ZELMORA COMERCIO LTDA"))
                                .Em(103, QStringLiteral("CEDRED"))
                                .Em(143, QStringLiteral("1") + Hoje8() + QStringLiteral("hhmmss000005087") + QStringLiteral("00000"))
                                .Texto();
    // The generation time at 152 to 157 cannot be predicted, so the comparison stops after 151 and
    // resumes at 158; "hhmmss" in the expected line only keeps the later fields in place.
    EXPECT_EQ(l[0].left(151), arquivo.left(151));
    EXPECT_EQ(l[0].mid(157), arquivo.mid(157));
    // The batch header keeps the name as typed, with its accent and small letters, while the file
    // header has it in plain capitals.
    EXPECT_EQ(l[1], LinhaFixa(240)
                        .Em(1, QStringLiteral("08500011R01  045 2011222333000181123456"))
                        .Em(54, QStringLiteral("0010190000000012345"))
                        .Em(74, QStringLiteral("Zelmora Comércio Ltda"))
                        .Em(184, QStringLiteral("00000005") + Hoje8() + QStringLiteral("00000000"))
                        .Texto());
    // The string at 78 is the due date and 150.75 in 15 digits; the one at 119 is the interest
    // date and 0.15. At 221, "1052" opens with protest code 1 and the five days as 05.
    const QString p = LinhaFixa(240)
                          .Em(1, QStringLiteral("0850001300001P 01001019000000001234"))
                          .Em(36, QStringLiteral("5"))
                          .Em(38, QStringLiteral("00012345000000001"))
                          .Em(58, QStringLiteral("11122NF1234"))
                          .Em(78, QStringLiteral("10042025000000000015075"))
                          .Em(101, QStringLiteral("00000 02N200320251"))
                          .Em(119, QStringLiteral("11042025000000000000015"))
                          .Em(142, QStringLiteral("0") + QString(53, QLatin1Char('0')))
                          .Em(196, QStringLiteral("ctrl-1234"))
                          .Em(221, QStringLiteral("1052"))
                          .Em(228, QStringLiteral("090000000000"))
                          .Texto();
    EXPECT_EQ(l[2].toStdString(), p.toStdString());
    // The street's own trailing space plus the separator make the two spaces before the number.
    const QString q = LinhaFixa(240)
                          .Em(1, QStringLiteral("0850001300002Q 012011444777000161"))
                          .Em(34, QStringLiteral("Padaria Sao Joao ltda"))
                          .Em(74, QStringLiteral(" Rua das Flores  10 sala 2"))
                          .Em(114, QStringLiteral("Centro"))
                          .Em(129, QStringLiteral("80010000Curitiba"))
                          .Em(152, QStringLiteral("PR0000000000000000"))
                          .Em(210, QStringLiteral("000"))
                          .Texto();
    EXPECT_EQ(l[3].toStdString(), q.toStdString());
    const QString r = LinhaFixa(240)
                          .Em(1, QStringLiteral("0850001300003R 01"))
                          .Em(18, QString(48, QLatin1Char('0')))
                          .Em(66, QStringLiteral("211042025000000000000200"))
                          .Em(200, QString(16, QLatin1Char('0')))
                          .Em(217, QString(12, QLatin1Char('0')))
                          .Em(231, QStringLiteral("0"))
                          .Texto();
    EXPECT_EQ(l[4].toStdString(), r.toStdString());
    // Five records (batch header, P, Q, R and this trailer), one title, and the total 150.75 in 17
    // digits.
    EXPECT_EQ(l[5], LinhaFixa(240)
                        .Em(1, QStringLiteral("08500015"))
                        .Em(18, QStringLiteral("00000500000100000000000015075") + QString(69, QLatin1Char('0')))
                        .Texto());
    EXPECT_EQ(l[6], LinhaFixa(240).Em(1, QStringLiteral("08599999")).Em(18, QStringLiteral("000001000007000000")).Texto());
}

// Generates from the same two titles again and again, so anything a generation leaves behind in
// the component or the titles shows up in the next file.
TEST_F(CecredRemessa, Cnab240DoisTitulosTotaisPorArquivoEEspecieGuardada)
{
    TVorqTitulo& a = Titulo(QStringLiteral("1"), 100.10);
    TVorqTitulo& b = Titulo(QStringLiteral("2"), 0.20);
    b.EspecieDoc = QStringLiteral("NP");
    for (int arquivo = 1; arquivo <= 2; ++arquivo) {
        const QStringList l = Arquivo(arquivo, c240);
        ASSERT_EQ(l.size(), 10);
        const char segmentos[] = "PQRPQR";
        // Record numbers run on across titles, 1 to 6, and do not restart at the second P.
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(l[i + 2].mid(8, 6), QStringLiteral("%1").arg(i + 1, 5, 10, QLatin1Char('0')) + QLatin1Char(segmentos[i]));
        // Records 8 and 2 titles, total 100.30 in this file only.
        EXPECT_EQ(l[8].mid(17, 29), QStringLiteral("00000800000200000000000010030"));
        EXPECT_EQ(l[9].mid(17, 12), QStringLiteral("000001000010"));
    }
    // Sent twice, each title keeps the kind it was first sent with.
    EXPECT_EQ(a.EspecieDoc, QStringLiteral("02"));
    // Generating CNAB 240 writes the bank's code back into the title: "NP" has become "04". The
    // next generation must accept that code as it is.
    EXPECT_EQ(b.EspecieDoc, QStringLiteral("04"));

    // A file that fails after the first title does not leave its total for the next one.
    b.ValorDocumento = -1;
    // The first title, 100.10, comes before the failing one. Had its value been kept, the next
    // file would show 200.40 instead of 100.30.
    EXPECT_THROW(Arquivo(3, c240), EVorqBoleto);
    b.ValorDocumento = 0.20;
    EXPECT_EQ(Arquivo(4, c240)[8].mid(29, 17), QStringLiteral("00000000000010030"));
}

TEST_F(CecredRemessa, CodigosDeOcorrenciaPorLayout)
{
    struct Caso {
        TVorqTipoOcorrencia tipo;
        const char* c240;
        const char* c400;
    };
    // Kinds with no code of their own in a layout go out as "01", the code for registering a
    // title: the Serasa orders do so in CNAB 400, and waiving interest does in CNAB 240.
    const Caso casos[] = {
        {toRemessaBaixar, "02", "02"},
        {toRemessaConcederAbatimento, "04", "04"},
        {toRemessaCancelarAbatimento, "05", "05"},
        {toRemessaConcederDesconto, "07", "01"},
        {toRemessaCancelarDesconto, "08", "32"},
        {toRemessaAlterarVencimento, "06", "06"},
        {toRemessaProtestar, "09", "09"},
        {toRemessaCancelarInstrucaoProtestoBaixa, "10", "10"},
        {toRemessaCancelarInstrucaoProtesto, "11", "10"},
        {toRemessaDispensarJuros, "01", "11"},
        {toRemessaAlterarNomeEnderecoSacado, "31", "12"},
        {toRemessaAlterarNumeroControle, "01", "08"},
        {toRemessaOutrasOcorrencias, "01", "31"},
        {toRemessaAlterarControleParticipante, "01", "07"},
        {toRemessaNegativacaoSerasa, "93", "01"},
        {toRemessaExcluirNegativacaoSerasa, "94", "01"},
        {toRemessaRegistrar, "01", "01"},
        {toRemessaAlterarSeuNumero, "01", "01"},
    };
    for (const auto& c : casos)
        Titulo(QStringLiteral("1")).OcorrenciaOriginal.Tipo = c.tipo;
    const QStringList l400 = Arquivo(1, c400);
    // The same titles are sent in both layouts, so the occurrence kind must survive the first
    // generation.
    const QStringList l240 = Arquivo(2, c240);
    for (size_t i = 0; i < std::size(casos); ++i) {
        EXPECT_EQ(l400[int(1 + 2 * i)].mid(108, 2), QLatin1String(casos[i].c400)) << i;
        // P, Q and R of one title all repeat the occurrence code, at positions 16 and 17.
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ(l240[int(2 + 3 * i) + s].mid(15, 2), QLatin1String(casos[i].c240)) << i << "/" << s;
    }
}

TEST_F(CecredRemessa, MultaComADataDaMultaNaoADosJurosNosDoisLayouts)
{
    // Interest from 11/04, fine from 15/04: the CNAB 400 fine record and segment R carry the
    // fine's date. A fine without a date runs from the day after the due date (10/04).
    struct Caso {
        QDate dataMulta;
        const char* d400;
        const char* d240;
    };
    const Caso casos[] = {
        {QDate(2025, 4, 15), "150425", "15042025"},
        {QDate(), "110425", "11042025"},
    };
    for (const Caso& c : casos) {
        TVorqTitulo& t = TituloCompleto();
        t.DataMulta = c.dataMulta;
    }
    const QStringList l400 = Arquivo(1, c400);
    const QStringList l240 = Arquivo(2, c240);
    for (size_t i = 0; i < std::size(casos); ++i) {
        const QString& multa = l400[int(2 + 2 * i)];
        // Confirms that the index reached a fine record before its date is read; a shifted file
        // would otherwise compare some other field.
        ASSERT_TRUE(multa.startsWith(QStringLiteral("599"))) << multa.toStdString();
        EXPECT_EQ(multa.mid(4, 6), QLatin1String(casos[i].d400)) << i;
        const QString& r = l240[int(4 + 3 * i)];
        ASSERT_EQ(r.mid(13, 1), QStringLiteral("R"));
        EXPECT_EQ(r.mid(66, 8), QLatin1String(casos[i].d240)) << i;
    }
}

TEST_F(CecredRemessa, Cnab240CamposQueDependemDoTitulo)
{
    struct Caso {
        TVorqCaracTitulo carac;
        TVorqCodigoJuros juros;
        TVorqCodigoNegativacao negativacao;
        TVorqCodigoMulta multa;
        // The member names give 1-based positions in segments P and R, so each mid call below
        // starts one lower.
        const char* p58;
        const char* p118;
        const char* p221;
        const char* r66a89;
    };
    const Caso casos[] = {
        {tcVinculada, cjTaxaMensal, cnNegativar, cmValorFixo, "2", "2", "2", "111042025000000000000300"},
        {tcCaucionada, cjIsento, cnProtestarUteis, cmPercentual, "3", "3", "1", "211042025000000000000200"},
        {tcDescontada, cjValorDia, cnNaoProtestar, cmValorFixo, "4", "1", "3", "111042025000000000000300"},
        {tcVendor, cjValorDia, cnNaoNegativar, cmPercentual, "1", "1", "3", "211042025000000000000200"},
    };
    for (const auto& c : casos) {
        TVorqTitulo& t = Titulo(QStringLiteral("1"), 150.00);
        t.CaracTitulo = c.carac;
        t.CodigoMoraJuros = c.juros;
        t.CodigoNegativacao = c.negativacao;
        t.CodigoMulta = c.multa;
        // The same 2 gives two results: a percentage fine is sent as 2.00, ending in 200, and a
        // fixed one as the amount, 2% of 150.00 = 3.00, ending in 300.
        t.PercentualMulta = 2;
        t.DataMoraJuros = QDate(2025, 4, 11);
        t.ValorDesconto = 5;
        t.DataDesconto = QDate(2025, 4, 1);
        t.CodigoDesconto = cdValorFixo;
    }
    // Belongs to the assignor, so it applies to all four titles and turns the pair at 61 into
    // "41", where the default component gives "22".
    boleto.Cedente().ResponEmissao = tbBancoReemite;
    const QStringList l = Arquivo(1, c240);
    for (size_t i = 0; i < std::size(casos); ++i) {
        const QString& p = l[int(2 + 3 * i)];
        const QString& r = l[int(4 + 3 * i)];
        EXPECT_EQ(p.mid(57, 1), QLatin1String(casos[i].p58)) << i;
        EXPECT_EQ(p.mid(60, 2), QStringLiteral("41"));
        EXPECT_EQ(p.mid(117, 1), QLatin1String(casos[i].p118)) << i;
        // The interest date was set on every title, yet it must come out as zeros here.
        EXPECT_EQ(p.mid(118, 23), QStringLiteral("00000000000000000000000")); // no interest: no date, zeros
        // Discount code 1, the date 01042025 and 5.00 in 15 digits.
        EXPECT_EQ(p.mid(141, 24), QStringLiteral("101042025000000000000500"));
        EXPECT_EQ(p.mid(220, 1), QLatin1String(casos[i].p221)) << i;
        EXPECT_EQ(r.mid(65, 24), QLatin1String(casos[i].r66a89)) << i;
    }
}

} // namespace cecred_remessa
