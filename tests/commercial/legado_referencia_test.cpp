// The older sales screens' use of the stock searches: the return dialog's reference note (checked
// against the older invoices and picked with the invoice search) and the product search (F4) of
// the packaging-per-product form.
#include "legado_fixture.h"

#include "commercial/legacy/forms/fvecadped_pes.h"
#include "commercial/legacy/forms/fvecademb_man.h"
#include "stock/legacy/forms/fescadpro_pes.h"
#include "stock/legacy/forms/frm_saldo_estoque.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace zel::comercial::legado;
using zel::db::DataSet;

namespace {

// The data set item plays the return line that Tffadigdev_man is bound to through setFonte, so
// what the dialog accepts is read back from it. SetUp gives it one open row and puts two invoices
// on file; the simulators stand in for the user inside the search forms.
class ReferenciaTest : public LegadoTest {
protected:
    void SetUp() override
    {
        LegadoTest::SetUp();
        for (const char* c : {"NF_FAT", "SERIE_NF_FAT", "TIPO_DEVOLUCAO", "REGISTRO_DEV", "ITEM_DEV"})
            item.addField(c, zel::db::FieldType::String, 20);
        item.addField("DATA_REF_FAT", zel::db::FieldType::Date);
        item.createDataSet();
        item.append();
        // Both invoices share establishment, series and customer 77 and differ in number,
        // classification and date, so refusing 501 can only come from its classification
        // 'Remessa'.
        exec("INSERT INTO facadnot (cod_estab, solicitacao, nota_fiscal, serie, classificacao, cod_cliente, situacao, data_fat) "
             "VALUES (1, 10, 500, 'A', 'Vendas', 77, 'Emitida', '2024-05-02'), "
             "(1, 11, 501, 'A', 'Remessa', 77, 'Emitida', '2024-05-03')");
    }
    void TearDown() override
    {
        // The simulators outlive a test, and the one for invoices captures a local variable by
        // reference. Left set, it would be called later with that variable gone.
        Tffacadnot_pes::Simulador() = nullptr;
        TPesquisaLegadoEstoque::Simulador() = nullptr;
        LegadoTest::TearDown();
    }
    DataSet item;
};

} // namespace

TEST_F(ReferenciaTest, NotaDeReferenciaDaDevolucaoDeVenda)
{
    Tffadigdev_man d;
    d.setFonte(&item);
    d.classificacao = QStringLiteral("Devolução de vendas");
    d.cod_estab = 1;
    d.cod_cliente = QStringLiteral("77");
    struct Caso {
        const char* nota;
        const char* serie;
        const char* cliente;
        const char* mensagem;
    } casos[] = {
        {"999", "A", "77", "Nota fiscal de referência do faturamento não cadastrada."},
        {"501", "A", "77", "Nota fiscal de referência do faturamento não é do tipo VENDAS."},
        {"500", "A", "78", "Cliente da nota fiscal não confere com o cliente da nota fiscal de referência."},
        {"500", "B", "77", "Nota fiscal de referência do faturamento não cadastrada."},
    };
    // Each row breaks one condition. Invoice 501 exists for the right customer but is not a sale,
    // 500 with customer 78 fails on the customer, and 500 with series B counts as not on file
    // because the series is part of the key.
    for (const Caso& c : casos) {
        d.cod_cliente = QLatin1String(c.cliente);
        d.nf_fat->setText(QLatin1String(c.nota));
        d.serie_nf_fat->setText(QLatin1String(c.serie));
        EXPECT_FALSE(d.group_referenciaExit()) << c.nota;
        consistencia(QString::fromUtf8(c.mensagem));
    }
    d.cod_cliente = QStringLiteral("77");
    d.nf_fat->setText("500");
    d.serie_nf_fat->setText("A");
    EXPECT_TRUE(d.group_referenciaExit());
    // The date is not typed: accepting invoice 500 copies its data_fat, 2024-05-02, into the item.
    EXPECT_EQ(item.value("DATA_REF_FAT").toDate(), QDate(2024, 5, 2));
}

TEST_F(ReferenciaTest, F4NaNotaAbreAPesquisaDeFaturas)
{
    Tffadigdev_man d;
    d.setFonte(&item);
    d.classificacao = QStringLiteral("Devolução de vendas");
    d.cod_estab = 1;
    d.cod_cliente = QStringLiteral("77");
    d.show();
    // A Qt widget has keyboard focus only in the active window, so without this the hasFocus check
    // below fails.
    QApplication::setActiveWindow(&d);
    d.nf_fat->setFocus();
    QString estabelecimento;
    // Runs in place of the user once the search form is open. The establishment text is copied out
    // here, to be checked after the search has ended.
    Tffacadnot_pes::Simulador() = [&](Tffacadnot_pes& p) {
        estabelecimento = p.cod_estab->text();
        p.opcao->setCurrentIndex(0);
        p.nota_fiscal->setText("500");
        p.b_aplicarClick();
        p.b_selecionaClick();
    };
    ASSERT_TRUE(d.nf_fat->hasFocus());
    d.Pesquisar();
    EXPECT_EQ(estabelecimento, "1");
    EXPECT_EQ(item.value("NF_FAT").toString(), "500");
    EXPECT_EQ(item.value("SERIE_NF_FAT").toString(), "A");
    EXPECT_EQ(item.value("DATA_REF_FAT").toDate(), QDate(2024, 5, 2));
}

TEST_F(ReferenciaTest, F4NoProdutoDaEmbalagemUsaAPesquisaDeProdutos)
{
    exec("INSERT INTO FACADEMB (CODIGO, DESCRICAO, PESO) VALUES (5, 'Caixa', 0.75)");
    exec("INSERT INTO materia_prima (codigo, nome, uni_medida) VALUES ('P-1', 'Parafuso', 'UN')");
    Tfveembpro_man f;
    f.codigo_emb->setText("5");
    f.codigo_embExit();
    // Set by hand because this form is not shown and no real focus reaches the product field.
    f.focoNoProduto = true;
    f.produtoEnter();
    TPesquisaLegadoEstoque::Simulador() = [](TPesquisaLegadoEstoque& p) {
        p.procura->setText("paraf");
        p.ordem->setCurrentIndex(0);
        p.b_aplicarClick();
        p.b_selecionaClick();
    };
    f.Pesquisar();
    EXPECT_EQ(f.produto->text(), "P-1");
    EXPECT_EQ(f.unidade->text(), "UN");
    // P-1 has no line for packaging 5 yet, so picking it starts a new one, just as typing the code
    // would.
    EXPECT_EQ(f.cds_faembpro->state(), DataSet::State::Insert);
}
