// Catalogue rules of the registrations data module: the cities' IBGE uniqueness and page search,
// the cost-centre category that still has items, the additional-texts picker and the base currency.
#include "regras_fixture.h"

#include "registrations/base_monetaria.h"

#include <QDate>

using zel::db::DataSet;

TEST_F(RegrasTest, CidadeNaoRepeteCodigoIbge)
{
    // Demo cities: 1 São Paulo 3550308, 2 Campinas 3509502.
    auto& dm = DM_Categorias();
    DataSet& cidades = *dm.CDS_Cidades;
    struct Caso {
        // Printed with a failing check, to tell which case of the loop broke.
        const char* nome;
        int editando;   // 0: a new city
        QString ibge;
        QString esperado;
    };
    const Caso casos[] = {
        {"new city, code of São Paulo", 0, "3550308", "Cidade já existente,"},
        {"new city, free code", 0, "9999999", ""},
        {"São Paulo keeping its code", 1, "3550308", ""},
        {"Campinas taking São Paulo's code", 2, "3550308", "Cidade já existente,"},
        {"Campinas keeping its code", 2, "3509502", ""},
    };
    for (const Caso& c : casos) {
        // Reloading in each pass gives every case the same unfiltered list, with a page large
        // enough for locate to find the city.
        dm.CarregarPaginaCidades(QString(), 0, 1000);
        if (c.editando) {
            ASSERT_TRUE(cidades.locate("id", c.editando)) << c.nome;
            cidades.edit();
        } else {
            cidades.append();
        }
        // The check returns the message to show, or an empty text when the code may be used. The
        // row being edited does not count against itself: city 1 may keep 3550308, while city 2
        // asking for 3550308 is refused.
        EXPECT_EQ(TDM_Categorias::ConferirIbgeCidade(cidades, c.ibge), c.esperado) << c.nome;
        // Drops the edited or appended row, so no case writes anything that the next one could
        // trip over.
        cidades.cancel();
    }
}

TEST_F(RegrasTest, PaginaDeCidadesProcuraTextoLiteral)
{
    struct Caso {
        QString pesquisa;
        qint64 total;
    };
    // The search covers the IBGE code as well as the name: "35" finds 3550308 and 3509502, hence
    // 2. The percent sign and the underscore find nothing because they are taken as plain
    // characters; as wildcards they would match all three cities.
    for (const Caso& c : QList<Caso>{{"", 3}, {"camp", 1}, {"35", 2}, {"%", 0}, {"_", 0}, {"Rio de", 1}}) {
        EXPECT_EQ(DM_Categorias().CarregarPaginaCidades(c.pesquisa, 0, 1000), c.total) << c.pesquisa.toStdString();
        EXPECT_EQ(DM_Categorias().CDS_Cidades->recordCount(), c.total) << c.pesquisa.toStdString();
    }
    // A page holds at most the rows asked for, the total counts them all; the state shows by name.
    EXPECT_EQ(DM_Categorias().CarregarPaginaCidades("", 0, 2), 3);
    // The returned total stays 3 while the data set holds just the two rows of the page, so the
    // two numbers must not be used for one another.
    EXPECT_EQ(DM_Categorias().CDS_Cidades->recordCount(), 2);
    DM_Categorias().CarregarPaginaCidades("campinas", 0, 10);
    // The row is found although the search is typed in lower case, and d_uf gives the state's
    // abbreviation instead of its id.
    EXPECT_EQ(DM_Categorias().CDS_Cidades->field("d_uf").asString(), "SP");
}

TEST_F(RegrasTest, CategoriaDeCentroDeCustoComItensNaoSaiDaLista)
{
    // Category 1 owns an item and category 2 owns none, which gives one refused and one accepted
    // removal.
    exec("INSERT INTO centro_custo_cat (id, nome) VALUES (1, 'Com itens'), (2, 'Vazia')");
    exec("INSERT INTO centro_custo (id, id_cat, nome) VALUES (1, 1, 'Item')");
    auto& dm = DM_Categorias();
    dm.CDS_Centro_Custo_Cat->open();
    dm.CDS_Centro_Custo->open();

    ASSERT_TRUE(dm.CDS_Centro_Custo_Cat->locate("id", 1));
    // The refusal shows its message first and then throws SilentAbort, which stops the removal
    // before the table changes; the count below is still 2.
    EXPECT_THROW(dm.CDS_Centro_Custo_Cat->remove(), zel::ui::SilentAbort);
    EXPECT_EQ(dialogs.lastText(), "Esta categoria possui um ou mais itens, antes de apaga-la você deve "
                                  "excluir seus subitens.");
    EXPECT_EQ(contar("centro_custo_cat"), 2);

    // Forgets the refusal's message, so that the check for no dialogs speaks of the second removal
    // alone.
    dialogs.clear();
    ASSERT_TRUE(dm.CDS_Centro_Custo_Cat->locate("id", 2));
    dm.CDS_Centro_Custo_Cat->remove();
    EXPECT_TRUE(dialogs.shown().empty());
    // GROUP_CONCAT folds the remaining ids into one value; "1" proves that category 2 went and
    // category 1 stayed.
    EXPECT_EQ(valor("SELECT GROUP_CONCAT(id) FROM centro_custo_cat").toString(), "1");
}

TEST_F(RegrasTest, PesquisaDeObservacoesPeloIdComoTexto)
{
    // The ids are picked so that the digits 12 also occur inside 112 and 120 but not in 21.
    exec("INSERT INTO nf_adicional (id, descricao) VALUES (12, 'Doze'), (21, 'Vinte e um'), (112, 'Cento e doze'), "
         "(120, 'Cento e vinte 100%')");
    DataSet ds;
    TDM_Categorias::AbrirObservacoes(ds);
    EXPECT_EQ(ids(ds), (QList<int>{12, 21, 112, 120}));
    struct Caso {
        QString texto;
        QList<int> esperados;
    };
    // The id is matched as text, in any position, so "12" also brings 112 and 120. "vinte" finds
    // 21 and 120 by description, ignoring case, and "%" finds only 120, whose description contains
    // that character.
    for (const Caso& c : QList<Caso>{{"12", {12, 112, 120}}, {"vinte", {21, 120}}, {"%", {120}}, {"_", {}}}) {
        TDM_Categorias::PesquisarObservacoes(ds, c.texto);
        EXPECT_EQ(ids(ds), c.esperados) << c.texto.toStdString();
    }
    // The last search left the data set empty; this call reopens the same data set on the one row
    // with that id.
    TDM_Categorias::AbrirObservacao(ds, "21");
    EXPECT_EQ(ids(ds), QList<int>{21});
    EXPECT_EQ(ds.field("descricao").asString(), "Vinte e um");
}

TEST_F(RegrasTest, BaseMonetariaCadastradaVigenteEValores)
{
    exec("INSERT INTO BASE_MONETARIA (CODIGO, DESCRICAO, SIGLA) VALUES (1, 'Real', 'R$'), (2, 'Dolar', 'US$')");
    exec("UPDATE parametros SET base_monetaria = 1");
    const auto dolar = base_monetaria::Ler(2);
    EXPECT_TRUE(dolar.existe);
    EXPECT_EQ(dolar.descricao, "Dolar");
    EXPECT_EQ(dolar.sigla, "US$");
    // An unknown code is no error: the result comes back with existe false.
    EXPECT_FALSE(base_monetaria::Ler(9).existe);
    EXPECT_TRUE(base_monetaria::Vigente(1));
    EXPECT_FALSE(base_monetaria::Vigente(2));
    // With NULL in the parameters no currency is the current one, so code 1 stops being it
    // although it is still registered.
    exec("UPDATE parametros SET base_monetaria = NULL");
    EXPECT_FALSE(base_monetaria::Vigente(1));

    // A day's value is written at its post; the month lists the days in order.
    DataSet valor, mes;
    // Prepares two data sets: one reads and writes the value of a single day, the other lists a
    // range of days.
    base_monetaria::ConfigurarValores(valor, mes);
    // The later day goes in first, so the order checked at the end cannot come from the order of
    // insertion.
    for (int dia : {20, 5}) {
        // The data set is closed before its parameters change, so that open reads the row of the
        // new day.
        valor.close();
        valor.setParam("base_monetaria", 2);
        valor.setParam("data", QDate(2024, 3, dia));
        valor.open();
        // No value exists for this day yet, which is why the row is appended and not edited.
        ASSERT_TRUE(valor.isEmpty());
        valor.append();
        valor.setValue("BASE_MONETARIA", 2);
        valor.setValue("DATA", QDate(2024, 3, dia));
        // Day 20 gives 5.0 + 0.20 = 5.20 and day 5 gives 5.05, so each value identifies its day.
        valor.setValue("VALOR", 5.0 + dia / 100.0);
        valor.post();
    }
    EXPECT_EQ(contar("VALORES_BASE_MON"), 2);
    mes.setParam("base_monetaria", 2);
    mes.setParam("data_ini", QDate(2024, 3, 1));
    mes.setParam("data_fim", QDate(2024, 3, 31));
    mes.open();
    ASSERT_EQ(mes.recordCount(), 2);
    EXPECT_EQ(mes.valueAt(0, "DATA").toDate(), QDate(2024, 3, 5));
    // Row 1 is the later day, the 20th, with 5.20. The tolerance absorbs floating-point rounding.
    EXPECT_NEAR(mes.valueAt(1, "VALOR").toDouble(), 5.20, 1e-9);
}
