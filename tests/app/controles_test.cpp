#include "app/forms/util_controles.h"
#include "platform/db/dataset.h"
#include "platform/ui/br_edits.h"
#include "platform/ui/db_controls.h"
#include "platform/dialogs/dialogs.h"

#include <QComboBox>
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
