// The sub-group registration: its one required field and the rows it stores.
#include "stock/forms/frm_estoque_subgrupo.h"
#include "telas_fixture.h"

#include <QLineEdit>

TEST_F(TelasEstoqueTest, SubGroupNeedsItsNameAndIsStoredWithAServerId)
{
    std::unique_ptr<zel::ui::CadastroLista> lista(CriarListaSubGrupo(nullptr));
    EXPECT_EQ(lista->getTitulo(), "Sub-Grupos");
    lista->Btn_NovoClick();
    auto* d = qobject_cast<zel::ui::CadastroDialogo*>(lista->dialogo());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), "Sub-Grupos");
    d->Btn_SalvarClick();
    EXPECT_EQ(dialogs.lastText(), "Campos (Nome ) devem estar preenchidos antes de salvar!");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM sub_grupo").toInt(), 0);
    auto* nome = d->findChild<QLineEdit*>("Edt_Nome");
    ASSERT_NE(nome, nullptr);
    nome->setText("Fixadores");
    d->Btn_SalvarClick();
    EXPECT_EQ(valor("SELECT nome FROM sub_grupo").toString(), "Fixadores");
    ASSERT_EQ(lista->dataSet()->recordCount(), 1);
    EXPECT_GT(lista->dataSet()->value("id").toInt(), 0);
    lista->onClose();
}
