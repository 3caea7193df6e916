#pragma once
// The clerk's hands on the note editors: an item opened from the note editor's "Produtos e
// Serviços" page, and a box typed over. Shared by the suites that walk a note through its screens.
#include "fiscal/forms/frm_manutencao_nota_fiscal.h"
#include "fiscal/forms/frm_manutencao_nota_fiscal_item.h"
#include "platform/db/dataset.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace zeltest::editor_nota {

// From the note editor: the page "Produtos e Serviços", "Editar Item" on item nItem, and in the
// item editor (shown) what `noItem` does; true when the item editor closed saved. The editor's
// seam is put back afterwards.
inline bool EditarItem(TfrmManutencaoNotaFiscal& e, int nItem, const std::function<void(TfrmManutencaoNotaFiscalItem&)>& noItem)
{
    e.pgcNotaFiscal->setCurrentWidget(e.tbsProdutos);
    EXPECT_TRUE(TfrmManutencaoNotaFiscal::ListaItens()->locate("NFI_NITEM", nItem));
    const auto exibirItem = TfrmManutencaoNotaFiscal::ExibirEditor();
    bool salvo = false;
    TfrmManutencaoNotaFiscal::ExibirEditor() = [&](QDialog& d) {
        auto& i = dynamic_cast<TfrmManutencaoNotaFiscalItem&>(d);
        i.show();
        QApplication::setActiveWindow(&i);
        noItem(i);
        i.hide();
        return salvo = i.result() == QDialog::Accepted;
    };
    e.EditarItem();
    TfrmManutencaoNotaFiscal::ExibirEditor() = exibirItem;
    return salvo;
}

// What the clerk does in a box: its page brought up, the box focused, texto typed over what it
// holds, and the box left.
inline void Digitar(QWidget& janela, QWidget* caixa, const QString& texto)
{
    ASSERT_NE(caixa, nullptr);
    for (QWidget* p = caixa; p && p != &janela; p = p->parentWidget())
        if (auto* abas = qobject_cast<QTabWidget*>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr);
            abas && abas->indexOf(p) >= 0)
            abas->setCurrentWidget(p);
    auto* linha = qobject_cast<QLineEdit*>(caixa);
    ASSERT_NE(linha, nullptr);
    linha->setFocus();
    ASSERT_TRUE(linha->hasFocus());
    linha->selectAll();
    QTest::keyClicks(linha, texto);
    linha->clearFocus();
}

} // namespace zeltest::editor_nota
