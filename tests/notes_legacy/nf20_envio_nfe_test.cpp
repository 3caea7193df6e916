// "Enviar NF-e", "Enviar NF M.1" and the actions after them, end to end against the local
// tax-authority stand-in: a note is numbered, built, signed, sent and authorised, then stored,
// marked sent and posted to stock and finance; a rejected one is marked in error with its number
// given back and nothing posted.
#include "nf20_nota_fixture.h"
#include "nf20_sefaz.h"

#include "app/config/codifica.h"
#include "app/config/configuracao.h"
#include "app/db/dm_bd.h"
#include "notes_legacy/forms/frm_nf_enviar.h"
#include "support/tls_server.h"
#include "platform/report/documento.h"
#include "notes_legacy/nf20_envio.h"
#include "platform/ui/cadastro_dialogo.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>

namespace {
const QString kAutorizada = QStringLiteral("Nf-e foi consultade e altorizada com sucesso!");
const QString kNaoEnviada = QStringLiteral("Nf-e não foi enviada!");
} // namespace

class NF20EnvioNFeTest : public NF20NotaTest {
protected:
    void SetUp() override
    {
        NF20NotaTest::SetUp();
        sefaz = std::make_unique<SefazNF20>(*dir);
        envio = std::make_unique<nf20::TNF_Envio>(dm(), DM_NF_20_VORQ().VorqNFe_20, &DM_NF_20_VORQ().DANFE_20);
        envio->MostrarErro = [this](const QString& t) { erros << t; };
    }
    void TearDown() override
    {
        envio.reset();
        sefaz.reset();
        NF20NotaTest::TearDown();
    }
    QVariant col(const char* coluna, int nota = 0) const
    {
        return scalar(QStringLiteral("SELECT %1 FROM nf_movimentacao WHERE id = :id").arg(QLatin1String(coluna)),
                      {{"id", nota ? nota : id}});
    }
    // Stock movements of the product posted by a note (the fixture's opening stock has none).
    int movimentosDaNota(int nota = 0) const
    {
        return scalar("SELECT COUNT(*) FROM estoque_movimento WHERE id_nf = :id", {{"id", nota ? nota : id}}).toInt();
    }
    void enviar()
    {
        envio->CarregaNota(id);
        envio->EnviarNFe();
    }

    std::unique_ptr<SefazNF20> sefaz;
    std::unique_ptr<nf20::TNF_Envio> envio;
    QStringList erros;
};

TEST_F(NF20EnvioNFeTest, AutorizadaEhGuardadaMarcadaEPostada)
{
    sefaz->loteResponde(100, "Autorizado o uso da NF-e", "135240000012345");
    enviar();
    ASSERT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
    EXPECT_EQ(dialogs.texts(), QStringList{kAutorizada});

    const auto lotes = sefaz->stub->recebidos("NfeAutorizacao");
    ASSERT_EQ(lotes.size(), 1);
    EXPECT_TRUE(lotes[0].problemas.isEmpty()) << lotes[0].problemas.join('\n').toStdString();
    EXPECT_EQ(lotes[0].assinaturasValidas, 1);
    const QString chave = lotes[0].notas.value(0).chave;
    EXPECT_EQ(sefaz->stub->recebidos("NfeConsultaProtocolo").size(), 1);

    // Numbered from the numbering statement (nothing sent yet: 1), issued today.
    EXPECT_EQ(col("status").toString(), "1");
    EXPECT_EQ(col("numero").toInt(), 1);
    EXPECT_EQ(col("chave").toString(), chave);
    EXPECT_EQ(chave.mid(25, 9), "000000001");
    EXPECT_EQ(col("protocologo_envio").toString(), "135240000012345");
    // The authorisation's time, from the protocol (Brasília's 10:00:05), starts the 24 hours to
    // cancel: stored as that instant in the program's zone.
    EXPECT_EQ(col("data_autorizacao").toDateTime(),
              QDateTime(QDate(2024, 3, 15), QTime(10, 0, 5), Qt::OffsetFromUTC, -3 * 3600));
    EXPECT_EQ(col("data_emissao").toDate(), QDate::currentDate());
    EXPECT_EQ(col("f_emite_nota").toString(), "S");
    EXPECT_EQ(col("f_movimenta_financeiro").toString(), "S");
    EXPECT_EQ(col("modelo").toString().trimmed(), "55");
    EXPECT_EQ(col("ambiente").toString(), "2");
    // The batch carries the note's number.
    EXPECT_EQ(scalar("SELECT numero_nf FROM nf_lote ORDER BY id DESC LIMIT 1").toInt(), 1);

    // The signed XML is stored under the number and series.
    const QByteArray xml = nf20::TNF_Envio::getXML_db(1, 1);
    EXPECT_TRUE(xml.contains(chave.toUtf8()));
    EXPECT_TRUE(xml.contains("<Signature"));
    EXPECT_EQ(scalar("SELECT chave FROM nf_xml WHERE numero_nf = 1").toString(), chave);

    // Stock: the item leaves at its unit price; finance: the instalment becomes a receivable's.
    auto m = zel::db::AbrirConsulta("SELECT saida_fisico, saida_uni_financeiro, id_tipo FROM estoque_movimento "
                                    "WHERE id_nf = :id",
                                    {{"id", id}});
    ASSERT_EQ(m->recordCount(), 1);
    EXPECT_DOUBLE_EQ(m->value("saida_fisico").toDouble(), 3);
    EXPECT_DOUBLE_EQ(m->value("saida_uni_financeiro").toDouble(), 10);
    EXPECT_EQ(m->value("id_tipo").toInt(), 2);
    const int titulo = col("id_contas_pagar_receber").toInt();
    ASSERT_GT(titulo, 0);
    EXPECT_EQ(scalar("SELECT tipo FROM contas_pagar_receber WHERE id = :t", {{"t", titulo}}).toString(), "Receita");
    EXPECT_DOUBLE_EQ(scalar("SELECT SUM(valor) FROM contas_pagar_receber_parcelas WHERE id_contas_pagar_receber = :t",
                            {{"t", titulo}}).toDouble(),
                     27);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM nf_movimentacao_parcelas WHERE id_movimentacao = :id", {{"id", id}}).toInt(), 0);
    // The DANFE of the authorised note is printed.
    EXPECT_EQ(sefaz->impressoes, 1);
    EXPECT_EQ(DM_NF_20_VORQ().DANFE_20.ProtocoloNFe, "135240000012345");
    // The files kept of the send are in the user's data folder: an installed program's folder may
    // be read-only.
    EXPECT_TRUE(QDir(zel::sys::userDataDir()).exists("arquivos_nf/tmp"));
    EXPECT_FALSE(QDir(dir->path()).exists("arquivos_nf"));
    EXPECT_FALSE(QFileInfo::exists(dir->path() + "arquivos_nf"));
}

// A rejection leaves the note in error, its number given back and nothing posted; sent again it
// takes the next number of the series.
TEST_F(NF20EnvioNFeTest, RejeitadaNaoEhPostadaEReenviadaGanhaNovoNumero)
{
    sefaz->loteResponde(539, "Rejeição: Duplicidade de NF-e com diferença na Chave de Acesso", QString());
    enviar();
    EXPECT_EQ(dialogs.texts(), QStringList{kNaoEnviada});
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros[0].contains("Duplicidade de NF-e")) << erros[0].toStdString();
    EXPECT_EQ(col("status").toString(), "2");
    EXPECT_EQ(col("numero").toInt(), 0);
    EXPECT_TRUE(col("protocologo_envio").isNull());
    EXPECT_TRUE(col("data_autorizacao").isNull());
    EXPECT_EQ(movimentosDaNota(), 0);
    EXPECT_TRUE(col("id_contas_pagar_receber").isNull());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM nf_movimentacao_parcelas WHERE id_movimentacao = :id", {{"id", id}}).toInt(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM nf_xml").toInt(), 0);
    EXPECT_EQ(sefaz->impressoes, 0);

    // Meanwhile note 5 of the series was sent.
    nota(5, "1", "2", "55", "1", "S");
    dialogs.clear();
    erros.clear();
    sefaz->loteResponde(100, "Autorizado o uso da NF-e", "135240000054321");
    enviar();
    ASSERT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
    EXPECT_EQ(col("status").toString(), "1");
    EXPECT_EQ(col("numero").toInt(), 6);
    EXPECT_EQ(sefaz->stub->recebidos("NfeAutorizacao").last().notas.value(0).chave.mid(25, 9), "000000006");
    EXPECT_EQ(movimentosDaNota(), 1);
}

// A denial (110) is no authorisation: nothing is posted.
TEST_F(NF20EnvioNFeTest, DenegadaNaoEhMarcadaEnviada)
{
    sefaz->loteResponde(110, "Uso Denegado", "135240000099999");
    enviar();
    EXPECT_EQ(dialogs.lastText(), kNaoEnviada);
    ASSERT_FALSE(erros.isEmpty());
    EXPECT_TRUE(erros.last().startsWith("110 - ")) << erros.last().toStdString();
    EXPECT_EQ(col("status").toString(), "2");
    EXPECT_EQ(movimentosDaNota(), 0);
    EXPECT_TRUE(col("id_contas_pagar_receber").isNull());
}

// The numbering: the parameters' starting number of the model, the sent notes of the same series,
// environment and model, and a note another send numbered and has not finished yet.
TEST_F(NF20EnvioNFeTest, NumeracaoDaSerie)
{
    const struct {
        const char* descricao;
        std::function<void()> preparar;
        int numero;
    } casos[] = {
        {"nada enviado", [] {}, 1},
        {"inicio dos parametros", [] { exec("UPDATE parametros SET nfe_ini_numero = 100, nfe_ini_serie = '1' WHERE id = 1"); }, 101},
        {"nota enviada", [] { nota(120, "1"); }, 121},
        {"cancelada conta", [] { nota(130, "3"); }, 131},
        {"outra serie nao conta", [] { nota(500, "1", "2", "55", "2"); }, 131},
        {"outro ambiente nao conta", [] { nota(600, "1", "1"); }, 131},
        {"em envio por outro", [] { nota(140, "0"); }, 141},
        {"nao emitida nao conta", [] { nota(700, "1", "2", "55", "1", "N"); }, 141},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.descricao);
        c.preparar();
        abrir();
        envio->NumeraNF();
        EXPECT_EQ(col("numero").toInt(), c.numero);
        EXPECT_EQ(dm().CDS_Movimentacao_MP->value("numero").toInt(), c.numero);
        // Given back before the next case.
        exec("UPDATE nf_movimentacao SET numero = 0 WHERE id = :id", {{"id", id}});
    }
}

// The item CFOP of an exit note: from the product's tax row when the operation says so, else the
// operation's CFOP for the party's state (another state: the interstate CFOP, not the abroad one).
TEST_F(NF20EnvioNFeTest, CfopDosItensDaSaida)
{
    exec("UPDATE nf_operacao SET cfop_dentro = 5101, cfop_fora = 6101, cfop_exterior = 7102 WHERE id = :op",
         {{"op", kOperacao}});
    const struct {
        const char* calcIcms;
        int cidade;
        int cfop;
    } casos[] = {
        {"N", 1, 5101},   // same state: the operation's internal CFOP
        {"N", 3, 6101},   // another state: the operation's interstate CFOP
        {"S", 1, 5102},   // the product's tax row
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.calcIcms) + std::to_string(c.cidade));
        exec("UPDATE nf_operacao SET f_calc_icms = :c WHERE id = :op", {{"c", c.calcIcms}, {"op", kOperacao}});
        exec("UPDATE clientes_fornecedores_colaboradores SET id_cidade1 = :c WHERE id = :p", {{"c", c.cidade}, {"p", kParte}});
        abrir();
        envio->NumeraNF();
        EXPECT_EQ(scalar("SELECT id_cfop FROM nf_movimentacao_itens WHERE id_movimentacao = :id", {{"id", id}}).toInt(),
                  c.cfop);
    }
}

// An entry note of an operation that does not issue the note is confirmed without a number,
// signature or send, and posted.
TEST_F(NF20EnvioNFeTest, EntradaNaoEmitidaEhConfirmadaEPostada)
{
    exec("UPDATE nf_operacao SET f_emite_nota = 'N' WHERE id = :op", {{"op", kOperacao}});
    exec("UPDATE nf_movimentacao SET f_tipo = '0' WHERE id = :id", {{"id", id}});
    enviar();
    EXPECT_EQ(dialogs.texts(), QStringList{"Nf-e de entrada não emite NF! Altorizada com sucesso!"});
    EXPECT_EQ(col("status").toString(), "5");
    EXPECT_EQ(col("numero").toInt(), 123);
    EXPECT_EQ(col("f_emite_nota").toString(), "N");
    EXPECT_TRUE(sefaz->stub->recebidos().isEmpty());
    auto m = zel::db::AbrirConsulta("SELECT entrada_fisico, id_tipo FROM estoque_movimento WHERE id_nf = :id", {{"id", id}});
    ASSERT_EQ(m->recordCount(), 1);
    EXPECT_DOUBLE_EQ(m->value("entrada_fisico").toDouble(), 3);
    EXPECT_EQ(m->value("id_tipo").toInt(), 1);
    EXPECT_EQ(scalar("SELECT tipo FROM contas_pagar_receber WHERE id = :t", {{"t", col("id_contas_pagar_receber")}}).toString(),
              "Despesa");
    // It has no DANFE.
    envio->ImprimirDanfe();
    EXPECT_EQ(dialogs.lastText(), "Esta nota não possui DANFE!");
}

TEST_F(NF20EnvioNFeTest, NotaDePapelEhNumeradaMarcadaPostadaEImpressa)
{
    Sistema_Global().PDadosParametros->F_nf_modelo = "1";
    QList<int> impressas;
    envio->ImprimirNF1 = [&](int nota) { impressas << nota; };
    envio->CarregaNota(id);
    envio->EnviarNF1();
    EXPECT_EQ(dialogs.texts(), QStringList{"Nf foi altorizada com sucesso!"});
    EXPECT_EQ(col("status").toString(), "1");
    EXPECT_EQ(col("modelo").toString().trimmed(), "1");
    EXPECT_EQ(col("numero").toInt(), 1);
    EXPECT_EQ(col("f_movimenta_financeiro").toString(), "S");
    EXPECT_EQ(movimentosDaNota(), 1);
    EXPECT_GT(col("id_contas_pagar_receber").toInt(), 0);
    EXPECT_EQ(impressas, QList<int>{id});
    EXPECT_TRUE(sefaz->stub->recebidos().isEmpty());
}

// A validation refusal stops before anything is numbered or sent.
TEST_F(NF20EnvioNFeTest, NotaQueNaoPassaNaValidacaoNaoEhNumerada)
{
    exec("DELETE FROM nf_movimentacao_itens WHERE id_movimentacao = :id", {{"id", id}});
    enviar();
    EXPECT_EQ(dialogs.texts(), QStringList{"Esta nota não possui nenhum item!"});
    EXPECT_EQ(col("numero").toInt(), 123);
    EXPECT_EQ(col("status").toString(), "0");
    EXPECT_TRUE(sefaz->stub->recebidos().isEmpty());
}

// After the send: the DANFE reprinted from the stored XML, the cancellation of the loaded note,
// the cancelled DANFE, and the XML saved to a file.
TEST_F(NF20EnvioNFeTest, DepoisDoEnvioDanfeCancelamentoEXml)
{
    sefaz->loteResponde(100, "Autorizado o uso da NF-e", "135240000012345");
    enviar();
    ASSERT_EQ(col("status").toString(), "1");
    const QString chave = col("chave").toString();

    envio->ImprimirDanfe();
    EXPECT_EQ(sefaz->impressoes, 2);
    EXPECT_FALSE(DM_NF_20_VORQ().DANFE_20.NFeCancelada);
    ASSERT_EQ(DM_NF_20_VORQ().VorqNFe_20.NotasFiscais().Count(), 1);
    EXPECT_EQ(DM_NF_20_VORQ().VorqNFe_20.NotasFiscais().Items(0).NumID(), chave);

    const QString pdf = envio->SalvarDanfePDF(dir->file("pdf"));
    EXPECT_EQ(pdf, QDir(dir->file("pdf")).filePath(chave + "-nfe.pdf"));
    EXPECT_TRUE(QFile(pdf).size() > 0) << pdf.toStdString();

    EXPECT_TRUE(envio->SalvarXMLNota(dir->file("nota.xml")));
    EXPECT_EQ(dir->read("nota.xml"), nf20::TNF_Envio::getXML_db(1, 1));

    sefaz->eventoResponde(chave, 135, "Evento registrado e vinculado a NF-e", "135240000077777");
    // an hour after the authorisation the stand-in gave
    envio->Agora = [] { return QDateTime(QDate(2024, 3, 15), QTime(11, 0, 5)); };
    envio->CancelaNF([] { return FCancelamento{true, QStringLiteral("Cliente desistiu da compra")}; });
    ASSERT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
    const auto ev = sefaz->stub->recebidos("RecepcaoEvento");
    ASSERT_EQ(ev.size(), 1);
    EXPECT_TRUE(ev[0].dados.contains("<nProt>135240000012345</nProt>"));
    EXPECT_EQ(col("status").toString(), "3");
    EXPECT_EQ(col("protocologo_cancelamento").toString(), "135240000077777");
    // Stock back: the exit and its reversal.
    EXPECT_EQ(movimentosDaNota(), 2);

    envio->ImprimirDanfe();
    EXPECT_EQ(sefaz->impressoes, 3);
    EXPECT_TRUE(DM_NF_20_VORQ().DANFE_20.NFeCancelada);
    EXPECT_EQ(DM_NF_20_VORQ().DANFE_20.ProtocoloNFe, "135240000077777");
}

// The form shows the panel of the note's own model once it was sent, the parameters' otherwise.
TEST_F(NF20EnvioNFeTest, PainelDoFormulario)
{
    zel::ui::ExibirModal() = false;
    const struct {
        const char* status;
        const char* modelo;
        const char* parametro;
        bool nfe;
    } casos[] = {
        {"0", "55", "55", true}, {"0", "55", "1", false}, {"2", "1", "55", true},
        {"1", "1", "55", false}, {"3", "55", "1", true},  {"5", "55", "1", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.status) + c.modelo + c.parametro);
        exec("UPDATE nf_movimentacao SET status = :s, modelo = :m WHERE id = :id",
             {{"s", c.status}, {"m", c.modelo}, {"id", id}});
        Sistema_Global().PDadosParametros->F_nf_modelo = c.parametro;
        TFrm_NF_Enviar f;
        f.PrepararEnvio(id);
        EXPECT_EQ(f.windowTitle(), "Opções de Enviar");
        EXPECT_EQ(!f.Pnl_NFe->isHidden(), c.nfe);
        EXPECT_EQ(!f.Pnl_NF1->isHidden(), !c.nfe);
        // With ZELMORA_SCREENSHOT_DIR set, one picture per panel (checked by eye).
        const QString dir = qEnvironmentVariable("ZELMORA_SCREENSHOT_DIR");
        if (!dir.isEmpty() && QLatin1String(c.status) == QLatin1String("0")) {
            QDir().mkpath(dir);
            f.show();
            QApplication::processEvents();
            f.grab().save(dir + (c.nfe ? QStringLiteral("/nf20_enviar_nfe.png") : QStringLiteral("/nf20_enviar_nf1.png")));
            f.hide();
        }
    }
    zel::ui::ExibirModal() = true;
}

// "Enviar NF M.1" on the form: the paper note is marked sent, posted and its print handed to the
// preview.
TEST_F(NF20EnvioNFeTest, FormularioImprimeANotaDePapel)
{
    zel::ui::ExibirModal() = false;
    Sistema_Global().PDadosParametros->F_nf_modelo = "1";
    const auto saida0 = TFrm_NF_Enviar::SaidaNF1();
    int paginas = 0;
    TFrm_NF_Enviar::SaidaNF1() = [&](QWidget*, const zel::report::Documento& d) { paginas += d.quantidadePaginas(); };
    {
        TFrm_NF_Enviar f;
        f.PrepararEnvio(id);
        ASSERT_FALSE(f.Pnl_NF1->isHidden());
        f.Btn_EnviarNF1->click();
    }
    TFrm_NF_Enviar::SaidaNF1() = saida0;
    zel::ui::ExibirModal() = true;
    EXPECT_EQ(dialogs.texts(), QStringList{"Nf foi altorizada com sucesso!"});
    EXPECT_EQ(col("status").toString(), "1");
    EXPECT_EQ(paginas, 1);
}

// "Enviar e-mail": the address proposed is the party's; an empty one is refused; the note's XML
// and DANFE go over TLS with the parameters' server, login, subject and text, a copy to the
// company's address.
TEST_F(NF20EnvioNFeTest, EmailLevaXmlEDanfePorTls)
{
    sefaz->loteResponde(100, "Autorizado o uso da NF-e", "135240000012345");
    enviar();
    ASSERT_EQ(col("status").toString(), "1");
    const QString chave = col("chave").toString();

    zeltest::SmtpSink sink(zeltest::certificadosTeste());
    TObj_DadosParametros& p = *Sistema_Global().PDadosParametros;
    p.F_nf_host = "127.0.0.1";
    p.f_nf_porta = QString::number(sink.porta());
    p.F_nf_email = "loja@zelmora.com.br";
    p.f_nf_senha = TUtil::Codifica("C", "s3nha-do-smtp");
    p.f_nf_smtp_seguro = "S";
    p.f_nf_emailassunto = "Sua nota fiscal";
    p.F_nf_emailhtml = "<p>Segue a nota fiscal.</p>";
    p.f_nf_nome = "Zelmora Demo";
    DM_Bd().Configuracao().emailArquivoCa = zeltest::gravarCA(dir->path());

    zel::ui::ExibirModal() = false;
    const auto perguntar0 = TFrm_NF_Enviar::PerguntarTexto();
    QStringList propostos;
    QString resposta;
    TFrm_NF_Enviar::PerguntarTexto() = [&](QWidget*, const QString& titulo, const QString& texto, QString& valor) {
        propostos << titulo + "/" + texto + "/" + valor;
        valor = resposta;
        return true;
    };
    dialogs.clear();
    {
        TFrm_NF_Enviar f;
        f.PrepararEnvio(id);
        f.Btn_EnviarEmail->click();
        EXPECT_EQ(dialogs.lastText(), "Cliente não possui email!");
        EXPECT_TRUE(sink.mensagens().isEmpty());
        dialogs.clear();
        resposta = "compras@cliente.com.br";
        f.Btn_EnviarEmail->click();
    }
    TFrm_NF_Enviar::PerguntarTexto() = perguntar0;
    zel::ui::ExibirModal() = true;

    EXPECT_EQ(propostos.value(0), "E-mail/E-mail/cliente@example.com");
    // The mail sent is told: to whom, with what attached.
    ASSERT_EQ(dialogs.shown().size(), 1u) << dialogs.lastText().toStdString();
    EXPECT_TRUE(dialogs.lastText().startsWith(QString::fromUtf8("E-mail enviado para compras@cliente.com.br; cópia para loja@zelmora.com.br. Anexos: ")))
        << dialogs.lastText().toStdString();
    const auto msgs = sink.mensagens();
    ASSERT_EQ(msgs.size(), 1);
    EXPECT_EQ(msgs[0].destinatarios, (QList<QByteArray>{"<compras@cliente.com.br>", "<loja@zelmora.com.br>"}));
    EXPECT_EQ(msgs[0].usuario, "loja@zelmora.com.br");
    EXPECT_EQ(msgs[0].senha, "s3nha-do-smtp");
    const QByteArray& dados = msgs[0].dados;
    EXPECT_TRUE(dados.contains("Sua nota fiscal"));
    EXPECT_TRUE(dados.contains("name=\"" + chave.toLatin1() + "-nfe.xml\""));
    EXPECT_TRUE(dados.contains("name=\"" + chave.toLatin1() + "-nfe.pdf\""));
    EXPECT_FALSE(dados.contains("s3nha-do-smtp"));
    EXPECT_TRUE(DM_NF_20_VORQ().Mail_20.Smtp.senha.isEmpty());
}
