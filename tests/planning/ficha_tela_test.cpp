// The product cost sheet and its tabs against the database.
#include "planejamento_fixture.h"
#include "planning/goals/forms/frm_ficha_abas.h"
#include "planning/goals/forms/frm_programacao_fichatecnica.h"
#include "stock/seletor_produto.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// Drives the cost sheet form and its tabs as a user would, by filling fields and calling the click
// handlers, and compares labels, lists and stored rows. The fixture inserts one finished product,
// one raw material and one price table, and replaces the product selector with a function that
// answers at once. A product has to be chosen before the tabs accept rows; after that, saving or
// deleting in a tab must also refresh the totals on the main form. The replacement selector is
// global state, so it is removed again after each test.
class FichaTela : public PlanejamentoTest {
protected:
    void SetUp() override
    {
        PlanejamentoTest::SetUp();
        exec(QStringLiteral("INSERT INTO materia_prima (id, codigo, nome, uni_medida, PRT_PRECO_CUSTO, tipo_produto) VALUES "
                            "(1, 'PA1', 'Mesa', 'UN', 0, 11), (2, 'MP1', 'Madeira', 'M2', 4.25, 0)"));
        exec(QStringLiteral("INSERT INTO tabela_preco (id, nome) VALUES (1, 'Varejo')"));
        // The function captures the fixture, so it must not stay installed once the test object is
        // gone.
        estoque::seletor::SeletorInstalado() = [this](estoque::seletor::TipoSeletor tipo, bool, const QString&) {
            TFiltro f;
            // A choice of 0 stands for a selector closed without picking anything.
            f.F_retorno = escolha != 0;
            // Asked for a finished product, it gives product 1 whatever the choice is; any other
            // request gets the chosen id.
            f.F_id = QString::number(tipo == estoque::seletor::TipoSeletor::ProdutoAcabado ? 1 : escolha);
            f.F_nome = tipo == estoque::seletor::TipoSeletor::ProdutoAcabado ? QStringLiteral("Mesa") : QStringLiteral("Madeira");
            return f;
        };
    }
    void TearDown() override
    {
        estoque::seletor::SeletorInstalado() = nullptr;
        PlanejamentoTest::TearDown();
    }
    // Id of the raw material the next selector call returns; a test changes it to pick another
    // one.
    int escolha = 2;
};

} // namespace

TEST_F(FichaTela, TabsFeedTheFiguresAndPricesAreStored)
{
    TFrm_Programacao_FichaTecnica t(nullptr);
    EXPECT_EQ(t.getTitulo(), QStringLiteral("Ficha Técnica"));
    EXPECT_EQ(t.PageControl1->count(), 6);
    // The profit field stays locked until a product is loaded.
    EXPECT_FALSE(t.Edt_LucroDesejado->isEnabled());
    // Nothing loaded: every action says so.
    t.CarregarProduto();
    t.Frm_ServicoTerceiro->Btn_NovoClick();
    t.Button3Click();
    EXPECT_EQ(dialogs.texts(), QStringList({"Antes de tudo, você deve escolher um Produto Acabado!",
                                            "Selecione uma Ficha Técnica Geral antes de salvar!",
                                            "Selecione uma Tabela Preço antes "}));
    dialogs.clear();

    t.Button2Click();
    EXPECT_EQ(t.edt_produto_acabado->text(), QStringLiteral("Mesa"));
    EXPECT_TRUE(t.Edt_LucroDesejado->isEnabled());
    // The tab totals are shown in the column headings, and an empty tab shows zero there.
    EXPECT_EQ(t.Frm_ServicoTerceiro->VTT->headerItem()->text(5), QStringLiteral("Total - 0,0000"));
    EXPECT_EQ(t.Frm_Despesas->VTT->headerItem()->text(2), QStringLiteral("Percentual - 0,00%"));

    // A raw material at 4,25 used 3 times.
    t.Frm_MateriaPrima->Btn_NovoClick();
    ASSERT_EQ(t.Frm_MateriaPrima->VTT->topLevelItemCount(), 1);
    t.Frm_MateriaPrima->Edt_Quantidade->setText(QStringLiteral("3"));
    t.Frm_MateriaPrima->Btn_SalvarClick();
    EXPECT_EQ(t.Frm_MateriaPrima->VTT->topLevelItem(0)->text(7), QStringLiteral("12,7500"));
    // An outsourced service 2,5 × 1,2 and packaging bringing the cost to 100.
    auto linha = [](TFrm_Programacao_AbaFicha* a, const char* nome, const char* q, const char* c, const char* total) {
        a->Btn_NovoClick();
        ASSERT_EQ(a->Edt_Nome->text(), QStringLiteral("Novo"));
        a->Edt_Nome->setText(QString::fromUtf8(nome));
        a->Edt_Quantidade->setText(QString::fromLatin1(q));
        a->Edt_Custo_Unitario->setText(QString::fromLatin1(c));
        // setText does not emit textEdited, so the signal is sent by hand to make the tab
        // recompute its total before saving.
        emit a->Edt_Quantidade->textEdited(a->Edt_Quantidade->text());
        // The total being typed has no padding, "3"; once saved it is shown with four decimals.
        EXPECT_EQ(a->Edt_Total->text(), QString::fromLatin1(total));
        a->Btn_SalvarClick();
    };
    linha(t.Frm_ServicoTerceiro, "Pintura", "2,5", "1,2", "3");
    // Saved: the panel shows the row as the list has it.
    EXPECT_EQ(t.Frm_ServicoTerceiro->Edt_Total->text(), QStringLiteral("3,0000"));
    EXPECT_EQ(t.Frm_ServicoTerceiro->VTT->topLevelItem(0)->text(5), QStringLiteral("3,0000"));
    // 12,75 + 3 + 84,25 = 100, the round cost that the figures below rest on.
    linha(t.Frm_Embalagem, "Caixa", "1", "84,25", "84,25");
    t.Frm_Despesas->Btn_NovoClick();
    t.Frm_Despesas->Edt_Valor->setText(QStringLiteral("20"));
    t.Frm_Despesas->Btn_SalvarClick();
    EXPECT_EQ(t.Frm_Despesas->VTT->headerItem()->text(2), QStringLiteral("Percentual - 20,00%"));
    EXPECT_EQ(t.Lbl_CustoTotalProduto->text(), QStringLiteral("100,0000"));
    t.Edt_LucroDesejado->setText(QStringLiteral("10"));
    t.Edt_ValorPropostoNegociacao->setText(QStringLiteral("200"));
    t.SalvarPreco();
    EXPECT_EQ(t.Lbl_PrecoVendaTotalIdeal->text(), QStringLiteral("142,8571"));
    // 200 less 20 % expenses less the cost of 100 leaves 60, which is 30 % of the proposed 200.
    EXPECT_EQ(t.Lbl_LucroLiquidoProjetado->text(), QStringLiteral("60,0000  30,00%"));
    EXPECT_EQ(t.Lbl_Msg_Lucro->text(), QStringLiteral("LUCRO ACIMA DA FAIXA DE RISCO"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT CONCAT(lucro_desejado, '|', valor_proposto) FROM materia_prima WHERE id = 1"))
                  .toString(),
              QStringLiteral("10.00|200.00"));

    // Into the price table, twice: one item.
    t.DBLookupComboBox_Tabela->setCurrentIndex(0);
    t.Button3Click();
    t.Button3Click();
    // With a count of 1, each MAX is simply that item's value. The ideal price 142,8571 is stored
    // with two decimals.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CONCAT(COUNT(*), '|', MAX(preco_venda), '|', MAX(preco_compra)) FROM "
                                    "tabela_preco_itens WHERE id_produto = 1 AND id_tabela_preco = 1")).toString(),
              QStringLiteral("1|142.86|100.00"));

    // Sectors: a new one is added to the list.
    t.Frm_Setores->Btn_NovoClick();
    t.Frm_Setores->DBEdit1->setText(QStringLiteral("Corte"));
    t.Frm_Setores->Btn_SalvarClick();
    EXPECT_EQ(t.Frm_Setores->DBGrid1->topLevelItemCount(), 1);
    fotografar(t, QStringLiteral("ficha_tecnica"));

    // Shown again: no product, the tabs empty.
    t.recarregar();
    // Reloading drops the product as well as the rows on screen, so nothing can be saved until one
    // is chosen again.
    EXPECT_EQ(t.id_produto_acabado, 0);
    EXPECT_EQ(t.Frm_MateriaPrima->VTT->topLevelItemCount(), 0);
    EXPECT_FALSE(t.Btn_Salvar->isEnabled());
    t.onclose();
}

TEST_F(FichaTela, ChangingOrDeletingARawMaterialRecomputesTheSheet)
{
    exec(QStringLiteral("INSERT INTO materia_prima (id, codigo, nome, uni_medida, PRT_PRECO_CUSTO, tipo_produto) VALUES "
                        "(3, 'MP2', 'Aço', 'KG', 10, 0)"));
    TFrm_Programacao_FichaTecnica t(nullptr);
    t.Button2Click();
    auto* mp = t.Frm_MateriaPrima;
    mp->Btn_NovoClick();
    mp->Edt_Quantidade->setText(QStringLiteral("3"));
    mp->Btn_SalvarClick();
    EXPECT_EQ(t.Lbl_CustoTotalProduto->text(), QStringLiteral("12,7500"));

    // Another material for the row: its code, name, unit and cost, and the figures from them.
    escolha = 3;
    mp->Button1Click();
    // Picking the material and saving are two steps; the checks on the row and totals come after
    // the save.
    mp->Btn_SalvarClick();
    QTreeWidgetItem* it = mp->VTT->topLevelItem(0);
    // topLevelItem gives null when the list is empty, so the test stops here instead of reading
    // through it.
    ASSERT_TRUE(it);
    EXPECT_EQ(it->text(1), QStringLiteral("MP2"));
    EXPECT_EQ(it->text(2), QStringLiteral("Aço"));
    EXPECT_EQ(it->text(4), QStringLiteral("KG"));
    EXPECT_EQ(it->text(6), QStringLiteral("10,0000"));
    // The quantity of 3 typed earlier is kept: 3 × 10 = 30.
    EXPECT_EQ(it->text(7), QStringLiteral("30,0000"));
    EXPECT_EQ(t.Lbl_CustoTotalProduto->text(), QStringLiteral("30,0000"));
    EXPECT_EQ(t.Lbl_CustoProduto->text(), QStringLiteral("30,0000"));

    // Deleted: the totals and the ideal price no longer count it.
    mp->Button2Click();
    EXPECT_EQ(mp->VTT->topLevelItemCount(), 0);
    EXPECT_EQ(t.Lbl_CustoTotalProduto->text(), QStringLiteral("0,0000"));
    EXPECT_EQ(t.Lbl_CustoProduto->text(), QStringLiteral("0,0000"));
    // With no cost, expenses or profit the division still takes place, 0 / 1, and gives four
    // decimals, unlike the "0,0" shown when expenses and profit reach 100 %.
    EXPECT_EQ(t.Lbl_PrecoVendaTotalIdeal->text(), QStringLiteral("0,0000"));
    t.onclose();
}
