// The tax-transparency import: a spreadsheet the test writes is read into the dialog's grid and
// its rates written into the registered NCMs, all in one transaction.
#include "cadastros_nf_fixture.h"
#include "transparencia_fixture.h"

#include "notes_legacy/acoes_notas_antigas.h"
#include "app/mainwindow/alvos.h"
#include "notes_legacy/forms/frm_atualiza_lei_transp.h"
#include "notes_legacy/forms/registrar_notas_antigas.h"
#include "notes_legacy/transparencia/atualiza_transparencia.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Drives the import mainly through the dialog's two buttons: Btn_Leitura fills the grid from the
// workbook named by escolherArquivo, and Btn_Gerar writes the grid's rates into nf_ncm. Reading
// has to come first, because the rates are taken from the grid. The tests compare the recorded
// messages in dialogs and the stored rates returned by aliquotas. One test passes a grid straight
// to GravarAliquotasTransparencia, and another opens the dialog through its registered action.
class TransparenciaTest : public CadastroNFTest {
protected:
    // Every row starts with the rates 1 and 2, so "1/2" in the tests below means that the row was
    // not written.
    void SetUp() override
    {
        CadastroNFTest::SetUp();
        // two rows share a code: both are updated
        for (const char* c : {"84071000", "84071000", "22030000"})
            exec(QStringLiteral("insert into nf_ncm (codigo, descricao, perc_aliq_nacional, perc_aliq_importacao) "
                                "values (:c, 'x', 1, 2)"),
                 {{QStringLiteral("c"), QLatin1String(c)}});
    }
    // Each call uses the same file name, so the loop over bad rates reuses one path and the
    // damaged-file test can read the workbook back by name.
    QString planilha(const QVector<QVector<QVariant>>& linhas)
    {
        const QString f = dir->file(QStringLiteral("lei_transparencia.xlsx"));
        transp::escreverXlsx(f, linhas);
        return f;
    }
    // Gives one "national/import" pair per row of the code, in id order: the seeded 84071000 gives
    // "1/2 1/2". A code with no row gives an empty string.
    static QString aliquotas(const char* codigo)
    {
        zel::db::Query q(QStringLiteral("select perc_aliq_nacional, perc_aliq_importacao from nf_ncm where codigo = :c order by id"));
        q.bind(QStringLiteral("c"), QLatin1String(codigo));
        q.exec();
        QStringList s;
        while (q.next())
            s << q.value(0).toString() + QLatin1Char('/') + q.value(1).toString();
        return s.join(QLatin1Char(' '));
    }
    // A cell without an item reads as empty text, so callers need no null check.
    static QString texto(const QTableWidget* g, int r, int c)
    {
        const QTableWidgetItem* i = g->item(r, c);
        return i ? i->text() : QString();
    }
    // Takes sheet row 1, so the first data row is sheet row 2 and grid row 1.
    const QVector<QVector<QVariant>> cabecalho{{QStringLiteral("NCM"), QStringLiteral("Nacional"), QStringLiteral("Importado")}};
};

} // namespace

TEST_F(TransparenciaTest, ReadsTheSheetIntoTheGridAndWritesTheRegisteredCodes)
{
    TFrm_Atualiza_Lei_Transp f;
    // The rows mix the forms a sheet may hold: a code padded with blanks, a code stored as a
    // number, a rate typed as text with a decimal comma, and a fourth column that the import does
    // not use.
    const QString arquivo = planilha(cabecalho + QVector<QVector<QVariant>>{
        {QStringLiteral(" 84071000 "), 31.45, 38.2, QStringLiteral("ignorada")},
        {QStringLiteral("99999999"), QStringLiteral("não é número"), QVariant()},  // not registered: skipped
        {22030000.0, 0.5, QStringLiteral("12,25")},
    });
    // Stands in for the file chooser. The lambda holds a reference, so arquivo must still exist
    // when the button is clicked.
    f.escolherArquivo = [&] { return arquivo; };
    f.Btn_Leitura->click();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Leitura realizada com sucesso.")});
    // spreadsheet row k in grid row k - 1, column c in grid column c; column 0 empty
    ASSERT_EQ(f.grid_reg->rowCount(), 4);
    // Four sheet columns plus the empty column 0; the fourth exists only because of the "ignorada"
    // cell, as the header has three.
    ASSERT_EQ(f.grid_reg->columnCount(), 5);
    EXPECT_EQ(texto(f.grid_reg, 0, 1), QStringLiteral("NCM"));
    EXPECT_EQ(texto(f.grid_reg, 1, 0), QString());
    // The grid keeps the blanks around the code; they are disregarded only when the code is
    // matched, as the stored rates show further down.
    EXPECT_EQ(texto(f.grid_reg, 1, 1), QStringLiteral(" 84071000 "));
    EXPECT_EQ(texto(f.grid_reg, 1, 2), QStringLiteral("31,45"));
    EXPECT_EQ(texto(f.grid_reg, 1, 4), QStringLiteral("ignorada"));
    // A numeric code must come out without decimals or an exponent, or it would not match the
    // registered text.
    EXPECT_EQ(texto(f.grid_reg, 3, 1), QStringLiteral("22030000"));
    // The labels show the grid's own indices: grid row 3 is sheet row 4.
    f.grid_reg->setCurrentCell(3, 2);
    EXPECT_EQ(f.lbl_linha->text(), QStringLiteral("Linha: 3"));
    EXPECT_EQ(f.lbl_coluna->text(), QStringLiteral("Coluna: 2"));
    fotografar(f, QStringLiteral("frm_atualiza_lei_transp"), QSize(640, 300));

    dialogs.clear();
    f.Btn_Gerar->click();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Fim do processamento.")});
    // One sheet row updates both records that share the code.
    EXPECT_EQ(aliquotas("84071000"), QStringLiteral("31.45/38.2 31.45/38.2"));
    EXPECT_EQ(aliquotas("22030000"), QStringLiteral("0.5/12.25"));
    // The bar reaches its end even though one of the rows was skipped.
    EXPECT_EQ(f.ProgressBar1->value(), f.ProgressBar1->maximum());
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from nf_ncm where codigo = '99999999'")).toInt(), 0);
}

// A code missing from nf_ncm is no error: the run ends with the usual message, and the registered
// rows keep their rates.
TEST_F(TransparenciaTest, UnregisteredCodesOnlyChangeNothingAndStillFinish)
{
    TFrm_Atualiza_Lei_Transp f;
    const QString arquivo = planilha(cabecalho + QVector<QVector<QVariant>>{{QStringLiteral("11111111"), 5.0, 6.0}});
    f.escolherArquivo = [&] { return arquivo; };
    f.Btn_Leitura->click();
    // Drops the message of the reading, so that the exact comparison below sees only what
    // Btn_Gerar shows.
    dialogs.clear();
    f.Btn_Gerar->click();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Fim do processamento.")});
    EXPECT_EQ(aliquotas("84071000"), QStringLiteral("1/2 1/2"));
    EXPECT_EQ(aliquotas("22030000"), QStringLiteral("1/2"));
}

// The bad rate sits in the second data row, after a valid one, so an import that kept each row as
// it went would leave 84071000 changed.
TEST_F(TransparenciaTest, ABadRateStopsAtItsRowAndWritesNothing)
{
    // no number, then no percentage: negative, beyond any rate, beyond a double, just above 100
    const QVariant ruins[] = {QVariant(), QVariant(QStringLiteral("12%")), QVariant(-50.0), QVariant(1E+308),
                              QVariant(QStringLiteral("1E+309")), QVariant(QStringLiteral("100,01"))};
    for (const QVariant& ruim : ruins) {
        SCOPED_TRACE(ruim.toString().toStdString());
        dialogs.clear();
        // A new dialog for each value, so no grid content carries over from the pass before.
        TFrm_Atualiza_Lei_Transp f;
        const QString arquivo = planilha(cabecalho + QVector<QVector<QVariant>>{
            {QStringLiteral("84071000"), 31.45, 38.2},
            {QStringLiteral("22030000"), 9.0, ruim},
        });
        f.escolherArquivo = [&] { return arquivo; };
        f.Btn_Leitura->click();
        dialogs.clear();
        f.Btn_Gerar->click();
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown().front().caption, QStringLiteral("Erro"));
        // The message counts as the spreadsheet does: header in row 1, 84071000 in row 2, 22030000
        // in row 3, with the import rate in column C. In the grid the same cell is row 2, column
        // 3.
        EXPECT_TRUE(dialogs.lastText().contains(QStringLiteral("linha 3 da planilha, coluna C"))) << dialogs.lastText().toStdString();
        // the row before it is not left half written
        EXPECT_EQ(aliquotas("84071000"), QStringLiteral("1/2 1/2"));
        EXPECT_EQ(aliquotas("22030000"), QStringLiteral("1/2"));
    }
}

// Both limits are valid rates, whether typed as "100" or "100,00". The grid is built by hand with
// the empty column 0 that the dialog also leaves.
TEST_F(TransparenciaTest, RatesFromZeroToAHundredAreStored)
{
    const GradeTransparencia grade{{QString(), QStringLiteral("NCM"), QStringLiteral("Nacional"), QStringLiteral("Importado")},
                                   {QString(), QStringLiteral("84071000"), QStringLiteral("0"), QStringLiteral("100")},
                                   {QString(), QStringLiteral("22030000"), QStringLiteral("100,00"), QStringLiteral("0,0")}};
    // The result counts the sheet's rows, not the records: 84071000 is stored twice, so three
    // records change while the result is 2.
    EXPECT_EQ(GravarAliquotasTransparencia(grade), 2);
    EXPECT_EQ(aliquotas("84071000"), QStringLiteral("0/100 0/100"));
    EXPECT_EQ(aliquotas("22030000"), QStringLiteral("100/0"));
}

TEST_F(TransparenciaTest, CancelledOrBadFileLeavesTheGridAsItWas)
{
    TFrm_Atualiza_Lei_Transp f;
    const QString arquivo = planilha(cabecalho + QVector<QVector<QVariant>>{{QStringLiteral("84071000"), 3.0, 4.0}});
    f.escolherArquivo = [&] { return arquivo; };
    f.Btn_Leitura->click();
    ASSERT_EQ(f.grid_reg->rowCount(), 2);

    dialogs.clear();
    // An empty path means the choice was cancelled: no message appears and the grid stays.
    f.escolherArquivo = [] { return QString(); };
    f.Btn_Leitura->click();
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(texto(f.grid_reg, 1, 1), QStringLiteral("84071000"));

    const QString quebrado = dir->file(QStringLiteral("quebrado.xlsx"));
    // A zip keeps its directory at the end, so the first 300 bytes alone cannot be opened as a
    // workbook.
    dir->write(QStringLiteral("quebrado.xlsx"), dir->read(QStringLiteral("lei_transparencia.xlsx")).left(300));
    f.escolherArquivo = [&] { return quebrado; };
    f.Btn_Leitura->click();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown().front().caption, QStringLiteral("Erro"));
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Arquivo de planilha inválido"))) << dialogs.lastText().toStdString();
    EXPECT_FALSE(dialogs.texts().contains(QStringLiteral("Leitura realizada com sucesso.")));
    // The old rows survive only if the grid is replaced after the whole file has been read.
    EXPECT_EQ(f.grid_reg->rowCount(), 2);
    EXPECT_EQ(texto(f.grid_reg, 1, 1), QStringLiteral("84071000"));
}

TEST_F(TransparenciaTest, TheRibbonActionOpensTheDialog)
{
    // The registry is shared by the whole process, so it is emptied before the test and again at
    // its end.
    Alvos::limpar();
    RegistrarNotasAntigas();
    const Alvos::AbrirForm* abrir = Alvos::form(QLatin1String(Acao::ACM_Atualiza_Transparencia));
    ASSERT_NE(abrir, nullptr);
    // Parent of the dialog: it lets findChild reach the form and deletes it at the end of the
    // test.
    QWidget janela;
    (*abrir)(&janela);
    auto* f = janela.findChild<TFrm_Atualiza_Lei_Transp*>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Atualiza aliquotas NCM - Lei Transparência Fiscal"));
    EXPECT_EQ(f->Btn_Sair->toolTip(), QStringLiteral("Sair da rotina"));
    f->Btn_Sair->click();
    EXPECT_FALSE(f->isVisible());
    Alvos::limpar();
}
