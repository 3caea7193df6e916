// The purchasing screens end to end: the need list, the order list with its filter, the editor
// with its item editor, the required-field message, receipt and the state of an approved order.
#include "compras_fixture.h"

#include "platform/ui/br_edits.h"
#include "registrations/parties/forms/frm_filtro_clifor.h"
#include "stock/compras/forms/frm_mec_ordem_compra.h"
#include "stock/seletor_produto.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Answers the product picker and the supplier search from code, so the screens run to the end
// without a window waiting for a user.
class ComprasTelasTest : public ComprasTest {
protected:
    void SetUp() override
    {
        ComprasTest::SetUp();
        fornecedor(7, "Fornecedor Sete");
        produto(10, "MP10", "Aço");
        // Ignores its arguments and returns product 10, which SetUp has just inserted.
        estoque::seletor::SeletorInstalado() = [](estoque::seletor::TipoSeletor, bool, const QString&) {
            TFiltro r;
            r.F_retorno = true;
            r.F_id = QStringLiteral("10");
            r.F_nome = QStringLiteral("Aço");
            return r;
        };
        // Unlike the product picker, this drives the real search dialog: it types, searches and
        // confirms, so the supplier must exist in the table.
        TFrm_Filtro_Base::Simulador() = [](TFrm_Filtro_Base& d) {
            d.Edt_Pesquisa->setText(QStringLiteral("Sete"));
            d.Btn_PesquisarClick();
            d.Btn_OkClick();
        };
    }
    void TearDown() override
    {
        // Both hooks are static and outlive the fixture. Left in place, they would answer the
        // pickers of tests that run later.
        estoque::seletor::SeletorInstalado() = nullptr;
        TFrm_Filtro_Base::Simulador() = nullptr;
        ComprasTest::TearDown();
    }
};

} // namespace

TEST_F(ComprasTelasTest, NovaOrdemComItemRecebidaDireto)
{
    TFrm_Mec_Ordem_Compra lista;
    EXPECT_EQ(lista.getTitulo(), QStringLiteral("Ordem de Compra"));
    EXPECT_TRUE(lista.Panel_Data->isChecked());
    EXPECT_FALSE(lista.Panel_Status->isChecked());
    EXPECT_EQ(lista.Edt_Data2->date(), QDate::currentDate());
    lista.Btn_NovoClick();
    // This pointer is used again after Btn_EditarClick further down, so the list has to keep one
    // editor for both new and existing orders.
    TFrm_Mec_Ordem_Compra_Update* e = lista.editor();
    EXPECT_EQ(e->Edt_Status->text(), QStringLiteral("Aberto"));
    EXPECT_EQ(e->Edt_Data->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    // Nothing filled: the required fields are named and nothing is stored.
    e->Btn_SalvarClick();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Campos Cliente, Itens,  devem estar preenchidos antes de salvar!"));
    e->Btn_ClienteClick();
    EXPECT_EQ(e->Edt_Cliente->text(), QStringLiteral("Fornecedor Sete"));
    e->Btn_NovoItemClick();
    TFrm_Mec_Ordem_Compra_Cadastro_Itens* it = e->editorItens();
    it->Btn_ProdutoClick();
    EXPECT_EQ(it->Edt_Produto->text(), QStringLiteral("Aço"));
    // The item editor names what is missing twice: warning box, then plain box.
    EXPECT_FALSE(it->Btn_SalvarClick());
    // The product was picked just before, so its name is gone from the list of missing fields and
    // the other three remain.
    EXPECT_EQ(dialogs.shown().back().text,
              QStringLiteral("Campos Valor Unitário do Produto, Quantidade, Total,  devem estar preenchidos antes de salvar!"));
    it->Edt_ValorUnitario->setText(QStringLiteral("2,50"));
    it->Edt_Quantidade->setText(QStringLiteral("4"));
    // The total is computed on request from the two texts, with a decimal comma: 2,50 × 4 = 10,00.
    it->CalcularTotal();
    EXPECT_EQ(it->Edt_Total->text(), QStringLiteral("10,00"));
    fotografar(*it, QStringLiteral("compras_item_ordem"));
    ASSERT_TRUE(it->Btn_SalvarClick());
    // The item's total reaches the order only through this call, and it is needed again after the
    // discount: 10,00 − 1,00 = 9,00.
    e->RecalcularTotais();
    EXPECT_EQ(e->Edt_TotalProdutos->text(), QStringLiteral("10,00"));
    e->Edt_Desconto->setText(QStringLiteral("1,00"));
    e->RecalcularTotais();
    EXPECT_EQ(e->Edt_Total->text(), QStringLiteral("9,00"));
    fotografar(*e, QStringLiteral("compras_ordem_editor"));
    // The order is received straight from the new state, so this one click stores it with status
    // "3" and today's date.
    e->Btn_RecebidoClick();
    EXPECT_TRUE(e->salvo);
    EXPECT_EQ(valor("SELECT status_ordem_compra FROM mrp_mec_ordem_compra").toString(), QStringLiteral("3"));
    EXPECT_EQ(valor("SELECT data_baixa FROM mrp_mec_ordem_compra").toDate(), QDate::currentDate());
    EXPECT_DOUBLE_EQ(valor("SELECT total_orcamento FROM mrp_mec_ordem_compra").toDouble(), 9);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM estoque_movimento").toInt(), 0);
    // Reloads the list, which was opened while the table was still empty.
    lista.Inicializar();
    EXPECT_EQ(lista.CDS_Ordem_Compra->recordCount(), 1);
    EXPECT_EQ(lista.CDS_Ordem_Compra->value(QStringLiteral("f_status")).toString(), QStringLiteral("Recebido"));
    lista.resize(1000, 560);
    fotografar(lista, QStringLiteral("compras_ordem_lista"));
    // A received order opens with only "Cancelar".
    lista.Btn_EditarClick();
    EXPECT_FALSE(e->Btn_Salvar->isEnabled());
    EXPECT_FALSE(e->Btn_Recebido->isEnabled());
    EXPECT_FALSE(e->Btn_NovoItem->isEnabled());
    EXPECT_TRUE(e->Btn_Cancelar->isEnabled());
}

TEST_F(ComprasTelasTest, AprovadaSoPodeSerRecebidaEListaDeNecessidades)
{
    ordemCompra(5, "2", 10, 3);
    // The fixture stores customer 0; without this the editor would have no supplier name to show.
    sql("UPDATE mrp_mec_ordem_compra SET id_clifor = 7");
    // The list loads its rows while being constructed, so the order must be in the table before
    // this line.
    TFrm_Mec_Ordem_Compra lista;
    ASSERT_EQ(lista.CDS_Ordem_Compra->recordCount(), 1);
    lista.Btn_EditarClick();
    TFrm_Mec_Ordem_Compra_Update* e = lista.editor();
    EXPECT_EQ(e->Edt_Cliente->text(), QStringLiteral("Fornecedor Sete"));
    EXPECT_FALSE(e->Btn_Salvar->isEnabled());
    EXPECT_FALSE(e->Btn_Aprovado->isEnabled());
    EXPECT_TRUE(e->Btn_Recebido->isEnabled());
    EXPECT_FALSE(e->Edt_Desconto->isEnabled());
    // Closing with the window's button with nothing typed (nothing can be, but receiving) asks
    // nothing.
    dialogs.clear();
    // The messages were cleared just before, so any question asked by closing would be the only
    // one recorded.
    e->close();
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    EXPECT_FALSE(e->isVisible());

    TFrm_Mec_Lista_OCompra necessidades;
    EXPECT_EQ(necessidades.getTitulo(), QStringLiteral("Relação de Ordem de Compra"));
    // There is no production demand in this test: the single row exists because 3 units of product
    // 10 are on an approved order.
    ASSERT_EQ(necessidades.CDS_ListaOC->recordCount(), 1);
    EXPECT_DOUBLE_EQ(necessidades.CDS_ListaOC->value(QStringLiteral("ordem_compra")).toDouble(), 3);
    necessidades.resize(1100, 400);
    fotografar(necessidades, QStringLiteral("compras_necessidades"));

    // Status filter with "%" lists all; an empty status box is refused.
    lista.Panel_Status->setChecked(true);
    // Ticking the panel turns its criterion on, and an empty box then stops the filter before the
    // list is queried.
    EXPECT_FALSE(lista.Filtrar());
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Preencha o campo Status para filtrar"));
    lista.Edt_Status->setText(QStringLiteral("%"));
    EXPECT_TRUE(lista.Filtrar());
    EXPECT_EQ(lista.CDS_Ordem_Compra->recordCount(), 1);
}
