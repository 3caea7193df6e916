/*
 * Checks the parameter form, the data module behind the newer parameter tables, the password
 * cipher, the text picker and the registry that opens screens by action. The form tests fill
 * editors, save and read the row back by SQL, while the data module tests work on its datasets
 * directly. Passwords pass through GravarSenha into the dataset and come back through LerSenha,
 * with TUtil::Codifica tested separately for the stored format. The registry is shared state, so
 * its test empties it before and after use.
 */
#include "cadastros_fixture.h"

#include "app/config/codifica.h"
#include "app/config/configuracao.h"
#include "app/config/dm_manutencao_configuracao.h"
#include "app/config/forms/frm_sis_parametros.h"
#include "app/mainwindow/alvos.h"
#include "registrations/acoes_cadastros.h"
#include "registrations/forms/frm_catalogos.h"
#include "registrations/forms/frm_filtro_obs.h"
#include "registrations/forms/tabela_cadastros.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <memory>

class ParametrosTest : public CadastrosTest {
protected:
    // The data module is reached through a global accessor, so it is destroyed after each test
    // here to keep open datasets and pending edits from reaching the next one. This happens before
    // the base teardown.
    void TearDown() override
    {
        DestruirDMManutencaoConfiguracao();
        CadastrosTest::TearDown();
    }
};

TEST_F(ParametrosTest, EmptyTableGetsRowOneOnSave)
{
    // With no row to edit, the save has to insert one, and the queries below expect it under id 1.
    exec("DELETE FROM parametros");
    TFrm_Sis_Parametros f(DM_Categorias().CDS_Parametros);
    EXPECT_EQ(f.windowTitle(), "Parametros");
    EXPECT_EQ(f.paginas()->tabText(f.paginas()->currentIndex()), "Financeiro");
    auto* iss = static_cast<QComboBox*>(f.editor("RETENCAO_ISS"));
    iss->setCurrentIndex(iss->findText("Sem retenção"));
    // The decimal comma is what a user types; the column must hold 2.5, not 25 or 2.
    static_cast<QLineEdit*>(f.editor("ALIQ_ISS"))->setText("2,5");
    f.Btn_SalvarClick();
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM parametros").toInt(), 1);
    EXPECT_EQ(scalar("SELECT RETENCAO_ISS FROM parametros WHERE id = 1").toString(), "Sem retenção");
    EXPECT_DOUBLE_EQ(scalar("SELECT ALIQ_ISS FROM parametros WHERE id = 1").toDouble(), 2.5);
    // A NULL column also reads as an empty string here, so either form of "no logo" passes.
    EXPECT_EQ(scalar("SELECT logotipo FROM parametros WHERE id = 1").toString(), "");
}

TEST_F(ParametrosTest, LogoSurvivesASaveThatDidNotChangeIt)
{
    exec("DELETE FROM parametros");
    exec("INSERT INTO parametros (id, logotipo) VALUES (1, '/srv/empresa/logo.bmp')");
    {
        // The block destroys this form before another is built on the same CDS_Parametros, so the
        // second one has to load the logo from the dataset again.
        TFrm_Sis_Parametros f(DM_Categorias().CDS_Parametros);
        EXPECT_EQ(f.Edt_Logo->text(), "/srv/empresa/logo.bmp");
        // Only the rate is changed. The logo sits in a box of its own, and the save must not blank
        // it.
        static_cast<QLineEdit*>(f.editor("ALIQ_ISS"))->setText("3");
        f.Btn_SalvarClick();
        EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    }
    EXPECT_EQ(scalar("SELECT logotipo FROM parametros WHERE id = 1").toString(), "/srv/empresa/logo.bmp");
    EXPECT_DOUBLE_EQ(scalar("SELECT ALIQ_ISS FROM parametros WHERE id = 1").toDouble(), 3);
    // A logo chosen in the box is what the next save stores.
    TFrm_Sis_Parametros f(DM_Categorias().CDS_Parametros);
    f.Edt_Logo->setText("/srv/empresa/novo.bmp");
    f.Btn_SalvarClick();
    EXPECT_EQ(scalar("SELECT logotipo FROM parametros WHERE id = 1").toString(), "/srv/empresa/novo.bmp");
}

TEST_F(ParametrosTest, LookupsOfPaymentFormAndBankAccount)
{
    exec("INSERT INTO documentos (id, nome) VALUES (12, 'Crédito ICMS')");
    exec("INSERT INTO conta (id, id_tipoconta, id_banco, nome, agencia, numero) VALUES (8, 1, 1, 'Conta ICMS', "
         "'0001', '999-1')");
    TFrm_Sis_Parametros f(DM_Categorias().CDS_Parametros);
    static_cast<QLineEdit*>(f.editor("cod_pag_cred_icms"))->setText("12");
    // setText alone changes only what the box shows. updateRecord passes the 12 on to the dataset
    // field before the exit handler looks up the description.
    static_cast<zel::ui::DBEdit*>(f.editor("cod_pag_cred_icms"))->updateRecord();
    f.cod_pag_cred_icmsExit();
    EXPECT_EQ(static_cast<QLineEdit*>(f.editor("desc_pag_cred_icms"))->text(), "Crédito ICMS");
    f.Edt_Banco->setText("8");
    f.Edt_BancoExit();
    EXPECT_EQ(f.Edt_Banco_Nome->text(), "Conta ICMS");
    EXPECT_EQ(f.Edt_Banco_Numero->text(), "999-1");
    f.Edt_Banco->setText("77");   // no such account: the boxes stay
    f.Edt_BancoExit();
    // Still the branch of account 8: a failed lookup neither clears nor replaces what the previous
    // one filled in.
    EXPECT_EQ(f.Edt_Banco_Agencia->text(), "0001");
    f.Btn_SalvarClick();
    // The description is stored beside the code, so the lookup result must reach the dataset and
    // not just the screen.
    EXPECT_EQ(scalar("SELECT desc_pag_cred_icms FROM parametros WHERE id = 1").toString(), "Crédito ICMS");
}

TEST_F(ParametrosTest, IdsOfTheNewerParameterTables)
{
    TDMManutencaoConfiguracao& dm = DMManutencaoConfiguracao();
    dm.cdsCFOPCorrespondencia->open();
    dm.cdsCFOPCorrespondencia->append();
    // Taken at insert, before anything is posted.
    EXPECT_EQ(dm.cdsCFOPCorrespondencia->field("PCC_ID").asInteger(), 1);
    dm.cdsCFOPCorrespondencia->setValue("PCC_CFO_DE_ID", 5102);
    dm.cdsCFOPCorrespondencia->setValue("PCC_CFO_ATE_ID", 1202);
    dm.cdsCFOPCorrespondencia->post();
    EXPECT_EQ(scalar("SELECT PCC_CFO_ATE_ID FROM PARAMETRO_CFOP_CORRESPONDENCIA WHERE PCC_ID = 1").toInt(), 1202);

    dm.cdsParametroVenda->open();
    dm.cdsParametroVenda->append();
    // Unlike PCC_ID above, this id stays null after append and is there only once the record is
    // posted. Code that needs PVN_ID must read it after post().
    EXPECT_TRUE(dm.cdsParametroVenda->field("PVN_ID").isNull());
    dm.cdsParametroVenda->setValue("PVN_GERAR_DIAS_VALIDADE", 10);
    dm.cdsParametroVenda->post();
    EXPECT_EQ(dm.cdsParametroVenda->field("PVN_ID").asInteger(), 1);
    EXPECT_EQ(scalar("SELECT PVN_GERAR_DIAS_VALIDADE FROM PARAMETRO_VENDA WHERE PVN_ID = 1").toInt(), 10);
    auto q = dm.GetParametroVenda();
    // The query starts before its first row, so next() must succeed before a value is read.
    ASSERT_TRUE(q->next());
    EXPECT_EQ(q->value("PVN_ID").toInt(), 1);
}

TEST_F(ParametrosTest, MailPasswordsAreEncipheredAndNeverShown)
{
    TDMManutencaoConfiguracao& dm = DMManutencaoConfiguracao();
    zel::db::DataSet& ds = *dm.cdsParametroNotaFiscal;
    ds.open();
    ds.append();
    ds.setValue("PNF_ID", 1);
    TDMManutencaoConfiguracao::GravarSenha(ds, "PNF_EMAIL_PASSWORD", "s3gredo!");
    ds.post();
    const QString guardado = scalar("SELECT PNF_EMAIL_PASSWORD FROM PARAMETRO_NOTA_FISCAL").toString();
    EXPECT_FALSE(guardado.contains("s3gredo"));
    // The "v2:" prefix marks the current format; values made by CodificaLegado lack it.
    EXPECT_TRUE(guardado.startsWith("v2:"));
    EXPECT_EQ(TDMManutencaoConfiguracao::TextoSenha(ds, "PNF_EMAIL_PASSWORD"), "********");
    EXPECT_EQ(TDMManutencaoConfiguracao::LerSenha(ds, "PNF_EMAIL_PASSWORD"), "s3gredo!");
    // The placeholder typed back keeps the stored value.
    TDMManutencaoConfiguracao::GravarSenha(ds, "PNF_EMAIL_PASSWORD", TDMManutencaoConfiguracao::PlaceholderSenha());
    ds.post();
    // Enciphering the same text twice gives different results because of the random IV, so an
    // equal value shows that the stored text was kept and not enciphered again.
    EXPECT_EQ(scalar("SELECT PNF_EMAIL_PASSWORD FROM PARAMETRO_NOTA_FISCAL").toString(), guardado);

    // A value still under the former built-in key is enciphered again under the key in use when the
    // record is saved, even with the placeholder kept.
    const QString antigo = TUtil::CodificaLegado("C", "senha antiga", TConfiguracao::kChaveCifraAntiga);
    ds.edit();
    // Written with setValue, bypassing GravarSenha, so that the row holds the old form just as it
    // is.
    ds.setValue("PNF_EMAIL_PASSWORD", antigo);
    ds.post();
    TDMManutencaoConfiguracao::GravarSenha(ds, "PNF_EMAIL_PASSWORD", TDMManutencaoConfiguracao::PlaceholderSenha());
    ds.post();
    const QString regravado = scalar("SELECT PNF_EMAIL_PASSWORD FROM PARAMETRO_NOTA_FISCAL").toString();
    EXPECT_NE(regravado, antigo);
    EXPECT_TRUE(regravado.startsWith("v2:"));
    // The new value must come from the deciphered old password. Had the placeholder itself been
    // enciphered, this would read back as asterisks.
    EXPECT_EQ(TDMManutencaoConfiguracao::LerSenha(ds, "PNF_EMAIL_PASSWORD"), "senha antiga");
}

TEST(Codifica, RoundTripsAndReadsTheOlderForm)
{
    // The lengths sit around the 16-byte block: empty, short, exactly 16, and 17, which needs a
    // second block. The accented text takes more bytes in UTF-8 than it has characters.
    for (const QString& s : {QString(), QString("abc"), QString("1234567890abcdef"), QString("1234567890abcdefg"),
                             QString("Senha çom acentos")}) {
        const QString c = TUtil::Codifica("C", s);
        EXPECT_NE(c, TUtil::Codifica("C", s)) << "random IV";
        EXPECT_EQ(TUtil::Codifica("D", c), s);
    }
    // Padding goes up to the next multiple of 16: 16 stays 16 and 17 becomes 32. Empty input still
    // gives one full block, not zero bytes.
    EXPECT_EQ(TUtil::PadWithZeros("1234567890abcdef", 16).size(), 16);
    EXPECT_EQ(TUtil::PadWithZeros("1234567890abcdefg", 16).size(), 32);
    EXPECT_EQ(TUtil::PadWithZeros("", 16).size(), 16);
    // The key is made at first use; values in the older form under the former built-in key still read.
    EXPECT_NE(TUtil::ChaveCifra(), TConfiguracao::kChaveCifraAntiga);
    const QString antigo = TUtil::CodificaLegado("C", "senha antiga", TConfiguracao::kChaveCifraAntiga);
    EXPECT_FALSE(antigo.startsWith("v2:"));
    // Codifica takes no key or format argument, so reading this value means it recognises the
    // older form by itself.
    EXPECT_EQ(TUtil::Codifica("D", antigo), "senha antiga");
    EXPECT_EQ(TUtil::Codifica("D", "não é base64 ***"), TUtil::Codifica("D", "não é base64 ***"));   // no crash
}

TEST_F(CadastrosTest, TextPickerSearchesIdsAsText)
{
    exec("INSERT INTO nf_adicional (id, descricao) VALUES (12, 'Doze'), (112, 'Cento e doze'), (120, 'Cento e "
         "vinte'), (7, 'Sete 12%')");
    TFrm_Filtro_obs f;
    f.PrepararLista();
    EXPECT_EQ(f.CDS_Filtro_OBS->recordCount(), 4);
    f.Edt_Pesquisa->setText("12");
    f.btn_pesquisaClick();
    EXPECT_EQ(f.CDS_Filtro_OBS->recordCount(), 4);   // 12, 112, 120 and the text "12%"
    f.Edt_Pesquisa->setText("12%");
    // The percent sign is searched for literally. As an SQL wildcard it would also match ids such
    // as 12 and 120, and the count would not be 1.
    f.btn_pesquisaClick();
    ASSERT_EQ(f.CDS_Filtro_OBS->recordCount(), 1);
    f.Button2Click();
    const TFiltroobs r = f.ShowForm();
    // F_id is filled in even though nothing was chosen, so callers must test F_retorno before
    // using it.
    EXPECT_FALSE(r.F_retorno);
    EXPECT_EQ(r.F_id, "7");   // the first row of the list
    EXPECT_FALSE(f.CDS_Filtro_OBS->active());
}

// Every screen registered under its ribbon action builds: the catalogue and cost-centre frames,
// and the forms (the parties' screens and the company form are tested with the parties).
TEST_F(CadastrosTest, EveryRegisteredActionBuildsItsScreen)
{
    // Registrations left by earlier tests would hide a screen that RegistrarCadastros fails to
    // add.
    Alvos::limpar();
    RegistrarCadastros();
    QStringList frames;
    for (const Catalogo& c : Catalogos())
        frames << c.acao;
    frames << Acao::AC_Cat_Fin_CentroCusto;
    EXPECT_TRUE(frames.contains(Acao::AC_Cat_Ger_Cidades));
    EXPECT_TRUE(frames.contains(Acao::Action5));
    // Twelve catalogues plus the cost-centre frame. Adding or removing a catalogue means changing
    // this number.
    EXPECT_EQ(frames.size(), 13);
    QWidget painel;
    for (const QString& acao : frames) {
        SCOPED_TRACE(acao.toStdString());
        const Alvos::FabricaFrame* f = Alvos::frame(acao);
        ASSERT_NE(f, nullptr);
        QWidget* w = (*f)(&painel);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->parentWidget(), &painel);
        EXPECT_TRUE(w->objectName().startsWith("TFrm_"));
        // Deleting the frame also takes it out of painel, so each factory starts with an empty
        // parent.
        delete w;
    }
    QStringList forms;
    // nome is a C string, so both sides are wrapped to compare the text and not the pointers.
    for (const Alvos::AcaoTela& t : TabelaCadastros())
        if (t.form && QLatin1String(t.acao.nome) != QLatin1String(Acao::AC_Empresa))
            forms << t.acao.nome;
    // The comparison includes order, so moving a row in TabelaCadastros fails here as well as
    // adding one.
    EXPECT_EQ(forms, (QStringList{Acao::AC_CAT_Parametros, Acao::AC_Caixa_BaseMonetaria,
                                  Acao::AC_Caixa_ValBaseMonetaria, Acao::AC_Estoque_Tiposaida, Acao::ACM_Tipo_PDV}));
    QWidget janela;
    for (const QString& acao : forms) {
        SCOPED_TRACE(acao.toStdString());
        const Alvos::AbrirForm* f = Alvos::form(acao);
        ASSERT_NE(f, nullptr);
        (*f)(&janela);
        // Only direct children count, so a dialog nested inside the form does not disturb the
        // total. Exactly one is expected because the previous form is deleted at the end of each
        // pass.
        ASSERT_EQ(janela.findChildren<QDialog*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
        QDialog* d = janela.findChild<QDialog*>(QString(), Qt::FindDirectChildrenOnly);
        // The opener has to show the form and return; one that waited for the user would stop the
        // loop.
        EXPECT_TRUE(d->isVisible());
        delete d;
    }
    Alvos::limpar();
}
