// Party and carrier pickers, and the PARTICIPANTE view the fiscal code reads.
#include "participantes_fixture.h"
#include "registrations/parties/participante.h"

#include <QLineEdit>

namespace {

QStringList ids(zel::db::DataSet* ds)
{
    QStringList r;
    for (int i = 0; i < ds->recordCount(); ++i)
        r << ds->valueAt(i, "id").toString();
    r.sort();
    return r;
}

} // namespace

class FiltroTest : public ParticipantesTest {
protected:
    void SetUp() override
    {
        ParticipantesTest::SetUp();
        inserir(1, "cliente", "Ana");
        inserir(2, "fornecedor", "Bruno");
        inserir(3, "todos", "Carla");
        inserir(4, "vendedor", "Davi");
        inserir(5, "colaborador", "Eva");
    }
    // Searches with the text for a kind and returns the ids listed.
    QStringList pesquisar(const QString& tipo, const QString& texto = QString())
    {
        QStringList r;
        TFrm_Filtro_Base::Simulador() = [&](TFrm_Filtro_Base& f) {
            f.Edt_Pesquisa->setText(texto);
            f.Btn_PesquisarClick();
            r = ids(f.CDS_Filtro);
            f.Btn_CancelarClick();
        };
        Frm_Filtro_CliFor().ShowForm(QString(), tipo);
        return r;
    }
};

TEST_F(FiltroTest, TiposDeParticipante)
{
    EXPECT_EQ(pesquisar("cliente"), QStringList({"1", "3"}));
    EXPECT_EQ(pesquisar("fornecedor"), QStringList({"2", "3"}));
    EXPECT_EQ(pesquisar("vendedor"), QStringList({"3", "4"}));
    EXPECT_EQ(pesquisar("all"), QStringList({"1", "2", "3"}));
    EXPECT_EQ(pesquisar("outro"), QStringList({"1", "2", "3", "4", "5"}));
    EXPECT_EQ(pesquisar("all", "%"), QStringList());
    EXPECT_EQ(pesquisar("all", "\" OR 1=1 OR \""), QStringList());
}

TEST_F(FiltroTest, CodigoPreSelecionadoOkECancelar)
{
    // The current party is listed whatever its kind; Ok confirms it.
    TFrm_Filtro_Base::Simulador() = [](TFrm_Filtro_Base& f) {
        EXPECT_EQ(f.CDS_Filtro->recordCount(), 1);
        f.Btn_OkClick();
    };
    TFiltro r = Frm_Filtro_CliFor().ShowForm("4", "cliente");
    EXPECT_TRUE(r.F_retorno);
    EXPECT_EQ(r.F_id, "4");
    EXPECT_EQ(r.F_nome, "Davi");

    // Cancelar after moving to a row: that row's texts, not confirmed.
    TFrm_Filtro_Base::Simulador() = [](TFrm_Filtro_Base& f) {
        f.Btn_PesquisarClick();
        ASSERT_TRUE(f.CDS_Filtro->locate("nome", "Carla"));
        f.Btn_CancelarClick();
    };
    r = Frm_Filtro_CliFor().ShowForm("1", "all");
    EXPECT_FALSE(r.F_retorno);
    EXPECT_EQ(r.F_id, "3");
    EXPECT_EQ(r.F_nome, "Carla");

    // An empty code: an empty list; Ok returns empty values, confirmed.
    TFrm_Filtro_Base::Simulador() = [](TFrm_Filtro_Base& f) {
        EXPECT_TRUE(f.CDS_Filtro->isEmpty());
        f.Btn_OkClick();
    };
    r = Frm_Filtro_CliFor().ShowForm("", "all");
    EXPECT_TRUE(r.F_retorno);
    EXPECT_EQ(r.F_id, "");
}

TEST_F(FiltroTest, Transportadora)
{
    zel::db::Query::execute("INSERT INTO transportadoras (nome, razaosocial, cgccpf) VALUES ('Rapido', 'Rapido SA', '1')");
    TFrm_Filtro_Base::Simulador() = [&](TFrm_Filtro_Base& f) {
        f.Btn_PesquisarClick();   // empty text refused
        EXPECT_EQ(dialogs.lastText(), "Digite um valor para pesquisar!");
        f.Edt_Pesquisa->setText("rap");
        f.Btn_PesquisarClick();
        EXPECT_EQ(f.CDS_Filtro->recordCount(), 1);
        f.Btn_OkClick();
    };
    const TFiltro r = Frm_Filtro_Transportadora().ShowForm("");
    EXPECT_TRUE(r.F_retorno);
    EXPECT_EQ(r.F_nome, "Rapido");
    EXPECT_FALSE(r.F_id.isEmpty());
}

TEST_F(ParticipantesTest, ViewParticipante)
{
    inserir(10, "cliente", "Fantasia", "11.222.333/0001-81", "Jurídica", "Razão Ltda");
    inserir(11, "fornecedor", "Maria", "529.982.247-25", "Física");
    zel::db::Query::execute("UPDATE clientes_fornecedores_colaboradores SET id_cidade1 = 1, id_pais1 = 1, ddd1 = '11', "
                            "telefone1 = '3333-4444', endereco1 = 'Rua A', endereco3 = 'Rua C', "
                            "end_nfe = 'Endereço 1', end_correio = 'Endereco 3' WHERE id = 10");
    zel::db::Query q("SELECT * FROM PARTICIPANTE WHERE PRT_ID = :id");
    q.bind("id", 10).exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value("PRT_TIPO_PESSOA").toString(), "J");
    EXPECT_EQ(q.value("PRT_CNPJ").toString(), "11.222.333/0001-81");
    EXPECT_TRUE(q.value("PRT_CPF").isNull());
    EXPECT_EQ(q.value("PRT_NOME").toString(), "Razão Ltda");
    EXPECT_EQ(q.value("PRT_FANTASIA").toString(), "Fantasia");
    EXPECT_EQ(q.value("PRT_TELEFONE_1").toString(), "113333-4444");
    EXPECT_EQ(q.value("PRT_LOGRADOURO").toString(), "Rua A");
    EXPECT_FALSE(q.value("PRT_MNC_CODIGO").toString().isEmpty());
    EXPECT_EQ(q.value("PRT_EXTERIOR").toString(), "N");
    EXPECT_EQ(q.value("PRT_ENT_LOGRADOURO").toString(), "Rua C");   // accent-free selector = "Endereço 3"
    EXPECT_TRUE(q.value("PRT_RET_LOGRADOURO").isNull());

    EXPECT_EQ(participantes::GetPossuiParticipante("11222333000181"), 10);
    EXPECT_EQ(participantes::GetPossuiParticipante("52998224725"), 11);
    EXPECT_EQ(participantes::GetPossuiParticipante("00000000000"), -1);
    zel::db::Query p("SELECT PRT_TIPO_PESSOA, PRT_CNPJ, PRT_CPF FROM PARTICIPANTE WHERE PRT_ID = 11");
    p.exec();
    ASSERT_TRUE(p.next());
    EXPECT_EQ(p.value(0).toString(), "F");
    EXPECT_TRUE(p.value(1).isNull());
    EXPECT_EQ(p.value(2).toString(), "529.982.247-25");
}

TEST_F(ParticipantesTest, ProximoIdNaTransacao)
{
    // The counter is made once, past the table's highest id; later ids come from the counter
    // alone (a row stored without it is skipped by the save's unit, see the unit-of-work tests).
    inserir(41, "cliente", "X");
    zel::db::Transaction t;
    EXPECT_EQ(participantes::ProximoIdParticipante(), 42);
    inserir(99, "cliente", "Y");
    EXPECT_EQ(participantes::ProximoIdParticipante(), 43);
    t.commit();
    EXPECT_EQ(participantes::IdPropostoParticipante(), 100);
}

TEST_F(ParticipantesTest, ProximoIdTravaOutraSessao)
{
    // While one session holds the next id (before its insert commits), another session asking for
    // it waits instead of reading the same highest id; once the first commits it gets the next one.
    inserir(5, "cliente", "Cinco");
    zel::db::Connection outra(QStringLiteral("t7_outra_sessao"));
    outra.setParams(zel::db::Connection::shared().params());
    outra.open();
    zel::db::Query::execute("SET SESSION innodb_lock_wait_timeout = 1", {}, outra);
    {
        zel::db::Transaction t;
        EXPECT_EQ(participantes::ProximoIdParticipante(), 6);
        outra.beginTransaction();
        EXPECT_THROW(participantes::ProximoIdParticipante(outra), zel::db::DbError);
        outra.rollback();
        inserir(6, "cliente", "Seis");
        t.commit();
    }
    outra.beginTransaction();
    EXPECT_EQ(participantes::ProximoIdParticipante(outra), 7);
    outra.rollback();
    outra.close();
}
