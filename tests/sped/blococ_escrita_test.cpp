// Block C written on its own (no component, no block 0): the lines of the C100 family, the
// sales-note groups and the bills, their field formats and codes, the counters and line count,
// the checks reported through OnError, and the passes that empty the lists.
#include "sped/efd/efd_bloco_c.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace blococ_escrita_test {

using M = zel::texto::Moeda;

// Writes block C with no block 0 behind it and compares whole lines, counters and messages. SetUp
// prepares the format and the period but does not open C001, so a test that wants its records
// written has to call RegistroC001New and set imComDados first. Where a rule depends on the
// period, the test builds its own blocks with another DT_INI instead of using b.
class BlocoCEscrita : public ::testing::Test {
protected:
    void SetUp() override
    {
        b.Delimitador = QStringLiteral("|");
        b.TrimString = true;
        b.CurMascara = QStringLiteral("#0.00");
        b.DT_INI = QDate(2026, 3, 1);
        b.DT_FIN = QDate(2026, 3, 31);
        b.OnError = [this](const QString& m) { erros << m; };
    }

    // The lines one pass plus the closing give.
    QStringList escreve()
    {
        // C990 must follow, since its count covers the lines already in Conteudo plus its own.
        b.WriteRegistroC001();
        b.WriteRegistroC990();
        return b.Conteudo;
    }
    // The bars around the name make it match as a whole field. The lines keep their order in the
    // file.
    QStringList linhasDe(const QString& reg) const
    {
        QStringList r;
        for (const QString& l : b.Conteudo)
            if (l.startsWith(QLatin1Char('|') + reg + QLatin1Char('|')))
                r << l;
        return r;
    }

    // Adds a complete outgoing model 55 note that brings no message, and returns it so a test can
    // change one field. Make such changes before the write, because the pass empties the list that
    // holds the note. With the period of SetUp, its payment and freight are written as codes 1 and
    // 9.
    TRegistroC100& notaRegular(const QString& numero)
    {
        TRegistroC100& n = b.RegistroC100New();
        n.IND_OPER = tpSaidaPrestacao;
        n.COD_PART = QStringLiteral("10");
        n.COD_MOD = QStringLiteral("55");
        n.COD_SIT = sdRegular;
        n.SER = QStringLiteral("1");
        n.NUM_DOC = numero;
        n.CHV_NFE = QStringLiteral("35260311111111000191550010000000011000000010");
        n.DT_DOC = QDate(2026, 3, 10);
        n.DT_E_S = QDate(2026, 3, 11);
        n.IND_PGTO = tpPrazo;
        n.IND_FRT = tfSemCobrancaFrete;
        return n;
    }

    TBloco_C b;
    QStringList erros;
};

TEST_F(BlocoCEscrita, BlocoSemDadosNaoEscreveFilhosNemConta)
{
    notaRegular("1"); // held but not written: C001 says there is nothing
    EXPECT_EQ(escreve(), (QStringList{"|C001|1|", "|C990|2|"}));
    EXPECT_EQ(b.RegistroC100Count, 0);
    // The note stays in the list: only a pass that writes the records removes them.
    EXPECT_EQ(b.RegistroC001().RegistroC100.Count(), 1);

    TBloco_C vazio;
    vazio.Delimitador = QStringLiteral("|");
    // The opposite case: C001 promises data and nothing was added. The code changes from 1 to 0,
    // but the block still has just its two lines.
    vazio.RegistroC001New().IND_MOV = imComDados;
    vazio.WriteRegistroC001();
    vazio.WriteRegistroC990();
    EXPECT_EQ(vazio.Conteudo, (QStringList{"|C001|0|", "|C990|2|"}));
}

TEST_F(BlocoCEscrita, DocumentoRegularEDocumentoCancelado)
{
    b.RegistroC001New().IND_MOV = imComDados;
    TRegistroC100& r = notaRegular("123");
    // The third decimal is rounded by the mask and not cut: 2.345 becomes 2,35.
    r.VL_DOC = M::DeDouble(2.345);
    r.VL_MERC = M::DeDouble(1234.5);
    TRegistroC100& c = notaRegular("124");
    c.COD_SIT = sdCancelado; // dates and the zero amounts leave, the codes of payment and freight too
    escreve();
    const QStringList l = linhasDe("C100");
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0], "|C100|1|0|10|55|00|1|123|35260311111111000191550010000000011000000010|10032026|11032026|2,35|1|"
                    "0,00|0,00|1234,50|9|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|||||");
    // What is left of a cancelled note is what identifies it: operation, participant, model,
    // situation 02, series, number and key.
    EXPECT_EQ(l[1], "|C100|1|0|10|55|02|1|124|35260311111111000191550010000000011000000010|||||||||||||||||||||");
    EXPECT_EQ(b.RegistroC990().QTD_LIN_C, 4);
    EXPECT_TRUE(erros.isEmpty());
}

TEST_F(BlocoCEscrita, ModeloSessentaECincoDeixaIpiEStVaziosQuandoZero)
{
    b.RegistroC001New().IND_MOV = imComDados;
    // Only the model differs between the two notes, so any difference between the endings comes
    // from it. On model 65 seven empty fields follow the last 0,00; on model 55 only four do.
    notaRegular("1").COD_MOD = QStringLiteral("65");
    notaRegular("2");
    escreve();
    const QStringList l = linhasDe("C100");
    ASSERT_EQ(l.size(), 2);
    // VL_BC_ICMS_ST, VL_ICMS_ST, VL_IPI and then the four PIS/COFINS fields
    EXPECT_TRUE(l[0].endsWith("|0,00|0,00||||||||")) << l[0].toStdString();
    EXPECT_TRUE(l[1].endsWith("|0,00|0,00|0,00|0,00|0,00|||||")) << l[1].toStdString();
}

TEST_F(BlocoCEscrita, ChaveAusenteDeNFeEhRelatadaENotaSegueEscrita)
{
    b.RegistroC001New().IND_MOV = imComDados;
    // A key made only of spaces counts as missing, and the message shows it as it was given, with
    // its three spaces.
    notaRegular("77").CHV_NFE = QStringLiteral("   ");
    TRegistroC100& inut = notaRegular("78");
    inut.CHV_NFE.clear();
    // A missing key is no error for a voided number, nor for the model 01 note below, so one
    // message is expected for the three notes.
    inut.COD_SIT = sdDoctoNumInutilizada;
    TRegistroC100& mod01 = notaRegular("79");
    mod01.CHV_NFE.clear();
    mod01.COD_MOD = QStringLiteral("01");
    escreve();
    // Fatal, because the next line reads the first message.
    ASSERT_EQ(erros.size(), 1);
    EXPECT_EQ(erros[0], "(C-C100) Nota: 77\r\n         Série: 1\r\n         Emitida no dia: 10/03/2026\r\n"
                        "         Modelo: 55\r\n         ChaveNF:    \r\n");
    EXPECT_EQ(linhasDe("C100").size(), 3);
}

TEST_F(BlocoCEscrita, CodigosDeFreteEPagamentoPeloPeriodo)
{
    struct Caso {
        QDate inicio;
        TVorqIndFrt frete;
        TVorqIndPgto pagamento;
        QString codFrete, codPagamento;
    };
    // The codes follow the start of the period. Freight paid by the issuer is 1 in December 2011
    // and 0 from January 2012. Payment tpOutros is 9 in January 2012 and 2 in July of that year.
    // The last case shows that a value of none leaves both fields empty.
    const Caso casos[] = {
        {QDate(2011, 12, 1), tfPorContaEmitente, tpSemPagamento, "1", "9"},
        {QDate(2012, 1, 1), tfPorContaEmitente, tpOutros, "0", "9"},
        {QDate(2012, 6, 1), tfPorContaTerceiros, tpSemPagamento, "2", "9"},
        {QDate(2012, 7, 1), tfPorContaDestinatario, tpOutros, "1", "2"},
        {QDate(2026, 3, 1), tfNenhum, tpNenhum, "", ""},
    };
    for (const Caso& c : casos) {
        TBloco_C x;
        x.Delimitador = QStringLiteral("|");
        x.CurMascara = QStringLiteral("#0.00");
        x.DT_INI = c.inicio;
        x.RegistroC001New().IND_MOV = imComDados;
        TRegistroC100& n = x.RegistroC100New();
        n.COD_MOD = QStringLiteral("01");
        n.IND_FRT = c.frete;
        n.IND_PGTO = c.pagamento;
        x.WriteRegistroC001();
        // Index 1 is the note, after C001. The line starts with a bar, so the split has an empty
        // entry at 0 and the record name at 1; payment is then at 13 and freight at 17.
        const QStringList campos = x.Conteudo[1].split(QLatin1Char('|'));
        EXPECT_EQ(campos[13], c.codPagamento) << c.inicio.toString().toStdString();
        EXPECT_EQ(campos[17], c.codFrete) << c.inicio.toString().toStdString();
    }
}

TEST_F(BlocoCEscrita, PassesSucessivosEsvaziamAsListasEContamTudo)
{
    b.RegistroC001New().IND_MOV = imComDados;
    for (int passe = 0; passe < 2; ++passe) {
        for (int i = 0; i < 3; ++i)
            notaRegular(QString::number(passe * 3 + i + 1));
        b.WriteRegistroC001();
        // An empty list after each pass is what lets the next one add new notes without writing
        // the old ones again.
        EXPECT_EQ(b.RegistroC001().RegistroC100.Count(), 0);
    }
    b.WriteRegistroC990();
    // Later passes add notes without repeating C001, so C990 counts 8 lines: C001, six notes and
    // itself.
    EXPECT_EQ(linhasDe("C001").size(), 1);
    EXPECT_EQ(linhasDe("C100").size(), 6);
    EXPECT_EQ(b.RegistroC100Count, 6);
    EXPECT_EQ(b.Conteudo.last(), "|C990|8|");
    EXPECT_EQ(b.ContagemRegistro("C100"), 6);
    // A name with no counter gives zero and not an error.
    EXPECT_EQ(b.ContagemRegistro("C999"), 0);
}

TEST_F(BlocoCEscrita, ItemC170FormatosEAliquotasPeloPeriodo)
{
    // The PIS rate gains decimal places with the period: 1.65 is written as 1,65 in December 2011
    // and as 1,6500 from January 2012.
    for (const auto& [inicio, taxa] : {std::pair{QDate(2011, 12, 1), QString("1,65")},
                                       std::pair{QDate(2012, 1, 1), QString("1,6500")}}) {
        TBloco_C x;
        x.Delimitador = QStringLiteral("|");
        x.TrimString = true;
        x.CurMascara = QStringLiteral("#0.00");
        x.DT_INI = inicio;
        x.RegistroC001New().IND_MOV = imComDados;
        // RegistroC170New throws without a C100, so the note is created first even though only the
        // item is checked.
        x.RegistroC100New().COD_MOD = QStringLiteral("01");
        TRegistroC170& i = x.RegistroC170New();
        i.NUM_ITEM = QStringLiteral("1");
        // The sixth decimal is rounded into the fifth: 2.123456 becomes 2,12346.
        i.QTD = 2.123456;
        i.IND_APUR = iaNenhum;
        i.CST_PIS = QStringLiteral("01");
        i.ALIQ_PIS_PERC = M::DeDouble(1.65);
        // A rate of zero is written as an empty field, not as 0,00.
        i.ALIQ_COFINS_PERC = M();
        x.WriteRegistroC001();
        const QStringList c = x.Conteudo[2].split(QLatin1Char('|'));
        ASSERT_EQ(c[1], "C170");
        EXPECT_EQ(c[5], "2,12346");  // a quantity keeps its five places
        EXPECT_EQ(c[10], "000");     // empty CST_ICMS, text of 3
        EXPECT_EQ(c[11], "0000");    // empty CFOP, text of 4
        EXPECT_EQ(c[19], "");        // IND_APUR without a value
        EXPECT_EQ(c[20], "");        // empty CST_IPI
        EXPECT_EQ(c[25], "01");
        EXPECT_EQ(c[27], taxa);
        EXPECT_EQ(c[33], "");        // COFINS rate 0
        EXPECT_EQ(x.RegistroC170Count, 1);
    }
}

// The item quantity is not an amount: its five decimal places are written as they are, never cut
// to the four places of the money values.
TEST_F(BlocoCEscrita, QuantidadeDoItemComCincoCasas)
{
    // The smallest step, 0.00001, must survive. Only the sixth place is rounded, as in 2.000005,
    // which gives 2,00001. Missing places are filled with zeros, and the sign of a negative
    // quantity is kept.
    const std::pair<double, const char*> casos[] = {
        {0.00001, "0,00001"}, {1.23456, "1,23456"}, {2.000005, "2,00001"}, {1234567.12345, "1234567,12345"},
        {3, "3,00000"},       {0, "0,00000"},       {-0.5, "-0,50000"},
    };
    for (const auto& [qtd, esperado] : casos) {
        TBloco_C x;
        x.Delimitador = QStringLiteral("|");
        x.TrimString = true;
        x.CurMascara = QStringLiteral("#0.00");
        x.DT_INI = QDate(2026, 3, 1);
        x.RegistroC001New().IND_MOV = imComDados;
        // The note has no key and the block has no OnError to receive a message; its lines are
        // written all the same.
        x.RegistroC100New().COD_MOD = QStringLiteral("55");
        x.RegistroC170New().QTD = qtd;
        x.WriteRegistroC001();
        EXPECT_EQ(x.Conteudo[2].split(QLatin1Char('|')).value(5), QLatin1String(esperado)) << qtd;
    }
}

TEST_F(BlocoCEscrita, RegistroC176CresceEmDoisMilEDezessete)
{
    // The C176 line grows from 8 to 25 fields, record name not counted, when the period starts in
    // January 2017 or later.
    for (const auto& [inicio, campos] : {std::pair{QDate(2016, 12, 1), 8}, std::pair{QDate(2017, 1, 1), 25}}) {
        TBloco_C x;
        x.Delimitador = QStringLiteral("|");
        x.CurMascara = QStringLiteral("#0.00");
        x.DT_INI = inicio;
        x.RegistroC001New().IND_MOV = imComDados;
        x.RegistroC100New();
        x.RegistroC170New();
        x.RegistroC176New();
        x.WriteRegistroC001();
        const QString l = x.Conteudo[3];
        ASSERT_TRUE(l.startsWith("|C176|"));
        // A line has one bar more than it has fields, and the record name is not counted either,
        // hence the 2. "|C176|a|b|" has four bars and two fields.
        EXPECT_EQ(l.count(QLatin1Char('|')) - 2, campos);
    }
}

TEST_F(BlocoCEscrita, FilhosSemPaiFalham)
{
    // A missing parent is not reported in one single way: C170 gives std::out_of_range, while C105
    // and C110 raise the library's own exception with a message. Code that catches one of them
    // will not see the other.
    EXPECT_THROW(b.RegistroC170New(), std::out_of_range);
    // Written as a try block so that the message can be read. FAIL is reached only if nothing was
    // thrown.
    try {
        b.RegistroC105New();
        FAIL();
    } catch (const EVorqSPEDFiscalException& e) {
        EXPECT_EQ(e.Mensagem(), "O registro C105 deve ser filho do registro C100, e não existe nenhum C100 pai!");
    }
    EXPECT_THROW(b.RegistroC110New(), EVorqSPEDFiscalException);
    b.RegistroC100New();
    // The C100 just added does not serve here: each of these three needs a parent that is still
    // missing.
    EXPECT_THROW(b.RegistroC141New(), std::out_of_range);
    EXPECT_THROW(b.RegistroC310New(), std::out_of_range);
    EXPECT_THROW(b.RegistroC510New(), std::out_of_range);
}

TEST_F(BlocoCEscrita, AvisosDeC105EC120)
{
    b.RegistroC001New().IND_MOV = imComDados;
    // The note is an outgoing one, the kind of movement that the C120 message speaks of.
    notaRegular("1");
    b.RegistroC105New().UF = QStringLiteral("XX");
    b.RegistroC120New();
    b.RegistroC120New();
    escreve();
    // The state is checked on the C105 record, while the two C120 share a single message for their
    // list. The lines are written in spite of both messages.
    EXPECT_EQ(erros, (QStringList{"(C-C105) UF DESTINO: A UF \"XX\" informada é inválida!",
                                  "O RegistroC120, não deve ser gerado em movimentações de saída, no PerfilA e no "
                                  "PerfilB, conforme ATO COTEPE 09/08"}));
    EXPECT_EQ(linhasDe("C120").size(), 2);
    EXPECT_EQ(b.RegistroC120Count, 2);
}

TEST_F(BlocoCEscrita, ArvoreC300EmOrdem)
{
    b.RegistroC001New().IND_MOV = imComDados;
    TRegistroC300& r = b.RegistroC300New();
    r.COD_MOD = QStringLiteral("2");
    b.RegistroC310New().NUM_DOC_CANC = QStringLiteral("5");
    b.RegistroC310New().NUM_DOC_CANC = QStringLiteral("6");
    // A C300 has two kinds of children. The cancelled numbers come first, and the C321 items added
    // next belong to this C320, so they follow it directly.
    b.RegistroC320New();
    b.RegistroC321New().QTD = 1.5;
    b.RegistroC321New();
    escreve();
    QStringList regs;
    for (const QString& l : b.Conteudo)
        regs << l.section(QLatin1Char('|'), 1, 1);
    EXPECT_EQ(regs, (QStringList{"C001", "C300", "C310", "C310", "C320", "C321", "C321", "C990"}));
    EXPECT_TRUE(b.Conteudo[1].startsWith("|C300|02|"));
    // Index 5 is the first C321, after C001, C300, two C310 and C320. Its quantity of 1.5 has
    // three decimal places.
    EXPECT_TRUE(b.Conteudo[5].startsWith("|C321||1,500|"));
    EXPECT_EQ(b.RegistroC310Count, 2);
    EXPECT_EQ(b.RegistroC321Count, 2);
    EXPECT_EQ(b.RegistroC990().QTD_LIN_C, 8);
    EXPECT_EQ(b.RegistroC001().RegistroC300.Count(), 0);
}

TEST_F(BlocoCEscrita, NotaDeVendaC350ComItens)
{
    b.RegistroC001New().IND_MOV = imComDados;
    b.RegistroC350New().NUM_DOC = QStringLiteral("9");
    // C370 and C390 are separate lists under the same C350. The item number 1 is written as 001,
    // and a quantity nobody set still appears as 0,000.
    TRegistroC370& i = b.RegistroC370New();
    i.NUM_ITEM = QStringLiteral("1");
    i.VL_ITEM = M::DeDouble(10.5);
    b.RegistroC390New().ALIQ_ICMS = M::DeDouble(18);
    escreve();
    EXPECT_EQ(linhasDe("C370"), (QStringList{"|C370|001||0,000||10,50|0,00|"}));
    EXPECT_EQ(linhasDe("C390"), (QStringList{"|C390|000|0000|18,00|0,00|0,00|0,00|0,00||"}));
    EXPECT_EQ(b.RegistroC350Count, 1);
}

TEST_F(BlocoCEscrita, ContaDeEnergiaComItensEResumo)
{
    b.RegistroC001New().IND_MOV = imComDados;
    TRegistroC500& c = b.RegistroC500New();
    c.IND_OPER = tpSaidaPrestacao;
    c.COD_MOD = QStringLiteral("06");
    c.COD_CONS = QStringLiteral("01");
    // Unlike a cancelled C100, which loses its date and zero amounts, a cancelled bill keeps them.
    // The connection type and voltage group below are written as codes 3 and 14.
    c.COD_SIT = sdCancelado;
    c.NUM_DOC = QStringLiteral("123");
    c.DT_DOC = QDate(2026, 3, 5);
    c.TP_LIGACAO = tlTrifasico;
    c.COD_GRUPO_TENSAO = gtB4b;
    // The class is filled to four digits, 101 becoming 0101, and an item without a number goes out
    // as 000.
    b.RegistroC510New().COD_CLASS = QStringLiteral("101");
    b.RegistroC510New();
    b.RegistroC590New();
    TRegistroC500& d = b.RegistroC500New(); // model and class outside the tables: both messages
    d.COD_MOD = QStringLiteral("55");
    d.COD_CONS = QStringLiteral("09");
    escreve();
    const QStringList l = linhasDe("C500");
    ASSERT_EQ(l.size(), 2);
    // a cancelled bill keeps its date and writes its zero amount; PIS/COFINS empty when zero
    EXPECT_EQ(l[0], "|C500|1|0||06|02|||01|000000123|05032026||0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00"
                    "||||3|14|");
    EXPECT_TRUE(l[1].endsWith("||||||")) << l[1].toStdString();
    EXPECT_TRUE(linhasDe("C510")[0].startsWith("|C510|000||0101|"));
    EXPECT_EQ(b.RegistroC510Count, 2);
    EXPECT_EQ(b.RegistroC590Count, 1);
    // C001, two bills, two C510, one C590 and C990 itself.
    EXPECT_EQ(b.RegistroC990().QTD_LIN_C, 7);
    // Both messages come from the second bill; the first has a model and a class that are
    // accepted. The size is checked first because both entries are then read.
    ASSERT_EQ(erros.size(), 2);
    EXPECT_EQ(erros[0], "Registro C500 : O código do modelo \"55\" não está na lista de valores válidos \"[06, 28, 29]\" !");
    EXPECT_TRUE(erros[1].startsWith("Registro C500 : Se o modelo for 06"));
}

// The same records written in one pass and in three give the same lines.
TEST_F(BlocoCEscrita, LotesIguaisAoArquivoDeUmaVez)
{
    // The upper limit is left out, so the calls 1 to 4, 4 to 8 and 8 to 10 cover notes 1 to 9 with
    // no gap and no repetition. Each note brings two items and one summary.
    auto preenche = [](TBloco_C& x, int de, int ate) {
        for (int n = de; n < ate; ++n) {
            TRegistroC100& r = x.RegistroC100New();
            r.COD_MOD = QStringLiteral("55");
            r.NUM_DOC = QString::number(n);
            r.CHV_NFE = QStringLiteral("K%1").arg(n);
            // Notes 4 and 8 are cancelled, so the batches hold both kinds and the formatting of
            // each is compared as well.
            r.COD_SIT = n % 4 == 0 ? sdCancelado : sdRegular;
            r.VL_DOC = M::DeDouble(n * 1.25);
            for (int i = 1; i <= 2; ++i)
                x.RegistroC170New().NUM_ITEM = QString::number(i);
            x.RegistroC190New().CFOP = QStringLiteral("5102");
        }
    };
    auto novo = [](TBloco_C& x) {
        x.Delimitador = QStringLiteral("|");
        x.TrimString = true;
        x.CurMascara = QStringLiteral("#0.00");
        x.DT_INI = QDate(2026, 3, 1);
        // Opened once per block. The passes that follow the first one continue under the same
        // C001.
        x.RegistroC001New().IND_MOV = imComDados;
    };
    TBloco_C umaVez, lotes;
    novo(umaVez);
    novo(lotes);
    preenche(umaVez, 1, 10);
    umaVez.WriteRegistroC001();
    umaVez.WriteRegistroC990();
    preenche(lotes, 1, 4);
    lotes.WriteRegistroC001();
    preenche(lotes, 4, 8);
    lotes.WriteRegistroC001();
    preenche(lotes, 8, 10);
    lotes.WriteRegistroC001();
    // Called once, after the last batch, so that its count covers the lines of the three passes.
    lotes.WriteRegistroC990();
    EXPECT_EQ(lotes.Conteudo, umaVez.Conteudo);
    EXPECT_EQ(lotes.Contadores(), umaVez.Contadores());
    // Only the records below C001 appear, in file order, without C001 or C990: nine notes, two
    // items for each, and nine summaries.
    EXPECT_EQ(lotes.Contadores(),
              (QList<QPair<QString, int>>{{"C100", 9}, {"C170", 18}, {"C190", 9}}));
}

} // namespace blococ_escrita_test
