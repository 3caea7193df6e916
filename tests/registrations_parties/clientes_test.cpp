// Customer list and dialog: paging, the save check, the supplier switch, the telephone split.
#include "participantes_fixture.h"
#include "registrations/parties/forms/frm_clifor_cliente.h"
#include "registrations/parties/participante.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

using participantes::SepararTelefone;

TEST(TelefoneTest, SeparaUmOuDoisTelefones)
{
    auto t = SepararTelefone("(11)3333-4444");
    EXPECT_TRUE(t.ok);
    EXPECT_EQ(t.ddd1, "11");
    EXPECT_EQ(t.telefone1, "3333-4444");
    EXPECT_EQ(t.ddd2, "");
    EXPECT_EQ(t.telefone2, "");

    // With two telephones the second becomes telephone 1.
    t = SepararTelefone("(11) 3333-4444 / (21) 5555-6666");
    EXPECT_TRUE(t.ok);
    EXPECT_EQ(t.ddd1, "21");
    EXPECT_EQ(t.telefone1, "5555-6666");
    EXPECT_EQ(t.ddd2, "11");
    EXPECT_EQ(t.telefone2, "3333-4444");

    // Not "(area)number", or an area code wider than its column: the caller keeps the text in obs.
    for (const char* s : {"3333-4444", "(11 3333-4444", "(11)3333/4444", "(1234)5555-6666"})
        EXPECT_FALSE(SepararTelefone(s).ok) << s;
    EXPECT_TRUE(SepararTelefone("").ok);
}

TEST(PadraoContemTest, CaracteresEspeciaisNaoSaoCuringas)
{
    EXPECT_EQ(participantes::PadraoContem("a%b_c\\d'\""), "%a\\%b\\_c\\\\d'\"%");
    EXPECT_EQ(participantes::FormatarCpfCnpj("11222333000181"), "11.222.333/0001-81");
    EXPECT_EQ(participantes::FormatarCpfCnpj("12ABC34501DE35"), "12.ABC.345/01DE-35");
    EXPECT_EQ(participantes::FormatarCpfCnpj("52998224725"), "529.982.247-25");
    EXPECT_EQ(participantes::FormatarCpfCnpj("123"), "");
}

class ClientesTest : public ListaParticipantesTest {
protected:
    void abrirLista()
    {
        lista.reset(CriarListaClientes(nullptr));
        lista->Inicializar();
    }
    TFrm_ClieFor_Update_Cliente* dialogo() { return qobject_cast<TFrm_ClieFor_Update_Cliente*>(lista->dialogo()); }
};

TEST_F(ClientesTest, PaginasDeCinquenta)
{
    for (int i = 1; i <= 50; ++i)
        inserir(i, i % 2 ? "cliente" : "todos", QStringLiteral("Cliente %1").arg(i));
    inserir(100, "fornecedor", "Fornecedor");
    inserir(101, "vendedor", "Vendedor");
    abrirLista();
    EXPECT_EQ(lista->Lbl_Pg->text(), "Página 1 de 1");
    EXPECT_FALSE(lista->Btn_PG_Proxi->isEnabled());
    EXPECT_EQ(lista->dataSet()->recordCount(), 50);

    inserir(51, "cliente", "Cliente 51");
    lista->Btn_AtualizarClick();
    EXPECT_EQ(lista->Lbl_Pg->text(), "Página 1 de 2");
    ASSERT_TRUE(lista->Btn_PG_Proxi->isEnabled());
    lista->Btn_PG_ProxiClick();
    EXPECT_EQ(lista->Lbl_Pg->text(), "Página 2 de 2");
    EXPECT_EQ(lista->dataSet()->recordCount(), 1);
    EXPECT_TRUE(lista->Btn_Anterior->isEnabled());

    // Typed %, _ and quotes are plain text: they neither break the statement nor match everything.
    inserir(60, "cliente", "Desconto_10% \"Aspas\" O'Brien");
    for (const char* s : {"%", "_", "\"", "'", "10%"}) {
        lista->Edt_Pesquisa->setText(s);
        lista->Button1Click();
        EXPECT_EQ(lista->dataSet()->recordCount(), 1) << s;
        EXPECT_EQ(lista->Lbl_Pg->text(), "Página 1 de 1") << s;
    }

    // A double click on the grid edits the row under it.
    emit lista->DBGrid1->doubleClicked(lista->DBGrid1->model()->index(0, 0));
    ASSERT_TRUE(dialogo());
    EXPECT_EQ(dialogo()->quem, "editar");
    EXPECT_EQ(dialogo()->Edt_Codigo->text(), "60");
    dialogo()->Btn_CancelClick();
}

TEST_F(ClientesTest, ValidarENovoCliente)
{
    abrirLista();
    lista->Btn_NovoClick();
    auto* d = dialogo();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->quem, "novo");
    EXPECT_EQ(d->Edt_Codigo->text(), "1");
    EXPECT_EQ(d->CB_Pessoa->currentText(), "Jurídica");
    EXPECT_EQ(d->Lbl_Nome->text(), "Nome Fantasia");

    // Every checked box empty: only the last failing item is named.
    dialogs.clear();
    EXPECT_FALSE(d->Validar());
    EXPECT_EQ(dialogs.lastText(), "Campos (Indicador I.E.) devem estar preenchidos antes de salvar!");
    EXPECT_EQ(dialogs.shown().back().caption, "Atenção");

    d->DBEdit_CNPJ_CPF->setText("11.222.333/0001-81");
    d->CB_IndicadorIE->setCurrentIndex(0);
    dialogs.clear();
    EXPECT_FALSE(d->Validar());
    EXPECT_EQ(dialogs.lastText(), "Campos (Nome) devem estar preenchidos antes de salvar!");

    d->DBEdit_Nome->setText("ACME");
    d->Btn_SalvarClick();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM clientes_fornecedores_colaboradores").toInt(), 1);
    EXPECT_EQ(valor("SELECT tipo_cadastro FROM clientes_fornecedores_colaboradores WHERE id = 1").toString(), "cliente");
    EXPECT_EQ(valor("SELECT PRT_INDICADO_IE FROM clientes_fornecedores_colaboradores WHERE id = 1").toInt(), 1);
    EXPECT_FALSE(lista->dataSet()->editing());

    // A second customer with the same document is refused.
    lista->Btn_NovoClick();
    d->DBEdit_CNPJ_CPF->setText("11.222.333/0001-81");
    d->DBEdit_Nome->setText("Outra");
    d->CB_IndicadorIE->setCurrentIndex(2);
    dialogs.clear();
    d->Btn_SalvarClick();
    EXPECT_EQ(dialogs.lastText(), "Já existe um cadastro de cliente ou fornecedor com o mesmo CNPJ/CPF cadastrado!");
    EXPECT_TRUE(lista->dataSet()->editing());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM clientes_fornecedores_colaboradores").toInt(), 1);
    d->Btn_CancelClick();
    EXPECT_FALSE(lista->dataSet()->editing());
}

// A document whose check digits do not match is refused where it was typed, with the validator's
// message, and nothing is stored; the right one goes in.
TEST_F(ClientesTest, DocumentoComDigitoErradoERecusado)
{
    abrirLista();
    const struct {
        const char* pessoa;
        const char* errado;
        const char* mensagem;
        const char* certo;
    } casos[] = {
        {"Jurídica", "11.222.333/0001-82", "CNPJ inválido.", "11.222.333/0001-81"},
        {"Jurídica", "00.000.000/0000-00", "CNPJ inválido.", "11.222.333/0001-81"},
        {"Jurídica", "11.222.333/0001", "CNPJ deve ter 14 dígitos. (Apenas números)", "11.222.333/0001-81"},
        {"Jurídica", "12.ABC.345/01DE-36", "CNPJ inválido.", "12.ABC.345/01DE-35"},
        {"Jurídica", "12.abc.345/01de-35",
         "CNPJ deve ter 14 caracteres: 12 letras maiúsculas ou números e 2 dígitos verificadores.", "12.ABC.345/01DE-35"},
        {"Jurídica", "12.ABC.345/01DE-3A",
         "CNPJ deve ter 14 caracteres: 12 letras maiúsculas ou números e 2 dígitos verificadores.", "12.ABC.345/01DE-35"},
        {"Física", "529.982.247-24", "CPF inválido.", "529.982.247-25"},
        {"Física", "111.111.111-11", "CPF inválido !", "529.982.247-25"},
    };
    int salvos = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.errado);
        lista->Btn_NovoClick();
        auto* d = dialogo();
        ASSERT_TRUE(d);
        d->CB_Pessoa->setCurrentText(QString::fromUtf8(c.pessoa));
        d->DBEdit_CNPJ_CPF->setText(c.errado);
        d->DBEdit_Nome->setText(QStringLiteral("Cliente %1").arg(salvos));
        d->CB_IndicadorIE->setCurrentIndex(0);
        dialogs.clear();
        d->Btn_SalvarClick();
        EXPECT_EQ(dialogs.lastText(), QString::fromUtf8(c.mensagem));
        EXPECT_TRUE(lista->dataSet()->editing());
        EXPECT_EQ(valor("SELECT COUNT(*) FROM clientes_fornecedores_colaboradores").toInt(), salvos);
        d->Btn_CancelClick();
    }
    // The right numbers are taken (the person's CPF, the company's CNPJ, one with letters).
    for (const auto& c : {casos[0], casos[6], casos[3]}) {
        lista->Btn_NovoClick();
        auto* d = dialogo();
        d->CB_Pessoa->setCurrentText(QString::fromUtf8(c.pessoa));
        d->DBEdit_CNPJ_CPF->setText(c.certo);
        d->DBEdit_Nome->setText(QStringLiteral("Cliente %1").arg(salvos));
        d->CB_IndicadorIE->setCurrentIndex(0);
        dialogs.clear();
        d->Btn_SalvarClick();
        EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
        EXPECT_EQ(valor("SELECT COUNT(*) FROM clientes_fornecedores_colaboradores").toInt(), ++salvos);
    }
}

// The box puts a document's marks in as it is typed, a CNPJ's letters among its places, and the row
// keeps the document in its one punctuated form however it came in (typed, or pasted whole, which
// the mask leaves without its last mark): the imports and the duplicate check look it up so.
TEST_F(ClientesTest, DocumentoDigitadoOuColadoGuardadoPontuado)
{
    abrirLista();
    const struct {
        const char* pessoa;
        const char* entrada;
        bool digitado;
        const char* naCaixa; // after typing or pasting
        const char* guardado;
    } casos[] = {
        {"Jurídica", "12ABC34501DE35", true, "12.ABC.345/01DE-35", "12.ABC.345/01DE-35"},
        {"Jurídica", "12ABC34501DE35", false, "12.ABC.345/01DE35", "12.ABC.345/01DE-35"},
        {"Jurídica", "11222333000181", false, "11.222.333/000181", "11.222.333/0001-81"},
        {"Física", "52998224725", true, "529.982.247-25", "529.982.247-25"},
    };
    int salvos = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.entrada) + (c.digitado ? " digitado" : " colado"));
        zel::db::Query::execute(QStringLiteral("DELETE FROM clientes_fornecedores_colaboradores"));
        lista->Btn_NovoClick();
        auto* d = dialogo();
        ASSERT_TRUE(d);
        d->CB_Pessoa->setCurrentText(QString::fromUtf8(c.pessoa));
        d->DBEdit_CNPJ_CPF->clear();
        if (c.digitado) {
            QTest::keyClicks(d->DBEdit_CNPJ_CPF, QString::fromUtf8(c.entrada));
        } else {
            d->DBEdit_CNPJ_CPF->setText(QString::fromUtf8(c.entrada));
            emit d->DBEdit_CNPJ_CPF->textEdited(d->DBEdit_CNPJ_CPF->text()); // as a paste does
        }
        EXPECT_EQ(d->DBEdit_CNPJ_CPF->text(), QString::fromUtf8(c.naCaixa));
        d->DBEdit_Nome->setText(QStringLiteral("Cliente %1").arg(++salvos));
        d->CB_IndicadorIE->setCurrentIndex(0);
        dialogs.clear();
        d->Btn_SalvarClick();
        EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
        EXPECT_EQ(valor("SELECT cnpj_cpf FROM clientes_fornecedores_colaboradores").toString(), QString::fromUtf8(c.guardado));
    }
}

TEST_F(ClientesTest, DocumentoDeFornecedorViraTodos)
{
    inserir(7, "fornecedor", "Fornecedor Sete", "11.222.333/0001-81");
    inserir(8, "cliente", "Outro", "52.998.224/0001-00");
    abrirLista();
    lista->Btn_NovoClick();
    auto* d = dialogo();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Edt_Codigo->text(), "9");
    d->DBEdit_CNPJ_CPF->setText("11.222.333/0001-81");
    dialogs.clear();
    d->DBEdit_CNPJ_CPFExit();
    EXPECT_EQ(dialogs.lastText(),
              "Já existe um fornecedor cadastrado com este CNPJ. Favor salvar para que ele seja um cliente também.");
    auto* ds = lista->dataSet();
    ASSERT_EQ(ds->recordCount(), 1);
    EXPECT_EQ(ds->field("id").asInteger(), 7);
    EXPECT_EQ(ds->field("tipo_cadastro").asString(), "todos");
    EXPECT_EQ(d->DBEdit_Nome->text(), "Fornecedor Sete");

    d->CB_IndicadorIE->setCurrentIndex(0);
    dialogs.clear();
    d->Btn_SalvarClick();
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    EXPECT_EQ(valor("SELECT tipo_cadastro FROM clientes_fornecedores_colaboradores WHERE id = 7").toString(), "todos");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM clientes_fornecedores_colaboradores").toInt(), 2);
}

TEST_F(ClientesTest, FecharComAlteracaoPergunta)
{
    abrirLista();
    lista->Btn_NovoClick();
    auto* d = dialogo();
    d->DBEdit_Nome->setText("Pendente");
    d->DBEdit_Nome->updateRecord();
    dialogs.answer(zel::ui::BtnCancel);
    EXPECT_FALSE(d->FormCloseQuery());
    EXPECT_TRUE(dialogs.lastText().startsWith("Você está no meio de uma inserção ou alteração de dados! "));
    EXPECT_TRUE(lista->dataSet()->editing());
    dialogs.answer(zel::ui::BtnNo);
    EXPECT_TRUE(d->FormCloseQuery());
    EXPECT_FALSE(lista->dataSet()->editing());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM clientes_fornecedores_colaboradores").toInt(), 0);
}

TEST_F(ClientesTest, RotulosPorTipoDePessoa)
{
    inserir(3, "todos", "Sem Tipo", QString(), QString());
    inserir(4, "cliente", "Pessoa", "529.982.247-25", "Física");
    zel::db::Query::execute("UPDATE clientes_fornecedores_colaboradores SET data_nasc = '17/05/1980' WHERE id = 4");
    abrirLista();
    auto* ds = lista->dataSet();
    ASSERT_TRUE(ds->locate("id", 3));
    lista->Btn_EditarClick();
    auto* d = dialogo();
    // An existing row without a person type is shown as a person; a "todos" row keeps its kind.
    EXPECT_EQ(d->quem, "editar");
    EXPECT_EQ(d->Edt_Codigo->text(), "3");
    EXPECT_EQ(ds->field("tipo_pessoa").asString(), "Física");
    EXPECT_EQ(ds->field("tipo_cadastro").asString(), "todos");
    EXPECT_EQ(d->Lbl_Nome->text(), "Nome");
    EXPECT_EQ(d->Lbl_CNPJ_CPF->text(), "C.P.F");
    EXPECT_EQ(d->Lbl_RG->text(), "RG");
    EXPECT_EQ(d->Lbl_Nascimento->text(), "Nascimento");
    d->CB_Pessoa->setCurrentIndex(1);
    d->CB_PessoaChange();
    EXPECT_EQ(d->Lbl_Empresa->text(), "Razão Social");
    EXPECT_EQ(d->Lbl_RG->text(), "Inscrição Estadual");
    d->CB_Pessoa->setCurrentIndex(0);
    d->CB_PessoaChange();
    EXPECT_EQ(d->Lbl_RG->text(), "R.G.");
    d->Btn_CancelClick();

    // Passing through the list of an existing customer keeps its document and birth date; only a
    // new kind empties them, to be typed again under the new mask.
    ASSERT_TRUE(ds->locate("id", 4));
    lista->Btn_EditarClick();
    EXPECT_EQ(d->DBEdit_CNPJ_CPF->text(), "529.982.247-25");
    EXPECT_EQ(d->Lbl_CNPJ_CPF->text(), "C.P.F");
    d->CB_PessoaExit();
    EXPECT_EQ(d->DBEdit_CNPJ_CPF->text(), "529.982.247-25");
    EXPECT_EQ(ds->field("cnpj_cpf").asString(), "529.982.247-25");
    EXPECT_EQ(d->DBEdit_Nascimento->text(), "17/05/1980");
    d->CB_Pessoa->setCurrentIndex(1);   // "Jurídica"
    d->CB_PessoaChange();
    d->CB_PessoaExit();
    EXPECT_EQ(d->DBEdit_CNPJ_CPF->text(), "");
    EXPECT_TRUE(ds->field("cnpj_cpf").isNull());
    EXPECT_TRUE(ds->field("data_nasc").isNull());
    // Leaving it again under the same new kind keeps what was typed since.
    d->DBEdit_CNPJ_CPF->setText("11.222.333/0001-81");
    d->DBEdit_CNPJ_CPF->updateRecord();
    d->CB_PessoaExit();
    EXPECT_EQ(d->DBEdit_CNPJ_CPF->text(), "11.222.333/0001-81");
    d->Btn_CancelClick();
}

TEST_F(ClientesTest, CodigoDigitadoNoLugarDoProposto)
{
    abrirLista();
    lista->Btn_NovoClick();
    auto* d = dialogo();
    d->DBEdit_Nome->setText("Com Código");
    d->CB_IndicadorIE->setCurrentIndex(0);
    d->DBEdit_CNPJ_CPF->setText("11.222.333/0001-81");
    d->Edt_Codigo->setText("abc");
    dialogs.clear();
    d->Btn_Salvar->click();
    EXPECT_EQ(dialogs.lastText(), "'abc' não é um valor inteiro válido");
    EXPECT_TRUE(lista->dataSet()->editing());
    d->Edt_Codigo->setText("500");
    d->Btn_Salvar->click();
    EXPECT_FALSE(lista->dataSet()->editing());
    EXPECT_EQ(valor("SELECT nome FROM clientes_fornecedores_colaboradores WHERE id = 500").toString(), "Com Código");
    // The next proposal follows the highest id.
    lista->Btn_NovoClick();
    EXPECT_EQ(d->Edt_Codigo->text(), "501");
    d->Btn_CancelClick();
}
