// On the demo company, through the screens: a CFOP registered on the Fiscal page's "CFOP" screen,
// a product given its tax rule on the product form, an order taken into a note by "Imp. Pedido"
// and the note opened by "Editar" with its items' CFOP and taxes; the import refused while the NF
// parameters are empty, leaving the order open.
#include "cadastros_nf_fixture.h"

#include "commercial/importacao/forms/frm_importacao_venda.h"
#include "commercial/pedido/dm_manutencao_comercial.h"
#include "fiscal/dm_manutencao_fiscal.h"
#include "fiscal/dm_pesquisa_fiscal.h"
#include "fiscal/forms/frm_cadastro_nf_nf.h"
#include "fiscal/forms/frm_manutencao_nota_fiscal.h"
#include "fiscal/notas_pedido.h"
#include "notes_legacy/forms/frm_cadastros_nf.h"
#include "registrations/dm_pesquisa_cadastro.h"
#include "stock/dm_estoque.h"
#include "stock/forms/frm_categorias_update_produtos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

using zel::db::DataSet;

class PedidoParaNotaTest : public CadastroNFTest {
protected:
    void SetUp() override
    {
        CadastroNFTest::SetUp();
        zel::fiscal::InstalarNotasPedido();
    }
    void TearDown() override
    {
        TFrm_CadastroNF_NF::ExibirImportacaoVenda() = antesImportacao_;
        TFrm_CadastroNF_NF::ExibirEditor() = antesEditor_;
        DestruirDMPesquisaFiscal();
        DestruirDMManutencaoFiscal();
        DestruirDMManutencaoComercial();
        DestruirDMPesquisaCadastro();
        DestruirDM_Estoque();
        CadastroNFTest::TearDown();
    }
    std::function<bool(TfrmImportacaoVenda&)> antesImportacao_ = TFrm_CadastroNF_NF::ExibirImportacaoVenda();
    std::function<void(QDialog&)> antesEditor_ = TFrm_CadastroNF_NF::ExibirEditor();
};

TEST_F(PedidoParaNotaTest, OrderBecomesANoteTheEditorOpensWithItsCfopAndTaxes)
{
    // Fiscal > CFOP: the sale CFOP, as a new office registers it.
    {
        std::unique_ptr<zel::ui::CadastroLista> l(CriarListaCFOP(nullptr));
        l->Btn_NovoClick();
        auto* d = qobject_cast<zel::ui::CadastroDialogo*>(l->dialogo());
        ASSERT_NE(d, nullptr);
        d->findChild<QLineEdit*>("codigo")->setText("5102");
        d->findChild<QLineEdit*>("nat_op")->setText("Venda de mercadoria adquirida de terceiros");
        d->Btn_SalvarClick();
        ASSERT_TRUE(dialogs.texts().isEmpty()) << dialogs.lastText().toStdString();
        l->onClose();
    }
    // A tax rule for sales of the Simples Nacional company, and a product given it on its form.
    exec("INSERT INTO TRIBUTACAO (TRT_ID, TRT_DESCRICAO, TRT_TIPO, TRT_SITUACAO, TRT_TIPO_TRIBUTACAO, TRT_CFOP, "
         "TRT_ICMS_ORIG, TRT_ICMS_CSOSN, TRT_IPI_CST, TRT_PIS_CST, TRT_COFINS_CST) "
         "VALUES (1, 'Venda Simples Nacional', 'S', 'A', 0, 5102, 0, '102', '53', '49', '49')");
    int produto = 0;
    {
        TFrm_Categorias_Update_Produtos f;
        f.ShowNovo();
        DataSet* p = f.dados->CDS_Produtos;
        p->setValue("nome", "Parafuso sextavado 1/4");
        p->setValue("uni_medida", "UN");
        p->setValue("PTR_NCM", "73181500");
        p->setValue("tipo_produto", 5);
        p->setValue("PRT_VALOR_VENDA", 2.5);
        const int regra = f.Cbx_TributacaoSaida->findText("Venda Simples Nacional");
        ASSERT_GT(regra, 0);
        f.Cbx_TributacaoSaida->setCurrentIndex(regra);
        emit f.Cbx_TributacaoSaida->activated(regra);   // the user's pick
        f.Btn_SalvarClick();
        produto = f.CodigoInserido;
        ASSERT_GT(produto, 0) << dialogs.lastText().toStdString();
    }
    // A customer and a seller of the company's state, and their order of 40 units.
    exec("INSERT INTO clientes_fornecedores_colaboradores (id, tipo_cadastro, tipo_pessoa, nome, empresa, cnpj_cpf, "
         "rg_inscestadual, endereco1, numero1, bairro1, cep1, id_cidade1, id_pais1, end_nfe, PRT_INDICADO_IE) VALUES "
         "(50, 'cliente', 'Jurídica', 'Ferragens Paulista', 'Ferragens Paulista Ltda', '11.444.777/0001-61', "
         "'110042490114', 'Rua B', '10', 'Centro', '01001-000', 2, 1, 'Endereço 1', 1), "
         "(51, 'vendedor', 'Física', 'Vendedora', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)");
    exec("INSERT INTO VENDA (VND_ID, VND_NUMERO, VND_PRT_CLIENTE_ID, VND_FUN_ID, VND_TIPO, VND_DATA_CADASTRO, "
         "VND_CONDICIONAL, VND_TIPO_FRETE) VALUES (1, 1, 50, 51, 'A', CURDATE(), 'N', 9)");
    exec("INSERT INTO VENDA_ITEM (VNI_ID, VNI_ITEM, VNI_VND_ID, VNI_PTR_ID, VNI_QUANTIDADE, VNI_VALOR_UNITARIO, "
         "VNI_TOTAL_ITEM, VNI_TIPO, VNI_QUANTIDADE_FATURADA) VALUES (1, 1, 1, :p, 40, 2.5, 100, 'A', 0)",
         {{"p", produto}});

    // Fiscal > Nota Fiscal > "Imp. Pedido": the order chosen, its items selected, "Importar para NF".
    TFrm_CadastroNF_NF::ExibirImportacaoVenda() = [](TfrmImportacaoVenda& d) {
        d.FormShow();
        d.FiltrarVendas();
        d.grdItens->selectAll();
        d.btnImportar->click();
        return d.result() == QDialog::Accepted;
    };
    TFrm_CadastroNF_NF lista;
    dialogs.clear();
    lista.btnImportarPedido->click();
    EXPECT_EQ(dialogs.texts(),
              QStringList{"Os Parâmetros da Nota Fiscal não estão preenchidos (Modelo, Série, CFOP, Tipo de Operação, "
                          "Tipo de Emissão). Favor preencher em Fiscal > Parâmetros da NF.\rOperação não realizada."});
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL").toInt(), 0);
    EXPECT_EQ(scalar("SELECT VND_TIPO FROM VENDA").toString(), "A");

    exec("INSERT INTO PARAMETRO_NOTA_FISCAL (PNF_ID, PNF_CFOP, PNF_MOD, PNF_SERIE, PNF_TPNF, PNF_TPEMIS, PNF_FINNFE, "
         "PNF_IDDEST, PNF_INDFINAL, PNF_INDPRES, PNF_INDPAG, PNF_TRANSP_MODFRETE, PNF_NUMERO_MOD, "
         "PNF_NUMERO_CODIGO_ATUAL) VALUES (1, 5102, '55', '1', 1, 1, 1, 1, 0, 1, 0, 9, '55', 0)");
    dialogs.clear();
    lista.btnImportarPedido->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Venda/Pedido importado para a Nota Fiscal com sucesso!"});
    EXPECT_EQ(scalar("SELECT VND_TIPO FROM VENDA").toString(), "F");
    DataSet* notas = TFrm_CadastroNF_NF::Lista();
    ASSERT_EQ(notas->recordCount(), 1);
    EXPECT_EQ(notas->value("NFE_NNF").toString().trimmed(), "000000001");

    // "Editar" opens the note with its CFOP, the item with the rule's CFOP and CSOSN.
    bool aberto = false;
    TFrm_CadastroNF_NF::ExibirEditor() = [&](QDialog& d) {
        auto* e = dynamic_cast<TfrmManutencaoNotaFiscal*>(&d);
        ASSERT_NE(e, nullptr);
        DataSet* n = DMManutencaoFiscal().cdsNotaFiscal;
        EXPECT_EQ(n->value("NFE_CFOP").toInt(), 5102);
        EXPECT_EQ(n->value("CFO_DESCRICAO").toString(), "Venda de mercadoria adquirida de terceiros");
        EXPECT_EQ(n->value("NOME").toString(), "Ferragens Paulista");
        fotografar(d, "nota_do_pedido", {1280, 720});
        aberto = true;
    };
    dialogs.clear();
    lista.btnEditar->click();
    EXPECT_TRUE(aberto);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.lastText().toStdString();
    zel::db::Query i("SELECT NFI_CFOP, NFI_ICMS_CSOSN, NFI_PIS_CST, NFI_NCM, NFI_QCOM, NFI_VPROD FROM NOTA_FISCAL_ITEM");
    i.exec();
    ASSERT_TRUE(i.next());
    EXPECT_EQ(i.value(0).toInt(), 5102);
    EXPECT_EQ(i.value(1).toString().trimmed(), "102");
    EXPECT_EQ(i.value(2).toString().trimmed(), "49");
    EXPECT_EQ(i.value(3).toString().trimmed(), "73181500");
    EXPECT_DOUBLE_EQ(i.value(4).toDouble(), 40);
    EXPECT_DOUBLE_EQ(i.value(5).toDouble(), 100);
}
