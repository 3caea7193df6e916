// The report preview (navigation, zoom, split view, saving), the print dialog's page choices and
// printing, the copy-recipients dialog and the preview's e-mail, and EnviarEmail with a report.
#include "app_fixture.h"

#include "app/forms/frm_vizu_imp.h"
#include "app/util_email.h"
#include "platform/db/connection.h"
#include "platform/report/relatorio.h"
#include "platform/ui/cadastro_dialogo.h"
#include "support/test_certs.h"
#include "support/tls_server.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSpinBox>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// A listing of n pages: one detail band per page, each saying its page.
zel::report::Documento relatorio(int paginas)
{
    zel::report::Relatorio r;
    r.info.titulo = QStringLiteral("Relatório de teste");
    r.cabecalhoPagina(12).rotulo(0, 0, 190, 8, QStringLiteral("Empresa Teste - Pedidos"));
    r.detalhe(250).campo(0, 0, 190, 8, [&r] { return QStringLiteral("Pedido %1").arg(r.registroAtual() + 1); });
    r.rodapePagina(8).sistema(0, 0, 190, 6, QStringLiteral("Página {pagina} de {paginas}"));
    r.registros(paginas);
    return zel::report::renderiza(r);
}

int contarPaginas(const QString& arquivo)
{
    QByteArray out;
    zeltest::runProgram(QStringLiteral("pdfinfo"), {arquivo}, &out);
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromLatin1(out));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        zel::ui::ExibirModal() = false;
        zel::sys::setProgramDir(dir.path());
        zel::sys::setUserDataDir(dir.file("dados"));
        CriarSistemaGlobal();
    }
    void TearDown() override
    {
        zel::ui::ExibirModal() = true;
        zel::sys::setProgramDir(QString());
        zel::sys::setUserDataDir(QString());
    }
    zeltest::TempDir dir;
    zel::ui::ScriptedDialogs dialogs;
};

} // namespace

TEST_F(PreviewTest, NavigationFollowsAndStopsAtTheEnds)
{
    Tfrm_vizu_imp p(nullptr, relatorio(3), QStringLiteral("Pedidos"));
    EXPECT_EQ(p.windowTitle(), QStringLiteral("Pedidos"));
    EXPECT_EQ(p.tot_pag->text(), QStringLiteral("de 3"));
    EXPECT_EQ(p.num_pag->maximum(), 3);
    EXPECT_EQ(p.RvRenderPreview1->CurrentPage(), 1);
    EXPECT_EQ(p.RvRenderPreview2->CurrentPage(), 2);   // the lower view shows the next page
    p.anteriorClick();
    EXPECT_EQ(p.RvRenderPreview1->CurrentPage(), 1);
    p.proximaClick();
    p.proximaClick();
    EXPECT_EQ(p.RvRenderPreview1->CurrentPage(), 3);
    EXPECT_EQ(p.RvRenderPreview2->CurrentPage(), 3);   // no page after the last: the same one
    EXPECT_EQ(p.num_pag->value(), 3);
    p.proximaClick();
    EXPECT_EQ(p.RvRenderPreview1->CurrentPage(), 3);
    p.primeiraClick();
    EXPECT_EQ(p.num_pag->value(), 1);
    p.ultimaClick();
    EXPECT_EQ(p.RvRenderPreview1->CurrentPage(), 3);
    EXPECT_EQ(p.num_pag->value(), 3);
    p.num_pag->setValue(2);   // typing a page shows it
    EXPECT_EQ(p.RvRenderPreview1->CurrentPage(), 2);
    EXPECT_EQ(p.RvRenderPreview2->CurrentPage(), 3);
}

TEST_F(PreviewTest, OnePageReportAndSplitView)
{
    Tfrm_vizu_imp p(nullptr, relatorio(1), QStringLiteral("Um"));
    p.proximaClick();
    EXPECT_EQ(p.RvRenderPreview1->CurrentPage(), 1);
    EXPECT_FALSE(p.Pressionado());
    p.b_divide_telaClick();
    EXPECT_TRUE(p.Pressionado());
    EXPECT_TRUE(p.b_divide_tela->isChecked());
    EXPECT_FALSE(p.ScrollBox2->isHidden());
    EXPECT_EQ(p.RvRenderPreview2->CurrentPage(), 1);   // page 1 twice
    p.b_divide_telaClick();
    EXPECT_FALSE(p.Pressionado());
    EXPECT_TRUE(p.ScrollBox2->isHidden());
}

TEST_F(PreviewTest, ZoomStepsStopAtTheLimits)
{
    Tfrm_vizu_imp p(nullptr, relatorio(2), QStringLiteral("Z"));
    p.FormShow();
    EXPECT_EQ(p.RvRenderPreview1->ZoomFactor(), 100);
    const int largura100 = p.RvRenderPreview1->pixmap().width();
    p.mais_zoomClick();
    EXPECT_EQ(p.RvRenderPreview1->ZoomFactor(), 125);
    EXPECT_GT(p.RvRenderPreview1->pixmap().width(), largura100);
    p.perc_zoom->setCurrentText(QStringLiteral("200"));
    EXPECT_EQ(p.RvRenderPreview1->ZoomFactor(), 200);
    EXPECT_EQ(p.RvRenderPreview2->ZoomFactor(), 200);
    p.mais_zoomClick();
    EXPECT_EQ(p.RvRenderPreview1->ZoomFactor(), 200);
    p.perc_zoom->setCurrentText(QStringLiteral("25"));
    p.menos_zoomClick();
    EXPECT_EQ(p.RvRenderPreview1->ZoomFactor(), 25);
    EXPECT_EQ(p.RvRenderPreview2->ZoomFactor(), 25);
    p.mais_zoomClick();
    EXPECT_EQ(p.RvRenderPreview1->ZoomFactor(), 50);
}

TEST_F(PreviewTest, EmailNeedsTheMailSettingsAndARecipient)
{
    Tfrm_vizu_imp p(nullptr, relatorio(1), QStringLiteral("E"));
    p.email_destinatario = QStringLiteral("cliente@exemplo.com.br");
    p.FormShow();
    EXPECT_FALSE(p.email->isEnabled());
    EXPECT_FALSE(p.solicita_copia->isEnabled());
    TPermissoes& g = *Sistema_Global().permissoes;
    g.F_USER_EMAIL = "loja@exemplo.com.br";
    g.F_HOST_EMAIL = "127.0.0.1";
    g.F_SENHA_EMAIL = "x";
    g.F_AUTENTICA_EMAIL = "Sim";
    g.F_SMTP_EMAIL = "465";
    p.FormShow();
    EXPECT_TRUE(p.email->isEnabled());
    EXPECT_TRUE(p.email_botao->isEnabled());
    EXPECT_TRUE(p.solicita_confirmacao->isEnabled());
    p.email_destinatario = QStringLiteral("  ");
    p.FormShow();
    EXPECT_FALSE(p.email->isEnabled());
}

// The attachment of a mail: in a folder of the user's data that only the user reaches, never
// beside the program (an installed program's folder may be read-only).
TEST_F(PreviewTest, SavesInTheFourFormatsInTheUsersOwnFolder)
{
    Tfrm_vizu_imp p(nullptr, relatorio(2), QStringLiteral("S"));
    p.nome_default = QStringLiteral("../PDV 12/x");   // never a path out of the folder
    const QString pdf = p.SalvarComo(1, QStringLiteral("Não"));
    EXPECT_EQ(pdf, dir.file("dados/relatorios/PDV12x.pdf"));
    EXPECT_EQ(contarPaginas(pdf), 2);
    EXPECT_EQ(QFile::permissions(dir.file("dados/relatorios")) &
                  (QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther),
              QFileDevice::Permissions());
    p.SalvarComo(4, QStringLiteral("Não"));
    EXPECT_TRUE(dir.read("dados/relatorios/PDV12x.txt").contains("Pedido 2"));
    EXPECT_TRUE(dir.read("dados/relatorios/PDV12x.txt").contains("Página 2 de 2"));
    p.SalvarComo(2, QStringLiteral("Não"));
    EXPECT_TRUE(dir.read("dados/relatorios/PDV12x.rtf").startsWith("{\\rtf1"));
    EXPECT_TRUE(dir.read("dados/relatorios/PDV12x.rtf").contains("P\\u225?gina 1 de 2"));
    p.SalvarComo(3, QStringLiteral("Não"));
    EXPECT_TRUE(dir.read("dados/relatorios/PDV12x.html").contains("Pedido 1"));
    EXPECT_TRUE(QDir(dir.path()).entryList({"PDV12x.*"}, QDir::Files).isEmpty());
}

// The menu's "Salvar como..." asks where to write, proposing the report's name in the user's
// documents folder; nothing lands beside the program, and a cancelled question writes nothing.
TEST_F(PreviewTest, SaveFromTheMenuAsksWhere)
{
    auto& escolher = Tfrm_vizu_imp::EscolherArquivo();
    const auto original = escolher;
    QStringList propostos;
    QString resposta;
    escolher = [&](QWidget*, const QString&, const QString& proposto, const QString&) {
        propostos << proposto;
        return resposta;
    };
    Tfrm_vizu_imp p(nullptr, relatorio(2), QStringLiteral("Relatório de Inventario"));
    p.nome_default = QStringLiteral("Inventario");
    QAction* pdf = p.findChild<QAction*>(QStringLiteral("PDF2"));
    ASSERT_NE(pdf, nullptr);

    pdf->trigger();   // cancelled
    ASSERT_EQ(propostos.size(), 1);
    EXPECT_EQ(QFileInfo(propostos[0]).fileName(), "Inventario.pdf");
    EXPECT_NE(QFileInfo(propostos[0]).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
    EXPECT_FALSE(QFile::exists(dir.file("Inventario.pdf")));

    resposta = dir.file("escolhido/estoque");   // no extension typed: the format's is added
    QDir().mkpath(dir.file("escolhido"));
    pdf->trigger();
    EXPECT_EQ(contarPaginas(dir.file("escolhido/estoque.pdf")), 2);
    EXPECT_FALSE(QFile::exists(dir.file("Inventario.pdf")));

    // A folder that cannot be written is said, not thrown out of the menu.
    resposta = dir.file("nao_existe/x.txt");
    p.findChild<QAction*>(QStringLiteral("XT2"))->trigger();
    EXPECT_TRUE(dialogs.lastText().startsWith("Não foi possível gravar o arquivo")) << dialogs.lastText().toStdString();
    escolher = original;
}

TEST_F(PreviewTest, PrintDialogPageChoices)
{
    Tfrm_vizu_imp p(nullptr, relatorio(7), QStringLiteral("P"));
    Tfrm_imprimir_rave d(&p);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Imprimir"));
    EXPECT_EQ(d.copias->value(), 1);
    EXPECT_EQ(d.copias->maximum(), 9999);
    EXPECT_TRUE(d.todas->isChecked());
    EXPECT_EQ(d.selecao->text(), QStringLiteral("1-1"));
    EXPECT_EQ(d.PaginasEscolhidas().size(), 7);

    d.selecao_radio->setChecked(true);
    EXPECT_EQ(d.selecao->text(), QStringLiteral("1-7"));
    EXPECT_FALSE(d.painel_selecao->isHidden());
    EXPECT_TRUE(d.painel_paginas->isHidden());
    d.selecao->setText(QStringLiteral("2-3, 6,9"));   // a page past the end is left out
    EXPECT_EQ(d.PaginasEscolhidas(), (QList<int>{2, 3, 6}));

    d.paginas_radio->setChecked(true);
    EXPECT_EQ(d.de->text(), QStringLiteral("1"));
    EXPECT_EQ(d.ate->text(), QStringLiteral("7"));
    EXPECT_TRUE(d.painel_selecao->isHidden());
    d.de->setText(QStringLiteral("3"));
    d.ate->setText(QStringLiteral("4"));
    EXPECT_EQ(d.PaginasEscolhidas(), (QList<int>{3, 4}));
    d.ate->setText(QStringLiteral("quatro"));
    EXPECT_THROW(d.PaginasEscolhidas(), std::invalid_argument);

    d.todas->setChecked(true);
    EXPECT_TRUE(d.painel_paginas->isHidden());
}

TEST_F(PreviewTest, PrintsTheChosenPages)
{
    Tfrm_vizu_imp p(nullptr, relatorio(7), QStringLiteral("P"));
    Tfrm_imprimir_rave d(&p);
    d.impressora->setOutputFormat(QPrinter::PdfFormat);
    d.impressora->setOutputFileName(dir.file("impresso.pdf"));
    d.selecao_radio->setChecked(true);
    d.selecao->setText(QStringLiteral("2-3,7"));
    d.btnImprimirClick();
    EXPECT_EQ(contarPaginas(dir.file("impresso.pdf")), 3);
    QByteArray texto;
    zeltest::runProgram(QStringLiteral("pdftotext"), {dir.file("impresso.pdf"), QStringLiteral("-")}, &texto);
    EXPECT_TRUE(texto.contains("Pedido 2"));
    EXPECT_TRUE(texto.contains("Pedido 7"));
    EXPECT_FALSE(texto.contains("Pedido 1\n"));
}

TEST_F(PreviewTest, ReportEmailWithTheEngine)
{
    zel::settings::IniFile ini(dir.file("config.ini"));
    ini.writeString("EMAIL", "arquivo_ca", zeltest::gravarCA(dir.path()));
    CriarDM_Bd(std::make_shared<TConfiguracao>(TConfiguracao::Ler(ini.path())));
    zeltest::SmtpSink sink(zeltest::certificadosTeste());
    zel::report::Relatorio r;
    r.detalhe(250).rotulo(0, 0, 100, 8, QStringLiteral("Pedido 55"));
    r.registros(2);
    TUtil::EnviarEmail("PDV55", "c@exemplo.com.br", "Pedido 55", "Segue.", dir.path() + "/pdf/", r, tePadrao,
                       "127.0.0.1", "loja@exemplo.com.br", "pw", sink.porta(), false, false, true, false);
    ASSERT_EQ(sink.mensagens().size(), 1);
    EXPECT_TRUE(sink.mensagens()[0].dados.contains("filename=\"PDV55.pdf\""));
    EXPECT_EQ(contarPaginas(dir.path() + "/pdf/PDV55.pdf"), 2);
    EXPECT_EQ(dialogs.lastText(), QString::fromUtf8("Email enviado com sucesso!\n\nE-mail enviado para c@exemplo.com.br. "
                                                    "Anexos: PDV55.pdf."));
    DestruirDM_Bd();
}

// ------------------------------------------------------------------ with the company database

namespace {
class PreviewDbTest : public AppDbTest {
protected:
    void SetUp() override
    {
        AppDbTest::SetUp();
        zel::ui::ExibirModal() = false;
        zel::db::Query::execute(QStringLiteral(
            "INSERT INTO clientes_fornecedores_colaboradores (id, nome, email1) VALUES "
            "(9001, 'Comprador Um', 'um@exemplo.com.br'), (9002, 'Sem Email', '   ')"));
    }
    void TearDown() override
    {
        zel::ui::ExibirModal() = true;
        AppDbTest::TearDown();
    }
};
} // namespace

TEST_F(PreviewDbTest, CopyRecipientsFromTheContact)
{
    Tfrm_vizu_imp p(nullptr, relatorio(1), QStringLiteral("C"));
    p.nome_default = QStringLiteral("PDV0001");
    p.codCliFor = 9001;
    {
        Tfrm_envio_email d(&p);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Envio de email"));
        ASSERT_EQ(d.ListContatos->count(), 1);
        EXPECT_EQ(d.ListContatos->item(0)->text(), QStringLiteral("Comprador Um :um@exemplo.com.br"));
        d.ListContatos->item(0)->setCheckState(Qt::Checked);
        EXPECT_EQ(d.memoCopia->toPlainText(), QStringLiteral("um@exemplo.com.br;"));
        d.memoCopia->appendPlainText(QStringLiteral("dois@exemplo.com.br;"));
        d.mmEmailMsg->setPlainText(QStringLiteral("Linha 1\nLinha 2"));
        d.b_finalizarClick();
        EXPECT_EQ(d.email_copias, QStringLiteral("um@exemplo.com.br; dois@exemplo.com.br;"));
        EXPECT_EQ(d.obs_copias, QStringLiteral("Linha 1 Linha 2"));
    }
    // A contact whose address is blank adds nothing to the copies.
    p.codCliFor = 9002;
    {
        Tfrm_envio_email d(&p);
        ASSERT_EQ(d.ListContatos->count(), 1);
        d.ListContatos->item(0)->setCheckState(Qt::Checked);
        EXPECT_EQ(d.memoCopia->toPlainText(), QString());
    }
    // Another prefix: no contact list.
    p.nome_default = QStringLiteral("NFE0001");
    p.codCliFor = 9001;
    Tfrm_envio_email d(&p);
    EXPECT_EQ(d.ListContatos->count(), 0);
    EXPECT_EQ(Tfrm_envio_email::busca_email(QStringLiteral("sem dois pontos")), QString());
}

TEST_F(PreviewDbTest, EmailSendsThePdfAndRemovesIt)
{
    zel::settings::IniFile ini(dir->file("config.ini"));
    ini.writeString("EMAIL", "arquivo_ca", zeltest::gravarCA(dir->path()));
    ini.writeString("EMAIL", "tls_implicito", "1");
    DM_Bd().UsarConfiguracao(std::make_shared<TConfiguracao>(TConfiguracao::Ler(ini.path())));
    zeltest::SmtpSink sink(zeltest::certificadosTeste());
    TPermissoes& g = *Sistema_Global().permissoes;
    g.F_USER_EMAIL = "loja@exemplo.com.br";
    g.F_HOST_EMAIL = "127.0.0.1";
    g.F_SENHA_EMAIL = "pw";
    g.F_AUTENTICA_EMAIL = "Sim";
    g.F_SMTP_EMAIL = QString::number(sink.porta());

    Tfrm_vizu_imp p(nullptr, relatorio(2), QStringLiteral("Pedido"));
    p.nome_default = QStringLiteral("PDV0042");
    p.email_destinatario = QStringLiteral("cliente@exemplo.com.br");
    p.assunto_email = QStringLiteral("Pedido 42");
    p.FormShow();
    p.solicita_confirmacao->setChecked(true);
    p.emailClick();
    const auto msgs = sink.mensagens();
    ASSERT_EQ(msgs.size(), 1);
    EXPECT_TRUE(msgs[0].dados.contains("filename=\"PDV0042.pdf\""));
    EXPECT_TRUE(msgs[0].dados.contains("Disposition-Notification-To"));
    EXPECT_TRUE(msgs[0].dados.contains("JVBERi0"));   // the attachment is a PDF
    EXPECT_FALSE(QFile::exists(dir->file("PDV0042.pdf")));
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Email enviado com sucesso.\n\nE-mail enviado para ")))
        << dialogs.lastText().toStdString();
    EXPECT_TRUE(dialogs.lastText().endsWith(QStringLiteral("Anexos: PDV0042.pdf."))) << dialogs.lastText().toStdString();
}

// Picture of the preview with a 2-page report in split view (only when ZELMORA_SCREENSHOT is set).
TEST_F(PreviewTest, Screenshot)
{
    const QString destino = qEnvironmentVariable("ZELMORA_SCREENSHOT");
    if (destino.isEmpty())
        GTEST_SKIP() << "ZELMORA_SCREENSHOT not set";
    Tfrm_vizu_imp p(nullptr, relatorio(2), QStringLiteral("Relatório de pedidos"));
    p.resize(1100, 760);
    p.show();
    p.perc_zoom->setCurrentText(QStringLiteral("50"));
    p.b_divide_telaClick();
    QApplication::processEvents();
    QString arquivo = destino;
    arquivo.replace(QStringLiteral(".png"), QStringLiteral("_preview.png"));
    EXPECT_TRUE(p.grab().save(arquivo, "PNG"));
}
