// The statements of the party and carrier pickers, moved out of their dialogs.
#include "regras_fixture.h"

#include "registrations/parties/pesquisa_participantes.h"

using zel::db::DataSet;

class PesquisasTest : public RegrasTest {
protected:
    void SetUp() override
    {
        RegrasTest::SetUp();
        inserirParticipante(1, "cliente", "Alfa", "11.222.333/0001-81");
        inserirParticipante(2, "fornecedor", "Beta");
        inserirParticipante(3, "todos", "Gama");
        inserirParticipante(4, "vendedor", "Delta");
        inserirParticipante(5, "cliente", "100% Algo");
    }
    DataSet ds;
};

TEST_F(PesquisasTest, PickerListsTheKindAndTodosByName)
{
    struct Caso {
        QString tipo, texto;
        QList<int> esperados;   // in name order
    };
    const QList<Caso> casos = {
        {"cliente", "", {5, 1, 3}},
        {"fornecedor", "", {2, 3}},
        {"vendedor", "", {4, 3}},
        {"all", "", {5, 1, 2, 3}},
        {"", "", {5, 1, 2, 4, 3}},
        {"cliente", "%", {5}},            // typed wildcards are plain text
        {"all", "_", {}},
        {"all", "333/0001", {1}},          // the document too
        {"all", "ET", {2}},
    };
    for (const Caso& c : casos) {
        participantes::PesquisarParticipantes(ds, c.tipo, c.texto);
        EXPECT_EQ(ids(ds), c.esperados) << c.tipo.toStdString() << " / " << c.texto.toStdString();
    }
}

TEST_F(PesquisasTest, PickerOpensOnTheTypedCode)
{
    // Blanks around the code are dropped, so " 4 " opens party 4. An unknown, non-numeric or empty
    // code must give an empty result, not the whole list.
    for (const auto& [codigo, esperados] : QList<std::pair<QString, QList<int>>>{
             {"2", {2}}, {" 4 ", {4}}, {"9", {}}, {"x", {}}, {"", {}}}) {
        participantes::AbrirPesquisaPorCodigo(ds, codigo);
        EXPECT_EQ(ids(ds), esperados) << codigo.toStdString();
    }
    participantes::AbrirPesquisaPorCodigo(ds, "1");
    EXPECT_EQ(ds.field("cnpj_cpf").asString(), "11.222.333/0001-81");
}

TEST_F(PesquisasTest, CarrierPicker)
{
    exec("INSERT INTO transportadoras (codigo, nome, razaosocial, cgccpf) VALUES "
         "(1, 'Rapido', 'Rapido Ltda', '11.111.111/0001-11'), (2, 'Lento', 'Tartaruga 50%', '22')");
    struct Caso {
        QString texto;
        QList<int> esperados;
    };
    // The names are Lento and Rapido, so the empty search gives 2, 1. "tartaruga" and "50%" occur
    // only in the company name of carrier 2, and "111" only in the document of carrier 1.
    for (const Caso& c : QList<Caso>{{"", {2, 1}}, {"tartaruga", {2}}, {"50%", {2}}, {"%", {2}}, {"111", {1}}}) {
        participantes::PesquisarTransportadoras(ds, c.texto);
        EXPECT_EQ(ids(ds, "codigo"), c.esperados) << c.texto.toStdString();
    }
    participantes::AbrirTransportadoraPorCodigo(ds, "1");
    EXPECT_EQ(ids(ds, "codigo"), QList<int>{1});
    // The dataset still holds carrier 1 from the call above, so this also proves that a
    // non-numeric code clears the earlier row.
    participantes::AbrirTransportadoraPorCodigo(ds, "um");
    EXPECT_TRUE(ds.isEmpty());
}

TEST_F(PesquisasTest, OlderSearchesTakeOnlyTheExactKind)
{
    inserirParticipante(6, "cliente", "Zeta", "00.000.000/0001-00");
    struct Caso {
        int ordem;
        QString texto;
        int id;
        QList<int> esperados;
    };
    // Order 2 sorts by document, so Zeta (00.000...) comes before Alfa (11.222...).
    const QList<Caso> casos = {
        {0, "", 0, {5, 1, 6}},      // company name (= name here), "todos" left out
        {1, "a", 0, {5, 1, 6}},
        {1, "%", 0, {5}},
        {2, "0001", 0, {6, 1}},     // by document
        {3, "", 2, {5, 6}},         // ids from 2 on
        {9, "", 0, {1, 5, 6}},
    };
    for (const Caso& c : casos) {
        participantes::PesquisarParticipantesLegado(ds, "cliente", c.ordem, c.texto, c.id);
        QList<int> obtidos = ids(ds);
        // Order 9 is none of the orders tried above, so only the set of rows is checked, not their
        // sequence.
        if (c.ordem == 9)
            std::sort(obtidos.begin(), obtidos.end());
        EXPECT_EQ(obtidos, c.esperados) << c.ordem << " / " << c.texto.toStdString();
    }
}
