// The grid viewer on an in-memory copy: search column, search from the next record, per-column
// value filters applied as values (quotes and all), and the filter text they make.
#include "app/filtros_colunas.h"
#include "app/forms/frm_visualizador.h"
#include "platform/db/dataset.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ui/cadastro_dialogo.h"
#include "platform/ui/db_controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QApplication>
#include <QCheckBox>
#include <gtest/gtest.h>

using zel::db::DataSet;
using zel::db::FieldType;

namespace {

class VisualizadorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        zel::ui::ExibirModal() = false;
        limparFiltros();
        origem.addField("cidade", FieldType::String, 40, "Cidade");
        origem.addField("cliente", FieldType::String, 40, "Cliente");
        origem.addField("valor", FieldType::Float, 0, "Valor");
        origem.addField("calc", FieldType::String, 10).setCalculated(true);
        origem.createDataSet();
        const struct {
            const char* cidade;
            const char* cliente;
            double valor;
        } linhas[] = {
            {"Santos", "Ana", 10.5},   {"Campinas", "Bruno", 20},   {"Santos", "Carla", 30},
            {"Itu", "Davi", 40},       {"Campinas", "Elisa", 50},   {"Pau d'Alho", "Fábio", 60},
            {"Santos", "Gil", 70.25},
        };
        for (const auto& l : linhas) {
            origem.append();
            origem.setValue("cidade", QString::fromUtf8(l.cidade));
            origem.setValue("cliente", QString::fromUtf8(l.cliente));
            origem.setValue("valor", l.valor);
            origem.post();
        }
        v = new Tfutpegrid_pes;
        v->dataset_origem = &origem;
        v->FormShow();
    }
    void TearDown() override
    {
        delete v;
        limparFiltros();
        zel::ui::ExibirModal() = true;
    }
    static void limparFiltros()
    {
        DataSet& f = TUtil::FiltrosColunas();
        while (!f.isEmpty()) {
            f.first();
            f.remove();
        }
    }
    // Clicks a title and checks the given values in the filter dialog it opens, then closes it.
    void filtrar(int coluna, const QStringList& marcar, const QStringList& desmarcar = {})
    {
        v->grid_pesTitleClick(coluna);
        ASSERT_TRUE(v->filtro_aberto);
        Tfrm_vizu_filtro* d = v->filtro_aberto;
        d->Timer1Timer();
        for (int i = 0; i < d->valores->count(); ++i) {
            QListWidgetItem* it = d->valores->item(i);
            if (marcar.contains(it->text()))
                it->setCheckState(Qt::Checked);
            if (desmarcar.contains(it->text()))
                it->setCheckState(Qt::Unchecked);
        }
        d->close();
    }
    QStringList coluna(const QString& campo) const
    {
        QStringList l;
        for (int i = 0; i < v->copia().recordCount(); ++i)
            l << v->copia().valueAt(i, campo).toString();
        return l;
    }

    DataSet origem;
    Tfutpegrid_pes* v = nullptr;
    zel::ui::ScriptedDialogs dialogs;
};

} // namespace

TEST_F(VisualizadorTest, CopyAndSearchColumn)
{
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Visualizador"));
    EXPECT_EQ(v->lprocura->text(), QStringLiteral("Pesquisar na coluna: Cidade"));
    EXPECT_EQ(v->copia().recordCount(), 7);
    EXPECT_FALSE(v->copia().findField("calc"));   // calculated fields are not copied
    // Ordered by the search column.
    EXPECT_EQ(coluna("cidade").first(), QStringLiteral("Campinas"));

    // A title click makes that column the search column and orders the copy by it.
    v->grid_pesTitleClick(1);
    EXPECT_EQ(v->coluna_procura, 1);
    EXPECT_EQ(v->lprocura->text(), QStringLiteral("Pesquisar na coluna: Cliente"));
    EXPECT_EQ(coluna("cliente"), (QStringList{"Ana", "Bruno", "Carla", "Davi", "Elisa", "Fábio", "Gil"}));
    ASSERT_TRUE(v->filtro_aberto);
    EXPECT_EQ(v->filtro_aberto->nome_campo, QStringLiteral("cliente"));
    v->filtro_aberto->close();   // nothing checked: no filter
    EXPECT_FALSE(v->titulos->marcada(1));
    EXPECT_EQ(v->copia().recordCount(), 7);
}

TEST_F(VisualizadorTest, SearchStartsAfterTheCurrentRecord)
{
    v->grid_pesTitleClick(1);
    v->filtro_aberto->close();
    v->copia().first();   // "Ana"
    // Case-sensitive "contains": "a" is in Carla, Davi, Fábio but not in "Ana"'s capital A.
    v->procura->setText("a");
    v->b_procuraClick();
    EXPECT_EQ(v->copia().value("cliente").toString(), QStringLiteral("Carla"));
    v->b_procuraClick();
    EXPECT_EQ(v->copia().value("cliente").toString(), QStringLiteral("Davi"));

    // Only the first record holds "An": from it, the search never tests it and fails.
    v->copia().first();
    v->procura->setText("An");
    v->b_procuraClick();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Conteúdo não encontrado na coluna especificada."));
    EXPECT_EQ(v->copia().recNo(), 0);   // back on the first record
    // The next search starts with the second record and fails again.
    dialogs.clear();
    v->b_procuraClick();
    EXPECT_EQ(dialogs.texts().size(), 1);
    // Standing before it, it is found.
    v->procura->setText("Bru");
    v->b_procuraClick();
    EXPECT_EQ(v->copia().value("cliente").toString(), QStringLiteral("Bruno"));
}

TEST_F(VisualizadorTest, FiltersGroupByColumnAndCompareValues)
{
    filtrar(0, {"Santos", "Campinas"});
    EXPECT_TRUE(v->titulos->marcada(0));
    EXPECT_EQ(v->copia().recordCount(), 5);

    // The second column's dialog lists only what the first filter left.
    v->grid_pesTitleClick(1);
    Tfrm_vizu_filtro* d = v->filtro_aberto;
    d->Timer1Timer();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Filtro (Cliente)"));
    EXPECT_EQ(d->valores->count(), 5);
    d->chk_marcarClick();
    EXPECT_EQ(d->chk_marcar->text(), QStringLiteral("Desmarcar todos"));
    d->chk_marcarClick();
    EXPECT_EQ(d->chk_marcar->text(), QStringLiteral("Marcar todos"));
    for (int i = 0; i < d->valores->count(); ++i)
        if (d->valores->item(i)->text() == "Gil")
            d->valores->item(i)->setCheckState(Qt::Checked);
    d->close();

    EXPECT_EQ(TUtil::TextoFiltro(TUtil::FiltrosColunas()),
              QStringLiteral("(cidade = 'Campinas' or cidade = 'Santos') AND (cliente = 'Gil')"));
    EXPECT_EQ(coluna("cliente"), QStringList{"Gil"});

    // Reopening the first column's dialog lists what shows (Santos), checked; closing it keeps
    // Campinas, which the other column's filter hid from the list.
    v->grid_pesTitleClick(0);
    d = v->filtro_aberto;
    d->Timer1Timer();
    ASSERT_EQ(d->valores->count(), 1);
    EXPECT_EQ(d->valores->item(0)->text(), QStringLiteral("Santos"));
    EXPECT_EQ(d->valores->item(0)->checkState(), Qt::Checked);
    d->close();
    EXPECT_EQ(TUtil::TextoFiltro(TUtil::FiltrosColunas()),
              QStringLiteral("(cidade = 'Campinas' or cidade = 'Santos') AND (cliente = 'Gil')"));

    // Unchecking every value of a column removes its group; with none left, all records show.
    filtrar(1, {}, {"Gil"});
    EXPECT_FALSE(v->titulos->marcada(1));
    EXPECT_EQ(TUtil::TextoFiltro(TUtil::FiltrosColunas()),
              QStringLiteral("(cidade = 'Campinas' or cidade = 'Santos')"));
    filtrar(0, {}, {"Santos", "Campinas"});
    EXPECT_EQ(TUtil::TextoFiltro(TUtil::FiltrosColunas()), QString());
    EXPECT_EQ(v->copia().recordCount(), 7);
}

TEST_F(VisualizadorTest, AQuotedValueIsDoubledInTheTextAndMatchedAsItself)
{
    filtrar(0, {"Pau d'Alho"});
    EXPECT_EQ(TUtil::TextoFiltro(TUtil::FiltrosColunas()), QStringLiteral("(cidade = 'Pau d''Alho')"));
    EXPECT_EQ(coluna("cliente"), QStringList{"Fábio"});
    // A value written like an expression matches nothing but itself.
    DataSet& f = TUtil::FiltrosColunas();
    f.append();
    f.setValue("nome_campo", "cidade");
    f.setValue("valor_campo", "x' or '1' = '1");
    f.post();
    TUtil::AplicarFiltros(v->copia(), f);
    EXPECT_EQ(v->copia().recordCount(), 1);
    // Numbers are compared by their text as listed.
    filtrar(0, {}, {"Pau d'Alho"});
    limparFiltros();
    TUtil::AplicarFiltros(v->copia(), f);
    filtrar(2, {"70,25"});
    EXPECT_EQ(coluna("cliente"), QStringList{"Gil"});
}

TEST_F(VisualizadorTest, EmptyCopyChangesColumnButOpensNoDialog)
{
    DataSet vazio;
    vazio.addField("a", FieldType::String, 10, "A");
    vazio.addField("b", FieldType::String, 10, "B");
    vazio.createDataSet();
    auto* w = new Tfutpegrid_pes;
    w->dataset_origem = &vazio;
    w->FormShow();
    w->grid_pesTitleClick(1);
    EXPECT_EQ(w->coluna_procura, 1);
    EXPECT_EQ(w->lprocura->text(), QStringLiteral("Pesquisar na coluna: B"));
    EXPECT_FALSE(w->filtro_aberto);
    w->b_procuraClick();   // nothing to search: no message
    EXPECT_TRUE(dialogs.shown().empty());
    delete w;
}

// Picture of the viewer for checking by eye (only when ZELMORA_SCREENSHOT names the file).
TEST_F(VisualizadorTest, Screenshot)
{
    const QString destino = qEnvironmentVariable("ZELMORA_SCREENSHOT");
    if (destino.isEmpty())
        GTEST_SKIP() << "ZELMORA_SCREENSHOT not set";
    filtrar(0, {"Santos", "Campinas"});
    v->grid_pesTitleClick(1);
    v->filtro_aberto->close();
    v->setWindowState(Qt::WindowNoState);
    v->resize(900, 420);
    v->show();
    QApplication::processEvents();
    QString arquivo = destino;
    arquivo.replace(QStringLiteral(".png"), QStringLiteral("_visualizador.png"));
    EXPECT_TRUE(v->grab().save(arquivo, "PNG"));
}
