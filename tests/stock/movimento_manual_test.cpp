// The manual quantity dialog: its checks and the movement the stock procedure records.
#include "stock/forms/frm_estoque_update_quantidade.h"
#include "stock/movimento_manual.h"
#include "stock/seletor_produto.h"
#include "telas_fixture.h"

#include <QComboBox>
#include <QLineEdit>

TEST_F(TelasEstoqueTest, SavingAnEmptyQuantityDialogNamesItsFourLabels)
{
    TFrm_Estoque_Update_Quantidade d;
    d.Exibir();
    EXPECT_FALSE(d.Btn_SalvarClick());
    EXPECT_EQ(dialogs.lastText(),
              "Campos (Produto,Quantidade,Valor é Invalido,Tipo, ) devem estar preenchidos antes de salvar!");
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
        EXPECT_DOUBLE_EQ(q.value(2).toDouble(), k.entra * k.vEntra);
        EXPECT_DOUBLE_EQ(q.value(3).toDouble(), k.sai * k.vSai);
        EXPECT_EQ(q.value(4).toInt(), k.tipoGravado);
    }
    EXPECT_EQ(valor("SELECT COUNT(*) FROM estoque_movimento").toInt(), 3);
    // A value that is not a number stops the save; nothing is posted.
    d.Edt_Valor->setText("x");
    EXPECT_THROW(d.Btn_SalvarClick(), zel::ui::SilentAbort);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM estoque_movimento").toInt(), 3);
}
