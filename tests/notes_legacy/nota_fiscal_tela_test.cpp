// The sales-note editor offscreen: a new note entered through its pickers, item events and save;
// the required-field refusal on close; a sent note opened read only; the field refusals.
#include "nota_fiscal_fixture.h"

#include "notes_legacy/forms/frame_parcelas_nf_20.h"
#include "notes_legacy/forms/frm_nf20_nota_fiscal.h"
#include "platform/ui/cadastro_dialogo.h"
#include "platform/ui/db_controls.h"

#include <QApplication>
#include <QDir>
#include <QFocusEvent>
#include <QLabel>
#include <QComboBox>
#include <QRadioButton>
#include <QPushButton>
#include <QTabWidget>

using zel::db::DataSet;
using zel::ui::BtnNo;
using zel::ui::BtnYes;

namespace {

// Drives the real form without a user: picker results are built by hand, fields are filled through
// focus events, and the answers to message boxes are queued in dialogs beforehand.
class NotaFiscalTelaTest : public NotaFiscalTest {
protected:
    void SetUp() override
    {
        NotaFiscalTest::SetUp();
        // With this off, NovoShowModal and EditarShowModal return to the test with the form still
        // usable. A modal loop would block before the first check.
        zel::ui::ExibirModal() = false;
        // Makes sure parameter row 1 exists. If it is already there, the update of id to itself
        // leaves it unchanged.
        exec("INSERT INTO parametros (id) VALUES (1) ON DUPLICATE KEY UPDATE id = id");
    }
    // sendEvent delivers the event before it returns, so the field's handlers have run by the next
    // line and the event can live on the stack. It needs no visible or active window.
    static void foco(QWidget* w, QEvent::Type tipo)
    {
        QFocusEvent e(tipo);
        QApplication::sendEvent(w, &e);
    }
    // The order matters: entering a field may calculate a value into it, so the text is set after
    // FocusIn, and FocusOut then makes the field take the text and run its exit checks.
    static void digitar(zel::ui::DBEdit* e, const QString& texto)
    {
        foco(e, QEvent::FocusIn);
        e->setText(texto);
        foco(e, QEvent::FocusOut);
    }
    // Does nothing unless the environment names a folder, so a normal run neither shows the window
    // nor writes files.
    static void fotografar(QWidget& w, const QString& nome)
    {
        const QString dir = qEnvironmentVariable("ZELMORA_SCREENSHOT_DIR");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        w.show();
        // Lets the pending layout and paint events run before the window is grabbed.
        QApplication::processEvents();
        w.grab().save(dir + QLatin1Char('/') + nome + QStringLiteral(".png"));
    }
    // What the party picker would hand back, so that EscolherCliente can be called without opening
    // it.
    static TFiltro cliente94()
    {
        TFiltro r;
        r.F_retorno = true;
        r.F_id = "94";
        r.F_nome = "Parte 94";
        r.F_contribuinte = "Sim";
        return r;
    }
    // The operation picker's result. The PIS code is a parameter so that a test can ask for "03",
    // taxation by unit, which party 94 must be refused.
    static TFiltro_Operacao operacao(const char* id, const char* cstPis = "01")
    {
        TFiltro_Operacao r;
        r.F_retorno = true;
        r.F_id = id;
        r.F_descricao_op = "Venda";
        r.F_z_franca = "Não";
        r.F_cst_pis = cstPis;
        r.F_cst_cofins = "01";
        return r;
    }
};

} // namespace

TEST_F(NotaFiscalTelaTest, NewNoteThroughTheScreen)
{
    TFrm_Estoque_MP_NotaFiscal f;
    f.NovoShowModal();
    EXPECT_EQ(f.windowTitle(), "Saida");
    QStringList abas;
    for (int i = 0; i < f.PageControl->count(); ++i)
        abas << f.PageControl->tabText(i);
    EXPECT_EQ(abas, QStringList({"Nota", "Itens", "Fatura", "Transporte", "Observações"}));
    // isHidden() tells whether the control itself was hidden. isVisible() would be false for each
    // control here, as the form is not on screen.
    EXPECT_TRUE(f.Btn_Visualizar->isHidden());
    EXPECT_FALSE(f.Btn_NovoItem->isHidden());
    // The index is the button's position, not the freight code: position 3 holds code 9.
    EXPECT_TRUE(f.RB_Frete[3]->isChecked());   // "9 - sem frete"
    EXPECT_EQ(f.Frame_Parcelas->CB_Frequencia->currentText(), "Mensal");

    // "Salvar" before a party is chosen: refused, naming it, as closing does.
    dm().CDS_Movimentacao_MP->setValue("id_cliente_fornecedor", 0);
    f.Btn_Salvar->click();
    EXPECT_EQ(dialogs.lastText(), "Campos (Cliente/Fornecedor, ) devem estar preenchidos antes de salvar!");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM nf_movimentacao").toInt(), 0);

    // Closing with Yes before a party is chosen: refused, naming it.
    dialogs.answer(BtnYes);
    EXPECT_FALSE(f.close());
    EXPECT_EQ(dialogs.lastText(), "Campos (Cliente/Fornecedor, ) devem estar preenchidos antes de salvar!");
    EXPECT_EQ(dialogs.shown().back().caption, "Atenção");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM nf_movimentacao").toInt(), 0);

    // The party comes before the operation because the item's CFOP depends on the party's state.
    f.EscolherCliente(cliente94());
    EXPECT_EQ(f.Edt_Cliente->text(), "Parte 94");
    f.Btn_NovoItemClick();
    TFiltro p;
    p.F_retorno = true;
    p.F_id = QString::number(p1);
    p.F_nome = "Parafuso";
    p.f_ncm = "11110000";
    f.EscolherProduto(p);
    f.EscolherOperacao(operacao("901"));
    EXPECT_EQ(dm().CDS_Movimentacao_Itens->value("id_cfop").toInt(), 5102);   // party in the company's state
    digitar(f.EdtItem.value("quantidade"), "3");
    digitar(f.EdtItem.value("valor_unitario"), "10");
    EXPECT_DOUBLE_EQ(dm().CDS_Movimentacao_Itens->value("valor_merc_liq").toDouble(), 30);
    // Rate, base and value are visited in this order because each step uses the one before: 18% of
    // 30 gives 5.4. The note has no freight by the issuer, so no part of the base takes the
    // freight rate.
    digitar(f.EdtItem.value("alicota_icms"), "18");
    foco(f.EdtItem.value("base_calc_icms"), QEvent::FocusIn);   // 30, no reduction for this party
    EXPECT_DOUBLE_EQ(dm().CDS_Movimentacao_Itens->value("base_calc_icms").toDouble(), 30);
    foco(f.EdtItem.value("valor_icms"), QEvent::FocusIn);
    EXPECT_DOUBLE_EQ(dm().CDS_Movimentacao_Itens->value("valor_icms").toDouble(), 5.4);
    // Entering the ICMS value also fills the substitution base: 30 + 50% = 45.
    EXPECT_DOUBLE_EQ(dm().CDS_Movimentacao_Itens->value("base_calc_icms_st").toDouble(), 45);   // MVA 50% in XA
    f.Btn_GravarItemClick();
    EXPECT_EQ(dm().CDS_Movimentacao_Itens->value("cst_ipi").toString(), "50");
    f.Btn_FinalizarClick();
    EXPECT_DOUBLE_EQ(dm().CDS_Movimentacao_MP->value("valor_total_nota").toDouble(), 30);
    f.AcrescentarInformacao("Primeira");
    f.AcrescentarInformacao("Segunda");
    // The second text is joined to the first with " | " and does not replace it.
    EXPECT_EQ(dm().CDS_Movimentacao_MP->value("informacoes_complemateres").toString(), "Primeira | Segunda");

    f.PageControl->setCurrentWidget(f.Tab_Itens);
    fotografar(f, "nota_fiscal_itens");
    f.PageControl->setCurrentWidget(f.Tab_Nota);
    fotografar(f, "nota_fiscal_nota");
    f.PageControl->setCurrentWidget(f.Tab_Fatura);
    fotografar(f, "nota_fiscal_fatura");

    ASSERT_TRUE(f.Salvar()) << dialogs.lastText().toStdString();
    // The checks above found the table empty, so the highest id is the note just saved.
    const int id = scalar("SELECT MAX(id) FROM nf_movimentacao").toInt();
    EXPECT_EQ(scalar("SELECT id_cliente_fornecedor FROM nf_movimentacao WHERE id = :id", {{"id", id}}).toInt(), 94);
    // The test chose the operation only while entering the item, yet the header needs one to be
    // stored, so this checks that the screen carried it over.
    EXPECT_EQ(scalar("SELECT id_operacao FROM nf_movimentacao WHERE id = :id", {{"id", id}}).toInt(), 901);
    EXPECT_DOUBLE_EQ(scalar("SELECT valor_icms FROM nf_movimentacao_itens WHERE id_movimentacao = :id", {{"id", id}})
                         .toDouble(), 5.4);
    EXPECT_TRUE(f.close());
}

TEST_F(NotaFiscalTelaTest, ClosingWithNoDropsTheNote)
{
    TFrm_Estoque_MP_NotaFiscal f;
    f.NovoShowModal();
    f.EscolherCliente(cliente94());
    // Queued before close(), because the question is asked and answered inside that call.
    dialogs.answer(BtnNo);
    EXPECT_TRUE(f.close());
    EXPECT_EQ(dialogs.lastText(), "Você está no meio de uma inserção ou alteração de dados! \r\r"
                                  "Deseja salvar os registros antes de sair?");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM nf_movimentacao").toInt(), 0);
}

TEST_F(NotaFiscalTelaTest, SentNoteOpensReadOnly)
{
    // Written straight to the table with status '1' and no title linked to it. That is why the
    // invoice tab shows its label in place of the instalment frame further down.
    exec("INSERT INTO nf_movimentacao (numero, f_tipo, modelo, serie, id_operacao, id_cliente_fornecedor, data_emissao, "
         "data_saida, hora_saida, status, f_movimenta_financeiro, tipo_frete) VALUES (5, '1', '55', '1', 901, 94, "
         "'2025-01-10', '2025-01-10', '10:00:00', '1', 'N', 0)");
    const int id = scalar("SELECT MAX(id) FROM nf_movimentacao").toInt();
    exec("INSERT INTO nf_movimentacao_itens (id_produto, id_movimentacao, quantidade, valor_unitario, valor_total) "
         "VALUES (:p, :m, 2, 5, 10)", {{"p", p1}, {"m", id}});
    TFrm_Estoque_MP_NotaFiscal f;
    f.EditarShowModal(id);
    EXPECT_EQ(f.Edt_Cliente->text(), "Parte 94");
    EXPECT_TRUE(f.RB_Frete[0]->isChecked());
    EXPECT_EQ(f.Impostos.ctx.contribuinte, "Sim");   // the stored party's flags for the tax routines
    EXPECT_EQ(dm().CDS_Movimentacao_Itens->recordCount(), 1);
    EXPECT_FALSE(f.Tab_Nota->isEnabled());
    EXPECT_FALSE(f.Btn_Visualizar->isHidden());
    EXPECT_FALSE(f.Btn_EmitirLeitura->isHidden());
    EXPECT_TRUE(f.Btn_Salvar->isHidden());
    EXPECT_FALSE(f.Lbl_SemFatura->isHidden());
    EXPECT_TRUE(f.Frame_Parcelas->isHidden());
    f.Btn_EmitirLeitura->click();
    EXPECT_EQ(f.quem_chamou, "notanova");
    f.PageControl->setCurrentWidget(f.Tab_Fatura);
    fotografar(f, "nota_fiscal_enviada_fatura");
    EXPECT_TRUE(f.close());
    // Nothing was opened for editing, so the form closes without asking whether to save, and no
    // other message came up on the way.
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(NotaFiscalTelaTest, FieldRefusals)
{
    TFrm_Estoque_MP_NotaFiscal f;
    f.NovoShowModal();
    f.EscolherCliente(cliente94());
    f.Btn_NovoItemClick();
    f.EscolherOperacao(operacao("903", "03"));
    // The refusal belongs to leaving the field, not to choosing the operation, so the focus event
    // has to be sent.
    foco(f.EdtItem.value("id_operacao"), QEvent::FocusOut);
    EXPECT_EQ(dialogs.lastText(), "Tributação do PIS/COFINS por PAUTA, não deve ser aplicada ao cliente.");
    EXPECT_EQ(dialogs.shown().back().caption, "Consistência");
    digitar(f.EdtItem.value("valor_unitario"), "-2");
    EXPECT_EQ(dialogs.lastText(), "Valor unitário inválido.");
    // The note is still being inserted, so closing asks whether to save; No lets the form go
    // without storing it.
    dialogs.answer(BtnNo);
    EXPECT_TRUE(f.close());
}
