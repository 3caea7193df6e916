// The statements the company form, the parameters screen and the code editors used to run
// themselves, now in the app's data modules: run with no QApplication.
#include "../app/app_fixture.h"

#include "app/base/gravar_manutencao.h"
#include "app/company/empresa.h"
#include "app/config/dm_manutencao_configuracao.h"
#include "app/config/registro_por_codigo.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"

using zel::db::DataSet;
using zel::db::Query;

class ConsultasAppTest : public AppDbTest {
protected:
    static void exec(const QString& sql) { Query::execute(sql, {}); }
    // Collects the names in the dataset's own order, so comparing the list also checks the sorting
    // of the query.
    static QStringList nomes(DataSet& ds)
    {
        QStringList l;
        for (int i = 0; i < ds.recordCount(); ++i)
            l << ds.valueAt(i, QStringLiteral("nome")).toString();
        return l;
    }
};

TEST_F(ConsultasAppTest, CodigoSugeridoDoTipoDePedidoSegueOMaiorNumero)
{
    // With an empty table the suggestion starts at 1.
    EXPECT_EQ(CodigoSugeridoTipoPedido(), "1");
    exec("INSERT INTO vetipped (CODIGO, DESCRICAO) VALUES ('9', 'Nove'), ('10', 'Dez'), ('2', 'Dois')");
    // Codes are text: "9" sorts after "10" as text, not as a number.
    EXPECT_EQ(CodigoSugeridoTipoPedido(), "11");
}

TEST_F(ConsultasAppTest, RegistroPorCodigoLeEGravaUmaLinha)
{
    exec("INSERT INTO vetipped (CODIGO, DESCRICAO) VALUES ('5', 'Cinco'), ('6', 'Seis')");
    DataSet ds;
    // The dataset is tied to the one row whose code equals the "codigo" parameter, so the
    // parameter has to be set before open().
    ConfigurarRegistroPorCodigo(ds, QStringLiteral("vetipped"));
    ds.setParam(QStringLiteral("codigo"), QStringLiteral("5"));
    ds.open();
    ASSERT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.field(QStringLiteral("DESCRICAO")).asString(), "Cinco");
    ds.edit();
    ds.setValue(QStringLiteral("DESCRICAO"), QStringLiteral("Cinco alterado"));
    ds.post();
    EXPECT_EQ(Query::scalar("SELECT DESCRICAO FROM vetipped WHERE CODIGO = '5'").toString(), "Cinco alterado");
    // The neighbouring row proves that the update was limited to the edited code.
    EXPECT_EQ(Query::scalar("SELECT DESCRICAO FROM vetipped WHERE CODIGO = '6'").toString(), "Seis");

    // Another code needs a close, a new parameter and a new open. Code 7 does not exist yet, so
    // the dataset opens empty and append() creates the row.
    ds.close();
    ds.setParam(QStringLiteral("codigo"), QStringLiteral("7"));
    ds.open();
    EXPECT_TRUE(ds.isEmpty());
    ds.append();
    ds.setValue(QStringLiteral("CODIGO"), QStringLiteral("7"));
    ds.setValue(QStringLiteral("DESCRICAO"), QStringLiteral("Sete"));
    ds.post();
    // Deletes the row just posted without reopening the dataset. The table goes from three rows
    // back to the two inserted at the start.
    ds.remove();
    EXPECT_EQ(Query::scalar("SELECT COUNT(*) FROM vetipped").toInt(), 2);
}

TEST_F(ConsultasAppTest, ParametrosConsultamDocumentoEConta)
{
    exec("INSERT INTO documentos (id, nome) VALUES (3, 'DARF')");
    exec("INSERT INTO conta (id, id_tipoconta, id_banco, nome, agencia, numero) VALUES (4, 1, 1, 'Conta ICMS', '0001', '12345-6')");
    EXPECT_EQ(TDMManutencaoConfiguracao::NomeDocumento(3).toString(), "DARF");
    // An unknown document gives an invalid QVariant and an unknown account an empty list, so a
    // caller can tell "not found" from a blank name.
    EXPECT_FALSE(TDMManutencaoConfiguracao::NomeDocumento(99).isValid());
    // The order is fixed: name, agency, number.
    EXPECT_EQ(TDMManutencaoConfiguracao::DadosConta(4), (QStringList{"Conta ICMS", "0001", "12345-6"}));
    EXPECT_TRUE(TDMManutencaoConfiguracao::DadosConta(99).isEmpty());
}

TEST_F(ConsultasAppTest, EmpresaConsultaPaisesEstadosCidadesEContador)
{
    DataSet paises, estados, cidades;
    ConfigurarPaisesEEstados(paises, estados);
    paises.open();
    estados.open();
    EXPECT_EQ(nomes(paises), QStringList{"Brasil"});
    ASSERT_EQ(estados.recordCount(), 27);
    EXPECT_EQ(estados.valueAt(0, QStringLiteral("nome")).toString(), "Acre");

    // The same dataset is reused for three queries in a row, without a close() here. Each call has
    // to replace the rows of the one before.
    AbrirCidadesDoEstado(cidades, 25);
    EXPECT_EQ(nomes(cidades), (QStringList{"Campinas", "São Paulo"}));
    AbrirCidadeDaEmpresa(cidades, 3);
    EXPECT_EQ(nomes(cidades), QStringList{"Rio de Janeiro"});
    // A state with no registered cities leaves the dataset empty and does not keep Rio de Janeiro
    // from the previous call.
    AbrirCidadesDoEstado(cidades, 1);
    EXPECT_TRUE(cidades.isEmpty());

    Query::execute("INSERT INTO clientes_fornecedores_colaboradores (id, tipo_cadastro, tipo_pessoa, nome, empresa, "
                   "cnpj_cpf) VALUES (11, 'fornecedor', 'Física', 'Contador Onze', 'Contador Onze', '529.982.247-25')",
                   {});
    EXPECT_EQ(NomeDoContador(11), "Contador Onze");
    // An unknown accountant gives an empty name, not an error.
    EXPECT_EQ(NomeDoContador(12), "");
}

TEST_F(ConsultasAppTest, GravacaoDaManutencaoEmUmaTransacao)
{
    // What aposGravar writes and the post itself stay or go together.
    struct Caso {
        const char* nome;
        bool transacao;
        bool falhar;
        int linhasFicam;   // vetipped rows after the save
    };
    // The post writes code 1 and the callback writes code 2. A failure inside a transaction undoes
    // both, leaving 0 rows; without a transaction both stay although the exception still reaches
    // the caller.
    const Caso casos[] = {
        {"transaction, success", true, false, 2},
        {"transaction, failure after the post", true, true, 0},
        {"no transaction, failure after the post", false, true, 2},   // each write stored at once
    };
    for (const Caso& c : casos) {
        // Each case starts from an empty table, so the row count at the end belongs to this case
        // alone.
        exec("DELETE FROM vetipped");
        DataSet ds;
        ConfigurarRegistroPorCodigo(ds, QStringLiteral("vetipped"));
        ds.setParam(QStringLiteral("codigo"), QStringLiteral("1"));
        ds.open();
        ds.append();
        ds.setValue(QStringLiteral("CODIGO"), QStringLiteral("1"));
        ds.setValue(QStringLiteral("DESCRICAO"), QStringLiteral("Um"));
        // The insert comes before the throw, so at the moment of failure both writes have already
        // been made.
        auto apos = [&] {
            exec("INSERT INTO vetipped (CODIGO, DESCRICAO) VALUES ('2', 'Dois')");
            if (c.falhar)
                throw std::runtime_error("falhou");
        };
        if (c.falhar)
            EXPECT_THROW(GravarManutencao(ds, c.transacao, apos), std::runtime_error) << c.nome;
        else
            GravarManutencao(ds, c.transacao, apos);
        // The transaction has to be closed on success and on failure alike; one left open would
        // carry over into the next case.
        EXPECT_FALSE(zel::db::Connection::shared().inTransaction()) << c.nome;
        EXPECT_EQ(Query::scalar("SELECT COUNT(*) FROM vetipped").toInt(), c.linhasFicam) << c.nome;
    }
}
