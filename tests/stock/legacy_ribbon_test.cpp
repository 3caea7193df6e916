// The stock page's "Implatação de Saldo" and the purchasing "Produtos por Forncedor" actions open
// their forms.
#include "foto.h"
#include "telas_fixture.h"

#include "app/mainwindow/alvos.h"
#include "stock/acoes_estoque.h"
#include "stock/forms/registrar_estoque.h"

#include <QApplication>

// Registers the stock actions, then runs two of them by name and checks that each opens a visible
// top-level window with the expected object name and title.
TEST_F(TelasEstoqueTest, AcoesAbremImplantacaoDeSaldoEProdutosPorFornecedor)
{
    Alvos::limpar();
    RegistrarEstoque();
    struct Caso {
        const char* acao;
        const char* objeto;
        const char* titulo;
    } casos[] = {{Acao::Ac_Estoque_ImpSaldo, "fesimpsld_man", "Implantação de Saldo"},
                 {Acao::ACM_CAT_ProdFor, "fcpprofor_man", "Produtos por fornecedor"}};
    for (const Caso& c : casos) {
        const Alvos::AbrirForm* abrir = Alvos::form(QLatin1String(c.acao));
        // A null result means that nothing was registered under that action name.
        ASSERT_NE(abrir, nullptr) << c.acao;
        (*abrir)(nullptr);
        QWidget* aberto = nullptr;
        // The action returns no window to the test, so it is searched for among the application's
        // open ones.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(c.objeto) && w->isVisible())
                aberto = w;
        ASSERT_NE(aberto, nullptr) << c.objeto;
        EXPECT_EQ(aberto->windowTitle(), QString::fromUtf8(c.titulo));
        aberto->close();
    }
    // The registry is shared by the process, so it is emptied before and after.
    Alvos::limpar();
}
