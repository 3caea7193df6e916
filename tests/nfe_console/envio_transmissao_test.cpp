// "Transmitir" and " Status de Serviço" of the console against the local stand-in of the tax
// authority and the note tables: the note built, signed, sent and followed to its answer, the
// answer stored in the note and shown in the answer pages.
#include "envio_fixture.h"

#include "nfe_console/xml_autorizados.h"
#include "platform/sys/system.h"

#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>

namespace {

const QString kAvisoStatus =
    QStringLiteral("A Nota Fiscal deverá possuir Status \"Aberta\" para realizar a transmissão da mesma.");

bool contem(QPlainTextEdit* m, const QString& linha) { return m->toPlainText().split('\n').contains(linha); }

} // namespace

TEST_F(EnvioConsoleTest, AuthorisedAfterAReceiptStillInProcessingStoresStatusKeyAndProtocol)
{
    const int loteAntes = lote();
    roteiroLote({fixo(zeltest::RetConsReciNFe(105, QStringLiteral("Lote em processamento"), QStringLiteral("351000000000001"))),
                 protocolo(100, QStringLiteral("Autorizado o uso da NF-e"), QStringLiteral("135240000000777"))});
    form->btnCriarEnviar->click();
    ASSERT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    EXPECT_TRUE(stub->problemas().isEmpty()) << stub->problemas().join('\n').toStdString();

    // The batch number taken from the parameters is the one sent, in the 3.10 layout.
    EXPECT_EQ(lote(), loteAntes + 1);
    const auto envios = stub->recebidos(QStringLiteral("NfeAutorizacao"));
    ASSERT_EQ(envios.size(), 1);
    EXPECT_EQ(envios[0].versaoDados, "3.10");
    EXPECT_TRUE(envios[0].dados.contains(QStringLiteral("<idLote>%1</idLote>").arg(loteAntes + 1).toUtf8()));
    EXPECT_EQ(envios[0].assinaturasValidas, 1);
    EXPECT_EQ(stub->recebidos(QStringLiteral("NfeRetAutorizacao")).size(), 2);
    EXPECT_EQ(esperas.size(), 1);

    const QString chave = envios[0].notas.value(0).chave;
    ASSERT_EQ(chave.size(), 44);
    EXPECT_EQ(form->edtChave->text(), chave);
    EXPECT_EQ(status(), "F");
    EXPECT_EQ(scalar("SELECT NFE_CHAVE FROM NOTA_FISCAL WHERE NFE_ID = 1").toString(), chave);
    EXPECT_EQ(scalar("SELECT NFE_FATURAMENTO_PROTOCOLO FROM NOTA_FISCAL WHERE NFE_ID = 1").toString(), "135240000000777");

    // The processed XML is kept beside the note's other files.
    const QStringList arq = arquivosSob(dir->file("nfe"), chave + "-nfe.xml");
    ASSERT_EQ(arq.size(), 1);
    EXPECT_TRUE(ler(arq[0]).contains("<nfeProc"));
    EXPECT_TRUE(ler(arq[0]).contains("<nProt>135240000000777</nProt>"));
    // The console's logs (what was sent and answered) and the note's files are the user's alone.
    const QStringList logs = arquivosSob(dir->file("docs"), "*.xml");
    EXPECT_FALSE(logs.isEmpty());
    for (const QString& a : logs + arquivosSob(dir->file("nfe"), "*.xml"))
        EXPECT_EQ(QFile::permissions(a) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions())
            << a.toStdString();

    // The answer in the three pages and its lines in "Dados".
    EXPECT_TRUE(form->MemoResp->toPlainText().contains("<retConsReciNFe"));
    EXPECT_TRUE(form->memoRespWS->toPlainText().contains("Envelope"));
    ASSERT_GT(form->WBResposta->topLevelItemCount(), 0);
    EXPECT_TRUE(form->WBResposta->topLevelItem(0)->text(0).startsWith("<retConsReciNFe"));
    EXPECT_EQ(form->pgRespostas->currentWidget(), form->WBResposta);
    const QStringList dados = form->MemoDados->toPlainText().split('\n');
    // The status and reason are those of the note's protocol.
    EXPECT_EQ(dados, (QStringList{"", "Envio NFe", "tpAmb: 2", "verAplic: SP_NFE_PL_009", "cStat: 100", "cUF: 35",
                                  "xMotivo: Autorizado o uso da NF-e", "cMsg: 0", "xMsg: ", "Recibo: 351000000000001",
                                  "Protocolo: 135240000000777"}));

    // The DANFE of the authorised note went to the printer; the collection is empty again.
    EXPECT_EQ(impressoes, 1);
    EXPECT_EQ(DMFiscal().VorqNFe.NotasFiscais().Count(), 0);
    fotografar("envio_autorizada");
}

TEST_F(EnvioConsoleTest, TheAuthorisedNoteIsKeptInTheDatabaseAndAsAFileWhateverTheFileSettings)
{
    // "Salvar Arquivos em Pastas Separadas" off, as run.sh leaves it.
    DMFiscal().VorqNFe.ConfiguracoesNFe().Arquivos().Salvar = false;
    roteiroLote({protocolo(100, QStringLiteral("Autorizado o uso da NF-e"), QStringLiteral("135240000000321"))});
    form->btnCriarEnviar->click();
    ASSERT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    ASSERT_EQ(status(), "F");
    const QString chave = form->edtChave->text();

    // In the database, with the protocol; the batch is no longer awaited.
    const QByteArray guardado =
        scalar("SELECT NXM_XML FROM NOTA_FISCAL_XML WHERE NXM_NFE_ID = 1 AND NXM_TIPO = 'nfeProc'").toByteArray();
    EXPECT_TRUE(guardado.contains("<nfeProc")) << guardado.left(200).toStdString();
    EXPECT_TRUE(guardado.contains("<nProt>135240000000321</nProt>"));
    EXPECT_TRUE(guardado.contains(("Id=\"NFe" + chave).toUtf8()));
    EXPECT_EQ(scalar("SELECT NXM_PROTOCOLO FROM NOTA_FISCAL_XML WHERE NXM_TIPO = 'nfeProc'").toString(), "135240000000321");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL_XML WHERE NXM_RECIBO IS NOT NULL").toInt(), 0);

    // As a file of its own under the user's data folder, readable by the user alone.
    const QString arquivo = XMLAutorizados::CaminhoNFeProc(chave);
    EXPECT_TRUE(arquivo.startsWith(zel::sys::userDataDir())) << arquivo.toStdString();
    EXPECT_EQ(ler(arquivo), guardado);
    EXPECT_EQ(QFile::permissions(arquivo) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    // The box still governs the extra copies.
    EXPECT_TRUE(arquivosSob(dir->file("nfe"), "*.xml").isEmpty());

    // A file removed is written again from the database when it is asked for.
    QFile::remove(arquivo);
    EXPECT_EQ(XMLAutorizados::ArquivoNFeProc(1), arquivo);
    EXPECT_EQ(ler(arquivo), guardado);
}

TEST_F(EnvioConsoleTest, ASecondTransmitWhileTheFirstRunsSendsNothingAndTheButtonIsInactive)
{
    // The receipt is still in processing at the first query: while the console waits, the user
    // clicks "Transmitir" again (the window processes clicks meanwhile).
    roteiroLote({fixo(zeltest::RetConsReciNFe(105, QStringLiteral("Lote em processamento"), QStringLiteral("351000000000001"))),
                 protocolo(100, QStringLiteral("Autorizado o uso da NF-e"), QStringLiteral("135240000000777"))});
    QList<bool> ativo;
    DMFiscal().VorqNFe.WebServices().Aguardar = [&](unsigned) {
        if (!ativo.isEmpty())
            return;
        ativo << form->btnCriarEnviar->isEnabled();
        form->btnCriarEnviar->click();
        try {
            form->btnCriarEnviarClick();
        } catch (const zel::ui::SilentAbort&) {
        }
    };
    form->btnCriarEnviar->click();
    EXPECT_EQ(ativo, QList<bool>{false});
    EXPECT_TRUE(form->btnCriarEnviar->isEnabled());
    // One batch, one receipt; success shows no box.
    EXPECT_EQ(stub->recebidos(QStringLiteral("NfeAutorizacao")).size(), 1);
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(status(), "F");
    EXPECT_EQ(scalar("SELECT NFE_FATURAMENTO_PROTOCOLO FROM NOTA_FISCAL WHERE NFE_ID = 1").toString(), "135240000000777");

    // Authorised, it is not sent again either.
    dialogs.clear();
    form->btnCriarEnviar->click();
    EXPECT_EQ(dialogs.lastText(), kAvisoStatus);
    EXPECT_EQ(stub->recebidos(QStringLiteral("NfeAutorizacao")).size(), 1);
}

TEST_F(EnvioConsoleTest, ANoteWhoseBatchIsUnansweredIsNotSentAgainItsAnswerIsAskedFor)
{
    const QString recibo = QStringLiteral("351000000000001");
    const QString emProcesso = zeltest::RetConsReciNFe(105, QStringLiteral("Lote em processamento"), recibo);
    roteiroLote({fixo(emProcesso)});
    form->btnCriarEnviar->click();
    // The batch was taken but not answered within the tries: the send fails, the receipt is kept.
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].icon, zel::ui::Icon::Error);
    EXPECT_EQ(status(), "A");
    EXPECT_EQ(scalar("SELECT NXM_RECIBO FROM NOTA_FISCAL_XML WHERE NXM_NFE_ID = 1 AND NXM_TIPO = 'NFe'").toString(), recibo);
    const QByteArray enviado =
        scalar("SELECT NXM_XML FROM NOTA_FISCAL_XML WHERE NXM_NFE_ID = 1 AND NXM_TIPO = 'NFe'").toByteArray();
    EXPECT_TRUE(enviado.contains("<Signature"));
    const int loteDepois = lote();
    const int consultas = stub->recebidos(QStringLiteral("NfeRetAutorizacao")).size();

    // Still in processing: a warning, and nothing sent.
    dialogs.clear();
    form->btnCriarEnviar->click();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].icon, zel::ui::Icon::Warning);
    EXPECT_EQ(dialogs.lastText(),
              QStringLiteral("A Nota Fiscal já foi transmitida e o lote (recibo %1) ainda está em processamento na SEFAZ. "
                             "Clique em \"Transmitir\" novamente em alguns instantes para obter a resposta; a nota não "
                             "será enviada outra vez.")
                  .arg(recibo));
    EXPECT_GT(stub->recebidos(QStringLiteral("NfeRetAutorizacao")).size(), consultas);

    // Answered: the note as sent takes its protocol; no batch number taken, no second batch.
    stub->roteiro(QStringLiteral("NfeRetAutorizacao"),
                  {protocolo(100, QStringLiteral("Autorizado o uso da NF-e"), QStringLiteral("135240000000555"))});
    dialogs.clear();
    form->btnCriarEnviar->click();
    ASSERT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    EXPECT_EQ(status(), "F");
    EXPECT_EQ(scalar("SELECT NFE_FATURAMENTO_PROTOCOLO FROM NOTA_FISCAL WHERE NFE_ID = 1").toString(), "135240000000555");
    EXPECT_EQ(stub->recebidos(QStringLiteral("NfeAutorizacao")).size(), 1);
    EXPECT_EQ(lote(), loteDepois);
    EXPECT_TRUE(contem(form->MemoDados, "Protocolo: 135240000000555"));
    const QByteArray proc =
        scalar("SELECT NXM_XML FROM NOTA_FISCAL_XML WHERE NXM_NFE_ID = 1 AND NXM_TIPO = 'nfeProc'").toByteArray();
    EXPECT_TRUE(proc.contains("<nProt>135240000000555</nProt>"));
    // The document kept is the one the authority received, signature and all: the note kept with
    // the receipt is read back through the door, so it is kept as the text its signature was
    // verified on (canonical), with the same digest and signature value.
    const QRegularExpression assinatura(QStringLiteral("<DigestValue>[^<]+</DigestValue>|<SignatureValue>[^<]+</SignatureValue>"));
    int partes = 0;
    for (auto m = assinatura.globalMatch(QString::fromUtf8(enviado)); m.hasNext(); ++partes)
        EXPECT_TRUE(proc.contains(m.next().captured(0).toUtf8()));
    EXPECT_EQ(partes, 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL_XML WHERE NXM_RECIBO IS NOT NULL").toInt(), 0);
}

// The authority took the batch, but the database refuses to keep its receipt and then its answer:
// the user is told the receipt, and every later "Transmitir" asks for that batch's answer instead
// of sending the note again, until the answer is stored.
TEST_F(EnvioConsoleTest, AReceiptTheDatabaseRefusesIsToldAndTheNextTransmitAsksForItsAnswer)
{
    const QString recibo = QStringLiteral("351000000000001");
    exec("CREATE TRIGGER nxm_recusada BEFORE INSERT ON NOTA_FISCAL_XML FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Gravação recusada'");
    roteiroLote({protocolo(100, QStringLiteral("Autorizado o uso da NF-e"), QStringLiteral("135240000000444"))});
    form->btnCriarEnviar->click();
    ASSERT_EQ(dialogs.shown().size(), 2u) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(dialogs.shown()[0].icon, zel::ui::Icon::Warning);
    EXPECT_TRUE(dialogs.shown()[0].text.startsWith(
        QStringLiteral("A SEFAZ recebeu o lote da Nota Fiscal (recibo %1), mas não foi possível guardar o recibo no "
                       "banco de dados (Gravação recusada).").arg(recibo)))
        << dialogs.shown()[0].text.toStdString();
    EXPECT_EQ(dialogs.shown()[1].icon, zel::ui::Icon::Error);
    EXPECT_EQ(status(), "A");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL_XML").toInt(), 0);
    // Kept outside the database, for the user alone.
    const QStringList reservas = arquivosSob(XMLAutorizados::Pasta(), "*.envio");
    ASSERT_EQ(reservas.size(), 1);
    EXPECT_TRUE(dialogs.shown()[0].text.contains(reservas[0]));
    EXPECT_EQ(QFile::permissions(reservas[0]) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    const int loteDepois = lote();

    // Still refused, and the batch in processing: the receipt is asked about, nothing is sent.
    stub->roteiro(QStringLiteral("NfeRetAutorizacao"),
                  {fixo(zeltest::RetConsReciNFe(105, QStringLiteral("Lote em processamento"), recibo))});
    dialogs.clear();
    form->btnCriarEnviar->click();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(dialogs.lastText().startsWith(
        QStringLiteral("A Nota Fiscal já foi transmitida e o lote (recibo %1) ainda está em processamento").arg(recibo)))
        << dialogs.lastText().toStdString();
    EXPECT_EQ(stub->recebidos(QStringLiteral("NfeAutorizacao")).size(), 1);
    const int consultas = stub->recebidos(QStringLiteral("NfeRetAutorizacao")).size();
    EXPECT_GE(consultas, 2);

    // Stored at last: the answer of that batch, no second batch, and the file goes.
    exec("DROP TRIGGER nxm_recusada");
    stub->roteiro(QStringLiteral("NfeRetAutorizacao"),
                  {protocolo(100, QStringLiteral("Autorizado o uso da NF-e"), QStringLiteral("135240000000444"))});
    dialogs.clear();
    form->btnCriarEnviar->click();
    ASSERT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    EXPECT_EQ(status(), "F");
    EXPECT_EQ(scalar("SELECT NFE_FATURAMENTO_PROTOCOLO FROM NOTA_FISCAL WHERE NFE_ID = 1").toString(), "135240000000444");
    EXPECT_EQ(stub->recebidos(QStringLiteral("NfeAutorizacao")).size(), 1);
    EXPECT_EQ(stub->recebidos(QStringLiteral("NfeRetAutorizacao")).size(), consultas + 1);
    EXPECT_EQ(lote(), loteDepois);
    EXPECT_TRUE(scalar("SELECT NXM_XML FROM NOTA_FISCAL_XML WHERE NXM_NFE_ID = 1 AND NXM_TIPO = 'nfeProc'")
                    .toByteArray()
                    .contains("<nProt>135240000000444</nProt>"));
    EXPECT_TRUE(arquivosSob(XMLAutorizados::Pasta(), "*.envio").isEmpty());
}

TEST_F(EnvioConsoleTest, RejectionLeavesTheNoteOpenShowsTheReasonAndAKeyShownIsNotStoredAgain)
{
    roteiroLote({protocolo(539, QStringLiteral("Rejeição: Duplicidade de NF-e"), QString())});
    form->btnCriarEnviar->click();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].icon, zel::ui::Icon::Error);
    EXPECT_TRUE(dialogs.lastText().contains("Rejeição: Duplicidade de NF-e")) << dialogs.lastText().toStdString();
    EXPECT_EQ(status(), "A");
    EXPECT_EQ(scalar("SELECT NFE_FATURAMENTO_PROTOCOLO FROM NOTA_FISCAL WHERE NFE_ID = 1").toString(), "");
    // The key was stored at signing and stays shown; the batch number is used up.
    const QString chave = form->edtChave->text();
    EXPECT_EQ(chave.size(), 44);
    EXPECT_EQ(scalar("SELECT NFE_CHAVE FROM NOTA_FISCAL WHERE NFE_ID = 1").toString(), chave);
    const int loteDepois = lote();
    EXPECT_EQ(impressoes, 0);
    EXPECT_TRUE(form->MemoDados->toPlainText().isEmpty());
    fotografar("envio_rejeitada");

    exec("UPDATE NOTA_FISCAL SET NFE_CHAVE = NULL WHERE NFE_ID = 1");
    dialogs.clear();
    form->btnCriarEnviar->click();
    EXPECT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(scalar("SELECT NFE_CHAVE FROM NOTA_FISCAL WHERE NFE_ID = 1").isNull());
    EXPECT_EQ(form->edtChave->text(), chave);
    EXPECT_EQ(lote(), loteDepois + 1);
}

TEST_F(EnvioConsoleTest, DenialMarksTheNoteDenied)
{
    roteiroLote({protocolo(110, QStringLiteral("Uso Denegado"), QStringLiteral("135240000000888"))});
    form->btnCriarEnviar->click();
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    EXPECT_EQ(status(), "D");
    EXPECT_EQ(scalar("SELECT NFE_DENEGADO_PROTOCOLO FROM NOTA_FISCAL WHERE NFE_ID = 1").toString(), "135240000000888");
    EXPECT_TRUE(contem(form->MemoDados, "Protocolo: 135240000000888"));
}

TEST_F(EnvioConsoleTest, ANoteNotOpenIsRefusedBeforeABatchNumberIsTaken)
{
    for (const char* s : {"F", "C", "D", "I"}) {
        exec("UPDATE NOTA_FISCAL SET NFE_STATUS = :S WHERE NFE_ID = 1", {{"S", s}});
        dialogs.clear();
        const int antes = lote();
        form->btnCriarEnviar->click();
        ASSERT_EQ(dialogs.shown().size(), 1u) << s;
        EXPECT_EQ(dialogs.shown()[0].text, kAvisoStatus);
        EXPECT_EQ(dialogs.shown()[0].icon, zel::ui::Icon::Warning);
        EXPECT_EQ(dialogs.shown()[0].buttons, zel::ui::BtnOk);
        EXPECT_EQ(lote(), antes) << s;
        EXPECT_EQ(status(), s);
    }
    EXPECT_TRUE(stub->recebidos().isEmpty());
    EXPECT_TRUE(form->edtChave->text().isEmpty());
}

TEST_F(EnvioConsoleTest, AuthorisationIsStoredEvenWhenTheDANFECannotBePrinted)
{
    vorq::TVorqNFeDANFeRL::InstalarSaidaImpressao({});
    roteiroLote({protocolo(100, QStringLiteral("Autorizado o uso da NF-e"), QStringLiteral("135240000000999"))});
    form->btnCriarEnviar->click();
    EXPECT_EQ(status(), "F");
    EXPECT_EQ(scalar("SELECT NFE_FATURAMENTO_PROTOCOLO FROM NOTA_FISCAL WHERE NFE_ID = 1").toString(), "135240000000999");
    EXPECT_TRUE(contem(form->MemoDados, "Protocolo: 135240000000999"));
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.lastText(), "Impressora não disponível neste programa.");
}

TEST_F(EnvioConsoleTest, SchemaErrorStopsTheSendAndIsShown)
{
    // A schema that wants an element the note does not have.
    gravar(dir->file("schemas/nfe_v3.10.xsd"),
           QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
                      "targetNamespace=\"http://www.portalfiscal.inf.br/nfe\" elementFormDefault=\"qualified\">"
                      "<xs:element name=\"NFe\"><xs:complexType><xs:sequence><xs:element name=\"semEsse\" "
                      "type=\"xs:string\"/></xs:sequence><xs:anyAttribute processContents=\"skip\"/></xs:complexType>"
                      "</xs:element></xs:schema>"));
    form->btnCriarEnviar->click();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(dialogs.lastText().startsWith("Falha na validação dos dados da nota: 123")) << dialogs.lastText().toStdString();
    EXPECT_TRUE(stub->recebidos().isEmpty());
    EXPECT_EQ(status(), "A");
}

TEST_F(EnvioConsoleTest, ServiceStatusShowsTheAnswerAndItsLines)
{
    stub->roteiroFixo(QStringLiteral("NfeStatusServico"),
                      {zeltest::RetConsStatServ(107, QStringLiteral("Serviço em Operação"), 2, QStringLiteral("Tudo certo"))});
    form->MemoDados->setPlainText("anterior");
    form->btnStatusServ->click();
    ASSERT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    const QStringList dados = form->MemoDados->toPlainText().split('\n');
    ASSERT_GE(dados.size(), 12);
    EXPECT_EQ(dados.mid(0, 7), (QStringList{"anterior", "", "Status Serviço", "tpAmb: 2", "verAplic: SP_NFE_PL_009",
                                            "cStat: 107", "xMotivo: Serviço em Operação"}));
    EXPECT_EQ(dados[7], "cUF: 35");
    EXPECT_TRUE(dados[8].startsWith("dhRecbto: ") && dados[8].size() > 10) << dados[8].toStdString();
    EXPECT_EQ(dados[9], "tMed: 2");
    EXPECT_TRUE(dados[10].startsWith("dhRetorno: "));
    EXPECT_EQ(dados[11], "xObs: Tudo certo");
    EXPECT_TRUE(form->MemoResp->toPlainText().contains("<retConsStatServ"));
    EXPECT_EQ(form->pgRespostas->currentWidget(), form->WBResposta);
    EXPECT_EQ(stub->recebidos(QStringLiteral("NfeStatusServico")).size(), 1);
    fotografar("envio_status_servico");
}

// A kept batch whose note was cut short, in the database or in the file kept when the database
// refused it: "Transmitir" sets it aside (the row stays, the file is renamed beside itself), says
// what happened and that the note's situation can be asked by its key, and sends nothing; the next
// "Transmitir" sends the note.
TEST_F(EnvioConsoleTest, ADamagedKeptReceiptIsSetAsideAndTheNextTransmitSends)
{
    const QString recibo = QStringLiteral("351000000000001");
    for (const bool noArquivo : {false, true}) {
        SCOPED_TRACE(noArquivo ? "arquivo" : "banco");
        exec("DELETE FROM NOTA_FISCAL_XML");
        exec("UPDATE NOTA_FISCAL SET NFE_STATUS = 'A' WHERE NFE_ID = 1");
        if (noArquivo)
            exec("CREATE TRIGGER nxm_recusada BEFORE INSERT ON NOTA_FISCAL_XML FOR EACH ROW "
                 "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Gravação recusada'");
        roteiroLote({fixo(zeltest::RetConsReciNFe(105, QStringLiteral("Lote em processamento"), recibo))});
        dialogs.clear();
        form->btnCriarEnviar->click();
        const int envios = stub->recebidos(QStringLiteral("NfeAutorizacao")).size();
        const QString chave = form->edtChave->text();
        ASSERT_EQ(chave.size(), 44);
        QString reserva;
        if (noArquivo) {
            exec("DROP TRIGGER nxm_recusada");
            const QStringList r = arquivosSob(XMLAutorizados::Pasta(), "*.envio");
            ASSERT_EQ(r.size(), 1);
            reserva = r[0];
            const QByteArray todo = ler(reserva);
            QFile f(reserva);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(todo.left(todo.indexOf("</infNFe>") / 2));
        } else {
            exec("UPDATE NOTA_FISCAL_XML SET NXM_XML = LEFT(NXM_XML, LENGTH(NXM_XML) DIV 2) WHERE NXM_TIPO = 'NFe'");
        }
        ASSERT_EQ(XMLAutorizados::EnvioPendente(1).Recibo, recibo);

        dialogs.clear();
        form->btnCriarEnviar->click();
        ASSERT_EQ(dialogs.shown().size(), 1u) << dialogs.texts().join(" | ").toStdString();
        EXPECT_EQ(dialogs.shown()[0].icon, zel::ui::Icon::Warning);
        const QString aviso = dialogs.lastText();
        EXPECT_TRUE(aviso.startsWith(QStringLiteral("O recibo %1 guardado para esta Nota Fiscal está danificado").arg(recibo)))
            << aviso.toStdString();
        EXPECT_TRUE(aviso.contains(QStringLiteral("consultada pela chave %1 em \"Consultar pela Chave\"").arg(chave)))
            << aviso.toStdString();
        EXPECT_FALSE(aviso.contains(QStringLiteral("Índice de lista")));
        EXPECT_EQ(stub->recebidos(QStringLiteral("NfeAutorizacao")).size(), envios);
        EXPECT_EQ(XMLAutorizados::EnvioPendente(1).Recibo, QString());
        if (noArquivo) {
            // Renamed, not deleted, and named in the message.
            EXPECT_FALSE(QFileInfo::exists(reserva));
            EXPECT_TRUE(QFileInfo::exists(reserva + ".danificado"));
            EXPECT_TRUE(aviso.contains(QDir::toNativeSeparators(reserva + ".danificado"))) << aviso.toStdString();
        } else {
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL_XML WHERE NXM_TIPO = 'NFe'").toInt(), 1);
        }

        roteiroLote({protocolo(100, QStringLiteral("Autorizado o uso da NF-e"), QStringLiteral("135240000000888"))});
        dialogs.clear();
        form->btnCriarEnviar->click();
        ASSERT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
        EXPECT_EQ(stub->recebidos(QStringLiteral("NfeAutorizacao")).size(), envios + 1);
        EXPECT_EQ(status(), "F");
    }
}
