// The program closed after a day with the authority down, walked through the screens: two notes of
// the demo company's orders, the first "Transmitir" with the state's authority unreachable and then
// sent in SVC-AN contingency and mailed (to a server that takes it and to one that refuses the
// recipient), the second refused as an EPEC DANFE without its registration and then printed and sent
// in FS-DA. Each console runs as the program runs it, in its own event loop, closed with its close
// button and freed; the main window is then closed as the user closes it, the program's event loop
// ends and frees what was closed. The close asks nothing, and the notes stored, their authorised XML
// and their files are whole. (The contingency chosen in the note editor is written to the note's row
// here: the editor has its own tests.)
#include "primeira_venda_fixture.h"

#include "app/config/codifica.h"
#include "sefaz_local/homologacao.h"
#include "support/tls_server.h"

#include <QPointer>
#include <QTimer>

namespace {

// The note in contingency of emission type tpEmis, entered ten minutes before its issue, its key to
// be made anew (what the editor's "Tipo de Emissão" stores).
void EmContingencia(int nota, int tpEmis)
{
    zel::db::Query::execute(
        QStringLiteral("UPDATE NOTA_FISCAL SET NFE_TPEMIS = :T, NFE_DHCONT = DATE(NFE_HEMI - INTERVAL 10 MINUTE), "
                       "NFE_HCONT = TIME(NFE_HEMI - INTERVAL 10 MINUTE), NFE_CHAVE = NULL, "
                       "NFE_XJUST = 'Servico da SEFAZ fora do ar para autorizacao' WHERE NFE_ID = :N"),
        {{"T", tpEmis}, {"N", nota}});
}

QVariant DaNota(const char* coluna, int nota)
{
    return zel::db::Query::scalar(QStringLiteral("SELECT %1 FROM NOTA_FISCAL WHERE NFE_ID = :N").arg(QLatin1String(coluna)),
                                  {{"N", nota}});
}

} // namespace

class FecharProgramaTest : public PrimeiraVendaTest {
protected:
    // "Integração NF-e" on the note as the program shows the console: in its own event loop, where
    // Passos runs (its NF-e component on the stand-in) before the clerk closes it with its close
    // button; the console is freed as the program frees it when its loop ends.
    void NoConsole(TFrm_CadastroNF_NF& notas, int nota, const std::function<void(TfrmIntegracaoNFe&)>& Passos)
    {
        ASSERT_TRUE(TFrm_CadastroNF_NF::Lista()->locate("NFE_ID", nota)) << passo.toStdString();
        QPointer<TfrmIntegracaoNFe> console;
        QTimer::singleShot(0, &notas, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            console = qobject_cast<TfrmIntegracaoNFe*>(modal);
            if (console) {
                ComponenteNoStandIn();
                Passos(*console);
            }
            if (modal)
                modal->close();
        });
        zel::ui::ExibirModal() = true;
        notas.btnIntegracao->click();
        zel::ui::ExibirModal() = false;
        EXPECT_TRUE(console.isNull()) << passo.toStdString() << ": the console closed was not freed";
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << passo.toStdString();
    }
};

TEST_F(FecharProgramaTest, AfterContingencySendsPrintsAndMailsTheProgramClosesAskingNothingWithItsDataWhole)
{
    TFrm_Principal& w = abrir();
    auto sefaz = std::make_unique<zeltest::RespostasHomologacao>(*stub);
    QStringList pdfs;   // every DANFE the console prints, as the PDF it would be
    vorq::TVorqNFeDANFeRL::InstalarSaidaImpressao([this, &pdfs](const zel::report::Documento& doc, bool, const QString&, int) {
        pdfs << dir->file(QStringLiteral("danfe-%1.pdf").arg(pdfs.size() + 1));
        zel::report::salvaPdf(doc, pdfs.last());
    });
    const auto& certs = zeltest::certificadosTeste();
    zeltest::SmtpSink aceita(certs);
    zeltest::SmtpSink recusa(certs, {false, "fiscal@papelariacampineira.com.br", false});
    zel::db::Query::execute(
        QStringLiteral("UPDATE PARAMETRO_NOTA_FISCAL SET PNF_EMAIL_HOST = '127.0.0.1', PNF_EMAIL_PORT = :P, "
                       "PNF_EMAIL_USERNAME = 'fiscal@zelmora.com.br', PNF_EMAIL_PASSWORD = :S, PNF_EMAIL_SSL = 'S', "
                       "PNF_EMAIL_TSL = 'N', PNF_EMAIL_IS_HTML = 'N'"),
        {{"P", QString::number(aceita.porta())}, {"S", TUtil::Codifica("C", "s3nha-do-smtp")}});
    // After the cipher, which may keep a new key in the settings and reload them.
    DM_Bd().Configuracao().emailArquivoCa = zeltest::gravarCA(dir->path());

    int a = 0, b = 0;
    QString numeroA, numeroB;
    ASSERT_NE(NotaDoPedido(w, a, numeroA), nullptr) << passo.toStdString();
    TFrm_CadastroNF_NF* notas = NotaDoPedido(w, b, numeroB);
    ASSERT_NE(notas, nullptr) << passo.toStdString();

    const quint16 porta = stub->porta();
    NoConsole(*notas, a, [&](TfrmIntegracaoNFe& console) {
        // The authority's stand-in stopped: its port refuses every connection.
        Passo("SEFAZ fora do ar");
        sefaz.reset();
        stub.reset();
        console.btnCriarEnviar->click();
        ASSERT_EQ(dialogs.shown().size(), 1u) << caixas().toStdString();
        EXPECT_TRUE(dialogs.lastText().contains("A SEFAZ não respondeu: a conexão foi recusada")) << caixas().toStdString();
        EXPECT_EQ(DaNota("NFE_STATUS", a).toString(), "A");

        // The stand-in back on its port; the clerk has meanwhile chosen the SVC-AN contingency.
        Passo("SVC-AN");
        stub = std::make_unique<zeltest::SefazStub>(certs, dir->file("stub-de-volta"), QString(), porta);
        sefaz = std::make_unique<zeltest::RespostasHomologacao>(*stub);
        EmContingencia(a, 6);
        console.edtChave->clear();
        console.btnCriarEnviar->click();
        ASSERT_TRUE(dialogs.shown().empty()) << passo.toStdString() << ": " << caixas().toStdString();
        ASSERT_EQ(pdfs.size(), 1) << passo.toStdString();   // the DANFE of the note authorised

        Passo("e-mail aceito");
        console.edtPathPDF->setText(dir->file("pdf"));
        console.btnEnviarEmail->click();
        // After the notice, at this console's first signature check, that no trusted authorities are set.
        ASSERT_EQ(dialogs.shown().size(), 2u) << caixas().toStdString();
        EXPECT_TRUE(dialogs.shown()[0].text.startsWith("A autoridade certificadora do assinante não foi conferida"));
        EXPECT_TRUE(dialogs.lastText().startsWith("E-mail enviado para fiscal@papelariacampineira.com.br"))
            << caixas().toStdString();
        EXPECT_EQ(aceita.mensagens().size(), 1);

        Passo("e-mail recusado");
        zel::db::Query::execute(QStringLiteral("UPDATE PARAMETRO_NOTA_FISCAL SET PNF_EMAIL_PORT = :P"),
                                {{"P", QString::number(recusa.porta())}});
        console.btnEnviarEmail->click();
        ASSERT_EQ(dialogs.shown().size(), 1u) << caixas().toStdString();
        EXPECT_EQ(dialogs.shown()[0].icon, zel::ui::Icon::Error);
        EXPECT_TRUE(dialogs.lastText().contains("recusou o destinatário fiscal@papelariacampineira.com.br"))
            << caixas().toStdString();
        EXPECT_TRUE(recusa.mensagens().isEmpty());
    });
    ASSERT_FALSE(HasFatalFailure());

    NoConsole(*notas, b, [&](TfrmIntegracaoNFe& console) {
        Passo("EPEC sem registro");
        EmContingencia(b, 4);
        console.edtChave->clear();
        console.btnPrevisualizar->click();
        ASSERT_EQ(dialogs.shown().size(), 1u) << caixas().toStdString();
        EXPECT_EQ(dialogs.shown()[0].icon, zel::ui::Icon::Error);
        EXPECT_TRUE(dialogs.lastText().contains("não foi impresso: a nota está em contingência EPEC")) << caixas().toStdString();
        EXPECT_EQ(pdfs.size(), 1);

        Passo("FS-DA");
        EmContingencia(b, 5);
        console.edtChave->clear();
        console.btnPrevisualizar->click();
        ASSERT_TRUE(dialogs.shown().empty()) << passo.toStdString() << ": " << caixas().toStdString();
        ASSERT_EQ(pdfs.size(), 2) << passo.toStdString();
        EXPECT_TRUE(zeltest::relatorio::paginasTexto(pdfs[1]).join(QLatin1Char('\f')).contains("DADOS DA NF-E"));
        console.btnCriarEnviar->click();
        ASSERT_TRUE(dialogs.shown().empty()) << passo.toStdString() << ": " << caixas().toStdString();
        ASSERT_EQ(pdfs.size(), 3) << passo.toStdString();
    });
    ASSERT_FALSE(HasFatalFailure());

    // The main window closed as the user closes it: the program's event loop ends and frees what
    // was closed, then the window goes as the program's start-up frees it.
    Passo("fechar o programa");
    QTimer::singleShot(0, &w, [&w] { w.close(); });
    // Ends a loop the close did not end (the test then fails instead of waiting).
    QTimer guarda;
    guarda.setSingleShot(true);
    QObject::connect(&guarda, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guarda.start(60000);
    EXPECT_EQ(QCoreApplication::exec(), 0) << "the main window's close did not end the program";
    guarda.stop();
    EXPECT_TRUE(dialogs.shown().empty()) << caixas().toStdString();
    janela.reset();
    DestruirDMFiscal();

    // What was stored is whole: each note authorised in its contingency, its authorised XML in the
    // database and in its file; the EPEC never registered.
    for (const auto& [nota, tpEmis] : {std::pair{a, 6}, std::pair{b, 5}}) {
        SCOPED_TRACE(tpEmis);
        EXPECT_EQ(DaNota("NFE_STATUS", nota).toString(), "F");
        const QString chave = DaNota("NFE_CHAVE", nota).toString();
        ASSERT_EQ(chave.size(), 44);
        EXPECT_EQ(chave.mid(34, 1), QString::number(tpEmis));
        const QString protocolo = DaNota("NFE_FATURAMENTO_PROTOCOLO", nota).toString();
        EXPECT_EQ(protocolo.size(), 15) << protocolo.toStdString();
        const QByteArray autorizado = XMLAutorizados::NFeProc(nota);
        EXPECT_TRUE(autorizado.contains(("<nProt>" + protocolo + "</nProt>").toUtf8()));
        EXPECT_TRUE(autorizado.contains(("Id=\"NFe" + chave).toUtf8()));
        EXPECT_EQ(ler(XMLAutorizados::CaminhoNFeProc(chave)), autorizado);
    }
    EXPECT_TRUE(DaNota("NFE_EPEC_PROTOCOLO", b).isNull());
    EXPECT_EQ(stub->recebidos(QStringLiteral("NfeAutorizacao")).size(), 2);
}
