// The party listings (customers, suppliers, sellers with the parties of kind "todos") and the
// product listing, through their dialogs.
#include "listagem_fixture.h"
#include "registrations/parties/forms/frm_filtro_clifor.h"
#include "reports/listagens/forms/dialogos_cadastros.h"
#include "reports/listagens/listagem_cadastros.h"
#include "stock/seletor_produto.h"

#include <QGroupBox>
#include <QLineEdit>

using namespace relatorios::listagens;

class ListagemCadastrosTest : public ListagemTest {
protected:
    void SetUp() override
    {
        ListagemTest::SetUp();
        pessoa(1, "Zeta Distribuidora", "fornecedor", "11.111.111/0001-11");
        pessoa(2, "Alfa Insumos", "fornecedor", "22.222.222/0001-22");
        pessoa(3, "Mista Comércio", "todos", "33.333.333/0001-33");
        pessoa(4, "Cliente Beta", "cliente", "123.456.789-09");
        pessoa(5, "Vendedora Ana", "vendedor");
        // The function captures the fixture, so TearDown has to clear it before the fixture goes
        // away.
        relatorios::TfrmDialogoListagem::Saida() = [this](QWidget*, const zel::report::Documento& d) { saidas << d; };
    }
    void TearDown() override
    {
        relatorios::TfrmDialogoListagem::Saida() = nullptr;
        ListagemTest::TearDown();
    }
    // The names of a listing in printed order: the first row is the heading and is skipped, and
    // the name is the second column.
    static QStringList nomes(const QList<QStringList>& linhas)
    {
        QStringList n;
        for (const QStringList& l : linhas.mid(1))
            n << l.value(1);
        return n;
    }
    QList<zel::report::Documento> saidas;
};

TEST_F(ListagemCadastrosTest, EachKindListsItsPartiesAndThoseOfKindTodosByName)
{
    struct Caso {
        QString tipo, caption, grupo, titulo;
        QStringList nomes;
    };
    const std::vector<Caso> casos = {
        {"fornecedor", "Diálogo de Impressão - Fornecedor", "Fornecedor", "Relatório de Fornecedores",
         {"Alfa Insumos", "Mista Comércio", "Zeta Distribuidora"}},
        {"cliente", "Diálogo de Impressão - Cliente", "Cliente", "Relatório de Clientes", {"Cliente Beta", "Mista Comércio"}},
        {"vendedor", "Diálogo de Impressão - Vendedor", "Vendedor", "Relatório de Vendedores",
         {"Mista Comércio", "Vendedora Ana"}},
    };
    for (const Caso& k : casos) {
        relatorios::TfrmDialogoPessoa d;
        // The kind must be set before FormShow, which takes the window title and the group caption
        // from it.
        d.Tipo = k.tipo;
        d.FormShow();
        EXPECT_EQ(d.windowTitle(), k.caption);
        EXPECT_EQ(d.GroupBox4->title(), k.grupo);
        // Each round starts with an empty list, so the size check below proves that one click on
        // OK prints one document.
        saidas.clear();
        ASSERT_TRUE(d.btnOkClick());
        ASSERT_EQ(saidas.size(), 1);
        const auto linhas = linhasXlsx(saidas[0]);
        EXPECT_EQ(linhas.value(0), (QStringList{"Código", "Nome", "CNPJ/CPF", "I.E./R.G."}));
        EXPECT_EQ(nomes(linhas), k.nomes) << k.tipo.toStdString();
        const QString texto = textoPdf(saidas[0]);
        EXPECT_TRUE(texto.contains(k.titulo));
        // The printed count must agree with the rows listed, for example 3 for the suppliers.
        EXPECT_TRUE(texto.contains(QStringLiteral("Quantidade: %1").arg(k.nomes.size())));
    }
}

TEST_F(ListagemCadastrosTest, AChosenPartyLimitsTheListingToItselfWhenOfTheKind)
{
    relatorios::TfrmDialogoPessoa d;
    d.Tipo = QStringLiteral("cliente");
    d.FormShow();
    // Stands in for the user in the party picker: types a name, searches and confirms. It must be
    // installed before the click that opens the picker and removed after it, because it is shared
    // by all pickers.
    TFrm_Filtro_Base::Simulador() = [](TFrm_Filtro_Base& f) {
        f.Edt_Pesquisa->setText(QStringLiteral("Beta"));
        f.Btn_PesquisarClick();
        f.Btn_OkClick();
    };
    d.btnPesquisarClienteFornecedorClick();
    TFrm_Filtro_Base::Simulador() = nullptr;
    // The picker's choice fills both the code and the name, and the code then limits the listing
    // to that party.
    EXPECT_EQ(d.edtCodigoParticipante->text(), QStringLiteral("4"));
    EXPECT_EQ(d.edtNomeParticipante->text(), QStringLiteral("Cliente Beta"));
    ASSERT_TRUE(d.btnOkClick());
    const auto linhas = linhasXlsx(saidas.last());
    EXPECT_EQ(nomes(linhas), QStringList{"Cliente Beta"});
    EXPECT_EQ(linhas.value(1).value(2), QStringLiteral("123.456.789-09"));
    EXPECT_EQ(linhas.value(1).value(3), QStringLiteral("IE4"));

    // A supplier chosen for the customer listing is of another kind: nothing.
    EXPECT_TRUE(nomes(linhasXlsx(ImprimirPessoa(QStringLiteral("cliente"), QStringLiteral("1")))).isEmpty());
    // The code arrives as text and travels as the bound value "id", next to the SQL.
    EXPECT_EQ(FiltrarPessoa(QStringLiteral("cliente"), QStringLiteral("1")).parametros.value("id").toInt(), 1);
}

TEST_F(ListagemCadastrosTest, ProductListingListsEveryProductOrTheChosenOne)
{
    // The product with the lower id has the higher code and the later name, so Parafuso in the
    // first row shows that the listing is not in id order.
    produto(1, "0002", "Porca");
    produto(2, "0001", "Parafuso");
    relatorios::TfrmDialogoProduto d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Relatório de Produto"));
    ASSERT_TRUE(d.btnOkClick());
    auto linhas = linhasXlsx(saidas.last());
    EXPECT_EQ(linhas.value(0), (QStringList{"Código", "Nome", "Unidade", "Custo", "Venda", "NCM"}));
    ASSERT_EQ(linhas.size(), 3);
    EXPECT_EQ(linhas[1], (QStringList{"0001", "Parafuso", "UN", "2.5", "4.75", "73181500"}));
    EXPECT_TRUE(textoPdf(saidas.last()).contains(QStringLiteral("Quantidade: 2")));

    // Replaces the product picker with one that answers at once with product 1. The code travels
    // in F_descricao and the internal id in F_id.
    estoque::seletor::SeletorInstalado() = [](estoque::seletor::TipoSeletor, bool, const QString&) {
        TFiltro f;
        f.F_retorno = true;
        f.F_id = QStringLiteral("1");
        f.F_nome = QStringLiteral("Porca");
        f.F_descricao = QStringLiteral("0002");
        return f;
    };
    d.btnPesquisarClienteFornecedorClick();
    estoque::seletor::SeletorInstalado() = nullptr;
    // The field shows the product code "0002" and not the id "1" that came with it.
    EXPECT_EQ(d.edtCodigoProduto->text(), QStringLiteral("0002"));
    EXPECT_EQ(d.edtNomeProduto->text(), QStringLiteral("Porca"));
    ASSERT_TRUE(d.btnOkClick());
    linhas = linhasXlsx(saidas.last());
    // The heading and the chosen product; the other one is gone although the same dialog listed
    // both before.
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas[1].value(1), QStringLiteral("Porca"));
}

TEST_F(ListagemCadastrosTest, ALongListingNumbersItsPagesAndRepeatsTheColumnHeader)
{
    // The codes are padded to four digits, "0001" to "0120", so that sorting them as text gives
    // the same order as sorting by number.
    for (int i = 1; i <= 120; ++i)
        produto(i, QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("Produto %1").arg(i));
    // -1 asks for every product instead of a single id.
    const auto doc = ImprimirProduto(-1);
    ASSERT_EQ(doc.quantidadePaginas(), 3);
    const QString arquivo = dir->file(QStringLiteral("produtos.pdf"));
    zel::report::salvaPdf(doc, arquivo);
    for (int pagina = 1; pagina <= 3; ++pagina) {
        QProcess p;
        // The first and last page options are set to the same number, so each run returns the text
        // of one page and a match cannot come from its neighbour.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(pagina),
                                              QStringLiteral("-l"), QString::number(pagina), arquivo, QStringLiteral("-")});
        p.waitForFinished(30000);
        const QString texto = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_TRUE(texto.contains(QStringLiteral("%1/3").arg(pagina))) << pagina;
        EXPECT_TRUE(texto.contains(QStringLiteral("Unidade"))) << pagina;
        EXPECT_TRUE(texto.contains(QStringLiteral("Data/Hora: "))) << pagina;
    }
    EXPECT_EQ(linhasXlsx(doc).size(), 121);   // the heading once, then every product
}
