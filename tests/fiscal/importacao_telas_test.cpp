// The relation dialog of the import: picking the own product of an item, the factor box and
// "Gravar" with its checks.
#include "telas_fixture.h"

#include "fiscal/forms/frm_cfop_correspondencia.h"
#include "fiscal/forms/frm_importacao_nfe.h"
#include "platform/ui/db_controls.h"
#include "stock/seletor_produto.h"

#include <QPushButton>

using namespace zel::fiscal;

namespace {

// Stands in for the product registration "Novo Produto" opens: the new product's row as the
// screen prefills it is kept in preenchido and cancelled; it answers devolver (0: not saved).
struct CadastroProdutoSimulado {
    QMap<QString, QVariant> preenchido;
    int devolver = 0;
    std::function<int(const std::function<void(zel::db::DataSet&)>&)> antigo =
        TfrmNotaFiscalRelacionamento::CadastroNovoProduto();
    CadastroProdutoSimulado()
    {
        TfrmNotaFiscalRelacionamento::CadastroNovoProduto() = [this](const std::function<void(zel::db::DataSet&)>& f) {
            zel::db::DataSet p;
            p.setSql(QStringLiteral("SELECT * FROM materia_prima WHERE 1 = 0"));
            p.open();
            p.append();
            f(p);
            preenchido.clear();
            for (const char* c : {"codigo", "nome", "descricao", "uni_medida", "PTR_NCM", "cod_cest"})
                preenchido[QLatin1String(c)] = p.value(QLatin1String(c));
            p.cancel();
            return devolver;
        };
    }
    ~CadastroProdutoSimulado() { TfrmNotaFiscalRelacionamento::CadastroNovoProduto() = antigo; }
};

} // namespace

TEST_F(TelasNotaTest, TheRelationDialogTiesEachItemToThePickedProduct)
{
    exec("UPDATE materia_prima SET uni_medida = 'UN'");
    TNFe n;
    auto& a = n.Det.Add();
    a.Prod.cProd = "FOR-9";
    a.Prod.xProd = "Arruela";
    a.Prod.uCom = "CX";
    a.Prod.qCom = 3;
    auto& lista = *DMPesquisaFiscal().cdsNfeItemImportar;
    PreencherItensImportar(n, 10, lista);

    TfrmNotaFiscalRelacionamento d(&lista, 10);
    EXPECT_EQ(d.windowTitle(), "Nota Fiscal - Relacionamento");
    EXPECT_EQ(d.grdItens->dataModel()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Cód. Prod. NF-e");
    d.btnGravar->click();
    EXPECT_EQ(dialogs.lastText(), "Favor selecionar o produto referente ao item: 1");
    EXPECT_NE(d.result(), QDialog::Accepted);

    auto antigo = estoque::seletor::SeletorInstalado();
    estoque::seletor::SeletorInstalado() = [](estoque::seletor::TipoSeletor, bool, const QString&) {
        TFiltro f;
        f.F_id = "2";
        f.F_retorno = true;
        return f;
    };
    d.btnSelecionarProduto->click();
    estoque::seletor::SeletorInstalado() = antigo;
    EXPECT_EQ(lista.value("CodigoProduto").toInt(), 2);
    EXPECT_EQ(lista.value("Nome").toString(), "Remédio");
    EXPECT_EQ(lista.value("Unidade").toString(), "UN");

    dialogs.clear();
    d.edtFatorConversao->setText("0");
    d.btnGravar->click();
    EXPECT_EQ(dialogs.lastText(), "Fator de conversão deverá ser selecionado no item: 1");
    dialogs.clear();
    d.edtFatorConversao->setText("12");
    d.btnGravar->click();
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(GetProdutoFornecedor("FOR-9", 10), 2);
    fotografar(d, "importacao_relacionamento", QSize(1100, 360));
}

TEST_F(TelasNotaTest, NewProductIsPrefilledFromTheItemAndTiedToIt)
{
    TNFe n;
    auto& a = n.Det.Add();
    a.Prod.cProd = "FOR-7";
    a.Prod.xProd = "Parafuso sextavado";
    a.Prod.uCom = "CX";
    a.Prod.NCM = "73181500";
    a.Prod.CEST = "1001500";
    a.Prod.qCom = 2;
    auto& lista = *DMPesquisaFiscal().cdsNfeItemImportar;
    PreencherItensImportar(n, 10, lista);
    TfrmNotaFiscalRelacionamento d(&lista, 10);
    EXPECT_EQ(d.btnNovoProduto->text(), "Novo Produto");

    CadastroProdutoSimulado cadastro;
    // Cancelled: the item stays without a product.
    d.btnNovoProduto->click();
    const auto preenchido = [&](const char* c) { return cadastro.preenchido.value(QLatin1String(c)).toString(); };
    EXPECT_EQ(preenchido("codigo"), "FOR-7");
    EXPECT_EQ(preenchido("nome"), "Parafuso sextavado");
    EXPECT_EQ(preenchido("descricao"), "Parafuso sextavado");
    EXPECT_EQ(preenchido("uni_medida"), "CX");
    EXPECT_EQ(preenchido("PTR_NCM"), "73181500");
    EXPECT_EQ(preenchido("cod_cest"), "1001500");
    EXPECT_TRUE(lista.value("CodigoProduto").isNull() || lista.value("CodigoProduto").toInt() == 0);

    // Saved as product 2: the item takes its id, code and name, and keeps the document's unit.
    cadastro.devolver = 2;
    d.btnNovoProduto->click();
    EXPECT_EQ(lista.value("CodigoProduto").toInt(), 2);
    EXPECT_EQ(lista.value("Nome").toString(), "Remédio");
    EXPECT_EQ(lista.value("Unidade").toString(), "CX");
}

// The supplier's code (cProd, up to 60) is proposed as the new product's own only when the product's
// code (11) holds it whole; a longer one is left empty, for the program to number, never cut.
TEST_F(TelasNotaTest, ANewProductTakesTheSuppliersCodeOnlyWhenItFitsWhole)
{
    const struct {
        QString cProd, codigo;
    } casos[] = {{"FOR-7", "FOR-7"}, {"12345678901", "12345678901"}, {"123456789012", ""}, {QString(60, u'X'), ""}};
    CadastroProdutoSimulado cadastro;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cProd.toStdString());
        TNFe n;
        auto& a = n.Det.Add();
        a.Prod.cProd = c.cProd;
        a.Prod.xProd = "Parafuso sextavado";
        a.Prod.uCom = "CX";
        auto& lista = *DMPesquisaFiscal().cdsNfeItemImportar;
        PreencherItensImportar(n, 10, lista);
        TfrmNotaFiscalRelacionamento d(&lista, 10);
        d.btnNovoProduto->click();
        EXPECT_EQ(cadastro.preenchido.value("codigo").toString().toStdString(), c.codigo.toStdString());
        EXPECT_EQ(cadastro.preenchido.value("nome").toString(), "Parafuso sextavado");
        EXPECT_EQ(lista.value("CProd").toString(), c.cProd);   // the tie keeps the supplier's code whole
    }
}

// A supplier's CFOP without a correspondence: the import's screen opens the correspondence
// registration on a new rule whose "CFOP De" is the supplier's; closed without saving it stores
// nothing, saved with a buyer's CFOP that is not registered it is refused and stores nothing,
// saved with a registered one it stores the rule the import then reads.
TEST_F(TelasNotaTest, TheImportOpensTheCorrespondenceRegistrationOnTheSuppliersCfop)
{
    const TelasImportacao t = TelasImportacaoPadrao(nullptr);
    ASSERT_TRUE(t.CadastrarCorrespondenciaCFOP);
    int para = 0;
    QString titulo;
    QVariant de;
    trocar(ExibirCadastroCorrespondenciaCFOP(), std::function<void(QDialog&)>([&](QDialog& d) {
               auto& f = dynamic_cast<TfrmManutencaoConfiguracaoCFOPCorrespondencia&>(d);
               titulo = f.windowTitle();
               de = f.DsPrincipal->value("PCC_CFO_DE_ID");
               if (para) {
                   f.DsPrincipal->setValue("PCC_CFO_ATE_ID", para);
                   try {
                       f.Salvar();
                   } catch (const zel::ui::SilentAbort&) {
                   }
               }
           }));
    const struct {
        int para, guardado;
        const char* aviso;
    } casos[] = {
        {0, -1, ""},
        {1403, -1, "O CFOP Para 1403 não está cadastrado. Cadastre-o em CFOP antes de usá-lo na correspondência. "
                   "Favor verificar."},
        {1102, 1102, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.para);
        para = c.para;
        dialogs.clear();
        t.CadastrarCorrespondenciaCFOP(5102);
        EXPECT_EQ(titulo, "Configuração de CFOP de Correspondência em Notas Fiscais de Entrada");
        EXPECT_EQ(de.toInt(), 5102);
        EXPECT_EQ(dialogs.lastText(), c.aviso);
        EXPECT_EQ(GetCFOPDePara(5102), c.guardado);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM PARAMETRO_CFOP_CORRESPONDENCIA").toInt(), c.guardado > 0 ? 1 : 0);
    }
}
