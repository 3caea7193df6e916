// The manual quantity and valued dialogs: their checks and the movements the stock procedure
// records.
#include "stock/forms/frm_estoque_movimento.h"
#include "stock/forms/frm_estoque_update_preco.h"
#include "stock/forms/frm_estoque_update_quantidade.h"
#include "stock/movimento_manual.h"
#include "stock/seletor_produto.h"
#include "telas_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

TEST_F(TelasEstoqueTest, SavingAnEmptyQuantityDialogNamesItsFourLabels)
{
    TFrm_Estoque_Update_Quantidade d;
    d.Exibir();
    EXPECT_FALSE(d.Btn_SalvarClick());
    EXPECT_EQ(dialogs.lastText(),
              "Campos (Produto,Quantidade,Valor é Invalido,Tipo, ) devem estar preenchidos antes de salvar!");
    // Text that is not a number satisfies the Quantidade label but leaves the one for an invalid
    // value. The product and type labels disappear once the id and the list index are set; the
    // product's name box may stay empty.
    d.Edt_Quantidade->setText("abc");
    d.id_produto = 3;
    d.Cbx_Tipo->setCurrentIndex(0);
    EXPECT_FALSE(d.Btn_SalvarClick());
    EXPECT_EQ(dialogs.lastText(), "Campos (Valor é Invalido,) devem estar preenchidos antes de salvar!");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM estoque_movimento").toInt(), 0);
}

TEST_F(TelasEstoqueTest, ManualMovementsAreRecordedUnderThePrimaryTypeOfTheirDirection)
{
    produto(8, "0008", "Tinta");
    TFrm_Estoque_Update_Quantidade d;
    d.Exibir();
    // SeletorInstalado returns a reference to a global hook, so the assignment makes the product
    // button receive this answer instead of opening a picker. It is reset right after the click
    // because the hook would otherwise outlive this test and answer in later ones.
    estoque::seletor::SeletorInstalado() = [](estoque::seletor::TipoSeletor, bool, const QString&) {
        TFiltro r;
        r.F_retorno = true;
        r.F_id = "8";
        r.F_nome = "Tinta";
        return r;
    };
    d.Btn_ProdutoClick();
    estoque::seletor::SeletorInstalado() = nullptr;
    EXPECT_EQ(d.Edt_Produto->text(), "Tinta");
    struct Caso {
        int tipoEscolhido;   // index in the list: ids 1..4
        const char* q;
        const char* v;
        double entra, sai, vEntra, vSai;
        int tipoGravado;
    };
    // The list index is one less than the type id. Index 2 is id 3, an entry type, and is stored
    // as 1; index 3 is id 4, an exit type, and is stored as 2. Quantities and values are typed
    // with a decimal comma, so "2,50" must arrive as 2.5.
    const Caso casos[] = {
        {2, "10", "2,50", 10, 0, 2.5, 0, 1},   // the secondary entry type still records the primary one
        {1, "3", "4", 0, 3, 0, 4, 2},
        {3, "1,5", "0", 0, 1.5, 0, 0, 2},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.q);
        d.Cbx_Tipo->setCurrentIndex(k.tipoEscolhido);
        d.Edt_Quantidade->setText(k.q);
        d.Edt_Valor->setText(k.v);
        ASSERT_TRUE(d.Btn_SalvarClick()) << dialogs.lastText().toStdString();
        // What the dialog passed on is checked first and the stored row afterwards, so a failure
        // shows whether the dialog or the procedure went wrong.
        const auto& a = d.ultimoLancamento;
        EXPECT_EQ(a.p_id_produto, 8);
        EXPECT_DOUBLE_EQ(a.p_entrada_fisico, k.entra);
        EXPECT_DOUBLE_EQ(a.p_saida_fisico, k.sai);
        EXPECT_DOUBLE_EQ(a.p_entrada_uni_financeiro, k.vEntra);
        EXPECT_DOUBLE_EQ(a.p_saida_uni_financeiro, k.vSai);
        EXPECT_EQ(a.p_id_cliente_fornecedor, 0);
        EXPECT_EQ(a.p_id_nf, 0);
        EXPECT_EQ(a.p_id_tipo, k.tipoGravado);
        zel::db::Query q(QStringLiteral("SELECT entrada_fisico, saida_fisico, entrada_financeiro, saida_financeiro, id_tipo "
                                        "FROM estoque_movimento ORDER BY id DESC LIMIT 1"));
        q.exec();
        ASSERT_TRUE(q.next());
        EXPECT_DOUBLE_EQ(q.value(0).toDouble(), k.entra);
        EXPECT_DOUBLE_EQ(q.value(1).toDouble(), k.sai);
        // The dialog sends unit values and the stored financeiro columns hold totals: 10 × 2.5 =
        // 25 for the first case, 3 × 4 = 12 for the second.
        EXPECT_DOUBLE_EQ(q.value(2).toDouble(), k.entra * k.vEntra);
        EXPECT_DOUBLE_EQ(q.value(3).toDouble(), k.sai * k.vSai);
        EXPECT_EQ(q.value(4).toInt(), k.tipoGravado);
    }
    EXPECT_EQ(valor("SELECT COUNT(*) FROM estoque_movimento").toInt(), 3);
    // A value that is not a number stops the save; nothing is posted.
    d.Edt_Valor->setText("x");
    // Product, type and quantity are still valid from the last case, so the value alone causes the
    // abort. It surfaces as an exception, not as the false that the field checks return.
    EXPECT_THROW(d.Btn_SalvarClick(), zel::ui::SilentAbort);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM estoque_movimento").toInt(), 3);
}

// The valued entry, reached only by the movement list's hidden "Alterar Ult. Preço": every field
// is required, named in the dialog's order.
TEST_F(TelasEstoqueTest, SavingAnEmptyValuedEntryNamesItsFiveLabels)
{
    TFrm_Estoque_Update_Preco d;
    d.Exibir();
    EXPECT_EQ(d.windowTitle(), "Altertar ultimo preço de venda/compra");
    EXPECT_FALSE(d.Btn_SalvarClick());
    EXPECT_EQ(dialogs.lastText(), "Campos (Produto,Valor,Valor é Invalido,Tipo, Cliente/Fornecedor,) devem estar "
                                  "preenchidos antes de salvar!");
    EXPECT_EQ(dialogs.shown().back().caption, "Atenção");
    d.id_produto = 8;
    d.id_clifor = 5;
    d.Cbx_Tipo->setCurrentIndex(1);
    // Two commas make the text non-blank but not a number, so Valor is satisfied and the
    // invalid-value label is the only one left.
    d.Edt_Preco->setText("1,2,3");
    EXPECT_FALSE(d.Btn_SalvarClick());
    EXPECT_EQ(dialogs.lastText(), "Campos (Valor é Invalido,) devem estar preenchidos antes de salvar!");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM estoque_movimento").toInt(), 0);
}

// A valued entry records the product's new last purchase and sale price under the chosen type and
// party, moving no quantity: the balance stays, and the list shows the row once it reloads.
TEST_F(TelasEstoqueTest, ValuedEntryRecordsTheLastPriceWithoutMovingStock)
{
    produto(8, "0008", "Tinta");
    // Dated a minute back so that the query below, which sorts by data, finds the valued entry as
    // the newest row.
    movimento(8, 10, 0, 2.0, QDateTime::currentDateTime().addSecs(-60));
    TFrm_Estoque_Movimento m;
    EXPECT_EQ(m.Btn_Preco->text(), "Alterar Ult. Preço");
    EXPECT_TRUE(m.Btn_Preco->isHidden());
    // Hiding a button does not disable it: QAbstractButton::click still fires, which is how the
    // test reaches the dialog.
    m.Btn_Preco->click();
    TFrm_Estoque_Update_Preco* d = m.dialogoPreco();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->Cbx_Tipo->currentIndex(), -1);
    estoque::seletor::SeletorInstalado() = [](estoque::seletor::TipoSeletor, bool, const QString&) {
        TFiltro r;
        r.F_retorno = true;
        r.F_id = "8";
        r.F_nome = "Tinta";
        return r;
    };
    d->Btn_Produto->click();
    estoque::seletor::SeletorInstalado() = nullptr;
    EXPECT_EQ(d->Edt_Produto->text(), "Tinta");
    // The party is set by id directly; the picker hook above has already been removed.
    d->id_clifor = 5;
    d->Cbx_Tipo->setCurrentIndex(3);   // "Ajuste de Saida", not the primary type: recorded as chosen
    d->Edt_Preco->setText("12,34");
    d->Btn_Salvar->click();
    // No message at all means that the checks passed and that closing after a successful save does
    // not ask about unsaved data.
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    EXPECT_FALSE(d->isVisible());
    zel::db::Query q(QStringLiteral(
        "SELECT entrada_fisico, saida_fisico, entrada_uni_financeiro, saida_uni_financeiro, entrada_financeiro, "
        "saida_financeiro, id_tipo, id_cliente_fornecedor, id_produto, DATE(data) FROM estoque_movimento "
        "ORDER BY data DESC LIMIT 1"));
    q.exec();
    ASSERT_TRUE(q.next());
    // Quantities are 0, so both totals are 0 × 12.34 = 0 while the price lands in both unit
    // columns. Type 4 is list index 3 plus one, followed by party 5 and product 8. The date in
    // column 9 cannot be compared as a number and is checked separately.
    const QVariantList esperado = {0.0, 0.0, 12.34, 12.34, 0.0, 0.0, 4, 5, 8};
    for (int i = 0; i < esperado.size(); ++i)
        EXPECT_DOUBLE_EQ(q.value(i).toDouble(), esperado[i].toDouble()) << i;
    EXPECT_EQ(q.value(9).toDate(), QDate::currentDate());
    EXPECT_DOUBLE_EQ(valor("SELECT SUM(entrada_fisico) - SUM(saida_fisico) FROM estoque_movimento").toDouble(), 10);
    // The list was opened before the entry was saved, so it needs this reload to hold both the
    // receipt and the valued row.
    ASSERT_TRUE(m.Filtrar());
    EXPECT_EQ(m.CDS_MovimentoEstoque->recordCount(), 2);
}

// Closing the valued entry with its window's close box asks first: Cancel keeps it open, No
// leaves without recording.
TEST_F(TelasEstoqueTest, ClosingTheValuedEntryAsksBeforeDiscardingIt)
{
    TFrm_Estoque_Update_Preco d;
    d.Exibir();
    d.Edt_Preco->setText("3");
    // The answer must be queued before close(), because the question is asked while the close
    // event is being handled. Cancel rejects the event and the dialog stays up with its data.
    dialogs.answer(zel::ui::BtnCancel);
    d.close();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(dialogs.lastText(), "Você está no meio de uma inserção ou alteração de dados! \r\r"
                                  "Deseja salvar os registros antes de sair?");
    dialogs.answer(zel::ui::BtnNo);
    d.close();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM estoque_movimento").toInt(), 0);
    // "Cancelar" closes without asking.
    d.Exibir();
    // Forgets the earlier questions, so that the empty check below speaks for the Cancelar button
    // alone.
    dialogs.clear();
    d.Btn_Cancelar->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(dialogs.shown().empty());
}
