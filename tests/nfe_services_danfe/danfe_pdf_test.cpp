// The DANFE, event and voiding prints as PDF files, read back with the PDF tools: text, title,
// pages and the bar codes decoded from the rendered page.
#include "nfe_model/nfe.h"
#include "nfe_services/danfe/danfe_evento_rl.h"
#include "nfe_services/danfe/vorq_nfe_danfe_rl.h"
#include "nfe_services/evento_nfe.h"
#include "nfe_services/mensagens.h"
#include "nfe_services/notas_fiscais.h"
#include "nfe_services/vorq_nfe.h"
#include "platform/report/documento.h"
#include "tests/nfe_services_danfe/danfe_fixture.h"
#include "tests/nfe_services/nfe_services_fixture.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace vorq;

namespace danfe_pdf_test {

QString textoPdf(const QString& pdf)
{
    QByteArray out;
    EXPECT_EQ(zeltest::runProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}, &out), 0);
    return QString::fromUtf8(out);
}

QString infoPdf(const QString& pdf)
{
    QByteArray out;
    EXPECT_EQ(zeltest::runProgram(QStringLiteral("pdfinfo"), {pdf}, &out), 0);
    return QString::fromUtf8(out);
}

// Every bar code zbar finds on page `pagina`, rendered at 300 dpi.
QStringList codigosDeBarras(const zeltest::TempDir& dir, const QString& pdf, int pagina = 1)
{
    const QString base = dir.file(QStringLiteral("pagina"));
    EXPECT_EQ(zeltest::runProgram(QStringLiteral("pdftoppm"),
                                  {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), QStringLiteral("-f"),
                                   QString::number(pagina), QStringLiteral("-l"), QString::number(pagina),
                                   QStringLiteral("-singlefile"), pdf, base}),
              0);
    QByteArray out;
    zeltest::runProgram(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), base + QStringLiteral(".png")},
                        &out);
    return QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString semEspacosRepetidos(QString s) { return s.simplified(); }

TEST(DANFePDF, DuasNotasSemModeloDaoDoisArquivosComTitulo)
{
    zeltest::TempDir dir;
    auto c = nfetest::CriarComponente(dir);
    TVorqNFeDANFeRL d;
    d.SetPathPDF(dir.file(QStringLiteral("pdf")));
    d.SetVorqNFe(c.get());
    TNFe& n1 = c->NotasFiscais().Add().NFe();
    PreencherNotaDANFE(n1);
    TNFe& n2 = c->NotasFiscais().Add().NFe();
    PreencherNotaDANFE(n2);
    n2.Ide.nNF = 1235;
    PreencherNotaDANFE(n2);
    n2.Ide.nNF = 1235;
    QString chave;
    GerarChaveAcesso(chave, n2.Ide.cUF, n2.Ide.cNF, n2.Emit.CNPJCPF, n2.Ide.dEmi, 0, 1235, 1, 55);
    n2.infNFe.ID = chave;

    d.ImprimirDANFEPDF(nullptr);
    const QString pasta = d.PathPDF();
    const QString a1 = pasta + n1.infNFe.ID.mid(3) + QStringLiteral("-nfe.pdf");
    const QString a2 = pasta + n2.infNFe.ID.mid(3) + QStringLiteral("-nfe.pdf");
    ASSERT_TRUE(QFile::exists(a1));
    ASSERT_TRUE(QFile::exists(a2));
    EXPECT_TRUE(infoPdf(a1).contains(QStringLiteral("DANFE - Nota fiscal nº 000.001.234")));
    EXPECT_TRUE(infoPdf(a2).contains(QStringLiteral("DANFE - Nota fiscal nº 000.001.235")));

    d.SetVorqNFe(nullptr);
    d.SetPathPDF(QString());
    TNFe& n = n1;
    EXPECT_THROW(d.SavePDF(n, QStringLiteral("  ")), EVorqNFeException);
}

TEST(DANFePDF, RetratoDaNotaFixture)
{
    zeltest::TempDir dir;
    TNFe n;
    PreencherNotaDANFE(n);
    n.procNFe.cStat = 100;
    n.procNFe.nProt = QStringLiteral("135230000012345");
    n.procNFe.dhRecbto = QDateTime(QDate(2023, 5, 10), QTime(14, 35, 1));
    TVorqNFeDANFeRL d;
    const QString pdf = dir.file(QStringLiteral("retrato.pdf"));
    d.SavePDF(n, pdf);
    const QString texto = textoPdf(pdf);
    const QString plano = semEspacosRepetidos(texto);
    EXPECT_TRUE(plano.contains(QStringLiteral("RECEBEMOS DE EMPRESA EMITENTE LTDA OS PRODUTOS / SERVIÇOS CONSTANTES DA "
                                              "NOTA FISCAL INDICADO AO LADO")))
        << qPrintable(texto);
    EXPECT_TRUE(texto.contains(QStringLiteral("Nº 000001234")));
    EXPECT_TRUE(texto.contains(QStringLiteral("SÉRIE 001")));
    EXPECT_TRUE(texto.contains(QStringLiteral("FL. 1/1")));
    EXPECT_TRUE(texto.contains(FormatarChaveAcesso(n.infNFe.ID)));
    EXPECT_TRUE(texto.contains(QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO")));
    EXPECT_TRUE(texto.contains(QStringLiteral("135230000012345 10/05/2023 14:35:01")));
    EXPECT_FALSE(texto.contains(QStringLiteral("NF-E NÃO ENVIADA PARA SEFAZ")));
    EXPECT_FALSE(texto.contains(QStringLiteral("AMBIENTE DE HOMOLOGAÇÃO")));
    EXPECT_TRUE(texto.contains(QStringLiteral("PRODUTO 2")));
    EXPECT_EQ(codigosDeBarras(dir, pdf), QStringList{n.infNFe.ID.mid(3)});
}

TEST(DANFePDF, CarimbosDaSituacao)
{
    struct Caso {
        int cStat;
        TdcTipoAmbiente amb;
        const char* esperado;
    };
    const Caso casos[] = {{0, taProducao, "NF-E NÃO ENVIADA PARA SEFAZ"},
                          {302, taProducao, "NF-e DENEGADA"},
                          {100, taHomologacao, "AMBIENTE DE HOMOLOGAÇÃO - NF-E SEM VALOR FISCAL"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cStat);
        zeltest::TempDir dir;
        TNFe n;
        PreencherNotaDANFE(n);
        n.procNFe.cStat = c.cStat;
        n.Ide.tpAmb = c.amb;
        TVorqNFeDANFeRL d;
        const QString pdf = dir.file(QStringLiteral("n.pdf"));
        d.SavePDF(n, pdf);
        EXPECT_TRUE(textoPdf(pdf).contains(QString::fromUtf8(c.esperado)));
    }
}

// The fixture note issued in emission type Tipo, under the key that names it; the key returned.
QString NotaEmitidaEm(TNFe& n, TdcTipoEmissao Tipo)
{
    PreencherNotaDANFE(n);
    n.Ide.tpEmis = Tipo;
    QString chave;
    GerarChaveAcesso(chave, n.Ide.cUF, n.Ide.cNF, n.Emit.CNPJCPF, n.Ide.dEmi, int(Tipo), n.Ide.nNF, n.Ide.serie, 55);
    n.infNFe.ID = chave;
    return chave;
}

TEST(DANFePDF, ContingenciaFSDAComSegundoCodigoDeBarras)
{
    zeltest::TempDir dir;
    TNFe n;
    const QString chave = NotaEmitidaEm(n, teFSDA);
    TVorqNFeDANFeRL d;
    const QString pdf = dir.file(QStringLiteral("fsda.pdf"));
    d.SavePDF(n, pdf);
    const QString texto = textoPdf(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("DADOS DA NF-E")));
    EXPECT_TRUE(texto.contains(QStringLiteral("DANFE em Contingência")));
    QStringList codigos = codigosDeBarras(dir, pdf);
    codigos.sort();
    QStringList esperados{chave.mid(3), TVorqNFe::GerarChaveContingencia(n)};
    esperados.sort();
    EXPECT_EQ(codigos, esperados);
}

// A note in EPEC contingency not yet authorised prints, in every layout, only with the registration
// of its EPEC: the one its host keeps (RegistroEPEC, which a number typed in ProtocoloNFe never
// replaces), printed beside "NÚMERO DE REGISTRO DO EPEC"; without one nothing is printed and the
// reason is given. Once authorised it prints with its protocol.
TEST(DANFePDF, EPECSoComRegistroEmCadaLayout)
{
    zeltest::TempDir dir;
    TNFe n;
    const QString chave = NotaEmitidaEm(n, teDPEC);
    for (const TdcTipoImpressao tipo : {tiRetrato, tiPaisagem, tiSimplificado}) {
        SCOPED_TRACE(int(tipo));
        TVorqNFeDANFeRL d;
        d.SetTipoDANFE(tipo);
        const QString pdf = dir.file(QStringLiteral("epec-%1.pdf").arg(int(tipo)));
        for (const bool comRegistroGuardado : {false, true}) {
            d.ProtocoloNFe = QString();
            d.RegistroEPEC = {};
            if (comRegistroGuardado) {
                d.ProtocoloNFe = QStringLiteral("999999999999999"); // never printed in place of the kept one
                d.RegistroEPEC = [](const TNFe&) { return QString(); };
            }
            try {
                d.SavePDF(n, pdf);
                ADD_FAILURE() << "impresso sem registro";
            } catch (const EVorqNFeException& e) {
                EXPECT_TRUE(e.Message().startsWith(QStringLiteral("O DANFE da NF-e nº 1234 não foi impresso: a nota está "
                                                                  "em contingência EPEC")))
                    << e.Message().toStdString();
            }
        }
        d.RegistroEPEC = [&](const TNFe& nota) {
            EXPECT_EQ(nota.infNFe.ID, chave);
            return QStringLiteral("891230000000007 10/05/2023 14:00:00");
        };
        d.SavePDF(n, pdf);
        const QString t = textoPdf(pdf);
        EXPECT_TRUE(t.contains(QStringLiteral("891230000000007"))) << t.toStdString();
        EXPECT_FALSE(t.contains(QStringLiteral("999999999999999")));
        if (tipo != tiSimplificado) {
            EXPECT_TRUE(t.contains(QStringLiteral("NÚMERO DE REGISTRO DO EPEC")));
            EXPECT_TRUE(semEspacosRepetidos(t).contains(QStringLiteral("DPEC regularmente recebida pela Receita Federal")));
        }
        EXPECT_EQ(codigosDeBarras(dir, pdf), QStringList{chave.mid(3)});
    }
    TNFe autorizada = n;
    autorizada.procNFe.cStat = 100;
    autorizada.procNFe.nProt = QStringLiteral("135230000012345");
    autorizada.procNFe.dhRecbto = QDateTime(QDate(2023, 5, 10), QTime(14, 35, 1));
    TVorqNFeDANFeRL d;
    const QString pdf = dir.file(QStringLiteral("epec-autorizada.pdf"));
    d.SavePDF(autorizada, pdf);
    const QString t = textoPdf(pdf);
    EXPECT_TRUE(t.contains(QStringLiteral("135230000012345")));
    EXPECT_FALSE(t.contains(QStringLiteral("DPEC regularmente recebida")));
}

TEST(DANFePDF, DadosAdicionaisContinuamDepoisDosItensESessentaItensVaoParaAPagina2)
{
    zeltest::TempDir dir;
    TNFe n;
    PreencherNotaDANFE(n);
    n.InfAdic.obsCont = TobsContCollection();
    QString texto;
    for (int i = 1; i <= 11; ++i)
        texto += QStringLiteral("LINHA %1 DAS INFORMACOES COMPLEMENTARES;").arg(i);
    n.InfAdic.infCpl = texto;
    for (int i = 3; i <= 60; ++i)
        AdicionarItem(n, i);
    TVorqNFeDANFeRL d;
    const QString pdf = dir.file(QStringLiteral("longa.pdf"));
    d.SavePDF(n, pdf);
    const QString t = textoPdf(pdf);
    const QStringList paginas = t.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_GE(paginas.size(), 2);
    const QString n_ = QString::number(paginas.size());
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("LINHA 10 DAS INFORMACOES")));
    EXPECT_FALSE(paginas[0].contains(QStringLiteral("LINHA 11 DAS INFORMACOES")));
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("FL. 1/") + n_));
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("CONTINUAÇÃO DOS DADOS DO PRODUTO / SERVIÇOS")));
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("FL. 2/") + n_));
    EXPECT_FALSE(paginas[1].contains(QStringLiteral("RECEBEMOS DE")));
    EXPECT_TRUE(t.contains(QStringLiteral("PRODUTO 60")));
    const QString ultima = paginas.last();
    EXPECT_TRUE(ultima.contains(QStringLiteral("CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES")));
    EXPECT_TRUE(ultima.contains(QStringLiteral("LINHA 11 DAS INFORMACOES COMPLEMENTARES")));
    EXPECT_GT(ultima.indexOf(QStringLiteral("LINHA 11")), ultima.indexOf(QStringLiteral("PRODUTO 60")));
}

TEST(DANFePDF, EventoEInutilizacao)
{
    zeltest::TempDir dir;
    auto c = nfetest::CriarComponente(dir);
    TVorqNFeDANFeRL d;
    d.SetPathPDF(dir.file(QStringLiteral("pdf")));
    d.SetVorqNFe(c.get());
    TInfEventoCollectionItem& ev = c->EventoNFe().Evento.Add();
    ev.InfEvento.id = QStringLiteral("ID11011035230511222333000181550010000012341123456781" "01");
    ev.InfEvento.chNFe = QStringLiteral("35230511222333000181550010000012341123456781");
    ev.InfEvento.tpEvento = teCCe;
    ev.InfEvento.detEvento.SetxCondUso(QString());
    ev.InfEvento.detEvento.xCorrecao = QStringLiteral("ONDE SE LE X;LEIA-SE Y");
    ev.RetInfEvento.cStat = 135;
    d.ImprimirEVENTOPDF(nullptr);
    const QString pdfEvento = d.ArquivosEventoPDF().first();
    ASSERT_TRUE(QFile::exists(pdfEvento));
    const QString te = textoPdf(pdfEvento);
    EXPECT_TRUE(te.contains(QStringLiteral("CARTA DE CORREÇÃO ELETRÔNICA")));
    EXPECT_TRUE(te.contains(QStringLiteral("LEIA-SE Y")));
    // Each clause of the conditions of use starts its own line.
    EXPECT_TRUE(te.contains(QRegularExpression(QStringLiteral("\\n\\s*I - as variaveis"))));
    EXPECT_TRUE(te.contains(QRegularExpression(QStringLiteral("\\n\\s*II - a correcao"))));
    EXPECT_FALSE(te.contains(QStringLiteral("EMITENTE")));
    EXPECT_EQ(codigosDeBarras(dir, pdfEvento), QStringList{ev.InfEvento.chNFe});

    TinutNFe& inut = c->InutNFe();
    inut.ID = QStringLiteral("ID35231122233300018155001000000010000000015");
    inut.RetInutNFe.nNFIni = 10;
    inut.RetInutNFe.nNFFin = 15;
    inut.RetInutNFe.tpAmb = taHomologacao;
    d.ImprimirINUTILIZACAOPDF(nullptr);
    const QString ti = textoPdf(d.ArquivoInutilizacaoPDF());
    EXPECT_TRUE(ti.contains(QStringLiteral("INUTILIZAÇÃO DE NUMERAÇÃO DA NF-E")));
    EXPECT_TRUE(ti.contains(QStringLiteral("10 a 15")));
    EXPECT_TRUE(ti.contains(QStringLiteral("HOMOLOGAÇÃO - SEM VALOR FISCAL")));
    EXPECT_TRUE(ti.contains(d.LinhaCredito));
    // The footer's caption carries the moment of the print.
    const QRegularExpression impressao(QStringLiteral("DATA E HORA DA IMPRESSÃO: (\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d)"));
    const auto m = impressao.match(ti);
    ASSERT_TRUE(m.hasMatch()) << ti.toStdString();
    const QDateTime quando = QDateTime::fromString(m.captured(1), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    EXPECT_LE(qAbs(quando.secsTo(QDateTime::currentDateTime())), 120);
}

// The watermark of the event report lies behind the bands, centred across the page; a correction
// letter places it by its correction band, a cancellation with its note by the recipient band,
// other events (and a cancellation without its note) where the layout has it.
TEST(DANFePDF, MarcaDaguaDoEventoPorTipo)
{
    zeltest::TempDir dir;
    QImage img(353, 245, QImage::Format_RGB32);
    img.fill(Qt::red);
    const QString marca = dir.file(QStringLiteral("marca.png"));
    ASSERT_TRUE(img.save(marca));
    TNFe nota;
    PreencherNotaDANFE(nota);
    const double wm = zel::report::px(353), hm = zel::report::px(245);
    struct Caso {
        TdcTpEvento tipo;
        bool comNota;
        QString banda;     // the reference band's section title; empty: the layout's place
        double alturaBanda;
    };
    const Caso casos[] = {{teCCe, false, QStringLiteral("CORREÇÃO"), 13},
                          {teCancelamento, true, QStringLiteral("DESTINATÁRIO / REMETENTE"), 5.5 + 3 * 9 + 1},
                          {teCancelamento, false, QString(), 0},
                          {teManifDestCiencia, true, QString(), 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(int(c.tipo));
        TInfEventoCollectionItem ev;
        ev.InfEvento.chNFe = QStringLiteral("35230511222333000181550010000012341123456781");
        ev.InfEvento.tpEvento = c.tipo;
        ev.InfEvento.detEvento.SetxCondUso(QString());
        ev.InfEvento.detEvento.xCorrecao = QStringLiteral("LEIA-SE Y");
        ev.InfEvento.detEvento.xJust = QStringLiteral("ERRO NA DIGITACAO DO PEDIDO");
        TDANFeEventoOpcoes o;
        o.MarcaDagua = marca;
        auto rel = MontarRelatorioEvento(TextosEvento(ev, c.comNota ? &nota : nullptr, QString(), QString()), o);
        const zel::report::Documento doc = zel::report::renderiza(*rel);
        ASSERT_GE(doc.paginas.size(), 1);
        const QList<zel::report::Item>& itens = doc.paginas[0].itens;
        int imagem = -1, primeiroTexto = -1;
        double topoBanda = -1;
        for (int i = 0; i < itens.size(); ++i) {
            if (itens[i].tipo == zel::report::Item::Tipo::Imagem && imagem < 0)
                imagem = i;
            if (itens[i].tipo == zel::report::Item::Tipo::Texto && primeiroTexto < 0)
                primeiroTexto = i;
            if (itens[i].tipo == zel::report::Item::Tipo::Texto && itens[i].texto == c.banda && topoBanda < 0)
                topoBanda = itens[i].caixa.top() - 1; // the title stands 1 mm below the band's top
        }
        ASSERT_GE(imagem, 0);
        EXPECT_LT(imagem, primeiroTexto); // drawn first: behind everything
        const QRectF caixa = itens[imagem].caixa;
        EXPECT_NEAR(caixa.left() + wm / 2, 105, 0.5);
        if (c.banda.isEmpty()) {
            EXPECT_NEAR(caixa.top(), (297 - hm) / 2, 0.5);
        } else {
            ASSERT_GE(topoBanda, 0);
            EXPECT_NEAR(caixa.top(), (topoBanda + c.alturaBanda) / 2 - hm / 2, 0.5);
        }
    }

    // Through the DANFE component: the configured picture reaches the PDF of the event.
    auto comp = nfetest::CriarComponente(dir);
    TVorqNFeDANFeRL d;
    d.SetPathPDF(dir.file(QStringLiteral("pdf")));
    d.SetVorqNFe(comp.get());
    TInfEventoCollectionItem& ev = comp->EventoNFe().Evento.Add();
    ev.InfEvento.id = QStringLiteral("ID11011035230511222333000181550010000012341123456781" "01");
    ev.InfEvento.chNFe = QStringLiteral("35230511222333000181550010000012341123456781");
    ev.InfEvento.tpEvento = teCancelamento;
    ev.InfEvento.detEvento.xJust = QStringLiteral("ERRO NA DIGITACAO DO PEDIDO");
    for (const bool comMarca : {false, true}) {
        d.MarcadAgua = comMarca ? marca : QString();
        d.ImprimirEVENTOPDF(nullptr);
        const QString base = dir.file(QStringLiteral("evento"));
        ASSERT_EQ(zeltest::runProgram(QStringLiteral("pdftoppm"),
                                      {QStringLiteral("-r"), QStringLiteral("30"), QStringLiteral("-png"),
                                       QStringLiteral("-singlefile"), d.ArquivosEventoPDF().first(), base}),
                  0);
        const QImage pg(base + QStringLiteral(".png"));
        ASSERT_FALSE(pg.isNull());
        int vermelhos = 0;
        for (int y = 0; y < pg.height(); ++y)
            for (int x = 0; x < pg.width(); ++x)
                if (qRed(pg.pixel(x, y)) > 200 && qGreen(pg.pixel(x, y)) < 80 && qBlue(pg.pixel(x, y)) < 80)
                    ++vermelhos;
        EXPECT_EQ(vermelhos > 100, comMarca) << vermelhos;
    }
}

TEST(DANFePDF, ImpressaoDeTresNotasEmUmTrabalho)
{
    zeltest::TempDir dir;
    auto c = nfetest::CriarComponente(dir);
    TVorqNFeDANFeRL d;
    d.SetVorqNFe(c.get());
    for (int i = 0; i < 3; ++i)
        PreencherNotaDANFE(c->NotasFiscais().Add().NFe());
    d.MostrarPreview = false;
    d.Impressora = QStringLiteral("ESCRITORIO");
    d.NumCopias = 0;

    TVorqNFeDANFeRL::InstalarSaidaImpressao({});
    EXPECT_THROW(d.ImprimirDANFE(nullptr), EVorqNFeException);

    int trabalhos = 0;
    QList<zel::report::Pagina> paginas;
    QString impressora;
    int copias = -1;
    TVorqNFeDANFeRL::InstalarSaidaImpressao(
        [&](const zel::report::Documento& doc, bool preview, const QString& imp, int n) {
            ++trabalhos;
            paginas = doc.paginas;
            EXPECT_FALSE(preview);
            impressora = imp;
            copias = n;
        });
    d.ImprimirDANFE(nullptr);
    TVorqNFeDANFeRL::InstalarSaidaImpressao({});
    EXPECT_EQ(trabalhos, 1);
    ASSERT_EQ(paginas.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(paginas[i].documento, i);
        EXPECT_EQ(paginas[i].numero, 1);
        EXPECT_EQ(paginas[i].total, 1);
    }
    EXPECT_EQ(impressora, QStringLiteral("ESCRITORIO"));
    EXPECT_EQ(copias, 1);
}

// The mode bits of a file or folder, as the system keeps them.
int modo(const QString& caminho)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(caminho).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// A DANFE names the customer and the address: on every road that writes one (and its event and
// voiding prints beside it) the file is its owner's alone, in folders made the owner's alone, even
// under the usual umask and over a file that was readable by all.
TEST(DANFePDF, CadaCaminhoGravaSoParaODonoEmPastasSoDoDono)
{
    const mode_t mascara = ::umask(022);
    zeltest::TempDir dir;
    const QString raiz = dir.file(QStringLiteral("pdf"));
    auto c = nfetest::CriarComponente(dir);
    TVorqNFeDANFeRL d;
    d.SetPathPDF(raiz + QStringLiteral("/mes/notas"));
    d.SetVorqNFe(c.get());
    TNFe& n = c->NotasFiscais().Add().NFe();
    PreencherNotaDANFE(n);
    TInfEventoCollectionItem& ev = c->EventoNFe().Evento.Add();
    ev.InfEvento.id = QStringLiteral("ID11011035230511222333000181550010000012341123456781" "01");
    ev.InfEvento.chNFe = QStringLiteral("35230511222333000181550010000012341123456781");
    ev.InfEvento.tpEvento = teCCe;
    ev.InfEvento.detEvento.xCorrecao = QStringLiteral("ONDE SE LE X;LEIA-SE Y");
    ev.RetInfEvento.cStat = 135;
    TinutNFe& inut = c->InutNFe();
    inut.ID = QStringLiteral("ID35231122233300018155001000000010000000015");
    inut.RetInutNFe.nNFIni = 10;
    inut.RetInutNFe.nNFFin = 15;
    const QString avulso = raiz + QStringLiteral("/avulsos/nota.pdf");

    struct Caminho {
        const char* nome;
        std::function<QString()> gravar;   // the file it wrote
    };
    const Caminho caminhos[] = {
        {"DANFE das notas carregadas",
         [&] {
             d.ImprimirDANFEPDF(nullptr);
             return d.ArquivosDANFEPDF(nullptr).front().Arquivo;
         }},
        {"DANFE num arquivo escolhido",
         [&] {
             d.SavePDF(n, avulso);
             return avulso;
         }},
        {"evento",
         [&] {
             d.ImprimirEVENTOPDF(nullptr);
             return d.ArquivosEventoPDF().first();
         }},
        {"inutilização",
         [&] {
             d.ImprimirINUTILIZACAOPDF(nullptr);
             return d.ArquivoInutilizacaoPDF();
         }},
    };
    for (const Caminho& k : caminhos) {
        SCOPED_TRACE(k.nome);
        const QString arquivo = k.gravar();
        ASSERT_TRUE(QFile::exists(arquivo)) << arquivo.toStdString();
        EXPECT_EQ(modo(arquivo), 0600) << arquivo.toStdString();
        // Written again over a copy readable by all: the new file is the owner's alone.
        ASSERT_TRUE(QFile::setPermissions(arquivo, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                       QFile::ReadOther));
        EXPECT_EQ(k.gravar(), arquivo);
        EXPECT_EQ(modo(arquivo), 0600) << arquivo.toStdString();
    }
    QStringList pastas{raiz};
    for (QDirIterator it(raiz, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories); it.hasNext();)
        pastas << it.next();
    EXPECT_GE(pastas.size(), 4);
    for (const QString& p : pastas)
        EXPECT_EQ(modo(p), 0700) << p.toStdString();
    ::umask(mascara);
}

} // namespace danfe_pdf_test
