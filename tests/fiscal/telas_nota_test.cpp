// The invoice editor: "Gerar Financeiro" into the financial editors, the open-note guard of its
// item, reference and process actions, and the first item of a new note saving the note first.
#include "telas_fixture.h"

#include "financial/forms/frm_caixa_update_conta.h"
#include "fiscal/forms/frm_manutencao_nota_fiscal.h"
#include "fiscal/forms/frm_manutencao_nota_fiscal_item.h"
#include "platform/ui/br_edits.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/janela_na_tela.h"
#include "platform/text/texto.h"
#include "support/fotografia.h"
#include "support/idas_e_voltas.h"
#include "support/rotulos_cortados.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QLineEdit>
#include <QTabWidget>
#include <cmath>
#include <cstdio>

using zel::db::DataSet;

namespace {

const QString kNaoAberta =
    QStringLiteral("Somente Notas Fiscais com status \"Aberta\" poderão ser alteradas. Favor verificar.");
const QString kPergunta = QStringLiteral("Você está no meio de uma inserção ou alteração de dados! \r\r"
                                         "Deseja salvar os registros antes de sair?");
const QString kSalvarAntes =
    QStringLiteral("É necessário salvar a nota fiscal para após incluir o financeiro. Favor verificar.");

// The three ways out of the editor.
const std::pair<const char*, std::function<void(QDialog&)>> kSaidas[] = {
    {"Cancelar", [](QDialog& e) { e.findChild<QPushButton*>("btnCancelar")->click(); }},
    {"Esc", [](QDialog& e) { QTest::keyClick(&e, Qt::Key_Escape); }},
    {"fechar", [](QDialog& e) { e.close(); }},
};

} // namespace

// The grid dialog: one in cell 1-1, the rest of the total in cell 1-2.
void TelasNotaTest::gradeUmEORestante()
{
    trocar(TfrmManutencaoNotaFiscalItem::EditarGradeDialogo(),
           std::function<bool(int, double, DataSet*, DataSet*)>([](int, double total, DataSet*, DataSet* r) {
               while (!r->isEmpty()) {
                   r->first();
                   r->remove();
               }
               for (const auto& [coluna, quantidade] : {std::pair{1, 1.0}, std::pair{2, total - 1}}) {
                   r->append();
                   r->setValue("Linha", 1);
                   r->setValue("Coluna", coluna);
                   r->setValue("Quantidade", quantidade);
                   r->post();
               }
               return true;
           }));
}

TEST_F(TelasNotaTest, GerarFinanceiroOnAnUnsavedNoteOnlyWarns)
{
    notaCompleta();
    bool aberto = false;
    trocar(TfrmManutencaoNotaFiscal::ExibirFinanceiro(), std::function<void(QDialog&, bool)>([&](QDialog&, bool) { aberto = true; }));
    DataSet& n = *DMManutencaoFiscal().cdsNotaFiscal;
    n.close();
    n.setParam("NFE_ID", -1);
    n.open();
    n.append();
    TfrmManutencaoNotaFiscal editor;
    editor.FormShow();
    EXPECT_THROW(editor.GerarFinanceiro(), zel::ui::SilentAbort);
    EXPECT_EQ(dialogs.texts(),
              QStringList{"É necessário salvar a nota fiscal para após incluir o financeiro. Favor verificar."});
    EXPECT_FALSE(aberto);
}

TEST_F(TelasNotaTest, GerarFinanceiroOpensTheReceivableEditorOfAnExitNoteWithItsTotal)
{
    notaCompleta("A", 1);
    item(1, 1, 1, 1, {{"NFI_QCOM", 3}, {"NFI_VUNCOM", 50}, {"NFI_VPROD", 150}});
    struct Aberto {
        bool receber = false;
        QString total, parcela, historico, numero;
        int nota = 0, cliente = 0;
    } a;
    bool chamado = false;
    trocar(TfrmManutencaoNotaFiscal::ExibirFinanceiro(),
           std::function<void(QDialog&, bool)>([&](QDialog& d, bool receber) {
               chamado = true;
               auto& c = dynamic_cast<TFrm_Caixa_Update_Conta&>(d);
               a.receber = receber && c.tipo() == TipoConta::Receber;
               a.total = c.Edt_Total->text();
               a.parcela = c.Edt_ValorParcela->text();
               DataSet* h = DM_Caixa().CDS_Conta_PagarReceber;
               a.historico = h->value("historico").toString();
               a.numero = h->value("numero").toString();
               a.nota = h->value("CPR_NFE_ID").toInt();
               a.cliente = h->value("id_cli_for").toInt();
           }));
    editarNota(1);
    TfrmManutencaoNotaFiscal editor;
    editor.FormShow();
    editor.GerarFinanceiro();
    ASSERT_TRUE(chamado);
    EXPECT_TRUE(a.receber);
    EXPECT_EQ(a.total, "150,00");
    EXPECT_EQ(a.parcela, "150,00");
    EXPECT_EQ(a.historico, "Nota Fiscal de Saída: 000000123");
    EXPECT_EQ(a.numero, "000000123");
    EXPECT_EQ(a.nota, 1);
    EXPECT_EQ(a.cliente, 10);
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
}

TEST_F(TelasNotaTest, GerarFinanceiroOnAnEntryNoteOpensThePayableEditorAndRefusesASecondTime)
{
    notaCompleta("A", 0);
    bool receber = true;
    int chamadas = 0;
    trocar(TfrmManutencaoNotaFiscal::ExibirFinanceiro(), std::function<void(QDialog&, bool)>([&](QDialog& d, bool r) {
               ++chamadas;
               receber = r || dynamic_cast<TFrm_Caixa_Update_Conta&>(d).tipo() == TipoConta::Receber;
               EXPECT_EQ(DM_Caixa().CDS_Conta_PagarReceber->value("historico").toString(),
                         "Nota Fiscal de Entrada: 000000123");
           }));
    editarNota(1);
    TfrmManutencaoNotaFiscal editor;
    editor.FormShow();
    editor.GerarFinanceiro();
    EXPECT_EQ(chamadas, 1);
    EXPECT_FALSE(receber);
    // Once the note has an entry the instalments are redone in the financial screens.
    exec("INSERT INTO contas_pagar_receber (id, tipo, CPR_NFE_ID) VALUES (70, 'despesa', 1)");
    EXPECT_THROW(editor.GerarFinanceiro(), zel::ui::SilentAbort);
    EXPECT_EQ(dialogs.lastText(),
              "Para refazer as parcelas é necessário entrar na tela de contas a pagar/receber. Favor verificar.");
    EXPECT_EQ(chamadas, 1);
}

TEST_F(TelasNotaTest, ChangesOfANoteThatIsNotOpenAreRefused)
{
    notaCompleta("F", 1);
    item(1, 1, 1);
    exec("INSERT INTO NOTA_FISCAL_REFERENCIADA (NFR_ID, NFR_NFE_ID, NFR_TIPO) VALUES (5, 1, 'E')");
    int editores = 0;
    trocar(TfrmManutencaoNotaFiscal::ExibirEditor(), std::function<bool(QDialog&)>([&](QDialog&) { return ++editores, true; }));
    editarNota(1);
    TfrmManutencaoNotaFiscal editor;
    editor.FormShow();
    editor.CarregarItens();
    editor.CarregarReferencias();
    const std::pair<const char*, std::function<void()>> acoes[] = {
        {"novo item", [&] { editor.NovoItem(); }},
        {"excluir item", [&] { editor.ExcluirItem(); }},
        {"nova referência", [&] { editor.NovaReferencia(); }},
        {"excluir referência", [&] { editor.ExcluirReferencia(); }},
        {"novo processo", [&] { editor.NovoProcesso(); }},
        {"novo lacre", [&] { editor.NovoLacre(); }},
    };
    for (const auto& [nome, acao] : acoes) {
        SCOPED_TRACE(nome);
        dialogs.clear();
        acao();
        EXPECT_EQ(dialogs.texts(), QStringList{kNaoAberta});
    }
    EXPECT_EQ(editores, 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL_ITEM").toInt(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL_REFERENCIADA").toInt(), 1);
}

TEST_F(TelasNotaTest, DeletingAnItemAsksAndRemovesItWithItsBatches)
{
    notaCompleta();
    item(1, 1, 1);
    item(2, 1, 2);
    exec("INSERT INTO NOTA_FISCAL_LOTE (NFL_ID, NFL_NFI_ID, NFL_LOTE, NFL_QUANTIDADE) VALUES (1, 2, 'L1', 1)");
    editarNota(1);
    TfrmManutencaoNotaFiscal editor;
    editor.FormShow();
    editor.CarregarItens();
    DataSet* lista = TfrmManutencaoNotaFiscal::ListaItens();
    ASSERT_TRUE(lista->locate("NFI_ID", 2));
    dialogs.answer(zel::ui::BtnNo);
    editor.ExcluirItem();
    EXPECT_EQ(dialogs.shown().back().caption, "Excluir Registro");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL_ITEM").toInt(), 2);
    ASSERT_TRUE(lista->locate("NFI_ID", 2));
    editor.ExcluirItem();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL_ITEM").toInt(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL_LOTE").toInt(), 0);
    EXPECT_EQ(lista->recordCount(), 1);
}

TEST_F(TelasNotaTest, FirstItemOfANewNoteSavesTheNoteFirstAndARefusalOpensNoItemEditor)
{
    // No note yet: the new note takes the first key of the sequence.
    empresa();
    parametros();
    exec("UPDATE clientes_fornecedores_colaboradores SET PRT_INDICADO_IE = 1 WHERE id IN (10, 11)");
    int editores = 0;
    trocar(TfrmManutencaoNotaFiscal::ExibirEditor(), std::function<bool(QDialog&)>([&](QDialog& d) {
               ++editores;
               EXPECT_NE(dynamic_cast<TfrmManutencaoNotaFiscalItem*>(&d), nullptr);
               return false;
           }));
    DataSet& n = *DMManutencaoFiscal().cdsNotaFiscal;
    n.close();
    n.setParam("NFE_ID", -1);
    n.open();
    n.append();
    TfrmManutencaoNotaFiscal editor;
    editor.FormShow();
    // No participant: the save refuses and the item editor never opens.
    editor.NovoItem();
    EXPECT_EQ(editores, 0);
    EXPECT_FALSE(dialogs.shown().empty());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL").toInt(), 0);
    dialogs.clear();
    n.setValue("NFE_PRT_ID", 10);
    n.setValue("NOME", "Cliente SP");
    n.setValue("NFE_VENDEDOR_PRT_ID", 13);
    n.setValue("NFE_IDDEST", 1);
    editor.NovoItem();
    EXPECT_EQ(editores, 1) << dialogs.lastText().toStdString();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL").toInt(), 1);
    EXPECT_EQ(n.state(), DataSet::State::Edit);
}

// The clerk's "Novo Item" and "Editar Item" on the note editor: the item editor opened over the
// item, the item typed and saved with the editor's own "Salvar", each road walked three times so
// that the first ones prepare the session's statements; the round trips of the last save and the
// grid stored after it. Every save: its unit's start and its checked end (one each, two statements
// in one text), and one for each statement kept prepared. A new item: one call that locks the
// note, checks the number, reads the product's flags for the grid check, takes the key from its
// sequence and stores the grid rows under it; then the row. An edited item: the row, then one call
// that reads the product's flags and writes the grid by its rule: replaced when it or the quantity
// it adds up to changed, an unchanged grid left as stored, with what another clerk stored
// meanwhile, rows of a product that no longer has a grid deleted. A grid that does not hold the
// quantity by the flags the editor holds is asked before the save. No save opens a savepoint.
TEST_F(TelasNotaTest, AnItemSavedThroughTheEditorCostsOnlyItsOwnRoundTrips)
{
    notaCompleta();
    exec("INSERT INTO materia_prima (id, codigo, nome, controlar_lote, f_movimenta_estoque, PTR_UTILIZAR_GRADE, "
         "PTR_GRD_ID) VALUES (4, 'P4', 'Camiseta', 'N', 'S', 'S', 3)");
    editarNota(1);
    zel::db::Connection& c = zel::db::Connection::shared();
    // What the road types in the editor before "Salvar".
    std::function<void(TfrmManutencaoNotaFiscalItem&, DataSet&)> digitar;
    int salvar = -1, gravado = -1;   // of the last save: its round trips and its item
    gradeUmEORestante();
    trocar(TfrmManutencaoNotaFiscal::ExibirEditor(), std::function<bool(QDialog&)>([&](QDialog& d) {
               auto& e = dynamic_cast<TfrmManutencaoNotaFiscalItem&>(d);
               e.FormShow();
               digitar(e, *DMManutencaoFiscal().cdsNotaFiscalItem);
               salvar = zeltest::idasEVoltasDe(c, [&] { e.Salvar(); });
               gravado = DMManutencaoFiscal().cdsNotaFiscalItem->value("NFI_ID").toInt();
               return true;
           }));
    // A new item of the product, its grid flag and grid as the product's picker left them, and its
    // grid typed before the save or asked by it.
    const auto novo = [](int produto, const char* nome, const char* grade = "N", bool gradeAntes = false) {
        return [produto, nome, grade, gradeAntes](TfrmManutencaoNotaFiscalItem& e, DataSet& i) {
            const std::pair<const char*, QVariant> valores[] = {
                {"NFI_PRD_ID", produto}, {"NOME", nome},       {"NFI_NCM", "73181500"}, {"NFI_CFOP", 5102},
                {"NFI_UCOM", "UN"},      {"NFI_QCOM", 2},      {"NFI_VUNCOM", 10},      {"NFI_VPROD", 20},
                {"NFI_PIS_CST", "01"},   {"NFI_COFINS_CST", "01"}};
            for (const auto& [campo, valor] : valores)
                i.setValue(campo, valor);
            i.setValue("PTR_UTILIZAR_GRADE", grade);
            if (QByteArray(grade) == "S")
                i.setValue("PTR_GRD_ID", 3);
            if (gradeAntes)
                e.btnVisualizarGrade->click();
        };
    };
    const auto somar = [](const char* campo) {
        return [campo](TfrmManutencaoNotaFiscalItem&, DataSet& i) { i.setValue(campo, i.value(campo).toInt() + 1); };
    };
    const auto gradeGravada = [&](int item) {
        return scalar("SELECT COALESCE(GROUP_CONCAT(CONCAT(NIG_GRL_LINHA_ID, '-', NIG_GRL_COLUNA_ID, '-', "
                      "NIG_QUANTIDADE) ORDER BY NIG_GRL_LINHA_ID, NIG_GRL_COLUNA_ID SEPARATOR ' '), '') "
                      "FROM NOTA_FISCAL_ITEM_GRADE WHERE NIG_NFI_ID = :I",
                      {{"I", item}})
            .toString();
    };
    TfrmManutencaoNotaFiscal editor;
    editor.FormShow();
    // The item a road edits in its turn: the product's last one, or one more from the last each turn.
    const auto editar = [&](int produto, bool umPorUm = false) {
        return [&, produto, umPorUm](int vez) {
            const int item = scalar("SELECT NFI_ID FROM NOTA_FISCAL_ITEM WHERE NFI_PRD_ID = :P ORDER BY NFI_ID DESC "
                                    "LIMIT 1 OFFSET :V",
                                    {{"P", produto}, {"V", umPorUm ? vez : 0}})
                                 .toInt();
            ASSERT_TRUE(TfrmManutencaoNotaFiscal::ListaItens()->locate("NFI_ID", item));
            editor.EditarItem();
        };
    };
    const auto novoItem = [&](int) { editor.NovoItem(); };
    const struct {
        const char* caminho;
        std::function<void(int vez)> abrir;
        std::function<void(TfrmManutencaoNotaFiscalItem&, DataSet&)> digitar;
        int esperadas;
        std::string gradeGravada;
    } casos[] = {
        {"item novo", novoItem, novo(1, "Parafuso"), 4, ""},
        {"item alterado", editar(1), somar("NFI_QCOM"), 4, ""},
        {"item novo com grade", novoItem, novo(4, "Camiseta", "S", true), 4, "1-1-1 1-2-1"},
        // The grid typed in the dialog the save opens on the flags the editor holds, then the save.
        {"item novo, grade pedida ao salvar", novoItem, novo(4, "Camiseta", "S"), 4, "1-1-1 1-2-1"},
        // The product had no grid when picked: the save's unit finds it, stops before writing and is
        // rolled back; the dialog opens and the save goes again.
        {"item novo, grade achada ao salvar", novoItem, novo(4, "Camiseta"), 9, "1-1-1 1-2-1"},
        // The quantity grows by one each time: the dialog opens for the new total.
        {"grade alterada", editar(4), somar("NFI_QCOM"), 4, "1-1-1 1-2-4"},
        {"grade mantida", editar(4),
         [&](TfrmManutencaoNotaFiscalItem& e, DataSet& i) {
             // Another clerk moves one from cell 1-2 to 1-1 after this editor opened: that stays.
             exec("UPDATE NOTA_FISCAL_ITEM_GRADE SET NIG_QUANTIDADE = NIG_QUANTIDADE + "
                  "IF(NIG_GRL_COLUNA_ID = 1, 1, -1) WHERE NIG_NFI_ID = :I",
                  {{"I", i.value("NFI_ID")}});
             somar("NFI_VUNCOM")(e, i);
         },
         4, "1-1-4 1-2-1"},
        // Each turn an item whose rows were stored while its product had a grid.
        {"produto sem grade", editar(4, true),
         [&](TfrmManutencaoNotaFiscalItem& e, DataSet& i) {
             exec("UPDATE materia_prima SET PTR_UTILIZAR_GRADE = 'N' WHERE id = 4");
             somar("NFI_VUNCOM")(e, i);
         },
         4, ""},
        // The product took a grid after the editor opened the item: the save's unit finds it, stops
        // before writing and is rolled back; the dialog opens and the save goes again.
        {"item alterado, grade achada ao salvar",
         [&](int vez) {
             exec("UPDATE materia_prima SET PTR_UTILIZAR_GRADE = 'N', PTR_GRD_ID = NULL WHERE id = 1");
             editar(1, true)(vez);
         },
         [&](TfrmManutencaoNotaFiscalItem& e, DataSet& i) {
             exec("UPDATE materia_prima SET PTR_UTILIZAR_GRADE = 'S', PTR_GRD_ID = 3 WHERE id = 1");
             somar("NFI_VUNCOM")(e, i);
         },
         12, "1-1-1 1-2-1"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caminho);
        digitar = k.digitar;
        for (int vez = 0; vez < 3; ++vez) {
            salvar = -1;
            k.abrir(vez);
        }
        EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
        EXPECT_GE(salvar, 0);
        EXPECT_LE(salvar, k.esperadas);
        std::printf("idas e voltas, %s: %d\n", k.caminho, salvar);
        EXPECT_EQ(gradeGravada(gravado).toStdString(), k.gradeGravada);
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL_ITEM WHERE NFI_NFE_ID = 1").toInt(), 12);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL_ITEM WHERE NFI_NFE_ID = 1 AND NFI_QCOM = 5").toInt(), 2);
}

// The clerk's whole road on the note editor's "Produtos" page, through its own buttons: "Novo Item"
// (or "Editar Item" on the row selected) opens the item editor, the item is typed and its "Salvar"
// stores it, and the list and totals are shown again. Each road is walked three times, so that the
// first walks prepare the session's statements and fill what the editor keeps for its life; the
// last walk is counted whole: the save's four and nothing else, since the item opens from the
// list's row, the list takes the saved row back and the totals are its rows' sums. Afterwards the
// list and totals shown are what the server holds.
TEST_F(TelasNotaTest, TheItemRoadThroughTheEditorCostsTheSaveAlone)
{
    notaCompleta();
    exec("INSERT INTO materia_prima (id, codigo, nome, controlar_lote, f_movimenta_estoque, PTR_UTILIZAR_GRADE, "
         "PTR_GRD_ID) VALUES (4, 'P4', 'Camiseta', 'N', 'S', 'S', 3)");
    item(900, 1, 1, 1, {{"NFI_QCOM", 2}, {"NFI_VUNCOM", 10}, {"NFI_VPROD", 20}, {"NFI_ICMS_VBC", 20}, {"NFI_ICMS_VICMS", 3.6}});
    editarNota(1);
    zel::db::Connection& c = zel::db::Connection::shared();
    gradeUmEORestante();
    std::function<void(TfrmManutencaoNotaFiscalItem&, DataSet&)> digitar;
    trocar(TfrmManutencaoNotaFiscal::ExibirEditor(), std::function<bool(QDialog&)>([&](QDialog& d) {
               auto& e = dynamic_cast<TfrmManutencaoNotaFiscalItem&>(d);
               e.show();
               digitar(e, *DMManutencaoFiscal().cdsNotaFiscalItem);
               e.btnOk->click();
               e.hide();
               return e.result() == QDialog::Accepted;
           }));
    // A new item of the product as its picker leaves it; a grid is asked by the save.
    const auto novo = [](int produto, const char* codigo, const char* nome, bool grade = false) {
        return [=](TfrmManutencaoNotaFiscalItem& e, DataSet& i) {
            const std::pair<const char*, QVariant> valores[] = {
                {"NFI_PRD_ID", produto}, {"CODIGO", codigo},     {"NOME", nome},          {"NFI_NCM", "73181500"},
                {"NFI_CFOP", 5102},      {"NFI_UCOM", "UN"},     {"NFI_QCOM", 2},         {"NFI_VUNCOM", 10.25},
                {"NFI_VPROD", 20.5},     {"NFI_ICMS_VBC", 20.5}, {"NFI_ICMS_VICMS", 3.69}, {"NFI_PIS_CST", "01"},
                {"NFI_COFINS_CST", "01"}, {"PTR_UTILIZAR_GRADE", grade ? "S" : "N"}};
            for (const auto& [campo, valor] : valores)
                i.setValue(campo, valor);
            if (grade)
                i.setValue("PTR_GRD_ID", 3);
        };
    };
    const auto umAMais = [](TfrmManutencaoNotaFiscalItem&, DataSet& i) {
        i.setValue("NFI_QCOM", i.value("NFI_QCOM").toInt() + 1);
        i.setValue("NFI_VPROD", i.value("NFI_QCOM").toDouble() * i.value("NFI_VUNCOM").toDouble());
    };
    TfrmManutencaoNotaFiscal editor;
    editor.FormShow();
    editor.pgcNotaFiscal->setCurrentWidget(editor.tbsProdutos);
    DataSet* lista = TfrmManutencaoNotaFiscal::ListaItens();
    // The item of the product a road edits: its last one.
    const auto ultimo = [](int produto) {
        return scalar("SELECT MAX(NFI_ID) FROM NOTA_FISCAL_ITEM WHERE NFI_PRD_ID = :P", {{"P", produto}});
    };
    const struct {
        const char* caminho;
        QPushButton* botao;
        int produtoEditado;   // 0: a new item
        std::function<void(TfrmManutencaoNotaFiscalItem&, DataSet&)> digitar;
    } casos[] = {
        {"item novo", editor.btnNovoItem, 0, novo(1, "P1", "Parafuso")},
        {"item alterado", editor.btnEditarItem, 1, umAMais},
        {"item novo com grade", editor.btnNovoItem, 0, novo(4, "P4", "Camiseta", true)},
        {"grade alterada", editor.btnEditarItem, 4, umAMais},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caminho);
        digitar = k.digitar;
        int idas = -1;
        for (int vez = 0; vez < 3; ++vez) {
            if (k.produtoEditado > 0)
                ASSERT_TRUE(lista->locate("NFI_ID", ultimo(k.produtoEditado)));
            idas = zeltest::idasEVoltasDe(c, [&] { k.botao->click(); });
        }
        EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
        EXPECT_EQ(idas, 4);
        std::printf("idas e voltas do caminho, %s: %d\n", k.caminho, idas);
    }
    EXPECT_EQ(scalar("SELECT NFI_QCOM FROM NOTA_FISCAL_ITEM WHERE NFI_ID = :I", {{"I", ultimo(1)}}).toInt(), 5);
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(NIG_QUANTIDADE ORDER BY NIG_GRL_COLUNA_ID) FROM NOTA_FISCAL_ITEM_GRADE "
                     "WHERE NIG_NFI_ID = :I",
                     {{"I", ultimo(4)}})
                  .toString(),
              "1,4");

    // What the editor shows against what a fresh read gives: the rows, the totals (as the server
    // adds them up) and the note's calculated totals.
    const auto mostrado = [&] {
        QStringList linhas;
        for (int i = 0; i < lista->recordCount(); ++i) {
            QStringList l;
            for (const char* campo : {"NFI_ID", "NFI_NITEM", "PTR_ID", "PTR_CODIGO_INTERNO", "PTR_NOME", "UND_NOME",
                                      "NFI_QCOM", "NFI_VUNCOM", "NFI_VPROD", "NFI_ICMS_VICMS", "PTR_UTILIZAR_GRADE"})
                l << lista->valueAt(i, campo).toString();
            for (const QVariantList& g : TDMManutencaoFiscal::LinhasDaGradeLidas(lista->valueAt(i, "GRADE_LINHAS")))
                l << QStringLiteral("%1-%2-%3").arg(g[0].toInt()).arg(g[1].toInt()).arg(g[2].toDouble());
            linhas << l.join(" | ");
        }
        QStringList totais;
        for (QLabel* l : {editor.lblTotal, editor.lblBaseICMS, editor.lblICMS, editor.lblDesconto})
            totais << l->text();
        for (const char* c : {"cNFE_vNF", "cNFE_vProd", "cNFE_vICMS"})
            totais << DMManutencaoFiscal().cdsNotaFiscal->value(c).toString();
        return linhas << totais.join(" | ");
    };
    const QStringList antes = mostrado();
    ASSERT_EQ(lista->recordCount(), 7);
    EXPECT_EQ(antes.value(6).section(" | ", 0, 0), QString::number(ultimo(4).toInt()));
    editor.CarregarItens();
    const auto somas = DMManutencaoFiscal().GetTotalNFE(1);
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    for (auto [rotulo, soma] : {std::pair{editor.lblTotal, "VALOR_TOTAL"}, std::pair{editor.lblBaseICMS, "NFI_ICMS_VBC"},
                                std::pair{editor.lblICMS, "NFI_ICMS_VICMS"}, std::pair{editor.lblDesconto, "NFI_VDESC"}})
        rotulo->setText("R$ " + zel::texto::TextoNumero(somas->value(soma).toDouble(), 2, br));
    DMManutencaoFiscal().cdsNotaFiscalCalcFields(*DMManutencaoFiscal().cdsNotaFiscal);
    EXPECT_EQ(mostrado(), antes);
    EXPECT_NE(editor.lblTotal->text(), "R$ 0,00");
}

TEST_F(TelasNotaTest, EditorPagesLoadTheirListsForTheNote)
{
    notaCompleta();
    item(1, 1, 1, 1, {{"NFI_QCOM", 2}, {"NFI_VUNCOM", 25}, {"NFI_VPROD", 50}, {"NFI_ICMS_VBC", 50}, {"NFI_ICMS_VICMS", 9}});
    exec("INSERT INTO NOTA_FISCAL_PROCESSO (NFP_ID, NFP_NFE_ID, NFP_NPROC, NFP_INDPROC) VALUES (4, 1, '123/2026', 1)");
    editarNota(1);
    TfrmManutencaoNotaFiscal editor;
    editor.FormShow();
    fotografar(editor, "nota_cabecalho", {1040, 700});
    editor.pgcNotaFiscal->setCurrentWidget(editor.tbsProdutos);
    EXPECT_EQ(TfrmManutencaoNotaFiscal::ListaItens()->recordCount(), 1);
    EXPECT_EQ(editor.lblTotal->text(), "R$ 50,00");
    EXPECT_EQ(editor.lblICMS->text(), "R$ 9,00");
    EXPECT_FALSE(editor.cbxTipoOperacao->isEnabled());   // items present: the kind stays
    fotografar(editor, "nota_produtos", {1040, 700});
    editor.pgcNotaFiscal->setCurrentWidget(editor.tbsInformacoesAdicionais);
    EXPECT_EQ(DMManutencaoFiscal().cdsNotaFiscalProcesso->recordCount(), 1);
    editor.pgcNotaFiscal->setCurrentWidget(editor.tbsTransporte);
    fotografar(editor, "nota_transporte", {1040, 700});
    editor.pgcNotaFiscal->setCurrentWidget(editor.tbsTotais);
    fotografar(editor, "nota_totais", {1040, 700});
}

// Every caption of the editor, and every value it shows (the times of emission and exit), is whole
// on every page, at the size the editor opens with on a 1366 x 768 screen (its frame inside the
// area above a 40-pixel task bar).
TEST_F(TelasNotaTest, EveryCaptionOfTheEditorIsWholeOnTheSmallestOfficeScreen)
{
    const auto area = zel::ui::AreaDaTela();
    zel::ui::AreaDaTela() = [](const QWidget*) { return QRect(0, 0, 1366, 728); };
    notaCompleta();
    exec("UPDATE NOTA_FISCAL SET NFE_HEMI = '2026-03-10 14:35:01', NFE_DSAIENT = '2026-03-10', NFE_HSAIENT = '18:05:59' "
         "WHERE NFE_ID = 1");
    editarNota(1);
    TfrmManutencaoNotaFiscal editor;
    editor.FormShow();
    editor.show();
    fotografar(editor, "nota_cabecalho_1366", editor.size());
    const QStringList cortados = zeltest::RotulosCortadosEmCadaPagina(&editor);
    EXPECT_TRUE(cortados.isEmpty()) << editor.width() << "x" << editor.height() << "\n"
                                    << cortados.join(QLatin1Char('\n')).toStdString();
    zel::ui::AreaDaTela() = area;
}

// The emission's "Hora" shows the time of the note's emission date and time, and a time typed
// there changes the time alone; a time that is no time is refused and the box shows the stored one.
TEST_F(TelasNotaTest, TheEmissionTimeBoxShowsAndTakesTheTimeOfDay)
{
    notaCompleta();
    exec("UPDATE NOTA_FISCAL SET NFE_HEMI = '2026-03-10 14:35:01' WHERE NFE_ID = 1");
    DataSet& n = editarNota(1);
    TfrmManutencaoNotaFiscal editor;
    editor.FormShow();
    auto* hora = editor.findChild<zel::ui::DBEdit*>("edtHoraEmissao");
    ASSERT_NE(hora, nullptr);
    EXPECT_EQ(hora->text(), "14:35:01");
    const struct {
        const char* digitado;
        QDateTime guardado;
        const char* aviso;
    } casos[] = {
        {"09:15", QDateTime(QDate(2026, 3, 10), QTime(9, 15)), nullptr},
        {"23:59:58", QDateTime(QDate(2026, 3, 10), QTime(23, 59, 58)), nullptr},
        {"25:00", QDateTime(QDate(2026, 3, 10), QTime(23, 59, 58)), "Hora inválida, proceda a correção."},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.digitado);
        dialogs.clear();
        hora->setText(QString::fromUtf8(k.digitado));
        EXPECT_EQ(hora->updateRecord(), k.aviso == nullptr);
        EXPECT_EQ(n.value("NFE_HEMI").toDateTime(), k.guardado);
        EXPECT_EQ(dialogs.lastText(), k.aviso ? QString::fromUtf8(k.aviso) : QString());
    }
    EXPECT_EQ(hora->text(), "23:59:58") << "the refused text gives way to the stored time";
}

// Choosing a contingency in "Tipo de Emissão" fills the contingency's date and time with the
// moment: its "Hora" shows the time as the column keeps it (whole seconds), within its box, and
// the note stores the time shown.
TEST_F(TelasNotaTest, ChoosingAContingencyShowsItsTimeWholeAndStoresIt)
{
    const auto area = zel::ui::AreaDaTela();
    zel::ui::AreaDaTela() = [](const QWidget*) { return QRect(0, 0, 1366, 728); };
    notaCompleta();
    DataSet& n = editarNota(1);
    TfrmManutencaoNotaFiscal editor;
    editor.FormShow();
    editor.show();
    n.setValue("NFE_TPEMIS", 5);
    editor.SairTipoEmissao();
    auto* hora = editor.findChild<zel::ui::DBEdit*>("edtHoraContingencia");
    ASSERT_NE(hora, nullptr);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-2][0-9]:[0-5][0-9]:[0-5][0-9]$")).match(hora->text()).hasMatch())
        << hora->text().toStdString();
    const QStringList cortados = zeltest::RotulosCortadosEmCadaPagina(&editor);
    EXPECT_TRUE(cortados.isEmpty()) << cortados.join(QLatin1Char('\n')).toStdString();
    zeltest::Fotografar(editor, "nota_contingencia");
    const QString mostrada = hora->text();
    n.setValue("NFE_XJUST", "Servico da SEFAZ fora do ar para autorizacao");
    n.post();
    EXPECT_EQ(scalar("SELECT TIME_FORMAT(NFE_HCONT, '%H:%i:%s') FROM NOTA_FISCAL WHERE NFE_ID = 1").toString(), mostrada);
    zel::ui::AreaDaTela() = area;
}

namespace {

// A new exit note in the editor, with participant and seller, ready to be saved.
DataSet& notaNovaNoEditor(TfrmManutencaoNotaFiscal& editor)
{
    DataSet& n = *DMManutencaoFiscal().cdsNotaFiscal;
    n.close();
    n.setParam("NFE_ID", -1);
    n.open();
    n.append();
    editor.FormShow();
    n.setValue("NFE_PRT_ID", 10);
    n.setValue("NOME", "Cliente SP");
    n.setValue("NFE_VENDEDOR_PRT_ID", 13);
    n.setValue("NFE_IDDEST", 1);
    return n;
}

} // namespace

// A new note stored only to hold its items, then abandoned ("Cancelar", Esc or the close box):
// the editor asks first, and "Não" leaves nothing, not the note, its items or a number; three
// abandoned notes later, the note the user saves takes number 1, and "Cancelar" after "Salvar"
// keeps that note.
TEST_F(TelasNotaTest, AbandonedNewNoteLeavesNothingAndTakesNoNumber)
{
    empresa();
    parametros();
    exec("UPDATE PARAMETRO_NOTA_FISCAL SET PNF_NUMERO_MOD = '55', PNF_NUMERO_CODIGO_ATUAL = 0");
    exec("UPDATE clientes_fornecedores_colaboradores SET PRT_INDICADO_IE = 1 WHERE id IN (10, 11)");
    exec("UPDATE materia_prima SET uni_medida = 'UN', PTR_NCM = '73181500', PRT_VALOR_VENDA = 10 WHERE id = 1");
    // The item editor stores the item the user typed, as its "Salvar" does.
    trocar(TfrmManutencaoNotaFiscal::ExibirEditor(), std::function<bool(QDialog&)>([&](QDialog& d) {
               auto* item = dynamic_cast<TfrmManutencaoNotaFiscalItem*>(&d);
               EXPECT_NE(item, nullptr);
               DataSet& i = *DMManutencaoFiscal().cdsNotaFiscalItem;
               item->FormShow();
               for (auto [campo, valor] : std::initializer_list<std::pair<const char*, QVariant>>{
                        {"NFI_PRD_ID", 1}, {"NOME", "Parafuso"}, {"NFI_NCM", "73181500"}, {"NFI_CFOP", 5102},
                        {"NFI_UCOM", "UN"}, {"NFI_QCOM", 2}, {"NFI_VUNCOM", 10}, {"NFI_PIS_CST", "01"},
                        {"NFI_COFINS_CST", "01"}})
                   i.setValue(campo, valor);
               EXPECT_NO_THROW(item->Salvar()) << dialogs.lastText().toStdString();
               return true;
           }));
    auto novaNota = [&](TfrmManutencaoNotaFiscal& editor) {
        notaNovaNoEditor(editor);
        editor.NovoItem();
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL_ITEM").toInt(), 1);
        EXPECT_EQ(scalar("SELECT COALESCE(TRIM(NFE_NNF), '') FROM NOTA_FISCAL").toString(), "");
    };
    for (const auto& [nome, sair] : kSaidas) {
        SCOPED_TRACE(nome);
        TfrmManutencaoNotaFiscal editor;
        novaNota(editor);
        editor.show();
        // Asked first: "Cancelar" of the question keeps the editor and the note.
        dialogs.clear();
        dialogs.answer(zel::ui::BtnCancel);
        sair(editor);
        EXPECT_EQ(dialogs.texts(), QStringList{kPergunta});
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL_ITEM").toInt(), 1);
        // "Não" drops the note with what it made.
        dialogs.clear();
        dialogs.answer(zel::ui::BtnNo);
        sair(editor);
        EXPECT_EQ(dialogs.texts(), QStringList{kPergunta});
        EXPECT_FALSE(editor.isVisible());
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL").toInt(), 0);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL_ITEM").toInt(), 0);
        EXPECT_EQ(scalar("SELECT PNF_NUMERO_CODIGO_ATUAL FROM PARAMETRO_NOTA_FISCAL").toInt(), 0);
    }
    TfrmManutencaoNotaFiscal editor;
    novaNota(editor);
    ASSERT_TRUE(editor.Salvar(true)) << dialogs.lastText().toStdString();
    // Saved and nothing typed since: it closes without a word.
    dialogs.clear();
    editor.btnCancelar->click();
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    EXPECT_EQ(scalar("SELECT CONCAT(TRIM(NFE_NNF), '/', LENGTH(NFE_CHAVE)) FROM NOTA_FISCAL").toString(), "000000001/44");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL_ITEM").toInt(), 1);
}


// "Gerar Financeiro" makes an account that carries the note's number: on a new note stored only
// for its first item (no number yet) it is refused as on an unsaved note; once saved it carries
// the number; a number typed since the save is not the note's yet.
TEST_F(TelasNotaTest, GerarFinanceiroWaitsForTheNoteSavedWithItsNumber)
{
    empresa();
    parametros();
    exec("UPDATE PARAMETRO_NOTA_FISCAL SET PNF_NUMERO_MOD = '55', PNF_NUMERO_CODIGO_ATUAL = 0");
    exec("UPDATE clientes_fornecedores_colaboradores SET PRT_INDICADO_IE = 1 WHERE id IN (10, 11)");
    trocar(TfrmManutencaoNotaFiscal::ExibirEditor(), std::function<bool(QDialog&)>([](QDialog&) { return false; }));
    QStringList contas;
    trocar(TfrmManutencaoNotaFiscal::ExibirFinanceiro(), std::function<void(QDialog&, bool)>([&](QDialog&, bool) {
               DataSet* c = DM_Caixa().CDS_Conta_PagarReceber;
               contas << c->value("numero").toString() + " | " + c->value("historico").toString();
           }));
    TfrmManutencaoNotaFiscal editor;
    DataSet& n = notaNovaNoEditor(editor);
    editor.NovoItem();   // stores the note, without number, for its items
    ASSERT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL").toInt(), 1) << dialogs.lastText().toStdString();
    dialogs.clear();
    EXPECT_THROW(editor.GerarFinanceiro(), zel::ui::SilentAbort);
    EXPECT_EQ(dialogs.texts(), QStringList{kSalvarAntes});
    EXPECT_TRUE(contas.isEmpty());

    ASSERT_TRUE(editor.Salvar(true)) << dialogs.lastText().toStdString();
    editor.GerarFinanceiro();
    EXPECT_EQ(contas, QStringList{"000000001 | Nota Fiscal de Saída: 000000001"});

    dialogs.clear();
    n.setValue("NFE_NNF", "000000777");
    EXPECT_THROW(editor.GerarFinanceiro(), zel::ui::SilentAbort);
    EXPECT_EQ(dialogs.texts(), QStringList{kSalvarAntes});
    EXPECT_EQ(contas.size(), 1);
}

// Closing the editor of a stored note asks only when something was typed since it was shown:
// untouched, it closes; typed, "Cancelar" stays, "Não" drops the change and "Sim" saves it.
TEST_F(TelasNotaTest, ClosingAskedOnlyWhenSomethingWasTyped)
{
    notaCompleta();
    const struct {
        const char* nome;
        const char* digitado;
        int resposta;
        bool fechado;
        const char* subserie;
    } casos[] = {
        {"intocada", nullptr, 0, true, ""},
        {"cancelar", "7", zel::ui::BtnCancel, false, ""},
        {"não", "7", zel::ui::BtnNo, true, ""},
        {"sim", "7", zel::ui::BtnYes, true, "7"},
    };
    for (const auto& [nome, sair] : kSaidas)
        for (const auto& k : casos) {
            SCOPED_TRACE(std::string(nome) + " " + k.nome);
            exec("UPDATE NOTA_FISCAL SET NFE_SUBSERIE = NULL");
            editarNota(1);
            TfrmManutencaoNotaFiscal editor;
            editor.FormShow();
            editor.show();
            auto* subserie = editor.findChild<QLineEdit*>("edtSubserie");
            ASSERT_NE(subserie, nullptr);
            if (k.digitado)
                QTest::keyClicks(subserie, k.digitado);
            dialogs.clear();
            if (k.resposta)
                dialogs.answer(k.resposta);
            sair(editor);
            EXPECT_EQ(dialogs.texts().value(0), k.digitado ? kPergunta : QString());
            EXPECT_EQ(editor.isVisible(), !k.fechado);
            EXPECT_EQ(scalar("SELECT COALESCE(NFE_SUBSERIE, '') FROM NOTA_FISCAL").toString(), k.subserie);
        }
}

// A new note stored for its items that can no longer be discarded (issued meanwhile, say): the
// failure is shown and the editor closes all the same, leaving the note in the list.
TEST_F(TelasNotaTest, FailedDiscardIsShownAndTheEditorCloses)
{
    empresa();
    parametros();
    exec("UPDATE clientes_fornecedores_colaboradores SET PRT_INDICADO_IE = 1 WHERE id IN (10, 11)");
    trocar(TfrmManutencaoNotaFiscal::ExibirEditor(), std::function<bool(QDialog&)>([](QDialog&) { return false; }));
    TfrmManutencaoNotaFiscal editor;
    notaNovaNoEditor(editor);
    editor.NovoItem();
    ASSERT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL").toInt(), 1) << dialogs.lastText().toStdString();
    editor.show();
    exec("UPDATE NOTA_FISCAL SET NFE_STATUS = 'F'");
    dialogs.clear();
    dialogs.answer(zel::ui::BtnNo);
    QTest::keyClick(&editor, Qt::Key_Escape);
    ASSERT_EQ(dialogs.texts().size(), 2);
    EXPECT_EQ(dialogs.texts()[0], kPergunta);
    EXPECT_TRUE(dialogs.texts()[1].startsWith("Não foi possível descartar a Nota Fiscal. Motivo: "))
        << dialogs.texts()[1].toStdString();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL").toInt(), 1);
}

// The number box takes digits only: keys that are not digits do nothing, a pasted number is the
// digits it holds, and more than nine digits are refused. A slash and what follows it ("1234/1",
// the series or instalment) may be typed or pasted, and leaving the box keeps the number before
// it, so typing and pasting give the same number. The series box takes up to three digits, a
// full-width one as 0 to 9; a series that is not plainly digits ("2.0", "0x2") is refused when
// the box is left, with the message, and the box goes back to what it held (never 2, 0 or 20).
TEST_F(TelasNotaTest, NumberBoxTakesDigitsOnly)
{
    notaCompleta();
    editarNota(1);
    TfrmManutencaoNotaFiscal editor;
    editor.FormShow();
    auto* numero = editor.findChild<QLineEdit*>("edtNumero");
    auto* serie = editor.findChild<QLineEdit*>("edtSerie");
    ASSERT_NE(numero, nullptr);
    ASSERT_NE(serie, nullptr);
    // Each character as the keyboard sends it (a full-width digit too).
    const auto teclar = [](QLineEdit* caixa, const QString& texto) {
        QFocusEvent entrada(QEvent::FocusIn, Qt::OtherFocusReason);
        QApplication::sendEvent(caixa, &entrada);
        for (const QChar c : texto) {
            QKeyEvent tecla(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(caixa, &tecla);
        }
    };
    const auto sair = [](QLineEdit* caixa) {
        QFocusEvent saida(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(caixa, &saida);
        return caixa->text();
    };
    const struct {
        QLineEdit* caixa;
        const char* texto;
        const char* digitado;   // the box after typing it and leaving
        const char* colado;     // after pasting it and leaving
    } casos[] = {
        {numero, "1a2.3/4 -", "123", "123"},
        {numero, "000.000.042", "000000042", "000000042"},
        {numero, "+000000042", "000000042", "000000042"},
        {numero, "1234/1", "1234", "1234"},
        {numero, "1 234", "1234", "1234"},
        {numero, "1234567890", "123456789", ""},
        {numero, "12.345.678.901", "123456789", ""},
        {serie, "２", "2", "2"},
        {serie, " 02 ", "02", "02"},
        {serie, "2.0", "", ""},
        {serie, "12/1", "", ""},
        {serie, "3-A", "", ""},
        {serie, "0x2", "", ""},
        {serie, "1234", "123", "123"},
        {serie, "A1", "", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QString::fromUtf8(c.texto).toStdString());
        c.caixa->clear();
        teclar(c.caixa, QString::fromUtf8(c.texto));
        EXPECT_EQ(sair(c.caixa), QString::fromUtf8(c.digitado));
        c.caixa->clear();
        c.caixa->insert(QString::fromUtf8(c.texto));
        EXPECT_EQ(sair(c.caixa), QString::fromUtf8(c.colado));
    }
    // What the box shows is what the note holds.
    numero->clear();
    teclar(numero, "1234/1");
    EXPECT_EQ(numero->text(), "1234/1");
    sair(numero);
    EXPECT_EQ(DMManutencaoFiscal().cdsNotaFiscal->value("NFE_NNF").toString().trimmed(), "1234");
    serie->clear();
    teclar(serie, "7");
    EXPECT_EQ(sair(serie), "7");
    EXPECT_EQ(DMManutencaoFiscal().cdsNotaFiscal->value("NFE_SERIE").toString().trimmed(), "7");
    dialogs.clear();
    teclar(serie, "x2");
    EXPECT_EQ(serie->text(), "7x2");
    EXPECT_EQ(sair(serie), "7");
    EXPECT_EQ(dialogs.texts(), QStringList{"A série da Nota Fiscal deve ser um número de 0 a 999. Favor verificar."});
    EXPECT_EQ(DMManutencaoFiscal().cdsNotaFiscal->value("NFE_SERIE").toString().trimmed(), "7");
    // A key that is not a digit typed over the whole number, or a paste holding no digit, leaves
    // the number as it was.
    for (const char* nada : {"x", "./-", "/"}) {
        SCOPED_TRACE(nada);
        numero->setText("000000042");
        numero->selectAll();
        numero->insert(nada);
        EXPECT_EQ(numero->text(), "000000042");
    }
    numero->setText("000000042");
    numero->selectAll();
    QTest::keyClicks(numero, "x");
    EXPECT_EQ(numero->text(), "000000042");
}

// An amount typed with more places than kept is rounded once, half away from zero, on its digits
// as typed: "1,0049999999999999" is 1,00 (the double it reads as is 1.005, which a second
// rounding would take to 1,01), in an amount box of two places and in a column of two places
// alike; a half is still taken up, and a minus zero is no amount below zero.
TEST_F(TelasNotaTest, TypedAmountsAreRoundedOnceFromTheirText)
{
    zel::ui::NumberEdit caixa(2);
    zel::db::DataSet conta;
    conta.setSql(QStringLiteral("SELECT id, valor FROM conta WHERE id = -1"));
    conta.open();
    conta.insert();
    const struct {
        const char* digitado;
        double valor;
        const char* mostrado;
    } casos[] = {
        {"1,0049999999999999", 1.00, "1,00"}, {"1,005", 1.01, "1,01"},         {"2,675", 2.68, "2,68"},
        {"-0,004", 0.0, "0,00"},              {"999,995", 1000.0, "1.000,00"}, {"1.234,5649", 1234.56, "1.234,56"},
        {"0,125", 0.13, "0,13"},              {"7", 7.0, "7,00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        caixa.setText(QString::fromUtf8(c.digitado));
        EXPECT_EQ(caixa.value(), c.valor);
        emit caixa.editingFinished();
        EXPECT_EQ(caixa.text(), QString::fromUtf8(c.mostrado));
        conta.setValue("valor", QString::fromUtf8(c.digitado));
        EXPECT_EQ(conta.value("valor").toDouble(), c.valor);
        EXPECT_FALSE(std::signbit(conta.value("valor").toDouble()));
    }
    conta.cancel();
}
