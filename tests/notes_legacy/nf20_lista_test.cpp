#include "nf20_fixture.h"

#include "notes_legacy/forms/frm_nf20_lista.h"
#include "platform/ui/cadastro_dialogo.h"
#include "platform/ui/checked_combo_box.h"
#include "platform/ui/db_controls.h"
#include "registrations/parties/forms/frm_filtro_clifor.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString kIndisponivel = QStringLiteral("Esta área do sistema ainda não está disponível.");
}

class NF20ListaTest : public NF20Test {
protected:
    void SetUp() override
    {
        NF20Test::SetUp();
        zel::ui::ExibirModal() = false;
        exec("INSERT INTO clientes_fornecedores_colaboradores (id, tipo_cadastro, nome) VALUES "
             "(81, 'fornecedor', 'Fornecedor Alfa'), (82, 'cliente', 'Cliente Beta'), (83, 'vendedor', 'Vera Vendas')");
        doc(101, "0", 81, 0, "2025-01-05", "0");
        doc(102, "1", 81, 83, "2025-01-20", "1");
        doc(103, "1", 82, 83, "2025-02-01", "3");
        doc(104, "0", 82, 0, "2025-02-10", "5");
        doc(105, "1", 82, 0, "2025-03-01", "2");
    }
    void TearDown() override
    {
        TFrm_Estoque_MP::acoes() = {};
        TFrm_Filtro_Base::Simulador() = nullptr;
        NF20Test::TearDown();
    }
    static void doc(int numero, const char* tipo, int cli, int vend, const char* data, const char* status)
    {
        exec("INSERT INTO nf_movimentacao (numero, f_tipo, ambiente, modelo, serie, id_operacao, id_cliente_fornecedor, "
             "id_vendedor, data_emissao, data_saida, hora_saida, status) VALUES (:n, :t, '2', '55', '1', 1, :c, :v, "
             ":d, :d, '10:00:00', :s)",
             {{"n", numero}, {"t", tipo}, {"c", cli}, {"v", vend ? QVariant(vend) : QVariant()}, {"d", data},
              {"s", status}});
    }
    // The numbers listed, in the list's order sorted for comparison.
    static QList<int> numeros()
    {
        QList<int> r;
        zel::db::DataSet* ds = DM_NF_20().CDS_Gerencia_Movimentacao;
        for (int i = 0; i < ds->recordCount(); ++i)
            r << ds->valueAt(i, "numero").toInt();
        std::sort(r.begin(), r.end());
        return r;
    }
    static void statusSo(TFrm_Estoque_MP& f, const QStringList& codigos)
    {
        for (int i = 0; i < f.Cbx_Status->checkCount(); ++i)
            f.Cbx_Status->setChecked(i, codigos.contains(f.Cbx_Status->checkData(i).toString()));
    }
};

// Opening shows every document with every status ticked and only "Status" and "Filtro" expanded;
// those two cannot be collapsed.
TEST_F(NF20ListaTest, OpensOnEveryDocument)
{
    TFrm_Estoque_MP f;
    EXPECT_EQ(f.getTitulo(), "Entradas e Saidas");
    EXPECT_EQ(numeros(), (QList<int>{101, 102, 103, 104, 105}));
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_EQ(f.Cbx_Status->checkedCount(), 5);
    EXPECT_TRUE(f.Pnl_Status->isChecked());
    EXPECT_FALSE(f.Pnl_Tipo->isChecked());
    f.Pnl_Status->setChecked(false);
    f.Pnl_Filtro->setChecked(false);
    EXPECT_TRUE(f.Pnl_Status->isChecked());
    EXPECT_TRUE(f.Pnl_Filtro->isChecked());

    zel::db::DataSet* ds = DM_NF_20().CDS_Gerencia_Movimentacao;
    ASSERT_TRUE(ds->locate("numero", 103));
    EXPECT_EQ(ds->value("f_tipo_nome").toString(), "Saida");
    EXPECT_EQ(ds->value("status_nome").toString(), "Cancelada");
    EXPECT_EQ(ds->value("nome_clifor").toString(), "Cliente Beta");
}

// Each panel's condition against the real list; panels combine with "and".
TEST_F(NF20ListaTest, FiltersRestrictTheList)
{
    struct Caso {
        const char* nome;
        std::function<void(TFrm_Estoque_MP&)> montar;
        QList<int> esperado;
    };
    const std::vector<Caso> casos = {
        {"status", [](TFrm_Estoque_MP& f) { statusSo(f, {"1", "3"}); }, {102, 103}},
        {"entrada", [](TFrm_Estoque_MP& f) { f.Pnl_Tipo->setChecked(true); f.Chk_Entrada->setChecked(true); }, {101, 104}},
        {"saida", [](TFrm_Estoque_MP& f) { f.Pnl_Tipo->setChecked(true); f.Chk_Saida->setChecked(true); }, {102, 103, 105}},
        {"numero", [](TFrm_Estoque_MP& f) { f.Pnl_Numero->setChecked(true); f.Edt_Numero->setText("104"); }, {104}},
        {"numero injection", [](TFrm_Estoque_MP& f) { f.Pnl_Numero->setChecked(true); f.Edt_Numero->setText("1\" or \"1\"=\"1"); }, {}},
        {"datas inclusive", [](TFrm_Estoque_MP& f) {
             f.Pnl_Data->setChecked(true);
             f.Edt_DataIni->setText("20/01/2025");
             f.Edt_DataFim->setText("10/02/2025");
         }, {102, 103, 104}},
        {"vendedor", [](TFrm_Estoque_MP& f) { f.Pnl_Vendedor->setChecked(true); f.VendedorId = 83; }, {102, 103}},
        {"vendedor e status", [](TFrm_Estoque_MP& f) {
             f.Pnl_Vendedor->setChecked(true);
             f.VendedorId = 83;
             statusSo(f, {"3"});
         }, {103}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TFrm_Estoque_MP f;
        c.montar(f);
        EXPECT_TRUE(f.FiltraLista());
        EXPECT_EQ(numeros(), c.esperado);
        EXPECT_TRUE(dialogs.texts().isEmpty());
    }
}

// Every refusal shows its message and leaves the list as it was.
TEST_F(NF20ListaTest, RefusalsKeepTheList)
{
    struct Caso {
        std::function<void(TFrm_Estoque_MP&)> montar;
        QString mensagem;
    };
    const std::vector<Caso> casos = {
        {[](TFrm_Estoque_MP& f) { f.Cbx_Status->checkAll(false); }, "Selecione ao menos um status"},
        {[](TFrm_Estoque_MP& f) { f.Pnl_CliFor->setChecked(true); }, "Selecione um Fornecedor/Cliente para filtrar"},
        {[](TFrm_Estoque_MP& f) { f.Pnl_Numero->setChecked(true); }, "Preencha o campo Número para filtrar"},
        {[](TFrm_Estoque_MP& f) {
             f.Pnl_Data->setChecked(true);
             f.Edt_DataIni->setText("31/02/2025");
             f.Edt_DataFim->setText("10/03/2025");
         }, "Data de emissão é invadida"},
        {[](TFrm_Estoque_MP& f) { f.Pnl_Data->setChecked(true); }, "Data de emissão é invadida"},
        {[](TFrm_Estoque_MP& f) { f.Pnl_Vendedor->setChecked(true); }, "Selecione uma Vendedor para filtrar"},
        {[](TFrm_Estoque_MP& f) { f.Pnl_Tipo->setChecked(true); }, "Marque ao menos um campo Tipo para filtrar"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        TFrm_Estoque_MP f;
        statusSo(f, {"0"});
        ASSERT_TRUE(f.FiltraLista());
        ASSERT_EQ(numeros(), QList<int>{101});
        dialogs.clear();
        c.montar(f);
        EXPECT_FALSE(f.FiltraLista());
        EXPECT_EQ(dialogs.texts(), QStringList{c.mensagem});
        EXPECT_EQ(numeros(), QList<int>{101});
        dialogs.clear();
    }
}

// The party chosen in the picker restricts both entry and exit documents when both types are
// ticked; the accepted filter is kept by the list statement.
TEST_F(NF20ListaTest, PartyFromPickerWithBothTypes)
{
    TFrm_Estoque_MP f;
    TFrm_Filtro_Base::Simulador() = [](TFrm_Filtro_Base& d) {
        d.Edt_Pesquisa->setText("Alfa");
        d.Btn_PesquisarClick();
        ASSERT_EQ(d.CDS_Filtro->recordCount(), 1);
        d.Btn_OkClick();
    };
    f.Pnl_CliFor->setChecked(true);
    f.Btn_CliFor->click();
    EXPECT_EQ(f.FornecedoresId, 81);
    EXPECT_EQ(f.Edt_CliFor->text(), "Fornecedor Alfa");
    f.Pnl_Tipo->setChecked(true);
    f.Chk_Entrada->setChecked(true);
    f.Chk_Saida->setChecked(true);
    f.Btn_Filtrar->click();
    EXPECT_EQ(numeros(), (QList<int>{101, 102}));
    EXPECT_TRUE(dialogs.texts().isEmpty());

    // Reloading resets the panels to the status filter alone.
    f.Btn_AtualizarClick();
    EXPECT_EQ(f.FornecedoresId, 0);
    EXPECT_TRUE(f.Edt_CliFor->text().isEmpty());
    EXPECT_FALSE(f.Pnl_CliFor->isChecked());
    EXPECT_EQ(numeros(), (QList<int>{101, 102, 103, 104, 105}));
}

// The buttons open the installed editors on the current row and reload the list afterwards;
// without an editor they say the area is not available.
TEST_F(NF20ListaTest, ButtonsOpenTheEditors)
{
    TFrm_Estoque_MP f;
    for (QPushButton* b : {f.Btn_NovaEntrada, f.Btn_NovaSaida, f.Btn_NovaNota, f.Btn_Editar, f.Btn_Enviar,
                           f.Btn_MultiNotas}) {
        dialogs.clear();
        DM_NF_20().CDS_Gerencia_Movimentacao->locate("numero", 101);
        b->click();
        EXPECT_EQ(dialogs.texts(), QStringList{kIndisponivel}) << b->text().toStdString();
    }
    dialogs.clear();

    QStringList chamadas;
    auto& a = TFrm_Estoque_MP::acoes();
    a.novaEntrada = [&](QWidget*) {
        chamadas << "novaEntrada";
        doc(106, "0", 81, 0, "2025-04-01", "0");
    };
    a.editarEntrada = [&](QWidget*, int id) { chamadas << QStringLiteral("entrada %1").arg(id); };
    a.editarSaida = [&](QWidget*, int id) { chamadas << QStringLiteral("saida %1").arg(id); };
    a.enviar = [&](QWidget*, int id) { chamadas << QStringLiteral("enviar %1").arg(id); };

    f.Btn_NovaEntrada->click();
    EXPECT_EQ(numeros(), (QList<int>{101, 102, 103, 104, 105, 106}));
    zel::db::DataSet* ds = DM_NF_20().CDS_Gerencia_Movimentacao;
    ASSERT_TRUE(ds->locate("numero", 104));
    const int id104 = ds->value("id").toInt();
    f.Btn_Editar->click();
    ASSERT_TRUE(ds->locate("numero", 105));
    const int id105 = ds->value("id").toInt();
    f.Btn_Editar->click();
    ASSERT_TRUE(ds->locate("numero", 102));
    const int id102 = ds->value("id").toInt();
    f.Btn_Enviar->click();
    EXPECT_EQ(chamadas, (QStringList{"novaEntrada", QStringLiteral("entrada %1").arg(id104),
                                     QStringLiteral("saida %1").arg(id105), QStringLiteral("enviar %1").arg(id102)}));
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(NF20ListaTest, Screenshot)
{
    const QString dir = qEnvironmentVariable("ZELMORA_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP();
    TFrm_Estoque_MP f;
    f.Pnl_Tipo->setChecked(true);
    f.Chk_Saida->setChecked(true);
    f.Pnl_Data->setChecked(true);
    f.resize(1000, 600);
    f.QWidget::show();
    QApplication::processEvents();
    QDir().mkpath(dir);
    f.grab().save(dir + "/nf20_lista.png");
}
