// The product list: filter criteria, balances per product, paging.
#include "stock/forms/frm_estoque_produto.h"
#include "stock/telas_estoque.h"
#include "telas_fixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

using estoque::CriteriosProduto;

// Works without a database. The criteria are checked in the order bar code, code, name, type, and
// the first one lacking its value supplies the message.
TEST(FiltroProdutos, EachExpandedCriterionNeedsItsTextAndTheFirstMissingOneIsTold)
{
    struct Caso {
        CriteriosProduto c;
        bool ok;
        QString mensagem;
        QString filtro;
    };
    // A complete set of criteria. Each refused case below is a copy of it with something taken
    // out, so the message can only come from what was removed.
    CriteriosProduto tudo;
    tudo.codigo = tudo.nome = tudo.codigoBarras = tudo.tipo = true;
    tudo.textoCodigo = "A";
    tudo.textoNome = "B";
    tudo.textoCodigoBarras = "C";
    tudo.materiaPrima = tudo.produtoAcabado = true;
    CriteriosProduto semBarras = tudo;
    semBarras.textoCodigoBarras.clear();
    semBarras.textoCodigo.clear();   // bar code is checked first
    CriteriosProduto semCodigo = tudo;
    // The name is cleared as well, to show that a missing code is reported before a missing name.
    semCodigo.textoCodigo.clear();
    semCodigo.textoNome.clear();
    CriteriosProduto semNome = tudo;
    semNome.textoNome.clear();
    CriteriosProduto semTipo = tudo;
    // The type criterion has no text; it needs at least one of its two boxes ticked.
    semTipo.materiaPrima = semTipo.produtoAcabado = false;
    CriteriosProduto so_pa;
    so_pa.tipo = so_pa.produtoAcabado = true;
    CriteriosProduto recolhidos;   // texts typed in collapsed panels do not count
    recolhidos.textoCodigo = "X";
    const Caso casos[] = {
        {semBarras, false, "Preencha o campo Codigo de Barras para filtrar", {}},
        {semCodigo, false, "Preencha o campo Codigo para filtrar", {}},
        {semNome, false, "Preencha o campo Nome para filtrar", {}},
        {semTipo, false, "Marque ao menos um campo Tipo para filtrar", {}},
        {tudo, true, {},
         "WHERE (p.codigo LIKE :f_codigo ESCAPE '\\\\') and (p.codigo_barras LIKE :f_barras ESCAPE '\\\\') and "
         "(p.nome LIKE :f_nome ESCAPE '\\\\') and ((p.f_materia_prima = '1') or (p.f_materia_prima = '0'))"},
        {so_pa, true, {}, "WHERE (p.f_materia_prima = '1')"},
        {recolhidos, true, {}, {}},
    };
    for (const Caso& k : casos) {
        const auto f = estoque::MontarFiltroProdutos(k.c);
        SCOPED_TRACE(k.mensagem.toStdString() + k.filtro.toStdString());
        EXPECT_EQ(f.F_Retorno, k.ok);
        EXPECT_EQ(f.mensagem, k.mensagem);
        EXPECT_EQ(f.F_sql_filtro, k.filtro);
    }
}

TEST_F(TelasEstoqueTest, ProductListShowsEveryProductOnceWithItsBalance)
{
    produto(1, "0001", "Parafuso 10mm", 1, "0", "789001");
    produto(2, "0002", "Porca 10mm", 11, "1");
    // Has the raw material flag "0" but a product type of 99, and its label is expected to be
    // empty, so the label shown follows the product type and not the flag.
    produto(3, "0003", "Arruela", 99, "0");
    const QDateTime d = QDateTime::currentDateTime();
    // Product 1 ends at 10 - 3 + 5.5 = 12.5. Product 3 gets no movement and must still be listed,
    // with a balance of 0.
    movimento(1, 10, 0, 2.5, d);
    movimento(1, 0, 3, 4, d);
    movimento(1, 5.5, 0, 2, d);
    movimento(2, 0, 4, 1, d);   // only exits: negative

    TFrm_Estoque_Produto f;
    EXPECT_EQ(f.getTitulo(), "Produtos");
    EXPECT_FALSE(f.Cat_Codigo->isChecked());
    EXPECT_FALSE(f.Cat_Tipo->isChecked());
    auto* ds = f.CDS_ListaProdutos;
    ASSERT_EQ(ds->recordCount(), 3);
    struct Linha {
        const char* codigo;
        double saldo;
        const char* tipo;
    };
    const Linha esperadas[] = {{"0001", 12.5, "Materia Prima"}, {"0002", -4, "Produto Acabado"}, {"0003", 0, ""}};
    for (int i = 0; i < 3; ++i) {
        ds->moveTo(i);
        EXPECT_EQ(ds->value("codigo").toString(), esperadas[i].codigo);
        EXPECT_DOUBLE_EQ(ds->value("saldo_fisico").toDouble(), esperadas[i].saldo);
        EXPECT_EQ(ds->value("f_tipo").toString(), QString::fromUtf8(esperadas[i].tipo));
    }

    // Code and name together: both must match.
    f.Cat_Codigo->setChecked(true);
    // "000" matches all three codes and "10mm" matches two names, so two products satisfy both.
    f.Edt_Codigo->setText("000");
    f.Cat_Nome->setChecked(true);
    f.Edt_Nome->setText("10mm");
    ASSERT_TRUE(f.Filtrar());
    EXPECT_EQ(ds->recordCount(), 2);
    // Both type boxes with the code criterion: raw materials and finished products whose code matches.
    f.Cat_Nome->setChecked(false);
    // The code text is still "000", so the type criterion alone brings the result down to 0002,
    // the one product stored with flag "1".
    f.Cat_Tipo->setChecked(true);
    f.CheckBox_PA->setChecked(true);
    ASSERT_TRUE(f.Filtrar());
    ASSERT_EQ(ds->recordCount(), 1);
    EXPECT_EQ(ds->value("codigo").toString(), "0002");
    // A wildcard typed by the user is a plain character.
    f.Cat_Tipo->setChecked(false);
    // Taken as a wildcard, "%" would match all three products; taken literally, it matches no
    // code.
    f.Edt_Codigo->setText("%");
    ASSERT_TRUE(f.Filtrar());
    EXPECT_EQ(ds->recordCount(), 0);
    // A refused criterion keeps the rows shown and tells why.
    f.Edt_Codigo->setText("0001");
    // Brings the list down to one row first, so the refusal that follows can be seen to keep that
    // row.
    ASSERT_TRUE(f.Filtrar());
    f.Cat_Tipo->setChecked(true);
    f.CheckBox_PA->setChecked(false);
    EXPECT_FALSE(f.Filtrar());
    EXPECT_EQ(dialogs.lastText(), "Marque ao menos um campo Tipo para filtrar");
    EXPECT_EQ(ds->recordCount(), 1);
    // "Atualizar" collapses the criteria and lists everything again.
    f.Btn_AtualizarClick();
    // With the panels collapsed, the text left in the code field no longer filters, and all three
    // products return.
    EXPECT_FALSE(f.Cat_Tipo->isChecked());
    EXPECT_EQ(ds->recordCount(), 3);
    f.onClose();
}

TEST_F(TelasEstoqueTest, ProductListPagesFollowTheCodeOrder)
{
    // Codes run against the ids: product 1 gets "0007" and product 7 gets "0001". Paging by id
    // would therefore give the reverse of the expected order.
    for (int i = 1; i <= 7; ++i)
        produto(i, QStringLiteral("%1").arg(8 - i, 4, 10, QLatin1Char('0')), QStringLiteral("P%1").arg(i));
    TFrm_Estoque_Produto f;
    // Set before the refresh, so that the first page is loaded with the new size. Seven products
    // then make pages of 3, 3 and 1.
    f.registrosPorPagina = 3;
    f.Btn_AtualizarClick();
    auto* ds = f.CDS_ListaProdutos;
    QStringList vistos;
    // Three pages are expected; the limit of five keeps the test from running forever if the next
    // button never became disabled.
    for (int pagina = 0; pagina < 5; ++pagina) {
        for (int i = 0; i < ds->recordCount(); ++i)
            vistos << ds->valueAt(i, "codigo").toString();
        if (!f.Btn_Proxima->isEnabled())
            break;
        f.Btn_ProximaClick();
    }
    // One comparison covers the order and also any row repeated or skipped between two pages.
    EXPECT_EQ(vistos, (QStringList{"0001", "0002", "0003", "0004", "0005", "0006", "0007"}));
    // Pages are counted from 0, so the third and last page is number 2.
    EXPECT_EQ(f.pagina, 2);
    EXPECT_FALSE(f.Btn_Proxima->isEnabled());
}
