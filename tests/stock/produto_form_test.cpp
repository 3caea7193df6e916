// The product form: the code of a new product, code in use, required fields, the markup rule,
// and the opening stock entry of a new product.
#include "app/util_sequencias.h"
#include "stock/forms/frm_categorias_update_produtos.h"
#include "stock/produto_regras.h"
#include "telas_fixture.h"

#include <QComboBox>

namespace pr = estoque::produto;

TEST(RegraPreco, MarkupIsAMarginOnTheSalePriceAndMustStayBelowOneHundred)
{
    struct Caso {
        const char* custo;
        const char* markup;
        const char* mensagem;
        double venda;   // < 0: unchanged
    };
    const Caso casos[] = {
        {"60", "40", "", 100},
        {"60,00", "40,0000", "", 100},
        {"81,5", "45", "", 148.18181818181819},
        {"60", "0", "", -1},
        {"0", "40", "", -1},
        {"60", "100", "O Markup não poderá ser igual ou superior a 100%. Favor verificar.", -1},
        {"60", "150", "O Markup não poderá ser igual ou superior a 100%. Favor verificar.", -1},
        {"60", "-5", "O Markup não poderá ser menor que 0. Favor verificar.", -1},
        {"", "40", "", -1},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.custo) + " / " + k.markup);
        const auto r = pr::AoSairCustoOuMarkup(QString::fromUtf8(k.custo), QString::fromUtf8(k.markup));
        EXPECT_EQ(r.mensagem, QString::fromUtf8(k.mensagem));
        if (k.venda < 0)
            EXPECT_FALSE(r.valorVenda.has_value());
        else {
            ASSERT_TRUE(r.valorVenda.has_value());
            EXPECT_NEAR(*r.valorVenda, k.venda, 1e-9);
        }
    }
    EXPECT_EQ(pr::AoSairValorVenda("60", "80"), QString("25,00"));
    EXPECT_FALSE(pr::AoSairValorVenda("60", "0").has_value());
}

TEST(CamposProduto, EveryMissingFieldIsNamedInTheOrderOfTheChecks)
{
    pr::CamposProduto vazio;
    EXPECT_EQ(pr::CamposFaltando(vazio),
              "Nome, Unidade de Medida, NCM, Tipo Produto, Movimenta estoque, Tributação de Saída, ");
    pr::CamposProduto cheio{"", {}, "Parafuso", "UN", "73181500", 1, "S", "Venda"};
    EXPECT_EQ(pr::CamposFaltando(cheio), "");
    cheio.textoTributacaoSaida = "   ";
    EXPECT_EQ(pr::CamposFaltando(cheio), "Tributação de Saída, ");
}

class ProdutoFormTest : public TelasEstoqueTest {
protected:
    void SetUp() override
    {
        TelasEstoqueTest::SetUp();
        sql("INSERT INTO TRIBUTACAO (TRT_ID, TRT_DESCRICAO, TRT_TIPO, TRT_SITUACAO) VALUES (5, 'Venda normal', 'S', 'A')");
    }
    // Fills what the required checks read, as a user would.
    void preencher(TFrm_Categorias_Update_Produtos& f, const QString& codigo)
    {
        auto* ds = f.dados->CDS_Produtos;
        ds->setValue("codigo", codigo);
        ds->setValue("nome", "Parafuso sextavado");
        ds->setValue("uni_medida", "UN");
        ds->setValue("PTR_NCM", "73181500");
        ds->setValue("tipo_produto", 1);
        ds->setValue("PTR_TRT_ID_SAIDA", 5);
    }
};

TEST_F(ProdutoFormTest, NewProductWithoutCodeGetsTheNextSequenceCodeAndOneOpeningEntry)
{
    TUtil::AlterarSequence("GEN_CODIGO_PRODUTO", 41, true);
    TFrm_Categorias_Update_Produtos f;
    f.ShowNovo();
    EXPECT_EQ(f.Edt_SaldoFisico->text(), "0,0000");
    preencher(f, "");
    f.Btn_SalvarClick();
    ASSERT_EQ(dialogs.texts(), QStringList{"Produto gerado com o código: [000042]."});
    const int id = f.CodigoInserido;
    ASSERT_GT(id, 0);
    EXPECT_EQ(valor("SELECT codigo FROM materia_prima WHERE id = :p0", {id}).toString(), "000042");
    EXPECT_EQ(valor("SELECT f_materia_prima FROM materia_prima WHERE id = :p0", {id}).toString(), "0");
    EXPECT_EQ(valor("SELECT f_calc_ipi FROM materia_prima WHERE id = :p0", {id}).toString(), "N");
    EXPECT_EQ(valor("SELECT controlar_lote FROM materia_prima WHERE id = :p0", {id}).toString(), "N");
    // Exactly one opening movement, quantity 0 at 0, of the primary entry type.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM estoque_movimento WHERE id_produto = :p0", {id}).toInt(), 1);
    EXPECT_EQ(valor("SELECT id_tipo FROM estoque_movimento WHERE id_produto = :p0", {id}).toInt(), 1);
    EXPECT_EQ(valor("SELECT entrada_fisico FROM estoque_movimento WHERE id_produto = :p0", {id}).toDouble(), 0.0);

    // The next value's code is taken by a product typed by hand: it is skipped.
    produto(900, "000043", "Outro");
    dialogs.clear();
    f.ShowNovo();
    preencher(f, "  ");
    f.Btn_SalvarClick();
    EXPECT_EQ(dialogs.texts(), QStringList{"Produto gerado com o código: [000044]."});
    EXPECT_NE(f.CodigoInserido, id);
}

TEST_F(ProdutoFormTest, TypedCodeOfAnotherProductIsRefusedButEditingKeepsItsOwn)
{
    produto(7, "ABC", "Existente");
    TFrm_Categorias_Update_Produtos f;
    f.ShowNovo();
    preencher(f, "ABC");
    f.Btn_SalvarClick();
    EXPECT_EQ(dialogs.texts(), QStringList{"Codigo do produto já existe!"});
    EXPECT_EQ(valor("SELECT COUNT(*) FROM materia_prima").toInt(), 1);
    f.Btn_CancelarClick();

    dialogs.clear();
    sql("UPDATE materia_prima SET PTR_NCM = '1', PTR_TRT_ID_SAIDA = 5, f_movimenta_estoque = 'S' WHERE id = 7");
    f.ShowEditar(7, 12.5);
    EXPECT_EQ(f.Edt_SaldoFisico->text(), "12,5000");
    f.dados->CDS_Produtos->setValue("nome", "Existente alterado");
    f.Btn_SalvarClick();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.lastText().toStdString();
    EXPECT_EQ(valor("SELECT nome FROM materia_prima WHERE id = 7").toString(), "Existente alterado");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM estoque_movimento").toInt(), 0);
}

TEST_F(ProdutoFormTest, SavingAnEmptyProductNamesEveryMissingField)
{
    TFrm_Categorias_Update_Produtos f;
    f.ShowNovo();
    f.dados->CDS_Produtos->setValue("f_movimenta_estoque", QVariant());
    f.Btn_SalvarClick();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].caption, "Atenção");
    EXPECT_EQ(dialogs.lastText(), "Campos (Nome, Unidade de Medida, NCM, Tipo Produto, Movimenta estoque, "
                                  "Tributação de Saída, ) devem estar preenchidos antes de salvar!");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM materia_prima").toInt(), 0);
}

TEST_F(ProdutoFormTest, LeavingCostOrMarkupSetsTheSalePriceOrResetsABadMarkup)
{
    TFrm_Categorias_Update_Produtos f;
    f.ShowNovo();
    f.Edt_PrecoCusto->setText("60");
    f.Edt_Markup->setText("40");
    f.AoSairCustoMarkup();
    EXPECT_DOUBLE_EQ(f.dados->CDS_Produtos->value("PRT_VALOR_VENDA").toDouble(), 100.0);
    f.Edt_Markup->setText("100");
    EXPECT_THROW(f.AoSairCustoMarkup(), zel::ui::SilentAbort);
    EXPECT_EQ(dialogs.lastText(), "O Markup não poderá ser igual ou superior a 100%. Favor verificar.");
    EXPECT_EQ(f.Edt_Markup->text(), "0");
    EXPECT_DOUBLE_EQ(f.dados->CDS_Produtos->value("PRT_MARKUP").toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(f.dados->CDS_Produtos->value("PRT_VALOR_VENDA").toDouble(), 100.0);
    // The sale price over the cost gives the markup.
    f.Edt_ValorVenda->setText("80");
    f.Edt_PrecoCusto->setText("60");
    f.AoSairValorVenda();
    EXPECT_EQ(f.Edt_Markup->text(), "25,00");
    f.Btn_CancelarClick();
}

TEST_F(ProdutoFormTest, ChoosingAnNcmCopiesItsDefaultRulesAndAMissingOneAsZero)
{
    sql("INSERT INTO nf_ncm (id, codigo, NCM_TRT_ID_SAIDA, NCM_TRT_ID_ENTRADA, NCM_TCI_ID_SAIDA, NCM_TCI_ID_ENTRADA) "
        "VALUES (3, '73181500', 5, 6, 7, 8), (4, '48191000', NULL, NULL, NULL, NULL)");
    int escolhido = 3;
    TFrm_Categorias_Update_Produtos::EscolherNCM() = [&](QWidget*, const QString&) {
        TFrm_Categorias_Update_Produtos::EscolhaNCM e;
        e.escolhido = true;
        e.id = escolhido;
        e.codigo = escolhido == 3 ? "73181500" : "48191000";
        return e;
    };
    TFrm_Categorias_Update_Produtos f;
    f.ShowNovo();
    auto* ds = f.dados->CDS_Produtos;
    struct Caso {
        int ncm;
        int regras[4];
    };
    for (const Caso& k : {Caso{3, {5, 6, 7, 8}}, Caso{4, {0, 0, 0, 0}}}) {
        escolhido = k.ncm;
        f.Btn_NCMClick();
        EXPECT_EQ(ds->value("id_ncm").toInt(), k.ncm);
        EXPECT_EQ(f.Edt_NCM->text(), k.ncm == 3 ? "73181500" : "48191000");
        const char* campos[] = {"PTR_TRT_ID_SAIDA", "PTR_TRT_ID_ENTRADA", "PTR_TCI_ID_SAIDA", "PTR_TCI_ID_ENTRADA"};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(ds->value(campos[i]).toInt(), k.regras[i]) << campos[i];
    }
    TFrm_Categorias_Update_Produtos::EscolherNCM() = nullptr;
    f.Btn_CancelarClick();
}

// A choice in a look-up combo, as the user's pick makes it.
static void escolher(QComboBox* combo, const char* texto)
{
    const int i = combo->findText(QString::fromUtf8(texto));
    ASSERT_GE(i, 0) << texto;
    combo->setCurrentIndex(i);
    emit combo->activated(i);
}

// The tax rules picked in "Tributação" give the product the tax data the note items read: each
// direction's rule fills that direction's columns and CFOP; changing the exit rule to a service
// rule changes them again; a direction left without a rule keeps what it had.
TEST_F(ProdutoFormTest, PickedTaxRulesFillTheProductsOwnTaxData)
{
    sql("UPDATE TRIBUTACAO SET TRT_TIPO_TRIBUTACAO = 0, TRT_CFOP = 5102, TRT_CEST = '0100100', TRT_ICMS_ORIG = 0, "
        "TRT_ICMS_CST = '00', TRT_ICMS_MODBC = 3, TRT_ICMS_PICMS = 18, TRT_IPI_CST = '53', TRT_PIS_CST = '01', "
        "TRT_PIS_PPIS = 1.65, TRT_COFINS_CST = '01', TRT_COFINS_PCOFINS = 7.6 WHERE TRT_ID = 5");
    sql("INSERT INTO TRIBUTACAO (TRT_ID, TRT_DESCRICAO, TRT_TIPO, TRT_SITUACAO, TRT_TIPO_TRIBUTACAO, TRT_CFOP, "
        "TRT_ISSQN_VALIQ, TRT_ISSQN_CLISTSERV, TRT_PIS_CST, TRT_COFINS_CST) VALUES "
        "(6, 'Serviço', 'S', 'A', 1, 5933, 5, '1401', '01', '01'), "
        "(7, 'Compra para revenda', 'E', 'A', 0, 1102, NULL, NULL, '50', '50')");
    sql("UPDATE TRIBUTACAO SET TRT_ICMS_CST = '00', TRT_ICMS_PICMS = 12 WHERE TRT_ID = 7");
    TFrm_Categorias_Update_Produtos f;
    f.ShowNovo();
    preencher(f, "PF1");
    f.dados->CDS_Produtos->setValue("PTR_TRT_ID_SAIDA", QVariant());
    for (auto [combo, texto] : {std::pair{f.Cbx_TributacaoSaida, "Venda normal"},
                                std::pair{f.Cbx_TributacaoEntrada, "Compra para revenda"}}) {
        escolher(combo, texto);
    }
    f.Btn_SalvarClick();
    const int id = f.CodigoInserido;
    ASSERT_GT(id, 0);
    auto coluna = [&](const char* c) {
        return valor(QStringLiteral("SELECT %1 FROM materia_prima WHERE id = :p0").arg(QLatin1String(c)), {id});
    };
    struct Esperado {
        const char* coluna;
        QVariant valor;
    };
    const Esperado vendaECompra[] = {
        {"PTR_TIPO_TRIBUTACAO", 0}, {"PTR_CFOP_SAIDA", 5102},   {"PTR_S_ICMS_CST", "00"},  {"PTR_S_ICMS_PICMS", 18.0},
        {"PTR_S_ICMS_MODBC", 3},    {"PTR_S_IPI_CST", "53"},    {"PTR_S_PIS_PPIS", 1.65},  {"PTR_S_COFINS_PCOFINS", 7.6},
        {"cod_cest", "0100100"},    {"PTR_CFOP_ENTRADA", 1102}, {"PTR_E_ICMS_PICMS", 12.0}, {"PTR_E_PIS_CST", "50"},
    };
    for (const auto& e : vendaECompra) {
        SCOPED_TRACE(e.coluna);
        EXPECT_EQ(coluna(e.coluna).toString().trimmed(), e.valor.toString());
    }

    // The exit rule becomes the service rule; the entry rule is cleared with its "-".
    f.ShowEditar(id);
    escolher(f.Cbx_TributacaoSaida, "Serviço");
    f.Cbx_TributacaoEntrada->limpar();
    f.Btn_SalvarClick();
    const Esperado servico[] = {
        {"PTR_TIPO_TRIBUTACAO", 1}, {"PTR_CFOP_SAIDA", 5933},   {"PTR_S_ISSQN_CLISTSERV", "1401"},
        {"PTR_S_ISSQN_VALIQ", 5.0}, {"PTR_CFOP_ENTRADA", 1102}, {"PTR_E_ICMS_PICMS", 12.0},
    };
    for (const auto& e : servico) {
        SCOPED_TRACE(e.coluna);
        EXPECT_EQ(coluna(e.coluna).toString().trimmed(), e.valor.toString());
    }
    EXPECT_TRUE(coluna("PTR_S_ICMS_CST").isNull());
}
