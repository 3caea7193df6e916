// The simplified DANFE: its texts and its 90 × 180 mm page.
#include "nfe_services/danfe/danfe_rl_simplificado.h"
#include "nfe_services/danfe/vorq_nfe_danfe_rl.h"
#include "tests/nfe_services_danfe/danfe_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

using namespace vorq;

namespace danfe_simplificado_test {
const TDANFeSimplificadoTextos& preparar(TfrlDANFeRLSimplificado& f, TVorqNFeDANFeRL& d, const TNFe& n)
{
    d.CopiarOpcoes(f, &n);
    f.FDANFe = &d;
    f.Preparar();
    return f.Textos();
}

TEST(DANFeSimplificado, TextosEMensagem)
{
    TNFe n;
    PreencherNotaDANFE(n);
    n.Det[0].infAdProd = QStringLiteral("COR AZUL");
    TVorqNFeDANFeRL d;
    TfrlDANFeRLSimplificado f;
    const auto& t = preparar(f, d, n);
    EXPECT_EQ(t.Titulo, QStringLiteral("NF-e: 000.001.234"));
    EXPECT_EQ(t.NumeroSerie, QStringLiteral("Número: 000.001.234 - Série: 001"));
    EXPECT_EQ(t.Emissao, QStringLiteral("Emissão: 10/05/2023 14:30:00"));
    EXPECT_EQ(t.TipoEmissao, QStringLiteral("EMISSÃO NORMAL"));
    EXPECT_EQ(t.Emitente.value(1), QStringLiteral("RUA DAS FLORES, 100, CENTRO, SAO PAULO/ SP"));
    EXPECT_EQ(t.Emitente.value(2), QStringLiteral("CNPJ: 11.222.333/0001-81 IE: 110042490114"));
    EXPECT_FALSE(t.MensagemVisivel);
    ASSERT_EQ(t.Itens.size(), 2u);
    EXPECT_EQ(t.Itens[0].Numero, QStringLiteral("001"));
    EXPECT_EQ(t.Itens[0].Descricao, QStringLiteral("PRODUTO 1\n\nInfAd: COR AZUL"));
    EXPECT_EQ(t.ValorTotal, QStringLiteral("200,00"));
    EXPECT_EQ(t.Tributos, QStringLiteral("Valor aprox. dos tributos: 24,68(12,34%)(Fonte: IBPT)"));

    // An authorised note in the test environment shows the protocol's reason, not the test text.
    n.Ide.tpAmb = taHomologacao;
    n.procNFe.cStat = 100;
    n.procNFe.xMotivo = QStringLiteral("Autorizado o uso da NF-e");
    EXPECT_EQ(preparar(f, d, n).Mensagem, QStringLiteral("Autorizado o uso da NF-e"));
    EXPECT_EQ(f.Textos().ProtocoloCaption, QStringLiteral("Protocolo de Autorização"));
    // 135 is cancelled only when the option says so.
    n.Ide.tpAmb = taProducao;
    n.procNFe.cStat = 135;
    EXPECT_FALSE(preparar(f, d, n).MensagemVisivel);
    d.NFeCancelada = true;
    EXPECT_EQ(preparar(f, d, n).Mensagem, QStringLiteral("NF-e CANCELADA"));
    // FS-DA wins whatever the status.
    n.Ide.tpEmis = teFSDA;
    EXPECT_EQ(preparar(f, d, n).Mensagem,
              QStringLiteral("DANFE em Contingencia - impresso em decorrencia de problemas tecnicos"));
    EXPECT_EQ(f.Textos().TipoEmissao, QStringLiteral("CONTINGENCIA FS-DA"));
    n.Total.ICMSTot.vNF = 0;
    EXPECT_TRUE(preparar(f, d, n).Tributos.contains(QStringLiteral("(0,00%)")));
}

TEST(DANFeSimplificado, PaginaDe90Por180)
{
    zeltest::TempDir dir;
    TNFe n;
    PreencherNotaDANFE(n);
    TVorqNFeDANFeRL d;
    d.SetTipoDANFE(tiSimplificado);
    const QString pdf = dir.file(QStringLiteral("simplificado.pdf"));
    d.SavePDF(n, pdf);
    QByteArray info, texto;
    ASSERT_EQ(zeltest::runProgram(QStringLiteral("pdfinfo"), {pdf}, &info), 0);
    // 90 × 180 mm are 255.1 × 510.2 points, which the PDF writer keeps in whole points.
    EXPECT_TRUE(info.contains("Page size:       255 x 510 pts")) << info.constData();
    ASSERT_EQ(zeltest::runProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}, &texto), 0);
    const QString t = QString::fromUtf8(texto);
    EXPECT_TRUE(t.contains(QStringLiteral("DANFE Simplificado da NF-e")));
    EXPECT_TRUE(t.contains(QStringLiteral("PRODUTO 2")));
    EXPECT_TRUE(t.contains(FormatarChaveAcesso(n.infNFe.ID)));
}

} // namespace danfe_simplificado_test
