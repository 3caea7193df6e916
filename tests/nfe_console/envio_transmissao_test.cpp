// "Transmitir" and " Status de Serviço" of the console against the local stand-in of the tax
// authority and the note tables: the note built, signed, sent and followed to its answer, the
// answer stored in the note and shown in the answer pages.
#include "envio_fixture.h"

#include "fiscal/forms/frm_cadastro_nf_nf.h"
#include "nfe_console/xml_autorizados.h"
#include "platform/db/connection.h"
#include "sefaz_local/homologacao.h"
#include "platform/sys/system.h"

#include <QButtonGroup>
#include <QCheckBox>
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

// The note list behind the console shows the note's new status as soon as it is authorised, and
// whatever else the console did once it closes, the note still selected: no "Filtrar" needed.
TEST_F(EnvioConsoleTest, TheNoteListBehindShowsTheNewStatusAfterTransmitAndOnClose)
{
    TFrm_CadastroNF_NF lista;
    zel::db::DataSet* l = TFrm_CadastroNF_NF::Lista();
    for (QCheckBox* c : {lista.chkAberta, lista.chkFaturada, lista.chkCancelada, lista.chkEntrada, lista.chkSaida,
                         lista.chkEntradaProdutos})
        c->setChecked(true);
    lista.rgPeriodo->button(0)->setChecked(true);
    lista.Filtrar();
    ASSERT_TRUE(l->locate("NFE_ID", 1));
    ASSERT_EQ(l->value("NFE_STATUS").toString(), "A");

    roteiroLote({protocolo(100, QStringLiteral("Autorizado o uso da NF-e"), QStringLiteral("135240000000555"))});
    form->btnCriarEnviar->click();
    ASSERT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    EXPECT_EQ(l->value("NFE_ID").toInt(), 1);
    EXPECT_EQ(l->value("NFE_STATUS").toString(), "F");

    exec("UPDATE NOTA_FISCAL SET NFE_STATUS = 'C' WHERE NFE_ID = 1");
    form->reject();
    EXPECT_EQ(l->value("NFE_ID").toInt(), 1);
    EXPECT_EQ(l->value("NFE_STATUS").toString(), "C");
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

// The authority took the batch, but the database, which took the mark of the send a moment
// before, refuses to keep its receipt and then its answer: the user is told the receipt, and every
// later "Transmitir" asks for that batch's answer instead of sending the note again, until the
// answer is stored.
TEST_F(EnvioConsoleTest, AReceiptTheDatabaseRefusesIsToldAndTheNextTransmitAsksForItsAnswer)
{
    const QString recibo = QStringLiteral("351000000000001");
    exec(kRecusaReciboEResposta);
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
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL_XML WHERE NXM_TIPO <> 'NFe' OR NXM_RECIBO REGEXP '^[0-9]'").toInt(),
              0);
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

namespace {

// A kept file turned into what the table's row needs.
QByteArray AssinaturaAlterada(QByteArray b)
{
    const qsizetype i = b.indexOf("<SignatureValue>") + 16 + 5;
    b[i] = b[i] == 'A' ? 'B' : 'A';
    return b;
}
QByteArray DuasLinhas(const QByteArray& b) { return b.left(b.indexOf('\n', b.indexOf('\n') + 1) + 1); }

} // namespace

// The one table of the kept send ("Transmitir" again on a note whose first send's answer was not
// stored): whatever is wrong with what was kept, in the file the database refused or in the
// database, the note is asked for at the authority before anything is sent again, a kept note that
// does not read or verify is set aside (never deleted), the note built and signed again from the
// system is kept with the authority's protocol when that protocol names its digest, and the clerk
// reads what was found and what was done. The authority is the homologation stand-in, which
// remembers what it took; each row: what it received during that "Transmitir" (batches, receipt
// queries, key queries), what the clerk read, what is kept afterwards.
TEST_F(EnvioConsoleTest, AKeptSendNeverBlocksNorSendsTwiceWhateverIsWrongWithIt)
{
    enum Primeiro { LoteAutorizado, LoteEmProcesso, NadaEnviado };
    enum Onde { NoArquivo, NoBanco };
    const auto nenhum = [](const QByteArray& b) { return b; };
    const QString banco = zel::db::Connection::shared().params().database;
    const QString reserva = QDir(XMLAutorizados::Pasta()).filePath(QStringLiteral("envios_pendentes/%1-1.envio").arg(banco));
    const QByteArray outraNota = notasAdulteradas(700).value(0).xml;
    ASSERT_FALSE(outraNota.isEmpty());
    const QString chaveOutra = QString::fromLatin1(outraNota.mid(outraNota.indexOf("Id=\"NFe") + 7, 44));
    const int tentativas = DMFiscal().VorqNFe.ConfiguracoesNFe().WebServices().Tentativas();
    struct Caso {
        const char* nome;
        Primeiro primeiro;
        Onde onde;
        int reciboDepois; // the receipt's answer at the second "Transmitir": 0 the stand-in's own, else 105 or 106
        std::function<QByteArray(const QByteArray&)> estragar;
        int lotes, recibos, chaves;
        QStringList leu;
        bool autorizada;
    };
    const QList<Caso> casos = {
        {"assinatura alterada", LoteAutorizado, NoArquivo, 0, AssinaturaAlterada, 0, 1, 0,
         {"está danificado: a nota guardada não confere com a sua assinatura digital",
          "A SEFAZ respondeu pelo recibo", "e o XML autorizado foi guardado; ela não foi enviada outra vez.",
          "O arquivo danificado foi posto de lado em"},
         true},
        {"brancos até 100 MB", LoteAutorizado, NoArquivo, 0,
         [](const QByteArray& b) { return b + QByteArray(100 * 1024 * 1024, ' '); }, 0, 1, 0,
         {"está danificado: o arquivo tem 100,0 MB, mais do que uma nota enviada pode ter",
          "e o XML autorizado foi guardado", "O arquivo danificado foi posto de lado em"},
         true},
        {"bytes quaisquer", LoteAutorizado, NoArquivo, 0,
         [](const QByteArray&) { return QByteArray::fromHex("00ff13fe8a0d0a7f00c3283c4e46653e"); }, 0, 0, 1,
         {"está danificado: a primeira linha não é um número de recibo", "A SEFAZ respondeu à consulta pela chave",
          ": 100 - Autorizado o uso da NF-e.", "e o XML autorizado foi guardado",
          "O arquivo danificado foi posto de lado em"},
         true},
        {"lixo depois das duas linhas", LoteAutorizado, NoArquivo, 0,
         [](const QByteArray& b) { return DuasLinhas(b) + QByteArray(5000, '\x1f'); }, 0, 1, 0,
         {"está danificado: o XML guardado depois do recibo não é o da nota de chave", "e o XML autorizado foi guardado"},
         true},
        {"XML de outra nota", LoteAutorizado, NoArquivo, 0,
         [&](const QByteArray& b) { return DuasLinhas(b) + outraNota; }, 0, 1, 0,
         {"está danificado: o XML guardado depois do recibo não é o da nota de chave", "e o XML autorizado foi guardado"},
         true},
        {"cortado ao meio", LoteAutorizado, NoArquivo, 0,
         [](const QByteArray& b) { return b.left(b.indexOf("</infNFe>") / 2); }, 0, 1, 0,
         {"está danificado: a nota guardada não confere com a sua assinatura digital", "e o XML autorizado foi guardado"},
         true},
        // Garbage where no batch ever went: the authority does not have the note, which goes now
        // (its batch and that batch's receipt).
        {"bytes quaisquer, sem lote", NadaEnviado, NoArquivo, 0,
         [](const QByteArray&) { return QByteArray("\x01\x02lixo\n\xff\xfe\n"); }, 1, 1, 1,
         {"está danificado: a primeira linha não é um número de recibo",
          ": 217 - Rejeição: NF-e não consta na base de dados da SEFAZ.",
          "A nota não consta na SEFAZ: ela será transmitida agora.", "O arquivo danificado foi posto de lado em"},
         true},
        // The batch still in processing: nothing is sent, nothing set aside; the next
        // "Transmitir" asks again.
        {"assinatura alterada, lote em processamento", LoteEmProcesso, NoArquivo, 105, AssinaturaAlterada, 0,
         1 + tentativas, 0,
         {"está danificado: a nota guardada não confere com a sua assinatura digital",
          "ainda está em processamento na SEFAZ", "a nota não será enviada outra vez"},
         false},
        // In the database: another note's XML, and the note cut in half, under a receipt the
        // authority no longer knows: asked by the key.
        {"XML de outra nota no banco", LoteEmProcesso, NoBanco, 106, [&](const QByteArray&) { return outraNota; }, 0, 1,
         1,
         {"está danificado: o XML guardado é o da nota de chave " + chaveOutra + ", e não o desta nota",
          "A SEFAZ respondeu à consulta pela chave", "e o XML autorizado foi guardado",
          "O envio danificado deixou de ser aguardado; o banco de dados o mantém."},
         true},
        {"cortado ao meio no banco", LoteEmProcesso, NoBanco, 106,
         [](const QByteArray& b) { return b.left(b.size() / 2); }, 0, 1, 1,
         {"está danificado: a nota guardada não confere com a sua assinatura digital",
          "e o XML autorizado foi guardado"},
         true},
    };
    std::unique_ptr<zeltest::RespostasHomologacao> sefaz;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        exec("DROP TRIGGER IF EXISTS nxm_recusada");
        exec("DELETE FROM NOTA_FISCAL_XML");
        exec("UPDATE NOTA_FISCAL SET NFE_STATUS = 'A', NFE_FATURAMENTO_PROTOCOLO = NULL WHERE NFE_ID = 1");
        QDir(XMLAutorizados::Pasta()).removeRecursively();
        // A stand-in that has seen nothing yet.
        sefaz.reset();
        sefaz = std::make_unique<zeltest::RespostasHomologacao>(*stub);
        if (caso.primeiro == LoteEmProcesso)
            stub->roteiroFixo(QStringLiteral("NfeRetAutorizacao"),
                              {zeltest::RetConsReciNFe(105, QStringLiteral("Lote em processamento"), QString())});

        // The first send, whose answer is not stored: the database refuses the receipt (kept in a
        // file instead) and the answer; or keeps the receipt of a batch in processing.
        dialogs.clear();
        const int lotesAntes = int(stub->recebidos(QStringLiteral("NfeAutorizacao")).size());
        if (caso.primeiro == NadaEnviado) {
            QDir().mkpath(QFileInfo(reserva).absolutePath());
            gravar(reserva, caso.estragar({}));
        } else {
            if (caso.onde == NoArquivo)
                exec(kRecusaReciboEResposta);
            form->btnCriarEnviar->click();
            exec("DROP TRIGGER IF EXISTS nxm_recusada");
            ASSERT_EQ(status(), "A");
            ASSERT_EQ(stub->recebidos(QStringLiteral("NfeAutorizacao")).size(), lotesAntes + 1);
            if (caso.onde == NoArquivo) {
                ASSERT_TRUE(QFileInfo::exists(reserva));
                gravar(reserva, caso.estragar(ler(reserva)));
            } else {
                const QByteArray xml =
                    scalar("SELECT NXM_XML FROM NOTA_FISCAL_XML WHERE NXM_NFE_ID = 1 AND NXM_TIPO = 'NFe'").toByteArray();
                ASSERT_FALSE(xml.isEmpty());
                exec("UPDATE NOTA_FISCAL_XML SET NXM_XML = :X WHERE NXM_NFE_ID = 1 AND NXM_TIPO = 'NFe'",
                     {{"X", caso.estragar(xml)}});
            }
        }
        if (caso.reciboDepois)
            stub->roteiroFixo(QStringLiteral("NfeRetAutorizacao"),
                              {zeltest::RetConsReciNFe(caso.reciboDepois,
                                                       caso.reciboDepois == 105 ? QStringLiteral("Lote em processamento")
                                                                                : QStringLiteral("Rejeição: Lote não localizado"),
                                                       QString())});
        const auto contar = [&](const char* servico) { return int(stub->recebidos(QLatin1String(servico)).size()); };
        const int lotes = contar("NfeAutorizacao"), recibos = contar("NfeRetAutorizacao"),
                  chaves = contar("NfeConsultaProtocolo");

        dialogs.clear();
        form->btnCriarEnviar->click();

        // What the stand-in received.
        EXPECT_EQ(contar("NfeAutorizacao") - lotes, caso.lotes);
        EXPECT_EQ(contar("NfeRetAutorizacao") - recibos, caso.recibos);
        EXPECT_EQ(contar("NfeConsultaProtocolo") - chaves, caso.chaves);
        EXPECT_TRUE(stub->problemas().isEmpty()) << stub->problemas().join('\n').toStdString();
        // What the clerk read: one warning.
        ASSERT_EQ(dialogs.shown().size(), 1u) << dialogs.texts().join(" | ").toStdString();
        EXPECT_EQ(dialogs.shown()[0].icon, zel::ui::Icon::Warning);
        for (const QString& trecho : caso.leu)
            EXPECT_TRUE(dialogs.lastText().contains(trecho)) << trecho.toStdString() << "\n" << dialogs.lastText().toStdString();
        // What is kept.
        const QByteArray proc = XMLAutorizados::NFeProc(1);
        EXPECT_EQ(status(), caso.autorizada ? "F" : "A");
        EXPECT_EQ(proc.contains("<nfeProc") && proc.contains("<cStat>100</cStat>"), caso.autorizada);
        EXPECT_EQ(XMLAutorizados::EnvioPendente(1).Existe(), !caso.autorizada);
        if (caso.onde == NoArquivo) {
            EXPECT_EQ(QFileInfo::exists(reserva), !caso.autorizada);
            EXPECT_EQ(QFileInfo::exists(reserva + ".danificado"), caso.autorizada);
            if (caso.autorizada)
                EXPECT_TRUE(dialogs.lastText().contains(QDir::toNativeSeparators(reserva + ".danificado")));
        } else {
            // The database keeps the note as sent.
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL_XML WHERE NXM_NFE_ID = 1 AND NXM_TIPO = 'NFe'").toInt(), 1);
        }
    }
}

// Two desktops share the database, not the files. While one sends a note (its send marked in the
// database, its batch not yet arrived), a second "Transmitir" of that note elsewhere asks the
// authority by the key before it sends: not there yet, it sends nothing and says so; there, it
// keeps the note as the first desktop sent it and sends nothing. A mark left by a desktop that
// fell mid-send does not hold the note for ever: once older than any send lasts, the note is
// asked for and, not there, sent.
TEST_F(EnvioConsoleTest, ASecondDesktopAsksBeforeItSendsANoteAnotherIsSending)
{
    zeltest::RespostasHomologacao sefaz(*stub);
    // The first desktop: the note signed, its send marked, a second mark of it refused.
    vorq::NotaFiscal& enviada = notaAssinada();
    const QString chave = enviada.NumID();
    const QString digest = enviada.NFe().signature.DigestValue;
    XMLAutorizados::TEnvio outro;
    ASSERT_EQ(XMLAutorizados::MarcarEnvio(1, chave, enviada.XMLAssinado(), outro), XMLAutorizados::TMarcaEnvio::Marcada);
    EXPECT_EQ(XMLAutorizados::MarcarEnvio(1, chave, enviada.XMLAssinado(), outro), XMLAutorizados::TMarcaEnvio::Pendente);
    EXPECT_EQ(outro.Situacao, XMLAutorizados::TEnvio::EmEnvio);

    // The second desktop, with files of its own.
    zeltest::TempDir outraEstacao;
    const QString dados0 = zel::sys::userDataDir();
    zel::sys::setUserDataDir(outraEstacao.path());
    dialogs.clear();
    form->btnCriarEnviar->click();
    EXPECT_TRUE(stub->recebidos(QStringLiteral("NfeAutorizacao")).isEmpty());
    EXPECT_EQ(stub->recebidos(QStringLiteral("NfeConsultaProtocolo")).size(), 1);
    ASSERT_EQ(dialogs.shown().size(), 1u) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(dialogs.shown()[0].icon, zel::ui::Icon::Warning);
    EXPECT_TRUE(dialogs.lastText().startsWith("Esta Nota Fiscal está sendo transmitida desde "))
        << dialogs.lastText().toStdString();
    EXPECT_TRUE(dialogs.lastText().contains("Ela não foi enviada outra vez")) << dialogs.lastText().toStdString();
    EXPECT_EQ(status(), "A");

    // The first desktop's batch reaches the authority, and that desktop falls before storing the
    // answer: the second asks by the key, keeps the note as it was sent and sends nothing.
    vorq::TNotasFiscais& notas = DMFiscal().VorqNFe.NotasFiscais();
    notas.Clear();
    notas.AdicionarVerificada(scalar("SELECT NXM_XML FROM NOTA_FISCAL_XML WHERE NXM_NFE_ID = 1 AND NXM_TIPO = 'NFe'")
                                  .toByteArray());
    ASSERT_TRUE(DMFiscal().VorqNFe.Enviar(77, false, false, false));
    notas.Clear();
    ASSERT_EQ(stub->recebidos(QStringLiteral("NfeAutorizacao")).size(), 1);
    dialogs.clear();
    form->btnCriarEnviar->click();
    EXPECT_EQ(stub->recebidos(QStringLiteral("NfeAutorizacao")).size(), 1);
    EXPECT_EQ(stub->recebidos(QStringLiteral("NfeConsultaProtocolo")).size(), 2);
    ASSERT_EQ(dialogs.shown().size(), 1u) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(dialogs.shown()[0].icon, zel::ui::Icon::Information);
    EXPECT_TRUE(dialogs.lastText().startsWith("Esta Nota Fiscal já tinha sido transmitida (nesta ou em outra estação)"))
        << dialogs.lastText().toStdString();
    EXPECT_TRUE(dialogs.lastText().contains("e o XML autorizado foi guardado; ela não foi enviada outra vez."));
    EXPECT_EQ(status(), "F");
    const QByteArray proc = XMLAutorizados::NFeProc(1);
    EXPECT_TRUE(proc.contains(("<DigestValue>" + digest + "</DigestValue>").toUtf8()));
    EXPECT_TRUE(proc.contains(("<digVal>" + digest + "</digVal>").toUtf8()));
    EXPECT_FALSE(XMLAutorizados::EnvioPendente(1).Existe());
    EXPECT_TRUE(contem(form->MemoDados, "cStat: 100"));

    // A mark older than any send lasts, the note not at the authority: asked for, then sent.
    exec("DELETE FROM NOTA_FISCAL_XML");
    exec("UPDATE NOTA_FISCAL SET NFE_STATUS = 'A', NFE_FATURAMENTO_PROTOCOLO = NULL WHERE NFE_ID = 1");
    zeltest::RespostasHomologacao outraSefaz(*stub);
    vorq::NotaFiscal& caida = notaAssinada();
    ASSERT_EQ(XMLAutorizados::MarcarEnvio(1, caida.NumID(), caida.XMLAssinado(), outro),
              XMLAutorizados::TMarcaEnvio::Marcada);
    DMFiscal().VorqNFe.NotasFiscais().Clear();
    exec("UPDATE NOTA_FISCAL_XML SET NXM_GRAVADO_EM = NOW() - INTERVAL 1 HOUR WHERE NXM_NFE_ID = 1");
    dialogs.clear();
    form->btnCriarEnviar->click();
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(stub->recebidos(QStringLiteral("NfeConsultaProtocolo")).size(), 3);
    EXPECT_EQ(stub->recebidos(QStringLiteral("NfeAutorizacao")).size(), 2);
    EXPECT_EQ(status(), "F");
    zel::sys::setUserDataDir(dados0);
}

// The database refuses to mark the send: nothing goes to the authority, and the clerk is told.
TEST_F(EnvioConsoleTest, ASendTheDatabaseCannotMarkIsNotSent)
{
    exec("CREATE TRIGGER nxm_recusada BEFORE INSERT ON NOTA_FISCAL_XML FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Gravação recusada'");
    roteiroLote({protocolo(100, QStringLiteral("Autorizado o uso da NF-e"), QStringLiteral("135240000000111"))});
    form->btnCriarEnviar->click();
    ASSERT_EQ(dialogs.shown().size(), 1u) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(dialogs.shown()[0].icon, zel::ui::Icon::Error);
    EXPECT_TRUE(dialogs.lastText().startsWith("Não foi possível registrar o envio da Nota Fiscal no banco de dados ("))
        << dialogs.lastText().toStdString();
    EXPECT_TRUE(dialogs.lastText().endsWith("Nada foi enviado à SEFAZ.")) << dialogs.lastText().toStdString();
    EXPECT_TRUE(stub->recebidos().isEmpty());
    EXPECT_EQ(status(), "A");
}
