// The relation dialog of the import: picking the own product of an item, the factor box and
// "Gravar" with its checks.
#include "telas_fixture.h"

#include "fiscal/forms/frm_importacao_nfe.h"
#include "platform/ui/db_controls.h"
#include "stock/seletor_produto.h"

#include <QPushButton>

using namespace zel::fiscal;

TEST_F(TelasNotaTest, TheRelationDialogTiesEachItemToThePickedProduct)
{
    exec("UPDATE materia_prima SET uni_medida = 'UN'");
    TNFe n;
    auto& a = n.Det.Add();
    a.Prod.cProd = "FOR-9";
    a.Prod.xProd = "Arruela";
    a.Prod.uCom = "CX";
    a.Prod.qCom = 3;
    auto& lista = *DMPesquisaFiscal().cdsNfeItemImportar;
    PreencherItensImportar(n, 10, lista);

    TfrmNotaFiscalRelacionamento d(&lista, 10);
    EXPECT_EQ(d.windowTitle(), "Nota Fiscal - Relacionamento");
    EXPECT_EQ(d.grdItens->dataModel()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Cód. Prod. NF-e");
    d.btnGravar->click();
    EXPECT_EQ(dialogs.lastText(), "Favor selecionar o produto referente ao item: 1");
    EXPECT_NE(d.result(), QDialog::Accepted);

    auto antigo = estoque::seletor::SeletorInstalado();
    estoque::seletor::SeletorInstalado() = [](estoque::seletor::TipoSeletor, bool, const QString&) {
        TFiltro f;
        f.F_id = "2";
        f.F_retorno = true;
        return f;
    };
    d.btnSelecionarProduto->click();
    estoque::seletor::SeletorInstalado() = antigo;
    EXPECT_EQ(lista.value("CodigoProduto").toInt(), 2);
    EXPECT_EQ(lista.value("Nome").toString(), "Remédio");
    EXPECT_EQ(lista.value("Unidade").toString(), "UN");

    dialogs.clear();
    d.edtFatorConversao->setText("0");
    d.btnGravar->click();
    EXPECT_EQ(dialogs.lastText(), "Fator de conversão deverá ser selecionado no item: 1");
    dialogs.clear();
    d.edtFatorConversao->setText("12");
    d.btnGravar->click();
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(GetProdutoFornecedor("FOR-9", 10), 2);
    fotografar(d, "importacao_relacionamento", QSize(1100, 360));
}
