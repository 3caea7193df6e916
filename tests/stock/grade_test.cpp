#include "estoque_fixture.h"

#include "stock/forms/frm_grade.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

using zel::db::DataSet;
using zel::db::FieldType;

namespace {
struct Grade {
    int id;
    QList<int> linhas;    // P, M, G
    QList<int> colunas;   // Azul, Preto
};

// A grid P/M/G × Azul/Preto made through the data module's datasets, as the grid screens do.
Grade criarGrade()
{
    TDM_Estoque& dm = DM_Estoque();
    dm.cdsGrade->open();
    dm.cdsGrade->append();
    dm.cdsGrade->setValue("grd_nome", "Camisetas");
    dm.cdsGrade->post();
    Grade g{dm.cdsGrade->value("grd_id").toInt(), {}, {}};
    for (const char* s : {"P", "M", "G"}) {
        dm.cdsGradeLinha->append();
        dm.cdsGradeLinha->setValue("grl_sigla", s);
        dm.cdsGradeLinha->post();
        g.linhas << dm.cdsGradeLinha->value("grl_id").toInt();
    }
    for (const char* s : {"Azul", "Preto"}) {
        dm.cdsGradeColuna->append();
        dm.cdsGradeColuna->setValue("grc_sigla", s);
        dm.cdsGradeColuna->post();
        g.colunas << dm.cdsGradeColuna->value("grc_id").toInt();
    }
    return g;
}

std::unique_ptr<DataSet> celulas()
{
    auto ds = std::make_unique<DataSet>();
    ds->addField("Linha", FieldType::Integer);
    ds->addField("Coluna", FieldType::Integer);
    ds->addField("Quantidade", FieldType::Float);
    ds->createDataSet();
    return ds;
}

void digitar(TfrmGrade& f, int linha, int coluna, double v)
{
    f.grdGrade->item(linha, coluna + 2)->setData(Qt::EditRole, v);
}
} // namespace

TEST_F(EstoqueTest, GridShowsRowsByColumnsTitledWithTheirSiglas)
{
    const Grade g = criarGrade();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GRADE_LINHA WHERE grl_grd_id = :g", {{"g", g.id}}).toInt(), 3);
    TfrmGrade f;
    f.FCodigoGrade = g.id;
    f.FHabilitarEdicao = false;
    f.FormShow();
    ASSERT_EQ(f.grdGrade->rowCount(), 3);
    ASSERT_EQ(f.grdGrade->columnCount(), 4);
    EXPECT_TRUE(f.grdGrade->isColumnHidden(0));
    auto titulo = [&](int c) { return f.grdGrade->horizontalHeaderItem(c)->text(); };
    EXPECT_EQ(titulo(1), ".");
    EXPECT_EQ(titulo(2), "Azul");
    EXPECT_EQ(titulo(3), "Preto");
    EXPECT_EQ(f.grdGrade->item(2, 1)->text(), "G");
    EXPECT_FALSE(f.grdGrade->item(0, 2)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(f.pnlTopo->isVisibleTo(&f));
    EXPECT_EQ(f.cdsGrade->fieldAt(2).name(), QString::number(g.colunas[0]));
}

// The cells must add up to the item's quantity at the grid's four places.
TEST_F(EstoqueTest, GridTotalCheckAndTheCellsWritten)
{
    const Grade g = criarGrade();
    struct Caso {
        const char* nome;
        QList<double> valores;   // P/Azul, P/Preto, M/Azul
        bool aceito;
    } casos[] = {
        {"4 + 5 de 10", {4, 5, 0}, false},
        {"4 + 6 de 10", {4, 6, 0}, true},
        {"3,3333 + 3,3333 + 3,3334 de 10", {3.3333, 3.3333, 3.3334}, true},
        {"0,1 × 3 + 9,7 de 10", {0.1 + 0.1 + 0.1, 9.7, 0}, true},
        {"falta 0,0001", {3.3333, 3.3333, 3.3333}, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        dialogs.clear();
        auto resultado = celulas();
        TfrmGrade f;
        f.FCodigoGrade = g.id;
        f.FValidarTotal = true;
        f.FPreencherResultado = true;
        f.FValorPreenchidoTotal = 10;
        f.FQueryResultado = resultado.get();
        f.FormShow();
        EXPECT_TRUE(f.pnlTopo->isVisibleTo(&f));
        EXPECT_EQ(f.lbQuantidade->text(), "Quantidade.............: 10,00");
        digitar(f, 0, 0, c.valores[0]);
        if (c.aceito && c.valores[2] > 0)
            fotografar(f, "grade");
        digitar(f, 0, 1, c.valores[1]);
        digitar(f, 1, 0, c.valores[2]);
        EXPECT_EQ(f.BtnOkClick(), c.aceito);
        if (c.aceito) {
            EXPECT_TRUE(dialogs.shown().empty());
            EXPECT_EQ(f.result(), QDialog::Accepted);
        } else {
            ASSERT_EQ(dialogs.shown().size(), 1u);
            EXPECT_EQ(resultado->recordCount(), 0);
        }
    }
    // The message of 4 + 5 names both totals with four places.
    dialogs.clear();
    TfrmGrade f;
    f.FCodigoGrade = g.id;
    f.FValidarTotal = true;
    f.FValorPreenchidoTotal = 10;
    f.FormShow();
    digitar(f, 0, 0, 4);
    digitar(f, 2, 1, 5);
    EXPECT_FALSE(f.BtnOkClick());
    EXPECT_EQ(dialogs.lastText(), "A quantidade total [10,0000] está diferente da quantidade preenchida na grade "
                                  "[9,0000]. Favor verificar.");
    // A refusal, shown as one.
    EXPECT_EQ(dialogs.shown().back().icon, zel::ui::Icon::Warning);
    EXPECT_EQ(dialogs.shown().back().caption, "Atenção");
}

TEST_F(EstoqueTest, GridWritesOnlyPositiveCellsAndShowsStoredQuantities)
{
    const Grade g = criarGrade();
    auto resultado = celulas();
    resultado->append();
    resultado->setValue("Linha", 999);
    resultado->post();
    auto origem = celulas();
    origem->append();
    origem->setValue("Linha", g.linhas[1]);
    origem->setValue("Coluna", g.colunas[1]);
    origem->setValue("Quantidade", 2.5);
    origem->post();

    TfrmGrade f;
    f.FCodigoGrade = g.id;
    f.FPreencherResultado = true;
    f.FQuery = origem.get();
    f.FQueryResultado = resultado.get();
    f.FormShow();
    EXPECT_DOUBLE_EQ(f.grdGrade->item(1, 3)->data(Qt::EditRole).toDouble(), 2.5);
    digitar(f, 2, 0, -1);
    digitar(f, 0, 0, 1);
    ASSERT_TRUE(f.BtnOkClick());
    // The old content went (FLimparResultado), negatives and zeros are not written, row by row.
    ASSERT_EQ(resultado->recordCount(), 2);
    EXPECT_EQ(resultado->valueAt(0, "Linha").toInt(), g.linhas[0]);
    EXPECT_EQ(resultado->valueAt(0, "Coluna").toInt(), g.colunas[0]);
    EXPECT_DOUBLE_EQ(resultado->valueAt(0, "Quantidade").toDouble(), 1.0);
    EXPECT_EQ(resultado->valueAt(1, "Linha").toInt(), g.linhas[1]);
    EXPECT_DOUBLE_EQ(resultado->valueAt(1, "Quantidade").toDouble(), 2.5);

    // Cancel writes nothing.
    auto vazio = celulas();
    TfrmGrade c;
    c.FCodigoGrade = g.id;
    c.FPreencherResultado = true;
    c.FQueryResultado = vazio.get();
    c.FormShow();
    digitar(c, 0, 0, 3);
    c.BtnCancelarClick();
    EXPECT_EQ(c.result(), QDialog::Rejected);
    EXPECT_EQ(vazio->recordCount(), 0);
}

// Cell balances: entries count positive, exits negative, movements of neither kind not at all.
TEST_F(EstoqueTest, CellBalanceOfAProductFromItsMovements)
{
    const Grade g = criarGrade();
    produto(1, "001");
    TDM_Estoque& dm = DM_Estoque();
    auto postar = [&](double entrada, double saida, int tipo, double qtd) {
        const int id = dm.MovimentarEstoque(1, entrada, saida, 1, 1, 0, 0, tipo, "", "", "", {}, {}, 0, true);
        DataSet& c = *dm.cdsEstoqueMovimentoGrade;
        while (!c.isEmpty()) {
            c.first();
            c.remove();
        }
        c.append();
        c.setValue("Linha", g.linhas[0]);
        c.setValue("Coluna", g.colunas[1]);
        c.setValue("Quantidade", qtd);
        c.post();
        dm.InserirGrade(id);
        return id;
    };
    const int entrada = postar(10, 0, 1, 10);
    postar(0, 3, 2, 3);
    postar(0, 0, 1, 50);   // quantity 0: neither entry nor exit
    auto saldo = dm.EstoqueGrade(1);
    ASSERT_EQ(saldo->recordCount(), 1);
    EXPECT_DOUBLE_EQ(saldo->valueAt(0, "Quantidade").toDouble(), 7.0);
    auto item = dm.EstoqueGradeItem(entrada);
    ASSERT_EQ(item->recordCount(), 1);
    EXPECT_EQ(item->valueAt(0, "Linha").toInt(), g.linhas[0]);
    EXPECT_DOUBLE_EQ(item->valueAt(0, "Quantidade").toDouble(), 10.0);
}

// Deleting a row or column inside the grid dialog and then cancelling it changes nothing; saving
// writes the deletes.
TEST_F(EstoqueTest, GridRowDeletesWaitForTheDialogsSave)
{
    const Grade g = criarGrade();
    TDM_Estoque& dm = DM_Estoque();
    auto contar = [&] {
        return scalar("SELECT (SELECT COUNT(*) FROM GRADE_LINHA WHERE grl_grd_id = :g) * 10 + "
                      "(SELECT COUNT(*) FROM GRADE_COLUNA WHERE grc_grd_id = :h)",
                      {{"g", g.id}, {"h", g.id}})
            .toInt();
    };
    dm.cdsGradeLinha->first();
    dm.cdsGradeLinha->remove();
    dm.cdsGradeColuna->first();
    dm.cdsGradeColuna->remove();
    EXPECT_EQ(contar(), 32);
    dm.CancelarGrade();
    EXPECT_EQ(dm.cdsGradeLinha->recordCount(), 3);
    EXPECT_EQ(dm.cdsGradeColuna->recordCount(), 2);
    EXPECT_EQ(contar(), 32);

    dm.cdsGradeLinha->last();
    dm.cdsGradeLinha->remove();
    dm.AplicarGrade();
    EXPECT_EQ(contar(), 22);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GRADE_LINHA WHERE grl_sigla = 'G'").toInt(), 0);
}
