// The exit document's form offscreen: the required-fields message, the item editor, the
// delete confirmation, the pending-data question on close and a full save from the screen.
#include "nf20_fixture.h"

#include "notes_legacy/forms/frame_parcelas_nf_20.h"
#include "notes_legacy/forms/frm_nf20_saida.h"
#include "registrations/parties/forms/frm_filtro_clifor.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ui/cadastro_dialogo.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using zel::db::DataSet;
using zel::ui::ScriptedDialogs;

namespace {
class SaidaTelaTest : public NF20Test {
protected:
    void SetUp() override
    {
        NF20Test::SetUp();
        zel::ui::ExibirModal() = false;
        exec("INSERT INTO documentos (id, nome, cod) VALUES (61, 'Boleto', 'BOL')");
        exec("INSERT INTO clientes_fornecedores_colaboradores (id, nome, tipo_cadastro) VALUES (93, 'Comprador', 'cliente')");
        exec("INSERT INTO nf_operacao (id, tipo, f_ativo, descricao_op, cod_trib_icms) VALUES (62, 'S', 'S', 'Venda', 'Isento')");
        exec("INSERT INTO materia_prima (codigo, nome) VALUES ('SX9', 'Sucata de cobre')");
        produto = scalar("SELECT MAX(id) FROM materia_prima").toInt();
        TDM_NF_20::EstoqueBaixa(produto, 10, 0, 4, 0, 0, 0, 1);
        exec("INSERT INTO tabela_preco (id, nome, data_inicio, data_fim) VALUES (71, 'Atacado', NOW() - INTERVAL 1 DAY, "
             "NOW() + INTERVAL 1 DAY), (72, 'Vencida', '2020-01-01', '2020-12-31')");
        exec("INSERT INTO tabela_preco_itens (id_tabela_preco, id_produto, preco_venda) VALUES (71, :p, 10)", {{"p", produto}});
    }
    TFrm_Estoque_MP_Saida_Update_Itens* editorItem(TFrm_Estoque_MP_Saida& f)
    {
        return f.findChild<TFrm_Estoque_MP_Saida_Update_Itens*>();
    }
    int produto = 0;
};
} // namespace

TEST_F(SaidaTelaTest, EntersAndSavesAnExitDocument)
{
    ScriptedDialogs dialogs;
    TFrm_Estoque_MP_Saida f;
    f.NovoShowModal();
    EXPECT_EQ(f.windowTitle(), "Saida");
    EXPECT_EQ(f.PageControl->currentIndex(), 0);
    EXPECT_EQ(f.Frame_Parcelas->CB_Frequencia->currentText(), "Mensal");

    // Nothing typed: the required data in one warning.
    EXPECT_FALSE(f.Salvar());
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_EQ(dialogs.shown().back().caption, "Atenção");
    EXPECT_EQ(dialogs.lastText(),
              "Campos (Numero da nota, Serie, chave, Cliente/Fornecedor, Data Emissão, Data Saida, Hora Saida, "
              "Deve ter ao menos um produto adicionado, Gerar ParcelasTipo documento, ) devem estar preenchidos "
              "antes de salvar!");

    QTest::keyClicks(f.Edt_Numero, "321");
    QTest::keyClicks(f.Edt_Serie, "1");
    QTest::keyClicks(f.Edt_Chave, "35250100000000000000550010000003211000003210");
    QTest::keyClicks(f.Edt_Operacao, "62");
    // The party comes from its picker, its name shown beside the id.
    TFrm_Filtro_Base::Simulador() = [](TFrm_Filtro_Base& d) {
        d.Edt_Pesquisa->setText("Comprador");
        d.Btn_PesquisarClick();
        d.Btn_OkClick();
    };
    auto* busca = f.findChild<QPushButton*>("Btn_Cliente");
    ASSERT_NE(busca, nullptr);
    busca->click();
    TFrm_Filtro_Base::Simulador() = nullptr;
    EXPECT_EQ(f.Edt_Cliente->text(), "93");
    QTest::keyClicks(f.Edt_DataEmissao, "10012025");
    QTest::keyClicks(f.Edt_DataSaida, "10012025");
    QTest::keyClicks(f.Edt_HoraSaida, "103000");
    EXPECT_EQ(f.Edt_DataEmissao->text(), "10/01/2025");

    // The item editor: required fields, then 10 - 1 per unit times 3 = 27.
    f.Btn_NovoItemClick();
    TFrm_Estoque_MP_Saida_Update_Itens* it = editorItem(f);
    ASSERT_NE(it, nullptr);
    EXPECT_EQ(it->windowTitle(), "Itens");
    EXPECT_FALSE(it->Valida());
    EXPECT_EQ(dialogs.lastText(),
              "Campos (Produto, Quantidade, Valor Unitario, Valor Total, ) devem estar preenchidos antes de salvar!");
    it->Edt_Produto->setText(QString::number(produto));
    it->Edt_Quantidade->setText("3");
    // Only valid price tables are offered; the chosen one gives the unit price.
    EXPECT_EQ(it->CB_TabelaPreco->findText("Vencida"), -1);
    it->CB_TabelaPreco->setCurrentIndex(it->CB_TabelaPreco->findText("Atacado"));
    it->precovenda();
    EXPECT_EQ(it->Edt_ValorUnitario->text(), "10,00");
    it->Edt_Desconto->setText("1");
    it->Calcular();
    EXPECT_EQ(it->Edt_ValorTotal->text(), "27,00");
    it->Btn_Salvar->click();
    DataSet* itens = dm().CDS_TMP_Movimentacao_Itens;
    ASSERT_EQ(itens->recordCount(), 1);
    EXPECT_DOUBLE_EQ(itens->value("valor_total").toDouble(), 27);
    EXPECT_EQ(itens->value("nome_produto").toString(), "Sucata de cobre");

    f.Edt_TotalProdutos->setText("27,00");
    f.Edt_TotalNota->setText("27,00");
    EXPECT_EQ(f.Frame_Parcelas->Edt_Total->text(), "27,00");
    f.PageControl->setCurrentIndex(1);
    QTest::keyClicks(f.Edt_Historico, "Venda de sucata");
    f.CB_Documento->setCurrentIndex(f.CB_Documento->findText("Boleto"));
    f.CB_Tipo->setCurrentIndex(f.CB_Tipo->findText("Venda"));
    QTest::keyClicks(f.Frame_Parcelas->Edt_NumeroParcelas, "2");
    QTest::keyClicks(f.Frame_Parcelas->Edt_Vencimento, "31012025");
    f.Frame_Parcelas->Btn_GerarParcelasClick();
    ASSERT_EQ(dm().CDS_Temp_Parcelas->recordCount(), 2);

    f.resize(900, 640);
    QApplication::processEvents();
    const QString dir = QDir::tempPath() + "/zelmora_shots";
    QDir().mkpath(dir);
    f.grab().save(dir + "/saida_fatura.png");
    f.PageControl->setCurrentIndex(0);
    QApplication::processEvents();
    f.grab().save(dir + "/saida_nota.png");

    f.Btn_Salvar->click();
    EXPECT_FALSE(f.isVisible()) << dialogs.lastText().toStdString();
    const int id = scalar("SELECT id FROM nf_movimentacao WHERE numero = '321'").toInt();
    ASSERT_GT(id, 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM nf_movimentacao_itens WHERE id_movimentacao = :id AND id_tabelapreco = 71 "
                     "AND valor_unitario = 10 AND desconto = 1 AND valor_total = 27", {{"id", id}}).toInt(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM contas_pagar_receber_parcelas p JOIN nf_movimentacao m "
                     "ON m.id_contas_pagar_receber = p.id_contas_pagar_receber WHERE m.id = :id", {{"id", id}}).toInt(), 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM estoque_movimento WHERE nf_saida = '321' AND saida_fisico = 3").toInt(), 1);
}

// The list's opener keeps one form and opens it empty each time.
TEST_F(SaidaTelaTest, OpenerKeepsOneForm)
{
    QWidget janela;
    AbrirNovaSaida(&janela);
    auto* f = janela.findChild<TFrm_Estoque_MP_Saida*>();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    QTest::keyClicks(f->Edt_Numero, "77");
    ScriptedDialogs dialogs;
    dialogs.answer(zel::ui::BtnNo);
    f->close();
    AbrirNovaSaida(&janela);
    EXPECT_EQ(janela.findChildren<TFrm_Estoque_MP_Saida*>().size(), 1);
    EXPECT_TRUE(f->Edt_Numero->text().isEmpty());
}

// Deleting an item asks first; closing with typed data asks whether to save: Cancel stays, No
// closes without writing.
TEST_F(SaidaTelaTest, DeleteConfirmationAndPendingDataOnClose)
{
    ScriptedDialogs dialogs;
    TFrm_Estoque_MP_Saida f;
    f.NovoShowModal();
    DataSet* itens = dm().CDS_TMP_Movimentacao_Itens;
    itens->append();
    itens->setValue("id_produto", produto);
    itens->post();

    dialogs.answer(zel::ui::BtnNo);
    f.Btn_ExcluirItemClick();
    EXPECT_EQ(dialogs.shown().back().caption, "Confirmação de Exclusão");
    EXPECT_EQ(dialogs.lastText(), "Você tem certeza que deseja excluir?");
    EXPECT_EQ(itens->recordCount(), 1);
    dialogs.answer(zel::ui::BtnYes);
    f.Btn_ExcluirItemClick();
    EXPECT_EQ(itens->recordCount(), 0);

    QTest::keyClicks(f.Edt_Numero, "55");
    dialogs.answer(zel::ui::BtnCancel);
    f.close();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(dialogs.shown().back().caption, "Confirmação");
    EXPECT_EQ(dialogs.lastText(), "Você está no meio de uma inserção ou alteração de dados! \r\r"
                                  "Deseja salvar os registros antes de sair?");
    dialogs.answer(zel::ui::BtnNo);
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM nf_movimentacao WHERE numero = '55'").toInt(), 0);
}
