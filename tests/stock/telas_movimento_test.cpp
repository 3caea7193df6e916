// The movement list: its filter's checks and messages, and what it lists.
#include "registrations/parties/forms/frm_filtro_clifor.h"
#include "stock/forms/frm_estoque_movimento.h"
#include "stock/seletor_produto.h"
#include "stock/telas_estoque.h"
#include "telas_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

using estoque::CriteriosMovimento;

// Needs no database: it calls the function that turns the criteria into an SQL filter, and checks
// that only the first failing criterion is reported.
TEST(FiltroMovimento, DatesThenTypeThenProductThenPartyAreChecked)
{
    struct Caso {
        const char* d1;
        const char* d2;
        bool tipo;
        int idTipo;
        bool produto;
        int idProduto;
        bool cliFor;
        int idCliFor;
        const char* mensagem;
    };
    // Rows that break several rules prove the order. The first has a bad date and a ticked type
    // without an id, yet the date is reported; the fifth lacks type, product and party, and the
    // type is reported. "1/2/26" is refused for its short form, while 29/02/2024 passes because
    // 2024 is a leap year.
    const Caso casos[] = {
        {"31/02/2026", "01/03/2026", true, 0, false, 0, false, 0, "Intervalo de data é invadido!"},
        {"01/02/2026", "31/02/2026", false, 0, false, 0, false, 0, "Intervalo de data é invadido!"},
        {"", "01/03/2026", false, 0, false, 0, false, 0, "Intervalo de data é invadido!"},
        {"1/2/26", "01/03/2026", false, 0, false, 0, false, 0, "Intervalo de data é invadido!"},
        {"01/02/2026", "28/02/2026", true, 0, true, 0, true, 0, "Selecione um Tipo para filtrar"},
        {"01/02/2026", "28/02/2026", true, 3, true, 0, true, 0, "Selecione um Produto para filtrar"},
        {"01/02/2026", "28/02/2026", false, 0, true, 7, true, 0, "Selecione um Fornecedor/Cliente para filtrar"},
        {"29/02/2024", "28/02/2026", true, 3, true, 7, true, 9, ""},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.d1) + " " + k.d2 + " " + k.mensagem);
        CriteriosMovimento c;
        c.data1 = k.d1;
        c.data2 = k.d2;
        c.tipo = k.tipo;
        c.idTipo = k.idTipo;
        c.produto = k.produto;
        c.idProduto = k.idProduto;
        c.cliFor = k.cliFor;
        c.idCliFor = k.idCliFor;
        const auto f = estoque::MontarFiltroMovimento(c);
        EXPECT_EQ(f.mensagem, QString::fromUtf8(k.mensagem));
        // Success and an empty message must go together.
        EXPECT_EQ(f.F_Retorno, QByteArray(k.mensagem).isEmpty());
        if (f.F_Retorno) {
            // The upper date limit is exclusive, so movements at any time on the last day can be
            // included.
            EXPECT_EQ(f.F_sql_filtro, "WHERE m.id_cliente_fornecedor = :f_clifor and m.id_tipo = :f_tipo and "
                                      "m.id_produto = :f_produto and m.data >= :f_de AND m.data < :f_ate");
            EXPECT_EQ(f.parametros.value("f_tipo").toInt(), 3);
        }
    }
}

TEST_F(TelasEstoqueTest, MovementListOpensOnTodayAndFiltersByDatesTypeProductAndParty)
{
    produto(1, "0001", "Parafuso");
    produto(2, "0002", "Porca");
    const QDate hoje = QDate::currentDate();
    // Two movements fall on today, one of them an exit of type 4 for party 77; one is three days
    // old and one belongs to tomorrow.
    movimento(1, 10, 0, 2, QDateTime(hoje, QTime(8, 0)));
    movimento(2, 0, 1, 3, QDateTime(hoje, QTime(23, 59, 30)), 4, 77);
    movimento(1, 0, 2, 3, QDateTime(hoje.addDays(-3), QTime(10, 0)));
    // Midnight tomorrow is the first instant outside today's range, so this row must never appear
    // below.
    movimento(1, 4, 0, 2, QDateTime(hoje.addDays(1), QTime(0, 0)));

    TFrm_Estoque_Movimento f;
    EXPECT_EQ(f.getTitulo(), "Movimento Estoque");
    // The screen has already run its first query when the constructor returns, so the dataset can
    // be read without calling Filtrar.
    auto* ds = f.CDS_MovimentoEstoque;
    // Today's movements, oldest first; the last second of the day is included.
    ASSERT_EQ(ds->recordCount(), 2);
    EXPECT_EQ(ds->valueAt(0, "codigo").toString(), "0001");
    EXPECT_EQ(ds->valueAt(1, "codigo").toString(), "0002");
    EXPECT_EQ(f.ComboBox_Tipos->count(), 4);
    EXPECT_EQ(f.ComboBox_Tipos->currentIndex(), -1);

    // An impossible date keeps the rows and says so.
    f.Edit_Data1->setText("31/02/2026");
    EXPECT_FALSE(f.Filtrar());
    EXPECT_EQ(dialogs.lastText(), "Intervalo de data é invadido!");
    // A refused filter leaves the earlier result in place instead of emptying the list.
    EXPECT_EQ(ds->recordCount(), 2);
    // "Tipo" ticked with nothing chosen.
    f.Edit_Data1->setText(hoje.addDays(-5).toString("dd/MM/yyyy"));
    f.CheckBox_Tipo->setChecked(true);
    EXPECT_FALSE(f.Filtrar());
    EXPECT_EQ(dialogs.lastText(), "Selecione um Tipo para filtrar");
    // The wider date range would already give three rows, so a count of 2 shows that no query was
    // run.
    EXPECT_EQ(ds->recordCount(), 2);
    f.CheckBox_Tipo->setChecked(false);
    ASSERT_TRUE(f.Filtrar());
    // The movement from three days ago joins today's two; tomorrow's stays out because the end
    // date is still today.
    EXPECT_EQ(ds->recordCount(), 3);

    // The product chosen in the picker.
    estoque::seletor::SeletorInstalado() = [](estoque::seletor::TipoSeletor, bool comCodigo, const QString& codigo) {
        // This function replaces the real product picker. It checks what the screen asks for, then
        // answers as if product 1 had been chosen.
        EXPECT_TRUE(comCodigo);
        EXPECT_EQ(codigo, "0");
        TFiltro r;
        r.F_retorno = true;
        r.F_id = "1";
        r.F_nome = "Parafuso";
        return r;
    };
    f.Btn_ProdutoClick();
    // The picker hook is global, so it is taken out as soon as it has been used.
    estoque::seletor::SeletorInstalado() = nullptr;
    EXPECT_EQ(f.Edt_Produto->text(), "Parafuso");
    f.CheckBox_Produto->setChecked(true);
    ASSERT_TRUE(f.Filtrar());
    // Product 1 has three movements, but tomorrow's lies outside the dates.
    ASSERT_EQ(ds->recordCount(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(ds->valueAt(i, "id_produto").toInt(), 1);

    // Type (the secondary exit) and party.
    f.CheckBox_Produto->setChecked(false);
    f.CheckBox_Tipo->setChecked(true);
    // The fourth entry is the type of the exit recorded for party 77.
    f.ComboBox_Tipos->setCurrentIndex(3);
    f.CheckBox_CliFor->setChecked(true);
    EXPECT_FALSE(f.Filtrar());
    EXPECT_EQ(dialogs.lastText(), "Selecione um Fornecedor/Cliente para filtrar");
    // The party is set directly in the field, without going through its picker.
    f.id_clifor = 77;
    ASSERT_TRUE(f.Filtrar());
    ASSERT_EQ(ds->recordCount(), 1);
    EXPECT_EQ(ds->value("codigo").toString(), "0002");
    f.onClose();
}
