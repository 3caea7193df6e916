// The entry document's form offscreen against the real database: a new document typed through
// the screen and saved, a stored one opened editable or read-only by its status, the questions
// asked before saving and on closing with pending changes, and the documents list's openers.
#include "nf20_fixture.h"

#include "app/core/sistema_global.h"
#include "app/mainwindow/alvos.h"
#include "notes_legacy/forms/frame_parcelas_nf_20.h"
#include "notes_legacy/forms/frm_nf20_entrada.h"
#include "notes_legacy/forms/frm_nf20_entrada_itens.h"
#include "notes_legacy/forms/frm_nf20_lista.h"
#include "notes_legacy/forms/registrar_notas_antigas.h"
#include "platform/ui/cadastro_dialogo.h"
#include "platform/ui/db_controls.h"
#include "registrations/parties/forms/frm_filtro_clifor.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

using zel::db::DataSet;
using zel::ui::BtnCancel;
using zel::ui::BtnNo;
using zel::ui::BtnYes;

namespace {

const QString kPendente = QStringLiteral("Você está no meio de uma inserção ou alteração de dados! \r\r"
                                         "Deseja salvar os registros antes de sair?");

class EntradaTelaTest : public NF20Test {
protected:
    void SetUp() override
    {
        NF20Test::SetUp();
        zel::ui::ExibirModal() = false;
        Sistema_Global().PDadosParametros->F_nf_serie = 4;
        exec("INSERT INTO pais (id, sigla, nome, ibge) VALUES (901, 'BR', 'Brasil', '1058') "
             "ON DUPLICATE KEY UPDATE id = id");
        exec("INSERT INTO estados (id, uf, nome, ibge) VALUES (951, 'XA', 'Estado A', '91'), (952, 'XB', 'Estado B', '92')");
        exec("INSERT INTO cidades (id, id_estado, nome, ibge) VALUES (9901, 951, 'Cidade Um', '9100001'), "
             "(9902, 952, 'Cidade Dois', '9200002')");
        exec("INSERT INTO clientes_fornecedores_colaboradores (id, nome, tipo_cadastro, end_nfe, id_cidade1, id_pais1) "
             "VALUES (81, 'Fornecedor Alfa', 'fornecedor', 'Endereço 1', 9901, 901), "
             "(82, 'Fornecedor Beta', 'fornecedor', 'Endereço 1', 9902, 901)");
        exec("INSERT INTO nf_tributacao (id, descricao) VALUES (31, 'Revenda')");
        exec("INSERT INTO nf_detalhes_trib (uf, id, perc_icms, mva_st, cod_strib) VALUES "
             "('XA', 31, 12, 0, '00'), ('XB', 31, 7, 0, '00')");
        exec("INSERT INTO materia_prima (codigo, nome, id_tributacao, cod_ncm) VALUES ('LT7', 'Lingote de aluminio', 31, "
             "'76011000')");
        produto = scalar("SELECT MAX(id) FROM materia_prima").toInt();
        exec("INSERT INTO nf_operacao (id, tipo, f_ativo, descricao_op) VALUES (60, 'E', 'S', 'Compra para industrializacao')");
        exec("INSERT INTO documentos (id, nome, cod) VALUES (61, 'Duplicata', 'DUP')");
    }
    void TearDown() override
    {
        TFrm_Filtro_Base::Simulador() = nullptr;
        NF20Test::TearDown();
    }

    // The next picker opened searches for `texto` and takes the first row found.
    static void escolher(const QString& texto)
    {
        TFrm_Filtro_Base::Simulador() = [texto](TFrm_Filtro_Base& d) {
            d.Edt_Pesquisa->setText(texto);
            d.Btn_PesquisarClick();
            d.Btn_OkClick();
            TFrm_Filtro_Base::Simulador() = nullptr;
        };
    }
    // Types into a bound box and leaves it.
    static void digitar(QLineEdit* e, const QString& texto)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, texto);
        emit e->editingFinished();
    }
    static void tirarFoto(QWidget& w, const QString& nome)
    {
        QApplication::processEvents();
        const QString dir = QDir::tempPath() + "/zelmora_shots";
        QDir().mkpath(dir);
        w.grab().save(dir + "/" + nome + ".png");
    }

    // A stored entry document with one item, a trailer, an observation and one instalment.
    int documento(const QString& status, const QString& financeiro, const QVariant& titulo = QVariant())
    {
        exec("INSERT INTO nf_movimentacao (numero, f_tipo, ambiente, modelo, serie, id_operacao, id_cliente_fornecedor, "
             "data_emissao, data_saida, hora_saida, status, f_movimenta_financeiro, id_contas_pagar_receber, "
             "tipo_frete, tipo_planocontas, valor_total_produtos, base_calc_icms, valor_icms, valor_total_nota, chave) "
             "VALUES (512, '0', '2', '55', '1', 60, 81, '2025-03-01', '2025-03-02', '09:30:00', :s, :f, :t, 1, 'ap', "
             "30, 30, 3.6, 30, 'CHAVE-ANTIGA')",
             {{"s", status}, {"f", financeiro}, {"t", titulo}});
        const int id = scalar("SELECT MAX(id) FROM nf_movimentacao").toInt();
        const QVariantMap m{{"m", id}, {"p", produto}};
        exec("INSERT INTO nf_movimentacao_itens (id_movimentacao, id_produto, cst, quantidade, valor_unitario, "
             "valor_total, base_calc_icms, valor_icms, alicota_icms) VALUES (:m, :p, '00', 3, 10, 30, 30, 3.6, 12)", m);
        exec("INSERT INTO nf_reboque (id_movimentacao, placa, uf) VALUES (:m, 'REB1234', 'XA')", m);
        exec("INSERT INTO nf_obscont (id_movimentacao, campo, texto) VALUES (:m, 'Pedido', '778')", m);
        exec("INSERT INTO nf_movimentacao_parcelas (id_movimentacao, id_documento, numero, vencimento, valor) "
             "VALUES (:m, 61, 1, '2025-04-01', 30)", m);
        return id;
    }
    int produto = 0;
};

// A new document: its defaults on the screen, the operation and party asked for before an item,
// an item typed in the item editor, the items taxed again for another party, the freight shared
// out, the account kind, a trailer, and the save through the real database.
TEST_F(EntradaTelaTest, NewDocumentTypedAndSaved)
{
    exec("ALTER TABLE nf_operacao ADD COLUMN IF NOT EXISTS f_movimenta_caixa CHAR(1) NULL");
    exec("UPDATE nf_operacao SET f_movimenta_caixa = 'S' WHERE id = 60");
    TFrm_Estoque_MP_Entrada f;
    f.NovoShowModal();
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(f.windowTitle(), "Entrada");
    EXPECT_EQ(f.PageControl->currentIndex(), 0);
    EXPECT_EQ(f.DBEdt_Serie->text(), "4");
    EXPECT_EQ(f.DBEdt_Numero->text(), "0");
    EXPECT_EQ(f.DBEdt_DataEmissao->text(), QDate::currentDate().toString("dd/MM/yyyy"));
    // Dates take their mask as they are typed.
    digitar(f.DBEdt_DataSaida, "02032025");
    EXPECT_EQ(f.DBEdt_DataSaida->text(), "02/03/2025");
    EXPECT_EQ(dm().CDS_Movimentacao_MP->value("data_saida").toDate(), QDate(2025, 3, 2));
    EXPECT_EQ(f.DBCB_TipoFrete->currentText(), "9 - sem frete");
    EXPECT_EQ(f.DBCB_FormaPagamento->currentText(), "0 - A Vista");
    EXPECT_TRUE(f.Rb_Compra->isChecked());
    EXPECT_FALSE(f.CB_Categoria->isEnabled());
    EXPECT_EQ(f.Frame_Parcelas->CB_Frequencia->currentText(), "Mensal");
    EXPECT_FALSE(f.Frame_Parcelas->Pnl_Gerador->isHidden());
    EXPECT_TRUE(f.Lbl_SemFatura->isHidden());
    EXPECT_EQ(f.Frame_Parcelas->Edt_Vencimento->text(), QDate::currentDate().toString("dd/MM/yyyy"));
    EXPECT_TRUE(f.Btn_NovoItem->isVisibleTo(&f));
    EXPECT_TRUE(f.Btn_Emitir->isVisibleTo(&f));
    EXPECT_FALSE(f.Btn_Visualizar->isVisibleTo(&f));
    EXPECT_FALSE(f.Btn_EmitirFechado->isVisibleTo(&f));

    // An item needs the operation first, then the party; each message opens its picker.
    escolher("industrializacao");
    f.Btn_NovoItemClick();
    EXPECT_EQ(dialogs.lastText(), "É preciso informar uma operacao para a Nota Fiscal!");
    EXPECT_EQ(f.Edt_Operacao->text(), "60 - Compra para industrializacao");
    EXPECT_FALSE(f.EditorItens()->isVisible());
    escolher("Alfa");
    f.Btn_NovoItemClick();
    EXPECT_EQ(dialogs.lastText(), "É preciso informar um cliente ou fornecedor para a Nota Fiscal!");
    EXPECT_EQ(f.DBEdt_Cliente->text(), "81");
    EXPECT_EQ(f.Edt_NomeCliente->text(), "Fornecedor Alfa");

    // The product comes from its picker; the item editor computes the item: 5 × 8 = 40, ICMS 12%.
    escolher("Lingote");
    f.Btn_NovoItemClick();
    TFrm_Estoque_MP_Entrada_Update_Itens* ed = f.EditorItens();
    ASSERT_TRUE(ed->isVisible());
    EXPECT_TRUE(ed->Btn_Salvar->isVisibleTo(ed));
    EXPECT_EQ(ed->campo("nome_produto")->text(), "Lingote de aluminio");
    DataSet* it = dm().CDS_TMP_Movimentacao_Itens;
    EXPECT_EQ(it->value("id_sequencial").toInt(), 1);
    digitar(ed->campo("cst"), "00");
    digitar(ed->campo("quantidade"), "5");
    digitar(ed->campo("valor_unitario"), "8");
    digitar(ed->campo("alicota_icms"), "12");
    // The computed boxes stay read only while the row changes under them.
    EXPECT_TRUE(ed->campo("valor_total")->isReadOnly());
    EXPECT_TRUE(ed->campo("valor_icms")->isReadOnly());
    ed->Btn_SalvarClick();
    EXPECT_FALSE(ed->isVisible()) << dialogs.lastText().toStdString();
    ASSERT_EQ(it->recordCount(), 1);
    EXPECT_DOUBLE_EQ(it->value("valor_total").toDouble(), 40);
    EXPECT_DOUBLE_EQ(it->value("valor_icms").toDouble(), 4.8);
    EXPECT_EQ(f.total("valor_total_produtos")->text(), "40,00");
    EXPECT_EQ(f.total("valor_icms")->text(), "4,80");
    EXPECT_EQ(f.total("valor_total_nota")->text(), "40,00");
    EXPECT_EQ(f.Frame_Parcelas->Edt_Total->text(), "40,00");

    // Another party: every item taxed again from the product's details for the party's state.
    escolher("Beta");
    f.Btn_Cliente->click();
    EXPECT_EQ(f.Edt_NomeCliente->text(), "Fornecedor Beta");
    EXPECT_DOUBLE_EQ(it->value("alicota_icms").toDouble(), 7);
    EXPECT_EQ(it->value("ncm_sh").toString(), "76011000");
    EXPECT_EQ(f.total("valor_icms")->text(), "2,80");

    // Freight is shared among the items and the totals follow.
    digitar(f.DBEdt_Frete, "10");
    EXPECT_DOUBLE_EQ(it->value("frete").toDouble(), 10);
    EXPECT_EQ(f.total("valor_total_nota")->text(), "50,00");

    // "Despesa" opens the cost centres.
    f.PageControl->setCurrentIndex(1);
    f.Rb_Despesa->click();
    EXPECT_TRUE(f.CB_Categoria->isEnabled());
    EXPECT_EQ(dm().CDS_Movimentacao_MP->value("tipo_planocontas").toString(), "dre");
    f.Frame_Parcelas->DBLCB_Documento->setCurrentIndex(f.Frame_Parcelas->DBLCB_Documento->findText("Duplicata"));
    QTest::keyClicks(f.Frame_Parcelas->Edt_NumeroParcelas, "2");
    f.Frame_Parcelas->Btn_GerarParcelasClick();
    ASSERT_EQ(dm().CDS_Temp_Parcelas->recordCount(), 2);
    tirarFoto(f, "entrada_fatura");

    // A trailer in its dialog; plate typed in lower case is kept in upper case.
    f.PageControl->setCurrentIndex(2);
    f.findChild<QPushButton*>("Btn_NovoReboque")->click();
    auto* reboque = f.findChild<zel::ui::CadastroDialogo*>("Frm_Nf_Reboque");
    ASSERT_NE(reboque, nullptr);
    ASSERT_TRUE(reboque->isVisible());
    QTest::keyClicks(qobject_cast<QLineEdit*>(reboque->editor("placa")), "abc1d23");
    QTest::keyClicks(qobject_cast<QLineEdit*>(reboque->editor("uf")), "xb");
    reboque->Btn_SalvarClick();
    EXPECT_EQ(dm().CDS_TMP_Reboque->recordCount(), 1);
    tirarFoto(f, "entrada_transporte");
    f.PageControl->setCurrentIndex(0);
    tirarFoto(f, "entrada_nota");

    f.Btn_Salvar->click();
    EXPECT_FALSE(f.isVisible()) << dialogs.lastText().toStdString();
    ASSERT_GT(f.IdSalvo(), 0);
    const QVariantMap m{{"m", f.IdSalvo()}};
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', f_tipo, modelo, ambiente, serie, id_operacao, id_cliente_fornecedor, "
                     "tipo_frete, tipo_planocontas, historico, valor_total_nota) FROM nf_movimentacao WHERE id = :m", m)
                  .toString(),
              "0|55|2|4|60|82|9|dre|NF|50.00");
    auto item = [&](const char* c) {
        return scalar(QString("SELECT %1 FROM nf_movimentacao_itens WHERE id_movimentacao = :m").arg(c), m);
    };
    EXPECT_EQ(item("id_produto").toInt(), produto);
    EXPECT_EQ(item("cst").toString(), "00");
    EXPECT_DOUBLE_EQ(item("quantidade").toDouble(), 5);
    EXPECT_DOUBLE_EQ(item("valor_total").toDouble(), 40);
    EXPECT_DOUBLE_EQ(item("frete").toDouble(), 10);
    EXPECT_DOUBLE_EQ(item("alicota_icms").toDouble(), 7);
    EXPECT_EQ(scalar("SELECT CONCAT(placa, '/', uf) FROM nf_reboque WHERE id_movimentacao = :m", m).toString(),
              "ABC1D23/XB");
    // The operation moves money: the document says so and keeps its instalments.
    EXPECT_EQ(scalar("SELECT f_movimenta_financeiro FROM nf_movimentacao WHERE id = :m", m).toString(), "S");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT(numero, ':', id_documento, ':', CAST(valor AS SIGNED)) ORDER BY numero) "
                     "FROM nf_movimentacao_parcelas WHERE id_movimentacao = :m", m)
                  .toString(),
              "1:61:25,2:61:25");
}

// A stored editable document comes back into the form with its children and is saved again in
// place; a closed one is read-only, shows its title's instalments or the no-invoice panel, and
// its items can only be viewed.
TEST_F(EntradaTelaTest, StoredDocumentEditableOrReadOnly)
{
    const int id = documento("0", "S");
    TFrm_Estoque_MP_Entrada f;
    f.EditarShowModal(id);
    ASSERT_TRUE(f.isVisible());
    EXPECT_TRUE(f.Editavel());
    EXPECT_EQ(f.DBEdt_Numero->text(), "512");
    EXPECT_EQ(f.Edt_NomeCliente->text(), "Fornecedor Alfa");
    EXPECT_EQ(f.DBCB_TipoFrete->currentText(), "1 - por conta do destinatário ");
    EXPECT_TRUE(f.Rb_AtivoPassivo->isChecked());
    EXPECT_EQ(f.total("valor_total_nota")->text(), "30,00");
    EXPECT_EQ(dm().CDS_TMP_Movimentacao_Itens->recordCount(), 1);
    EXPECT_EQ(dm().CDS_TMP_Reboque->recordCount(), 1);
    EXPECT_EQ(dm().CDS_TMP_obscont->recordCount(), 1);
    EXPECT_FALSE(f.Frame_Parcelas->Pnl_Lista->isHidden());
    EXPECT_EQ(dm().CDS_Temp_Parcelas->recordCount(), 1);

    // Another product for the item, from the item editor's picker.
    exec("INSERT INTO materia_prima (codigo, nome, id_tributacao) VALUES ('CH2', 'Chapa de aco', 31)");
    const int chapa = scalar("SELECT MAX(id) FROM materia_prima").toInt();
    f.Btn_EditarItemClick();
    ASSERT_TRUE(f.EditorItens()->isVisible());
    escolher("Chapa");
    f.EditorItens()->Btn_Produto->click();
    EXPECT_EQ(dm().CDS_TMP_Movimentacao_Itens->value("codigo_produto").toString(), "CH2");
    EXPECT_EQ(f.EditorItens()->campo("nome_produto")->text(), "Chapa de aco");
    f.EditorItens()->Btn_SalvarClick();
    EXPECT_FALSE(f.EditorItens()->isVisible()) << dialogs.lastText().toStdString();
    EXPECT_EQ(dm().CDS_TMP_Movimentacao_Itens->value("id_sequencial").toInt(), 1);

    digitar(f.DBEdt_Chave, "CHAVE-NOVA");
    f.AdicionarInformacao("Texto A");
    f.AdicionarInformacao("Texto B");
    f.Btn_Emitir->click();
    EXPECT_FALSE(f.isVisible()) << dialogs.lastText().toStdString();
    EXPECT_EQ(f.IdSalvo(), id);
    const QVariantMap m{{"m", id}};
    EXPECT_EQ(scalar("SELECT CONCAT(chave, '|', informacoes_complemateres) FROM nf_movimentacao WHERE id = :m", m).toString(),
              "CHAVE-NOVA|Texto A | Texto B");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(id_produto) FROM nf_movimentacao_itens WHERE id_movimentacao = :m", m).toInt(),
              chapa);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM nf_movimentacao_parcelas WHERE id_movimentacao = :m", m).toInt(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM nf_reboque WHERE id_movimentacao = :m", m).toInt(), 1);

    // Sent, and moving no money: read-only, the no-invoice panel in place of the instalments.
    const int enviado = documento("1", "N");
    f.EditarShowModal(enviado);
    EXPECT_FALSE(f.Editavel());
    EXPECT_FALSE(f.PageControl->widget(0)->isEnabled());
    EXPECT_FALSE(f.PageControl->widget(1)->isEnabled());
    EXPECT_FALSE(f.Btn_Salvar->isVisibleTo(&f));
    EXPECT_FALSE(f.Btn_NovoItem->isVisibleTo(&f));
    EXPECT_TRUE(f.Btn_Visualizar->isVisibleTo(&f));
    EXPECT_TRUE(f.Btn_EmitirFechado->isVisibleTo(&f));
    EXPECT_FALSE(f.Lbl_SemFatura->isHidden());
    EXPECT_TRUE(f.Frame_Parcelas->isHidden());
    EXPECT_FALSE(dm().CDS_Movimentacao_MP->editing());
    tirarFoto(f, "entrada_fechada");
    f.Btn_VisualizarClick();
    ASSERT_TRUE(f.EditorItens()->isVisible());
    EXPECT_FALSE(f.EditorItens()->Btn_Salvar->isVisibleTo(f.EditorItens()));
    EXPECT_FALSE(dm().CDS_TMP_Movimentacao_Itens->editing());
    f.EditorItens()->Btn_CancelarClick();
    // Nothing pending: closing asks nothing.
    const size_t antes = dialogs.shown().size();
    f.close();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(dialogs.shown().size(), antes);

    // Cancelled but with a title: its instalments are shown, not the document's own.
    exec("INSERT INTO contas_pagar_receber (id, id_documento, numero) VALUES (9001, 61, '512')");
    exec("INSERT INTO contas_pagar_receber_parcelas (id_contas_pagar_receber, id_documento, numero, vencimento, valor, obs) "
         "VALUES (9001, 61, 1, '2025-04-01', 12, 'a'), (9001, 61, 2, '2025-05-01', 18, 'b')");
    const int cancelado = documento("3", "S", 9001);
    f.EditarShowModal(cancelado);
    EXPECT_FALSE(f.Editavel());
    EXPECT_TRUE(f.Lbl_SemFatura->isHidden());
    EXPECT_FALSE(f.Frame_Parcelas->Pnl_Lista->isHidden());
    DataSet* p = dm().CDS_Temp_Parcelas;
    ASSERT_EQ(p->recordCount(), 2);
    EXPECT_DOUBLE_EQ(p->valueAt(1, "valor").toDouble(), 18);
    EXPECT_EQ(p->valueAt(1, "nome_doc").toString(), "Duplicata");
    f.close();

    // Back to an editable one: the form is editable again.
    f.EditarShowModal(id);
    EXPECT_TRUE(f.Editavel());
    EXPECT_TRUE(f.Btn_Salvar->isVisibleTo(&f));
    dialogs.answer(BtnNo);
    f.close();
}

// Closing with pending changes asks: Cancel stays, Yes checks (and stays when the check fails),
// No drops them; totals that do not match the items are asked about, and No saves nothing; a
// write the database refuses is reported and nothing is stored.
TEST_F(EntradaTelaTest, QuestionsBeforeSavingAndOnClose)
{
    const int antes = scalar("SELECT COUNT(*) FROM nf_movimentacao").toInt();
    TFrm_Estoque_MP_Entrada f;
    f.NovoShowModal();
    // The arrows move between the boxes.
    f.activateWindow();
    f.DBEdt_Numero->setFocus();
    QTest::keyClick(f.DBEdt_Numero, Qt::Key_Down);
    EXPECT_EQ(f.focusWidget(), f.DBEdt_Serie);
    QTest::keyClick(f.DBEdt_Serie, Qt::Key_Up);
    EXPECT_EQ(f.focusWidget(), f.DBEdt_Numero);
    dialogs.answer(BtnCancel);
    f.close();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(dialogs.shown().back().caption, "Confirmação");
    EXPECT_EQ(dialogs.lastText(), kPendente);
    dialogs.answer(BtnYes);
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(dialogs.shown().back().caption, "Atenção");
    EXPECT_EQ(dialogs.lastText(), "Campos (Operação, Cliente/Fornecedor, ) devem estar preenchidos antes de salvar!");
    dialogs.answer(BtnNo);
    f.close();
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(dm().CDS_Movimentacao_MP->editing());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM nf_movimentacao").toInt(), antes);

    // Stored totals that disagree with the items: one question per total, in order.
    const int id = documento("2", "S");
    exec("UPDATE nf_movimentacao SET base_calc_icms = 31, valor_total_produtos = 29 WHERE id = :m", {{"m", id}});
    f.EditarShowModal(id);
    digitar(f.DBEdt_Chave, "OUTRA");
    dialogs.clear();
    dialogs.answer(BtnYes);
    dialogs.answer(BtnNo);
    f.Btn_Salvar->click();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(dialogs.texts(),
              (QStringList{"Total de Base de Calculo do ICMS não confere com o total de itens! \r\rDeseja salvar mesmo assim?",
                           "Total  dos Produtos não confere com o total de itens! \r\rDeseja salvar mesmo assim?"}));
    EXPECT_EQ(scalar("SELECT chave FROM nf_movimentacao WHERE id = :m", {{"m", id}}).toString(), "CHAVE-ANTIGA");

    // The database refuses an item without product: the save is reported as not done.
    DataSet* it = dm().CDS_TMP_Movimentacao_Itens;
    it->append();
    it->setValue("id_sequencial", 9);
    it->setValue("valor_total", 0);
    it->post();
    dialogs.clear();
    dialogs.answer(BtnYes);
    dialogs.answer(BtnYes);
    f.Btn_Salvar->click();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(dialogs.lastText(), "Movimentação não foi salva. Verifique os campos!");
    EXPECT_TRUE(dm().CDS_Movimentacao_MP->editing());
    EXPECT_EQ(scalar("SELECT chave FROM nf_movimentacao WHERE id = :m", {{"m", id}}).toString(), "CHAVE-ANTIGA");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM nf_movimentacao_itens WHERE id_movimentacao = :m", {{"m", id}}).toInt(), 1);

    // Deleting the bad item asks first; then Yes on closing saves.
    dialogs.clear();
    dialogs.answer(BtnYes);
    f.Btn_ExcluirItemClick();
    EXPECT_EQ(dialogs.shown().front().caption, "Confirmação de Exclusão");
    EXPECT_EQ(it->recordCount(), 1);
    dialogs.answer(BtnYes);   // save before leaving
    dialogs.answer(BtnYes);
    dialogs.answer(BtnYes);
    f.close();
    EXPECT_FALSE(f.isVisible()) << dialogs.lastText().toStdString();
    EXPECT_EQ(scalar("SELECT chave FROM nf_movimentacao WHERE id = :m", {{"m", id}}).toString(), "OUTRA");
}

// The documents list's "Nova Entrada" and "Editar" on an entry document open one kept form.
TEST_F(EntradaTelaTest, DocumentsListOpensTheEntryForm)
{
    Alvos::limpar();
    RegistrarNotasAntigas();
    Alvos::limpar();
    auto& acoes = TFrm_Estoque_MP::acoes();
    ASSERT_TRUE(acoes.novaEntrada);
    ASSERT_TRUE(acoes.editarEntrada);
    const int id = documento("0", "S");
    QWidget janela;
    acoes.editarEntrada(&janela, id);
    auto* f = janela.findChild<TFrm_Estoque_MP_Entrada*>();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->DBEdt_Numero->text(), "512");
    dialogs.answer(BtnNo);
    f->close();
    acoes.novaEntrada(&janela);
    EXPECT_EQ(janela.findChildren<TFrm_Estoque_MP_Entrada*>().size(), 1);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->DBEdt_Numero->text(), "0");
    dialogs.answer(BtnNo);
    f->close();
    TFrm_Estoque_MP::acoes() = {};
}

} // namespace
