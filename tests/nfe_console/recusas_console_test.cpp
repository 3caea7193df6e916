// The console's buttons refuse a file in the import's words (cause first, the certificate's holder,
// its authority, the file, and what was not done), each button saying what it did not do; an
// event that does not hold likewise; the notice that no trusted list of authorities is set shows
// once in each opening of a screen that checks a signature.
#include "eventos_fixture.h"

#include "nfe_console/forms/frm_entrada_xml.h"
#include "platform/sys/system.h"
#include "platform/ui/dialogo_arquivo.h"
#include "support/notas_genuinas.h"
#include "support/tls_server.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QTest>
#include <QPushButton>
#include <QTreeWidget>
#include <QRegularExpression>

namespace {

const QString kAvisoSemLista = QStringLiteral("A autoridade certificadora do assinante não foi conferida");

QStringList frases(const QString& texto) { return texto.split(QStringLiteral("\n\n")); }

} // namespace

class RecusasConsoleTest : public EventosConsoleTest {
protected:
    void SetUp() override
    {
        EventosConsoleTest::SetUp();
        // The note's file or the event's, by the dialog's title.
        TfrmIntegracaoNFe::EscolherArquivo() = [this](QWidget*, const TfrmIntegracaoNFe::TEscolhaArquivo& e) {
            escolhas << e.titulo;
            return e.titulo.contains(QLatin1String("Evento")) ? eventoEscolhido : arquivoEscolhido;
        };
    }
    // Note 1 as the supplier's document of the table's row named so: its key and status "F", its
    // file where the console looks for it and chosen when a dialog asks.
    zeltest::NotaAdulterada notaDaLinha(const char* nome)
    {
        for (const zeltest::NotaAdulterada& c : notasAdulteradas(1300))
            if (QLatin1String(c.nome) == QLatin1String(nome)) {
                exec("UPDATE NOTA_FISCAL SET NFE_STATUS = 'F', NFE_CHAVE = :C WHERE NFE_ID = 1", {{"C", c.chave}});
                form->edtChave->setText(c.chave);
                arquivoEscolhido = arquivoNaPasta();
                gravar(arquivoEscolhido, c.xml);
                eventoEscolhido = arquivoEscolhido;
                return c;
            }
        ADD_FAILURE() << nome;
        return {};
    }
    QString eventoEscolhido;
};

// One file refused on every button that takes a note from a file: the same sentences, the last one
// saying what that button did not do. The signer's certificate was read (it had expired when the
// note was issued), so its holder and authority are named.
TEST_F(RecusasConsoleTest, EveryButtonRefusesAFileInTheImportsWords)
{
    const zeltest::NotaAdulterada caso = notaDaLinha("certificado vencido na emissão");
    ASSERT_FALSE(caso.erro.isEmpty());
    const QString causa = QString(caso.erro).remove(QRegularExpression("^Erro: "));
    const QString nome = QFileInfo(arquivoEscolhido).fileName();
    const struct {
        QPushButton* TfrmIntegracaoNFe::*botao;
        QString conclusao;
    } casos[] = {
        {&TfrmIntegracaoNFe::btnConsultar, "A NF-e do arquivo \"" + nome + "\" não foi aceita. Nada foi consultado na SEFAZ."},
        {&TfrmIntegracaoNFe::btnCancNF,
         "A NF-e do arquivo \"" + nome + "\" não foi aceita. Nenhum cancelamento foi enviado à SEFAZ."},
        {&TfrmIntegracaoNFe::btnAdicionarProtNFe, "A NF-e do arquivo \"" + nome + "\" não foi aceita. Nenhum arquivo foi gravado."},
        {&TfrmIntegracaoNFe::btnCarregarXMLEnviar, "A NF-e do arquivo \"" + nome + "\" não foi aceita. Nada foi enviado à SEFAZ."},
        {&TfrmIntegracaoNFe::btnImprimir, "A NF-e do arquivo \"" + nome + "\" não foi aceita. Nada foi impresso."},
        {&TfrmIntegracaoNFe::btnGerarPDF, "A NF-e do arquivo \"" + nome + "\" não foi aceita. Nenhum PDF foi gerado."},
        {&TfrmIntegracaoNFe::btnEnviarEmail, "A NF-e do arquivo \"" + nome + "\" não foi aceita. Nenhum e-mail foi enviado."},
        {&TfrmIntegracaoNFe::btnImprimirEvento, "A NF-e do arquivo \"" + nome + "\" não foi aceita. Nada foi impresso."},
        {&TfrmIntegracaoNFe::btnEnviarEvento, "A NF-e do arquivo \"" + nome + "\" não foi aceita. Nenhum e-mail foi enviado."},
        {&TfrmIntegracaoNFe::btnValidarAssinatura, "A assinatura digital da NF-e do arquivo \"" + nome + "\" não foi aceita."},
        {&TfrmIntegracaoNFe::btnImportacao,
         "A assinatura digital da NFe de chave de acesso " + caso.chave + " não foi aceita. Nenhuma nota foi importada."},
    };
    for (const auto& c : casos) {
        QPushButton* b = (*form).*c.botao;
        SCOPED_TRACE(b->objectName().toStdString());
        dialogs.clear();
        respostas = {QStringLiteral("cliente@exemplo.com.br")};
        b->click();
        ASSERT_EQ(dialogs.shown().size(), 1u) << dialogs.texts().join(" | ").toStdString();
        EXPECT_EQ(dialogs.shown()[0].icon, zel::ui::Icon::Warning);
        const QStringList f = frases(dialogs.lastText());
        ASSERT_EQ(f.size(), 4) << dialogs.lastText().toStdString();
        EXPECT_TRUE(f[0].startsWith(causa)) << f[0].toStdString();
        EXPECT_TRUE(f[1].startsWith("Titular do certificado: ")) << f[1].toStdString();
        EXPECT_TRUE(f[2].startsWith("Autoridade certificadora que o emitiu: ")) << f[2].toStdString();
        EXPECT_EQ(f[3], c.conclusao);
    }
    EXPECT_TRUE(stub->recebidos().isEmpty());
    EXPECT_EQ(impressoes, 0);
    EXPECT_EQ(DMFiscal().VorqNFe.NotasFiscais().Count(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL_XML").toInt(), 0);
    EXPECT_TRUE(arquivosSob(dir->path(), "*.pdf").isEmpty());
    EXPECT_FALSE(QFile::exists(QString(arquivoEscolhido).replace("-nfe.xml", "-procNfe.xml")));
}

// An event file that does not hold (its text changed after it was signed) is refused naming the
// file and what was not done, on the print and on the mail; no bare "Erro: Assinatura é inválida".
TEST_F(RecusasConsoleTest, AnEventThatDoesNotHoldIsToldOnPrintAndMail)
{
    notaFechada();
    XMLAutorizados::GuardarNFeProc(1, chave, QStringLiteral("135240000000777"), assinado);
    DMFiscal().VorqNFe.NotasFiscais().Clear();
    cartaRegistrada();
    ASSERT_TRUE(dialogs.lastText().startsWith("Carta de Correção registrada.")) << dialogs.lastText().toStdString();
    // The kept event taken away; the clerk picks a copy whose letter text was changed.
    const QString guardado = XMLAutorizados::CaminhoEvento(chave, 110110, 1);
    QByteArray alterado = ler(guardado);
    ASSERT_TRUE(alterado.contains("Corrige o peso bruto"));
    alterado.replace("Corrige o peso bruto para 12 kg", "Corrige o peso bruto para 99 kg");
    eventoEscolhido = dir->file("carta-alterada.xml");
    gravar(eventoEscolhido, alterado);
    exec("DELETE FROM NOTA_FISCAL_XML WHERE NXM_TIPO = '110110'");
    QFile::remove(guardado);

    for (const auto& [botao, nadaFeito] :
         {std::pair{form->btnImprimirEvento, QStringLiteral("Nada foi impresso.")},
          std::pair{form->btnEnviarEvento, QStringLiteral("Nenhum e-mail foi enviado.")}}) {
        SCOPED_TRACE(botao->objectName().toStdString());
        dialogs.clear();
        respostas = {QStringLiteral("cliente@exemplo.com.br")};
        botao->click();
        ASSERT_EQ(dialogs.shown().size(), 1u) << dialogs.texts().join(" | ").toStdString();
        const QStringList f = frases(dialogs.lastText());
        EXPECT_EQ(f.first(), "Assinatura é inválida.");
        EXPECT_EQ(f.last(), "O evento do arquivo \"carta-alterada.xml\" não foi aceito. " + nadaFeito);
    }
    EXPECT_EQ(impressoes, 0);
}

// "Imprimir Evento" prints only an event of the chosen note: the chosen note's event with another
// note's XML, or another note's event, is told (which note it is of) and nothing is printed.
TEST_F(RecusasConsoleTest, OnlyAnEventOfTheChosenNoteIsPrinted)
{
    notaFechada();
    const QString chave1 = chave;
    const QString nota1 = zel::fiscal::IdentificacaoNota(1);
    cartaRegistrada();
    ASSERT_TRUE(dialogs.lastText().startsWith("Carta de Correção registrada.")) << dialogs.lastText().toStdString();
    const QString evento1 = XMLAutorizados::CaminhoEvento(chave1, 110110, 1);

    // A supplier's genuine note, of another key, picked as note 1's XML.
    zeltest::NotaAdulterada fornecedor;
    for (const zeltest::NotaAdulterada& c : notasAdulteradas(1400))
        if (QLatin1String(c.nome) == QLatin1String("intacta"))
            fornecedor = c;
    ASSERT_FALSE(fornecedor.chave.isEmpty());
    listaDeAC(fornecedor);
    arquivoEscolhido = dir->file("fornecedor-nfe.xml");
    gravar(arquivoEscolhido, fornecedor.xml);
    QFile::remove(form->CaminhoArquivoNFe());
    dialogs.clear();
    form->btnImprimirEvento->click();
    ASSERT_EQ(dialogs.shown().size(), 1u) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(dialogs.lastText(), "O XML do arquivo \"fornecedor-nfe.xml\" é da NF-e de chave " + fornecedor.chave +
                                      ", e não da nota escolhida (" + nota1 + "). Nada foi impresso.");
    EXPECT_EQ(impressoes, 0);

    // The console on note 2 (another key, nothing kept): the clerk picks note 1's event.
    const QString chave2 = QStringLiteral("35240311222333000181550010000009991000000016");
    exec("INSERT INTO NOTA_FISCAL (NFE_ID, NFE_NNF, NFE_SERIE, NFE_STATUS, NFE_CHAVE, NFE_MOD) "
         "VALUES (2, '000000999', '1', 'F', :C, '55')",
         {{"C", chave2}});
    form->edtIdentificador->setText("2");
    form->edtNumero->setText("000000999");
    form->edtChave->setText(chave2);
    const QString nota2 = zel::fiscal::IdentificacaoNota(2);
    ASSERT_TRUE(nota2.startsWith("NF-e nº 000000999, série 1, chave 3524 0311")) << nota2.toStdString();
    eventoEscolhido = evento1;
    dialogs.clear();
    form->btnImprimirEvento->click();
    ASSERT_EQ(dialogs.shown().size(), 1u) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(dialogs.lastText(), "O evento do arquivo \"" + QFileInfo(evento1).fileName() + "\" é da NF-e de chave " +
                                      chave1 + ", e não da nota escolhida (" + nota2 + "). Nada foi impresso.");
    EXPECT_EQ(impressoes, 0);

    // Note 1 with its own XML kept: its event prints.
    form->edtIdentificador->setText("1");
    form->edtChave->setText(chave1);
    XMLAutorizados::GuardarNFeProc(1, chave1, QStringLiteral("135240000000777"), assinado);
    DMFiscal().VorqNFe.NotasFiscais().Clear();
    dialogs.clear();
    form->btnImprimirEvento->click();
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(impressoes, 1);
}

// "Enviar Evento Email" without the note's file: the mailed print is made of the event alone, never
// of a note another operation left in the component's list.
TEST_F(RecusasConsoleTest, AnEventMailedWithoutItsNoteTakesNoNoteLeftInTheList)
{
    notaFechada();
    cartaRegistrada();
    ASSERT_TRUE(dialogs.lastText().startsWith("Carta de Correção registrada.")) << dialogs.lastText().toStdString();
    dialogs.clear();

    zeltest::SmtpSink sink(zeltest::certificadosTeste());
    correioPara(sink);

    // A note of that key left in the list, as read by an earlier operation, changed since.
    vorq::TNotasFiscais& lista = DMFiscal().VorqNFe.NotasFiscais();
    lista.Clear();
    QByteArray alterada = assinado;
    alterada.replace("<xNome>", "<xNome>OUTRO ");
    lista.LoadFromString(QString::fromUtf8(alterada));
    ASSERT_EQ(lista.Count(), 1);
    ASSERT_EQ(lista.Items(0).NumID(), chave);

    QFile::remove(form->CaminhoArquivoNFe());
    arquivoEscolhido.clear();   // no note file: it is optional here
    respostas = {QStringLiteral("cliente@exemplo.com.br")};
    form->btnEnviarEvento->click();
    // The mail sent is told: to whom, with what attached.
    ASSERT_EQ(dialogs.shown().size(), 1u) << dialogs.lastText().toStdString();
    EXPECT_TRUE(dialogs.lastText().startsWith(QString::fromUtf8("E-mail enviado para cliente@exemplo.com.br. Anexos: ")))
        << dialogs.lastText().toStdString();
    ASSERT_EQ(sink.mensagens().size(), 1);
    EXPECT_TRUE(sink.mensagens()[0].dados.contains("-procEventoNFe.pdf"));
    EXPECT_EQ(lista.Count(), 0);
}

// ------------------------------------------------------------------ no road beside the door

// The road of the audit: a file of the console's note with its total changed is read by a plain
// loader ("Validar Assinatura", which tells why it fails; "Validar XML"; the viewer), then the note
// is queried by its key and the authority answers 100 with the digest of the note it authorised.
// Nothing is wrapped in that protocol, nothing is written, the chosen file stays as it was.
TEST_F(RecusasConsoleTest, APlainlyReadFileIsNeverWrappedInTheProtocolOfAQueryByKey)
{
    vorq::NotaFiscal& n = notaAssinada();
    chave = n.NumID();
    digest = n.NFe().signature.DigestValue;
    QByteArray alterado = n.XMLAssinado();
    DMFiscal().VorqNFe.NotasFiscais().Clear();
    ASSERT_TRUE(alterado.contains("<vNF>"));
    alterado.replace("<vNF>", "<vNF>7");
    exec("UPDATE NOTA_FISCAL SET NFE_CHAVE = :C WHERE NFE_ID = 1", {{"C", chave}});
    form->edtChave->setText(chave);
    QDir(dir->file("nfe")).removeRecursively();
    arquivoEscolhido = dir->file(chave + "-nfe.xml");
    stub->roteiroFixo(QStringLiteral("NfeConsultaProtocolo"),
                      {zeltest::RetConsSitNFe(100, QStringLiteral("Autorizado o uso da NF-e"), chave,
                                              zeltest::ProtNFe(chave, 100, QStringLiteral("Autorizado o uso da NF-e"),
                                                               QStringLiteral("135240000000999"), digest))});
    for (QPushButton* leitor : {form->btnValidarAssinatura, form->btnValidarXML, form->btnImportarXML}) {
        SCOPED_TRACE(leitor->objectName().toStdString());
        exec("UPDATE NOTA_FISCAL SET NFE_STATUS = 'A', NFE_FATURAMENTO_PROTOCOLO = NULL WHERE NFE_ID = 1");
        gravar(arquivoEscolhido, alterado);
        dialogs.clear();
        leitor->click();
        if (leitor == form->btnValidarAssinatura) {
            // The clerk is told why the file fails.
            ASSERT_EQ(dialogs.shown().size(), 1u) << dialogs.texts().join(" | ").toStdString();
            EXPECT_TRUE(dialogs.lastText().startsWith("Assinatura é inválida.")) << dialogs.lastText().toStdString();
        }
        EXPECT_EQ(DMFiscal().VorqNFe.NotasFiscais().Count(), 0);

        dialogs.clear();
        form->btnConsultarChave->click();
        EXPECT_FALSE(stub->recebidos(QStringLiteral("NfeConsultaProtocolo")).isEmpty());
        EXPECT_EQ(status(), "F");   // the query's answer is the note's status, as ever
        EXPECT_EQ(ler(arquivoEscolhido), alterado);
        EXPECT_TRUE(arquivosSob(dir->path(), "*procNfe.xml").isEmpty());
        EXPECT_TRUE(arquivosSob(dir->file("nfe"), "*.xml").isEmpty()) << arquivosSob(dir->file("nfe"), "*.xml").join(' ').toStdString();
        EXPECT_TRUE(XMLAutorizados::NFeProc(1).isEmpty());
        for (const QString& a : arquivosSob(dir->path(), "*.xml"))
            EXPECT_FALSE(ler(a).contains("<nProt>135240000000999</nProt>") && ler(a).contains("<vNF>7"))
                << a.toStdString();
    }
}

// The viewer reads a file through the door first: one that does not pass is shown with a warning
// above its contents saying why; one that passes shows its note alone. Neither reaches the
// component's list.
TEST_F(RecusasConsoleTest, TheViewerSaysAboveAFileThatDidNotPassTheDoor)
{
    const zeltest::NotaAdulterada caso = notaDaLinha("valor alterado dentro do elemento assinado");
    form->btnImportarXML->click();
    ASSERT_GE(form->trvwNFe->topLevelItemCount(), 2);
    QTreeWidgetItem* aviso = form->trvwNFe->topLevelItem(0);
    EXPECT_TRUE(aviso->text(0).startsWith("ATENÇÃO: arquivo não conferido pela assinatura digital."))
        << aviso->text(0).toStdString();
    QStringList frasesAviso;
    for (int i = 0; i < aviso->childCount(); ++i)
        frasesAviso << aviso->child(i)->text(0);
    ASSERT_FALSE(frasesAviso.isEmpty());
    EXPECT_EQ(frasesAviso.first(), "Assinatura é inválida.");
    EXPECT_TRUE(frasesAviso.contains("Arquivo: " + QFileInfo(arquivoEscolhido).fileName())) << frasesAviso.join('|').toStdString();
    EXPECT_TRUE(frasesAviso.last().startsWith("O que segue é só o que o arquivo diz")) << frasesAviso.last().toStdString();
    EXPECT_EQ(DMFiscal().VorqNFe.NotasFiscais().Count(), 0);
    form->pgRespostas->setCurrentWidget(form->trvwNFe);
    fotografar("console_visualizador_nao_conferido");

    for (const zeltest::NotaAdulterada& c : notasAdulteradas(1500))
        if (QLatin1String(c.nome) == QLatin1String("intacta")) {
            listaDeAC(c);
            gravar(arquivoEscolhido, c.xml);
        }
    form->btnImportarXML->click();
    ASSERT_EQ(form->trvwNFe->topLevelItemCount(), 1);
    EXPECT_FALSE(form->trvwNFe->topLevelItem(0)->text(0).startsWith("ATENÇÃO"));
    EXPECT_EQ(DMFiscal().VorqNFe.NotasFiscais().Count(), 0);
}

// Every file dialog of the console starts where the dialogs of the program start (the folder last
// used, else the documents), never in the folder of the logs or of the kept documents.
TEST_F(RecusasConsoleTest, TheConsolesFileDialogsStartWhereTheClerkKeepsFiles)
{
    // A folder of the clerk's own, outside the program's (which the fixture puts in its folder).
    zeltest::TempDir deles;
    const QString meus = deles.file("meus arquivos");
    QDir().mkpath(meus);
    zel::sys::rememberFileDialogDir(meus);
    QList<TfrmIntegracaoNFe::TEscolhaArquivo> pedidos;
    TfrmIntegracaoNFe::EscolherArquivo() = [&pedidos](QWidget*, const TfrmIntegracaoNFe::TEscolhaArquivo& e) {
        pedidos << e;
        return QString();
    };
    notaFechada();
    QDir(dir->file("nfe")).removeRecursively();
    for (QPushButton* b : {form->btnConsultar, form->btnCancNF, form->btnValidarAssinatura, form->btnValidarXML,
                           form->btnImportarXML, form->btnCarregarXMLEnviar, form->btnAdicionarProtNFe,
                           form->btnImprimirEvento, form->btnImprimir, form->btnGerarPDF, form->btnImportacao}) {
        SCOPED_TRACE(b->objectName().toStdString());
        pedidos.clear();
        dialogs.clear();
        b->click();
        ASSERT_EQ(pedidos.size(), 1) << dialogs.texts().join(" | ").toStdString();
        const QString inicio = TfrmIntegracaoNFe::DialogoArquivo(nullptr, pedidos[0])->directory().absolutePath();
        EXPECT_EQ(inicio, QDir(meus).absolutePath());
    }
    // The folders it used to start in are ones the clerk cannot see.
    for (const QString& oculta : {DMFiscal().VorqNFe.Configuracoes().Arquivos().PathSalvar(), XMLAutorizados::Pasta()})
        EXPECT_EQ(zel::ui::PastaInicialDialogo(oculta), QDir(meus).absolutePath()) << oculta.toStdString();
}

// The notice that no trusted list of authorities is set shows in a message at the first signature
// check of each opening of the console, whatever road checked first; not again in that opening.
TEST_F(RecusasConsoleTest, TheNoticeOfNoTrustedListShowsOnceInEachOpening)
{
    notaFechada();
    XMLAutorizados::GuardarNFeProc(1, chave, QStringLiteral("135240000000777"), assinado);
    DMFiscal().VorqNFe.NotasFiscais().Clear();
    arquivoEscolhido = dir->file("nota-nfe.xml");
    gravar(arquivoEscolhido, XMLAutorizados::NFeProc(1));
    pdfsNaPasta();
    const auto abrir = [this] {
        form.reset();   // closed before the next opens, as the clerk does
        form = std::make_unique<TfrmIntegracaoNFe>();
        form->edtIdentificador->setText("1");
        form->edtChave->setText(chave);
        configurarComponente();
    };
    const auto avisos = [this] {
        int n = 0;
        for (const auto& d : dialogs.shown())
            if (d.text.startsWith(kAvisoSemLista)) {
                EXPECT_EQ(d.icon, zel::ui::Icon::Warning);
                ++n;
            }
        return n;
    };
    abrir();
    for (QPushButton* b : {form->btnGerarPDF, form->btnValidarAssinatura, form->btnImprimir}) {
        SCOPED_TRACE(b->objectName().toStdString());
        dialogs.clear();
        b->click();
        EXPECT_EQ(avisos(), b == form->btnGerarPDF ? 1 : 0) << dialogs.texts().join(" | ").toStdString();
    }
    EXPECT_TRUE(form->memoLog->toPlainText().contains(kAvisoSemLista));
    // The warning comes before the action's success, not after it.
    abrir();
    dialogs.clear();
    form->btnGerarPDF->click();
    const QStringList textos = dialogs.texts();
    ASSERT_EQ(textos.size(), 2) << textos.join(" | ").toStdString();
    EXPECT_TRUE(textos[0].startsWith(kAvisoSemLista)) << textos.join(" | ").toStdString();
    EXPECT_TRUE(textos[1].startsWith("PDF do DANFE gerado com sucesso!")) << textos.join(" | ").toStdString();
    // Another opening, another road first: told again, once.
    abrir();
    for (QPushButton* b : {form->btnValidarAssinatura, form->btnGerarPDF}) {
        dialogs.clear();
        b->click();
        EXPECT_EQ(avisos(), b == form->btnValidarAssinatura ? 1 : 0) << dialogs.texts().join(" | ").toStdString();
    }
    // With a trusted list named, nothing to tell.
    abrir();
    DMFiscal().VorqNFe.ConfiguracoesNFe().Certificados().SetCAsAssinantes(zeltest::gravarCA(dir->path()));
    dialogs.clear();
    form->btnValidarAssinatura->click();
    EXPECT_EQ(avisos(), 0) << dialogs.texts().join(" | ").toStdString();
}

// Pictures of the boxes the clerk meets on these roads, as the program shows them (checked by eye
// at 1366x768 under xvfb-run): a refusal, the justification of a cancellation and the choice of an
// event, each naming the note. Runs only when ZELMORA_SCREENSHOT_DIR names a folder.
TEST_F(RecusasConsoleTest, PicturesOfTheBoxes)
{
    const QString pasta = qEnvironmentVariable("ZELMORA_SCREENSHOT_DIR");
    if (pasta.isEmpty())
        GTEST_SKIP() << "ZELMORA_SCREENSHOT_DIR not set";
    QDir().mkpath(pasta);
    const auto foto = [&](QWidget& w, const QString& nome) {
        w.show();
        QApplication::processEvents();
        QTest::qWait(200);
        w.grab().save(pasta + QLatin1Char('/') + nome + QStringLiteral(".png"));
    };
    // The refusal in a message box as the program's service builds it.
    struct Caixas : zel::ui::Dialogs {
        std::function<void(QWidget&, const QString&)> foto;
        int n = 0;
        int message(const QString& caption, const QString& text, zel::ui::Icon, int, int) override
        {
            QMessageBox box;
            box.setWindowTitle(caption);
            box.setText(text);
            box.setIcon(QMessageBox::Warning);
            box.addButton(QMessageBox::Ok)->setText(QStringLiteral("OK"));
            foto(box, QStringLiteral("console_recusa_%1").arg(++n));
            return zel::ui::BtnOk;
        }
    } caixas;
    caixas.foto = foto;
    notaDaLinha("certificado vencido na emissão");
    zel::ui::Dialogs::setInstance(&caixas);
    form->btnImprimir->click();
    form->btnValidarAssinatura->click();
    zel::ui::Dialogs::setInstance(&dialogs);

    notaFechada();
    TfrmIntegracaoNFe::PerguntarTexto() = [&](QWidget*, const QString& t, const QString& p, QString& v) {
        QInputDialog d;
        d.setWindowTitle(t);
        d.setLabelText(p);
        d.setTextValue(v);
        foto(d, QStringLiteral("console_cancelamento_justificativa"));
        return false;
    };
    form->btnCancelarChave->click();
    QInputDialog eventos;
    eventos.setWindowTitle(QStringLiteral("Selecione o Evento"));
    eventos.setLabelText(form->NotaEscolhida() + QStringLiteral("\n\nEvento"));
    eventos.setComboBoxItems({QStringLiteral("CARTA DE CORREÇÃO ELETRÔNICA, sequência 1 (") + chave +
                              QStringLiteral("-01-cce.xml)")});
    foto(eventos, QStringLiteral("console_evento_escolha"));
}

// A supplier's note that holds (signed, authorised) but is addressed to another company is refused
// on the buttons that keep a note or check a file, as the import refuses it: nothing is written,
// nothing stays loaded. The same note addressed to the company passes that rule.
TEST_F(RecusasConsoleTest, ANoteOfAnotherCompanyIsRefusedOnKeepAndOnTheChecks)
{
    const QString outra = QStringLiteral("A NFe não refere-se a esta empresa. Favor verificar o emissor e o destinatário.");
    const zeltest::NotaAutorizada deOutra = zeltest::AutorizadaPeloFornecedor(
        xmlDoFornecedor(1401, [](TNFe& d) { d.Dest.CNPJCPF = QStringLiteral("11444777000161"); }));
    const zeltest::NotaAutorizada daEmpresa = zeltest::AutorizadaPeloFornecedor(xmlDoFornecedor(1402));
    for (const auto& [nota, aceita] : {std::pair{deOutra, false}, std::pair{daEmpresa, true}}) {
        arquivoEscolhido = dir->file(nota.chave + "-nfe.xml");
        gravar(arquivoEscolhido, nota.xml);
        QList<QPushButton*> botoes{form->btnValidarXML, form->btnValidarAssinatura};
        if (!aceita)
            botoes << form->btnAdicionarProtNFe;
        for (QPushButton* b : botoes) {
            SCOPED_TRACE(b->objectName().toStdString() + (aceita ? " da empresa" : " de outra empresa"));
            dialogs.clear();
            b->click();
            const QString textos = dialogs.texts().join(" | ");
            EXPECT_EQ(textos.contains(outra), !aceita) << textos.toStdString();
            if (!aceita) {
                EXPECT_EQ(DMFiscal().VorqNFe.NotasFiscais().Count(), 0);
                EXPECT_EQ(DMFiscal().NotasSemConferencia().Count(), 0);
            }
        }
    }
    EXPECT_FALSE(QFile::exists(dir->file(deOutra.chave + "-procNfe.xml")));
    EXPECT_TRUE(stub->recebidos().isEmpty());
}
