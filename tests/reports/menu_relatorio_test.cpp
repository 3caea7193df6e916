// The report page: each of its twelve actions opens its report's dialog, created for that use
// with the main window as parent and released when it closes.
#include "../app/app_fixture.h"

#include "app/mainwindow/acoes.h"
#include "reports/acoes_relatorios.h"
#include "app/mainwindow/alvos.h"
#include "platform/ui/cadastro_dialogo.h"
#include "reports/forms/registrar_relatorios.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace {

class MenuRelatorioTest : public AppDbTest {
protected:
    void SetUp() override
    {
        AppDbTest::SetUp();
        zel::ui::ExibirModal() = false;
        Alvos::limpar();
        RegistrarRelatorios();
    }
    void TearDown() override
    {
        zel::ui::ExibirModal() = true;
        Alvos::limpar();
        AppDbTest::TearDown();
    }
};

} // namespace

TEST_F(MenuRelatorioTest, EveryReportActionOpensItsDialogUnderItsFlag)
{
    const struct {
        const char* acao;
        const char* titulo;
        const char* flag;
    } casos[] = {
        {Acao::ACM_RelatorioCliente, nullptr, "F_CATEGORIAS_CLIENTES_FORNECEDORES"},
        {Acao::ACM_RelatorioFornecedor, nullptr, "F_CATEGORIAS_CLIENTES_FORNECEDORES"},
        {Acao::ACM_RelatorioVendedor, nullptr, "F_CATEGORIAS_CLIENTES_FORNECEDORES"},
        {Acao::ACM_RelatorioProduto, "Relatório de Produto", "F_MOVIMENTO_ESTOQUE"},
        {Acao::ACM_RelatorioInventario, "Inventario de Estoque", "F_MOVIMENTO_ESTOQUE"},
        {Acao::actLote, "Relatório de Lote", "F_EMPRESA"},
        {Acao::actRastreabilidade, "Relatório de Rastreabilidade", "F_EMPRESA"},
        {Acao::ACM_Nota_Fiscal, "Diálogo de Impressão - Nota Fiscal", "F_NF_NOTA_FISCAL"},
        {Acao::ACM_RelatorioEstimativa, "Diálogo de Impressão - Previsão de Impostos", "F_NF_NOTA_FISCAL"},
        {Acao::ACM_Relatorio_Comissao, "Comissão", "F_NF_NOTA_FISCAL"},
        {Acao::ACM_Relatorio_Pedido, "Filtrar Pedido", "F_COM_PEDIDO_VENDA"},
        {Acao::actProdutoPorPedido, "Relatório de Produto", "F_EMPRESA"},
    };
    QWidget janela;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.acao);
        const AcaoPrincipal* a = AcaoPorNome(c.acao);
        ASSERT_NE(a, nullptr);
        EXPECT_STREQ(a->flag, c.flag);
        EXPECT_STREQ(a->area, "reports");
        const Alvos::AbrirForm* abrir = Alvos::form(QLatin1String(c.acao));
        ASSERT_NE(abrir, nullptr);
        (*abrir)(&janela);
        const QList<QDialog*> abertos = janela.findChildren<QDialog*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_EQ(abertos.size(), 1);
        QPointer<QDialog> d = abertos.first();
        EXPECT_TRUE(d->isVisible());
        if (c.titulo)
            EXPECT_EQ(d->windowTitle(), QString::fromUtf8(c.titulo));
        // Closing releases it; the next use makes a fresh one.
        d->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(d.isNull());
    }
}
