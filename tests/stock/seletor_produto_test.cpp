// The product pickers: what each lists and what it hands back.
#include "stock/forms/frm_filtro_produto.h"
#include "stock/seletor_produto.h"
#include "telas_fixture.h"

#include <QLineEdit>

using estoque::seletor::TipoSeletor;

class SeletorTest : public TelasEstoqueTest {
protected:
    void SetUp() override
    {
        TelasEstoqueTest::SetUp();
        produto(1, "A100", "Chapa de aço", 1, "0", "789100");
        produto(2, "B200", "Mesa de aço", 11, "1");
        produto(3, "C_30", "Parafuso 50%", 5, "1", "789300");
        sql("UPDATE materia_prima SET PRT_VALOR_VENDA = 12.5, PTR_UTILIZAR_GRADE = 'S' WHERE id = 2");
    }
    void TearDown() override
    {
        TFrm_Filtro_Base::Simulador() = nullptr;
        TelasEstoqueTest::TearDown();
    }
    static QStringList codigos(const zel::db::DataSet& ds)
    {
        QStringList l;
        for (int i = 0; i < ds.recordCount(); ++i)
            l << ds.valueAt(i, "codigo").toString();
        return l;
    }
};

TEST_F(SeletorTest, SearchesMatchCodeBarCodeOrNameAndKeepToThePickersKind)
{
    zel::db::DataSet ds;
    struct Caso {
        TipoSeletor tipo;
        const char* texto;
        QStringList esperados;
    };
    const Caso casos[] = {
        {TipoSeletor::Produto, "aço", {"A100", "B200"}},
        {TipoSeletor::Produto, "7893", {"C_30"}},
        {TipoSeletor::Produto, "B2", {"B200"}},
        {TipoSeletor::Produto, "%", {"C_30"}},      // typed wildcards are plain characters
        {TipoSeletor::Produto, "_", {"C_30"}},
        {TipoSeletor::Produto, "\"", {}},
        {TipoSeletor::MateriaPrima, "aço", {"A100"}},
        {TipoSeletor::ProdutoAcabado, "aço", {"B200"}},
        {TipoSeletor::ProdutoAcabado, "Parafuso", {}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.texto);
        estoque::seletor::Pesquisar(ds, k.tipo, QString::fromUtf8(k.texto));
        EXPECT_EQ(codigos(ds), k.esperados);
    }
}

TEST_F(SeletorTest, PickersHandBackTheirFieldsOnlyWhenARowIsChosen)
{
    auto& f = Frm_Filtro_ProdutoPAMA();
    // Preselected product, confirmed.
    TFrm_Filtro_Base::Simulador() = [](TFrm_Filtro_Base& d) { d.Btn_OkClick(); };
    TFiltro r = f.ShowForm("2");
    EXPECT_TRUE(r.F_retorno);
    EXPECT_EQ(r.F_id, "2");
    EXPECT_EQ(r.F_nome, "Mesa de aço");
    EXPECT_EQ(r.F_descricao, "B200");
    EXPECT_DOUBLE_EQ(r.f_valor, 12.5);
    EXPECT_EQ(r.F_consumidor, "S");
    EXPECT_EQ(r.F_unidade, "UN");
    // An empty code lists nothing; cancelling returns nothing chosen.
    TFrm_Filtro_Base::Simulador() = [](TFrm_Filtro_Base& d) {
        EXPECT_EQ(d.CDS_Filtro->recordCount(), 0);
        d.Btn_CancelarClick();
    };
    r = f.ShowForm("");
    EXPECT_FALSE(r.F_retorno);
    EXPECT_TRUE(r.F_id.isEmpty());
    // A search, then "Cancelar": the row's texts come back with F_retorno false.
    TFrm_Filtro_Base::Simulador() = [](TFrm_Filtro_Base& d) {
        d.Btn_PesquisarClick();
        d.Edt_Pesquisa->setText("Chapa");
        d.Btn_PesquisarClick();
        d.Btn_CancelarClick();
    };
    dialogs.clear();
    r = f.ShowForm();
    EXPECT_EQ(dialogs.texts(), QStringList{"Digite um valor para pesquisar!"});
    EXPECT_FALSE(r.F_retorno);
    EXPECT_EQ(r.F_id, "1");
    // The finished-product picker preselected on a product of another type still returns it;
    // searched, it hands back the code as F_id.
    TFrm_Filtro_Base::Simulador() = [](TFrm_Filtro_Base& d) { d.Btn_OkClick(); };
    r = Frm_Filtro_PA().ShowForm("1");
    EXPECT_TRUE(r.F_retorno);
    EXPECT_EQ(r.F_id, "1");
    TFrm_Filtro_Base::Simulador() = [](TFrm_Filtro_Base& d) {
        d.Edt_Pesquisa->setText("Mesa");
        d.Btn_PesquisarClick();
        d.Btn_OkClick();
    };
    r = Frm_Filtro_PA().ShowForm();
    EXPECT_EQ(r.F_id, "B200");
    // The raw-material picker through the entry point other areas call.
    InstalarSeletoresProduto();
    TFrm_Filtro_Base::Simulador() = [](TFrm_Filtro_Base& d) {
        d.Edt_Pesquisa->setText("aço");
        d.Btn_PesquisarClick();
        EXPECT_EQ(d.CDS_Filtro->recordCount(), 1);
        d.Btn_OkClick();
    };
    r = estoque::seletor::EscolherMateriaPrima();
    EXPECT_TRUE(r.F_retorno);
    EXPECT_EQ(r.F_id, "1");
    EXPECT_EQ(r.f_codigo, "A100");
    estoque::seletor::SeletorInstalado() = nullptr;
}
