// The inventory at a date: balances, the last purchase cost, and the printed report.
#include "platform/report/documento.h"
#include "platform/sys/system.h"
#include "platform/ui/br_edits.h"
#include "stock/forms/frm_inventario.h"
#include "stock/inventario.h"
#include "telas_fixture.h"

#include <QFile>
#include <QProcess>

// Two tests on the shared stock fixture. The first posts movements around a chosen date and checks
// the dataset that AbrirInventario fills for that date: which products appear, their balance, unit
// cost and value. The second drives the form, catches the report document through the Saida hook
// instead of letting it go to the user, saves it as PDF and reads the text back with pdftotext.
// The hook is shared static state, so the test clears it after use.
TEST_F(TelasEstoqueTest, InventoryAtADateCountsMovementsUpToThatDayAndValuesAtTheLatestEntry)
{
    produto(1, "0001", "Parafuso");
    produto(2, "0002", "Porca");
    produto(3, "0003", "Arruela");   // no movement: absent
    const QDate d(2026, 3, 10);
    movimento(1, 10, 0, 2.0, QDateTime(d.addDays(-5), QTime(9, 0)));
    movimento(1, 0, 4, 3.0, QDateTime(d.addDays(-2), QTime(9, 0)));
    movimento(1, 5, 0, 2.4, QDateTime(d, QTime(17, 30)));         // on the day itself: counts
    movimento(1, 100, 0, 9.0, QDateTime(d.addDays(1), QTime(0, 0)));   // the next day: not yet
    movimento(2, 3, 0, 1.0, QDateTime(d.addDays(-1), QTime(8, 0)));
    movimento(2, 0, 3, 1.5, QDateTime(d.addDays(-1), QTime(9, 0)));   // sums to zero: listed with 0

    zel::db::DataSet ds;
    estoque::inventario::AbrirInventario(ds, d);
    ASSERT_EQ(ds.recordCount(), 2);
    ds.first();
    EXPECT_EQ(ds.value("codigo").toString(), "0001");
    // Entries minus exits up to the date: 10 - 4 + 5 = 11. The unit cost is the 2.4 of the last
    // entry, not the 3.0 of the exit, so the value is 11 x 2.4 = 26.4.
    EXPECT_DOUBLE_EQ(ds.value("saldo_fisico").toDouble(), 11);
    EXPECT_DOUBLE_EQ(ds.value("preco_custo").toDouble(), 2.4);
    EXPECT_NEAR(ds.value("saldo_custo").toDouble(), 26.4, 1e-9);
    ds.next();
    EXPECT_EQ(ds.value("codigo").toString(), "0002");
    EXPECT_DOUBLE_EQ(ds.value("saldo_fisico").toDouble(), 0);
    EXPECT_DOUBLE_EQ(ds.value("saldo_custo").toDouble(), 0);

    // Thirty days back lies before the first movement, so no product qualifies and the reused
    // dataset must come back empty.
    estoque::inventario::AbrirInventario(ds, d.addDays(-30));
    EXPECT_EQ(ds.recordCount(), 0);
}

TEST_F(TelasEstoqueTest, InventoryReportPrintsTheCompanyTheRowsAndTheTotal)
{
    Sistema_Global().PDadosEmpresa->nome = "Metalúrgica Exemplo";
    Sistema_Global().PDadosEmpresa->cnpj = "12.345.678/0001-95";
    Sistema_Global().PDadosEmpresa->inscricao_estadual = "123456789";
    produto(1, "0001", "Parafuso sextavado");
    produto(2, "0002", "Porca");
    const QDate hoje = QDate::currentDate();
    movimento(1, 10, 0, 2.5, QDateTime(hoje, QTime(0, 1)));
    movimento(2, 4, 0, 1.25, QDateTime(hoje, QTime(0, 2)));

    TFrm_Inventario f;
    f.FormShow();
    EXPECT_EQ(f.Edt_Data->date(), hoje);
    zel::report::Documento saiu;
    int vezes = 0;
    // The lambda holds references to saiu and vezes, which are locals. It has to be removed before
    // they go out of scope.
    TFrm_Inventario::Saida() = [&](QWidget*, const zel::report::Documento& doc) {
        saiu = doc;
        ++vezes;
    };
    f.Button1Click();
    TFrm_Inventario::Saida() = nullptr;
    ASSERT_EQ(vezes, 1);
    const QString pdf = dir->file("inventario.pdf");
    zel::report::salvaPdf(saiu, pdf);
    if (const QByteArray destino = qgetenv("ZELMORA_INVENTARIO_PDF"); !destino.isEmpty())
        QFile::copy(pdf, QString::fromLocal8Bit(destino));
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    // The text can be read after pdftotext ends. The test needs that program on the path and fails
    // here if it can't be started.
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    // The amounts follow from the movements: 10 x 2.5 = 25,00 for the first product and 4 x 1.25 =
    // 5,00 for the second, 30,00 in total.
    for (const char* t : {"Metalúrgica Exemplo", "CNPJ:12.345.678/0001-95", "INS. EST. 123456789",
                          "Relatório de Inventario", "Parafuso sextavado", "10,0000", "2,5000", "25,00",
                          "Total Saldo Custo: 30,00", "Página 1 de 1"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
}
