// The program closed after a day with the authority down, walked through the screens: two notes of
// the demo company's orders, the first "Transmitir" with the state's authority unreachable and then
// sent in SVC-AN contingency and mailed (to a server that takes it and to one that refuses the
// recipient), the second refused as an EPEC DANFE without its registration and then printed and sent
// in FS-DA; the main window is then closed as the user closes it, with the last console still open,
// and the event loop ends and frees what was closed. The close asks nothing and the notes stored,
// their authorised XML and their files are whole. (The contingency chosen in the note editor is
// written to the note's row here: the editor has its own tests.)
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

TEST_F(PrimeiraVendaTest, AfterContingencySendsPrintsAndMailsTheProgramClosesAskingNothingWithItsDataWhole)
{
    TFrm_Principal& w = abrir();
    auto sefaz = std::make_unique<zeltest::RespostasHomologacao>(*stub);
    QStringList pdfs;   // every DANFE the console prints, as the PDF it would be
    vorq::TVorqNFeDANFeRL::InstalarSaidaImpressao([this, &pdfs](const zel::report::Documento& doc, bool, const QString&, int) {
        pdfs << dir->file(QStringLiteral("danfe-%1.pdf").arg(pdfs.size() + 1));
        zel::report::salvaPdf(doc, pdfs.last());
    });

    int a = 0, b = 0;
    QString numeroA, numeroB;
    ASSERT_NE(NotaDoPedido(w, a, numeroA), nullptr) << passo.toStdString();
    TFrm_CadastroNF_NF* notas = NotaDoPedido(w, b, numeroB);
    ASSERT_NE(notas, nullptr) << passo.toStdString();

    // The authority's stand-in stopped: its port refuses every connection.
    Passo("SEFAZ fora do ar");
    const quint16 porta = stub->porta();
    sefaz.reset();
    stub.reset();
    TfrmIntegracaoNFe* console = ConsoleDaNota(*notas, a);
    ASSERT_NE(console, nullptr);
    console->btnCriarEnviar->click();
    ASSERT_EQ(dialogs.shown().size(), 1u) << caixas().toStdString();
    EXPECT_TRUE(dialogs.lastText().contains("A SEFAZ não respondeu: a conexão foi recusada")) << caixas().toStdString();
    EXPECT_EQ(DaNota("NFE_STATUS", a).toString(), "A");

    // The stand-in back on its port; the clerk has meanwhile chosen the SVC-AN contingency.
    Passo("SVC-AN");
    stub = std::make_unique<zeltest::SefazStub>(zeltest::certificadosTeste(), dir->file("stub-de-volta"), QString(), porta);
    sefaz = std::make_unique<zeltest::RespostasHomologacao>(*stub);
    EmContingencia(a, 6);
    console->edtChave->clear();
    console->btnCriarEnviar->click();
    ASSERT_TRUE(dialogs.shown().empty()) << passo.toStdString() << ": " << caixas().toStdString();
    ASSERT_EQ(pdfs.size(), 1) << passo.toStdString();   // the DANFE of the note authorised

    Passo("e-mail aceito");
    const auto& certs = zeltest::certificadosTeste();
    zeltest::SmtpSink aceita(certs);
    zel::db::Query::execute(
        QStringLiteral("UPDATE PARAMETRO_NOTA_FISCAL SET PNF_EMAIL_HOST = '127.0.0.1', PNF_EMAIL_PORT = :P, "
                       "PNF_EMAIL_USERNAME = 'fiscal@zelmora.com.br', PNF_EMAIL_PASSWORD = :S, PNF_EMAIL_SSL = 'S', "
                       "PNF_EMAIL_TSL = 'N', PNF_EMAIL_IS_HTML = 'N'"),
        {{"P", QString::number(aceita.porta())}, {"S", TUtil::Codifica("C", "s3nha-do-smtp")}});
    // After the cipher, which may keep a new key in the settings and reload them.
    DM_Bd().Configuracao().emailArquivoCa = zeltest::gravarCA(dir->path());
    console->edtPathPDF->setText(dir->file("pdf"));
    console->btnEnviarEmail->click();
    // After the notice, at this console's first signature check, that no trusted authorities are set.
    ASSERT_EQ(dialogs.shown().size(), 2u) << caixas().toStdString();
    EXPECT_TRUE(dialogs.shown()[0].text.startsWith("A autoridade certificadora do assinante não foi conferida"));
    EXPECT_TRUE(dialogs.lastText().startsWith("E-mail enviado para fiscal@papelariacampineira.com.br"))
        << caixas().toStdString();
    EXPECT_EQ(aceita.mensagens().size(), 1);

    Passo("e-mail recusado");
    zeltest::SmtpSink recusa(certs, {false, "fiscal@papelariacampineira.com.br", false});
    zel::db::Query::execute(QStringLiteral("UPDATE PARAMETRO_NOTA_FISCAL SET PNF_EMAIL_PORT = :P"),
                            {{"P", QString::number(recusa.porta())}});
    console->btnEnviarEmail->click();
    ASSERT_EQ(dialogs.shown().size(), 1u) << caixas().toStdString();
    EXPECT_EQ(dialogs.shown()[0].icon, zel::ui::Icon::Error);
    EXPECT_TRUE(dialogs.lastText().contains("recusou o destinatário fiscal@papelariacampineira.com.br"))
        << caixas().toStdString();
    EXPECT_TRUE(recusa.mensagens().isEmpty());
    console->close();

    Passo("EPEC sem registro");
    console = ConsoleDaNota(*notas, b);
    ASSERT_NE(console, nullptr);
    EmContingencia(b, 4);
    console->edtChave->clear();
    console->btnPrevisualizar->click();
    ASSERT_EQ(dialogs.shown().size(), 1u) << caixas().toStdString();
    EXPECT_EQ(dialogs.shown()[0].icon, zel::ui::Icon::Error);
    EXPECT_TRUE(dialogs.lastText().contains("não foi impresso: a nota está em contingência EPEC")) << caixas().toStdString();
    EXPECT_EQ(pdfs.size(), 1);

    Passo("FS-DA");
    EmContingencia(b, 5);
    console->edtChave->clear();
    console->btnPrevisualizar->click();
    ASSERT_TRUE(dialogs.shown().empty()) << passo.toStdString() << ": " << caixas().toStdString();
    ASSERT_EQ(pdfs.size(), 2) << passo.toStdString();
    EXPECT_TRUE(zeltest::relatorio::paginasTexto(pdfs[1]).join(QLatin1Char('\f')).contains("DADOS DA NF-E"));
    console->btnCriarEnviar->click();
    ASSERT_TRUE(dialogs.shown().empty()) << passo.toStdString() << ": " << caixas().toStdString();
    ASSERT_EQ(pdfs.size(), 3) << passo.toStdString();

    // The main window closed as the user closes it, the FS-DA note's console still open: the
    // program's event loop ends and frees what was closed, then the window goes as the program's
    // start-up frees it.
    Passo("fechar o programa");
    QPointer<TfrmIntegracaoNFe> aberto(console);
    QTimer::singleShot(0, &w, [&w] { w.close(); });
    // Ends a loop the close did not end (the test then fails instead of waiting).
    QTimer guarda;
    guarda.setSingleShot(true);
    QObject::connect(&guarda, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guarda.start(60000);
    EXPECT_EQ(QCoreApplication::exec(), 0) << "the main window's close did not end the program";
    guarda.stop();
    EXPECT_TRUE(dialogs.shown().empty()) << caixas().toStdString();
    EXPECT_TRUE(aberto.isNull()) << "the console open at the end was not freed";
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
