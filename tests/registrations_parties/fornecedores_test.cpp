// Supplier, seller and carrier screens: their own checks, ids and kinds.
#include "participantes_fixture.h"
#include "registrations/parties/forms/frm_clifor_fornecedor.h"
#include "registrations/parties/forms/frm_clifor_transportadores.h"
#include "app/company/forms/db_lookup_combo.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <memory>

class FornecedoresTest : public ListaParticipantesTest {
protected:
    template <class D> D* abrir(zel::ui::CadastroLista* l)
    {
        lista.reset(l);
        lista->Inicializar();
        lista->Btn_NovoClick();
        return qobject_cast<D*>(lista->dialogo());
    }
};

TEST_F(FornecedoresTest, FornecedorChecagensEId)
{
    inserir(9, "vendedor", "Vendedor");
    auto* d = abrir<TFrm_ClieFor_Update_Fornecedor>(CriarListaFornecedores(nullptr));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->CB_Pessoa->currentText(), "Jurídica");
    EXPECT_EQ(d->Lbl_Nome->text(), "Nome Fantasia");
    dialogs.clear();
    EXPECT_FALSE(d->Validar());
    EXPECT_EQ(dialogs.lastText(), "Campos (Indicador I.E.;) devem estar preenchidos antes de salvar!");
    d->CB_IndicadorIE->setCurrentIndex(2);
    d->DBEdit_IdEstrangeiro->setText("EXT-1");
    dialogs.clear();
    EXPECT_FALSE(d->Validar());
    EXPECT_EQ(dialogs.lastText(), "Campos (Nome) devem estar preenchidos antes de salvar!");
    d->DBEdit_Nome->setText("Foreign Co");
    d->Btn_SalvarClick();
    EXPECT_EQ(valor("SELECT id FROM clientes_fornecedores_colaboradores WHERE nome = 'Foreign Co'").toInt(), 10);
    EXPECT_EQ(valor("SELECT tipo_cadastro FROM clientes_fornecedores_colaboradores WHERE id = 10").toString(), "fornecedor");

    // A second supplier with the same foreign identifier: no duplicate check.
    lista->Btn_NovoClick();
    d->CB_IndicadorIE->setCurrentIndex(2);
    d->DBEdit_IdEstrangeiro->setText("EXT-1");
    d->DBEdit_Nome->setText("Foreign Two");
    dialogs.clear();
    d->Btn_SalvarClick();
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    EXPECT_EQ(valor("SELECT id FROM clientes_fornecedores_colaboradores WHERE nome = 'Foreign Two'").toInt(), 11);
}

TEST_F(FornecedoresTest, DocumentoDeClienteViraTodos)
{
    inserir(3, "cliente", "Cliente Três", "11.222.333/0001-81");
    auto* d = abrir<TFrm_ClieFor_Update_Fornecedor>(CriarListaFornecedores(nullptr));
    d->DBEdit_CNPJ_CPF->setText("11.222.333/0001-81");
    d->DBEdit_CNPJ_CPFExit();
    EXPECT_EQ(dialogs.lastText(),
              "Já existe um cliente cadastrado com este CNPJ. Favor salvar para que ele seja um fornecedor também.");
    EXPECT_EQ(lista->dataSet()->field("id").asInteger(), 3);
    d->CB_IndicadorIE->setCurrentIndex(0);
    d->Btn_SalvarClick();
    EXPECT_EQ(valor("SELECT tipo_cadastro FROM clientes_fornecedores_colaboradores WHERE id = 3").toString(), "todos");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM clientes_fornecedores_colaboradores").toInt(), 1);
}

TEST_F(FornecedoresTest, VendedorSoNomeETipoPeloDocumento)
{
    inserir(1, "cliente", "Cliente", "11.222.333/0001-81");
    zel::db::Query::execute("INSERT INTO clientes_fornecedores_colaboradores (id, tipo_cadastro, nome, cnpj_cpf) "
                            "VALUES (2, 'vendedor', 'Sem Tipo', '11.222.333/0001-81')");
    auto* d = abrir<TFrm_ClieFor_Update_Vendedor>(CriarListaVendedores(nullptr));
    ASSERT_TRUE(d);
    EXPECT_EQ(lista->dataSet()->field("tipo_cadastro").asString(), "vendedor");
    dialogs.clear();
    d->Btn_SalvarClick();
    EXPECT_EQ(dialogs.lastText(), "Campos (Nome) devem estar preenchidos antes de salvar!");
    // Sellers may share a document with anyone.
    d->DBEdit_CNPJ_CPF->setText("11.222.333/0001-81");
    d->DBEdit_Nome->setText("Representante");
    dialogs.clear();
    d->Btn_SalvarClick();
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    EXPECT_EQ(valor("SELECT id FROM clientes_fornecedores_colaboradores WHERE nome = 'Representante'").toInt(), 3);
    EXPECT_EQ(lista->Lbl_Pg->text(), "Página 1 de 1");

    // A seller with 14 digits and no person type opens as a company.
    lista->Btn_AtualizarClick();
    ASSERT_TRUE(lista->dataSet()->locate("id", 2));
    lista->Btn_EditarClick();
    EXPECT_EQ(lista->dataSet()->field("tipo_pessoa").asString(), "Jurídica");
    d->Btn_CancelClick();
}

// The address selectors hold one spelling, the one the document import writes ("Endereço n"); a
// row saved by the earlier screens ("Endereco n") shows its address as well and keeps its text.
TEST_F(FornecedoresTest, AddressSelectorsShowTheImportsAndTheEarlierSpelling)
{
    inserir(5, "fornecedor", "Antigo", "11.222.333/0001-81");
    zel::db::Query::execute("UPDATE clientes_fornecedores_colaboradores SET end_nfe = 'Endereco 1', "
                            "end_cobranca = 'Endereço 2', end_correio = NULL WHERE id = 5");
    lista.reset(CriarListaFornecedores(nullptr));
    lista->Inicializar();
    lista->Btn_AtualizarClick();
    ASSERT_TRUE(lista->dataSet()->locate("id", 5));
    lista->Btn_EditarClick();
    auto* d = qobject_cast<TFrm_ClieFor_Update_Fornecedor*>(lista->dialogo());
    ASSERT_TRUE(d);
    auto* nfe = d->findChild<QComboBox*>("CB_EndNFe");
    auto* cobranca = d->findChild<QComboBox*>("CB_EndCobranca");
    auto* correio = d->findChild<QComboBox*>("CB_EndCorreio");
    ASSERT_TRUE(nfe && cobranca && correio);
    EXPECT_EQ(nfe->itemText(0), "Endereço 1");
    EXPECT_EQ(nfe->itemText(1), "Endereço 2");
    EXPECT_EQ(nfe->currentText(), "Endereço 1");
    EXPECT_EQ(cobranca->currentText(), "Endereço 2");
    EXPECT_EQ(correio->currentIndex(), -1);
    EXPECT_EQ(lista->dataSet()->field("end_nfe").asString(), "Endereco 1");
    d->Btn_CancelClick();
}

TEST_F(FornecedoresTest, TransportadoraEstadoECodigo)
{
    auto* d = abrir<TFrm_ClieFor_Update_Transportadores>(CriarListaTransportadores(nullptr));
    ASSERT_TRUE(d);
    auto* ds = lista->dataSet();
    dialogs.clear();
    d->Btn_SalvarClick();
    EXPECT_EQ(dialogs.lastText(), "Campos (Nome) devem estar preenchidos antes de salvar!");

    // Choosing the state lists its cities and takes none of them for the user.
    const QString estado = valor("SELECT nome FROM estados WHERE uf = 'SP'").toString();
    d->enderecos[0].estado->setCurrentText(estado);
    d->EstadoChange();
    EXPECT_EQ(ds->field("uf").asString(), "SP");
    EXPECT_TRUE(ds->field("cidade").isNull());
    EXPECT_TRUE(ds->field("id_municipio").isNull());
    // A city chosen past the first of the list is the one stored, id and name.
    auto* cidade = d->enderecos[0].cidade;
    ASSERT_GE(cidade->count(), 2);
    const QVariant escolhida = cidade->itemData(cidade->count() - 1);
    const QString nome = cidade->itemText(cidade->count() - 1);
    ASSERT_NE(nome, cidade->itemText(0));
    cidade->escolher(escolhida);
    EXPECT_EQ(ds->field("cidade").asString(), nome);
    // Choosing the same state again keeps it.
    d->EstadoChange();
    EXPECT_EQ(ds->field("id_municipio").value().toString(), escolhida.toString());
    EXPECT_EQ(ds->field("cidade").asString(), nome);
    d->DBEdit_Nome->setText("Rápido");
    d->Btn_SalvarClick();
    EXPECT_FALSE(ds->editing());
    const int codigo = valor("SELECT codigo FROM transportadoras WHERE nome = 'Rápido'").toInt();
    EXPECT_GT(codigo, 0);
    EXPECT_EQ(valor("SELECT uf FROM transportadoras WHERE codigo = :c", {{"c", codigo}}).toString(), "SP");
    EXPECT_EQ(valor("SELECT cidade FROM transportadoras WHERE codigo = :c", {{"c", codigo}}).toString(), nome);
    EXPECT_EQ(valor("SELECT id_municipio FROM transportadoras WHERE codigo = :c", {{"c", codigo}}).toString(),
              escolhida.toString());
}

TEST_F(FornecedoresTest, TransportadoraDeOutroEstadoPerdeACidadeEscolhida)
{
    auto* d = abrir<TFrm_ClieFor_Update_Transportadores>(CriarListaTransportadores(nullptr));
    ASSERT_TRUE(d);
    auto* ds = lista->dataSet();
    d->enderecos[0].estado->setCurrentText(valor("SELECT nome FROM estados WHERE uf = 'SP'").toString());
    d->EstadoChange();
    auto* cidade = d->enderecos[0].cidade;
    ASSERT_GE(cidade->count(), 1);
    cidade->escolher(cidade->itemData(0));
    ASSERT_FALSE(ds->field("id_municipio").isNull());
    // A city of São Paulo does not stay under another state.
    d->enderecos[0].estado->setCurrentText(valor("SELECT nome FROM estados WHERE uf = 'RJ'").toString());
    d->EstadoChange();
    EXPECT_EQ(ds->field("uf").asString(), "RJ");
    EXPECT_TRUE(ds->field("id_municipio").isNull());
    EXPECT_TRUE(ds->field("cidade").isNull());
    d->Btn_CancelClick();
}
