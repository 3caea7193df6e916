#include "cadastros_nf_fixture.h"

#include "notes_legacy/forms/frm_cadastros_nf.h"
#include "notes_legacy/forms/flfclafis_pes.h"
#include "notes_legacy/forms/frm_filtros_nf.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <functional>
#include <memory>

using zel::ui::CadastroDialogo;
using zel::ui::CadastroLista;
using zel::ui::BtnCancel;
using zel::ui::BtnNo;
using zel::ui::BtnYes;

namespace {
const QString sairMsg = QStringLiteral("Você está no meio de uma inserção ou alteração de dados! \r\r"
                                       "Deseja salvar os registros antes de sair?");

CadastroDialogo* dialogo(CadastroLista& l) { return qobject_cast<CadastroDialogo*>(l.dialogo()); }

template <class T = QLineEdit> T* campo(QWidget* w, const QString& nome)
{
    T* c = w->findChild<T*>(nome);
    EXPECT_NE(c, nullptr) << nome.toStdString();
    return c;
}

QStringList cabecalhos(CadastroLista& l)
{
    QStringList t;
    for (int i = 0; i < l.DBGrid1->model()->columnCount(); ++i)
        t << l.DBGrid1->model()->headerData(i, Qt::Horizontal).toString();
    return t;
}

// Runs the picker's dialog as the user would, in place of its modal loop.
struct Simulacao {
    explicit Simulacao(std::function<void(TFrm_Filtro_Base&)> f) { TFrm_Filtro_Base::Simulador() = std::move(f); }
    ~Simulacao() { TFrm_Filtro_Base::Simulador() = nullptr; }
};
} // namespace

class CadastroNFTelasTest : public CadastroNFTest {};

TEST_F(CadastroNFTelasTest, ListsShowTheirTitlesAndColumns)
{
    struct Caso {
        std::function<CadastroLista*(QWidget*)> criar;
        const char* nome;
        QString titulo;
        QStringList colunas;
    };
    const QList<Caso> casos{
        {CriarListaNCM, "TFrm_CadastroNF_NCM", "NCM", {"Codigo", "Descrição"}},
        {CriarListaDetalhesTributacao, "TFrm_CadastroNF_DetalhesTribucao", "Detalhes de Tributação", {"UF", "Estado"}},
        {CriarListaTributacaoNF, "TFrm_CadastroNF_Tributacao", "Tributação", {"Descrição"}},
        {CriarListaCST, "TFrm_CadastroNF_CST", "CST", {"CST", "Descrição"}},
        {CriarListaCFOP, "TFrm_CadastroNF_CFOP", "CFOP", {"Codigo", "Natureza de operação"}},
        {CriarListaOperacao, "TFrm_CadastroNF_Operacao", "Operação",
         {"ID", "Ativo", "Tipo", "Descrição", "CFOP Dentro", "CFOP Fora", "CFOP Exterior"}},
        {CriarListaOBS, "TFrm_CadastroNF_OBS", "Informações Adicionais", {"ID", "Descrição"}},
    };
    exec("INSERT INTO nf_ncm (codigo, descricao) VALUES ('84713012', 'Computadores portáteis')");
    exec("INSERT INTO nf_cfop (codigo, nat_op) VALUES (5102, 'Venda de mercadoria adquirida de terceiros')");
    exec("INSERT INTO nf_operacao (tipo, f_ativo, descricao_op, cfop_dentro, cfop_fora) "
         "VALUES ('S', 'S', 'Venda', 5102, 6102)");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        std::unique_ptr<CadastroLista> l(c.criar(nullptr));
        EXPECT_EQ(l->objectName(), c.nome);
        EXPECT_EQ(l->getTitulo(), c.titulo);
        EXPECT_EQ(cabecalhos(*l), c.colunas);
        EXPECT_TRUE(l->dataSet()->active());
        fotografar(*l, QStringLiteral("lista_") + QLatin1String(c.nome), {820, 420});
        l->onClose();
        EXPECT_FALSE(l->dataSet()->active());
    }
}

// The required list keeps each text as given, trailing separators included, in the form's order;
// blanks count as filled.
TEST_F(CadastroNFTelasTest, RequiredFieldsOfEachForm)
{
    struct Caso {
        std::function<CadastroLista*(QWidget*)> criar;
        QList<QPair<QString, QString>> preencher;   // field, typed text
        QString faltam;                             // empty: saved
    };
    const QList<Caso> casos{
        {CriarListaCST, {}, "CST, Descrição, "},
        {CriarListaCST, {{"cst", "00"}}, "Descrição, "},
        {CriarListaCST, {{"cst", "00"}, {"descricao", "   "}}, ""},
        {CriarListaCFOP, {}, "Codigo, Natureza de Operação "},
        {CriarListaCFOP, {{"nat_op", "Venda"}}, "Codigo, "},
        {CriarListaNCM, {}, "Codigo, Descrição"},
        {CriarListaTributacaoNF, {}, "Descrição"},
        {CriarListaOBS, {}, "Descrição "},
        {CriarListaOperacao, {}, "Tipo, Ativo, Descrição, "},
    };
    for (const Caso& c : casos) {
        std::unique_ptr<CadastroLista> l(c.criar(nullptr));
        SCOPED_TRACE(l->objectName().toStdString() + " " + c.faltam.toStdString());
        const int antes = l->dataSet()->recordCount();
        dialogs.clear();
        l->Btn_NovoClick();
        CadastroDialogo* d = dialogo(*l);
        ASSERT_NE(d, nullptr);
        for (const auto& [f, t] : c.preencher) {
            QWidget* e = d->editor(f);
            if (auto* le = qobject_cast<QLineEdit*>(e))
                le->setText(t);
            else if (auto* m = qobject_cast<QPlainTextEdit*>(e))
                m->setPlainText(t);
        }
        fotografar(*d, QStringLiteral("editor_") + d->objectName());
        d->Btn_SalvarClick();
        if (c.faltam.isEmpty()) {
            EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.lastText().toStdString();
            EXPECT_FALSE(l->dataSet()->editing());
            EXPECT_EQ(l->dataSet()->recordCount(), antes + 1);
        } else {
            EXPECT_EQ(dialogs.texts(), QStringList{camposMsg(c.faltam)});
            EXPECT_EQ(dialogs.shown().back().caption, "Atenção");
            EXPECT_TRUE(l->dataSet()->editing());
            EXPECT_TRUE(d->isVisible());
            d->Btn_CancelClick();
        }
        l->onClose();
    }
}

TEST_F(CadastroNFTelasTest, CfopFormSavesAndRefusesAnExistingCode)
{
    std::unique_ptr<CadastroLista> l(CriarListaCFOP(nullptr));
    l->Btn_NovoClick();
    CadastroDialogo* d = dialogo(*l);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), "CFOP");
    campo(d, "codigo")->setText("5102");
    campo(d, "nat_op")->setText("Venda");
    campo<QCheckBox>(d, "ATUALIZAR_ESTOQUE")->setChecked(false);
    fotografar(*d, "cfop_editor");
    d->Btn_SalvarClick();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.lastText().toStdString();
    EXPECT_EQ(scalar("SELECT ATUALIZAR_ESTOQUE FROM nf_cfop WHERE codigo = 5102").toString(), "N");
    // One CFOP list: the NF-e notes read the same code and description.
    EXPECT_EQ(scalar("SELECT CFO_DESCRICAO FROM CFOP WHERE CFO_ID = 5102").toString(), "Venda");

    l->Btn_NovoClick();
    campo(d, "codigo")->setText("5102");
    campo(d, "nat_op")->setText("Outra venda");
    d->Btn_SalvarClick();
    EXPECT_EQ(dialogs.texts(), QStringList{"Verifique se CFOP ja não existe!"});
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(campo(d, "nat_op")->text(), "Outra venda");
    EXPECT_TRUE(l->dataSet()->editing());
    d->Btn_CancelClick();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM nf_cfop").toInt(), 1);
    l->onClose();
}

// No when closing with a new row drops it; Cancel keeps the form open; Yes saves.
TEST_F(CadastroNFTelasTest, ClosingAFormWithAPendingRowAsksFirst)
{
    std::unique_ptr<CadastroLista> l(CriarListaTributacaoNF(nullptr));
    l->Btn_NovoClick();
    CadastroDialogo* d = dialogo(*l);
    campo(d, "descricao")->setText("Tributado integralmente");
    dialogs.answer(BtnCancel);
    EXPECT_FALSE(d->close());
    EXPECT_EQ(dialogs.texts(), QStringList{sairMsg});
    EXPECT_EQ(dialogs.shown().back().caption, "Confirmação");
    dialogs.clear();
    dialogs.answer(BtnNo);
    EXPECT_TRUE(d->close());
    EXPECT_EQ(l->dataSet()->recordCount(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM nf_tributacao").toInt(), 0);

    l->Btn_NovoClick();
    campo(d, "descricao")->setText("Isento");
    dialogs.answer(BtnYes);
    EXPECT_TRUE(d->close());
    EXPECT_EQ(scalar("SELECT descricao FROM nf_tributacao").toString(), "Isento");
    EXPECT_EQ(l->dataSet()->recordCount(), 1);
    l->onClose();
}

TEST_F(CadastroNFTelasTest, OperationCstFollowsTheCompanyRegime)
{
    for (const auto& [modalidade, editavel] : QList<QPair<QString, bool>>{{"1", false}, {"2", false}, {"3", true}}) {
        SCOPED_TRACE(modalidade.toStdString());
        exec("UPDATE empresa SET p_modalidade = :m", {{"m", modalidade}});
        std::unique_ptr<CadastroLista> l(CriarListaOperacao(nullptr));
        l->Btn_NovoClick();
        CadastroDialogo* d = dialogo(*l);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->editor("id_cts")->isEnabled(), editavel);
        EXPECT_EQ(campo<QPushButton>(d, "Btn_CST")->isEnabled(), editavel);
        EXPECT_TRUE(d->editor("csosn")->isEnabled());
        EXPECT_TRUE(campo<QPushButton>(d, "Btn_CSOSN")->isEnabled());
        if (editavel)
            fotografar(*d, "operacao_editor");
        d->Btn_CancelClick();
        l->onClose();
    }
}

// The send's flags of an operation (stock, finance, own entry note, CFOP from the product) are
// set in its editor and stored.
TEST_F(CadastroNFTelasTest, OperationKeepsTheSendFlags)
{
    exec("UPDATE empresa SET p_modalidade = '3'");
    std::unique_ptr<CadastroLista> l(CriarListaOperacao(nullptr));
    l->Btn_NovoClick();
    CadastroDialogo* d = dialogo(*l);
    ASSERT_NE(d, nullptr);
    campo<QComboBox>(d, "tipo")->setCurrentText("S");
    campo<QComboBox>(d, "f_ativo")->setCurrentText("S");
    campo(d, "descricao_op")->setText("Venda");
    for (const char* f : {"f_atualiza_estoque", "f_movimenta_caixa", "f_calc_icms"})
        campo<QComboBox>(d, f)->setCurrentText("S");
    campo<QComboBox>(d, "f_emite_nota")->setCurrentText("N");
    d->Btn_SalvarClick();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.lastText().toStdString();
    EXPECT_EQ(scalar("SELECT CONCAT(f_atualiza_estoque, f_movimenta_caixa, f_emite_nota, f_calc_icms) "
                     "FROM nf_operacao WHERE descricao_op = 'Venda'").toString(), "SSNS");
    l->onClose();
}

// The "..." buttons: the CFOP picked in the registrations' picker and the CST picked in the CST
// picker go into their columns; a cancelled pick changes nothing.
TEST_F(CadastroNFTelasTest, OperationPicksItsCfopsAndCst)
{
    exec("INSERT INTO nf_cfop (codigo, nat_op, tipo) VALUES (5101, 'Venda de produção', 'S'), "
         "(5102, 'Venda de mercadoria', 'S'), (6102, 'Venda fora do estado', 'S')");
    exec("INSERT INTO nf_cst (cst, descricao) VALUES ('000', 'Tributada integralmente'), "
         "('040', 'Isenta'), ('102', 'Simples sem crédito')");
    exec("UPDATE empresa SET p_modalidade = '3'");
    std::unique_ptr<CadastroLista> l(CriarListaOperacao(nullptr));
    l->Btn_NovoClick();
    CadastroDialogo* d = dialogo(*l);
    {
        Simulacao s([](TFrm_Filtro_Base& f) {
            // After two digits no code matches and the first row stays.
            f.Edt_Pesquisa->setText("51");
            EXPECT_EQ(f.CDS_Filtro->field("codigo").asInteger(), 5101);
            f.Edt_Pesquisa->setText("5102");
            f.Btn_OkClick();
        });
        EscolherCFOPOperacao(*d, "cfop_dentro");
    }
    EXPECT_EQ(l->dataSet()->field("cfop_dentro").asInteger(), 5102);
    EXPECT_EQ(campo(d, "cfop_dentro")->text(), "5102");
    {
        Simulacao s([](TFrm_Filtro_Base& f) {
            f.Edt_Pesquisa->setText("6102");
            f.Btn_CancelarClick();
        });
        EscolherCFOPOperacao(*d, "cfop_fora");
    }
    EXPECT_TRUE(l->dataSet()->field("cfop_fora").isNull());
    {
        Simulacao s([](TFrm_Filtro_Base& f) {
            // Every change filters; the search starts from the column's text.
            EXPECT_EQ(f.CDS_Filtro->recordCount(), 3);
            f.Edt_Pesquisa->setText("Isen");
            emit f.Edt_Pesquisa->textEdited("Isen");
            EXPECT_EQ(f.CDS_Filtro->recordCount(), 1);
            f.Btn_OkClick();
        });
        EscolherCSTOperacao(*d, "id_cts");
    }
    EXPECT_EQ(l->dataSet()->field("id_cts").asString(), "040");
    d->Btn_CancelClick();
    l->onClose();
}

TEST_F(CadastroNFTelasTest, PickersReturnTheCurrentRowAndTheStatus)
{
    exec("INSERT INTO nf_cst (cst, descricao) VALUES ('000', 'Tributada integralmente'), ('040', 'Isenta')");
    exec("INSERT INTO nf_operacao (id, tipo, f_ativo, descricao_op, id_cst_pis, id_cst_cofins) VALUES "
         "(1, 'E', 'S', 'Compra para revenda', '50', '50'), (2, 'E', 'N', 'Compra antiga', '', ''), "
         "(3, 'S', 'S', 'Venda de compra', '01', '01')");
    exec("INSERT INTO nf_cst_ipi (codigo, descricao) VALUES ('00', 'Entrada com crédito'), ('50', 'Saída tributada')");
    {
        // Cancelling after moving still hands back that row, with F_retorno false.
        Simulacao s([](TFrm_Filtro_Base& f) {
            f.CDS_Filtro->last();
            f.Btn_CancelarClick();
        });
        const TFiltrocst r = Frm_Filtro_CST().ShowForm();
        EXPECT_FALSE(r.F_retorno);
        EXPECT_EQ(r.F_id, "000");   // ordered by description: "Tributada" after "Isenta"
    }
    {
        Simulacao s([](TFrm_Filtro_Base& f) {
            dynamic_cast<TFrm_Filtro_Operacao&>(f).Edt_Pesquisa->setText("Compra");
            f.Btn_PesquisarClick();
            EXPECT_EQ(f.CDS_Filtro->recordCount(), 1);
            f.Btn_OkClick();
        });
        const TFiltro_Operacao r = Frm_Filtro_Operacao().ShowForm("e");
        EXPECT_TRUE(r.F_retorno);
        EXPECT_EQ(r.F_id, "1");
        EXPECT_EQ(r.F_tipo, "E");
        EXPECT_TRUE(r.F_cst_pis.isEmpty());
        EXPECT_EQ(Frm_Filtro_Operacao().f_tipo, "E");
    }
    {
        // An empty search is refused.
        Simulacao s([this](TFrm_Filtro_Base& f) {
            f.Btn_PesquisarClick();
            EXPECT_EQ(dialogs.texts(), QStringList{"Digite um valor para pesquisar!"});
            EXPECT_FALSE(f.CDS_Filtro->active());
            f.Btn_CancelarClick();
        });
        EXPECT_FALSE(Frm_Filtro_Operacao().ShowForm("S").F_retorno);
    }
    {
        // Opened on an operation: whatever its activity, with its PIS and COFINS CSTs.
        Simulacao s([](TFrm_Filtro_Base& f) { f.Btn_OkClick(); });
        const TFiltro_Operacao r = Frm_Filtro_Operacao().ShowForm("2", "s");
        EXPECT_EQ(r.F_descricao_op, "Compra antiga");
        EXPECT_EQ(r.F_f_ativo, "N");
        Simulacao s2([](TFrm_Filtro_Base& f) { f.Btn_OkClick(); });
        const TFiltro_Operacao r1 = Frm_Filtro_Operacao().ShowForm("1", "E");
        EXPECT_EQ(r1.F_cst_pis, "50");
    }
    {
        Simulacao s([](TFrm_Filtro_Base& f) {
            f.Edt_Pesquisa->setText("50");
            f.Btn_OkClick();
        });
        const TFiltrocstipi r = Frm_Filtro_CSTIPI().ShowForm();
        EXPECT_TRUE(r.F_retorno);
        EXPECT_EQ(r.F_id, "50");
        EXPECT_EQ(r.F_nome, "Saída tributada");
    }
}

TEST_F(CadastroNFTelasTest, NcmListFilterNarrowsTheList)
{
    exec("INSERT INTO nf_ncm (codigo, descricao) VALUES ('84713012', 'Computador portátil'), "
         "('84715010', 'Unidade de processamento'), ('22021000', 'Água mineral')");
    std::unique_ptr<CadastroLista> l(CriarListaNCM(nullptr));
    EXPECT_EQ(l->dataSet()->recordCount(), 3);
    campo<QCheckBox>(l.get(), "CB_Codigo")->setChecked(true);
    campo(l.get(), "Edt_Codigo")->setText("8471");
    campo<QPushButton>(l.get(), "Btn_Filtrar")->click();
    EXPECT_EQ(l->dataSet()->recordCount(), 2);
    campo<QCheckBox>(l.get(), "CB_Descricao")->setChecked(true);
    campo(l.get(), "Edt_Descricao")->setText("PORTÁ");
    campo<QPushButton>(l.get(), "Btn_Filtrar")->click();
    EXPECT_EQ(l->dataSet()->recordCount(), 1);
    fotografar(*l, "lista_ncm_filtrada", {820, 480});
    // Showing the frame again clears the filter.
    l->mostrar();
    EXPECT_EQ(l->dataSet()->recordCount(), 3);
    EXPECT_TRUE(campo(l.get(), "Edt_Codigo")->text().isEmpty());
    l->onClose();
}

TEST_F(CadastroNFTelasTest, OlderNcmSearchByDescriptionOrCode)
{
    exec("INSERT INTO nf_ncm (codigo, descricao, unidade_padrao, perc_icms) VALUES "
         "('84713012', 'Computador portátil', 'UN', 18), ('84715010', 'Unidade de processamento', 'UN', 12), "
         "('22021000', 'Água mineral', 'L', 18)");
    auto* d = new Tflfclafis_pes;
    QPointer<Tflfclafis_pes> vivo(d);
    d->show();
    EXPECT_EQ(d->ordem->currentText(), "Descrição");
    d->procura->setText("uni");
    d->Btn_AplicarClick();
    ASSERT_EQ(d->qry_pesquisa->recordCount(), 1);
    d->ordem->setCurrentIndex(1);
    d->procura->setText("8471");
    d->Btn_AplicarClick();
    ASSERT_EQ(d->qry_pesquisa->recordCount(), 2);
    EXPECT_EQ(d->qry_pesquisa->field("codigo").asString(), "84713012");
    fotografar(*d, "pesquisa_ncm");
    d->qry_pesquisa->next();
    QString codigo, descricao;
    d->Btn_SelecionarClick();
    // The dialog releases itself when closed; read what it handed back before that happens.
    if (vivo) {
        codigo = vivo->retorno;
        descricao = vivo->desc_retorno;
    }
    EXPECT_EQ(codigo, "84715010");
    EXPECT_EQ(descricao, "Unidade de processamento");
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(vivo.isNull());
}

// The NCM form's four drop-downs list the active rules of their kind and store the rule's id.
TEST_F(CadastroNFTelasTest, NcmFormStoresTheChosenTaxationRules)
{
    exec("INSERT INTO TRIBUTACAO (TRT_ID, TRT_DESCRICAO, TRT_TIPO, TRT_SITUACAO) VALUES "
         "(1, 'Venda tributada', 'S', 'A'), (2, 'Venda antiga', 'S', 'I'), (3, 'Compra tributada', 'E', 'A')");
    exec("INSERT INTO TRIBUTACAO_CUST_ICMS (TCI_ID, TCI_DESCRICAO, TCI_TIPO, TCI_SITUACAO) VALUES "
         "(7, 'ICMS saída SP', 'S', 'A'), (8, 'ICMS entrada SP', 'E', 'A')");
    std::unique_ptr<CadastroLista> l(CriarListaNCM(nullptr));
    l->Btn_NovoClick();
    CadastroDialogo* d = dialogo(*l);
    auto itens = [](QComboBox* c) {
        QStringList t;
        for (int i = 0; i < c->count(); ++i)
            if (!c->itemText(i).isEmpty())
                t << c->itemText(i);
        return t;
    };
    auto* saida = campo<QComboBox>(d, "NCM_TRT_ID_SAIDA");
    EXPECT_EQ(itens(saida), QStringList{"Venda tributada"});
    EXPECT_EQ(itens(campo<QComboBox>(d, "NCM_TRT_ID_ENTRADA")), QStringList{"Compra tributada"});
    EXPECT_EQ(itens(campo<QComboBox>(d, "NCM_TCI_ID_SAIDA")), QStringList{"ICMS saída SP"});
    EXPECT_EQ(itens(campo<QComboBox>(d, "NCM_TCI_ID_ENTRADA")), QStringList{"ICMS entrada SP"});
    campo(d, "codigo")->setText("84713012");
    campo(d, "descricao")->setText("Computador portátil");
    saida->setCurrentIndex(saida->findText("Venda tributada"));
    auto* custSaida = campo<QComboBox>(d, "NCM_TCI_ID_SAIDA");
    custSaida->setCurrentIndex(custSaida->findText("ICMS saída SP"));
    d->Btn_SalvarClick();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.lastText().toStdString();
    EXPECT_EQ(scalar("SELECT NCM_TRT_ID_SAIDA FROM nf_ncm").toInt(), 1);
    EXPECT_EQ(scalar("SELECT NCM_TCI_ID_SAIDA FROM nf_ncm").toInt(), 7);
    EXPECT_TRUE(scalar("SELECT NCM_TRT_ID_ENTRADA FROM nf_ncm").isNull());
    l->onClose();
}
