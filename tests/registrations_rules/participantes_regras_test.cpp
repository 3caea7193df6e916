// Party rules: the duplicate-document check, the switch to a party of the other kind, the id of a
// new party, its save as one transaction, and the look-ups of the public registry fill-in.
#include "regras_fixture.h"

#include "registrations/parties/participante.h"

#include <QCoreApplication>
#include <QSet>
#include <stdexcept>
#include <thread>
#include <vector>

using zel::db::DataSet;

namespace {
// The documents keep their punctuation both in the seeded rows and in the values passed to the
// checks.
const QString kDocA = QStringLiteral("11.222.333/0001-81");
const QString kDocB = QStringLiteral("52.998.224/0001-00");
const QString kDuplicado =
    QStringLiteral("Já existe um cadastro de cliente ou fornecedor com o mesmo CNPJ/CPF cadastrado!");
} // namespace

// Runs the party rules on the customer list of the shared data module, without any form.
class ParticipantesRegrasTest : public RegrasTest {
protected:
    void SetUp() override
    {
        RegrasTest::SetUp();
        // The rules have to work without widgets, so the running application must not be a
        // QApplication. The instance is dereferenced here and must already exist.
        ASSERT_EQ(QCoreApplication::instance()->inherits("QApplication"), false);
    }
    // Returns the same data set on each call, so a reference from editar and a later clientes()
    // see the same row and the same state.
    DataSet& clientes() { return *DM_Participantes().CDS_Clientes; }
    // The customer list holding only the given row, in edit; or empty and inserting (id 0).
    DataSet& editar(int id)
    {
        auto& dm = DM_Participantes();
        if (id > 0) {
            // The duplicate-document test opens supplier 7 this way, so the row must load by its
            // id even when it is not a customer.
            dm.AbrirSomente(TipoListaParticipante::Cliente, id);
            clientes().edit();
        } else {
            // A name that matches nobody leaves the list empty, so the appended row is the only
            // one in it.
            dm.CarregarPagina(TipoListaParticipante::Cliente, QStringLiteral("nenhum nome assim"), 0, 50);
            clientes().append();
            // The tests that save a new customer fill in just the name; the kind comes from here.
            clientes().setValue(QStringLiteral("tipo_cadastro"), QStringLiteral("cliente"));
        }
        return clientes();
    }
};

TEST_F(ParticipantesRegrasTest, DocumentoDeOutroCadastroERecusadoComAviso)
{
    inserirParticipante(7, "fornecedor", "Sete", kDocA);
    inserirParticipante(8, "cliente", "Oito", kDocB);
    struct Caso {
        const char* nome;
        int editando;   // 0: a new row
        QString documento;
        bool duplicado;
    };
    // The row being edited is left out of the comparison: row 7 may keep kDocA, while row 8 or a
    // new row asking for it is refused. The kind plays no part, since a supplier's document also
    // blocks a customer.
    const Caso casos[] = {
        {"new row, document of a supplier", 0, kDocA, true},
        {"new row, document of nobody", 0, QStringLiteral("529.982.247-25"), false},
        {"the row that holds the document", 7, kDocA, false},
        {"another row holding it", 8, kDocA, true},
        {"a row with its own document", 8, kDocB, false},
    };
    for (const Caso& c : casos) {
        DataSet& ds = editar(c.editando);
        // One message at most is expected per case, so those of the previous case are cleared
        // first.
        dialogs.clear();
        EXPECT_EQ(participantes::AvisarDocumentoDuplicado(ds, c.documento), c.duplicado) << c.nome;
        if (c.duplicado) {
            ASSERT_EQ(dialogs.shown().size(), 1u) << c.nome;
            EXPECT_EQ(dialogs.lastText(), kDuplicado) << c.nome;
            EXPECT_EQ(dialogs.shown().back().caption, "Atenção") << c.nome;
        } else {
            EXPECT_TRUE(dialogs.shown().empty()) << c.nome;
        }
        // The list is shared between cases; cancelling takes it out of edit or insert before
        // editar loads it again.
        ds.cancel();
    }
}

TEST_F(ParticipantesRegrasTest, DocumentoDoOutroTipoAbreEsseCadastroComoTodos)
{
    inserirParticipante(7, "fornecedor", "Fornecedor Sete", kDocA);
    inserirParticipante(8, "cliente", "Cliente Oito", kDocB);
    auto& dm = DM_Participantes();
    // The caller supplies the warning, and the rule shows it unchanged when a party of the other
    // kind is found.
    const QString aviso = QStringLiteral(
        "Já existe um fornecedor cadastrado com este CNPJ. Favor salvar para que ele seja um cliente também.");

    // A customer's document is not "the other kind" for the customer list.
    DataSet& ds = editar(0);
    // kDocB belongs to customer 8, so the look-up among suppliers finds nothing, and the row being
    // inserted is left alone.
    EXPECT_FALSE(dm.AssumirCadastroDoOutroTipo(TipoListaParticipante::Cliente, "fornecedor", kDocB, aviso));
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(ds.state(), DataSet::State::Insert);

    EXPECT_TRUE(dm.AssumirCadastroDoOutroTipo(TipoListaParticipante::Cliente, "fornecedor", kDocA, aviso));
    EXPECT_EQ(dialogs.lastText(), aviso);
    // The new row has been given up and supplier 7 loaded in its place, ready to edit. The ds
    // reference stays usable because the list object itself is the same.
    ASSERT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.state(), DataSet::State::Edit);
    EXPECT_EQ(ds.field("id").asInteger(), 7);
    EXPECT_EQ(ds.field("nome").asString(), "Fornecedor Sete");
    // The kind is changed in the edited row only; the table receives it with the save below.
    EXPECT_EQ(ds.field("tipo_cadastro").asString(), "todos");
    // The save updates row 7 instead of adding a party, so the table still has the two seeded
    // rows.
    participantes::SalvarParticipante(ds);
    EXPECT_EQ(valor("SELECT tipo_cadastro FROM clientes_fornecedores_colaboradores WHERE id = 7").toString(), "todos");
    EXPECT_EQ(contar("clientes_fornecedores_colaboradores"), 2);

    // Nothing happens while the list is not editing.
    dialogs.clear();
    // The save took the list out of edit, so the call that succeeded above now returns false
    // without a message.
    EXPECT_FALSE(dm.AssumirCadastroDoOutroTipo(TipoListaParticipante::Cliente, "fornecedor", kDocA, aviso));
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST(CodigoDigitadoTest, ProposedCodeTypedNumberOrRefusal)
{
    struct Caso {
        QString texto, proposto;
        int esperado;
    };
    // -1 means that the user left the proposed code, so the caller lets the save pick the id;
    // blanks around the number are ignored. 0 is a typed number like any other, and with no
    // proposal "7" is simply 7.
    const Caso casos[] = {{"5", "5", -1}, {" 5 ", "5", -1}, {"500", "5", 500}, {"0", "5", 0}, {"7", "", 7}};
    for (const Caso& c : casos)
        EXPECT_EQ(participantes::CodigoDigitado(c.texto, c.proposto), c.esperado) << c.texto.toStdString();
    // An empty text is refused too; it does not stand for the proposed code.
    for (const QString& t : {QStringLiteral("abc"), QStringLiteral("1,5"), QStringLiteral("")}) {
        try {
            participantes::CodigoDigitado(t, QStringLiteral("5"));
            // Reached only when nothing was thrown. It records the failure without leaving the
            // loop, so the remaining texts are still tried.
            ADD_FAILURE() << "accepted '" << t.toStdString() << "'";
        } catch (const std::invalid_argument& e) {
            // The message quotes the rejected text and travels as UTF-8, so it must be decoded as
            // such to compare the accents.
            EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("'%1' não é um valor inteiro válido").arg(t));
        }
    }
}

TEST_F(ParticipantesRegrasTest, NovoCadastroTomaOProximoIdOuODigitado)
{
    inserirParticipante(3, "cliente", "Tres");
    inserirParticipante(41, "fornecedor", "Quarenta e um");
    // The proposal is the highest id plus one, over all kinds of party: 41 belongs to a supplier
    // and gives 42, and the gap after 3 is not filled.
    EXPECT_EQ(participantes::IdPropostoParticipante(), 42);

    DataSet& ds = editar(0);
    ds.setValue("nome", "Novo");
    int ouvido = -1;
    // The -1 asks for the next free id. The callback hears the id given to the new row, the same
    // value that the save returns.
    EXPECT_EQ(participantes::SalvarParticipante(ds, -1, false, [&](int id) { ouvido = id; }), 42);
    EXPECT_EQ(ouvido, 42);
    EXPECT_EQ(valor("SELECT nome FROM clientes_fornecedores_colaboradores WHERE id = 42").toString(), "Novo");

    editar(0).setValue("nome", "Digitado");
    // A typed code is used as it is, even though it leaves a gap after 42.
    EXPECT_EQ(participantes::SalvarParticipante(clientes(), 500), 500);
    EXPECT_EQ(valor("SELECT nome FROM clientes_fornecedores_colaboradores WHERE id = 500").toString(), "Digitado");

    // An existing row keeps its id, whatever was typed.
    ouvido = -1;
    // The row already exists, so the typed 900 is ignored and the callback is not called: ouvido
    // keeps its -1.
    editar(3).setValue("nome", "Tres alterado");
    EXPECT_EQ(participantes::SalvarParticipante(clientes(), 900, false, [&](int id) { ouvido = id; }), 3);
    EXPECT_EQ(ouvido, -1);
    EXPECT_EQ(valor("SELECT nome FROM clientes_fornecedores_colaboradores WHERE id = 3").toString(), "Tres alterado");
    // Ids 3, 41, 42 and 500 make four rows; the last save changed one and added none.
    EXPECT_EQ(contar("clientes_fornecedores_colaboradores"), 4);
    // With no transaction open beforehand, each save starts its own and must also have ended it.
    EXPECT_FALSE(zel::db::Connection::shared().inTransaction());
}

TEST_F(ParticipantesRegrasTest, SalvarFalhoNaoGravaELiberaOId)
{
    inserirParticipante(5, "cliente", "Cinco");
    DataSet& ds = editar(0);
    ds.setValue("nome", QString(300, QLatin1Char('x')));   // longer than the column
    EXPECT_ANY_THROW(participantes::SalvarParticipante(ds));
    // The failed save must close its own transaction, or later work on the shared connection would
    // fall inside it.
    EXPECT_FALSE(zel::db::Connection::shared().inTransaction());
    EXPECT_EQ(contar("clientes_fornecedores_colaboradores"), 1);
    ds.cancel();

    // The lock on the id went with the rollback: another session takes the same id at once.
    zel::db::Connection outra(QStringLiteral("regras_outra_sessao"));
    // A second connection is needed because a lock never blocks the session that holds it.
    outra.setParams(zel::db::Connection::shared().params());
    outra.open();
    // Should a lock be left behind, the wait ends after one second with an error instead of
    // holding up the test for the server's much longer default.
    zel::db::Query::execute("SET SESSION innodb_lock_wait_timeout = 1", {}, outra);
    outra.beginTransaction();
    // The highest id is still 5, so the answer is 6, the id the failed save would have taken. The
    // call runs inside a transaction because its lock lasts until that transaction ends.
    EXPECT_EQ(participantes::ProximoIdParticipante(outra), 6);
    outra.rollback();
    outra.close();
}

TEST_F(ParticipantesRegrasTest, SalvarJuntaSeATransacaoDoChamador)
{
    // Sellers are applied after the post (aplicar); the save joins an open transaction, so the
    // caller's rollback takes it back and its commit keeps it.
    auto& dm = DM_Participantes();
    DataSet& vendedores = *dm.CDS_Vendedores;
    // The rollback pass comes first and leaves the table empty, so both passes expect id 1.
    for (bool confirmar : {false, true}) {
        dm.CarregarPagina(TipoListaParticipante::Vendedor, QString(), 0, 50);
        vendedores.append();
        vendedores.setValue("tipo_cadastro", "vendedor");
        vendedores.setValue("nome", "Vendedor");
        // Opened before the save, so that the save finds a transaction in progress and leaves its
        // end to the caller.
        zel::db::Transaction t;
        // The true stands for the apply after the post that sellers need; the customer saves above
        // pass false.
        const int id = participantes::SalvarParticipante(vendedores, -1, true);
        EXPECT_EQ(id, 1);
        EXPECT_TRUE(zel::db::Connection::shared().inTransaction());
        // The count runs on the same connection, which sees its own uncommitted row; the outcome
        // shows after the commit or rollback.
        EXPECT_EQ(contar("clientes_fornecedores_colaboradores"), 1);
        if (confirmar)
            t.commit();
        else
            t.rollback();
        EXPECT_EQ(contar("clientes_fornecedores_colaboradores"), confirmar ? 1 : 0) << confirmar;
    }
}

TEST_F(ParticipantesRegrasTest, LocalDaConsultaPublica)
{
    struct Caso {
        QString uf, cidade;
        int estado, idCidade;
    };
    // A state or city that is not found does not spoil the rest: "RJ" with Campinas keeps state 19
    // and gives city 0. The city is looked up within the state, so for "XX", which gives -1, São
    // Paulo is not found although it exists.
    const Caso casos[] = {
        {"SP", "São Paulo", 25, 1},
        {"SP", "Campinas", 25, 2},
        {"RJ", "Campinas", 19, 0},     // a city of another state
        {"SP", "Nenhures", 25, 0},
        {"XX", "São Paulo", -1, 0},
    };
    for (const Caso& c : casos) {
        const auto l = participantes::LocalizarConsulta(c.uf, c.cidade);
        EXPECT_EQ(l.idPais.toInt(), 1) << c.cidade.toStdString();
        EXPECT_EQ(l.idEstado, c.estado) << c.uf.toStdString();
        EXPECT_EQ(l.idCidade, c.idCidade) << c.cidade.toStdString();
    }
    // Without a country row the id comes back as an invalid QVariant, not as 0.
    exec("DELETE FROM pais");
    EXPECT_FALSE(participantes::LocalizarConsulta("SP", "São Paulo").idPais.isValid());
}

// Four users saving new parties at once: every save succeeds and each gets an id of its own.
TEST_F(ParticipantesRegrasTest, SalvamentosSimultaneosTomamIdsDistintos)
{
    // 4 sessions of 1000 saves make 4000 ids, enough for the sessions to meet often while taking
    // the next one.
    constexpr int kSessoes = 4, kSalvamentos = 1000;
    const zel::db::ConnectionParams params = zel::db::Connection::shared().params();
    // Both vectors get their full size before the threads start, and each thread touches only the
    // element of its own session, so no mutex is needed.
    std::vector<QList<int>> idsPorSessao(kSessoes);
    std::vector<QStringList> falhas(kSessoes);
    std::vector<std::thread> sessoes;
    for (int s = 0; s < kSessoes; ++s) {
        // s is captured by value because the loop goes on changing it while the threads run. The
        // rest is captured by reference and outlives them, thanks to the joins below.
        sessoes.emplace_back([&, s] {
            // Each session has its own connection under its own name, so the saves compete as
            // separate users would.
            zel::db::Connection c(QStringLiteral("regras_simultaneo_%1").arg(s));
            c.setParams(params);
            try {
                c.open();
                DataSet ds(nullptr, &c);
                // The condition is never true: the query supplies the columns for the inserts
                // without loading any row.
                ds.setSql(QStringLiteral("SELECT id, tipo_cadastro, nome FROM clientes_fornecedores_colaboradores "
                                         "WHERE 1 = 0"));
                ds.setUpdateTable(QStringLiteral("clientes_fornecedores_colaboradores"), {QStringLiteral("id")});
                ds.setApplyOnPost(true, false);
                ds.open();
                for (int i = 0; i < kSalvamentos; ++i) {
                    ds.append();
                    ds.setValue(QStringLiteral("tipo_cadastro"), QStringLiteral("cliente"));
                    ds.setValue(QStringLiteral("nome"), QStringLiteral("Sessao %1 n %2").arg(s).arg(i));
                    try {
                        // No code is passed, so the save has to find the next id itself, in
                        // competition with the other sessions.
                        idsPorSessao[s] << participantes::SalvarParticipante(ds);
                    } catch (const std::exception& e) {
                        // A failed save is noted and the loop goes on, so the report can say how
                        // many failed and not just that one did.
                        falhas[s] << QString::fromUtf8(e.what());
                        // A row left in edit by the failure is dropped, so that the next append
                        // starts afresh.
                        if (ds.editing())
                            ds.cancel();
                    }
                }
            } catch (const std::exception& e) {
                // Catches a failure to connect or open. An exception leaving a thread's function
                // would end the whole process.
                falhas[s] << QString::fromUtf8(e.what());
            }
            c.close();
        });
    }
    // The results may be read only after every thread has finished.
    for (auto& t : sessoes)
        t.join();
    QSet<int> distintos;
    int total = 0;
    for (int s = 0; s < kSessoes; ++s) {
        // value(0) yields an empty text for an empty list, so the message can be built even when
        // nothing failed.
        EXPECT_TRUE(falhas[s].isEmpty()) << falhas[s].size() << " failed, first: " << falhas[s].value(0).toStdString();
        total += idsPorSessao[s].size();
        for (int id : idsPorSessao[s])
            distintos.insert(id);
    }
    // The total shows that no save was lost, the set that no id was handed out twice, and the
    // table count that each returned id has a stored row.
    EXPECT_EQ(total, kSessoes * kSalvamentos);
    EXPECT_EQ(distintos.size(), kSessoes * kSalvamentos);
    EXPECT_EQ(contar("clientes_fornecedores_colaboradores"), kSessoes * kSalvamentos);
}
