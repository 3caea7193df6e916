// ImprimirDanfe as hosts call it: short texts in, Boolean out, messages through the library's
// dialog hook, the configuration from the registry stand-in; and from a C program that loads
// the shared library.
#include "danfe_teste.h"
#include "ferramentas.h"

#include "platform/settings/registro.h"
#include "support/test_support.h"
#include "talvorenfe/configuracao.h"
#include "talvorenfe/danfe/danfe_janelas.h"
#include "talvorenfe/exportacao.h"
#include "talvorenfe/talvorenfe.h"
#include "tests/talvorenfe/dialogo_roteiro.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

using namespace danfeteste;
namespace rel = zeltest::relatorio;

namespace {

struct JanelasRoteiro : talvorenfe::danfe::JanelasDanfe {
    QStringList pedidos;
    QString respostaAbrir, respostaSalvar;
    int impressoes = 0, visualizacoes = 0;
    JanelasRoteiro() { talvorenfe::danfe::defineJanelasDanfe(this); }
    ~JanelasRoteiro() override { talvorenfe::danfe::defineJanelasDanfe(nullptr); }
    QString abreArquivo(const QString& f, const QString& p) override
    {
        pedidos << QStringLiteral("abrir %1 %2").arg(f, p);
        return respostaAbrir;
    }
    QString salvaArquivo(const QString& t, const QString& f, const QString& e, const QString& n) override
    {
        pedidos << QStringLiteral("salvar %1 %2 %3 %4").arg(t, f, e, n);
        return respostaSalvar;
    }
    void imprime(const zel::report::Documento&) override { ++impressoes; }
    void visualiza(const zel::report::Documento&, const QString&) override { ++visualizacoes; }
};

class ExportacaoDanfe : public ::testing::Test {
protected:
    zeltest::TempDir pasta;
    tv::DialogoRoteiro dialogos;
    JanelasRoteiro janelas;
    QString principal;

    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", pasta.file(QStringLiteral("config")).toUtf8());
        principal = pasta.file(QStringLiteral("app"));
        QDir().mkpath(principal + QStringLiteral("/nfe/arquivos"));
        tv::ChecaRegistro(tv::ArgumentosPadrao());
        configura(QStringLiteral("PathPrincipal"), principal + QLatin1Char('/'));
        configura(QStringLiteral("DanfeLogo"), escreveLogo(principal + QStringLiteral("/nfe")));
        pasta.write(QStringLiteral("app/nfe/arquivos/nota-procNFe.xml"), notaFixture());
        dialogos.mostrados.clear();
    }
    void configura(const QString& valor, const QString& texto)
    {
        zel::settings::Registro().escreveTexto(tv::ChaveTalvore, valor, texto);
    }
    QString xml() const { return principal + QStringLiteral("/nfe/arquivos/nota-procNFe.xml"); }

    static bool imprime(const QString& xml, const QString& pdf, int tipo, bool formSeg)
    {
        TvTextoCurto a{}, b{};
        tv::EscreveTextoCurto(a, xml);
        tv::EscreveTextoCurto(b, pdf);
        const TvBooleano r = ImprimirDanfe(a, b, tipo, formSeg ? 1 : 0);
        EXPECT_TRUE(r == 0 || r == 1);
        return r == 1;
    }
};

}  // namespace

TEST_F(ExportacaoDanfe, MensagensPeloGanchoDeDialogos)
{
    // missing file: the library's warning (OK alone) with the path, False
    const QString falta = principal + QStringLiteral("/nfe/falta.xml");
    EXPECT_FALSE(imprime(falta, QString(), 2, false));
    ASSERT_EQ(dialogos.mostrados.size(), 1);
    EXPECT_EQ(dialogos.mostrados[0].janela, QStringLiteral("mensagem"));
    EXPECT_EQ(dialogos.mostrados[0].botoes, tv::BtnOk);
    EXPECT_EQ(dialogos.mostrados[0].texto, QStringLiteral("Arquivo inexistente!\r") + falta);

    // blank name: the open dialog in PathPrincipal's nfe folder; cancelled
    dialogos.mostrados.clear();
    EXPECT_FALSE(imprime(QStringLiteral("  "), QString(), 2, false));
    EXPECT_EQ(janelas.pedidos, QStringList{QStringLiteral("abrir Arquivos XML|*.xml ") + principal + QStringLiteral("/nfe")});
    EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Arquivo inexistente!\r")});

    // a file without a note: the no-data warning, True
    dialogos.mostrados.clear();
    pasta.write(QStringLiteral("app/nfe/outro.xml"), "<retConsReciNFe><cStat>104</cStat></retConsReciNFe>");
    EXPECT_TRUE(imprime(principal + QStringLiteral("/nfe/outro.xml"), QString(), 2, false));
    ASSERT_EQ(dialogos.mostrados.size(), 1);
    EXPECT_TRUE(dialogos.mostrados[0].texto.startsWith(QStringLiteral("Não foi encontrado dados para emissão do DANFE.\r")));

    // an unreadable total: the print fails with the warning naming the field; no file, False
    dialogos.mostrados.clear();
    pasta.write(QStringLiteral("app/nfe/vst.xml"), notaCom({{QStringLiteral("<vST>0.00</vST>"), QStringLiteral("<vST>x</vST>")}}));
    const QString pdf = pasta.file(QStringLiteral("vst.pdf"));
    EXPECT_FALSE(imprime(principal + QStringLiteral("/nfe/vst.xml"), pdf, 2, false));
    ASSERT_EQ(dialogos.mostrados.size(), 1);
    EXPECT_EQ(dialogos.mostrados[0].janela, QStringLiteral("mensagem"));
    EXPECT_TRUE(dialogos.mostrados[0].texto.startsWith(QStringLiteral("Ocorreu um erro inesperado!\r")));
    EXPECT_TRUE(dialogos.mostrados[0].texto.contains(QStringLiteral("Campo: ClientDsProvidervST")));
    EXPECT_FALSE(QFileInfo::exists(pdf));

    // the configured logo is missing: unexpected error, False, no file
    dialogos.mostrados.clear();
    configura(QStringLiteral("DanfeLogo"), principal + QStringLiteral("/nfe/sem.jpg"));
    const QString semLogo = pasta.file(QStringLiteral("sem_logo.pdf"));
    EXPECT_FALSE(imprime(xml(), semLogo, 2, false));
    ASSERT_EQ(dialogos.mostrados.size(), 1);
    EXPECT_TRUE(dialogos.mostrados[0].texto.startsWith(QStringLiteral("Ocorreu um erro inesperado!\r")));
    EXPECT_FALSE(QFileInfo::exists(semLogo));
}

TEST_F(ExportacaoDanfe, SaidasEConfiguracaoDoRegistro)
{
    // the configuration written by ChecaRegistro: portrait, no CFOP totals
    const QString pdf = pasta.file(QStringLiteral("retrato.pdf"));
    EXPECT_TRUE(imprime(xml(), pdf, 2, false));
    EXPECT_TRUE(dialogos.mostrados.isEmpty());
    QString t = rel::paginasTexto(pdf).join(QString()).simplified();
    EXPECT_TRUE(t.contains(QStringLiteral("DA NF INDICADA AO LADO")));
    EXPECT_FALSE(t.contains(QStringLiteral("Totalizador")));

    // landscape with CFOP order, from the registry
    configura(QStringLiteral("TipoDanfe"), QStringLiteral("2"));
    const QString paisagem = pasta.file(QStringLiteral("paisagem.pdf"));
    EXPECT_TRUE(imprime(xml(), paisagem, 2, false));
    t = rel::paginasTexto(paisagem).join(QString()).simplified();
    EXPECT_TRUE(t.contains(QStringLiteral("DA NOTA FISCAL INDICADA AO LADO")));
    EXPECT_TRUE(rel::infoPdf(paisagem).value(QStringLiteral("Page size")).startsWith(QStringLiteral("842 x 595")));

    // empty PDF name: the save dialog with the XML path; cancelled, True and nothing written
    EXPECT_TRUE(imprime(xml(), QString(), 2, false));
    EXPECT_EQ(janelas.pedidos.last(), QStringLiteral("salvar Salvar NF-e em PDF Arquivos PDF|*.pdf *.pdf ") + xml());

    // printer and preview through the windows hook; other kinds print nothing
    EXPECT_TRUE(imprime(xml(), QString(), 1, false));
    EXPECT_TRUE(imprime(xml(), QString(), 3, true));
    EXPECT_TRUE(imprime(xml(), QString(), 7, false));
    EXPECT_EQ(janelas.impressoes, 1);
    EXPECT_EQ(janelas.visualizacoes, 1);
    EXPECT_TRUE(dialogos.mostrados.isEmpty());
}

TEST_F(ExportacaoDanfe, HostEmCRecebePdf)
{
    const QString pdf = pasta.file(QStringLiteral("host.pdf"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QByteArray saida, erro;
    // the child reads the same registry file (XDG_CONFIG_HOME set above)
    const int rc = zeltest::runProgram(QStringLiteral(TV_HOST_DANFE),
                                       {QStringLiteral(TV_BIBLIOTECA), xml(), pdf, QStringLiteral("2"), QStringLiteral("0")},
                                       &saida, {}, &erro);
    ASSERT_EQ(rc, 0) << erro.constData();
    EXPECT_EQ(saida.trimmed(), QByteArray("resultado 1")) << erro.constData();
    EXPECT_TRUE(rel::paginasTexto(pdf).join(QString()).contains(QStringLiteral("135110000012345")));
    EXPECT_TRUE(rel::codigosLidos(pdf, 1).contains(QStringLiteral("35110111222333000181550010000012341123456780")));

    // a missing file: False, the warning on the console dialog
    const int rc2 = zeltest::runProgram(QStringLiteral(TV_HOST_DANFE),
                                        {QStringLiteral(TV_BIBLIOTECA), pasta.file(QStringLiteral("x.xml")), pdf, QStringLiteral("2"),
                                         QStringLiteral("0")},
                                        &saida, {}, &erro);
    ASSERT_EQ(rc2, 0);
    EXPECT_EQ(saida.trimmed(), QByteArray("resultado 0"));
    EXPECT_TRUE(QString::fromUtf8(erro).contains(QStringLiteral("Arquivo inexistente!"))) << erro.constData();
}
