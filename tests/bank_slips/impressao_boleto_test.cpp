// Printing and mailing the slips of the slip component: the printer's checks and settings, the
// booklet, the PDF with a bar code an independent reader decodes, the mail with the PDF.
#include "bank_slips/impressao/vorq_boleto_fc.h"
#include "platform/net/smtp_mailer.h"
#include "platform/sys/system.h"
#include "support/test_certs.h"
#include "support/test_support.h"
#include "support/tls_server.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

using namespace vorq;

namespace {

// A Bradesco beneficiary with one title per value given.
void preencher(TVorqBoleto& b, const QList<double>& valores)
{
    b.Banco().setTipoCobranca(cobBradesco);
    TVorqCedente& c = b.Cedente();
    c.Nome = QStringLiteral("Zelmora Indústria Ltda");
    c.setTipoInscricao(pJuridica);
    c.setCNPJCPF(QStringLiteral("11444777000161"));
    c.setAgencia(QStringLiteral("1234"));
    c.AgenciaDigito = QStringLiteral("5");
    c.setConta(QStringLiteral("12345"));
    c.ContaDigito = QStringLiteral("6");
    c.CodigoCedente = QStringLiteral("4567890");
    c.Logradouro = QStringLiteral("Rua das Flores");
    c.NumeroRes = QStringLiteral("100");
    c.Cidade = QStringLiteral("Curitiba");
    c.UF = QStringLiteral("PR");
    int n = 0;
    for (double v : valores) {
        TVorqTitulo& t = b.CriarTituloNaLista();
        t.setCarteira(QStringLiteral("09"));
        t.setNossoNumero(QString::number(123 + n));
        t.setVencimento(QDate(2025, 4, 10).addMonths(n));
        t.DataDocumento = QDate(2025, 3, 1);
        t.NumeroDocumento = QStringLiteral("77-%1").arg(n + 1);
        t.ValorDocumento = v;
        t.Sacado.NomeSacado = QStringLiteral("Mercado Boa Vista Ltda");
        t.Sacado.CNPJCPF = QStringLiteral("11.444.777/0001-61");
        t.Sacado.Logradouro = QStringLiteral("Rua Sete");
        t.Sacado.Numero = QStringLiteral("70");
        t.Sacado.Cidade = QStringLiteral("Curitiba");
        t.Sacado.UF = QStringLiteral("PR");
        ++n;
    }
}

QStringList textos(const zel::report::Documento& d)
{
    QStringList t;
    for (const auto& p : d.paginas)
        for (const auto& i : p.itens)
            if (i.tipo == zel::report::Item::Tipo::Texto)
                t << i.texto;
    return t;
}

QStringList decodificar(const zeltest::TempDir& dir, const QString& pdf)
{
    const QString base = dir.file(QStringLiteral("pagina"));
    EXPECT_EQ(zeltest::runProgram(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"),
                                                               QStringLiteral("300"), QStringLiteral("-singlefile"),
                                                               pdf, base}),
              0);
    QByteArray saida;
    zeltest::runProgram(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), base + QStringLiteral(".png")},
                        &saida);
    return QString::fromLatin1(saida).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

class ImpressaoBoletoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        zel::sys::setProgramDir(dir.path());
        zel::sys::setUserDataDir(dir.file(QStringLiteral("dados")));
        boleto.setVorqBoletoFC(&impressora);
    }
    void TearDown() override
    {
        boleto.setVorqBoletoFC(nullptr);
        TVorqBoletoFCFortes::Saida() = {};
        zel::sys::setProgramDir(QString());
        zel::sys::setUserDataDir(QString());
    }
    zeltest::TempDir dir;
    TVorqBoleto boleto;
    TVorqBoletoFCFortes impressora;
};

} // namespace

TEST_F(ImpressaoBoletoTest, VerificacoesAntesDeImprimir)
{
    TVorqBoleto semImpressora;
    struct Caso {
        std::function<void()> acao;
        const char* mensagem;
    };
    const Caso casos[] = {
        {[&] { semImpressora.Imprimir(); }, "Nenhum componente \"VorqBoletoFC\" associado"},
        {[&] { semImpressora.GerarPDF(); }, "Nenhum componente \"VorqBoletoFC\" associado"},
        {[&] { boleto.Imprimir(); }, "Banco não definido, impossivel listar boleto"},
        {[&] { impressora.Imprimir(); }, "Lista de Boletos está vazia"},
        {[&] { semImpressora.EnviarEmail(QStringLiteral("a@b.com"), QStringLiteral("x"), {}, true); },
         "Componente VorqMail não associado"},
    };
    for (const Caso& c : casos) {
        try {
            c.acao();
            ADD_FAILURE() << "no error for " << c.mensagem;
        } catch (const EVorqBoleto& e) {
            EXPECT_EQ(e.Mensagem(), QString::fromUtf8(c.mensagem));
        }
    }
    TVorqBoletoFCFortes solta;
    try {
        solta.Imprimir();
        ADD_FAILURE();
    } catch (const EVorqBoleto& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Componente não está associado a VorqBoleto"));
    }
}

TEST_F(ImpressaoBoletoTest, CopiasAbaixoDeUmViramUmaEAImpressaoRecebeAsConfiguracoes)
{
    preencher(boleto, {123.45});
    impressora.setNumCopias(0);
    EXPECT_EQ(impressora.NumCopias(), 1);
    impressora.setNumCopias(-3);
    EXPECT_EQ(impressora.NumCopias(), 1);
    int copias = -1, paginas = 0;
    bool preview = false;
    QString titulo;
    TVorqBoletoFCFortes::Saida() = [&](const zel::report::Documento& d, bool p, bool, const QString&, int c) {
        copias = c;
        preview = p;
        paginas = d.quantidadePaginas();
        titulo = d.info.titulo;
    };
    boleto.Imprimir();
    EXPECT_EQ(copias, 1);
    EXPECT_TRUE(preview);
    EXPECT_EQ(paginas, 1);
    EXPECT_EQ(titulo, QStringLiteral("Boleto - Bradesco Ag:1234-5 Conta:0012345-6"));
}

TEST_F(ImpressaoBoletoTest, CarneDeDozeParcelas)
{
    impressora.LayOut = lCarne;
    preencher(boleto, QList<double>(12, 50.0));
    for (int i = 0; i < 12; ++i) {
        boleto.ListadeBoletos()[i].setTotalParcelas(12);
        boleto.ListadeBoletos()[i].setParcela(i + 1);
    }
    const QStringList t = textos(impressora.Renderizar());
    for (int i = 1; i <= 12; ++i)
        EXPECT_EQ(t.count(QStringLiteral("%1 / 012").arg(i, 3, 10, QLatin1Char('0'))), 2) << i;
}

TEST_F(ImpressaoBoletoTest, CamposDaFichaEspecieVencimentoEValor)
{
    preencher(boleto, {1234.5, 0});
    boleto.ListadeBoletos()[1].setVencimento(QDate());
    boleto.ListadeBoletos()[0].EspecieMod = QStringLiteral("   ");
    const QList<boleto_impressao::BoletoImpresso> p = impressora.MontarBoletos();
    ASSERT_EQ(p.size(), 2);
    EXPECT_EQ(p[0].CaixaBanco, QStringLiteral("237-2"));
    EXPECT_EQ(p[0].EspecieMoeda, QStringLiteral("R$"));
    EXPECT_EQ(p[0].Valor, QStringLiteral("1.234,50"));
    EXPECT_EQ(p[0].Aceite, QStringLiteral("N"));
    EXPECT_EQ(p[0].Vencimento, QStringLiteral("10/04/2025"));
    EXPECT_EQ(p[0].LinhaCedente.left(31), QStringLiteral("Zelmora Indústria Ltda - CNPJ: "));
    EXPECT_EQ(p[1].Vencimento, QString());
    EXPECT_EQ(p[1].Valor, QString());
    EXPECT_EQ(p[1].ValorSempre, QStringLiteral("0,00"));
    EXPECT_EQ(p[0].CodigoBarras.size(), 44);
    EXPECT_TRUE(p[0].CodigoBarras.startsWith(QStringLiteral("2379")));
}

TEST_F(ImpressaoBoletoTest, LogoDaPastaComBarraFinalENumeroComTresDigitos)
{
    preencher(boleto, {10});
    impressora.DirLogo = QStringLiteral("  ") + dir.path() + QStringLiteral("/logos/ ");
    EXPECT_EQ(impressora.ArquivoLogo(), dir.path() + QStringLiteral("/logos/237.bmp"));
    QImage logo;
    impressora.CarregaLogo(logo, 237);
    EXPECT_TRUE(logo.isNull());   // no file: no logo
    QDir().mkpath(dir.file(QStringLiteral("logos")));
    QImage bmp(40, 12, QImage::Format_RGB32);
    bmp.fill(Qt::red);
    ASSERT_TRUE(bmp.save(dir.file(QStringLiteral("logos/001.bmp")), "BMP"));
    impressora.CarregaLogo(logo, 1);
    EXPECT_EQ(logo.size(), QSize(40, 12));
    impressora.DirLogo.clear();
    EXPECT_EQ(impressora.ArquivoLogo(), QDir(dir.path()).filePath(QStringLiteral("Logos")) + QStringLiteral("/237.bmp"));
}

TEST_F(ImpressaoBoletoTest, PdfComCodigoDeBarrasLegivelENomePadrao)
{
    preencher(boleto, {123.45, 67.89});
    const QString codigo = boleto.Banco().MontarCodigoBarras(boleto.ListadeBoletos()[0]);
    ASSERT_EQ(codigo.size(), 44);
    // no name: boleto.pdf in the user's data folder, never beside the program; the screen
    // settings come back
    impressora.Filtro = fiNenhum;
    boleto.GerarPDF();
    const QString pdf = dir.file(QStringLiteral("dados/boleto.pdf"));
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(impressora.ArquivoGerado(), pdf);
    EXPECT_EQ(impressora.Filtro, fiNenhum);
    EXPECT_TRUE(impressora.MostrarPreview);
    EXPECT_EQ(decodificar(dir, pdf), QStringList{codigo});
    // a bare name: that file in the same folder
    impressora.setNomeArquivo(QStringLiteral("fatura.pdf"));
    boleto.GerarPDF();
    EXPECT_EQ(impressora.ArquivoGerado(), dir.file(QStringLiteral("dados/fatura.pdf")));
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("dados/fatura.pdf"))));
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty());

    // a folder only: boleto.pdf there; a file name: that file
    QDir().mkpath(dir.file(QStringLiteral("saida")));
    impressora.setNomeArquivo(dir.file(QStringLiteral("saida")) + QLatin1Char('/'));
    boleto.GerarPDF();
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("saida/boleto.pdf"))));
    impressora.setNomeArquivo(dir.file(QStringLiteral("saida/fatura.html")));
    boleto.GerarHTML();
    EXPECT_TRUE(QFile(dir.file(QStringLiteral("saida/fatura.html"))).size() > 0);
    // HTML has no default name: a folder alone is refused
    impressora.setNomeArquivo(dir.file(QStringLiteral("saida")) + QLatin1Char('/'));
    try {
        boleto.GerarHTML();
        ADD_FAILURE();
    } catch (const EVorqBoleto& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("NomeArquivo não especificado"));
    }

    // a failed export leaves the settings as they were
    impressora.setNomeArquivo(dir.file(QStringLiteral("nao/existe/x.pdf")));
    impressora.PrinterName = QStringLiteral("Sala 2");
    EXPECT_ANY_THROW(boleto.GerarPDF());
    EXPECT_EQ(impressora.Filtro, fiNenhum);
    EXPECT_EQ(impressora.PrinterName, QStringLiteral("Sala 2"));
    EXPECT_TRUE(impressora.MostrarSetup);

    const QString destino = qEnvironmentVariable("ZELMORA_SCREENSHOT_DIR");
    if (!destino.isEmpty()) {
        impressora.LayOut = lPadraoEntrega;
        impressora.setNomeArquivo(destino + QStringLiteral("/boleto_bradesco.pdf"));
        boleto.GerarPDF();
        impressora.LayOut = lCarne;
        impressora.setNomeArquivo(destino + QStringLiteral("/carne_bradesco.pdf"));
        boleto.GerarPDF();
    }
}

TEST_F(ImpressaoBoletoTest, EmailComDoisDestinatariosEOPdf)
{
    preencher(boleto, {99.90});
    const auto& certs = zeltest::certificadosTeste();
    zeltest::SmtpSink sink(certs);
    zel::net::SmtpMailer m;
    m.host = QStringLiteral("127.0.0.1");
    m.porta = sink.porta();
    m.tlsImplicito = true;
    m.caBundle = zeltest::gravarCA(dir.path());
    m.usuario = QStringLiteral("cobranca@zelmora.com.br");
    m.senha = QStringLiteral("s3gredo");
    m.remetente = QStringLiteral("cobranca@zelmora.com.br");
    boleto.MAIL = &m;
    dir.write(QStringLiteral("nota.xml"), "<NFe/>");
    boleto.EnviarEmail(QStringLiteral("cliente@boavista.com.br; \"financeiro@boavista.com.br\""),
                       QStringLiteral("Boleto da NF 77"), {QStringLiteral("<p>Segue o boleto.</p>")}, true,
                       {QStringLiteral("contador@boavista.com.br")}, {dir.file(QStringLiteral("nota.xml"))});
    const auto msgs = sink.mensagens();
    ASSERT_EQ(msgs.size(), 1);
    EXPECT_EQ(msgs[0].destinatarios, QList<QByteArray>({"<cliente@boavista.com.br>", "<financeiro@boavista.com.br>",
                                                        "<contador@boavista.com.br>"}));
    EXPECT_TRUE(msgs[0].dados.contains("boleto.pdf"));
    EXPECT_TRUE(msgs[0].dados.contains("nota.xml"));
    EXPECT_TRUE(msgs[0].dados.contains("JVBERi"));   // the attachment is a PDF ("%PDF" in base 64)
    EXPECT_FALSE(msgs[0].dados.contains("s3gredo"));
    // the PDF was exported to the user's data folder under the default name
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("dados/boleto.pdf"))));
    boleto.MAIL = nullptr;
}
