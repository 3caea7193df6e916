// DANFE component base, printer options, file names and the text routines of the layouts.
#include "fiscal_toolkit/util/vorq_util.h"
#include "nfe_model/nfe.h"
#include "nfe_services/danfe/vorq_nfe_danfe_rl.h"
#include "nfe_services/evento_nfe.h"
#include "nfe_services/mensagens.h"
#include "tests/nfe_model/fixtures/nota_fixture.h"
#include "tests/nfe_services/nfe_services_fixture.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace vorq;

namespace {
const QString CHAVE1 = QStringLiteral("35230512345678000195550010000012341000012345");
const QString CHAVE2 = QStringLiteral("35230512345678000195550010000012351000012346");

QString mensagemDe(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EVorqDFeException& e) {
        return e.Message();
    }
    return QStringLiteral("<sem erro>");
}
} // namespace

TEST(DANFEClass, CasasDecimaisForaDaFaixaVoltamADuas)
{
    TCasasDecimais c;
    c.Set_qCom(5);
    EXPECT_EQ(c.qCom(), 2);
    c.Set_qCom(-1);
    EXPECT_EQ(c.qCom(), 2);
    c.Set_qCom(4);
    EXPECT_EQ(c.qCom(), 4);
    c.Set_vUnCom(10);
    EXPECT_EQ(c.vUnCom(), 10);
    c.Set_vUnCom(11);
    EXPECT_EQ(c.vUnCom(), 2);
}

TEST(DANFEClass, QuantidadesEValoresUnitarios)
{
    TVorqNFeDANFEClass d;
    EXPECT_EQ(d.FormatQuantidade(3, false), QStringLiteral("3"));
    EXPECT_EQ(d.FormatQuantidade(3, true), QStringLiteral("3,00"));
    EXPECT_EQ(d.FormatQuantidade(1234.5, false), QStringLiteral("1.234,50"));
    EXPECT_EQ(d.FormatQuantidade(1234567, false), QStringLiteral("1234567"));
    EXPECT_EQ(d.FormatValorUnitario(1234.5), QStringLiteral("1.234,50"));
    d.CasasDecimais().Set_vUnCom(4);
    EXPECT_EQ(d.FormatValorUnitario(0.12345), QStringLiteral("0,1235"));
    d.CasasDecimais().Formato = tdetMascara;
    d.CasasDecimais()._Mask_qCom = QStringLiteral(",0.000");
    EXPECT_EQ(d.FormatQuantidade(2.5, false), QStringLiteral("2,500"));

    TVorqNFeDANFEClass q;
    EXPECT_EQ(q.ManterQuantidades(10, 0), QStringLiteral("10,00"));
    EXPECT_EQ(q.ManterQuantidades(10, 12), QStringLiteral("10,00\r\n12,00"));
    EXPECT_EQ(q.ManterUnidades(QStringLiteral(" CX "), QStringLiteral(" UN ")), QStringLiteral("CX\r\nUN"));
    EXPECT_EQ(q.ManterUnidades(QStringLiteral("CX"), QStringLiteral("  ")), QStringLiteral("CX"));
    EXPECT_EQ(q.ManterValoresUnitarios(5, 0), QStringLiteral("5,00"));
}

TEST(DANFEClass, CodigoENomeImpressos)
{
    TVorqNFeDANFEClass d;
    d.UsaCodigoEanImpressao = true;
    EXPECT_EQ(d.ManterCodigo(QString(), QStringLiteral(" P1 ")), QStringLiteral("P1"));
    EXPECT_EQ(d.ManterCodigo(QStringLiteral("7891234567895"), QStringLiteral("P1")), QStringLiteral("7891234567895"));
    d.UsaCodigoEanImpressao = false;
    EXPECT_EQ(d.ManterCodigo(QStringLiteral("7891234567895"), QStringLiteral("P1")), QStringLiteral("P1"));
    EXPECT_EQ(d.ManterNomeImpresso(QStringLiteral("RAZAO"), QStringLiteral("FANTASIA")), QStringLiteral("RAZAO"));
    d.ImprimeNomeFantasia = true;
    EXPECT_EQ(d.ManterNomeImpresso(QStringLiteral("RAZAO"), QStringLiteral("FANTASIA")), QStringLiteral("FANTASIA"));
    EXPECT_EQ(d.ManterNomeImpresso(QStringLiteral("RAZAO"), QString()), QStringLiteral("RAZAO"));
}

TEST(DANFEClass, DocumentosReferenciados)
{
    TNFe n;
    EXPECT_EQ(TVorqNFeDANFEClass::ManterDocreferenciados(n, true, QStringLiteral(" ")), QString());
    n.Ide.NFref.Add().refNFe = CHAVE1;
    n.Ide.NFref.Add().refNFe = CHAVE2;
    TNFrefCollectionItem& papel = n.Ide.NFref.Add();
    papel.RefNF.CNPJ = QStringLiteral("12345678000195");
    papel.RefNF.serie = 1;
    papel.RefNF.nNF = 55;
    papel.RefNF.modelo = 1;
    EXPECT_EQ(TVorqNFeDANFEClass::ManterDocreferenciados(n, true, QStringLiteral(" ")),
              QStringLiteral("NFe Ref.:(3523 0512 3456 7800 0195 5500 1000 0012 3410 0001 2345), "
                             "(3523 0512 3456 7800 0195 5500 1000 0012 3510 0001 2346), "
                             "NF Ref.:(série: 1 número: 55 emit: 12.345.678/0001-95 modelo: 1) "));
    EXPECT_EQ(TVorqNFeDANFEClass::ManterDocreferenciados(n, false, QStringLiteral(" ")), QString());

    // The label follows the model inside the key; an ECF coupon and a producer's note add theirs.
    TNFe m;
    QString nfce = CHAVE1;
    nfce.replace(20, 2, QStringLiteral("65"));
    m.Ide.NFref.Add().refNFe = nfce;
    TNFrefCollectionItem& ecf = m.Ide.NFref.Add();
    ecf.RefECF.modelo = ECFModRef2D;
    ecf.RefECF.nECF = QStringLiteral("001");
    ecf.RefECF.nCOO = QStringLiteral("123456");
    TNFrefCollectionItem& nfp = m.Ide.NFref.Add();
    nfp.RefNFP.nNF = 9;
    nfp.RefNFP.serie = 2;
    nfp.RefNFP.modelo = QStringLiteral("04");
    nfp.RefNFP.CNPJCPF = QStringLiteral("12345678909");
    nfp.RefNFP.IE = QStringLiteral("ISENTO");
    nfp.RefNFP.cUF = 35;
    EXPECT_EQ(TVorqNFeDANFEClass::ManterDocreferenciados(m, true, QStringLiteral("\r\n")),
              QStringLiteral("NFCe Ref.:(3523 0512 3456 7800 0195 6500 1000 0012 3410 0001 2345), "
                             "ECF Ref.:(modelo: 2D ECF: 001 COO: 123456), "
                             "NFP Ref.:(série: 2 número: 9 modelo: 04 emit: 123.456.789-09 IE: ISENTO UF: SP)\r\n"));
}

TEST(DANFEClass, OperacoesDaBaseAvisamQueNaoImprimem)
{
    TVorqNFeDANFEClass d;
    EXPECT_EQ(mensagemDe([&] { d.ImprimirDANFE(nullptr); }),
              QStringLiteral("Imprimir não implementado em: TVorqNFeDANFEClass"));
    EXPECT_EQ(mensagemDe([&] { d.ImprimirDANFEResumidoPDF(nullptr); }),
              QStringLiteral("ImprimirDANFEResumidoPDF não implementado em: TVorqNFeDANFEClass"));
    TVorqNFeDANFeRL rl;
    EXPECT_EQ(mensagemDe([&] { rl.ImprimirDANFECancelado(nullptr); }),
              QStringLiteral("ImprimirCancelado não implementado em: TVorqNFeDANFeRL"));
}

TEST(DANFEClass, LigacaoComOComponenteNosDoisSentidos)
{
    zeltest::TempDir dir;
    auto c1 = nfetest::CriarComponente(dir);
    TVorqNFeDANFeRL a, b;
    a.SetVorqNFe(c1.get());
    EXPECT_EQ(c1->DANFE(), &a);
    b.SetVorqNFe(c1.get());
    EXPECT_EQ(c1->DANFE(), &b);
    EXPECT_EQ(a.VorqNFe(), nullptr);
    EXPECT_EQ(b.VorqNFe(), c1.get());

    // Another kind of component is refused and the link stays.
    TVorqDFe outro;
    EXPECT_EQ(mensagemDe([&] { b.SetVorqNFeComponente(&outro); }),
              QStringLiteral("VorqDANFE.NFE deve ser do tipo TVorqNFe"));
    EXPECT_EQ(b.VorqNFe(), c1.get());

    c1.reset();
    EXPECT_EQ(b.VorqNFe(), nullptr);

    auto c2 = nfetest::CriarComponente(dir);
    {
        TVorqNFeDANFeRL temporario;
        temporario.SetVorqNFe(c2.get());
    }
    EXPECT_EQ(c2->DANFE(), nullptr);
}

TEST(DANFEClass, PastaDoPDF)
{
    TVorqNFeDANFeRL d;
    EXPECT_EQ(d.PathPDF(), QString());
    d.SetPathPDF(QStringLiteral("  /tmp/pdfs  "));
    EXPECT_EQ(d.PathPDF(), QStringLiteral("/tmp/pdfs/"));

    zeltest::TempDir dir;
    auto c = nfetest::CriarComponente(dir);
    d.SetVorqNFe(c.get());
    EXPECT_EQ(d.PathPDF(), QStringLiteral("/tmp/pdfs/"));
    TNFe& n = c->NotasFiscais().Add().NFe();
    PreencherNotaFixture(n);
    c->ConfiguracoesNFe().Arquivos().EmissaoPathNFe = true;
    const QString esperado = VorqUtil::IncluirBarraFinal(c->ConfiguracoesNFe().Arquivos().GetPath(
        QStringLiteral("/tmp/pdfs/"), QStringLiteral("NFe"), n.Emit.CNPJCPF, n.Ide.dEmi, QStringLiteral("NFe")));
    EXPECT_EQ(d.PathPDF(), esperado);
}

TEST(DANFeRL, ValoresIniciaisEscolhaDoLayoutEEAN)
{
    TVorqNFeDANFeRL d;
    EXPECT_EQ(d.TipoDANFE(), tiRetrato);
    EXPECT_DOUBLE_EQ(d.MargemDireita, 0.7);
    EXPECT_EQ(d.CasasDecimais().qCom(), 4);
    EXPECT_EQ(d.CasasDecimais().vUnCom(), 4);
    EXPECT_EQ(d.Layout(), TLayoutDANFe::Retrato);
    d.SetExibirEAN(true);
    EXPECT_FALSE(d.ExibirEAN());
    d.SetTipoDANFE(tiPaisagem);
    EXPECT_EQ(d.Layout(), TLayoutDANFe::Paisagem);
    d.SetExibirEAN(true);
    EXPECT_TRUE(d.ExibirEAN());
    d.SetTipoDANFE(tiRetrato);
    EXPECT_FALSE(d.ExibirEAN());
    d.SetTipoDANFE(tiNFCe);
    EXPECT_EQ(d.Layout(), TLayoutDANFe::Retrato);
    d.SetTipoDANFE(tiSimplificado);
    EXPECT_EQ(d.Layout(), TLayoutDANFe::Simplificado);
}

TEST(DANFeRL, NomesDosArquivosPDF)
{
    zeltest::TempDir dir;
    auto c = nfetest::CriarComponente(dir);
    TVorqNFeDANFeRL d;
    d.SetPathPDF(dir.file(QStringLiteral("pdf")));
    d.SetVorqNFe(c.get());
    TNFe& n1 = c->NotasFiscais().Add().NFe();
    n1.infNFe.ID = QStringLiteral("NFe") + CHAVE1;
    TNFe& n2 = c->NotasFiscais().Add().NFe();
    n2.infNFe.ID = QStringLiteral("nfe") + CHAVE2;
    const QString pasta = d.PathPDF();
    const auto arquivos = d.ArquivosDANFEPDF(nullptr);
    ASSERT_EQ(arquivos.size(), 2u);
    EXPECT_EQ(arquivos[0].Arquivo, pasta + CHAVE1 + QStringLiteral("-nfe.pdf"));
    EXPECT_EQ(arquivos[1].Arquivo, pasta + CHAVE2 + QStringLiteral("-nfe.pdf"));
    EXPECT_EQ(arquivos[1].NFe, &n2);

    // A key carrying path characters cannot lead the file out of the folder.
    TNFe estranho;
    estranho.infNFe.ID = QStringLiteral("NFe../../etc/") + CHAVE1;
    EXPECT_EQ(d.ArquivosDANFEPDF(&estranho)[0].Arquivo, pasta + CHAVE1 + QStringLiteral("-nfe.pdf"));

    TInfEventoCollectionItem& ev = c->EventoNFe().Evento.Add();
    ev.InfEvento.id = QStringLiteral("ID110110") + CHAVE1 + QStringLiteral("01/..");
    EXPECT_EQ(d.ArquivosEventoPDF(),
              QStringList{pasta + QStringLiteral("110110") + CHAVE1 + QStringLiteral("01-procEventoNFe.pdf")});
    c->InutNFe().ID = QStringLiteral("ID35231234567800019555001000000010000000015");
    EXPECT_EQ(d.ArquivoInutilizacaoPDF(),
              pasta + QStringLiteral("35231234567800019555001000000010000000015-procInutNFe.pdf"));
}

TEST(DANFeRL, ArquivoDoPDFValidadoEPastaCriada)
{
    EXPECT_EQ(mensagemDe([] { TVorqNFeDANFeRL::PrepararArquivoPDF(QStringLiteral("   ")); }),
              QStringLiteral("Erro ao gerar PDF. Arquivo não informado"));
    zeltest::TempDir dir;
    const QString fundo = dir.file(QStringLiteral("a/b/c/nota.pdf"));
    EXPECT_EQ(TVorqNFeDANFeRL::PrepararArquivoPDF(fundo), fundo);
    EXPECT_TRUE(QDir(dir.file(QStringLiteral("a/b/c"))).exists());
    EXPECT_EQ(TVorqNFeDANFeRL::PrepararArquivoPDF(QStringLiteral("nota.pdf")),
              VorqUtil::PastaAplicacao() + QStringLiteral("nota.pdf"));
    // A plain file where a folder should be: the folder cannot be made.
    QFile f(dir.file(QStringLiteral("arquivo")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(mensagemDe([&] { TVorqNFeDANFeRL::PrepararArquivoPDF(dir.file(QStringLiteral("arquivo/x/n.pdf"))); }),
              QStringLiteral("Erro ao gerar PDF. Diretório: ") + dir.file(QStringLiteral("arquivo/x")) +
                  QStringLiteral(" não pode ser criado"));
}
