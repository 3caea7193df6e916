// The public registry fill-in of the customer and supplier dialogs, against the local stand-in.
#include "participantes_fixture.h"
#include "registrations/parties/forms/frm_clifor_cliente.h"
#include "registrations/parties/forms/frm_clifor_fornecedor.h"
#include "support/lookup_server.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <memory>

using zeltest::LookupServer;

class ConsultaCadastroTest : public ListaParticipantesTest {
protected:
    void SetUp() override
    {
        ListaParticipantesTest::SetUp();
        srv = std::make_unique<LookupServer>();
        srv->configurar(dir->path());
        DM_Bd().Configuracao() = TConfiguracao::Ler(dir->file("config.ini"));
        paginasCaptcha();
    }
    // The pages that lead to the captcha images, answering.
    void paginasCaptcha()
    {
        srv->definirPagina("/pessoajuridica/cnpj/cnpjreva/cnpjreva_solicitacao2.asp",
                           "<img id=\"imgCaptcha\" src=\"captcha/gerarCaptcha.asp?amp;n=1\">");
        srv->definirPagina("/pessoajuridica/cnpj/cnpjreva/captcha/gerarCaptcha.asp", LookupServer::imagemCaptcha(), 200,
                           "image/png");
        srv->definirPagina("/Aplicacoes/SSL/ATCTA/CPF/ConsultaSituacao/captcha/gerarCaptcha.asp",
                           LookupServer::imagemCaptcha(), 200, "image/png");
    }
    // The captcha dialog answers with this text (Consultar) and the result it gives.
    void captcha(const QString& texto)
    {
        Tfrm_Unit_ClieFor_Captcha::Simulador() = [texto](Tfrm_Unit_ClieFor_Captcha& d) {
            EXPECT_FALSE(d.Img_Captcha->pixmap().isNull());
            d.Edt_Captcha->setText(texto);
            d.Btn_ConsultarClick();
            return d.result();
        };
    }
    static QByteArray pagina(const QString& telefone)
    {
        return LookupServer::paginaCNPJ({{"NÚMERO DE INSCRIÇÃO", "11.222.333/0001-81</b>\n<b>MATRIZ"},
                                         {"DATA DE ABERTURA", "15/03/2001"},
                                         {"NOME EMPRESARIAL", "ACME INDUSTRIA LTDA"},
                                         {"TÍTULO DO ESTABELECIMENTO (NOME DE FANTASIA)", "ACME"},
                                         {"LOGRADOURO", "R DAS FLORES"},
                                         {"NÚMERO", "123"},
                                         {"CEP", "12.345-678"},
                                         {"BAIRRO/DISTRITO", "CENTRO"},
                                         {"MUNICÍPIO", "São Paulo"},
                                         {"UF", "SP"},
                                         {"ENDEREÇO ELETRÔNICO", "contato@acme.com.br"},
                                         {"TELEFONE", telefone}});
    }
    std::unique_ptr<LookupServer> srv;
};

TEST_F(ConsultaCadastroTest, ClienteNovoPreenchidoPelaReceita)
{
    srv->definirPagina("/pessoajuridica/cnpj/cnpjreva/valida.asp", pagina("(11) 3333-4444/(21) 5555-6666"));
    lista.reset(CriarListaClientes(nullptr));
    lista->Inicializar();
    lista->Btn_NovoClick();
    auto* d = qobject_cast<TFrm_ClieFor_Update_Cliente*>(lista->dialogo());
    ASSERT_TRUE(d);
    d->DBEdit_CNPJ_CPF->setText("11.222.333/0001-81");
    captcha("abc");
    d->Btn_ConsultarClick();
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    auto* ds = lista->dataSet();
    EXPECT_EQ(ds->field("empresa").asString(), "ACME INDUSTRIA LTDA");
    EXPECT_EQ(ds->field("nome").asString(), "ACME");
    EXPECT_EQ(ds->field("tipo_empresa").asString(), "MATRIZ");
    EXPECT_EQ(ds->field("data_nasc").asString(), "15/03/2001");
    EXPECT_EQ(ds->field("cep1").asString(), "12345-678");
    EXPECT_EQ(ds->field("endereco1").asString(), "R DAS FLORES");
    EXPECT_EQ(ds->field("email1").asString(), "contato@acme.com.br");
    EXPECT_EQ(ds->field("ddd1").asString(), "21");
    EXPECT_EQ(ds->field("telefone1").asString(), "5555-6666");
    EXPECT_EQ(ds->field("ddd2").asString(), "11");
    EXPECT_EQ(ds->field("telefone2").asString(), "3333-4444");
    EXPECT_EQ(ds->field("id_pais1").asInteger(), 1);
    const int saoPaulo = valor("SELECT id FROM cidades WHERE nome = 'São Paulo'").toInt();
    EXPECT_EQ(ds->field("id_cidade1").asInteger(), saoPaulo);
    EXPECT_FALSE(d->Edt_CidadeConsulta->isHidden());
    EXPECT_EQ(d->Edt_CidadeConsulta->text(), "São Paulo");
    EXPECT_EQ(d->enderecos[0].estado->currentText(), valor("SELECT nome FROM estados WHERE uf = 'SP'").toString());
    // The captcha text went out URL-encoded with the digits of the document.
    EXPECT_TRUE(srv->requisicoes().last().corpo.contains("cnpj=11222333000181&txtTexto_novo=abc&"));
}

TEST_F(ConsultaCadastroTest, TelefoneForaDoPadraoVaiParaObservacoes)
{
    // Also: scraped texts longer than their columns are cut to fit (the row can still be saved),
    // and the clerk is told which ones, with their length and the limit.
    QByteArray p = pagina("3333-4444");
    p.replace("ACME INDUSTRIA LTDA", QString("RAZAO &amp; ").repeated(12).toUtf8());
    srv->definirPagina("/pessoajuridica/cnpj/cnpjreva/valida.asp", p);
    lista.reset(CriarListaClientes(nullptr));
    lista->Inicializar();
    lista->Btn_NovoClick();
    auto* d = qobject_cast<TFrm_ClieFor_Update_Cliente*>(lista->dialogo());
    d->DBEdit_CNPJ_CPF->setText("11.222.333/0001-81");
    captcha("abc");
    d->Btn_ConsultarClick();
    EXPECT_EQ(lista->dataSet()->field("obs").asString(), "3333-4444");
    EXPECT_EQ(lista->dataSet()->field("telefone1").asString(), "");
    const QString razao = lista->dataSet()->field("empresa").asString();
    EXPECT_EQ(razao.size(), 70);
    EXPECT_TRUE(razao.startsWith("RAZAO & RAZAO & "));
    const QString aviso = dialogs.lastText();
    EXPECT_TRUE(aviso.startsWith("Dados da Receita maiores que o cadastro comporta foram cortados")) << aviso.toStdString();
    EXPECT_TRUE(aviso.contains("\nEmpresa: 95 caracteres, limite de 70.")) << aviso.toStdString();
    EXPECT_FALSE(aviso.contains("Nome:")) << aviso.toStdString();
    d->CB_IndicadorIE->setCurrentIndex(0);
    d->Btn_SalvarClick();
    EXPECT_EQ(valor("SELECT empresa FROM clientes_fornecedores_colaboradores WHERE id = 1").toString(), razao);
}

TEST_F(ConsultaCadastroTest, ErrosDaConsulta)
{
    lista.reset(CriarListaClientes(nullptr));
    lista->Inicializar();
    lista->Btn_NovoClick();
    auto* d = qobject_cast<TFrm_ClieFor_Update_Cliente*>(lista->dialogo());

    // No digits: nothing is asked of the registry.
    d->Btn_ConsultarClick();
    EXPECT_EQ(dialogs.lastText(), "O CNPJ/CPF deverá ser preenchido. Favor verificar.");

    // The captcha dialog refuses an empty text and stays open.
    d->DBEdit_CNPJ_CPF->setText("11.222.333/0001-81");
    Tfrm_Unit_ClieFor_Captcha::Simulador() = [](Tfrm_Unit_ClieFor_Captcha& c) {
        c.Btn_ConsultarClick();
        return c.result();
    };
    dialogs.clear();
    d->Btn_ConsultarClick();
    EXPECT_EQ(dialogs.texts(), QStringList({"O Captcha é de preenchimento obrigatório."}));

    // A page error is shown and writes nothing.
    srv->definirPagina("/pessoajuridica/cnpj/cnpjreva/valida.asp", "<p>Erro na Consulta</p>");
    captcha("abc");
    dialogs.clear();
    d->Btn_ConsultarClick();
    EXPECT_EQ(dialogs.lastText(), "Erro na Consulta.");
    EXPECT_EQ(lista->dataSet()->field("empresa").asString(), "");

    // A wrong check digit is refused before any request.
    const auto antes = srv->requisicoes().size();
    d->DBEdit_CNPJ_CPF->setText("11.222.333/0001-82");
    d->Btn_ConsultarClick();
    EXPECT_FALSE(dialogs.lastText().isEmpty());
    EXPECT_NE(dialogs.lastText(), "Erro na Consulta.");
    // Only the captcha image was fetched.
    for (auto i = antes; i < srv->requisicoes().size(); ++i)
        EXPECT_NE(srv->requisicoes()[i].metodo, "POST");
}

TEST_F(ConsultaCadastroTest, ConsultaCpfPreencheNome)
{
    srv->definirPagina("/Aplicacoes/SSL/ATCTA/CPF/ConsultaSituacao/ConsultaPublicaExibir.asp",
                       "<p>No do CPF: 529.982.247-25</p>\n<p>Nome: MARIA DA SILVA</p>\n");
    lista.reset(CriarListaFornecedores(nullptr));
    lista->Inicializar();
    lista->Btn_NovoClick();
    auto* d = qobject_cast<TFrm_ClieFor_Update_Fornecedor*>(lista->dialogo());
    ASSERT_TRUE(d);
    d->CB_Pessoa->setCurrentIndex(0);
    d->CB_Pessoa->updateRecord();
    ASSERT_EQ(d->CB_Pessoa->currentText(), "Física");
    d->DBEdit_CNPJ_CPF->setText("529.982.247-25");
    captcha("xyz");
    d->Btn_ConsultarClick();
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    EXPECT_EQ(lista->dataSet()->field("nome").asString(), "MARIA DA SILVA");
}

// When the registry's page cannot be read, the error is shown and the captcha window stays shut:
// there is nothing to type in it, and nothing is asked of the registry afterwards.
TEST_F(ConsultaCadastroTest, CaptchaIndisponivelNaoAbreAJanela)
{
    const struct {
        const char* pessoa;
        const char* documento;
        const char* pagina;   // the page that fails
        int status;
    } casos[] = {
        {"Jurídica", "11.222.333/0001-81", "/pessoajuridica/cnpj/cnpjreva/cnpjreva_solicitacao2.asp", 500},
        {"Jurídica", "11.222.333/0001-81", "/pessoajuridica/cnpj/cnpjreva/captcha/gerarCaptcha.asp", 404},
        {"Física", "529.982.247-25", "/Aplicacoes/SSL/ATCTA/CPF/ConsultaSituacao/captcha/gerarCaptcha.asp", 503},
    };
    lista.reset(CriarListaFornecedores(nullptr));
    lista->Inicializar();
    lista->Btn_NovoClick();
    auto* d = qobject_cast<TFrm_ClieFor_Update_Fornecedor*>(lista->dialogo());
    ASSERT_TRUE(d);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pagina);
        srv->definirPagina(c.pagina, "<p>indisponível</p>", c.status);
        d->CB_Pessoa->setCurrentIndex(d->CB_Pessoa->findText(QString::fromUtf8(c.pessoa)));
        d->CB_Pessoa->updateRecord();
        d->DBEdit_CNPJ_CPF->setText(c.documento);
        int abertas = 0;
        Tfrm_Unit_ClieFor_Captcha::Simulador() = [&abertas](Tfrm_Unit_ClieFor_Captcha& dlg) {
            ++abertas;
            dlg.Edt_Captcha->setText("abc");
            dlg.Btn_ConsultarClick();
            return dlg.result();
        };
        dialogs.clear();
        const auto antes = srv->requisicoes().size();
        d->Btn_ConsultarClick();
        EXPECT_EQ(abertas, 0);
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown().front().caption, "Erro");
        EXPECT_TRUE(dialogs.lastText().contains(QString("Erro HTTP: %1").arg(c.status))) << dialogs.lastText().toStdString();
        for (auto i = antes; i < srv->requisicoes().size(); ++i)
            EXPECT_NE(srv->requisicoes()[i].metodo, "POST");
        EXPECT_EQ(lista->dataSet()->field("nome").asString(), "");
        paginasCaptcha();
    }
}
