// The whole road of a note through the console, against the local stand-in of the tax authority,
// the TLS mail sink and the real database: transmitted and authorised, stored closed with its
// protocol and key, its processed XML kept, its DANFE written as PDF, then mailed with the XML,
// the PDF and its slips. With ZELMORA_SCREENSHOT_DIR set, the console is photographed at each
// step and the DANFE is rendered beside the pictures.
#include "envio_fixture.h"

#include "app/config/codifica.h"
#include "app/config/configuracao.h"
#include "app/db/dm_bd.h"
#include "fiscal/dm_manutencao_fiscal.h"
#include "nfe_console/arquivos_nfe.h"
#include "platform/sys/system.h"
#include "support/tls_server.h"

#include <QProcess>
#include <QPushButton>

class PercursoNFeTest : public EnvioConsoleTest {
protected:
    void SetUp() override
    {
        EnvioConsoleTest::SetUp();
        if (HasFatalFailure())
            return;
        escolherOriginal = TfrmIntegracaoNFe::EscolherArquivo();
        TfrmIntegracaoNFe::EscolherArquivo() = [this](QWidget*, const TfrmIntegracaoNFe::TEscolhaArquivo&) {
            return arquivoEscolhido;
        };
    }
    void TearDown() override
    {
        if (escolherOriginal)
            TfrmIntegracaoNFe::EscolherArquivo() = escolherOriginal;
        if (!pastaBoletos.isEmpty())
            QDir(pastaBoletos).removeRecursively();
        EnvioConsoleTest::TearDown();
    }

    std::function<QString(QWidget*, const TfrmIntegracaoNFe::TEscolhaArquivo&)> escolherOriginal;
    QString arquivoEscolhido;
    QString pastaBoletos;
};

TEST_F(PercursoNFeTest, ANoteGoesFromTheConsoleToTheCustomersMailbox)
{
    // 0. The note is made again in the note editor's data module: the save takes the next number
    //    and draws the key's random code; its goods item is the fixture's.
    exec("DELETE FROM NOTA_FISCAL_ITEM WHERE NFI_NFE_ID = 1");
    exec("DELETE FROM NOTA_FISCAL WHERE NFE_ID = 1");
    exec("UPDATE PARAMETRO_NOTA_FISCAL SET PNF_NUMERO_CODIGO_ATUAL = 122");
    int id = 0;
    {
        zel::db::DataSet& n = *DMManutencaoFiscal().cdsNotaFiscal;
        n.setParam("NFE_ID", -1);
        n.close();
        n.open();
        n.insert();
        const QVariantMap valores = {
            {"NFE_TPNF", 1},          {"NFE_PRT_ID", 10},        {"NFE_VENDEDOR_PRT_ID", 13},
            {"NFE_CFOP", 5102},       {"NFE_MOD", "55"},         {"NFE_SERIE", "1"},
            {"NFE_DEMI", QDate(2024, 3, 15)}, {"NFE_HEMI", QDateTime(QDate(2024, 3, 15), QTime(9, 30))},
            {"NFE_DSAIENT", QDate(2024, 3, 15)}, {"NFE_HSAIENT", QTime(11, 0)},
            {"NFE_INDPAG", 1},        {"NFE_TPEMIS", 1},         {"NFE_FINNFE", 1},
            {"NFE_IDDEST", 1},        {"NFE_INDFINAL", 0},       {"NFE_INDPRES", 1},
            {"NFE_TRANSP_MODFRETE", 0}, {"NFE_NFCPL", "Pedido 77. "}, {"NFE_INFADFISCO", "Fisco"}};
        for (auto it = valores.cbegin(); it != valores.cend(); ++it)
            n.setValue(it.key(), it.value());
        ASSERT_TRUE(DMManutencaoFiscal().GravarNotaFiscal(false)) << dialogs.lastText().toStdString();
        id = n.value("NFE_ID").toInt();
        n.close();
    }
    ASSERT_EQ(id, 1);   // the id the console was opened on
    EXPECT_EQ(scalar("SELECT NFE_NNF FROM NOTA_FISCAL WHERE NFE_ID = 1").toString().trimmed(), "000000123");
    EXPECT_EQ(status(), "A");
    itemBens(1, 1, 1);

    const zeltest::CertificadosTeste& certs = zeltest::certificadosTeste();
    zeltest::SmtpSink sink(certs);

    // The customer's address, the mail settings, and one open instalment of the note to be paid by
    // a Bradesco slip.
    exec("UPDATE clientes_fornecedores_colaboradores SET email1 = 'cliente@exemplo.com.br', email_fiscal = NULL, "
         "email_financeiro = NULL WHERE id = 10");
    exec("UPDATE PARAMETRO_NOTA_FISCAL SET PNF_EMAIL_HOST = '127.0.0.1', PNF_EMAIL_PORT = :P, "
         "PNF_EMAIL_USERNAME = 'loja@zelmora.com.br', PNF_EMAIL_PASSWORD = :S, PNF_EMAIL_SSL = 'S', "
         "PNF_EMAIL_TSL = 'N', PNF_EMAIL_IS_HTML = 'N', PNF_EMAIL_CORPO = 'Segue a nota fiscal.'",
         {{"P", QString::number(sink.porta())}, {"S", TUtil::Codifica("C", "s3nha-do-smtp")}});
    DM_Bd().Configuracao().emailArquivoCa = zeltest::gravarCA(dir->path());
    exec("INSERT INTO banco (id, banco, numero, BNC_CODIGO_FEBRABAN) VALUES (1, 'Bradesco', '237', '237')");
    exec("INSERT INTO conta (id, id_tipoconta, id_banco, nome, agencia, AGC_DIGITO, numero, CTC_DV, "
         "CTC_CODIGO_CEDENTE, CTC_CARTEIRA, CTC_ESPECIE_DOCUMENTO, CTC_ACEITE, CTC_TIPO_DIAS_INSTRUCAO, "
         "CTC_MENSAGEM, ctc_mora_juros, ctc_multa, CTC_LAYOUT_REMESSA, CTC_CAMINHO_REMESSA) VALUES "
         "(7, 1, 1, 'Bradesco cobrança', '1234', '5', '98765', '0', '4567890', '9', 'DM', 1, 5, "
         "'Após o vencimento, só no banco', 2, 2.5, '0', :R)",
         {{"R", dir->file("remessas")}});
    exec("INSERT INTO contas_pagar_receber (id, id_cli_for, emissao, numero, tipo, CPR_NFE_ID) VALUES "
         "(100, 10, '2024-03-15', '000000123', 'receita', 1)");
    exec("INSERT INTO contas_pagar_receber_parcelas (id, id_contas_pagar_receber, numero, vencimento, valor, status, "
         "crp_boleto, crp_id_conta) VALUES (1, 100, 1, '2024-04-15', 127.00, 'Aberta', 'S', 7)");
    pastaBoletos = QDir(zel::sys::programDir()).filePath("Boleto");
    fotografar("percurso_1_nota_aberta");

    // 1. Transmitted from the console; the stand-in authorises it.
    ASSERT_EQ(status(), "A");
    roteiroLote({protocolo(100, QStringLiteral("Autorizado o uso da NF-e"), QStringLiteral("135240000001234"))});
    form->btnCriarEnviar->click();
    ASSERT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    EXPECT_TRUE(stub->problemas().isEmpty()) << stub->problemas().join('\n').toStdString();
    const auto envios = stub->recebidos(QStringLiteral("NfeAutorizacao"));
    ASSERT_EQ(envios.size(), 1);
    EXPECT_EQ(envios[0].assinaturasValidas, 1);
    EXPECT_TRUE(form->MemoDados->toPlainText().split('\n').contains("cStat: 100"));
    fotografar("percurso_2_autorizada");

    // 2. The note is closed with its protocol and key.
    const QString chave = envios[0].notas.value(0).chave;
    ASSERT_EQ(chave.size(), 44);
    EXPECT_EQ(status(), "F");
    EXPECT_EQ(scalar("SELECT NFE_CHAVE FROM NOTA_FISCAL WHERE NFE_ID = 1").toString(), chave);
    EXPECT_EQ(scalar("SELECT NFE_FATURAMENTO_PROTOCOLO FROM NOTA_FISCAL WHERE NFE_ID = 1").toString(), "135240000001234");
    EXPECT_EQ(form->edtChave->text(), chave);

    // 3. The processed XML is saved where the console looks for the note's file.
    const QString nfeProc = ArquivosNFe::ArquivoXMLNota(1, chave);
    ASSERT_TRUE(QFile::exists(nfeProc)) << nfeProc.toStdString();
    const QByteArray xml = ler(nfeProc);
    EXPECT_TRUE(xml.contains("<nfeProc"));
    EXPECT_TRUE(xml.contains("<chNFe>" + chave.toLatin1() + "</chNFe>"));
    EXPECT_TRUE(xml.contains("<nProt>135240000001234</nProt>"));
    EXPECT_TRUE(xml.contains("<Signature"));

    // 4. The DANFE of that file as PDF.
    form->edtPathPDF->setText(dir->file("pdf"));
    arquivoEscolhido = nfeProc;
    form->btnGerarPDF->click();
    const QStringList pdfs = arquivosSob(dir->file("pdf"), "*.pdf");
    ASSERT_EQ(pdfs.size(), 1);
    // The user is told where it went.
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.lastText(), "PDF do DANFE gerado com sucesso!\nArquivo: " + QDir::toNativeSeparators(pdfs[0]));
    dialogs.clear();
    EXPECT_TRUE(pdfs[0].endsWith(chave + "-nfe.pdf")) << pdfs[0].toStdString();
    EXPECT_TRUE(ler(pdfs[0]).startsWith("%PDF"));
    const QString pastaFotos = qEnvironmentVariable("ZELMORA_SCREENSHOT_DIR");
    if (!pastaFotos.isEmpty()) {
        QDir().mkpath(pastaFotos);
        QFile::remove(pastaFotos + "/percurso_4_danfe.pdf");
        QFile::copy(pdfs[0], pastaFotos + "/percurso_4_danfe.pdf");
        QProcess::execute(QStringLiteral("pdftoppm"),
                          {"-png", "-r", "80", "-f", "1", "-l", "1", pdfs[0], pastaFotos + "/percurso_4_danfe"});
    }
    fotografar("percurso_4_danfe_gerada");

    // 5. The mail with the XML, the DANFE and the slip reaches the sink over TLS.
    form->btnEnviarEmail->click();
    // The mail sent is told: to whom, with what attached.
    ASSERT_EQ(dialogs.shown().size(), 1u) << dialogs.lastText().toStdString();
    EXPECT_TRUE(dialogs.lastText().startsWith(QString::fromUtf8("E-mail enviado para cliente@exemplo.com.br. Anexos: ")))
        << dialogs.lastText().toStdString();
    const auto msgs = sink.mensagens();
    ASSERT_EQ(msgs.size(), 1);
    EXPECT_EQ(msgs[0].destinatarios, (QList<QByteArray>{"<cliente@exemplo.com.br>"}));
    EXPECT_EQ(msgs[0].senha, "s3nha-do-smtp");
    const QByteArray& dados = msgs[0].dados;
    EXPECT_TRUE(dados.contains("Nota Fiscal - 000000123"));
    EXPECT_TRUE(dados.contains("name=\"" + chave.toLatin1() + "-nfe.xml\""));
    EXPECT_TRUE(dados.contains("name=\"" + chave.toLatin1() + "-nfe.pdf\""));
    EXPECT_TRUE(dados.contains("name=\"000000123.PDF\"")) << dados.left(2000).toStdString();
    EXPECT_FALSE(dados.contains("s3nha-do-smtp"));
    // The slip drew its nosso número for the instalment.
    EXPECT_FALSE(scalar("SELECT COALESCE(crp_nosso_numero, '') FROM contas_pagar_receber_parcelas WHERE id = 1")
                     .toString()
                     .isEmpty());
    EXPECT_EQ(status(), "F");
    fotografar("percurso_5_email_enviado");
}
