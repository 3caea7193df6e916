// The item editor: its save checks in their order, the first save of a new item, and leaving a
// quantity or price running the tax engine on the item being edited.
#include "telas_fixture.h"

#include "fiscal/forms/frm_manutencao_nota_fiscal_item.h"
#include "platform/ui/db_controls.h"
#include "registrations/parties/forms/frm_filtro_clifor.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using zel::db::DataSet;

namespace {

// A new item of note 1 with what the required-field check asks.
DataSet& itemNovo()
{
    DataSet& i = *DMManutencaoFiscal().cdsNotaFiscalItem;
    i.close();
    i.setParam("NFI_ID", -1);
    i.open();
    i.append();
    i.setValue("NFI_PRD_ID", 1);
    i.setValue("NOME", "Parafuso");
    i.setValue("NFI_NCM", "73181500");
    i.setValue("NFI_CFOP", 5102);
    i.setValue("NFI_UCOM", "UN");
    i.setValue("NFI_QCOM", 2);
    i.setValue("NFI_VUNCOM", 10);
    i.setValue("NFI_PIS_CST", "01");
    i.setValue("NFI_COFINS_CST", "01");
    return i;
}

} // namespace

TEST_F(TelasNotaTest, ItemSaveChecksRefuseInTheirOrderAndKeepTheDialogOpen)
{
    struct Caso {
        const char* nome;
        QString status;
        int tipo, finalidade;
        std::function<void(DataSet&)> preparar;
        QString aviso;   // empty: saved
    };
    const QString naoAberta =
        QStringLiteral("Somente Notas Fiscais com status \"Aberta\" poderão ser alteradas. Favor verificar.");
    const Caso casos[] = {
        {"nota faturada, tudo errado", "F", 1, 1,
         [](DataSet& i) { i.setValue("NFI_PIS_CST", "01"); i.setValue("NFI_COFINS_CST", "02"); i.setValue("NFI_CFOP", 1102); },
         naoAberta},
        {"PIS e COFINS", "A", 1, 1, [](DataSet& i) { i.setValue("NFI_COFINS_CST", "02"); i.setValue("NFI_CFOP", 1102); },
         "O CST de PIS e CONFINS deverão ser o mesmo. Favor verificar."},
        {"saída com CFOP 1102", "A", 1, 1, [](DataSet& i) { i.setValue("NFI_CFOP", 1102); },
         "Nota Fiscal de Saída com CFOP de Entrada. Favor verificar."},
        {"entrada com CFOP 5102", "A", 0, 1, [](DataSet& i) { i.setValue("NFI_CFOP", 5102); },
         "Nota Fiscal de Entrada com CFOP de Saída. Favor verificar."},
        {"entrada com CFOP 4999", "A", 0, 1, [](DataSet& i) { i.setValue("NFI_CFOP", 4999); }, ""},
        {"saída com CFOP 5000", "A", 1, 1, [](DataSet& i) { i.setValue("NFI_CFOP", 5000); }, ""},
        {"quantidade zero", "A", 1, 1, [](DataSet& i) { i.setValue("NFI_QCOM", 0); },
         "A quantidade deverá ser maior que zero. Favor verificar."},
        {"complementar aceita zero", "A", 1, 2, [](DataSet& i) { i.setValue("NFI_QCOM", 0); }, ""},
        {"unidade sem fator", "A", 1, 1, [](DataSet& i) { i.setValue("NFI_UNIDADE_CONVERSAO", "CX"); i.setValue("NFI_FATOR_CONVERSAO", 0); },
         "Selecionando uma unidade de medida é necessário selecionar um fator de conversão maior que zero. Favor verificar."},
        {"fator sem unidade", "A", 1, 1, [](DataSet& i) { i.setValue("NFI_FATOR_CONVERSAO", 2); },
         "Selecionando um fator de conversão é necessário selecionar uma unidade de medida. Favor verificar."},
        {"sem unidade nem fator", "A", 1, 1, [](DataSet& i) { i.setValue("NFI_FATOR_CONVERSAO", 0); }, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        exec("DELETE FROM NOTA_FISCAL_ITEM");
        exec("DELETE FROM NOTA_FISCAL");
        exec("DELETE FROM empresa");
        exec("DELETE FROM PARAMETRO_NOTA_FISCAL");
        notaCompleta(c.status, c.tipo, c.finalidade);
        editarNota(1);
        DataSet& i = itemNovo();
        TfrmManutencaoNotaFiscalItem editor;
        editor.FormShow();
        // The opening may have copied the note's CFOP; the case sets its own after it.
        i.setValue("NFI_CFOP", 5102);
        c.preparar(i);
        dialogs.clear();
        if (c.aviso.isEmpty()) {
            EXPECT_NO_THROW(editor.Salvar());
            EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL_ITEM WHERE NFI_NFE_ID = 1").toInt(), 1);
        } else {
            EXPECT_THROW(editor.Salvar(), zel::ui::SilentAbort);
            EXPECT_EQ(dialogs.texts(), QStringList{c.aviso});
            EXPECT_TRUE(i.editing());
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL_ITEM").toInt(), 0);
        }
    }
}

// A new item's grid check runs on the product's flags read with the note's lock, inside the save's
// unit: a grid product whose grid does not hold the quantity opens the grid dialog outside that
// unit, before anything is written, and a cancelled dialog refuses the save with its message; a
// product without a grid empties the grid kept in memory and opens nothing.
TEST_F(TelasNotaTest, ANewItemsGridIsCheckedBeforeAnythingIsWritten)
{
    const struct {
        const char* caso;
        const char* grade;
        bool confirma;
        int itens, linhasDeGrade;
        QStringList avisos;
    } casos[] = {
        {"grade cancelada", "S", false, 0, 0, {QStringLiteral("A quantidade não está válida. Favor verificar.")}},
        {"grade preenchida", "S", true, 1, 1, {}},
        {"produto sem grade", "N", true, 1, 0, {}},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        exec("DELETE FROM NOTA_FISCAL_ITEM_GRADE");
        exec("DELETE FROM NOTA_FISCAL_ITEM");
        exec("DELETE FROM NOTA_FISCAL");
        exec("DELETE FROM empresa");
        exec("DELETE FROM PARAMETRO_NOTA_FISCAL");
        notaCompleta();
        exec(QString("UPDATE materia_prima SET PTR_UTILIZAR_GRADE = '%1', PTR_GRD_ID = 3 WHERE id = 1").arg(k.grade));
        editarNota(1);
        DataSet& i = itemNovo();
        TfrmManutencaoNotaFiscalItem editor;
        editor.FormShow();
        DataSet& grade = *DMManutencaoFiscal().cdsNotaFiscalItemGrade;
        if (std::string(k.grade) == "N") {   // a grid typed for the product chosen before
            grade.append();
            grade.setValue("Quantidade", 2);
            grade.post();
        }
        int dialogos = 0;
        trocar(TfrmManutencaoNotaFiscalItem::EditarGradeDialogo(),
               std::function<bool(int, double, DataSet*, DataSet*)>([&](int id, double total, DataSet*, DataSet* r) {
                   ++dialogos;
                   EXPECT_EQ(id, 3);
                   EXPECT_DOUBLE_EQ(total, 2);
                   EXPECT_FALSE(zel::db::Connection::shared().inTransaction());
                   if (k.confirma) {
                       r->append();
                       r->setValue("Linha", 1);
                       r->setValue("Coluna", 1);
                       r->setValue("Quantidade", 2);
                       r->post();
                   }
                   return k.confirma;
               }));
        dialogs.clear();
        if (k.avisos.isEmpty()) {
            EXPECT_NO_THROW(editor.Salvar());
        } else {
            EXPECT_THROW(editor.Salvar(), zel::ui::SilentAbort);
            EXPECT_TRUE(i.editing());
        }
        EXPECT_EQ(dialogs.texts(), k.avisos);
        EXPECT_EQ(dialogos, std::string(k.grade) == "S" ? 1 : 0);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL_ITEM").toInt(), k.itens);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL_ITEM_GRADE").toInt(), k.linhasDeGrade);
        if (std::string(k.grade) == "N")
            EXPECT_EQ(grade.recordCount(), 0);
    }
}

TEST_F(TelasNotaTest, NewItemIsLinkedToTheNoteWithFreightOutOfTheIPIBase)
{
    notaCompleta();
    editarNota(1);
    DataSet& i = itemNovo();
    i.setValue("NFI_IPI_FRETE", "S");
    TfrmManutencaoNotaFiscalItem editor;
    editor.FormShow();
    editor.Salvar();
    const QVariant id = scalar("SELECT NFI_ID FROM NOTA_FISCAL_ITEM WHERE NFI_NFE_ID = 1");
    ASSERT_TRUE(id.isValid());
    EXPECT_EQ(scalar("SELECT NFI_IPI_FRETE FROM NOTA_FISCAL_ITEM").toString(), "N");
    EXPECT_EQ(scalar("SELECT NFI_NITEM FROM NOTA_FISCAL_ITEM").toInt(), 1);
}

TEST_F(TelasNotaTest, LeavingQuantityOrPriceRecomputesTheProductValue)
{
    notaCompleta();
    editarNota(1);
    DataSet& i = itemNovo();
    TfrmManutencaoNotaFiscalItem editor;
    editor.FormShow();
    editor.edtQuantidadeComercial->setText("3");
    ASSERT_TRUE(editor.edtQuantidadeComercial->updateRecord());
    editor.SairDaColuna("NFI_QCOM");
    editor.edtValorUnitario->setText("12,50");
    // What leaving the edit does: its text reaches the field, then the engine runs.
    ASSERT_TRUE(editor.edtValorUnitario->updateRecord());
    editor.SairDaColuna("NFI_VUNCOM");
    EXPECT_DOUBLE_EQ(i.value("NFI_VPROD").toDouble(), 37.5);
    EXPECT_DOUBLE_EQ(i.value("NFI_QTRIB").toDouble(), 3);
    EXPECT_DOUBLE_EQ(i.value("NFI_VUNTRIB").toDouble(), 12.5);
    // The product value is typed only on a complementary note.
    EXPECT_TRUE(editor.edtValorProduto->isReadOnly());
}

// The total follows the quantity key by key while the box keeps the focus and the text as typed;
// a quantity half typed ("12,") leaves the last total standing.
TEST_F(TelasNotaTest, TheTotalFollowsTheQuantityAsItIsTyped)
{
    notaCompleta();
    editarNota(1);
    DataSet& i = itemNovo();   // 2 x 10,00
    TfrmManutencaoNotaFiscalItem editor;
    editor.FormShow();
    editor.show();
    QApplication::setActiveWindow(&editor);
    auto* total = editor.findChild<QLineEdit*>("edtValorTotal");
    ASSERT_NE(total, nullptr);
    zel::ui::DBEdit* quantidade = editor.edtQuantidadeComercial;
    quantidade->setFocus();
    quantidade->selectAll();
    const struct {
        const char* teclas;
        const char* digitado;
        const char* total;
    } passos[] = {{"1", "1", "10"}, {"2", "12", "120"}, {",", "12,", "120"}, {"5", "12,5", "125"}};
    for (const auto& p : passos) {
        SCOPED_TRACE(p.digitado);
        QTest::keyClicks(quantidade, QString::fromUtf8(p.teclas));
        EXPECT_EQ(quantidade->text(), QString::fromUtf8(p.digitado));
        EXPECT_EQ(total->text(), QString::fromUtf8(p.total));
        EXPECT_TRUE(quantidade->hasFocus());
    }
    EXPECT_DOUBLE_EQ(i.value("NFI_VPROD").toDouble(), 125);
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    fotografar(editor, "item_quantidade_digitada", editor.size());
}

TEST_F(TelasNotaTest, ChoosingAnICMSSituationOpensOnlyTheInputsItUses)
{
    notaCompleta();
    editarNota(1);
    DataSet& i = itemNovo();
    i.setValue("NFI_CRT", 3);
    i.setValue("NFI_TIPO_TRIBUTACAO", 0);
    TfrmManutencaoNotaFiscalItem editor;
    editor.FormShow();
    QWidget* aliquota = editor.ControleDaColuna("NFI_ICMS_PICMS");
    QWidget* st = editor.ControleDaColuna("NFI_ICMS_VBCST");
    ASSERT_TRUE(aliquota && st);
    i.setValue("NFI_ICMS_CST", "00");
    editor.SairDaColuna("NFI_ICMS_CST");
    EXPECT_TRUE(aliquota->isEnabled());
    EXPECT_FALSE(st->isEnabled());
    i.setValue("NFI_ICMS_CST", "40");
    editor.SairDaColuna("NFI_ICMS_CST");
    EXPECT_FALSE(aliquota->isEnabled());
    EXPECT_TRUE(editor.lkpTributacaoICMS->isVisible() || !editor.isVisible());
}

// A supplier's item whose ST base is the operation's value (code 6) shows it as stored.
TEST_F(TelasNotaTest, TheSTBaseOfTheOperationsValueIsShownAsStored)
{
    notaCompleta();
    editarNota(1);
    DataSet& i = itemNovo();
    i.setValue("NFI_ICMS_MODBCST", 6);
    TfrmManutencaoNotaFiscalItem editor;
    editor.FormShow();
    auto* modalidade = qobject_cast<QComboBox*>(editor.ControleDaColuna("NFI_ICMS_MODBCST"));
    ASSERT_NE(modalidade, nullptr);
    EXPECT_EQ(modalidade->currentText(), QStringLiteral("6 - Valor da Operação"));
    editor.resize(980, 640);
    editor.show(); // (showing opens the first page)
    editor.pgcManutencao->setCurrentIndex(1);
    fotografar(editor, "item_nota_modalidade_st_6");
}

// The "..." of the product and of the NCM through the real pickers: the product brings its sale
// price and its fiscal data without an error, and the NCM chosen in the picker lands in the item.
TEST_F(TelasNotaTest, ProductAndNcmPickersFillTheItem)
{
    notaCompleta();
    exec("UPDATE materia_prima SET PRT_VALOR_VENDA = 12.5, PTR_NCM = '73181500', uni_medida = 'UN', "
         "PTR_TIPO_TRIBUTACAO = 0, PTR_CFOP_SAIDA = 5102, PTR_S_ICMS_ORIG = 0, PTR_S_ICMS_CST = '00', "
         "PTR_S_ICMS_MODBC = 3, PTR_S_ICMS_PICMS = 18, PTR_S_PIS_CST = '01', PTR_S_COFINS_CST = '01' WHERE id = 1");
    exec("INSERT INTO nf_ncm (codigo, descricao) VALUES ('73181500', 'Parafusos'), ('84713012', 'Computadores portáteis')");
    trocar(TFrm_Filtro_Base::Simulador(), std::function<void(TFrm_Filtro_Base&)>([](TFrm_Filtro_Base& p) {
               p.Edt_Pesquisa->setText(p.windowTitle() == QLatin1String("NCM") ? "8471" : "Parafuso");
               p.Btn_PesquisarClick();
               p.Btn_OkClick();
           }));
    editarNota(1);
    DataSet& i = *DMManutencaoFiscal().cdsNotaFiscalItem;
    i.close();
    i.setParam("NFI_ID", -1);
    i.open();
    i.append();
    i.setValue("NFI_NFE_ID", 1);   // as the note editor's "Novo Item" appends it
    TfrmManutencaoNotaFiscalItem editor;
    editor.FormShow();
    dialogs.clear();
    editor.findChild<QPushButton*>("btnPesquisarProduto")->click();
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    EXPECT_EQ(i.value("NFI_PRD_ID").toInt(), 1);
    EXPECT_EQ(i.value("NOME").toString(), "Parafuso");
    EXPECT_DOUBLE_EQ(i.value("NFI_VUNCOM").toDouble(), 12.5);
    EXPECT_EQ(i.value("NFI_NCM").toString(), "73181500");
    EXPECT_EQ(i.value("NFI_CFOP").toInt(), 5102);
    EXPECT_EQ(i.value("NFI_ICMS_CST").toString().trimmed(), "00");
    EXPECT_DOUBLE_EQ(i.value("NFI_ICMS_PICMS").toDouble(), 18);
    editor.findChild<QPushButton*>("btnPesquisarNCM")->click();
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    EXPECT_EQ(i.value("NFI_NCM").toString(), "84713012");
    fotografar(editor, "item_produto_escolhido", {1200, 700});
}
