// The commercial area's controller: opening a catalogue closes and frees every list first (the
// order list with its editors); the order list and the quotes open over the lists shown, which
// live on behind them until another catalogue, the area's start or another page closes them.
#include "comercial_fixture.h"

#include "app/mainwindow/alvos.h"
#include "app/mainwindow/forms/controladores.h"
#include "app/mainwindow/forms/frm_model_principal.h"
#include "commercial/forms/registrar_comercial.h"
#include "commercial/orcamento/dm_extra.h"
#include "commercial/pedido/forms/frm_comercial_pedido.h"
#include "commercial/pedido/forms/frm_comercial_pedido_update.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

class ControladorComercialTest : public ComercialTest {
protected:
    void SetUp() override
    {
        ComercialTest::SetUp();
        Alvos::limpar();
        RegistrarComercial();
        janela = std::make_unique<QWidget>();
        painel = new QWidget(janela.get());
        new QVBoxLayout(painel);
    }
    void TearDown() override
    {
        janela.reset();
        Alvos::limpar();
        DestruirDM_Extra();
        ComercialTest::TearDown();
    }
    std::unique_ptr<QWidget> janela;
    QWidget* painel = nullptr;
};

TEST_F(ControladorComercialTest, CatalogoFechaAsListasEPedidoAbreSobreElas)
{
    const QString pedido = QStringLiteral("ACM_Comercial_Pedido"), orcamento = QStringLiteral("AC_Extra_Orcamento"),
                  classificacao = QStringLiteral("ACM_Comercial_Classificacao"),
                  condicao = QStringLiteral("ACM_Comercial_Condicao");
    ComercialTest::pedido(1, {1});
    TPri_Comercial c(painel, janela.get());
    c.Show();
    const auto subtitulo = [&] { return c.areaFrame()->Lbl_Sub_Titulo->text(); };

    c.Abrir(pedido);
    auto* lista = qobject_cast<TFrm_Comercial_Pedido*>(c.listaFrame(pedido));
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(subtitulo(), "Pedido de Venda");
    ASSERT_TRUE(dm().cdsPedido->locate("VND_ID", 1));
    lista->Btn_EditarClick();
    ASSERT_NE(lista->editor, nullptr);
    lista->editor->Btn_CancelarClick();
    QPointer<QWidget> listaPedidos = lista, editor = lista->editor;

    // "Classificacao" frees the order list and its editor first (after their onClose).
    c.Abrir(classificacao);
    EXPECT_TRUE(listaPedidos.isNull());
    EXPECT_TRUE(editor.isNull());
    EXPECT_FALSE(dm().cdsPedido->active());
    QPointer<QWidget> classificacoes = c.listaFrame(classificacao);
    ASSERT_TRUE(classificacoes);
    EXPECT_EQ(subtitulo(), "Classificação Comercial");

    // "Pedido" opens over it; the classification list lives on behind.
    c.Abrir(pedido);
    QPointer<QWidget> pedidos = c.listaFrame(pedido);
    ASSERT_TRUE(pedidos);
    EXPECT_TRUE(classificacoes);
    EXPECT_TRUE(classificacoes->isHidden());
    EXPECT_FALSE(pedidos->isHidden());
    EXPECT_EQ(subtitulo(), "Pedido de Venda");

    // The quotes over both; "Pedido" again shows the same list, reloaded.
    c.Abrir(orcamento);
    QPointer<QWidget> orcamentos = c.listaFrame(orcamento);
    ASSERT_TRUE(orcamentos);
    EXPECT_TRUE(pedidos && classificacoes);
    EXPECT_TRUE(pedidos->isHidden());
    EXPECT_EQ(subtitulo(), "Orçamento");
    dm().cdsPedido->close();
    c.Abrir(pedido);
    EXPECT_EQ(c.listaFrame(pedido), pedidos.data());
    EXPECT_TRUE(dm().cdsPedido->active());
    EXPECT_TRUE(orcamentos && orcamentos->isHidden());

    // Another catalogue closes all three; another page closes the last.
    c.Abrir(condicao);
    EXPECT_TRUE(classificacoes.isNull());
    EXPECT_TRUE(pedidos.isNull());
    EXPECT_TRUE(orcamentos.isNull());
    QPointer<QWidget> condicoes = c.listaFrame(condicao);
    ASSERT_TRUE(condicoes);
    EXPECT_TRUE(dm().cdsCondicao->active());
    c.Hidden();
    EXPECT_TRUE(condicoes.isNull());
    EXPECT_FALSE(dm().cdsCondicao->active());
    EXPECT_FALSE(c.areaFrame()->isVisible());
    EXPECT_TRUE(subtitulo().isEmpty());
}
