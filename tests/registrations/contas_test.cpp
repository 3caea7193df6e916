#include "cadastros_fixture.h"

#include "registrations/forms/frm_catalogos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <memory>

using zel::ui::CadastroDialogo;

class ContasTest : public CadastrosTest {
protected:
    void SetUp() override
    {
        CadastrosTest::SetUp();
        exec("INSERT INTO tipos_contas (id, conta) VALUES (1, 'Corrente')");
        exec("INSERT INTO banco (id, banco, numero) VALUES (1, 'Banco do Brasil', '001')");
        lista.reset(CriarListaCatalogo(*CatalogoPorAcao("Action5"), nullptr));
    }
    void TearDown() override
    {
        lista.reset();
        CadastrosTest::TearDown();
    }
    CadastroDialogo* novo()
    {
        lista->Btn_NovoClick();
        return qobject_cast<CadastroDialogo*>(lista->dialogo());
    }
    QLineEdit* edit(CadastroDialogo* d, const char* campo) { return static_cast<QLineEdit*>(d->editor(campo)); }
    void escolher(CadastroDialogo* d, const char* campo, const char* texto)
    {
        auto* c = static_cast<QComboBox*>(d->editor(campo));
        c->setCurrentIndex(c->findText(texto));
    }
    std::unique_ptr<zel::ui::CadastroLista> lista;
};

TEST_F(ContasTest, NewAccountDefaultsAndRequiredFields)
{
    EXPECT_EQ(lista->getTitulo(), "Lista de Contas Bancaria");
    CadastroDialogo* d = novo();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), "Cadastro de Contas");
    zel::db::DataSet* ds = lista->dataSet();
    EXPECT_EQ(ds->field("CTC_EMITE_BOLETO").asString(), "N");
    EXPECT_EQ(ds->field("data").asDate(), QDate::currentDate());
    EXPECT_FALSE(static_cast<QCheckBox*>(d->editor("CTC_EMITE_BOLETO"))->isChecked());
    EXPECT_FALSE(edit(d, "valor")->isReadOnly());

    d->Btn_SalvarClick();
    EXPECT_EQ(dialogs.lastText(), camposMsg("Nome, Tipo de Conta, Banco"));

    edit(d, "nome")->setText("Caixa Geral");
    escolher(d, "id_tipoconta", "Corrente");
    escolher(d, "id_banco", "Banco do Brasil");
    static_cast<QCheckBox*>(d->editor("CTC_EMITE_BOLETO"))->setChecked(true);
    d->Btn_SalvarClick();
    EXPECT_EQ(dialogs.lastText(), camposMsg("AgênciaDV AgênciaNúmeroDV Número"));

    static_cast<QCheckBox*>(d->editor("CTC_EMITE_BOLETO"))->setChecked(false);
    edit(d, "valor")->setText("150,25");
    dialogs.clear();
    d->Btn_SalvarClick();
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    EXPECT_EQ(scalar("SELECT CTC_EMITE_BOLETO FROM conta WHERE nome = 'Caixa Geral'").toString(), "N");
    EXPECT_EQ(scalar("SELECT data FROM conta WHERE nome = 'Caixa Geral'").toDate(), QDate::currentDate());
    EXPECT_DOUBLE_EQ(scalar("SELECT valor FROM conta WHERE nome = 'Caixa Geral'").toDouble(), 150.25);

    // A stored account shows its opening balance and date read-only.
    ASSERT_TRUE(lista->dataSet()->locate("nome", "Caixa Geral"));
    lista->Btn_EditarClick();
    EXPECT_TRUE(edit(d, "valor")->isReadOnly());
    EXPECT_TRUE(edit(d, "data")->isReadOnly());
    d->Btn_CancelClick();
    // ... and a new one is editable again.
    novo();
    EXPECT_FALSE(edit(d, "valor")->isReadOnly());
    d->Btn_CancelClick();
}

TEST_F(ContasTest, ListIsOrderedByName)
{
    exec("INSERT INTO conta (id_tipoconta, id_banco, nome) VALUES (1, 1, 'Zeta'), (1, 1, 'Alfa')");
    lista->Btn_AtualizarClick();
    ASSERT_EQ(lista->dataSet()->recordCount(), 2);
    EXPECT_EQ(lista->dataSet()->valueAt(0, "nome").toString(), "Alfa");
}
