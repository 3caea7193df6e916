// Products per supplier: the key checks, a new pair stored with its creation date, reopened in
// edit state and stored with its change date, the reduction and classification rules, an
// indirect item without product look-up, and the sub-forms storing their columns.
#include "foto.h"
#include "telas_fixture.h"

#include "platform/db/dataset.h"
#include "platform/ui/db_controls.h"
#include "stock/legacy/forms/fcpprofor_man.h"
#include "stock/legacy/produto_fornecedor.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Tests the form that links a supplier to a material and keeps the purchasing data of that pair in
// CPPROFOR. The seed holds one supplier, one client and one product. The exit handlers of the key
// fields are called in the order a user would leave them, and group_chaveExit then decides whether
// the form inserts a new pair or edits a stored one. Later steps check the saved row, the rules
// between fields, deletion, and sub-forms that write other columns of the same row.
class ProdutoFornecedorTest : public TelasEstoqueTest {
protected:
    void SetUp() override
    {
        TelasEstoqueTest::SetUp();
        sql("INSERT INTO clientes_fornecedores_colaboradores (id, tipo_cadastro, nome, empresa) VALUES "
            "(9, 'fornecedor', 'Forn', 'Fornecedora Ltda'), (8, 'cliente', 'Cli', 'Cliente Ltda')");
        produto(1, "MP1", "Chapa de aço");
    }
};

} // namespace

TEST_F(ProdutoFornecedorTest, ChecagensDaChave)
{
    Tfcpprofor_man f;
    f.show();
    struct Caso {
        const char* id;
        bool ok;
    } casos[] = {{"9", true}, {"8", false}, {"77", false}, {"x", false}};
    // Three ways to fail with one message: id 8 exists but is a client, 77 doesn't exist and x is
    // not a number.
    for (const Caso& c : casos) {
        f.fornecedor->setText(QLatin1String(c.id));
        EXPECT_EQ(f.fornecedorExit(), c.ok) << c.id;
        if (!c.ok)
            EXPECT_EQ(dialogs.lastText(), QStringLiteral("Fornecedor não cadastrado."));
    }
    // With a good supplier in place, the empty material is what makes the key invalid.
    f.fornecedor->setText(QStringLiteral("9"));
    f.material->clear();
    EXPECT_FALSE(f.group_chaveExit());
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Registro inválido."));
    EXPECT_EQ(dialogs.shown().back().caption, QStringLiteral("Consistência"));
}

TEST_F(ProdutoFornecedorTest, NovoGravaCadastroEReabreEmEdicao)
{
    Tfcpprofor_man f;
    f.show();
    f.fornecedor->setText(QStringLiteral("9"));
    ASSERT_TRUE(f.fornecedorExit());
    EXPECT_EQ(f.desc_fornecedor->text(), QStringLiteral("Fornecedora Ltda"));
    f.material->setText(QStringLiteral("MP1"));
    // Leaving the material field looks up the product and shows its name. It must run while the
    // new code is in the field.
    f.materialExit();
    EXPECT_EQ(f.desc_material->text(), QStringLiteral("Chapa de aço"));
    ASSERT_TRUE(f.group_chaveExit());
    // The pair isn't stored yet, so the dataset waits in insert state and the fields below fill a
    // new row.
    EXPECT_EQ(f.cpprofor->state(), zel::db::DataSet::State::Insert);
    f.UNIDADE->setText(QStringLiteral("CX"));
    f.FATOR_TRANSF->setText(QStringLiteral("12"));
    f.COD_TRIB_IPI->setCurrentText(QStringLiteral("Tributado"));
    fotografar(f, QStringLiteral("legacy_produtos_fornecedor"));
    f.b_salvarClick();
    // The valuation button is available once the pair has been saved.
    EXPECT_TRUE(f.b_valorizacao->isEnabled());
    EXPECT_EQ(valor("SELECT DATA_CAD FROM CPPROFOR WHERE FORNECEDOR = 9 AND MATERIAL = 'MP1'").toDate(), QDate::currentDate());
    EXPECT_DOUBLE_EQ(valor("SELECT FATOR_TRANSF FROM CPPROFOR").toDouble(), 12);
    EXPECT_EQ(valor("SELECT UNIDADE FROM CPPROFOR").toString(), QStringLiteral("CX"));
    // The change date stays null on the first save, so a row that was never edited can be told
    // apart.
    EXPECT_TRUE(valor("SELECT DATA_ALT FROM CPPROFOR").isNull());

    // The same pair again: loaded in edit state; saving stamps the change date.
    f.b_novoClick();
    f.fornecedor->setText(QStringLiteral("9"));
    f.material->setText(QStringLiteral("MP1"));
    ASSERT_TRUE(f.group_chaveExit());
    EXPECT_EQ(f.cpprofor->state(), zel::db::DataSet::State::Edit);
    // CX comes from the stored row, since b_novoClick started a fresh entry before the key was
    // typed again.
    EXPECT_EQ(f.UNIDADE->text(), QStringLiteral("CX"));
    f.b_salvarClick();
    EXPECT_EQ(valor("SELECT DATA_ALT FROM CPPROFOR").toDate(), QDate::currentDate());
    // One row after two saves: the second one updated the pair and did not add another.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM CPPROFOR").toInt(), 1);

    // Reduction 0 disables and clears the allocation; any classification clears the contract data.
    f.TRIB_ICMS_RED->setCurrentText(QStringLiteral("Tributado"));
    // Puts the chosen text into the dataset first. Without it the check for an empty value below
    // could pass with nothing having been cleared.
    f.TRIB_ICMS_RED->updateRecord();
    f.REDUCAO_ICMS->setText(QStringLiteral("0"));
    f.reducaoExit();
    EXPECT_FALSE(f.TRIB_ICMS_RED->isEnabled());
    EXPECT_TRUE(f.cpprofor->value(QStringLiteral("TRIB_ICMS_RED")).toString().isEmpty());
    f.REDUCAO_ICMS->setText(QStringLiteral("10"));
    // A reduction other than zero makes the field available again, though the value cleared before
    // is not checked for a return.
    f.reducaoExit();
    EXPECT_TRUE(f.TRIB_ICMS_RED->isEnabled());
    // Sets a contract price for the classification to clear. "Eventual" must take it from 99 to 0.
    f.cpprofor->setValue(QStringLiteral("PRECO_CONTRATO"), 99.0);
    f.CLASSIFICACAO->setCurrentText(QStringLiteral("Eventual"));
    EXPECT_TRUE(f.classificacaoExit());
    EXPECT_DOUBLE_EQ(f.cpprofor->value(QStringLiteral("PRECO_CONTRATO")).toDouble(), 0);

    // Excluir asks and deletes.
    dialogs.answer(zel::ui::BtnYes);
    f.b_excluirClick();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM CPPROFOR").toInt(), 0);
}

TEST_F(ProdutoFornecedorTest, ItemIndiretoSemConsultaESubFormulariosGravam)
{
    Tfcpprofor_man f;
    f.show();
    f.fornecedor->setText(QStringLiteral("9"));
    // The type is set before the material because it decides how materialExit treats the code.
    f.tipo_material->setCurrentText(QStringLiteral("Indireto"));
    f.material->setText(QStringLiteral("SERV-01"));
    // SERV-01 is not in the product table, yet an indirect item is accepted. The description stays
    // empty because there is no product to take it from.
    EXPECT_TRUE(f.materialExit());
    EXPECT_TRUE(f.desc_material->text().isEmpty());
    ASSERT_TRUE(f.group_chaveExit());
    f.b_salvarClick();
    ASSERT_EQ(valor("SELECT COUNT(*) FROM CPPROFOR WHERE TIPO_MATERIAL = 'Indireto' AND MATERIAL = 'SERV-01'").toInt(), 1);

    // The sub-form finds its row by supplier, type and material, so the pair is saved by the main
    // form first.
    Tfcpprofor_sub r(Tfcpprofor_sub::Retencoes, 9, QStringLiteral("Indireto"), QStringLiteral("SERV-01"));
    // The edits carry their column names as object names, which is how the test reaches a field of
    // a generic sub-form.
    auto* inss = r.findChild<zel::ui::DBEdit*>(QStringLiteral("PERC_INSS"));
    ASSERT_NE(inss, nullptr);
    inss->setText(QStringLiteral("11"));
    fotografar(r, QStringLiteral("legacy_produtos_fornecedor_retencoes"));
    r.b_finalizarClick();
    EXPECT_DOUBLE_EQ(valor("SELECT PERC_INSS FROM CPPROFOR").toDouble(), 11);
    // The same class in another mode shows other columns. The queries need no WHERE because the
    // table holds a single row.
    Tfcpprofor_sub v(Tfcpprofor_sub::Valorizacao, 9, QStringLiteral("Indireto"), QStringLiteral("SERV-01"));
    auto* icms = v.findChild<zel::ui::DBComboBox*>(QStringLiteral("VAL_ICMS"));
    ASSERT_NE(icms, nullptr);
    icms->setCurrentText(QStringLiteral("Despreza"));
    v.b_finalizarClick();
    EXPECT_EQ(valor("SELECT VAL_ICMS FROM CPPROFOR").toString(), QStringLiteral("Despreza"));
}
