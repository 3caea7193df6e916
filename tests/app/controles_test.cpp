#include "app/forms/util_controles.h"
#include "platform/db/dataset.h"
#include "platform/ui/br_edits.h"
#include "platform/ui/db_controls.h"
#include "platform/dialogs/dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QTest>
#include <gtest/gtest.h>

TEST(UtilControles, DatasValidas)
{
    zel::ui::ScriptedDialogs dlg;
    zel::ui::DateEdit de, ate;
    EXPECT_THROW(TUtil::DatasValidas(&de, &ate), zel::ui::SilentAbort);
    de.setDate(QDate(2024, 3, 10));
    EXPECT_THROW(TUtil::DatasValidas(&de, &ate), zel::ui::SilentAbort);
    ate.setDate(QDate(2024, 3, 9));
    EXPECT_THROW(TUtil::DatasValidas(&de, &ate), zel::ui::SilentAbort);
    ate.setDate(QDate(2024, 3, 10));
    EXPECT_NO_THROW(TUtil::DatasValidas(&de, &ate));
    EXPECT_EQ(dlg.texts(), (QStringList{"O valor \"de\" deve ser preenchido.", "O valor \"até\" deve ser preenchido.",
                                        "O valor \"até\" não deve ser menor que o valor \"de\"."}));
}

// A typed day that is not in the calendar, or a half-typed date, is refused when the box is left:
// "Data inválida!" and the last good date back, never an empty date taken silently.
TEST(UtilControles, DataInexistenteERecusadaAoSair)
{
    zel::ui::ScriptedDialogs dlg;
    zel::ui::DateEdit de;
    de.setDate(QDate(2026, 1, 15));
    auto sair = [&de] {
        QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(&de, &e);
    };
    const struct {
        const char* digitado;
        bool aceito;
    } casos[] = {
        {"31/02/2026", false}, {"29/02/2026", false}, {"00/01/2026", false}, {"12/13/2026", false},
        {"12/03/20", false},   {"29/02/2028", true},  {"", true},           {"31/12/2026", true},
    };
    QDate ultima(2026, 1, 15);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        dlg.clear();
        de.setText(QString::fromLatin1(c.digitado));
        sair();
        if (c.aceito) {
            EXPECT_TRUE(dlg.texts().isEmpty());
            EXPECT_EQ(de.date(), QDate::fromString(QString::fromLatin1(c.digitado), "dd/MM/yyyy"));
            ultima = de.date();
        } else {
            EXPECT_EQ(dlg.texts(), QStringList{"Data inválida!"});
            EXPECT_EQ(de.date(), ultima);
        }
    }
}

TEST(UtilControles, EstadosENumeros)
{
    QComboBox c;
    c.addItem("já estava");
    TUtil::PreencherEstados(&c);
    EXPECT_EQ(c.count(), 28);
    EXPECT_EQ(c.itemText(1), "AC");
    EXPECT_EQ(c.itemText(27), "TO");
    zel::ui::NumberEdit n;
    n.setText("1.234,5");
    EXPECT_DOUBLE_EQ(n.value(), 1234.5);
    n.setValue(-2.5);
    EXPECT_EQ(n.text(), "-2,50");
}

TEST(UtilControles, GradeSomenteLeituraDeixaTeclas)
{
    zel::db::DataSet ds;
    ds.addField("a", zel::db::FieldType::String, 10);
    ds.createDataSet();
    ds.append();
    ds.setValue("a", "x");
    ds.post();
    zel::ui::DBGrid g;
    g.bind(&ds, {{"a", "A"}});
    for (int k : {int(Qt::Key_Insert), int(Qt::Key_Down), int(Qt::Key_Tab)})
        EXPECT_EQ(TUtil::NaoInsereDBGrid(&g, &ds, k), k);
    g.setEditTriggers(QAbstractItemView::AllEditTriggers);
    EXPECT_EQ(TUtil::NaoInsereDBGrid(&g, &ds, Qt::Key_Insert), 0);
    EXPECT_EQ(TUtil::NaoInsereDBGrid(&g, &ds, Qt::Key_Down), 0);
}

// A bound box follows its field's read-only flag when that flag changes, and keeps a read-only
// state the screen set itself (a computed box) when the row changes.
TEST(UtilControles, CaixaSomenteLeituraSobreviveATrocaDeLinha)
{
    zel::db::DataSet ds;
    ds.addField("a", zel::db::FieldType::Float);
    ds.createDataSet();
    for (double v : {1.0, 2.0}) {
        ds.append();
        ds.setValue("a", v);
        ds.post();
    }
    zel::ui::DBEdit e;
    e.bind(&ds, "a");
    e.setReadOnly(true);
    ds.first();
    ds.next();
    ds.edit();
    EXPECT_TRUE(e.isReadOnly());
    ds.cancel();
    ds.field("a").setReadOnly(true);
    ds.first();
    EXPECT_TRUE(e.isReadOnly());
    e.setReadOnly(false);
    ds.field("a").setReadOnly(false);
    ds.next();
    EXPECT_FALSE(e.isReadOnly());
}

// A click on a column title sorts the loaded rows by that column's field (numbers as numbers,
// dates as dates, empty ones first), keeps the current row and puts the arrow on that title; a
// row clicked afterwards is the dataset's current row. A row being typed keeps the order, and a
// grid that turns sorting off ignores the click.
TEST(UtilControles, TituloDaGradeOrdenaAsLinhasCarregadas)
{
    using zel::db::FieldType;
    zel::db::DataSet ds;
    ds.addField("nome", FieldType::String, 30);
    ds.addField("valor", FieldType::Float);
    ds.addField("data", FieldType::Date);
    ds.createDataSet();
    const struct {
        const char* nome;
        double valor;
        QDate data;
    } linhas[] = {{"Carla", 100.5, QDate(2024, 3, 1)}, {"Bruno", 9.75, QDate(2023, 12, 31)}, {"Ana", 20, QDate()}};
    for (const auto& l : linhas) {
        ds.append();
        ds.setValue("nome", l.nome);
        ds.setValue("valor", l.valor);
        ds.setValue("data", l.data.isValid() ? QVariant(l.data) : QVariant());
        ds.post();
    }
    zel::ui::DBGrid g;
    g.bind(&ds, {{"nome", "Nome", 120}, {"valor", "Valor", 90}, {"data", "Data", 90}});
    g.resize(400, 200);
    g.show();
    ASSERT_TRUE(ds.locate("nome", "Bruno"));
    QHeaderView* h = g.horizontalHeader();
    const auto clicarTitulo = [&](int coluna) {
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(coluna) + 10, h->height() / 2));
    };
    const auto nomes = [&] {
        QStringList l;
        for (int r = 0; r < g.model()->rowCount(); ++r)
            l << g.model()->index(r, 0).data().toString();
        return l;
    };
    const struct {
        int coluna;
        QStringList ordem;
    } casos[] = {{1, {"Bruno", "Ana", "Carla"}}, {2, {"Ana", "Bruno", "Carla"}}, {0, {"Ana", "Bruno", "Carla"}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.coluna);
        clicarTitulo(c.coluna);
        EXPECT_EQ(nomes(), c.ordem);
        EXPECT_EQ(ds.value("nome").toString(), "Bruno");   // the current row stays
        EXPECT_EQ(g.currentIndex().row(), ds.recNo());
        EXPECT_TRUE(h->isSortIndicatorShown());
        EXPECT_EQ(h->sortIndicatorSection(), c.coluna);
    }
    clicarTitulo(1);
    const int carla = int(nomes().indexOf("Carla"));
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(g.model()->index(carla, 1)).center());
    EXPECT_EQ(ds.value("nome").toString(), "Carla");
    EXPECT_EQ(ds.value("valor").toDouble(), 100.5);

    ds.edit();
    clicarTitulo(0);
    EXPECT_EQ(nomes(), (QStringList{"Bruno", "Ana", "Carla"}));
    ds.cancel();
    g.setOrdenarPeloTitulo(false);
    clicarTitulo(0);
    EXPECT_EQ(nomes(), (QStringList{"Bruno", "Ana", "Carla"}));
}
