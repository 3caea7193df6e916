// Pictures of the stock screens for a person to look at (run with ZELMORA_SCREENSHOT_DIR set,
// under a real display such as xvfb-run); skipped otherwise.
#include "stock/forms/frm_categorias_update_produtos.h"
#include "stock/forms/frm_estoque_movimento.h"
#include "stock/forms/frm_estoque_produto.h"
#include "stock/forms/frm_estoque_update_quantidade.h"
#include "telas_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>

// Fills the database first and opens the screens afterwards, because the pictures should show
// lists and combo boxes with data in them.
TEST_F(TelasEstoqueTest, ScreenshotsOfTheStockScreens)
{
    const QString pasta = qEnvironmentVariable("ZELMORA_SCREENSHOT_DIR");
    if (pasta.isEmpty())
        GTEST_SKIP() << "ZELMORA_SCREENSHOT_DIR not set";
    QDir().mkpath(pasta);
    sql("INSERT INTO sub_grupo (nome) VALUES ('Fixadores'), ('Tintas')");
    sql("INSERT INTO TRIBUTACAO (TRT_ID, TRT_DESCRICAO, TRT_TIPO, TRT_SITUACAO) VALUES "
        "(5, 'Venda dentro do estado', 'S', 'A'), (6, 'Compra para industrialização', 'E', 'A')");
    const char* nomes[] = {"Parafuso sextavado M10 x 50", "Porca sextavada M10", "Arruela lisa 10mm",
                           "Tinta esmalte azul 3,6 L", "Chapa de aço 2mm", "Cantoneira 1 1/2\"", "Mesa de trabalho"};
    // Codes are padded to six digits, so the first product is "000001". The seventh is the only
    // finished one, with product type 11 and flag "1"; the others are raw materials whose types
    // run from 1 to 5 and then start again at 1.
    for (int i = 0; i < 7; ++i)
        produto(i + 1, QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0')), QString::fromUtf8(nomes[i]),
                i == 6 ? 11 : 1 + i % 5, i == 6 ? "1" : "0", QStringLiteral("78910000%1").arg(i + 1));
    const QDateTime agora = QDateTime::currentDateTime();
    // These give product 1 a balance of 500 - 120 = 380 and product 4 one of 24 - 30 = -6, so the
    // picture includes a negative balance.
    movimento(1, 500, 0, 0.35, agora);
    movimento(1, 0, 120, 0.6, agora);
    movimento(2, 800, 0, 0.12, agora);
    movimento(4, 24, 0, 89.9, agora);
    movimento(4, 0, 30, 129.9, agora);
    movimento(7, 3, 0, 950, agora);
    // Only product 1 gets the full set of fields, since it is the one opened in the form below.
    sql("UPDATE materia_prima SET PTR_NCM = '73181500', PTR_TRT_ID_SAIDA = 5, PTR_TRT_ID_ENTRADA = 6, "
        "id_subgrupo = 1, PRT_PRECO_CUSTO = 0.35, PRT_MARKUP = 40, PRT_VALOR_VENDA = 0.58, PTR_TIPO_ITEM = '01', "
        "PRT_ESTOQUE_MINIMO = 100, PRT_ESTOQUE_MAXIMO = 2000, f_movimenta_estoque = 'S', classe_produto = 'N', "
        "PTR_LOCALIZACAO = 'Corredor 3, prateleira B' WHERE id = 1");

    QWidget janela;
    janela.resize(1180, 620);
    // The window owns the list, so it is not deleted here.
    auto* lista = new TFrm_Estoque_Produto(&janela);
    lista->resize(janela.size());
    janela.show();
    QApplication::processEvents();
    ASSERT_TRUE(janela.grab().save(pasta + "/estoque_produtos.png"));

    TFrm_Categorias_Update_Produtos form;
    // 380 is the balance that the movements of product 1 add up to.
    form.ShowEditar(1, 380);
    form.show();
    QApplication::processEvents();
    ASSERT_TRUE(form.grab().save(pasta + "/estoque_produto_form.png"));
    form.Btn_CancelarClick();

    QWidget janela2;
    janela2.resize(1180, 520);
    auto* mov = new TFrm_Estoque_Movimento(&janela2);
    mov->resize(janela2.size());
    janela2.show();
    QApplication::processEvents();
    ASSERT_TRUE(janela2.grab().save(pasta + "/estoque_movimento.png"));

    TFrm_Estoque_Update_Quantidade q;
    // The window is shown before its fields are filled, so the values set next are the ones in the
    // picture.
    q.Exibir();
    q.Edt_Produto->setText(QString::fromUtf8(nomes[0]));
    q.Cbx_Tipo->setCurrentIndex(0);
    q.Edt_Quantidade->setText("10");
    q.Edt_Valor->setText("2,50");
    QApplication::processEvents();
    ASSERT_TRUE(q.grab().save(pasta + "/estoque_quantidade.png"));
    // The sample quantity is cancelled and never saved.
    q.Btn_CancelarClick();
}
