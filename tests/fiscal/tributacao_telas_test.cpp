// The tax rule editors, the state-row editors, the custom rule editor, the rule lists and the CFOP
// correspondence editor, over a fresh database with dialogs scripted.
#include "telas_fixture.h"

#include "app/config/dm_manutencao_configuracao.h"
#include "fiscal/forms/frm_cfop_correspondencia.h"
#include "fiscal/forms/frm_tributacao.h"
#include "fiscal/forms/frm_tributacao_cust.h"
#include "fiscal/forms/frm_tributacao_lista.h"
#include "registrations/dm_manutencao_cadastro.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

using zel::db::DataSet;
using zel::ui::SilentAbort;

class TributacaoTelasTest : public TelasNotaTest {
protected:
    void TearDown() override
    {
        DestruirDMManutencaoCadastro();
        DestruirDMManutencaoConfiguracao();
        TelasNotaTest::TearDown();
    }
    static DataSet& regras() { return *DMManutencaoCadastro().cdsTributacao; }
    // Rule 5 (exit, CFOP 5102, active) saved, opened in edit.
    static DataSet& regraSalva(const char* tipo = "S", int cfop = 5102)
    {
        exec("INSERT INTO TRIBUTACAO (TRT_ID, TRT_DESCRICAO, TRT_TIPO, TRT_SITUACAO, TRT_CFOP, TRT_TIPO_TRIBUTACAO) "
             "VALUES (5, 'Venda', :t, 'A', :c, 0)",
             {{"t", tipo}, {"c", cfop}});
        DataSet& r = regras();
        r.close();
        r.open();
        EXPECT_TRUE(r.locate("TRT_ID", 5));
        r.edit();
        return r;
    }
    static int contar(const char* tabela)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela))).toInt();
    }
};

TEST_F(TributacaoTelasTest, RegraRecusadaPeloCFOPEDirecaoGravadaCorreta)
{
    empresa();
    DataSet& r = regras();
    r.open();
    r.append();
    r.setValue("TRT_DESCRICAO", "Venda interna");
    r.setValue("TRT_TIPO", "S");
    r.setValue("TRT_SITUACAO", "I");   // a new rule may be saved inactive
    r.setValue("TRT_CFOP", 1102);
    TfrmManutencaoTributacao f;
    f.FormShow();
    EXPECT_TRUE(f.rdgTRT_TIPO->isEnabled());
    EXPECT_THROW(f.Salvar(), SilentAbort);
    EXPECT_EQ(dialogs.lastText(), "O CFOP de Saída está marcada com CFOP de Entrada.");
    EXPECT_EQ(contar("TRIBUTACAO"), 0);
    r.setValue("TRT_CFOP", 5102);
    r.setValue("TRT_IPI_CST", "99");
    r.setValue("TRT_PIS_CST", "99");
    ASSERT_NO_THROW(f.Salvar());
    EXPECT_EQ(contar("TRIBUTACAO"), 1);
    EXPECT_EQ(scalar("SELECT TRT_SITUACAO FROM TRIBUTACAO").toString(), "I");
}

// Inactivating a rule a product names for its entries is refused; once no product names it, it saves.
TEST_F(TributacaoTelasTest, InativarRegraEmUsoRecusado)
{
    empresa();
    exec("UPDATE materia_prima SET PTR_TRT_ID_ENTRADA = 5 WHERE id = 1");
    DataSet& r = regraSalva();
    TfrmManutencaoTributacao f;
    f.FormShow();
    EXPECT_FALSE(f.rdgTRT_TIPO->isEnabled());   // a saved rule keeps its direction
    f.rdgTRT_SITUACAO->escolher("I");
    EXPECT_THROW(f.Salvar(), SilentAbort);
    EXPECT_EQ(dialogs.lastText(), "Essa tributação não poderá ser \"Inativa\" pois já existe produto que está "
                                  "utilizando. Favor verificar.");
    EXPECT_EQ(dialogs.shown().back().caption, "Mensagem do Sistema");
    EXPECT_EQ(scalar("SELECT TRT_SITUACAO FROM TRIBUTACAO WHERE TRT_ID = 5").toString(), "A");
    exec("UPDATE materia_prima SET PTR_TRT_ID_ENTRADA = NULL");
    ASSERT_NO_THROW(f.Salvar());
    EXPECT_EQ(scalar("SELECT TRT_SITUACAO FROM TRIBUTACAO WHERE TRT_ID = 5").toString(), "I");
    (void)r;
}

// Regime 3: CST 20 enables the base group and the relief reason and empties the substitution
// group; switching to ISSQN empties the ICMS values but keeps the CST and "UF ST".
TEST_F(TributacaoTelasTest, CSTHabilitaELimpaCamposEISSQNEsvaziaICMS)
{
    empresa(3);
    DataSet& r = regraSalva();
    for (const char* c : {"TRT_ICMS_PICMS", "TRT_ICMS_PREDBC", "TRT_ICMS_PMVAST", "TRT_ICMS_PICMSST", "TRT_ICMS_PCREDSN"})
        r.setValue(QLatin1String(c), 12);
    r.setValue("TRT_ICMS_UFST", "MG");
    r.setValue("TRT_ICMS_ORIG", 0);
    r.setValue("TRT_ICMS_CST", "20");
    TfrmManutencaoTributacao f;
    f.FormShow();
    EXPECT_FALSE(f.icms.campos.value("CSOSN")->isVisibleTo(&f));
    EXPECT_EQ(f.icms.lblCST->text(), "CST");
    f.SairICMS();
    for (const char* c : {"MODBC", "PREDBC", "PICMS", "MOTDESICMS", "IPI_INCLUSO"})
        EXPECT_TRUE(f.icms.campos.value(QLatin1String(c))->isEnabled()) << c;
    for (const char* c : {"MODBCST", "PMVAST", "PICMSST", "UFST", "PCREDSN"})
        EXPECT_FALSE(f.icms.campos.value(QLatin1String(c))->isEnabled()) << c;
    EXPECT_DOUBLE_EQ(r.value("TRT_ICMS_PICMS").toDouble(), 12);
    EXPECT_DOUBLE_EQ(r.value("TRT_ICMS_PREDBC").toDouble(), 12);
    for (const char* c : {"TRT_ICMS_PMVAST", "TRT_ICMS_PICMSST", "TRT_ICMS_UFST", "TRT_ICMS_PCREDSN"})
        EXPECT_TRUE(r.value(QLatin1String(c)).isNull()) << c;

    r.setValue("TRT_ICMS_UFST", "MG");
    f.rdgTRT_TIPO_TRIBUTACAO->escolher("1");
    EXPECT_FALSE(f.tabICMS->isEnabled());
    EXPECT_TRUE(f.tabISSQN->isEnabled());
    EXPECT_TRUE(r.value("TRT_ICMS_PICMS").isNull());
    EXPECT_TRUE(r.value("TRT_ICMS_PREDBC").isNull());
    EXPECT_TRUE(r.value("TRT_ICMS_ORIG").isNull());
    EXPECT_EQ(r.value("TRT_ICMS_CST").toString(), "20");
    EXPECT_EQ(r.value("TRT_ICMS_UFST").toString(), "MG");
}

// The CST list reads the national code of each of the system's own codes with the group it adds,
// and stores the system's code; a saved rule's stored code is shown with its caption. The states
// are offered in their usual order.
TEST_F(TributacaoTelasTest, LegendasDoCSTEOrdemDosEstados)
{
    empresa(3);
    DataSet& r = regraSalva();
    r.setValue("TRT_ICMS_CST", "42");
    TfrmManutencaoTributacao f;
    f.FormShow();
    auto* cst = qobject_cast<zel::ui::DBComboBox*>(f.icms.campos.value("CST"));
    ASSERT_NE(cst, nullptr);
    EXPECT_EQ(cst->currentText(), "41 - Não tributada (Grupo de repasse de ICMS ST retido anteriormente em operações "
                                  "interestaduais com repasses através do Substituto Tributário)");
    const struct {
        const char* legenda;
        const char* codigo;
    } casos[] = {
        {"00 – Tributada integralmente", "00"},
        {"10 - Tributada e com cobrança do ICMS por substituição tributária", "10"},
        {"10 - Tributada e com cobrança do ICMS por substituição tributária(Grupo de partilha do ICMS entre a UF de "
         "origem e UF de destino ou a UF definida na legislação)",
         "11"},
        {"41 - Não tributada", "41"},
        {"90 - Outros", "90"},
        {"90 - Outros (Grupo de partilha do ICMS entre a UF de origem e UF de destino ou a UF definida na legislação)",
         "91"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        const int i = cst->findText(QString::fromUtf8(c.legenda));
        ASSERT_GE(i, 0);
        cst->setCurrentIndex(i);
        cst->updateRecord();
        EXPECT_EQ(r.value("TRT_ICMS_CST").toString(), c.codigo);
    }
    EXPECT_EQ(cst->count(), 14);
    f.pgcManutencao->setCurrentWidget(f.tabTributos);
    fotografar(f, "tributacao_cst_91", {820, 640});
    if (!qEnvironmentVariable("ZELMORA_SCREENSHOT_DIR").isEmpty()) {
        cst->showPopup();
        cst->view()->window()->grab().save(qEnvironmentVariable("ZELMORA_SCREENSHOT_DIR") + "/tributacao_cst_lista.png");
        cst->hidePopup();
    }
    auto* ufst = qobject_cast<QComboBox*>(f.icms.campos.value("UFST"));
    ASSERT_NE(ufst, nullptr);
    QStringList ufs;
    for (int i = 0; i < ufst->count(); ++i)
        ufs << ufst->itemText(i);
    EXPECT_EQ(ufs.join(' '), "AC AL AP AM BA CE DF ES GO MA MT MS MG PA PB PR PE PI RJ RN RS RO RR SC SP SE TO");
}

// Regime 1 reads CSOSN; 900 empties only the relief reason and "UF ST". The IPI rate goes with an
// IPI CST that does not take one.
TEST_F(TributacaoTelasTest, SimplesNacionalCSOSNEIPI)
{
    empresa(1);
    DataSet& r = regraSalva();
    r.setValue("TRT_ICMS_CSOSN", "900");
    r.setValue("TRT_ICMS_MOTDESICMS", 9);
    r.setValue("TRT_ICMS_UFST", "MG");
    r.setValue("TRT_ICMS_PICMS", 18);
    r.setValue("TRT_ICMS_PCREDSN", 2.5);
    r.setValue("TRT_IPI_CST", "99");
    r.setValue("TRT_IPI_PIPI", 5);
    TfrmManutencaoTributacao f;
    f.FormShow();
    EXPECT_EQ(f.icms.lblCST->text(), "CSOSN");
    EXPECT_FALSE(f.icms.campos.value("CST")->isVisibleTo(&f));
    EXPECT_TRUE(f.edtIPI->isEnabled());
    f.SairICMS();
    EXPECT_TRUE(r.value("TRT_ICMS_MOTDESICMS").isNull());
    EXPECT_TRUE(r.value("TRT_ICMS_UFST").isNull());
    EXPECT_DOUBLE_EQ(r.value("TRT_ICMS_PICMS").toDouble(), 18);
    EXPECT_DOUBLE_EQ(r.value("TRT_ICMS_PCREDSN").toDouble(), 2.5);
    r.setValue("TRT_IPI_CST", "53");
    f.SairIPI();
    EXPECT_FALSE(f.edtIPI->isEnabled());
    EXPECT_TRUE(r.value("TRT_IPI_PIPI").isNull());
}

TEST_F(TributacaoTelasTest, PaginasPelaConfiguracao)
{
    empresa();
    regraSalva();
    for (const char* conf : {"S", "C"}) {
        SCOPED_TRACE(conf);
        exec("DELETE FROM PARAMETRO_TRIBUTACAO");
        exec("INSERT INTO PARAMETRO_TRIBUTACAO (PTT_ID, PTT_TIPO_TRIBUTACAO) VALUES (1, :t)", {{"t", conf}});
        TfrmManutencaoTributacao f;
        f.FormShow();
        const bool composta = QLatin1String(conf) == QLatin1String("C");
        EXPECT_EQ(f.pgcTributos->isTabVisible(f.pgcTributos->indexOf(f.tabICMS)), !composta);
        EXPECT_EQ(f.pgcTributos->isTabVisible(f.pgcTributos->indexOf(f.tabICMSUF)), composta);
        EXPECT_EQ(f.lblCFOP->toolTip(), composta ? "CFOP (Utilizado em Itens de Nota Fiscal com ISSQN)" : "CFOP");
    }
}

// State rows of a rule: none before the rule is saved; a second "SP" row is refused; a row needs
// its CFOP and origin; an edited row keeps its state; Ctrl+A loads 0 for a missing pair.
TEST_F(TributacaoTelasTest, LinhasPorEstadoDaRegra)
{
    empresa(3);
    exec("INSERT INTO ICMS_UF (TUI_UF_ORIGEM, TUI_UF_DESTINO, TUI_ALIQUOTA) VALUES ('SP', 'MG', 12), ('MG', 'MG', 18)");
    {
        DataSet& r = regras();
        r.open();
        r.append();
        TfrmManutencaoTributacao nova;
        nova.FormShow();
        EXPECT_THROW(nova.frmUF->Novo(), SilentAbort);
        EXPECT_EQ(dialogs.lastText(), "A Tributação deverá estar inserida para cadastrar o ICMS. Favor verificar.");
        EXPECT_TRUE(nova.frmUF->editor.isNull());
        r.cancel();
    }
    regraSalva();
    TfrmManutencaoTributacao f;
    f.FormShow();
    EXPECT_THROW(f.frmUF->Editar(), SilentAbort);
    EXPECT_EQ(dialogs.lastText(), "Favor selecionar o ICMS X UF para editar. Favor verificar.");

    auto novaLinha = [&](const QString& uf, const QVariant& cfop) {
        f.frmUF->Novo();
        auto* e = qobject_cast<TfrmManutencaoTributacaoICMSUF*>(f.frmUF->editor.data());
        EXPECT_NE(e, nullptr);
        e->FormShow();
        DataSet* l = f.frmUF->linhas();
        EXPECT_EQ(l->value("TIC_TRT_ID").toInt(), 5);
        l->setValue("TIC_UF", uf);
        l->setValue("TIC_CFO_ID", cfop);
        l->setValue("TIC_ICMS_ORIG", 0);
        return e;
    };
    auto* sp = novaLinha("SP", QVariant());
    EXPECT_THROW(sp->Salvar(), SilentAbort);
    EXPECT_EQ(dialogs.lastText(), "Preencha o campo \" CFOP\"");
    f.frmUF->linhas()->setValue("TIC_CFO_ID", 5102);
    ASSERT_NO_THROW(sp->Salvar());
    f.frmUF->Recarregar();
    auto* outra = novaLinha("SP", 6102);
    EXPECT_THROW(outra->Salvar(), SilentAbort);
    EXPECT_EQ(dialogs.lastText(), "Já existe configuração de ICMS para este estado. Favor verificar.");
    EXPECT_EQ(dialogs.shown().back().caption, "Mensagem do Sistema");
    EXPECT_EQ(contar("TRIBUTACAO_ICMS_UF"), 1);
    f.frmUF->linhas()->cancel();

    // Another state: Ctrl+A takes the company's own rate (missing: 0), the interstate rate and the
    // destination's internal rate into the enabled inputs.
    auto* mg = novaLinha("MG", 6102);
    f.frmUF->linhas()->setValue("TIC_ICMS_CST", "10");
    mg->SairICMS();
    f.frmUF->linhas()->setValue("TIC_ICMS_PICMS", 7);
    mg->CarregarAliquotas();
    EXPECT_DOUBLE_EQ(f.frmUF->linhas()->value("TIC_ICMS_PICMS").toDouble(), 0);
    EXPECT_DOUBLE_EQ(f.frmUF->linhas()->value("TIC_ICMS_PINTERESTADUAL").toDouble(), 12);
    EXPECT_DOUBLE_EQ(f.frmUF->linhas()->value("TIC_ICMS_PICMSST").toDouble(), 18);
    ASSERT_NO_THROW(mg->Salvar());
    f.frmUF->Recarregar();
    EXPECT_EQ(f.frmUF->linhas()->recordCount(), 2);

    ASSERT_TRUE(f.frmUF->linhas()->locate("TIC_UF", "SP"));
    f.frmUF->Editar();
    auto* ed = qobject_cast<TfrmManutencaoTributacaoICMSUF*>(f.frmUF->editor.data());
    ASSERT_NE(ed, nullptr);
    ed->FormShow();
    EXPECT_FALSE(ed->cbxUF->isEnabled());
    ASSERT_NO_THROW(ed->Salvar());   // editing the existing "SP" row is no duplicate

    f.frmUF->Recarregar();
    ASSERT_TRUE(f.frmUF->linhas()->locate("TIC_UF", "MG"));
    dialogs.answer(zel::ui::BtnYes);
    f.frmUF->Excluir();
    EXPECT_EQ(contar("TRIBUTACAO_ICMS_UF"), 1);
}

// A custom rule: rows only after it is saved; a row needs only its state; inactivation refused
// while a product names it as its exit custom rule.
TEST_F(TributacaoTelasTest, RegraCustomizada)
{
    empresa(3);
    DataSet& c = *DMManutencaoCadastro().cdsTributacaoCustICMS;
    c.open();
    c.append();
    c.setValue("TCI_DESCRICAO", "Substituição MG");
    c.setValue("TCI_TIPO", "S");
    c.setValue("TCI_SITUACAO", "A");
    TfrmManutencaoTributacaoCustICMS f;
    f.FormShow();
    EXPECT_THROW(f.frmUF->Novo(), SilentAbort);
    EXPECT_EQ(dialogs.lastText(), "A Tributação deverá estar inserida para cadastrar o ICMS X UF. Favor verificar.");
    EXPECT_TRUE(f.frmUF->editor.isNull());
    ASSERT_NO_THROW(f.Salvar());
    const int id = scalar("SELECT TCI_ID FROM TRIBUTACAO_CUST_ICMS").toInt();

    ASSERT_TRUE(c.locate("TCI_ID", id));
    c.edit();
    TfrmManutencaoTributacaoCustICMS g;
    g.FormShow();
    EXPECT_FALSE(g.rdgTCI_TIPO->isEnabled());
    g.frmUF->Novo();
    auto* e = qobject_cast<TfrmManutencaoTributacaoICMSUF*>(g.frmUF->editor.data());
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->windowTitle(), "Tributação Customizada ICMS X UF");
    e->FormShow();
    g.frmUF->linhas()->setValue("TTT_UF", "MG");
    ASSERT_NO_THROW(e->Salvar());   // no CFOP, no origin
    EXPECT_EQ(contar("TRIBUTACAO_CUST_ICMS_UF"), 1);

    exec("UPDATE materia_prima SET PTR_TCI_ID_SAIDA = :i WHERE id = 1", {{"i", id}});
    g.rdgTCI_SITUACAO->escolher("I");
    EXPECT_THROW(g.Salvar(), SilentAbort);
    EXPECT_EQ(dialogs.lastText(), "Essa tributação customizada não poderá ser \"Inativa\" pois já existe produto que "
                                  "está utilizando. Favor verificar.");
    exec("UPDATE materia_prima SET PTR_TCI_ID_SAIDA = NULL");
    ASSERT_NO_THROW(g.Salvar());
}

// The correspondence list and editor: a second rule for one "CFOP De", a rule onto itself, one
// that does not take a supplier's exit CFOP to a registered entry CFOP of its origin (5 to 1, 6 to
// 2, 7 to 3) are refused (the duplicate message first); changing a rule without touching its
// "CFOP De" is fine.
TEST_F(TributacaoTelasTest, CorrespondenciaDeCFOP)
{
    exec("INSERT INTO CFOP (CFO_ID, CFO_DESCRICAO) VALUES (2102, 'Compra de outro estado'), "
         "(1101, 'Compra para industrialização'), (6102, 'Venda para outro estado')");
    std::unique_ptr<TFrm_CadastroNF_ListaRegras> lista(CriarListaCFOPCorrespondencia(nullptr));
    EXPECT_EQ(lista->getTitulo(), "CFOP Correspondência");
    EXPECT_THROW(lista->Btn_EditarClick(), SilentAbort);
    EXPECT_EQ(dialogs.lastText(), "Favor selecionar no mínimo uma Tributação. Favor verificar.");
    EXPECT_TRUE(lista->editor.isNull());

    DataSet* ds = lista->dataSet();
    auto nova = [&](int de, int para) {
        lista->Btn_NovoClick();
        auto* e = qobject_cast<TfrmManutencaoConfiguracaoCFOPCorrespondencia*>(lista->editor.data());
        EXPECT_NE(e, nullptr);
        ds->setValue("PCC_CFO_DE_ID", de);
        ds->setValue("PCC_CFO_ATE_ID", para);
        return e;
    };
    ASSERT_NO_THROW(nova(5102, 1102)->Salvar());
    const struct {
        int de, para;
        const char* mensagem;
    } casos[] = {
        {5102, 1102, "Já existe regra com o CFOP De. Favor verificar."},
        {5102, 5102, "Já existe regra com o CFOP De. Favor verificar."},
        {6102, 6102, "O CFOP De não pode ser igual ao CFOP Para. Favor verificar."},
        {5405, 1403, "O CFOP Para 1403 não está cadastrado. Cadastre-o em CFOP antes de usá-lo na correspondência. "
                     "Favor verificar."},
        {5949, 9999, "O CFOP Para 9999 não é de entrada: na entrada o CFOP começa com 1, 2 ou 3. Favor verificar."},
        {5949, 6102, "O CFOP Para 6102 não é de entrada: na entrada o CFOP começa com 1, 2 ou 3. Favor verificar."},
        {5949, 2102, "O CFOP Para 2102 não é da origem do CFOP De 5949: a saída 5 entra como 1, a 6 como 2 e a 7 "
                     "como 3. Favor verificar."},
        {1949, 1102, "O CFOP De 1949 não é de saída: a correspondência parte do CFOP de saída do fornecedor, que "
                     "começa com 5, 6 ou 7. Favor verificar."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.de);
        EXPECT_THROW(nova(c.de, c.para)->Salvar(), SilentAbort);
        EXPECT_EQ(dialogs.lastText(), c.mensagem);
        ds->cancel();
    }
    EXPECT_EQ(contar("PARAMETRO_CFOP_CORRESPONDENCIA"), 1);
    ASSERT_TRUE(ds->locate("PCC_CFO_DE_ID", 5102));
    lista->Btn_EditarClick();
    auto* e = qobject_cast<TfrmManutencaoConfiguracaoCFOPCorrespondencia*>(lista->editor.data());
    ASSERT_NE(e, nullptr);
    ds->setValue("PCC_CFO_ATE_ID", 1101);
    ASSERT_NO_THROW(e->Salvar());
    EXPECT_EQ(scalar("SELECT PCC_CFO_ATE_ID FROM PARAMETRO_CFOP_CORRESPONDENCIA").toInt(), 1101);
    lista->onClose();
    EXPECT_FALSE(ds->active());
}

TEST_F(TributacaoTelasTest, ListaDeRegrasAbreEditores)
{
    empresa();
    regraSalva();
    regras().cancel();
    std::unique_ptr<TFrm_CadastroNF_ListaRegras> lista(CriarListaTributacao(nullptr));
    EXPECT_EQ(lista->getTitulo(), "Tributação");
    EXPECT_EQ(lista->DBGrid1->model()->rowCount(), 1);
    lista->Btn_EditarClick();
    auto* e = qobject_cast<TfrmManutencaoTributacao*>(lista->editor.data());
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(regras().state(), DataSet::State::Edit);
    fotografar(*e, "tributacao_editor", {820, 640});
    e->pgcManutencao->setCurrentWidget(e->tabTributos);
    fotografar(*e, "tributacao_editor_icms", {820, 640});
    regras().cancel();
    lista->onClose();
    EXPECT_TRUE(lista->editor.isNull());
    EXPECT_THROW(lista->Btn_NovoClick(), SilentAbort);   // the list was closed
    EXPECT_EQ(dialogs.lastText(), "Favor selecionar no mínimo uma Tributação. Favor verificar.");
    lista->recarregar();
    lista->Btn_NovoClick();
    EXPECT_EQ(regras().state(), DataSet::State::Insert);
    regras().cancel();
}

// "Novo" then "Cancelar" on the rule list twice stores nothing and takes no code: the rule saved
// next gets the first code.
TEST_F(TributacaoTelasTest, RegrasAbandonadasNaoGastamCodigo)
{
    empresa();
    std::unique_ptr<TFrm_CadastroNF_ListaRegras> lista(CriarListaTributacao(nullptr));
    DataSet* ds = lista->dataSet();
    for (int vez = 0; vez < 2; ++vez) {
        lista->Btn_NovoClick();
        auto* e = qobject_cast<TfrmManutencaoTributacao*>(lista->editor.data());
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(ds->value("TRT_ID").isNull());
        ds->setValue("TRT_DESCRICAO", "Abandonada");
        e->btnCancelar->click();
    }
    EXPECT_EQ(contar("TRIBUTACAO"), 0);
    lista->Btn_NovoClick();
    auto* e = qobject_cast<TfrmManutencaoTributacao*>(lista->editor.data());
    ASSERT_NE(e, nullptr);
    ds->setValue("TRT_DESCRICAO", "Venda interna");
    ds->setValue("TRT_TIPO", "S");
    ds->setValue("TRT_SITUACAO", "A");
    ds->setValue("TRT_CFOP", 5102);
    ds->setValue("TRT_IPI_CST", "99");
    ds->setValue("TRT_PIS_CST", "99");
    ASSERT_NO_THROW(e->Salvar()) << dialogs.lastText().toStdString();
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(TRT_ID) FROM TRIBUTACAO").toString(), "1");
}
