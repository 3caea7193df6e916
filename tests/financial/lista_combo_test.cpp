// The checked drop-down of the lists' status filter, offscreen.
#include "platform/ui/checked_combo_box.h"

#include <QAbstractItemView>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using zel::ui::TCheckedComboBox;

TEST(ListaCombo, MarcaTodosNenhumETextoVazio)
{
    // The drop-down's first two rows are the commands to select all and none, so item n sits at
    // row n + 2. activateRow takes rows, while isChecked takes item indexes.
    TCheckedComboBox cb;
    cb.addCheckItem("Aberta", "Aberta", true);
    cb.addCheckItem("Repassado", "26");
    cb.addCheckItem("Reembolso", "Reembolso", true);
    // Attached after the items are added, so the count covers only the changes that follow.
    QSignalSpy spy(&cb, &TCheckedComboBox::checkedChanged);
    EXPECT_EQ(cb.checkCount(), 3);
    EXPECT_EQ(cb.displayText(), "Aberta, Reembolso");
    EXPECT_EQ(cb.checkedData(), (QVariantList{"Aberta", "Reembolso"}));

    cb.activateRow(1);   // "&Selecionar Nenhum"
    EXPECT_EQ(cb.checkedCount(), 0);
    EXPECT_EQ(cb.displayText(), "<Nenhum>");
    cb.activateRow(0);   // "&Selecionar Todos"
    EXPECT_EQ(cb.checkedCount(), 3);
    // Row 3 is item 1. All three were ticked, so this unticks it.
    cb.activateRow(3);   // toggles "Repassado"
    EXPECT_EQ(cb.checkedCaptions(), (QStringList{"Aberta", "Reembolso"}));
    // One signal per activation, however many items it changed.
    EXPECT_EQ(spy.count(), 3);
    // "Repassado" is unticked at this point, so the first call changes something and signals once.
    cb.checkAll(true);
    cb.checkAll(true);   // no change, no signal
    EXPECT_EQ(spy.count(), 4);
    EXPECT_EQ(cb.model()->index(0, 0).data().toString(), "&Selecionar Todos");
    EXPECT_EQ(cb.model()->index(1, 0).data().toString(), "&Selecionar Nenhum");
}

TEST(ListaCombo, CliqueNaListaAbertaAlternaSemFechar)
{
    TCheckedComboBox cb;
    cb.addCheckItem("Aberta", "Aberta");
    cb.addCheckItem("Paga", "Paga");
    cb.resize(200, 24);
    cb.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cb));
    cb.showPopup();
    QAbstractItemView* v = cb.view();
    ASSERT_TRUE(v->isVisible());
    // visualRect gives viewport coordinates, so the click below goes to the viewport and not to
    // the view.
    const QRect r = v->visualRect(cb.model()->index(3, 0));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_TRUE(cb.isChecked(1));
    EXPECT_FALSE(cb.isChecked(0));
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(cb.displayText(), "Paga");
    cb.hidePopup();
    cb.clearCheckItems();
    EXPECT_EQ(cb.checkCount(), 0);
    EXPECT_EQ(cb.displayText(), "<Nenhum>");
}
