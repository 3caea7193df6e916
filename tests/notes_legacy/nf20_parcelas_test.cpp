#include "nf20_fixture.h"

#include "app/formatacao.h"
#include "notes_legacy/forms/frame_parcelas_nf_20.h"
#include "notes_legacy/parcelas_nf_20.h"
#include "tests/support/parcelas_casos.h"

#include <QLineEdit>
#include <QTest>

#include <QLocale>

#include <vector>

using zel::db::DataSet;

namespace {

EntradaParcelasNF20 entrada(const QString& total, const QString& n, const QString& frequencia, const QString& venc)
{
    EntradaParcelasNF20 e;
    e.total = total;
    e.numeroParcelas = n;
    e.frequencia = -1;
    for (int i = 0; i < 12; ++i)
        if (FrequenciaDescricao[i] == frequencia)
            e.frequencia = i;
    e.primeiroVencimento = venc;
    return e;
}

std::vector<QDate> vencimentos(const DataSet& p)
{
    std::vector<QDate> r;
    for (int i = 0; i < p.recordCount(); ++i)
        r.push_back(p.valueAt(i, "vencimento").toDate());
    return r;
}

} // namespace

class NF20ParcelasTest : public NF20Test {
protected:
    DataSet& parcelas() { return *dm().CDS_Temp_Parcelas; }
};

// The drop-down's twelve frequencies in order, "Mensal" first chosen, and the step of each one:
// only "Mensal" follows the calendar ("Bimestral" is 60 days, not two months).
TEST_F(NF20ParcelasTest, EachFrequencyStepsTheDueDate)
{
    EXPECT_EQ(FrequenciaDescricao[FrequenciaInicialNF20], "Mensal");
    const struct {
        const char* rotulo;
        const char* codigo;
        QDate segundo;
    } casos[] = {
        {"Uma única vez", "fuuv", QDate(2025, 1, 31)}, {"Diariamente", "fd", QDate(2025, 2, 1)},
        {"Semanal", "fs", QDate(2025, 2, 7)},          {"A cada 10 dias", "fc10", QDate(2025, 2, 10)},
        {"A cada 15 dias", "fc15", QDate(2025, 2, 15)}, {"A cada 28 dias", "fc28", QDate(2025, 2, 28)},
        {"Mensal", "fm", QDate(2025, 2, 28)},          {"Bimestral", "fb", QDate(2025, 4, 1)},
        {"Trimestral", "ft", QDate(2025, 5, 1)},       {"Quadrimestral", "fq", QDate(2025, 5, 31)},
        {"Semestral", "fse", QDate(2025, 7, 30)},      {"Anual", "fa", QDate(2026, 1, 31)},
    };
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(casos[i].rotulo);
        EXPECT_EQ(FrequenciaDescricao[i], QString::fromUtf8(casos[i].rotulo));
        EXPECT_EQ(FrequenciaCodigo[i], casos[i].codigo);
        ASSERT_EQ(GerarParcelasNF20(entrada("10,00", "2", QString::fromUtf8(casos[i].rotulo), "31/01/2025"), parcelas()),
                  QString());
        EXPECT_EQ(vencimentos(parcelas()), (std::vector<QDate>{QDate(2025, 1, 31), casos[i].segundo}));
    }
}

// 100 in 3 monthly instalments from 31/01 of a common year: the last takes the cent, and each
// step starts from the previous due date (28/03, not 31/03). Stored in the document's table the
// instalments still add up to the total.
TEST_F(NF20ParcelasTest, MonthlyFromTheMonthEndAndTheLastTakesTheRounding)
{
    ASSERT_EQ(GerarParcelasNF20(entrada("100", "3", "Mensal", "31/01/2025"), parcelas()), QString());
    ASSERT_EQ(parcelas().recordCount(), 3);
    EXPECT_EQ(parcelas().recNo(), 0);
    const double valores[] = {33.33, 33.33, 33.34};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(parcelas().valueAt(i, "numero").toInt(), i + 1);
        EXPECT_DOUBLE_EQ(parcelas().valueAt(i, "valor").toDouble(), valores[i]);
    }
    EXPECT_EQ(vencimentos(parcelas()),
              (std::vector<QDate>{QDate(2025, 1, 31), QDate(2025, 2, 28), QDate(2025, 3, 28)}));
    EXPECT_TRUE(ParcelasConferemNF20(parcelas(), 100.0));

    const int id = nota(0, "0");
    DataSet* gravadas = dm().CDS_Movimentacao_Parcelas;
    TDM_NF_20::Abrir(gravadas, "id", id);
    for (parcelas().first(); !parcelas().eof(); parcelas().next()) {
        gravadas->append();
        gravadas->setValue("id_movimentacao", id);
        gravadas->setValue("numero", parcelas().value("numero"));
        gravadas->setValue("vencimento", parcelas().value("vencimento"));
        gravadas->setValue("valor", parcelas().value("valor"));
        gravadas->post();
    }
    EXPECT_EQ(scalar("SELECT CAST(SUM(valor) AS CHAR) FROM nf_movimentacao_parcelas WHERE id_movimentacao = :id",
                     {{"id", id}}).toString(), "100.00");
    EXPECT_EQ(scalar("SELECT valor FROM nf_movimentacao_parcelas WHERE id_movimentacao = :id AND numero = 3",
                     {{"id", id}}).toString(), "33.34");
    ASSERT_EQ(gravadas->recordCount(), 3);
    EXPECT_GT(gravadas->valueAt(2, "id").toInt(), 0);
}

// A split whose quotient would round up: the cents left over are spread one each over the last
// instalments, never taken back from the last one alone.
TEST_F(NF20ParcelasTest, CentsLeftOverSpreadOverTheLastInstalments)
{
    ASSERT_EQ(GerarParcelasNF20(entrada("1.000,00", "6", "Semanal", "01/03/2025"), parcelas()), QString());
    ASSERT_EQ(parcelas().recordCount(), 6);
    const double valores[] = {166.66, 166.66, 166.67, 166.67, 166.67, 166.67};
    for (int i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(parcelas().valueAt(i, "valor").toDouble(), valores[i]) << i;
    EXPECT_TRUE(ParcelasConferemNF20(parcelas(), 1000.0));
}

// Every total from 0,01 to 2,00 in every count from 2 to 150 and the totals of the reports, into
// the working copy: whole cents, each at least one, adding up to the total; a count the total
// cannot give refused with the largest one, the copy left as it was. The copy agrees with the
// note's total as typed, a third place included (14,545 is 14,55 for the split and the check).
TEST_F(NF20ParcelasTest, EveryTotalAndCountInWholeCentsAboveZero)
{
    const std::vector<zeltest::parcelas::Caso> casos = zeltest::parcelas::Todos();
    int falhas = 0;
    for (const auto& c : casos) {
        parcelas().createDataSet();
        const QString erro =
            GerarParcelasNF20(entrada(c.total, QString::number(c.quantidade), "Mensal", "31/01/2025"), parcelas());
        std::vector<qint64> centavos;
        if (erro.isEmpty())
            for (int i = 0; i < parcelas().recordCount(); ++i)
                centavos.push_back(qRound64(parcelas().valueAt(i, "valor").toDouble() * 100));
        QString falha = zeltest::parcelas::Conferir(c, centavos, erro);
        if (falha.isEmpty() && erro.isEmpty() &&
            !ParcelasConferemNF20(parcelas(), QLocale(QLocale::Portuguese, QLocale::Brazil)
                                                  .toDouble(QString(c.total).remove("R$ ").remove('.'))))
            falha = c.total + QStringLiteral(": as parcelas não conferem com o total digitado");
        if (!falha.isEmpty() && ++falhas <= 20)
            ADD_FAILURE() << falha.toStdString();
    }
    EXPECT_EQ(falhas, 0);
}

// "Uma única vez" keeps every instalment on the first date; a first number of 5 numbers them on
// from there; the entry document's choice of type is copied into every row.
TEST_F(NF20ParcelasTest, SingleDateFirstNumberAndDocumentType)
{
    auto e = entrada("40", "4", "Uma única vez", "15/05/2025");
    e.numeroInicial = "5";
    e.pedeDocumento = true;
    e.idDocumento = 3;
    e.nomeDocumento = "Boleto";
    ASSERT_EQ(GerarParcelasNF20(e, parcelas()), QString());
    ASSERT_EQ(parcelas().recordCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(parcelas().valueAt(i, "vencimento").toDate(), QDate(2025, 5, 15));
        EXPECT_EQ(parcelas().valueAt(i, "numero").toInt(), 5 + i);
        EXPECT_EQ(parcelas().valueAt(i, "id_doc").toInt(), 3);
        EXPECT_EQ(parcelas().valueAt(i, "nome_doc").toString(), "Boleto");
    }
}

// Each failed check shows its message and leaves the earlier instalments as they were; a
// successful generation replaces them all.
TEST_F(NF20ParcelasTest, FailedChecksKeepTheWorkingCopyAndGenerationReplacesIt)
{
    ASSERT_EQ(GerarParcelasNF20(entrada("90", "2", "Mensal", "10/01/2025"), parcelas()), QString());
    const QString erroValor =
        "Ocorreu um erro na geração dos valores das parcelas, verifique o total e o número de parcelas!";
    auto semDoc = entrada("90", "3", "Mensal", "10/01/2025");
    semDoc.pedeDocumento = true;
    auto inicioRuim = entrada("90", "3", "Mensal", "10/01/2025");
    inicioRuim.numeroInicial = "1a";
    const struct {
        EntradaParcelasNF20 e;
        QString msg;
    } casos[] = {
        {entrada("", "3", "Mensal", "10/01/2025"), "Preencha o total com um valor valido!"},
        {entrada("abc", "3", "Mensal", "10/01/2025"), "Preencha o total com um valor valido!"},
        {entrada("90", "três", "Mensal", "10/01/2025"), "Preencha o número de parcelas com um valor valido!"},
        {entrada("90", "3", "Nenhuma", "10/01/2025"), "Selecione uma frequência!"},
        {entrada("90", "3", "Mensal", "31/02/2025"), "Vencimento 1° Parcela é invalida!"},
        {entrada("90", "3", "Mensal", "  /  /    "), "Vencimento 1° Parcela é invalida!"},
        {inicioRuim, "Numero inicial é invalido, digite apenas números!"},
        {entrada("90", "0", "Mensal", "10/01/2025"), erroValor},
        {entrada("90", "-2", "Mensal", "10/01/2025"), erroValor},
        {semDoc, "Escolha um tipo de documento!"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.msg.toStdString());
        EXPECT_EQ(GerarParcelasNF20(c.e, parcelas()), c.msg);
        ASSERT_EQ(parcelas().recordCount(), 2);
        EXPECT_DOUBLE_EQ(parcelas().valueAt(0, "valor").toDouble(), 45.0);
    }
    ASSERT_EQ(GerarParcelasNF20(entrada("90", "3", "Mensal", "10/01/2025"), parcelas()), QString());
    EXPECT_EQ(parcelas().recordCount(), 3);
    EXPECT_DOUBLE_EQ(parcelas().valueAt(0, "valor").toDouble(), 30.0);
}

// The preview beside the count, the dialog's required fields and the agreement with the note.
TEST_F(NF20ParcelasTest, PreviewDialogCheckAndAgreementWithTheNote)
{
    EXPECT_EQ(PreviaParcelaNF20("100", "3"), "33,33");
    EXPECT_EQ(PreviaParcelaNF20("1.000,00", "4"), "250");
    EXPECT_EQ(PreviaParcelaNF20("xyz", "4"), "0");
    EXPECT_EQ(PreviaParcelaNF20("100", ""), "0");
    EXPECT_EQ(PreviaParcelaNF20("100", "0"), "0");
    EXPECT_EQ(PreviaParcelaNF20("0,10", "11"), "0");   // more instalments than cents
    EXPECT_EQ(PreviaParcelaNF20("14,545", "1"), "14,55");

    EXPECT_EQ(ConfereCamposParcelaNF20("1", "10/01/2025", "5,00"), QString());
    EXPECT_EQ(ConfereCamposParcelaNF20("", "", ""),
              "Campos (Número, Vencimento,Valor,) devem estar preenchidos antes de salvar!");
    EXPECT_EQ(ConfereCamposParcelaNF20("2", "", "5"), "Campos (Vencimento,) devem estar preenchidos antes de salvar!");

    ASSERT_EQ(GerarParcelasNF20(entrada("100", "3", "Mensal", "31/01/2025"), parcelas()), QString());
    EXPECT_TRUE(ParcelasConferemNF20(parcelas(), 100.0));
    EXPECT_FALSE(ParcelasConferemNF20(parcelas(), 100.01));
    parcelas().last();
    parcelas().edit();
    parcelas().setValue("valor", 33.33);
    parcelas().post();
    EXPECT_FALSE(ParcelasConferemNF20(parcelas(), 100.0));
    EXPECT_EQ(MsgTotalParcelasNF20, "Total das parcelas não confere com o total da nota!");
}

// The "Fatura" tab as a clerk fills it (the exit document's, the sales note's and the entry
// document's are this frame): the total typed, the count typed, "Gerar Parcelas". The totals of
// the reports give whole cents above zero adding up to the total; a count beyond the total's cents
// leaves the generator up with the message naming the largest count.
TEST_F(NF20ParcelasTest, FaturaTabSplitsTheTypedTotalInWholeCents)
{
    zel::ui::ExibirModal() = false;
    TFrame_Parcelas_NF20 frame(&parcelas(), nullptr, false);
    for (const auto& c : zeltest::parcelas::Nomeados()) {
        SCOPED_TRACE(c.total.toStdString() + " em " + std::to_string(c.quantidade));
        frame.Novo();
        dialogs.clear();
        frame.Edt_Total->setText(c.total);
        frame.Edt_NumeroParcelas->clear();
        QTest::keyClicks(frame.Edt_NumeroParcelas, QString::number(c.quantidade));
        frame.Edt_Vencimento->setText("31/01/2025");
        frame.Btn_GerarParcelasClick();
        std::vector<qint64> centavos;
        if (!frame.Pnl_Lista->isHidden())
            for (int i = 0; i < parcelas().recordCount(); ++i)
                centavos.push_back(qRound64(parcelas().valueAt(i, "valor").toDouble() * 100));
        const QString falha = zeltest::parcelas::Conferir(c, centavos, dialogs.lastText());
        EXPECT_TRUE(falha.isEmpty()) << falha.toStdString();
    }
}
