// Price tables through their screens: the header dialog's checks, a product's composition typed
// into the composition screen (the worked example), the last goods-received note, and the
// table's print read back from its PDF.
#include "cadastros_fixture.h"

#include "platform/report/documento.h"
#include "platform/ui/br_edits.h"
#include "registrations/forms/frm_categorias_tabela_preco.h"
#include "registrations/tabela_preco.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

class TabelaPrecoTest : public CadastrosTest {
protected:
    void SetUp() override
    {
        CadastrosTest::SetUp();
        TObj_DadosEmpresa& e = *Sistema_Global().PDadosEmpresa;
        e.p_modalidade = "0";   // normal regime, presumed profit
        e.p_pres_real = "1";
        e.p_despesas_variaveis = "10";
        e.p_despesas_fixas = "15";
        e.p_margem_lucro = "20";
        exec("INSERT INTO materia_prima (id, codigo, nome, uni_medida) VALUES "
             "(501, 'P-501', 'Parafuso sextavado', 'UN'), (502, 'P-502', 'Porca', 'CT'), (503, 'P-503', 'Arruela', 'UN')");
        TFrm_Categoria_TabelaPreco_MP::EscolherProduto() = [this](const QString&) {
            TFiltro r;
            r.F_retorno = produto > 0;
            r.F_id = QString::number(produto);
            r.F_nome = scalar("SELECT nome FROM materia_prima WHERE id = :id", {{"id", produto}}).toString();
            return r;
        };
    }
    void TearDown() override
    {
        TFrm_Categoria_TabelaPreco_MP::EscolherProduto() = nullptr;
        if (lista)
            lista->onClose();
        lista.reset();
        CadastrosTest::TearDown();
    }
    int tabela(const QString& nome)
    {
        exec("INSERT INTO tabela_preco (nome, descricao, data_inicio, data_fim) VALUES (:n, 'Preços do ano', "
             "'2026-01-01', '2026-12-31')",
             {{"n", nome}});
        return scalar("SELECT MAX(id) FROM tabela_preco").toInt();
    }
    TFrm_Categorias_TabelaPreco& abrirLista()
    {
        lista = std::make_unique<TFrm_Categorias_TabelaPreco>();
        return *lista;
    }
    TFrm_Categoria_TabelaPreco_MP& abrirComposicao()
    {
        abrirLista().Btn_Precos->click();
        TFrm_Categoria_TabelaPreco_MP* c = lista->composicao();
        EXPECT_NE(c, nullptr);
        return *c;
    }
    static void escolherTabela(TFrm_Categoria_TabelaPreco_MP& c, const QString& nome)
    {
        c.Cbx_Tabela->setCurrentIndex(c.Cbx_Tabela->findText(nome));
    }
    // Types into a box as the user does, then leaves it with Enter.
    static void digitar(QLineEdit* e, const QString& texto)
    {
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, texto);
        QTest::keyClick(e, Qt::Key_Return);
    }
    int produto = 0;
    // The window a picture's list sits in outlives the list, which TearDown closes first.
    std::unique_ptr<QWidget> janela;
    std::unique_ptr<TFrm_Categorias_TabelaPreco> lista;
};

zel::ui::CadastroDialogo* cabecalho(TFrm_Categorias_TabelaPreco& l)
{
    return qobject_cast<zel::ui::CadastroDialogo*>(l.dialogo());
}

} // namespace

// "Nome", "Data Inicio" and "Data Fim" are required, named in that order; a date typed only in
// part counts as missing. A complete header is stored and listed.
TEST_F(TabelaPrecoTest, HeaderDialogRequiresTheNameAndBothDates)
{
    TFrm_Categorias_TabelaPreco& l = abrirLista();
    EXPECT_EQ(l.getTitulo(), "Tabela de Preço");
    l.Btn_Novo->click();
    auto* d = qobject_cast<TFrm_Categorias_TabelaPreco_Update*>(l.dialogo());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), "Tabela Preço");
    auto* nome = d->findChild<QLineEdit*>("DBEdit_Nome");
    ASSERT_NE(nome, nullptr);
    const struct {
        const char* nome;
        const char* inicio;
        const char* fim;
        const char* faltam;
    } casos[] = {
        {"", "", "", "Nome, Data Inicio, Data Fim "},
        {"Varejo", "", "", "Data Inicio, Data Fim "},
        {"", "01/02/2026", "31/12/2026", "Nome, "},
        {"Varejo", "01/02/2026", "", "Data Fim "},
        {"Varejo", "01/02/20", "31/12/2026", "Data Inicio, "},
        {"Varejo", "31/02/2026", "31/12/2026", "Data Inicio, "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.faltam);
        dialogs.clear();
        nome->setText(c.nome);
        d->Edt_DataInicio->setText(c.inicio);
        d->Edt_DataFim->setText(c.fim);
        d->Btn_SalvarClick();
        EXPECT_EQ(dialogs.texts(), QStringList{camposMsg(QString::fromUtf8(c.faltam))});
        EXPECT_EQ(dialogs.shown().front().caption, "Atenção");
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM tabela_preco").toInt(), 0);

    dialogs.clear();
    nome->clear();
    QTest::keyClicks(nome, "Varejo");
    d->Edt_DataInicio->setDate(QDate(2026, 2, 1));
    d->Edt_DataFim->setDate(QDate(2026, 12, 31));
    d->Btn_SalvarClick();
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    EXPECT_EQ(scalar("SELECT CONCAT(nome, '|', data_inicio, '|', data_fim) FROM tabela_preco").toString(),
              "Varejo|2026-02-01|2026-12-31");
    ASSERT_EQ(l.dataSet()->recordCount(), 1);
    EXPECT_EQ(l.dataSet()->value("nome").toString(), "Varejo");

    // "Editar" shows the stored dates; a new end date is stored.
    l.Btn_Editar->click();
    EXPECT_EQ(d->Edt_DataInicio->text(), "01/02/2026");
    EXPECT_EQ(d->Edt_DataFim->text(), "31/12/2026");
    d->Edt_DataFim->setText("30/06/2026");
    d->Btn_SalvarClick();
    EXPECT_EQ(scalar("SELECT data_fim FROM tabela_preco").toDate(), QDate(2026, 6, 30));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM tabela_preco").toInt(), 1);
}

// The worked example typed into the screen: normal regime with presumed profit, the company's
// percentages 10, 15 and 20. Saved, it comes back as typed; under Simples the ICMS is a cost.
TEST_F(TabelaPrecoTest, WorkedCompositionThroughTheScreen)
{
    tabela("Varejo");
    tabela("Atacado");
    TFrm_Categoria_TabelaPreco_MP& c = abrirComposicao();
    EXPECT_EQ(c.windowTitle(), "Tabela de Preço");
    EXPECT_EQ(c.Cbx_Tabela->count(), 2);
    EXPECT_EQ(c.Cbx_Tabela->currentIndex(), -1);
    EXPECT_FALSE(c.Btn_BuscarUltimaNF->isEnabled());
    for (QLineEdit* e : c.entradas()) {
        EXPECT_EQ(e->text(), "0") << e->objectName().toStdString();
        EXPECT_FALSE(e->isEnabled()) << e->objectName().toStdString();
    }
    EXPECT_EQ(c.Edt_Sugestao->text(), "0");

    // A product without a table loads nothing; the table then loads its (empty) composition.
    produto = 501;
    c.Btn_Produto->click();
    EXPECT_EQ(c.Edt_Produto->text(), "Parafuso sextavado");
    EXPECT_FALSE(c.Edt_PrecoBruto->isEnabled());
    escolherTabela(c, "Varejo");
    EXPECT_TRUE(c.Edt_PrecoBruto->isEnabled());
    EXPECT_TRUE(c.Btn_BuscarUltimaNF->isEnabled());
    for (QLineEdit* e : c.entradas())
        EXPECT_EQ(e->text(), "0") << e->objectName().toStdString();

    const std::pair<QLineEdit*, const char*> entrada[] = {
        {c.Edt_PrecoBruto, "90"}, {c.Edt_Descontos, "5"},  {c.Edt_ICMS, "17"},   {c.Edt_Frete, "5"},
        {c.Edt_IPI, "10"},        {c.Edt_ICMS_Conhecimento, "1,5"},              {c.Edt_PIS, "1,65"},
        {c.Edt_COFINS, "7,6"},    {c.Edt_D_ICMS, "17"},    {c.Edt_D_PIS, "0"},   {c.Edt_D_COFINS, "5,6"},
        {c.Edt_D_IRPJ, "8"},      {c.Edt_D_Comissao, "1,5"}, {c.Edt_D_Despesas, "1,5"},
        {c.Edt_CustoFixo, "15"},  {c.Edt_PrecoVenda, "150"},
    };
    for (const auto& [e, t] : entrada)
        digitar(e, t);
    const std::pair<QLineEdit*, const char*> resultado[] = {
        {c.Edt_CustoProduto, "81,5"},       {c.Edt_TotalCustosVariaveis, "33,6"},
        {c.Edt_MargemContribuicao, "18,1"}, {c.Edt_MargemContribuicaoP, "12,07"},
        {c.Edt_Lucro, "-4,4"},              {c.Edt_LucroP, "-2,93"},
        {c.Edt_Markp, "0,84"},              {c.Edt_MarkpP, "84"},   // from the rounded factor
        {c.Edt_Sugestao, "148,18"},
    };
    for (const auto& [e, t] : resultado)
        EXPECT_EQ(e->text(), t) << e->objectName().toStdString();
    EXPECT_FALSE(c.Edt_Markp->isVisible());

    c.Btn_Salvar->click();
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', id_tabela_preco, c_preco_bruto, c_desconto, c_icms, c_frete, c_ipi, "
                     "c_icm_conecimento, valor_pis, valor_cofins, d_imcs, d_cofins, d_irjp, custo_fixo, preco_venda, "
                     "preco_compra) FROM tabela_preco_itens WHERE id_produto = 501")
                  .toString(),
              QString::number(scalar("SELECT id FROM tabela_preco WHERE nome = 'Varejo'").toInt()) +
                  "|90.00|5.00|17.00|5.00|10.00|1.50|1.65|7.60|17.00|5.60|8.00|15.00|150.00|81.50");
    EXPECT_TRUE(c.isVisible());   // the screen stays open

    // Saving again edits the same row.
    digitar(c.Edt_PrecoVenda, "160");
    c.Btn_Salvar->click();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM tabela_preco_itens").toInt(), 1);
    EXPECT_EQ(scalar("SELECT preco_venda FROM tabela_preco_itens").toDouble(), 160.0);

    // Shown again: it starts empty, and choosing the product and table brings the stored row back.
    c.Exibir();
    EXPECT_EQ(c.Edt_PrecoBruto->text(), "0");
    c.Btn_Produto->click();
    escolherTabela(c, "Varejo");
    EXPECT_EQ(c.Edt_ICMS_Conhecimento->text(), "1,5");
    EXPECT_EQ(c.Edt_D_COFINS->text(), "5,6");
    EXPECT_EQ(c.Edt_PrecoVenda->text(), "160");
    EXPECT_EQ(c.Edt_CustoProduto->text(), "81,5");
    // Another table has no composition for it: every box 0.
    escolherTabela(c, "Atacado");
    for (QLineEdit* e : c.entradas())
        EXPECT_EQ(e->text(), "0") << e->objectName().toStdString();

    // Simples: the ICMS paid is a cost and the freight document's ICMS is ignored.
    escolherTabela(c, "Varejo");
    Sistema_Global().PDadosEmpresa->p_modalidade = "1";
    c.Calcular();
    EXPECT_EQ(c.Edt_CustoProduto->text(), "117");
    // Real profit in the normal regime: the PIS and COFINS credits come off the cost too.
    Sistema_Global().PDadosEmpresa->p_modalidade = "0";
    Sistema_Global().PDadosEmpresa->p_pres_real = "2";
    c.Calcular();
    EXPECT_EQ(c.Edt_CustoProduto->text(), "72,25");
}

// The boxes take digits, the comma and the editing keys only; text that is no number counts as 0.
TEST_F(TabelaPrecoTest, BoxesAcceptOnlyDigitsAndTheComma)
{
    tabela("Varejo");
    TFrm_Categoria_TabelaPreco_MP& c = abrirComposicao();
    produto = 502;
    c.Btn_Produto->click();
    escolherTabela(c, "Varejo");
    digitar(c.Edt_PrecoBruto, "-1.2a5,5 x");
    EXPECT_EQ(c.Edt_PrecoBruto->text(), "125,5");
    EXPECT_EQ(c.Edt_CustoProduto->text(), "125,5");
    digitar(c.Edt_PrecoBruto, "1,2,3");
    EXPECT_EQ(c.Edt_CustoProduto->text(), "0");
    // A sale price of 0 leaves both margin percentages and the profit percentage at 0.
    EXPECT_EQ(c.Edt_MargemContribuicaoP->text(), "0");
    EXPECT_EQ(c.Edt_LucroP->text(), "0");
    EXPECT_EQ(c.Edt_MarkpP->text(), "0");
}

TEST_F(TabelaPrecoTest, SavingNeedsTheTableAndTheProduct)
{
    tabela("Varejo");
    TFrm_Categoria_TabelaPreco_MP& c = abrirComposicao();
    c.Btn_Salvar->click();
    EXPECT_EQ(dialogs.texts(), QStringList{camposMsg("Tabela Preço, Produto,")});
    dialogs.clear();
    escolherTabela(c, "Varejo");
    c.Btn_Salvar->click();
    EXPECT_EQ(dialogs.texts(), QStringList{camposMsg("Produto,")});
    dialogs.clear();
    c.Cbx_Tabela->setCurrentIndex(-1);
    produto = 503;
    c.Btn_Produto->click();
    c.Btn_Salvar->click();
    EXPECT_EQ(dialogs.texts(), QStringList{camposMsg("Tabela Preço, ")});
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM tabela_preco_itens").toInt(), 0);
}

// "Buscar Ultima NF" reads the product's item in its latest goods-received note (type 2), rounded
// to two places with halves to even; exit notes and notes without the product do not count, and
// the freight document's ICMS is left as typed. A product never received gives 0 in each box.
TEST_F(TabelaPrecoTest, LastGoodsReceivedNoteFillsTheCostParts)
{
    tabela("Varejo");
    auto nota = [&](int id, int tipo) {
        exec("INSERT INTO NOTA_FISCAL (NFE_ID, NFE_TPNF, NFE_STATUS) VALUES (:id, :t, 'F')", {{"id", id}, {"t", tipo}});
    };
    auto item = [&](int id, int nota, int prd, const char* vuncom, const char* vdesc, const char* icms) {
        exec("INSERT INTO NOTA_FISCAL_ITEM (NFI_ID, NFI_NFE_ID, NFI_PRD_ID, NFI_VUNCOM, NFI_VDESC, NFI_ICMS_VICMS, "
             "NFI_ICMS_VICMSST, NFI_IPI_VIPI, NFI_VOUTRO, NFI_PIS_VPIS, NFI_COFINS_VCOFINS, NFI_VFRETE) "
             "VALUES (:id, :n, :p, :u, :d, :i, 3.335, 4.5, 0.125, 1.65, 7.6, 12)",
             {{"id", id}, {"n", nota}, {"p", prd}, {"u", QString(vuncom)}, {"d", QString(vdesc)}, {"i", QString(icms)}});
    };
    nota(10, 2);
    item(100, 10, 501, "50", "1", "2");
    nota(12, 2);   // the latest received note holding the product
    item(120, 12, 501, "2.675", "1.005", "10.045");
    item(121, 12, 502, "9", "9", "9");
    nota(14, 2);   // received later, without the product
    item(140, 14, 502, "8", "8", "8");
    nota(15, 1);   // an exit note
    item(150, 15, 501, "99", "99", "99");

    TFrm_Categoria_TabelaPreco_MP& c = abrirComposicao();
    produto = 501;
    c.Btn_Produto->click();
    escolherTabela(c, "Varejo");
    digitar(c.Edt_ICMS_Conhecimento, "1,5");
    c.Btn_BuscarUltimaNF->click();
    const std::pair<QLineEdit*, const char*> esperado[] = {
        {c.Edt_PrecoBruto, "2,68"}, {c.Edt_Descontos, "1"},     {c.Edt_ICMS, "10,04"},
        {c.Edt_ICMS_ST, "3,34"},    {c.Edt_IPI, "4,5"},        {c.Edt_OutrosAcrescimos, "0,12"},
        {c.Edt_PIS, "1,65"},        {c.Edt_COFINS, "7,6"},     {c.Edt_Frete, "12"},
        {c.Edt_ICMS_Conhecimento, "1,5"},
    };
    for (const auto& [e, t] : esperado)
        EXPECT_EQ(e->text(), t) << e->objectName().toStdString();
    // 2,68 - 1 - 10,04 + 3,34 + 12 + 4,5 - 1,5 + 0,12: the cost is recalculated.
    EXPECT_EQ(c.Edt_CustoProduto->text(), "10,1");

    produto = 503;
    c.Btn_Produto->click();
    c.Btn_BuscarUltimaNF->click();
    for (QLineEdit* e : {c.Edt_PrecoBruto, c.Edt_Descontos, c.Edt_ICMS, c.Edt_Frete, c.Edt_PIS})
        EXPECT_EQ(e->text(), "0") << e->objectName().toStdString();
}

// "Relatório" prints the current table: the company, the table's name and each product's code,
// name, unit, cost and sale price, read back from the PDF.
TEST_F(TabelaPrecoTest, PrintOfTheCurrentTable)
{
    exec("UPDATE empresa SET nome = 'Metalúrgica Exemplo', cnpj = '12.345.678/0001-95', "
         "inscricao_estadual = '123456789' WHERE id = 1");
    tabela("Atacado");
    const int varejo = tabela("Varejo");
    exec("INSERT INTO tabela_preco_itens (id_tabela_preco, id_produto, preco_compra, preco_venda) VALUES "
         "(:t, 501, 81.5, 148.18), (:t, 502, 0.35, 1.2), (:t - 1, 503, 7, 9)",
         {{"t", varejo}});
    TFrm_Categorias_TabelaPreco& l = abrirLista();
    ASSERT_TRUE(l.dataSet()->locate("nome", "Varejo"));
    zel::report::Documento saiu;
    int vezes = 0;
    TFrm_Categorias_TabelaPreco::Saida() = [&](QWidget*, const zel::report::Documento& d) {
        saiu = d;
        ++vezes;
    };
    l.Btn_Relatorio->click();
    TFrm_Categorias_TabelaPreco::Saida() = nullptr;
    ASSERT_EQ(vezes, 1) << dialogs.lastText().toStdString();
    const QString pdf = dir->file("tabela_preco.pdf");
    zel::report::salvaPdf(saiu, pdf);
    if (const QByteArray destino = qgetenv("ZELMORA_TABELA_PRECO_PDF"); !destino.isEmpty())
        QFile::copy(pdf, QString::fromLocal8Bit(destino));
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    for (const char* t : {"Metalúrgica Exemplo", "CNPJ:12.345.678/0001-95 INS. EST. 123456789",
                          "Tabela de Preços", "Tabela: Varejo", "Preço Compra", "Preço Venda", "P-501",
                          "Parafuso sextavado", "81,50", "148,18", "P-502", "Porca", "CT", "0,35", "1,20",
                          "Produtos: 2", "Página 1 de 1"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
    EXPECT_FALSE(texto.contains("Arruela")) << "a product of another table";
    // Products in name order.
    EXPECT_LT(texto.indexOf("Parafuso"), texto.indexOf("Porca"));
}

// Pictures of the list, the header dialog and the composition screen for a person to look at
// (run with ZELMORA_SCREENSHOT_DIR set); skipped otherwise.
TEST_F(TabelaPrecoTest, Screenshots)
{
    const QString pasta = qEnvironmentVariable("ZELMORA_SCREENSHOT_DIR");
    if (pasta.isEmpty())
        GTEST_SKIP() << "ZELMORA_SCREENSHOT_DIR not set";
    QDir().mkpath(pasta);
    tabela("Varejo");
    tabela("Atacado");
    janela = std::make_unique<QWidget>();
    janela->resize(1100, 520);
    lista = std::make_unique<TFrm_Categorias_TabelaPreco>(janela.get());
    lista->resize(janela->size());
    janela->show();
    QApplication::processEvents();
    ASSERT_TRUE(janela->grab().save(pasta + "/tabela_preco_lista.png"));
    lista->Btn_Editar->click();
    QApplication::processEvents();
    ASSERT_TRUE(lista->dialogo()->grab().save(pasta + "/tabela_preco_cabecalho.png"));
    lista->dialogo()->hide();
    lista->dataSet()->cancel();
    lista->Btn_Precos->click();
    TFrm_Categoria_TabelaPreco_MP& c = *lista->composicao();
    produto = 501;
    c.Btn_Produto->click();
    escolherTabela(c, "Varejo");
    const std::pair<QLineEdit*, const char*> entrada[] = {{c.Edt_PrecoBruto, "90"}, {c.Edt_Descontos, "5"},
                                                           {c.Edt_ICMS, "17"},       {c.Edt_PrecoVenda, "150"},
                                                           {c.Edt_D_ICMS, "17"},     {c.Edt_CustoFixo, "15"}};
    for (const auto& [e, t] : entrada)
        digitar(e, t);
    c.show();
    QApplication::processEvents();
    ASSERT_TRUE(c.grab().save(pasta + "/tabela_preco_composicao.png"));
    c.hide();
}
