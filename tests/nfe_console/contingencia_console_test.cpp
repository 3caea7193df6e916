// The authority down, through the console and against the local stand-in of the tax authority as
// the demo runs it (homologation answers): each contingency the note editor offers prints its
// DANFE, whose bar codes are read back from the rendered page; an EPEC is registered, printed with
// its number and its note then authorised; an EPEC refused leaves a note that cannot be printed as
// an EPEC DANFE; "Transmitir" with the authority unreachable says so in words.
#include "eventos_fixture.h"

#include "fiscal_toolkit/xml/chave_acesso.h"
#include "nfe_console/arquivos_nfe.h"
#include "platform/report/documento.h"
#include "sefaz_local/homologacao.h"
#include "support/tls_server.h"
#include "tests/platform_report/ferramentas.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// The 36 characters of the security-form contingency data as the published layout of the DANFE
// gives them: state code, emission type, the recipient's CNPJ or CPF (14, zeros in front), the
// total in cents (14), 1 or 2 for own ICMS and for ICMS ST, the day of issue, and the modulo-11
// check digit of those 35 (weights 2 to 9 from the right, a character worth its code less 48).
QString DadosContingenciaEsperados(const QString& cUF, int tpEmis, const QString& documento, qint64 centavos,
                                   bool icms, bool st, int dia)
{
    QString d = cUF + QString::number(tpEmis) + documento.rightJustified(14, QLatin1Char('0')) +
                QString::number(centavos).rightJustified(14, QLatin1Char('0')) + (icms ? "1" : "2") +
                (st ? "1" : "2") + QString::number(dia).rightJustified(2, QLatin1Char('0'));
    int soma = 0, peso = 2;
    for (qsizetype i = d.size() - 1; i >= 0; --i) {
        soma += (d.at(i).unicode() - '0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    return d + QString::number(resto < 2 ? 0 : 11 - resto);
}

} // namespace

class ContingenciaConsoleTest : public EventosConsoleTest {
protected:
    void SetUp() override
    {
        EventosConsoleTest::SetUp();
        if (HasFatalFailure())
            return;
        form->cbVersaoDF->setCurrentIndex(2); // 3.10, the layout the console sends
        // Every DANFE the console prints is kept as the PDF it would be (and beside the pictures of
        // the screens, when ZELMORA_SCREENSHOT_DIR names their folder, to be checked by eye).
        vorq::TVorqNFeDANFeRL::InstalarSaidaImpressao(
            [this](const zel::report::Documento& doc, bool, const QString&, int) {
                const QString pdf = dir->file(QStringLiteral("impresso-%1.pdf").arg(++impressoes));
                zel::report::salvaPdf(doc, pdf);
                pdfs << pdf;
                const QString fotos = qEnvironmentVariable("ZELMORA_SCREENSHOT_DIR");
                if (!fotos.isEmpty()) {
                    QDir().mkpath(fotos);
                    const auto* t = ::testing::UnitTest::GetInstance()->current_test_info();
                    QFile::copy(pdf, QStringLiteral("%1/contingencia_%2_%3.pdf")
                                         .arg(fotos, QString::fromLatin1(t->name()))
                                         .arg(impressoes));
                }
            });
    }

    // Note 1 in emission type Tipo, entered in contingency this morning, its key made anew.
    void emContingencia(int Tipo)
    {
        nota1(QStringLiteral("NFE_TPEMIS = %1, NFE_DHCONT = '2024-03-15', NFE_HCONT = '09:20:00', NFE_CHAVE = NULL, "
                             "NFE_XJUST = 'Servico da SEFAZ fora do ar para autorizacao'")
                  .arg(Tipo));
        form->edtChave->clear();
    }
    static QString texto(const QString& pdf) { return zeltest::relatorio::paginasTexto(pdf).join(QLatin1Char('\f')); }
    static QStringList codigos(const QString& pdf)
    {
        QStringList c = zeltest::relatorio::codigosLidos(pdf, 1);
        c.sort();
        return c;
    }
    static QString chaveDaNota() { return scalar("SELECT NFE_CHAVE FROM NOTA_FISCAL WHERE NFE_ID = 1").toString(); }

    QStringList pdfs;
};

// "Pré-Visualizar DANFE" in every emission type of the editor's list, for customers typed with the
// CNPJ's marks, with a CNPJ with letters and with a CPF: the page prints, its access-key bar code
// reads as the note's key and, in security-form contingency (FS and FS-DA), the second bar code and
// the "DADOS DA NF-E" read as the contingency data of the published layout.
TEST_F(ContingenciaConsoleTest, EveryContingencyOfTheEditorPrintsItsDANFEWithBarCodesThatReadBack)
{
    exec("INSERT INTO clientes_fornecedores_colaboradores (id, tipo_cadastro, tipo_pessoa, nome, empresa, cnpj_cpf, "
         "endereco1, numero1, bairro1, cep1, id_cidade1, id_pais1, end_nfe, PRT_INDICADO_IE) VALUES (14, 'cliente', "
         "'Jurídica', 'Cliente Letras', 'Cliente Letras Ltda', '12.ABC.345/01DE-35', 'Rua L', '3', 'Centro', "
         "'13010-000', 1, 1, 'Endereço 1', 9)");
    const struct {
        int tpEmis;
        int cliente;
        const char* documento; // as the contingency data carries it
        bool dadosContingencia;
    } casos[] = {
        {5, 10, "11222333000181", true}, // FS-DA, typed "11.222.333/0001-81"
        {5, 14, "12ABC34501DE35", true}, // FS-DA, typed "12.ABC.345/01DE-35"
        {5, 11, "12345678909", true},    // FS-DA, a CPF typed "123.456.789-09"
        {2, 10, "11222333000181", true}, // FS
        {3, 10, "", false},              // SCAN
        {6, 10, "", false},              // SVC-AN
        {7, 10, "", false},              // SVC-RS
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringLiteral("tpEmis %1, cliente %2").arg(c.tpEmis).arg(c.cliente).toStdString());
        emContingencia(c.tpEmis);
        nota1(QStringLiteral("NFE_PRT_ID = %1, NFE_IDDEST = %2").arg(c.cliente).arg(c.cliente == 11 ? 2 : 1));
        dialogs.clear();
        pdfs.clear();
        form->btnPrevisualizar->click();
        ASSERT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
        ASSERT_EQ(pdfs.size(), 1);
        const QString chave = chaveDaNota();
        ASSERT_EQ(chave.size(), 44);
        EXPECT_EQ(chave.mid(34, 1), QString::number(c.tpEmis));
        const QString t = texto(pdfs[0]);
        EXPECT_TRUE(t.contains(QStringLiteral("DANFE em Contingência - Impresso em decorrência de problemas técnicos")));
        QStringList esperados{chave};
        if (c.dadosContingencia) {
            // The customer in Campinas (35) or Uberlândia (31); 100.00 with 18.00 of own ICMS, on the 15th.
            const QString dados = DadosContingenciaEsperados(c.cliente == 11 ? "31" : "35", c.tpEmis,
                                                             QString::fromLatin1(c.documento), 10000, true, false, 15);
            esperados << dados;
            EXPECT_TRUE(t.contains(QStringLiteral("DADOS DA NF-E")));
            EXPECT_TRUE(t.contains(vorq::FormatarChaveAcesso(dados))) << t.toStdString();
        }
        esperados.sort();
        EXPECT_EQ(codigos(pdfs[0]), esperados);
    }
}

// The same FS-DA note printed from its XML (what "Gerar PDF" and the mail print) is the page the
// console printed from its tables, word for word (in production: in homologation the XML names
// the recipient as the test environment requires).
TEST_F(ContingenciaConsoleTest, TheFSDADANFEFromTheTablesIsTheOneFromTheXML)
{
    emContingencia(5);
    form->rgTipoAmbGrupo->button(0)->setChecked(true);
    form->btnPrevisualizar->click();
    ASSERT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    ASSERT_EQ(pdfs.size(), 1);
    const QString xml = dir->file("fsda-nfe.xml");
    vorq::TNotasFiscais& notas = DMFiscal().VorqNFe.NotasFiscais();
    notas.Clear();
    MontarNFe(notas, 1, {0, 0});
    notas.Assinar();
    gravar(xml, notas.Items(0).XMLAssinado());
    notas.Clear();
    const QStringList feitos = ArquivosNFe::GerarPDF(xml, dir->file("pdf"));
    ASSERT_EQ(feitos.size(), 1);
    EXPECT_EQ(texto(feitos[0]).toStdString(), texto(pdfs[0]).toStdString());
    EXPECT_EQ(codigos(feitos[0]), codigos(pdfs[0]));
}

// The EPEC road on the stand-in: the note in EPEC contingency cannot be printed nor sent before its
// EPEC; "Enviar EPEC" registers it (136) and prints the DANFE with the registration number; the
// preview prints it so again; "Transmitir" then has the note authorised under the same key, and
// its DANFE carries the authorisation instead.
TEST_F(ContingenciaConsoleTest, AnEPECRegisteredIsPrintedWithItsNumberAndItsNoteIsThenAuthorised)
{
    zeltest::RespostasHomologacao sefaz(*stub);
    emContingencia(4);

    form->btnPrevisualizar->click();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].icon, zel::ui::Icon::Error);
    EXPECT_TRUE(dialogs.lastText().contains("O DANFE da NF-e nº 123 não foi impresso: a nota está em contingência EPEC"))
        << dialogs.lastText().toStdString();
    EXPECT_TRUE(pdfs.isEmpty());

    // Asked before a note without its EPEC goes to the authority; "Não" sends nothing.
    dialogs.clear();
    dialogs.answer(zel::ui::BtnNo);
    form->btnCriarEnviar->click();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(dialogs.lastText().contains("o EPEC dela não foi registrado")) << dialogs.lastText().toStdString();
    EXPECT_TRUE(stub->recebidos(QStringLiteral("NfeAutorizacao")).isEmpty());

    dialogs.clear();
    form->btnEPEC->click();
    ASSERT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    EXPECT_TRUE(stub->problemas().isEmpty()) << stub->problemas().join('\n').toStdString();
    const QString registro = scalar("SELECT NFE_EPEC_PROTOCOLO FROM NOTA_FISCAL WHERE NFE_ID = 1").toString();
    ASSERT_EQ(registro.size(), 15) << registro.toStdString();
    const QString chave = chaveDaNota();
    ASSERT_EQ(chave.mid(34, 1), "4");
    ASSERT_EQ(pdfs.size(), 1);
    for (const QString& pdf : {pdfs[0], QString()}) {
        QString impresso = pdf;
        if (impresso.isEmpty()) {
            form->btnPrevisualizar->click();
            ASSERT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
            ASSERT_EQ(pdfs.size(), 2);
            impresso = pdfs[1];
        }
        const QString t = texto(impresso);
        EXPECT_TRUE(t.contains("DANFE impresso em contingência - DPEC regularmente recebida pela Receita Federal do Brasil"));
        EXPECT_TRUE(t.contains("NÚMERO DE REGISTRO DO EPEC"));
        EXPECT_TRUE(t.contains(registro)) << t.toStdString();
        EXPECT_EQ(codigos(impresso), QStringList{chave});
    }

    form->btnCriarEnviar->click();
    ASSERT_TRUE(dialogs.shown().empty()) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(status(), "F");
    const auto envios = stub->recebidos(QStringLiteral("NfeAutorizacao"));
    ASSERT_EQ(envios.size(), 1);
    EXPECT_EQ(envios[0].notas.value(0).chave, chave);
    EXPECT_TRUE(form->MemoDados->toPlainText().split('\n').contains("cStat: 100")) << form->MemoDados->toPlainText().toStdString();
    ASSERT_EQ(pdfs.size(), 3);
    const QString autorizada = texto(pdfs[2]);
    EXPECT_FALSE(autorizada.contains("DPEC regularmente recebida"));
    EXPECT_TRUE(autorizada.contains(scalar("SELECT NFE_FATURAMENTO_PROTOCOLO FROM NOTA_FISCAL WHERE NFE_ID = 1").toString()));
}

// The stand-in refuses what the EPEC rules refuse: a moment of issue after the moment of receipt,
// and a second EPEC of a key (here the first one's registration lost by the database). The clerk
// reads the authority's reason, nothing is stored, and the note cannot be printed as an EPEC DANFE.
TEST_F(ContingenciaConsoleTest, AnEPECTheAuthorityRefusesLeavesANoteThatCannotBePrintedAsEPEC)
{
    zeltest::RespostasHomologacao sefaz(*stub);
    const QDate amanha = QDate::currentDate().addDays(1);
    const struct {
        const char* caso;
        QString colunas;
        bool registrarAntes;
        const char* motivo;
    } casos[] = {
        {"emitida amanhã", QStringLiteral("NFE_DEMI = '%1', NFE_HEMI = '%1 10:00:00'").arg(amanha.toString(Qt::ISODate)),
         false, "Rejeição: Data-Hora de Emissão posterior ao horário de recebimento"},
        {"segundo EPEC da chave", QStringLiteral("NFE_DEMI = '2024-03-15'"), true, "Rejeição: Duplicidade de Evento"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        emContingencia(4);
        nota1(c.colunas + QStringLiteral(", NFE_EPEC_PROTOCOLO = NULL, NFE_EPEC_EMISSAO = NULL"));
        exec("DELETE FROM NOTA_FISCAL_XML");
        if (c.registrarAntes) {
            form->btnEPEC->click();
            ASSERT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
            exec("UPDATE NOTA_FISCAL SET NFE_EPEC_PROTOCOLO = NULL WHERE NFE_ID = 1");
            exec("DELETE FROM NOTA_FISCAL_XML");
        }
        dialogs.clear();
        pdfs.clear();
        form->btnEPEC->click();
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].icon, zel::ui::Icon::Error);
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("EPEC não enviado. Motivo:\r") + QString::fromUtf8(c.motivo));
        EXPECT_TRUE(scalar("SELECT NFE_EPEC_PROTOCOLO FROM NOTA_FISCAL WHERE NFE_ID = 1").isNull());
        EXPECT_TRUE(pdfs.isEmpty());

        dialogs.clear();
        form->btnPrevisualizar->click();
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_TRUE(dialogs.lastText().contains("o EPEC dela não está registrado")) << dialogs.lastText().toStdString();
        EXPECT_TRUE(pdfs.isEmpty());
        dialogs.clear();
    }
}

// "Transmitir" with the state authority's port closed (the virtual contingency authority and the
// national environment still answer): the clerk reads that the authority did not answer, that the
// note was not sent and where a contingency is chosen, then the codes; the note stays open and
// waits for no batch, so the same note goes at once in SVC-AN contingency once chosen. The service
// status says the same.
TEST_F(ContingenciaConsoleTest, TransmitWithTheAuthorityDownSaysSoInWordsAndTheNoteCanGoInContingency)
{
    zeltest::RespostasHomologacao sefaz(*stub);
    quint16 fechada;
    {
        zeltest::TlsServer temporario{zeltest::certificadosTeste()};
        fechada = temporario.porta();
    }
    // The state's sections of the address table point at the closed port.
    QStringList linhas = stub->tabelaServicos().split(QLatin1Char('\n'));
    bool estado = false;
    for (QString& l : linhas) {
        if (l.startsWith(QLatin1Char('[')))
            estado = l.contains(QLatin1String("_SP_"));
        else if (estado)
            l.replace(QStringLiteral("127.0.0.1:%1").arg(stub->porta()), QStringLiteral("127.0.0.1:%1").arg(fechada));
    }
    gravar(tabela, linhas.join(QLatin1Char('\n')).toUtf8());
    configurarComponente();

    form->btnCriarEnviar->click();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    const QString m = dialogs.lastText();
    for (const char* trecho : {"A SEFAZ não respondeu: a conexão foi recusada ou o serviço está fora do ar. A Nota "
                               "Fiscal não foi enviada.",
                               "a nota pode ser emitida em contingência", "\"Tipo de Emissão\"", "Erro Interno: 7",
                               "Erro HTTP: 0"})
        EXPECT_TRUE(m.contains(QString::fromUtf8(trecho))) << trecho << "\n" << m.toStdString();
    EXPECT_EQ(status(), "A");
    EXPECT_FALSE(XMLAutorizados::EnvioPendente(1).Existe());
    EXPECT_TRUE(stub->recebidos(QStringLiteral("NfeAutorizacao")).isEmpty());

    dialogs.clear();
    form->btnStatusServ->click();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(dialogs.lastText().contains("A SEFAZ não respondeu: a conexão foi recusada")) << dialogs.lastText().toStdString();

    emContingencia(6);
    dialogs.clear();
    form->btnCriarEnviar->click();
    ASSERT_TRUE(dialogs.shown().empty()) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(status(), "F");
    EXPECT_EQ(chaveDaNota().mid(34, 1), "6");
    EXPECT_EQ(stub->recebidos(QStringLiteral("NfeAutorizacao")).size(), 1);
}

// A company whose CNPJ has letters: "Transmitir" says why no NF-e is issued, as the rest of the
// program says it, and sends nothing.
TEST_F(ContingenciaConsoleTest, TransmitUnderACompanyCNPJWithLettersSaysWhy)
{
    exec("UPDATE empresa SET cnpj = '12.ABC.345/01DE-35' WHERE id = 1");
    exec("UPDATE NOTA_FISCAL SET NFE_CHAVE = NULL WHERE NFE_ID = 1");
    form->edtChave->clear();
    form->btnCriarEnviar->click();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.lastText().toStdString(),
              vorq::MensagemCNPJComLetras(QStringLiteral("NF-e nº 123"), QStringLiteral("o CNPJ do emitente"),
                                          QStringLiteral("12ABC34501DE35"))
                  .toStdString());
    EXPECT_TRUE(stub->recebidos().isEmpty());
    EXPECT_EQ(status(), "A");
}
