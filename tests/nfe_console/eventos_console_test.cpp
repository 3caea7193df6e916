// The console's events against the local stand-in of the tax authority and the note tables:
// cancellation from the note's XML and by key (with its 25-hour limit), the correction letter and
// the EPEC declaration.
#include "eventos_fixture.h"

#include "app/util_digitos.h"
#include "fiscal/identificacao_nota.h"
#include "nfe_console/eventos_nfe.h"
#include "nfe_console/xml_autorizados.h"
#include "nfe_services/evento_nfe.h"
#include "support/tls_server.h"
#include "nfe_console/forms/frm_console_nfe_selecao.h"
#include "fiscal/dm_pesquisa_fiscal.h"
#include "fiscal/forms/frm_carta_correcao.h"
#include "fiscal/forms/frm_inutilizacao.h"
#include "platform/ui/db_controls.h"
#include "platform/db/dataset.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTabWidget>

namespace {

const QString kAvisoCancelamento =
    QStringLiteral("A Nota Fiscal deverá possuir \"Status\" \"Fechada\" para transmitir o cancelamento.");
const QString kAvisoCarta =
    QStringLiteral("A Nota Fiscal deverá possuir \"Status\" \"Fechada\" para transmitir a carta de correção.");
const QString kForaDoPrazo = QStringLiteral("Cancelamento fora do prazo. Deseja cadastrar um cancelamento extemporâneo?");

} // namespace


TEST_F(EventosConsoleTest, WholeHoursSinceEmission)
{
    const QDateTime e(QDate(2024, 3, 15), QTime(9, 30));
    EXPECT_EQ(EventosNFe::HorasEntre(e, e.addSecs(24 * 3600 + 50 * 60)), 24);
    EXPECT_EQ(EventosNFe::HorasEntre(e, e.addSecs(25 * 3600)), 25);
    EXPECT_EQ(EventosNFe::HorasEntre(e, e.addSecs(-25 * 3600 - 1)), 25);
}

TEST_F(EventosConsoleTest, CancelByKeyWithinTheLimitSendsTheStoredProtocolAndMarksTheNoteCancelled)
{
    notaFechada(24 * 3600 + 50 * 60);
    eventoResponde(110111, 135, kRegistrado, QStringLiteral("135240000001000"));
    respostas = {QStringLiteral("Nota emitida em duplicidade")};
    const int antes = lote();
    form->MemoDados->setPlainText(QStringLiteral("Envio NFe\nxMotivo: Autorizado o uso da NF-e"));
    form->btnCancelarChave->click();
    // The user is told the event's outcome, and "Dados" says it last.
    ASSERT_EQ(dialogs.shown().size(), 1u) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(dialogs.shown()[0].icon, zel::ui::Icon::Information);
    EXPECT_EQ(dialogs.lastText(), "Cancelamento da NF-e registrado.\n135 - " + kRegistrado + "\nProtocolo: 135240000001000");
    const QStringList dados = form->MemoDados->toPlainText().split('\n');
    const qsizetype cancelamento = dados.indexOf("Cancelamento NFe");
    ASSERT_GT(cancelamento, dados.indexOf("xMotivo: Autorizado o uso da NF-e")) << dados.join('|').toStdString();
    for (const QString& linha :
         {QStringLiteral("cStat: 135"), "xMotivo: " + kRegistrado, QStringLiteral("nProt: 135240000001000")})
        EXPECT_GT(dados.indexOf(linha, cancelamento), cancelamento) << linha.toStdString();
    EXPECT_TRUE(stub->problemas().isEmpty()) << stub->problemas().join('\n').toStdString();
    // The box names the note it cancels above its prompt.
    // It opens empty: only what the clerk types is sent.
    EXPECT_EQ(perguntas, QStringList{"WebServices Eventos: Cancelamento/" + nota() + "\n\nJustificativa do Cancelamento/"});
    const auto r = eventos();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].assinaturasValidas, 1);
    EXPECT_TRUE(tem(r[0], QStringLiteral("<idLote>%1</idLote>").arg(antes + 1)));
    EXPECT_TRUE(tem(r[0], QStringLiteral("<chNFe>%1</chNFe>").arg(chave)));
    EXPECT_TRUE(tem(r[0], QStringLiteral("<CNPJ>11222333000181</CNPJ>")));
    EXPECT_TRUE(tem(r[0], QStringLiteral("<tpEvento>110111</tpEvento>")));
    EXPECT_TRUE(tem(r[0], QStringLiteral("<nProt>135240000000777</nProt>")));
    EXPECT_TRUE(tem(r[0], QStringLiteral("<xJust>Nota emitida em duplicidade</xJust>")));
    EXPECT_EQ(lote(), antes + 1);
    EXPECT_EQ(status(), "C");
    EXPECT_EQ(scalar("SELECT NFE_CANCELAMENTO_PROTOCOLO FROM NOTA_FISCAL WHERE NFE_ID = 1").toString(), "135240000001000");
    EXPECT_TRUE(form->MemoResp->toPlainText().contains("<retEnvEvento"));
    EXPECT_TRUE(form->memoRespWS->toPlainText().contains("Envelope"));
    // The registered event is kept with its answer, in the database and as a file.
    eventoGuardado(110111, 1, QStringLiteral("135240000001000"));
    fotografar("eventos_cancelamento_chave");
}

TEST_F(EventosConsoleTest, CancelByKeyPastTheLimitAsksForAnOutOfTimeCancellation)
{
    notaFechada(25 * 3600);
    // The authority registers an out-of-time cancellation with 155.
    eventoResponde(110111, 155, QStringLiteral("Cancelamento homologado fora de prazo"), QStringLiteral("135240000001001"));

    // No: nothing asked, taken or sent.
    const int antes = lote();
    dialogs.answer(zel::ui::BtnNo);
    form->btnCancelarChave->click();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text, kForaDoPrazo);
    EXPECT_EQ(dialogs.shown()[0].caption, "Cancelamento Extemporâneo");
    EXPECT_EQ(dialogs.shown()[0].icon, zel::ui::Icon::Question);
    EXPECT_EQ(dialogs.shown()[0].buttons, zel::ui::BtnYes | zel::ui::BtnNo);
    EXPECT_TRUE(perguntas.isEmpty());
    EXPECT_EQ(lote(), antes);
    EXPECT_TRUE(eventos().isEmpty());
    EXPECT_EQ(status(), "F");

    // Yes: the typed protocol is the one sent.
    dialogs.clear();
    dialogs.answer(zel::ui::BtnYes);
    respostas = {QStringLiteral("135240000009999"), QStringLiteral("Cliente desistiu da compra")};
    form->btnCancelarChave->click();
    ASSERT_EQ(dialogs.shown().size(), 2u) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(dialogs.shown()[0].text, kForaDoPrazo);
    EXPECT_TRUE(dialogs.lastText().startsWith("Cancelamento da NF-e registrado.")) << dialogs.lastText().toStdString();
    EXPECT_EQ(perguntas, (QStringList{"WebServices Eventos: Cancelamento/" + nota() + "\n\nProtocolo de Autorização/",
                                      "WebServices Eventos: Cancelamento/" + nota() + "\n\nJustificativa do Cancelamento/"}));
    const auto r = eventos();
    ASSERT_EQ(r.size(), 1);
    EXPECT_TRUE(tem(r[0], QStringLiteral("<nProt>135240000009999</nProt>")));
    EXPECT_TRUE(tem(r[0], QStringLiteral("<xJust>Cliente desistiu da compra</xJust>")));
    EXPECT_EQ(status(), "C");
    EXPECT_EQ(scalar("SELECT NFE_CANCELAMENTO_PROTOCOLO FROM NOTA_FISCAL WHERE NFE_ID = 1").toString(), "135240000001001");
    eventoGuardado(110111, 1, QStringLiteral("135240000001001"));
}

TEST_F(EventosConsoleTest, RejectedCancellationLeavesTheNoteAuthorisedAndShowsTheAnswer)
{
    notaFechada();
    eventoResponde(110111, 501, QStringLiteral("Rejeição: Prazo de cancelamento superior ao previsto"), QString());
    respostas = {QStringLiteral("Nota emitida em duplicidade")};
    form->btnCancelarChave->click();
    // The refusal is told as a warning, and shown in "Dados".
    ASSERT_EQ(dialogs.shown().size(), 1u) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(dialogs.shown()[0].icon, zel::ui::Icon::Warning);
    EXPECT_EQ(dialogs.lastText(),
              "Cancelamento da NF-e não registrado.\n501 - Rejeição: Prazo de cancelamento superior ao previsto");
    EXPECT_TRUE(form->MemoDados->toPlainText().split('\n').contains("cStat: 501"));
    EXPECT_EQ(eventos().size(), 1);
    EXPECT_EQ(status(), "F");
    EXPECT_TRUE(scalar("SELECT NFE_CANCELAMENTO_PROTOCOLO FROM NOTA_FISCAL WHERE NFE_ID = 1").toString().isEmpty());
    EXPECT_TRUE(form->MemoResp->toPlainText().contains("Prazo de cancelamento superior"));
}

TEST_F(EventosConsoleTest, CancelFromAFileWithoutItsProtocolQueriesItFirst)
{
    notaFechada();
    notaFechada(3600, arquivoNaPasta());
    stub->roteiroFixo(QStringLiteral("NfeConsultaProtocolo"),
                      {zeltest::RetConsSitNFe(100, QStringLiteral("Autorizado o uso da NF-e"), chave,
                                              zeltest::ProtNFe(chave, 100, QStringLiteral("Autorizado o uso da NF-e"),
                                                               QStringLiteral("135240000000555"), digest))});
    eventoResponde(110111, 135, kRegistrado, QStringLiteral("135240000001002"));
    TfrmIntegracaoNFe::EscolherTipoSelecao() = [](QWidget*) { return int(TfrmTipoSelecaoNF::tsXML); };
    respostas = {QStringLiteral("Nota emitida com valor errado")};
    const int antes = lote();
    form->btnCancelar->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Cancelamento da NF-e registrado.\n135 - " + kRegistrado +
                                           "\nProtocolo: 135240000001002"});
    EXPECT_TRUE(escolhas.isEmpty());
    EXPECT_EQ(perguntas, QStringList{"WebServices Eventos: Cancelamento/" + nota() + "\n\nJustificativa/"});
    EXPECT_EQ(stub->recebidos(QStringLiteral("NfeConsultaProtocolo")).size(), 1);
    const auto r = eventos();
    ASSERT_EQ(r.size(), 1);
    EXPECT_TRUE(tem(r[0], QStringLiteral("<nProt>135240000000555</nProt>")));
    EXPECT_TRUE(tem(r[0], QStringLiteral("<chNFe>%1</chNFe>").arg(chave)));
    EXPECT_TRUE(tem(r[0], QStringLiteral("<CNPJ>11222333000181</CNPJ>")));
    EXPECT_TRUE(tem(r[0], QStringLiteral("<xJust>Nota emitida com valor errado</xJust>")));
    EXPECT_EQ(lote(), antes + 1);
    EXPECT_EQ(status(), "C");
    EXPECT_EQ(scalar("SELECT NFE_CANCELAMENTO_PROTOCOLO FROM NOTA_FISCAL WHERE NFE_ID = 1").toString(), "135240000001002");

    // A cancelled prompt still uses up its batch number and sends nothing.
    exec("UPDATE NOTA_FISCAL SET NFE_STATUS = 'F' WHERE NFE_ID = 1");
    respostas.clear();
    form->btnCancNF->click();
    EXPECT_EQ(lote(), antes + 2);
    EXPECT_EQ(eventos().size(), 1);
}

TEST_F(EventosConsoleTest, EventsNeedAnAuthorisedNote)
{
    notaFechada();
    notaFechada(3600, arquivoNaPasta());
    TfrmIntegracaoNFe::EscolherCartaCorrecao() = [](QWidget*, const QString&) { return true; };
    const struct {
        QPushButton* botao;
        QString aviso;
    } casos[] = {{form->btnCancelarChave, kAvisoCancelamento},
                 {form->btnCancNF, kAvisoCancelamento},
                 {form->btnCartadeCorrecao, kAvisoCarta}};
    for (const char* s : {"A", "C", "D"}) {
        exec("UPDATE NOTA_FISCAL SET NFE_STATUS = :S WHERE NFE_ID = 1", {{"S", s}});
        for (const auto& c : casos) {
            dialogs.clear();
            const int antes = lote();
            c.botao->click();
            ASSERT_EQ(dialogs.shown().size(), 1u) << s << c.botao->text().toStdString();
            EXPECT_EQ(dialogs.shown()[0].text, c.aviso);
            EXPECT_EQ(dialogs.shown()[0].icon, zel::ui::Icon::Warning);
            EXPECT_EQ(dialogs.shown()[0].buttons, zel::ui::BtnOk);
            EXPECT_EQ(lote(), antes);
            EXPECT_EQ(status(), s);
        }
    }
    EXPECT_TRUE(perguntas.isEmpty());
    EXPECT_TRUE(stub->recebidos().isEmpty());
    form->pgcFuncionalidades->setCurrentWidget(form->tsAuxiliar);
    fotografar("eventos_auxiliares");
}

TEST_F(EventosConsoleTest, CorrectionLetterRegisteredIsMarkedSentWithItsProtocol)
{
    notaFechada();
    exec("INSERT INTO NOTA_FISCAL_CARTA_CORRECAO (NCC_ID, NCC_NFE_ID, NCC_SEQUENCIA, NCC_TEXTO, NCC_STATUS) VALUES "
         "(1, 1, 1, 'Texto enviado antes', 'E'), (2, 1, 2, 'Corrige o endereco do destinatario para Rua B', 'A'), "
         "(3, 1, 3, 'Corrige o peso bruto para 12 kg', 'A')");
    auto ret = [this](int seq, int cStat) {
        return zeltest::RetEnvEvento(128, QStringLiteral("Lote de evento processado"),
                                     {zeltest::RetEvento(chave, 110110, seq, cStat, kRegistrado,
                                                         QStringLiteral("13524000000200%1").arg(seq))});
    };
    stub->roteiroFixo(QStringLiteral("RecepcaoEvento"), {ret(2, 136), ret(3, 135)});
    int enviados = 0;
    for (const int cStat : {136, 135}) {
        SCOPED_TRACE(cStat);
        const int seq = cStat == 136 ? 2 : 3;
        QStringList vistas;
        TfrmIntegracaoNFe::EscolherCartaCorrecao() = [&vistas](QWidget*, const QString&) {
            zel::db::DataSet& abertas = *DMPesquisaFiscal().cdsCartaCorrecaoPesquisar;
            vistas.clear();
            for (abertas.first(); !abertas.eof(); abertas.next())
                vistas << abertas.field(QStringLiteral("NCC_TEXTO")).asString();
            abertas.first();
            return true;
        };
        form->memoRespWS->setPlainText("antes");
        form->MemoDados->clear();
        dialogs.clear();
        form->btnCartadeCorrecao->click();
        // The outcome is told, and "Dados" holds the event, as a cancellation's.
        ASSERT_EQ(dialogs.shown().size(), 1u) << dialogs.texts().join(" | ").toStdString();
        EXPECT_EQ(dialogs.shown()[0].icon, zel::ui::Icon::Information);
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("Carta de Correção registrada.\n%1 - %2\nProtocolo: 13524000000200%3")
                                          .arg(cStat)
                                          .arg(kRegistrado)
                                          .arg(seq));
        const QStringList dados = form->MemoDados->toPlainText().split('\n');
        const qsizetype carta = dados.indexOf("Carta de Correção");
        ASSERT_GE(carta, 0) << dados.join('|').toStdString();
        for (const QString& linha : {QStringLiteral("cStat: %1").arg(cStat), "xMotivo: " + kRegistrado,
                                     QStringLiteral("nProt: 13524000000200%1").arg(seq)})
            EXPECT_GT(dados.indexOf(linha, carta), carta) << linha.toStdString();
        EXPECT_TRUE(stub->problemas().isEmpty()) << stub->problemas().join('\n').toStdString();
        // Only open letters are offered.
        EXPECT_FALSE(vistas.contains("Texto enviado antes"));
        ASSERT_FALSE(vistas.isEmpty());
        const auto r = eventos().mid(enviados++);
        ASSERT_EQ(r.size(), 1);
        EXPECT_EQ(r[0].assinaturasValidas, 1);
        EXPECT_TRUE(tem(r[0], QStringLiteral("<tpEvento>110110</tpEvento>")));
        EXPECT_TRUE(tem(r[0], QStringLiteral("<nSeqEvento>%1</nSeqEvento>").arg(seq)));
        EXPECT_TRUE(tem(r[0], QStringLiteral("<CNPJ>11222333000181</CNPJ>")));
        EXPECT_TRUE(tem(r[0], QStringLiteral("<xCorrecao>%1</xCorrecao>").arg(vistas.first())));
        EXPECT_EQ(scalar("SELECT NCC_STATUS FROM NOTA_FISCAL_CARTA_CORRECAO WHERE NCC_SEQUENCIA = :S", {{"S", seq}}).toString(), "E");
        EXPECT_EQ(scalar("SELECT NCC_PROTOCOLO FROM NOTA_FISCAL_CARTA_CORRECAO WHERE NCC_SEQUENCIA = :S", {{"S", seq}}).toString(),
                  QStringLiteral("13524000000200%1").arg(seq));
        EXPECT_TRUE(form->MemoResp->toPlainText().contains("<retEnvEvento"));
        EXPECT_EQ(form->memoRespWS->toPlainText(), "antes");
        EXPECT_EQ(status(), "F");
        eventoGuardado(110110, seq, QStringLiteral("13524000000200%1").arg(seq));
    }
}

TEST_F(EventosConsoleTest, CorrectionLetterNotChosenOrRejectedChangesNothing)
{
    notaFechada();
    exec("INSERT INTO NOTA_FISCAL_CARTA_CORRECAO (NCC_ID, NCC_NFE_ID, NCC_SEQUENCIA, NCC_TEXTO, NCC_STATUS) VALUES "
         "(2, 1, 1, 'Corrige o endereco do destinatario para Rua B', 'A')");
    const int antes = lote();
    TfrmIntegracaoNFe::EscolherCartaCorrecao() = [](QWidget*, const QString&) { return false; };
    form->btnCartadeCorrecao->click();
    EXPECT_EQ(lote(), antes);
    EXPECT_TRUE(eventos().isEmpty());

    eventoResponde(110110, 594, QStringLiteral("Rejeição: O número de sequencia do evento informado é maior que o permitido"),
                   QString());
    TfrmIntegracaoNFe::EscolherCartaCorrecao() = [](QWidget*, const QString&) { return true; };
    form->btnCartadeCorrecao->click();
    // The refusal is told as a warning, and shown in "Dados".
    ASSERT_EQ(dialogs.shown().size(), 1u) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(dialogs.shown()[0].icon, zel::ui::Icon::Warning);
    EXPECT_EQ(dialogs.lastText(), "Carta de Correção não registrada.\n594 - Rejeição: O número de sequencia do evento "
                                  "informado é maior que o permitido");
    EXPECT_TRUE(form->MemoDados->toPlainText().split('\n').contains("cStat: 594"));
    EXPECT_EQ(eventos().size(), 1);
    EXPECT_EQ(lote(), antes + 1);
    EXPECT_EQ(scalar("SELECT NCC_STATUS FROM NOTA_FISCAL_CARTA_CORRECAO WHERE NCC_ID = 2").toString(), "A");
    EXPECT_TRUE(form->MemoResp->toPlainText().contains("maior que o permitido"));
}

// A note whose letters are all sent (or never written) has nothing to pick: the clerk is told where
// letters are written, and nothing is taken or sent.
TEST_F(EventosConsoleTest, CorrectionLetterWithNoOpenLetterSaysWhereLettersAreWritten)
{
    notaFechada();
    exec("INSERT INTO NOTA_FISCAL_CARTA_CORRECAO (NCC_ID, NCC_NFE_ID, NCC_SEQUENCIA, NCC_TEXTO, NCC_STATUS) VALUES "
         "(2, 1, 1, 'Corrige o endereco do destinatario para Rua B', 'E')");
    const int antes = lote();
    bool seletor = false;
    TfrmIntegracaoNFe::EscolherCartaCorrecao() = [&seletor](QWidget*, const QString&) { return seletor = true; };
    form->btnCartadeCorrecao->click();
    EXPECT_FALSE(seletor);
    ASSERT_EQ(dialogs.shown().size(), 1u) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(dialogs.shown()[0].icon, zel::ui::Icon::Warning);
    EXPECT_EQ(dialogs.lastText(), "Não há Carta de Correção aberta para esta Nota Fiscal. A carta é escrita na lista de "
                                  "Notas Fiscais, pelo botão \"Carta de Correção\".\n" +
                                      zel::fiscal::IdentificacaoNota(1));
    EXPECT_EQ(lote(), antes);
    EXPECT_TRUE(eventos().isEmpty());
}

TEST_F(EventosConsoleTest, CorrectionLetterTheAuthorityWouldRefuseIsNotSent)
{
    // Letters saved before their text was checked: too short, or short once written.
    notaFechada();
    exec("INSERT INTO NOTA_FISCAL_CARTA_CORRECAO (NCC_ID, NCC_NFE_ID, NCC_SEQUENCIA, NCC_TEXTO, NCC_STATUS) VALUES "
         "(2, 1, 1, 'erro', 'A'), (3, 1, 2, :T, 'A')",
         {{"T", QStringLiteral("Erro ") + QString(11, QChar(0x20AC))}});
    eventoResponde(110110, 135, kRegistrado, QStringLiteral("135240000002001"));
    for (const int carta : {2, 3}) {
        SCOPED_TRACE(carta);
        TfrmIntegracaoNFe::EscolherCartaCorrecao() = [carta](QWidget*, const QString&) {
            return DMPesquisaFiscal().cdsCartaCorrecaoPesquisar->locate(QStringLiteral("NCC_ID"), carta);
        };
        dialogs.clear();
        const int antes = lote();
        form->btnCartadeCorrecao->click();
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].icon, zel::ui::Icon::Warning);
        EXPECT_EQ(dialogs.lastText(), "O texto da Carta de Correção deve ter de 15 a 1.000 caracteres (o informado tem 4).");
        EXPECT_EQ(lote(), antes);
    }
    EXPECT_TRUE(eventos().isEmpty());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL_CARTA_CORRECAO WHERE NCC_STATUS = 'A'").toInt(), 2);
}

class EpecConsoleTest : public EventosConsoleTest {
protected:
    void SetUp() override
    {
        EventosConsoleTest::SetUp();
        nota1("NFE_TPEMIS = 4, NFE_DHCONT = '2024-03-15', NFE_HCONT = '2024-03-15 09:20:00', "
              "NFE_XJUST = 'Servico da SEFAZ fora do ar para autorizacao'");
        // The note's own key, with the numeric code stored with it.
        chave = QStringLiteral("35240311222333000181550010000001234") + QStringLiteral("48213577");
        chave += TUtil::Modulo11(chave);
        form->cbVersaoDF->setCurrentIndex(2);   // 3.10, the stand-in's layout
    }
    // The EPEC answer, whichever of the national event addresses the component uses.
    void epecResponde(int cStat, const QString& motivo, const QString& nProt)
    {
        for (const char* s : {"RecepcaoEvento", "EventoEPEC"})
            eventoResponde(110140, cStat, motivo, nProt, 1, QLatin1String(s));
    }
    QList<zeltest::SefazStub::Recebido> epecs() const
    {
        return eventos(QStringLiteral("RecepcaoEvento")) + eventos(QStringLiteral("EventoEPEC"));
    }
    static QString protocoloEPEC()
    {
        return scalar("SELECT NFE_EPEC_PROTOCOLO FROM NOTA_FISCAL WHERE NFE_ID = 1").toString();
    }
};

TEST_F(EpecConsoleTest, RegisteredDeclarationStoresItsProtocolAndPrintsTheDANFE)
{
    epecResponde(136, QStringLiteral("Evento registrado, mas não vinculado a NF-e"), QStringLiteral("891240000000001"));
    const int antes = lote();
    form->btnEPEC->click();
    ASSERT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    EXPECT_TRUE(stub->problemas().isEmpty()) << stub->problemas().join('\n').toStdString();
    const auto r = epecs();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].assinaturasValidas, 1);
    for (const QString& t : {QStringLiteral("<idLote>%1</idLote>").arg(antes + 1), QStringLiteral("<cOrgao>91</cOrgao>"),
                             QStringLiteral("<chNFe>%1</chNFe>").arg(chave), QStringLiteral("<CNPJ>11222333000181</CNPJ>"),
                             QStringLiteral("<tpEvento>110140</tpEvento>"), QStringLiteral("<nSeqEvento>1</nSeqEvento>"),
                             QStringLiteral("<descEvento>EPEC</descEvento>"), QStringLiteral("<cOrgaoAutor>35</cOrgaoAutor>"),
                             QStringLiteral("<verAplic>2.0.0001</verAplic>"), QStringLiteral("<IE>110042490114</IE>"),
                             QStringLiteral("<UF>SP</UF>"), QStringLiteral("<tpNF>1</tpNF>")})
        EXPECT_TRUE(tem(r[0], t)) << t.toStdString() << "\n" << r[0].dados.toStdString();
    EXPECT_EQ(protocoloEPEC(), "891240000000001");
    EXPECT_FALSE(scalar("SELECT NFE_EPEC_EMISSAO FROM NOTA_FISCAL WHERE NFE_ID = 1").isNull());
    EXPECT_EQ(status(), "A");
    EXPECT_EQ(impressoes, 1);
    EXPECT_EQ(DMFiscal().VorqNFe.NotasFiscais().Count(), 0);
    EXPECT_TRUE(form->MemoResp->toPlainText().contains("<retEnvEvento"));
    fotografar("eventos_epec");

    // A second declaration for the same note is refused.
    dialogs.clear();
    form->btnEPEC->click();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.lastText(), "A Nota Fiscal já possui o envio de EPEC.");
    EXPECT_EQ(epecs().size(), 1);
}

// Items of half cents: the declaration carries the note's totals as the note writes them (the
// sums of its items at cents), not the sums of the four-place values.
TEST_F(EpecConsoleTest, DeclarationCarriesTheTotalsTheNoteWrites)
{
    itensMeiosCentavos();
    epecResponde(136, QStringLiteral("Evento registrado, mas não vinculado a NF-e"), QStringLiteral("891240000000004"));
    form->btnEPEC->click();
    const auto r = epecs();
    ASSERT_EQ(r.size(), 1) << dialogs.lastText().toStdString();
    for (const QString& t : {QStringLiteral("<vNF>13.74</vNF>"), QStringLiteral("<vICMS>13.74</vICMS>"),
                             QStringLiteral("<vST>0.00</vST>")})
        EXPECT_TRUE(tem(r[0], t)) << t.toStdString() << "\n" << r[0].dados.toStdString();
}

TEST_F(EpecConsoleTest, ProtocolIsStoredEvenWhenTheDANFECannotBePrinted)
{
    vorq::TVorqNFeDANFeRL::InstalarSaidaImpressao({});
    epecResponde(136, QStringLiteral("Evento registrado, mas não vinculado a NF-e"), QStringLiteral("891240000000002"));
    form->btnEPEC->click();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.lastText(), "Impressora não disponível neste programa.");
    EXPECT_EQ(protocoloEPEC(), "891240000000002");
    EXPECT_TRUE(form->MemoResp->toPlainText().contains("<retEnvEvento"));
}

TEST_F(EpecConsoleTest, RecipientAbroadAndIssuerWithoutIE)
{
    nota1("NFE_PRT_ID = 12");
    exec("UPDATE empresa SET inscricao_estadual = 'ISENTO' WHERE id = 1");
    epecResponde(136, QStringLiteral("Evento registrado, mas não vinculado a NF-e"), QStringLiteral("891240000000003"));
    form->btnEPEC->click();
    const auto r = epecs();
    ASSERT_EQ(r.size(), 1) << dialogs.lastText().toStdString();
    EXPECT_TRUE(tem(r[0], QStringLiteral("<UF>EX</UF>"))) << r[0].dados.toStdString();
    EXPECT_TRUE(tem(r[0], QStringLiteral("<idEstrangeiro>AR998877</idEstrangeiro>")));
    // The only IE left would be the recipient's, and one abroad has none.
    EXPECT_FALSE(tem(r[0], QStringLiteral("<IE>")));
}

TEST_F(EpecConsoleTest, RejectionShowsTheReasonAndLeavesTheNote)
{
    epecResponde(467, QStringLiteral("Rejeição: Dados da NF-e divergentes do EPEC"), QString());
    form->btnEPEC->click();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].icon, zel::ui::Icon::Error);
    EXPECT_EQ(dialogs.lastText(), "EPEC não enviado. Motivo:\rRejeição: Dados da NF-e divergentes do EPEC");
    EXPECT_TRUE(protocoloEPEC().isEmpty());
    EXPECT_EQ(impressoes, 0);
    EXPECT_TRUE(form->MemoResp->toPlainText().contains("divergentes do EPEC"));
}

TEST_F(EpecConsoleTest, ChecksStopBeforeAnythingIsBuiltOrSent)
{
    const struct {
        const char* colunas;
        const char* aviso;
    } casos[] = {
        {"NFE_TPNF = 2", "A Nota Fiscal deverá ser de \"Entrada\" ou \"Saída\" para enviar a EPEC."},
        {"NFE_STATUS = 'F'", "A Nota Fiscal deverá estar com \"Status\" \"Aberta\" para enviar o EPEC."},
        {"NFE_EPEC_PROTOCOLO = '891240000000009'", "A Nota Fiscal já possui o envio de EPEC."},
        {"NFE_TPEMIS = 1", "A Nota Fiscal deverá selecionar \"Tipo de Emissão\" como \"4 - Contingência DPEC "
                           "(Declaração Prévia da Emissão em Contingência)\"."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.colunas);
        exec("UPDATE NOTA_FISCAL SET NFE_TPNF = 1, NFE_STATUS = 'A', NFE_EPEC_PROTOCOLO = NULL, NFE_TPEMIS = 4 "
             "WHERE NFE_ID = 1");
        nota1(QLatin1String(c.colunas));
        dialogs.clear();
        const int antes = lote();
        form->btnEPEC->click();
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].text, QString::fromUtf8(c.aviso));
        EXPECT_EQ(dialogs.shown()[0].icon, zel::ui::Icon::Warning);
        EXPECT_EQ(lote(), antes);
    }
    EXPECT_TRUE(stub->recebidos().isEmpty());
    EXPECT_EQ(DMFiscal().VorqNFe.NotasFiscais().Count(), 0);
}

TEST_F(EventosConsoleTest, EventPrintStartsFromTheNoteAndWhatWasKept)
{
    TfrmIntegracaoNFe::EscolherArquivo() = [this](QWidget*, const TfrmIntegracaoNFe::TEscolhaArquivo& e) {
        escolhas << e.titulo + QLatin1Char('|') + e.pasta;
        return arquivoEscolhido;
    };
    // Nothing kept for the note and no file of it: the files are asked for, the dialog starting
    // where the clerk keeps files (no folder proposed), not in the hidden folder of kept documents.
    notaFechada();
    QFile::remove(form->CaminhoArquivoNFe());
    form->btnImprimirEvento->click();
    EXPECT_EQ(escolhas, QStringList{"Selecione a NFE|"});
    EXPECT_EQ(impressoes, 0);

    // The note authorised and one letter registered: both kept, nothing is asked. (The note kept
    // is the one signed under the stored key: one built again now would carry another date, so
    // another key, and no event of it is this note's.)
    XMLAutorizados::GuardarNFeProc(1, chave, QStringLiteral("135240000000777"), assinado);
    DMFiscal().VorqNFe.NotasFiscais().Clear();
    cartaRegistrada();
    ASSERT_TRUE(dialogs.lastText().startsWith("Carta de Correção registrada.")) << dialogs.lastText().toStdString();
    dialogs.clear();
    // Its file went missing: it is written again from the database.
    ASSERT_TRUE(QFile::remove(XMLAutorizados::CaminhoEvento(chave, 110110, 1)));
    escolhas.clear();
    form->btnImprimirEvento->click();
    ASSERT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    EXPECT_TRUE(escolhas.isEmpty()) << escolhas.join(" | ").toStdString();
    EXPECT_EQ(impressoes, 1);
    const vorq::TEventoNFe& ev = DMFiscal().VorqNFe.EventoNFe();
    ASSERT_EQ(ev.Evento.Count(), 1);
    EXPECT_EQ(ev.Evento.Items(0).InfEvento.chNFe, chave);
    EXPECT_EQ(ev.Evento.Items(0).InfEvento.nSeqEvento, 1);

    // Two events kept: the one to print is chosen from a list telling each whole (its type and
    // sequence number), not from a file dialog; none chosen, nothing printed.
    exec("INSERT INTO NOTA_FISCAL_CARTA_CORRECAO (NCC_ID, NCC_NFE_ID, NCC_SEQUENCIA, NCC_TEXTO, NCC_STATUS) VALUES "
         "(3, 1, 2, 'Corrige o peso liquido para 11 kg', 'A')");
    eventoResponde(110110, 135, kRegistrado, QStringLiteral("135240000002002"), 2);
    form->btnCartadeCorrecao->click();
    ASSERT_TRUE(dialogs.lastText().startsWith("Carta de Correção registrada.")) << dialogs.lastText().toStdString();
    dialogs.clear();
    const auto escolherEvento0 = TfrmIntegracaoNFe::EscolherEvento();
    QStringList listados;
    QString eventoEscolhido;
    TfrmIntegracaoNFe::EscolherEvento() = [&](QWidget*, const QString&, const QStringList& arquivos) {
        listados.clear();
        for (const QString& a : arquivos)
            listados << XMLAutorizados::DescricaoEvento(a);
        return eventoEscolhido;
    };
    form->btnImprimirEvento->click();
    EXPECT_TRUE(escolhas.isEmpty()) << escolhas.join(" | ").toStdString();
    const QString nome2 = QFileInfo(XMLAutorizados::CaminhoEvento(chave, 110110, 2)).fileName();
    const QString nome1 = QFileInfo(XMLAutorizados::CaminhoEvento(chave, 110110, 1)).fileName();
    listados.sort();   // both registered within the same second: their order is not the point
    EXPECT_EQ(listados, (QStringList{"CARTA DE CORREÇÃO ELETRÔNICA, sequência 1 (" + nome1 + ")",
                                     "CARTA DE CORREÇÃO ELETRÔNICA, sequência 2 (" + nome2 + ")"}))
        << listados.join(" | ").toStdString();
    EXPECT_EQ(impressoes, 1);
    eventoEscolhido = XMLAutorizados::CaminhoEvento(chave, 110110, 2);
    form->btnImprimirEvento->click();
    TfrmIntegracaoNFe::EscolherEvento() = escolherEvento0;
    EXPECT_EQ(impressoes, 2);
    ASSERT_EQ(ev.Evento.Count(), 1);
    EXPECT_EQ(ev.Evento.Items(0).InfEvento.nSeqEvento, 2);
}

TEST_F(EventosConsoleTest, EventMailCarriesTheEventFileAndItsPrint)
{
    notaFechada();
    cartaRegistrada();
    const QStringList arquivos = copiasDeEventos();
    ASSERT_EQ(arquivos.size(), 1) << dialogs.lastText().toStdString();
    dialogs.clear();

    zeltest::SmtpSink sink(zeltest::certificadosTeste());
    correioPara(sink);

    // Cancelling the address sends nothing.
    form->btnEnviarEvento->click();
    EXPECT_EQ(perguntas, QStringList{"Enviar Email/Email de destino/"});
    EXPECT_TRUE(escolhas.isEmpty());
    EXPECT_TRUE(sink.mensagens().isEmpty());

    // As the event print: the note chosen and its one kept event. The note, kept nowhere, is asked
    // for (the dialog where the clerk keeps files) and may be left out; the event goes without asking.
    TfrmIntegracaoNFe::EscolherArquivo() = [this](QWidget*, const TfrmIntegracaoNFe::TEscolhaArquivo& e) {
        escolhas << e.titulo + QLatin1Char('|') + e.pasta;
        return arquivoEscolhido;
    };
    QFile::remove(form->CaminhoArquivoNFe());
    respostas = {QStringLiteral("cliente@exemplo.com.br")};
    form->btnEnviarEvento->click();
    // The mail sent is told: to whom, with what attached.
    ASSERT_EQ(dialogs.shown().size(), 1u) << dialogs.lastText().toStdString();
    EXPECT_TRUE(dialogs.lastText().startsWith(QString::fromUtf8("E-mail enviado para cliente@exemplo.com.br. Anexos: ")))
        << dialogs.lastText().toStdString();
    EXPECT_EQ(escolhas, QStringList{"Selecione a NFE|"});
    auto m = sink.mensagens();
    ASSERT_EQ(m.size(), 1);
    EXPECT_EQ(m[0].destinatarios, QList<QByteArray>{"<cliente@exemplo.com.br>"});
    const QString kept = XMLAutorizados::CaminhoEvento(chave, 110110, 1);
    EXPECT_TRUE(m[0].dados.contains(QFileInfo(kept).fileName().toUtf8()));
    EXPECT_TRUE(m[0].dados.contains("-procEventoNFe.pdf"));

    // Two events kept: the one to send is chosen in the note's folder; none chosen, nothing is sent.
    exec("INSERT INTO NOTA_FISCAL_CARTA_CORRECAO (NCC_ID, NCC_NFE_ID, NCC_SEQUENCIA, NCC_TEXTO, NCC_STATUS) VALUES "
         "(3, 1, 2, 'Corrige o peso liquido para 11 kg', 'A')");
    eventoResponde(110110, 135, kRegistrado, QStringLiteral("135240000002002"), 2);
    form->btnCartadeCorrecao->click();
    ASSERT_TRUE(dialogs.lastText().startsWith("Carta de Correção registrada.")) << dialogs.lastText().toStdString();
    dialogs.clear();
    escolhas.clear();
    respostas = {QStringLiteral("cliente@exemplo.com.br")};
    const auto escolherEvento0 = TfrmIntegracaoNFe::EscolherEvento();
    QStringList oferecidos;
    TfrmIntegracaoNFe::EscolherEvento() = [&](QWidget*, const QString&, const QStringList& arquivos) {
        oferecidos = arquivos;
        return QString();
    };
    form->btnEnviarEvento->click();
    TfrmIntegracaoNFe::EscolherEvento() = escolherEvento0;
    EXPECT_EQ(escolhas, QStringList{"Selecione a NFE|"});
    EXPECT_EQ(oferecidos.size(), 2);
    EXPECT_EQ(sink.mensagens().size(), 1);
}

// Every box where the clerk writes why (a cancellation by key or from the note's file, a voiding, a
// correction letter's text) opens empty: nothing but what the clerk types is sent. Each box is
// answered with nothing (cancelled) once its first content is read.
TEST_F(EventosConsoleTest, EveryJustificationBoxOpensEmpty)
{
    notaFechada();
    notaFechada(3600, arquivoNaPasta());
    exec("UPDATE PARAMETRO_NOTA_FISCAL SET PNF_INUTILIZACAO_PARTICIPANTE = 10");
    // What each box held when it opened.
    QStringList primeiro;
    const auto pedido0 = TfrmIntegracaoNFe::ExibirPedidoInutilizacao();
    TfrmIntegracaoNFe::ExibirPedidoInutilizacao() = [&](TfrmManutencaoInutilizacao& d) {
        d.FormShow(2026);
        primeiro << d.edtJustificativa->toPlainText();
        return false;
    };
    const auto edicao0 = TfrmGeracaoCartaCorrecao::ExibirEdicao();
    TfrmGeracaoCartaCorrecao::ExibirEdicao() = [&](TfrmManutencaoCartaCorrecao& d) {
        d.FormShow();
        primeiro << d.mmoTexto->toPlainText();
        return false;
    };
    const struct {
        const char* caixa;
        std::function<void()> abrir;
    } casos[] = {
        {"cancelamento pela chave", [&] { form->btnCancelarChave->click(); }},
        {"cancelamento do arquivo da nota", [&] { form->btnCancNF->click(); }},
        {"inutilização", [&] { form->btnInutilizar->click(); }},
        {"texto da carta de correção", [&] { TfrmGeracaoCartaCorrecao(DMPesquisaFiscal().cdsCartaCorrecao, 1).Novo(); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caixa);
        perguntas.clear();
        primeiro.clear();
        respostas.clear();
        dialogs.clear();
        c.abrir();
        for (const QString& p : std::as_const(perguntas))
            primeiro << p.section(QLatin1Char('/'), -1);
        ASSERT_EQ(primeiro.size(), 1) << perguntas.join(" | ").toStdString() << dialogs.texts().join(" | ").toStdString();
        EXPECT_EQ(primeiro.first(), QString());
    }
    EXPECT_TRUE(eventos().isEmpty());
    EXPECT_EQ(status(), "F");
    TfrmIntegracaoNFe::ExibirPedidoInutilizacao() = pedido0;
    TfrmGeracaoCartaCorrecao::ExibirEdicao() = edicao0;
}
