// The party lists on large tables: the count runs only when the search text changes and stops
// past listas::kLimiteContagem, a page is read as its ids then its rows (right at the end of the
// table and after deletes), and the contains search through the trigram side index answers
// exactly what the plain LIKE answers.
#include "participantes_fixture.h"
#include "registrations/lista_paginada.h"
#include "registrations/parties/participante.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <vector>

using zel::db::Query;

namespace {

using Ids = std::vector<int>;

Ids idsDoDataSet(zel::db::DataSet* ds)
{
    Ids l;
    for (int i = 0; i < ds->recordCount(); ++i)
        l.push_back(ds->valueAt(i, QStringLiteral("id")).toInt());
    return l;
}

Ids idsDe(const QString& sql, const QVariantMap& p = {})
{
    Ids l;
    Query q(sql);
    q.bindAll(p);
    q.exec();
    while (q.next())
        l.push_back(q.value(0).toInt());
    return l;
}

// The customers the plain LIKE finds, in id order: what the list must show.
Ids pelaVarredura(const QString& texto)
{
    const QString p = participantes::PadraoContem(texto);
    return idsDe(QStringLiteral("SELECT id FROM clientes_fornecedores_colaboradores WHERE tipo_cadastro IN ('cliente', "
                                "'todos') AND (nome LIKE :a ESCAPE '\\\\' OR empresa LIKE :b ESCAPE '\\\\' OR cnpj_cpf "
                                "LIKE :c ESCAPE '\\\\') ORDER BY id"),
                 {{"a", p}, {"b", p}, {"c", p}});
}

// n parties from id 1: customers and "todos" alternate with a supplier every fifth id.
void inserirMuitos(int primeiro, int ultimo)
{
    Query::execute("SET SESSION max_recursive_iterations = 1000000");
    Query::execute(QStringLiteral(
                       "INSERT INTO clientes_fornecedores_colaboradores (id, tipo_cadastro, nome, empresa) "
                       "WITH RECURSIVE n(i) AS (SELECT :a UNION ALL SELECT i + 1 FROM n WHERE i < :b) "
                       "SELECT i, CASE WHEN i % 5 = 0 THEN 'fornecedor' WHEN i % 2 = 0 THEN 'todos' ELSE 'cliente' END, "
                       "CONCAT('Parte ', i), CONCAT('Empresa ', i) FROM n"),
                   {{"a", primeiro}, {"b", ultimo}});
}

} // namespace

class ListaGrandeTest : public ListaParticipantesTest {
protected:
    int contagens = 0;
    std::unique_ptr<zel::ui::CadastroLista> abrir()
    {
        auto& dm = DM_Participantes();
        zel::ui::ConfigLista c;
        c.titulo = QStringLiteral("Clientes");
        c.ds = dm.CDS_Clientes;
        c.colunas = {{QStringLiteral("nome"), QStringLiteral("Nome"), 100}};
        c.paginada = true;
        c.registrosPorPagina = 50;
        c.abrirPagina = [&dm](const QString& s, int inicio, int n) {
            return dm.AbrirPagina(TipoListaParticipante::Cliente, s, inicio, n);
        };
        c.contar = [this, &dm](const QString& s) {
            ++contagens;
            return dm.ContarPagina(TipoListaParticipante::Cliente, s);
        };
        c.limiteContagem = listas::kLimiteContagem;
        c.atualizar = [this] {
            if (lista)
                lista->CarregarPagina();
        };
        return std::make_unique<zel::ui::CadastroLista>(c);
    }
};

TEST_F(ListaGrandeTest, CountRunsOnlyWhenTheSearchChanges)
{
    inserirMuitos(1, 250);   // 200 customers: four pages of 50
    lista = abrir();
    EXPECT_EQ(contagens, 1);
    EXPECT_EQ(lista->Lbl_Pg->text(), "Página 1 de 4");
    lista->Btn_PG_ProxiClick();
    lista->Btn_PG_ProxiClick();
    lista->Btn_AnteriorClick();
    EXPECT_EQ(lista->Lbl_Pg->text(), "Página 2 de 4");
    EXPECT_EQ(contagens, 1);
    // Typed text is a new search even before "Pesquisar": the next page counts it.
    lista->Edt_Pesquisa->setText("Parte 1");
    lista->Btn_PG_ProxiClick();
    EXPECT_EQ(contagens, 2);
    lista->Btn_AnteriorClick();
    EXPECT_EQ(contagens, 2);
    // "Pesquisar" and "Atualizar" count again even for the same text.
    lista->Button1Click();
    EXPECT_EQ(contagens, 3);
    lista->Btn_AtualizarClick();
    EXPECT_EQ(contagens, 4);
}

TEST_F(ListaGrandeTest, PagesInIdOrderUpToTheEndAndAfterDeletes)
{
    inserirMuitos(1, 150);   // customers and "todos": 120
    lista = abrir();
    auto& ds = *DM_Participantes().CDS_Clientes;
    const QString todos = QStringLiteral("SELECT id FROM clientes_fornecedores_colaboradores WHERE tipo_cadastro IN "
                                         "('cliente', 'todos') ORDER BY id LIMIT %1, 50");
    for (int pg = 0; pg < 3; ++pg) {
        EXPECT_EQ(lista->Lbl_Pg->text(), QStringLiteral("Página %1 de 3").arg(pg + 1));
        EXPECT_EQ(idsDoDataSet(&ds), idsDe(todos.arg(pg * 50))) << pg;
        EXPECT_EQ(lista->Btn_PG_Proxi->isEnabled(), pg < 2) << pg;
        if (pg < 2)
            lista->Btn_PG_ProxiClick();
    }
    EXPECT_EQ(ds.recordCount(), 20);
    // Exactly two pages left (100 customers): "Atualizar" on the third shows the second, and no
    // empty page follows it.
    Query::execute("DELETE FROM clientes_fornecedores_colaboradores WHERE id > 125");
    lista->Btn_AtualizarClick();
    EXPECT_EQ(lista->Lbl_Pg->text(), "Página 2 de 2");
    EXPECT_EQ(idsDoDataSet(&ds), idsDe(todos.arg(50)));
    EXPECT_FALSE(lista->Btn_PG_Proxi->isEnabled());
    // Rows of the page deleted by someone else: the list reads the new last page.
    Query::execute("DELETE FROM clientes_fornecedores_colaboradores WHERE id > 60");
    lista->Btn_AtualizarClick();
    EXPECT_EQ(lista->Lbl_Pg->text(), "Página 1 de 1");
    EXPECT_EQ(idsDoDataSet(&ds), idsDe(todos.arg(0)));
    EXPECT_EQ(ds.recordCount(), 48);
    EXPECT_FALSE(lista->Btn_PG_Proxi->isEnabled());
    EXPECT_FALSE(lista->Btn_Anterior->isEnabled());
    // A row saved on the last page shows when the list reads it again after the post.
    ds.append();
    ds.field("tipo_cadastro").setValue("cliente");
    ds.field("nome").setValue("Nova parte");
    ds.field("id").setValue(500);
    ds.post();
    EXPECT_TRUE(ds.locate("id", 500));
}

TEST_F(ListaGrandeTest, OverTheCapSaysMaisDe)
{
    // Exactly the cap in customers (ids 1..12,500 hold 10,000 of them), then one more.
    inserirMuitos(1, 12500);
    ASSERT_EQ(valor("SELECT COUNT(*) FROM clientes_fornecedores_colaboradores WHERE tipo_cadastro <> 'fornecedor'").toInt(),
              listas::kLimiteContagem);
    lista = abrir();
    EXPECT_EQ(lista->Lbl_Pg->text(), "Página 1 de 200");
    inserir(20000, "cliente", "Mais um");
    lista->Button1Click();
    EXPECT_EQ(lista->Lbl_Pg->text(), "Página 1 (mais de 10.000 registros)");
    EXPECT_EQ(DM_Participantes().ContarPagina(TipoListaParticipante::Cliente, QString()), listas::kLimiteContagem + 1);
    EXPECT_TRUE(lista->Btn_PG_Proxi->isEnabled());
    // Past the cap the pages still go on, to the last row.
    lista->pg = 200;
    lista->CarregarPagina();
    EXPECT_EQ(idsDoDataSet(DM_Participantes().CDS_Clientes), Ids {20000});
    EXPECT_FALSE(lista->Btn_PG_Proxi->isEnabled());
    // A search under the cap counts exactly again.
    lista->Edt_Pesquisa->setText("Parte 1234");
    lista->Button1Click();
    EXPECT_EQ(lista->Lbl_Pg->text(), "Página 1 de 1");
}

TEST_F(ListaGrandeTest, SearchEqualsThePlainLike)
{
    struct Parte {
        int id;
        const char* tipo;
        QVariant nome, empresa, doc;
    };
    const QVariant nulo;
    const QList<Parte> partes = {
        {1, "cliente", "José da Silva", "Padaria Pão Quente", "12.345.678/0001-90"},
        {2, "todos", "JOSE SOUZA", "Mercado 50% Off", "98765432100"},
        {3, "cliente", "Ana_Maria", "Ferragens A\\B", nulo},
        {4, "cliente", "Zé", nulo, nulo},
        {5, "todos", "Maria", "Silva & Filhos", "111"},
        {6, "cliente", nulo, nulo, nulo},
        {7, "cliente", "Loja 😀 Feliz", "ÁGUA MINERAL", "  dois  espaços"},
        {8, "fornecedor", "José Fornecedor", "Silva Padaria", nulo},
        {9, "cliente", "AnaXMaria", "Anaxmaria", "abc"},
    };
    for (const Parte& p : partes)
        Query::execute(QStringLiteral("INSERT INTO clientes_fornecedores_colaboradores (id, tipo_cadastro, nome, empresa, "
                                      "cnpj_cpf) VALUES (:i, :t, :n, :e, :d)"),
                       {{"i", p.id}, {"t", p.tipo}, {"n", p.nome}, {"e", p.empresa}, {"d", p.doc}});
    struct Caso {
        QString texto;
        Ids esperado;   // also checked against the plain LIKE
    };
    const QList<Caso> casos = {
        {"", {1, 2, 3, 4, 5, 7, 9}},          // every customer with a searched column filled
        {"j", {1, 2, 7}},                      // one and two characters: the scan
        {"zé", {4}},
        {"ze", {4}},                           // accents and case as the collation compares them
        {"josé", {1, 2}},
        {"JOSE S", {2}},
        {"pao quente", {1}},
        {"agua", {7}},
        {"50%", {2}},                          // typed wildcards are literal
        {"%", {2}},
        {"0% o", {2}},
        {"a_m", {3}},
        {"_", {3}},
        {"a\\b", {3}},
        {"\\", {3}},
        {"anaxm", {9}},                        // "_" typed is not any character
        {"silva padaria", {}},                 // name then company: no match across columns
        {"silvapadaria", {}},
        {"Silva & F", {5}},
        {"345.678/0001", {1}},
        {"😀 F", {7}},
        {"  dois  ", {7}},
        {"nada disso", {}},
    };
    auto& dm = DM_Participantes();
    for (const Caso& c : casos) {
        const std::string nome = c.texto.toStdString();
        EXPECT_EQ(pelaVarredura(c.texto), c.esperado) << nome;
        EXPECT_EQ(dm.CarregarPagina(TipoListaParticipante::Cliente, c.texto, 0, 50), qint64(c.esperado.size())) << nome;
        EXPECT_EQ(idsDoDataSet(dm.CDS_Clientes), c.esperado) << nome;
    }
}

// A company database made before the trigram side index existed still searches, by the scan.
TEST_F(ListaGrandeTest, DatabaseWithoutTheSideIndexSearchesByTheScan)
{
    inserirMuitos(1, 40);
    for (const char* t : {"clifor_trigramas_ai", "clifor_trigramas_au", "clifor_trigramas_ad"})
        Query::execute(QStringLiteral("DROP TRIGGER ") + QLatin1String(t));
    COMO_ADMINISTRADOR("DROP TABLE clifor_trigramas");
    auto& dm = DM_Participantes();
    for (const QString texto : {QStringLiteral("Parte 3"), QStringLiteral("Empresa 17"), QStringLiteral("nada")}) {
        const Ids esperado = pelaVarredura(texto);
        EXPECT_EQ(dm.CarregarPagina(TipoListaParticipante::Cliente, texto, 0, 50), qint64(esperado.size()));
        EXPECT_EQ(idsDoDataSet(dm.CDS_Clientes), esperado) << texto.toStdString();
    }
}

TEST_F(ListaGrandeTest, TrigramIndexFollowsInsertsUpdatesAndDeletes)
{
    auto& dm = DM_Participantes();
    auto achados = [&](const QString& texto) {
        dm.AbrirPagina(TipoListaParticipante::Cliente, texto, 0, 50);
        return idsDoDataSet(dm.CDS_Clientes);
    };
    // The side index holds exactly the trigrams of the stored rows (as the collation compares).
    auto coerente = [&] {
        return valor("SELECT COUNT(*) FROM (SELECT DISTINCT SUBSTRING(v.t, p.pos, 3) AS g, v.id FROM (SELECT id, nome "
                     "AS t FROM clientes_fornecedores_colaboradores UNION ALL SELECT id, empresa FROM "
                     "clientes_fornecedores_colaboradores UNION ALL SELECT id, cnpj_cpf FROM "
                     "clientes_fornecedores_colaboradores) v JOIN clifor_trigrama_posicoes p ON p.pos <= "
                     "CHAR_LENGTH(v.t) - 2) esperado")
                   .toInt() == valor("SELECT COUNT(*) FROM clifor_trigramas").toInt() &&
               valor("SELECT COUNT(*) FROM clifor_trigramas t LEFT JOIN clientes_fornecedores_colaboradores c ON "
                     "c.id = t.id WHERE c.id IS NULL OR NOT (c.nome LIKE CONCAT('%', t.trigrama, '%') OR c.empresa "
                     "LIKE CONCAT('%', t.trigrama, '%') OR c.cnpj_cpf LIKE CONCAT('%', t.trigrama, '%'))")
                       .toInt() == 0;
    };
    inserir(1, "cliente", "Cliente Antigo", "11222333000181", "Jurídica", "Comércio Velho");
    inserir(2, "cliente", "Outro Antigo");
    EXPECT_EQ(achados("antigo"), (Ids {1, 2}));
    EXPECT_TRUE(coerente());

    Query::execute("UPDATE clientes_fornecedores_colaboradores SET nome = 'Cliente Novo' WHERE id = 1");
    EXPECT_EQ(achados("antigo"), Ids {2});
    EXPECT_EQ(achados("novo"), Ids {1});
    EXPECT_EQ(achados("velho"), Ids {1});   // the company was left alone
    EXPECT_TRUE(coerente());

    // Through the dataset, as the dialogs save: a change of case only, then a document.
    dm.AbrirPagina(TipoListaParticipante::Cliente, QString(), 0, 50);
    auto* ds = dm.CDS_Clientes;
    ASSERT_TRUE(ds->locate("id", 2));
    ds->edit();
    ds->field("nome").setValue("OUTRO ANTIGO");
    ds->field("cnpj_cpf").setValue("99888777000166");
    ds->post();
    EXPECT_EQ(achados("888777"), Ids {2});
    EXPECT_EQ(achados("outro antigo"), Ids {2});
    EXPECT_TRUE(coerente());

    Query::execute("UPDATE clientes_fornecedores_colaboradores SET obs = 'nada' WHERE id = 2");
    Query::execute("DELETE FROM clientes_fornecedores_colaboradores WHERE id = 1");
    EXPECT_TRUE(achados("novo").empty());
    EXPECT_TRUE(achados("velho").empty());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM clifor_trigramas WHERE id = 1").toInt(), 0);
    EXPECT_TRUE(coerente());
}

// Trigrams count characters as the server does (code points, so an emoji is one), repeat none,
// and a long search weighs its first, last and evenly spread ones.
TEST(TrigramasTest, ByCodePointDistinctAndSpread)
{
    struct Caso {
        QString texto;
        QStringList esperado;
    };
    const QList<Caso> casos = {
        {"", {}},
        {"ab", {}},
        {"abc", {"abc"}},
        {"aaaa", {"aaa"}},
        {"😀ab", {"😀ab"}},
        {"Zé d", {"Zé ", "é d"}},
        {"a%_\\", {"a%_", "%_\\"}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(listas::Trigramas(c.texto), c.esperado) << c.texto.toStdString();
    const QStringList longo = listas::TrigramasDaPesquisa("abcdefghijklmnop");
    ASSERT_EQ(longo.size(), listas::kMaxTrigramasPesquisa);
    EXPECT_EQ(longo.first(), "abc");
    EXPECT_EQ(longo.last(), "nop");
    EXPECT_EQ(listas::TrigramasDaPesquisa("abcd"), (QStringList {"abc", "bcd"}));
}
