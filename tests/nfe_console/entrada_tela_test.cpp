// The inbound-document tool's screen: its pages, the settings row with the password never shown,
// the message list kept in the day's log, the cycle running only while the screen is open.
#include "entrada_fixture.h"

#include "nfe_console/forms/frm_entrada_xml.h"
#include "platform/ui/br_edits.h"
#include "platform/ui/db_controls.h"
#include "support/fotografia.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>

using namespace entradatest;

namespace {

class EntradaTelaTest : public EntradaTest {
protected:
    void SetUp() override
    {
        EntradaTest::SetUp();
        antes = QDir::currentPath();
        // Started from some other folder: nothing of the program's lands there.
        QDir().mkpath(dir->file("inicio"));
        QDir::setCurrent(dir->file("inicio"));
    }
    void TearDown() override
    {
        QDir::setCurrent(antes);
        EntradaTest::TearDown();
    }
    QString antes;
};

} // namespace

TEST_F(EntradaTelaTest, ConsultaPelaTelaRegistraAsMensagensNoLogDoDia)
{
    const QString a = Chave(1, 1234), b = Chave(1, 1235);
    auto f = std::make_unique<Tfrmxml>(nullptr, dm.get());
    EXPECT_EQ(f->windowTitle(), "Manifestação e Download de XML");
    EXPECT_EQ(f->PageControl->currentIndex(), 1);
    // The certificate's company and CNPJ in the status bar.
    EXPECT_EQ(f->lblCNPJ->text(), "11.222.333/0001-81");
    EXPECT_FALSE(f->lblValidade->text().isEmpty());

    // 137 first: the message with the date-time in the list.
    stub->roteiroFixo("NFeDistribuicaoDFe", {zeltest::RetDistDFeInt(137, "Nenhum documento localizado")});
    f->btnConsultarSefaz->click();
    ASSERT_EQ(f->ListBoxError->count(), 1);
    const QString linha = f->ListBoxError->item(0)->text();
    EXPECT_TRUE(linha.endsWith(" - Nenhuma XML de NFe consultada!")) << linha.toStdString();
    EXPECT_TRUE(QDateTime::fromString(linha.left(19), "dd/MM/yyyy HH:mm:ss").isValid()) << linha.toStdString();

    // Then two summaries: they fill the pending page.
    stub->roteiroFixo("NFeDistribuicaoDFe",
                      {zeltest::RetDistDFeInt(138, "Documento(s) localizado(s)",
                                              {zeltest::DocZip("41", "resNFe_v1.01.xsd", ResNFe(a)),
                                               zeltest::DocZip("42", "resNFe_v1.01.xsd", ResNFe(b))})});
    f->btnConsultarSefaz->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Consulta terminada!"});
    f->btnAtualizarLista->click();
    EXPECT_EQ(f->PageControl->currentIndex(), 1);
    EXPECT_EQ(f->grdDFe->model()->rowCount(), 2);
    EXPECT_EQ(f->grdDFe->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Número NFe");
    EXPECT_EQ(f->grdDFe->model()->index(0, 0).data().toString(), "000001234");
    zeltest::Fotografar(*f, "entrada_xml_pendentes");

    f->close();
    f.reset();
    EXPECT_FALSE(dm->AutoExec.isActive());
    // The day's log is in the user's data folder, not where the program was started.
    const QString log = zel::sys::userDataFile("Log/log-" + QDate::currentDate().toString("ddMMyyyy") + ".txt");
    EXPECT_FALSE(QDir(dir->file("inicio/Log")).exists());
    QFile arq(log);
    ASSERT_TRUE(arq.open(QIODevice::ReadOnly));
    EXPECT_TRUE(arq.readAll().contains(" - Nenhuma XML de NFe consultada!"));
    // It names suppliers: the user's alone.
    EXPECT_EQ(arq.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    arq.close();

    // The same day's messages come back at the next opening.
    Tfrmxml g(nullptr, dm.get());
    ASSERT_EQ(g.ListBoxError->count(), 1);
    EXPECT_EQ(g.ListBoxError->item(0)->text(), linha);
}

TEST_F(EntradaTelaTest, ConfiguracoesGravamSemMostrarASenhaEOTimerParaAoFechar)
{
    Tfrmxml f(nullptr, dm.get());
    f.btnConfiguracoes->click();
    EXPECT_EQ(f.PageControl->currentIndex(), 0);
    EXPECT_FALSE(f.btnPost->isEnabled());
    EXPECT_TRUE(f.rbOpenSSL->isChecked());
    EXPECT_FALSE(f.edtNumeroSerie->isEnabled());
    EXPECT_TRUE(f.edtArquivoPFX->isEnabled());
    EXPECT_FALSE(f.edtAutoTimer->isEnabled());
    EXPECT_EQ(f.cbUF->count(), 27);
    EXPECT_EQ(f.cbUF->currentText(), "SP");
    // The stored password is never shown, not even enciphered.
    const QString senha = QString::fromUtf8(zeltest::certificadosTeste().senha);
    EXPECT_NE(f.edtSenha->text(), senha);
    EXPECT_FALSE(f.edtSenha->text().isEmpty());
    EXPECT_NE(f.edtSenha->text(), dm->XmlCfg.field("Senha").asString());
    zeltest::Fotografar(f, "entrada_xml_configuracoes");

    // Ticking the automatic cycle and saving: stored, and the timer runs while the form is open.
    f.edtAutoExecute->setChecked(true);
    f.edtAutoExecute->updateRecord();
    EXPECT_TRUE(f.edtAutoTimer->isEnabled());
    ASSERT_TRUE(f.btnPost->isEnabled());
    // The certificate buttons wait for the pending change to be saved.
    f.btnPesquisarArquivoPFX->click();
    EXPECT_EQ(dialogs.lastText(), "Favor salvar as alterações antes de continuar!");
    dialogs.clear();
    f.btnPost->click();
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    EXPECT_FALSE(f.btnPost->isEnabled());
    EXPECT_EQ(Scalar("SELECT AutoExecute FROM xmlcfg").toInt(), 1);
    // The password kept as it was (the placeholder was not typed over) and still opens the PFX.
    EXPECT_EQ(TUtil::Codifica("D", Scalar("SELECT Senha FROM xmlcfg").toString()), senha);
    EXPECT_TRUE(dm->AutoExec.isActive());
    EXPECT_EQ(dm->AutoExec.interval(), 1000 * 60000);

    // A new password typed: stored enciphered.
    f.edtSenha->setText("nova-senha");
    emit f.edtSenha->textEdited("nova-senha");
    f.btnPost->click();
    const QString guardada = Scalar("SELECT Senha FROM xmlcfg").toString();
    EXPECT_FALSE(guardada.contains("nova-senha"));
    EXPECT_EQ(TUtil::Codifica("D", guardada), "nova-senha");

    // Clearing the base asks first; No keeps the rows.
    zel::db::Query::execute("INSERT INTO xmlnfe (idDFe, chNFe, NFe, DFe) VALUES (1, 'x', 'F', 'F')");
    dialogs.clear();
    dialogs.answer(zel::ui::BtnNo);
    f.btnLimparBaseDados->click();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].caption, "Apagar");
    EXPECT_EQ(dialogs.shown()[0].text, "Deseja realmente apagar todas as notas fiscais?");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM xmlnfe").toInt(), 1);
    dialogs.answer(zel::ui::BtnYes);
    f.btnLimparBaseDados->click();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM xmlnfe").toInt(), 0);

    f.close();
    EXPECT_FALSE(dm->AutoExec.isActive());
}

TEST_F(EntradaTelaTest, XMLsBaixadosListaOMesEPesquisaPeloNumero)
{
    const QDate hoje = QDate::currentDate();
    zel::db::Query::execute("INSERT INTO xmlnfe (idDFe, xNumeroNFe, chNFe, xNome, dhEmi, NFe, DFe) VALUES "
                            "(1, '000001234', 'a', 'FORNECEDOR A', :hoje, 'T', 'T'), "
                            "(2, '000000007', 'b', 'FORNECEDOR B', :hoje, 'T', 'T'), "
                            "(3, '000000008', 'c', 'FORNECEDOR C', :antes, 'T', 'T'), "
                            "(4, '000000009', 'd', 'FORNECEDOR D', :hoje, 'F', 'T')",
                            {{"hoje", hoje}, {"antes", hoje.addMonths(-2)}});
    Tfrmxml f(nullptr, dm.get());
    f.btnXMLsBaixados->click();
    EXPECT_EQ(f.PageControl->currentIndex(), 2);
    EXPECT_EQ(f.edtDataInicial->date(), QDate(hoje.year(), hoje.month(), 1));
    EXPECT_EQ(f.edtDataFinal->date(), QDate(hoje.year(), hoje.month(), hoje.daysInMonth()));
    EXPECT_EQ(f.grdNFe->model()->rowCount(), 2);
    zeltest::Fotografar(f, "entrada_xml_baixados");

    f.edtNFeNumero->setValue(1234);
    f.btnNFePesquisar->click();
    ASSERT_EQ(f.grdNFe->model()->rowCount(), 1);
    EXPECT_EQ(f.grdNFe->model()->index(0, 2).data().toString(), "FORNECEDOR A");
    // Number 0: by the dates.
    f.edtNFeNumero->setValue(0);
    f.edtDataInicial->setDate(hoje.addMonths(-2));
    f.btnNFePesquisar->click();
    EXPECT_EQ(f.grdNFe->model()->rowCount(), 3);
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
}

// The notice that no trusted list of authorities is set reaches the clerk in a message, not only
// the list, at the first signature check of each opening of the tool, whatever step checked.
TEST_F(EntradaTelaTest, AvisoDeQueNaoHaListaDeACApareceUmaVezACadaAbertura)
{
    const QString kAviso = QStringLiteral("A autoridade certificadora do assinante não foi conferida");
    const auto avisos = [&] {
        int n = 0;
        for (const auto& d : dialogs.shown())
            if (d.text.startsWith(kAviso)) {
                EXPECT_EQ(d.icon, zel::ui::Icon::Warning);
                ++n;
            }
        return n;
    };
    const QString a = Chave(1, 2001), b = Chave(1, 2002);
    auto f = std::make_unique<Tfrmxml>(nullptr, dm.get());
    ASSERT_TRUE(dm->VorqNFe1.SSL().CAsAssinantes.isEmpty());
    stub->roteiroFixo("NFeDistribuicaoDFe",
                      {zeltest::RetDistDFeInt(138, "Documento(s) localizado(s)",
                                              {zeltest::DocZip("51", "resNFe_v1.01.xsd", ResNFe(a)),
                                               zeltest::DocZip("52", "procNFe_v4.00.xsd", ProcNFe(a, kCNPJ))})});
    f->btnConsultarSefaz->click();
    EXPECT_EQ(avisos(), 1) << dialogs.texts().join(" | ").toStdString();
    bool naLista = false;
    for (int i = 0; i < f->ListBoxError->count(); ++i)
        naLista = naLista || f->ListBoxError->item(i)->text().contains(kAviso);
    EXPECT_TRUE(naLista);
    // Not again in this opening.
    dialogs.clear();
    stub->roteiroFixo("NFeDistribuicaoDFe",
                      {zeltest::RetDistDFeInt(138, "Documento(s) localizado(s)",
                                              {zeltest::DocZip("53", "resNFe_v1.01.xsd", ResNFe(b)),
                                               zeltest::DocZip("54", "procNFe_v4.00.xsd", ProcNFe(b, kCNPJ))})});
    f->btnConsultarSefaz->click();
    EXPECT_EQ(avisos(), 0) << dialogs.texts().join(" | ").toStdString();
    f->close();
    f.reset();

    // The next opening: the pick-up of the downloaded notes checks first, and tells it again.
    dialogs.clear();
    Tfrmxml g(nullptr, dm.get());
    g.btnAtualizarLista->click();
    EXPECT_EQ(avisos(), 1) << dialogs.texts().join(" | ").toStdString();
    EXPECT_TRUE(QFileInfo::exists(dm->GetPathPDFNFe(QDate(2026, 3, 10), a)));
}

// The documents a query set aside are counted on their button and listed on their page, where the
// chosen one is taken again or, once the clerk confirms, discarded.
TEST_F(EntradaTelaTest, DocumentosRecusadosListadosTentadosDeNovoEDescartados)
{
    auto f = std::make_unique<Tfrmxml>(nullptr, dm.get());
    EXPECT_EQ(f->btnRecusados->text(), "Documentos Recusados");
    stub->roteiroFixo("NFeDistribuicaoDFe",
                      {zeltest::RetDistDFeInt(138, "Documento(s) localizado(s)",
                                              {zeltest::DocZip("61", "resNFe_v1.01.xsd", ResNFe(Chave(1, 3001))),
                                               "<docZip NSU=\"000000000000062\" schema=\"resNFe_v1.01.xsd\">H4sI*n\u00e3o"
                                               "</docZip>"},
                                              "000000000000062")});
    f->btnConsultarSefaz->click();
    EXPECT_EQ(f->btnRecusados->text(), "Documentos Recusados (1)");
    f->btnRecusados->click();
    EXPECT_EQ(f->PageControl->currentIndex(), 3);
    ASSERT_EQ(f->grdRecusados->model()->rowCount(), 1);
    EXPECT_EQ(f->grdRecusados->model()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "Motivo");
    EXPECT_EQ(f->grdRecusados->model()->index(0, 0).data().toString(), "000000000000062");
    EXPECT_TRUE(f->grdRecusados->model()->index(0, 2).data().toString().contains("Base64"));
    zeltest::Fotografar(*f, "entrada_xml_recusados");

    // Still refused: told, kept.
    dialogs.clear();
    f->btnRecusadoTentar->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"O documento NSU 000000000000062 continua recusado: veja o motivo na lista."});
    EXPECT_EQ(f->grdRecusados->model()->rowCount(), 1);
    // Discarding asks first, No by default.
    dialogs.clear();
    dialogs.answer(zel::ui::BtnNo);
    f->btnRecusadoDescartar->click();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].defaultButton, zel::ui::BtnNo);
    EXPECT_EQ(f->grdRecusados->model()->rowCount(), 1);
    dialogs.answer(zel::ui::BtnYes);
    f->btnRecusadoDescartar->click();
    EXPECT_EQ(f->grdRecusados->model()->rowCount(), 0);
    EXPECT_EQ(f->btnRecusados->text(), "Documentos Recusados");
    EXPECT_TRUE(f->ListBoxError->item(f->ListBoxError->count() - 1)->text().endsWith(
        " - O documento NSU 000000000000062 foi descartado."));
}
