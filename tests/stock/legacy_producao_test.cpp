// Simple production entry: the availability check, the postings at their prices, the product's
// cost from its sheet, and that a failure half-way posts nothing.
#include "foto.h"
#include "telas_fixture.h"

#include "stock/dm_estoque.h"
#include "stock/legacy/forms/frm_estoque_producao.h"
#include "stock/legacy/producao_simples.h"
#include "stock/seletor_produto.h"

#include <QLineEdit>

using namespace estoque::legado;

namespace {

// Tests the posting of a simple production run. The fixture sets up a finished product 50 with a
// technical sheet of materials, packaging, labour and outside services, and enough of material A
// for exactly five units. Each test adds its own stock of material B, then calls GravarProducao
// with the sheet and checks its message, the stock movements and the producao row. An empty
// message means success. The last test goes through validation and the list and edit forms.
class ProducaoSimplesTest : public TelasEstoqueTest {
protected:
    void SetUp() override
    {
        TelasEstoqueTest::SetUp();
        produto(1, "A", "Material A", 1);
        produto(2, "B", "Material B", 1);
        produto(50, "PA", "Produto Acabado", 11);
        // Quantities are per unit produced: 2 of A and 0.5 of B. Five units therefore need 10 of A
        // and 2.5 of B.
        sql("INSERT INTO ficha_tecnica_materiaprima (id_ficha_tecnica, id_materia_prima, quantidade) VALUES (50, 1, 2), (50, 2, 0.5)");
        sql("INSERT INTO ficha_tecnica_embalagem (id_ficha_tecnica, quantidade, custo_unitario) VALUES (50, 2, 0.25)");
        sql("INSERT INTO ficha_tecnica_maoobra (id_ficha_tecnica, quantidade, custo_unitario) VALUES (50, 10, 0.1)");
        sql("INSERT INTO ficha_tecnica_servicoterceiro (id_ficha_tecnica, quantidade, custo_unitario) VALUES (50, 1, 0.5)");
        movimento(1, 10, 0, 3, QDateTime::currentDateTime());
    }
    void TearDown() override
    {
        estoque::seletor::SeletorInstalado() = nullptr;
        // The data module is destroyed before the base fixture is torn down, so it doesn't carry
        // over into the next test.
        DestruirDM_Estoque();
        TelasEstoqueTest::TearDown();
    }
    static double saldo(int p)
    {
        // SUM over no rows is null in SQL. COALESCE turns that into 0 for a product without
        // movements.
        return valor("SELECT COALESCE(SUM(entrada_fisico) - SUM(saida_fisico), 0) FROM estoque_movimento WHERE id_produto = :p0", {p})
            .toDouble();
    }
    // A valid run of product 50 for today. Its id is left unset, and GravarProducao fills it in
    // when it stores the run.
    static Producao producao(int q)
    {
        Producao p;
        p.data = QDate::currentDate();
        p.quantidade = q;
        p.id_produto = 50;
        p.descricao = QStringLiteral("Lote da manhã");
        return p;
    }
};

} // namespace

TEST_F(ProducaoSimplesTest, MaterialEmFaltaNomeadoENadaLancado)
{
    movimento(2, 2, 0, 4, QDateTime::currentDateTime());
    Producao p = producao(5);   // needs 10 of A (has 10) and 2,5 of B (has 2)
    // A has exactly the 10 it needs and passes, so the message names B, which has 2 of the 2.5
    // needed.
    EXPECT_EQ(GravarProducao(p, FichaTecnica(50)), QStringLiteral("Materia prima:Material B esta indisponivel no estoque"));
    // The two movements are the test's own entries of A and B. No exit of A was posted before B
    // was found short.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM estoque_movimento").toInt(), 2);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM producao").toInt(), 0);
}

TEST_F(ProducaoSimplesTest, SaldoIgualAoNecessarioLancaSaidasEntradaELinha)
{
    movimento(2, 2.5, 0, 4, QDateTime::currentDateTime());
    Producao p = producao(5);
    EXPECT_TRUE(GravarProducao(p, FichaTecnica(50)).isEmpty());
    EXPECT_DOUBLE_EQ(saldo(1), 0);
    EXPECT_DOUBLE_EQ(saldo(2), 0);
    EXPECT_DOUBLE_EQ(saldo(50), 5);
    // Materials leave at their last purchase price; the product enters at 2×0,25 + 10×0,1 + 0,5.
    EXPECT_DOUBLE_EQ(valor("SELECT saida_uni_financeiro FROM estoque_movimento WHERE id_produto = 1 AND saida_fisico > 0").toDouble(), 3);
    EXPECT_DOUBLE_EQ(valor("SELECT saida_uni_financeiro FROM estoque_movimento WHERE id_produto = 2 AND saida_fisico > 0").toDouble(), 4);
    // Per unit: 0.5 for packaging, 1 for labour and 0.5 for services, 2 in total. The prices of
    // the materials are not part of it.
    EXPECT_DOUBLE_EQ(valor("SELECT entrada_uni_financeiro FROM estoque_movimento WHERE id_produto = 50").toDouble(), 2);
    EXPECT_EQ(valor("SELECT id_tipo FROM estoque_movimento WHERE id_produto = 50").toInt(), 1);
    // The id is read back from p, which shows that the call passed the new row's key to the
    // caller.
    EXPECT_EQ(valor("SELECT quantidade FROM producao WHERE id = :p0", {p.id}).toInt(), 5);
}

TEST_F(ProducaoSimplesTest, FalhaNoMeioNaoDeixaLancamentos)
{
    movimento(2, 5, 0, 4, QDateTime::currentDateTime());
    // The production row cannot be stored: the exits and the entry go with it.
    sql("ALTER TABLE producao MODIFY descricao VARCHAR(3)");
    // In strict mode the 13 characters of "Lote da manhã" raise an error in a VARCHAR(3) column.
    // Without it MySQL could cut the text short with a warning, and nothing would fail.
    sql("SET SESSION sql_mode = 'STRICT_ALL_TABLES'");
    // One unit needs 2 of A and 0.5 of B, both in stock, so the availability check passes and the
    // failure comes from the production row.
    Producao p = producao(1);
    EXPECT_ANY_THROW(GravarProducao(p, FichaTecnica(50)));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM estoque_movimento").toInt(), 2);
}

TEST_F(ProducaoSimplesTest, ValidacaoETelas)
{
    Producao vazio;
    // The empty sheet is checked first: this run also lacks a product and a quantity, yet the
    // message is about the sheet.
    EXPECT_EQ(ValidarProducao(vazio, {}), QStringLiteral("Produto Acabado não possui nenhuma materia prima cadastrada na ficha tecnica!"));
    EXPECT_EQ(ValidarProducao(vazio, FichaTecnica(50)),
              QStringLiteral("Campos (Quantidade,Produto,) devem estar preenchidos antes de salvar!"));

    // The run saved below makes 2 units, needing 4 of A and 1 of B. Without this entry it would be
    // refused for lack of B.
    movimento(2, 5, 0, 4, QDateTime::currentDateTime());
    TFrm_Estoque_Producao lista;
    EXPECT_EQ(lista.getTitulo(), QStringLiteral("Produção"));
    TFrm_Estoque_Producao_Update* d = lista.dialogo();
    d->novo();
    // Saving without a product: the sheet message, not the field list.
    EXPECT_FALSE(d->Btn_SalvarClick());
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Produto Acabado não possui nenhuma materia prima cadastrada na ficha tecnica!"));
    // Stands in for the picker and returns product 50. The product button then gives the dialog a
    // product with a sheet, which it lacked in the save above.
    estoque::seletor::SeletorInstalado() = [](estoque::seletor::TipoSeletor, bool, const QString&) {
        TFiltro r;
        r.F_retorno = true;
        r.F_id = QStringLiteral("50");
        r.F_nome = QStringLiteral("Produto Acabado");
        return r;
    };
    d->Button1Click();
    EXPECT_EQ(d->Edt_Produto->text(), QStringLiteral("Produto Acabado"));
    d->Edt_Quantidade->setText(QStringLiteral("2"));
    d->Edt_Descricao->setText(QStringLiteral("Teste"));
    fotografar(*d, QStringLiteral("legacy_producao_dialogo"));
    EXPECT_TRUE(d->Btn_SalvarClick());
    // The list is loaded again here to show the run that the dialog has just stored.
    lista.Inicializar();
    EXPECT_EQ(lista.CDS_Producao->recordCount(), 1);
    EXPECT_EQ(lista.CDS_Producao->value(QStringLiteral("nome")).toString(), QStringLiteral("Produto Acabado"));
    fotografar(lista, QStringLiteral("legacy_producao_lista"));
}
