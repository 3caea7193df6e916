#include "comercial_fixture.h"

#include "commercial/forms/frm_comercial_catalogos.h"
#include "commercial/orcamento/dm_extra.h"
#include "commercial/orcamento/forms/frm_extra_orcamento_estoque.h"
#include "commercial/orcamento/impressao_orcamento.h"
#include "commercial/pedido/forms/frm_comercial_pedido.h"
#include "commercial/pedido/forms/frm_comercial_pedido_itens.h"
#include "commercial/pedido/forms/frm_comercial_pedido_update.h"
#include "commercial/pedido/forms/frm_parametro_venda.h"
#include "app/config/codifica.h"
#include "commercial/pedido/impressao_venda.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>

using zel::ui::SilentAbort;

class PedidoTelasTest : public ComercialTest {
protected:
    void TearDown() override
    {
        DestruirDM_Extra();
        ComercialTest::TearDown();
    }
    static void salvarPdf(const zel::report::Documento& d, const QString& nome)
    {
        const QString dir = qEnvironmentVariable("ZELMORA_SCREENSHOT_DIR");
        if (!dir.isEmpty())
            zel::report::salvaPdf(d, dir + QLatin1Char('/') + nome + QStringLiteral(".pdf"));
    }
};

// A new order from the list: refused without a customer; with one, "Novo" of the items saves
// the header first (number 000001) and the item editor computes and stores the item.
TEST_F(PedidoTelasTest, NovoPedidoPelaTela)
{
    TFrm_Comercial_Pedido lista;
    lista.resize(1200, 600);
    lista.Btn_NovoClick();
    auto* ed = lista.editor;
    ASSERT_NE(ed, nullptr);
    EXPECT_THROW(ed->Btn_SalvarClick(), SilentAbort);
    EXPECT_EQ(dialogs.lastText(), "O cliente é de preenchimento obrigatório. Favor verificar.");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM VENDA").toInt(), 0);
    EXPECT_THROW(ed->Btn_NovoItemClick(), SilentAbort);   // the item editor does not open either
    EXPECT_EQ(ed->itens, nullptr);

    auto* p = dm().cdsPedido;
    p->setValue("VND_PRT_CLIENTE_ID", 10);
    p->setValue("nome_cliente", "Mercado Bom Preço");
    p->setValue("VND_FUN_ID", 20);
    ed->Btn_NovoItemClick();
    EXPECT_EQ(scalar("SELECT VND_NUMERO FROM VENDA").toString(), "000001");
    ASSERT_NE(ed->itens, nullptr);
    auto* it = dm().cdsPedidoItem;
    ASSERT_EQ(it->state(), zel::db::DataSet::State::Insert);
    it->setValue("VNI_PTR_ID", 100);
    it->setValue("nome", "Parafuso sextavado 1/4");
    it->setValue("codigo", "PAR-01");
    for (auto [campo, valor] : {std::pair{"VNI_QUANTIDADE", 10.0}, std::pair{"VNI_VALOR_UNITARIO", 5.0},
                                std::pair{"VNI_DESCONTO", 2.0}, std::pair{"VNI_ACRESCIMO", 1.0},
                                std::pair{"VNI_PERCENTUAL_ICMS", 18.0}, std::pair{"VNI_PERCENTUAL_IPI", 10.0},
                                std::pair{"VNI_FRETE", 3.0}})
        it->setValue(campo, valor);
    ed->itens->FormShow();
    ed->itens->CalcularTotalItem();
    EXPECT_DOUBLE_EQ(it->value("VNI_TOTAL_ITEM").toDouble(), 66);
    fotografar(*ed->itens, "pedido_item");
    ASSERT_TRUE(ed->itens->Btn_SalvarClick());
    EXPECT_DOUBLE_EQ(scalar("SELECT VNI_TOTAL_ITEM FROM VENDA_ITEM").toDouble(), 66);
    EXPECT_EQ(scalar("SELECT VNI_ITEM FROM VENDA_ITEM").toInt(), 1);
    ed->FormShow();
    EXPECT_EQ(ed->Edt_Total->text(), "R$ 66,00");
    fotografar(*ed, "pedido_editor");
    ASSERT_TRUE(ed->Btn_SalvarClick());

    lista.CarregarPedidos();
    ASSERT_EQ(p->recordCount(), 1);
    EXPECT_EQ(p->value("VND_TIPO_DESCRICAO").toString(), "Aberto");
    fotografar(lista, "pedido_lista");

    zel::report::Documento doc;
    TFrm_Comercial_Pedido::SaidaImpressao() = [&](const zel::report::Documento& d) { doc = d; };
    lista.Btn_ImprimirClick();
    const QString texto = textoDoc(doc);
    for (const char* esperado : {"Pedido de Venda", "000001", "Mercado Bom Preço Ltda", "Parafuso sextavado 1/4",
                                 "Carlos Vendedor", "R$ 66,00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado;
    salvarPdf(doc, "pedido");

    // The e-mail needs the customer's e-mail and the PDF folder.
    exec("UPDATE clientes_fornecedores_colaboradores SET email1 = NULL, email_fiscal = NULL WHERE id = 10");
    EXPECT_THROW(pedido::PrepararEmailVenda(p->value("VND_ID").toInt()), SilentAbort);
    EXPECT_EQ(dialogs.lastText(), "Não existe email cadastrado no cliente. Favor verificar.");
    exec("UPDATE clientes_fornecedores_colaboradores SET email1 = 'compras@bompreco.com.br' WHERE id = 10");
    EXPECT_THROW(pedido::PrepararEmailVenda(p->value("VND_ID").toInt()), SilentAbort);
    EXPECT_TRUE(dialogs.lastText().startsWith("O caminho para salvar o PDF do orçamento está em branco."));
    exec("INSERT INTO PARAMETRO_VENDA (PVN_ID, PVN_EMAIL_CAMINHO_SALVAR, PVN_EMAIL_CORPO) VALUES "
         "(1, :c, 'Segue o pedido @CODIGO de @NOME_CLIENTE.')",
         {{"c", dir->path()}});
    const auto e = pedido::PrepararEmailVenda(p->value("VND_ID").toInt());
    EXPECT_EQ(e.assunto, QStringLiteral("Venda/Pedido: %1").arg(p->value("VND_ID").toInt(), 8, 10, QLatin1Char('0')));
    EXPECT_EQ(e.corpo, QStringLiteral("Segue o pedido %1 de Mercado Bom Preço Ltda.").arg(p->value("VND_ID").toInt()));
    lista.onClose();
}

TEST_F(PedidoTelasTest, PedidoParcialNaoRecebeItensEFecharPelaLista)
{
    pedido(1, {10, 5}, "P");
    TFrm_Comercial_Pedido lista;
    ASSERT_TRUE(dm().cdsPedido->locate("VND_ID", 1));
    lista.Btn_EditarClick();
    EXPECT_THROW(lista.editor->Btn_NovoItemClick(), SilentAbort);
    EXPECT_EQ(dialogs.lastText(), "O Pedido já encontra-se com item(ns) importado(s). Favor verificar.");
    EXPECT_THROW(lista.editor->Btn_SalvarClick(), SilentAbort);
    EXPECT_EQ(dialogs.lastText(), "A venda já encontra-se com item(ns) importado(s). Favor verificar.");
    lista.editor->Btn_CancelarClick();

    // F3 on the list: closed, the message, the list reloaded.
    lista.FecharPedidoClick();
    EXPECT_EQ(dialogs.lastText(), "Pedido fechado com sucesso!");
    EXPECT_EQ(tipoVenda(1), "F");
    ASSERT_TRUE(dm().cdsPedido->locate("VND_ID", 1));
    EXPECT_EQ(dm().cdsPedido->value("VND_TIPO_DESCRICAO").toString(), "Baixado");

    // The filter panel: only "B - Baixado".
    pedido(2, {1}, "A");
    lista.Chk_Baixado->setChecked(true);
    lista.FiltrarPedidos();
    ASSERT_EQ(dm().cdsPedido->recordCount(), 1);
    EXPECT_EQ(dm().cdsPedido->value("VND_ID").toInt(), 1);
    lista.onClose();
}

// A click on a column title sorts the loaded orders; the order clicked afterwards is the one
// "Editar" opens.
TEST_F(PedidoTelasTest, TituloOrdenaAListaEAbreOPedidoClicado)
{
    for (int id : {1, 2, 3})
        pedido(id, {1});
    exec("UPDATE VENDA SET VND_NUMERO_CLIENTE = ELT(VND_ID, 'OC-B', 'OC-C', 'OC-A')");
    TFrm_Comercial_Pedido lista;
    lista.resize(1200, 600);
    lista.show();
    zel::ui::DBGrid* g = lista.DBGrid_Pedidos;
    QHeaderView* h = g->horizontalHeader();
    const int oc = 3;
    ASSERT_EQ(g->dataModel()->columns()[oc].field, "VND_NUMERO_CLIENTE");
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(oc) + 10, h->height() / 2));
    auto* p = dm().cdsPedido;
    QList<int> ordem;
    for (int r = 0; r < p->recordCount(); ++r)
        ordem << p->valueAt(r, "VND_ID").toInt();
    EXPECT_EQ(ordem, (QList<int>{3, 1, 2}));
    fotografar(lista, "pedido_lista_ordenada");
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(2, oc)).center());
    lista.Btn_EditarClick();
    ASSERT_NE(lista.editor, nullptr);
    EXPECT_EQ(lista.editor->DBEdit_Numero->text(), "000002");
    EXPECT_EQ(lista.editor->DBEdit_NumeroCliente->text(), "OC-C");
    lista.editor->Btn_CancelarClick();
    lista.onClose();
}

TEST_F(PedidoTelasTest, CatalogoSemDescricaoNaoGrava)
{
    std::unique_ptr<zel::ui::CadastroLista> l(CriarListaCondicao(nullptr));
    l->Inicializar();
    l->Btn_NovoClick();
    auto* d = qobject_cast<zel::ui::CadastroDialogo*>(l->dialogo());
    ASSERT_NE(d, nullptr);
    d->Btn_SalvarClick();
    EXPECT_EQ(dialogs.lastText(), "Campos (Descrição ) devem estar preenchidos antes de salvar!");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM CONDICAO_PAGAMENTO").toInt(), 0);
    dm().cdsCondicao->setValue("CDP_DESCRICAO", "30/60/90 dias");
    d->Btn_SalvarClick();
    EXPECT_EQ(scalar("SELECT CDP_DESCRICAO FROM CONDICAO_PAGAMENTO WHERE CDP_ID = 1").toString(), "30/60/90 dias");
    l->resize(700, 400);
    fotografar(*l, "condicao_lista");
    l->onClose();
}

TEST_F(PedidoTelasTest, OrcamentoTelaEImpressao)
{
    exec("INSERT INTO orcamento_estoque (id_orcamento, data_orcamento, id_cliente, id_vendedor, status_orcamento, "
         "validade_orcamento, frete, pagamento, total_produto, desconto_orcamento, acrescimo_orcamento, total_orcamento) "
         "VALUES (1, '2026-12-10', 10, 20, 'Aprovado', '2026-12-31', 'CIF', '28 dias', 25.5, 3, 1, 23.5)");
    exec("INSERT INTO orcamento_estoque_itens (id_orcamento, id_produto, valor_unitario, quantidade, total_produto) "
         "VALUES (1, 100, 10, 2, 20), (1, 101, 5.5, 1, 5.5)");
    TFrm_Extra_Orcamento_Estoque lista;
    lista.resize(900, 400);
    fotografar(lista, "orcamento_lista");
    lista.Btn_EditarClick();
    auto* ed = lista.editor;
    ASSERT_NE(ed, nullptr);
    // Approved: read-only.
    EXPECT_FALSE(ed->Btn_Salvar->isEnabled());
    EXPECT_FALSE(ed->Btn_NovoItem->isEnabled());
    EXPECT_FALSE(DM_Extra().CDS_Orcamento->editing());
    EXPECT_EQ(ed->Edt_Cliente->text(), "Mercado Bom Preço");
    fotografar(*ed, "orcamento_editor");
    ed->Btn_CancelarClick();

    zel::report::Documento doc;
    TFrm_Extra_Orcamento_Estoque::SaidaImpressao() = [&](const zel::report::Documento& d) { doc = d; };
    for (bool mini : {false, true}) {
        SCOPED_TRACE(mini);
        lista.Relatorio(mini);
        const QString texto = textoDoc(doc);
        for (const char* esperado : {"Orçamento", "Mercado Bom Preço", "Parafuso sextavado 1/4", "25,50", "23,50"})
            EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado;
        EXPECT_EQ(texto.contains("Rua das Flores, 120, Centro, Campinas-SP"), !mini);
        salvarPdf(doc, mini ? "orcamento_mini" : "orcamento");
    }
    lista.onClose();
}

// The mail password is stored enciphered and never shown; saving without typing keeps it.
TEST_F(PedidoTelasTest, ParametrosVendaSenhaCifrada)
{
    {
        TfrmParametroVenda f;
        f.Abrir();
        f.cdsParametro->setValue("PVN_EMAIL_HOST", "smtp.exemplo.com.br");
        f.edtSenha->setText("s3gredo!");
        f.Salvar();
        fotografar(f, "parametro_venda");
    }
    const QString gravada = scalar("SELECT PVN_EMAIL_PASSWORD FROM PARAMETRO_VENDA").toString();
    EXPECT_FALSE(gravada.isEmpty());
    EXPECT_NE(gravada, "s3gredo!");
    EXPECT_EQ(TUtil::Codifica("D", gravada), "s3gredo!");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM PARAMETRO_VENDA").toInt(), 1);
    {
        TfrmParametroVenda f;
        f.Abrir();
        EXPECT_TRUE(f.edtSenha->text().isEmpty());
        EXPECT_FALSE(f.edtSenha->placeholderText().isEmpty());
        f.cdsParametro->setValue("PVN_EMAIL_PORT", "587");
        f.Salvar();
    }
    EXPECT_EQ(scalar("SELECT PVN_EMAIL_PASSWORD FROM PARAMETRO_VENDA").toString(), gravada);
    EXPECT_EQ(scalar("SELECT PVN_EMAIL_PORT FROM PARAMETRO_VENDA").toString(), "587");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM PARAMETRO_VENDA").toInt(), 1);
}

namespace {

const QString kPergunta = QStringLiteral("Você está no meio de uma inserção ou alteração de dados! \r\r"
                                         "Deseja salvar os registros antes de sair?");

// The three ways out of a form.
const std::pair<const char*, std::function<void(QDialog&)>> kSaidas[] = {
    {"Cancelar", [](QDialog& d) { d.findChild<QPushButton*>("Btn_Cancelar")->click(); }},
    {"Esc", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
    {"fechar", [](QDialog& d) { d.close(); }},
};

// A new order of customer 10 (no seller yet) with one item stored through the item editor:
// the order is stored as its first item is added.
TFrm_Comercial_Pedido_Update& pedidoNovoComItem(TFrm_Comercial_Pedido& lista)
{
    lista.Btn_NovoClick();
    auto* ed = lista.editor;
    ed->show();
    auto* p = DMManutencaoComercial().cdsPedido;
    p->setValue("VND_PRT_CLIENTE_ID", 10);
    p->setValue("nome_cliente", "Mercado Bom Preço");
    ed->Btn_NovoItemClick();
    auto* it = DMManutencaoComercial().cdsPedidoItem;
    it->setValue("VNI_PTR_ID", 100);
    it->setValue("VNI_QUANTIDADE", 2.0);
    it->setValue("VNI_VALOR_UNITARIO", 5.0);
    ed->itens->FormShow();
    EXPECT_TRUE(ed->itens->Btn_SalvarClick());
    ed->FormShow();
    return *ed;
}

} // namespace

// A new order stored when its first item was added, then abandoned: every way out asks first;
// "Cancelar" of the question stays, "Não" removes the order with its items (from the list too)
// and "Sim" saves it.
TEST_F(PedidoTelasTest, NovoPedidoAbandonadoSaiComSeusItens)
{
    TFrm_Comercial_Pedido lista;
    for (const auto& [nome, sair] : kSaidas) {
        SCOPED_TRACE(nome);
        auto& ed = pedidoNovoComItem(lista);
        ASSERT_EQ(scalar("SELECT COUNT(*) FROM VENDA").toInt(), 1);
        ASSERT_EQ(scalar("SELECT COUNT(*) FROM VENDA_ITEM").toInt(), 1);
        dialogs.clear();
        dialogs.answer(zel::ui::BtnCancel);
        sair(ed);
        EXPECT_EQ(dialogs.texts(), QStringList{kPergunta});
        EXPECT_TRUE(ed.isVisible());
        dialogs.clear();
        dialogs.answer(zel::ui::BtnNo);
        sair(ed);
        EXPECT_EQ(dialogs.texts(), QStringList{kPergunta});
        EXPECT_FALSE(ed.isVisible());
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM VENDA").toInt(), 0);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM VENDA_ITEM").toInt(), 0);
        EXPECT_EQ(dm().cdsPedido->recordCount(), 0);
    }
    auto& ed = pedidoNovoComItem(lista);
    dm().cdsPedido->setValue("VND_FUN_ID", 20);
    dialogs.clear();
    dialogs.answer(zel::ui::BtnYes);
    ed.close();
    EXPECT_FALSE(ed.isVisible());
    EXPECT_EQ(scalar("SELECT VND_FUN_ID FROM VENDA").toInt(), 20);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM VENDA_ITEM").toInt(), 1);
    // Opened again and left as it was: it closes without a word and stays.
    lista.Btn_EditarClick();
    lista.editor->show();
    dialogs.clear();
    QTest::keyClick(lista.editor, Qt::Key_Escape);
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    EXPECT_FALSE(lista.editor->isVisible());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM VENDA").toInt(), 1);
    lista.onClose();
}

// An abandoned new order that was invoiced meanwhile is not removed: the failure is shown and the
// form closes all the same.
TEST_F(PedidoTelasTest, NovoPedidoJaFaturadoNaoEDescartado)
{
    TFrm_Comercial_Pedido lista;
    auto& ed = pedidoNovoComItem(lista);
    exec("UPDATE VENDA SET VND_TIPO = 'P'");
    dialogs.clear();
    dialogs.answer(zel::ui::BtnNo);
    QTest::keyClick(&ed, Qt::Key_Escape);
    ASSERT_EQ(dialogs.texts().size(), 2);
    EXPECT_TRUE(dialogs.texts()[1].startsWith("Não foi possível descartar o Pedido. Motivo: "))
        << dialogs.texts()[1].toStdString();
    EXPECT_FALSE(ed.isVisible());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM VENDA").toInt(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM VENDA_ITEM").toInt(), 1);
    lista.onClose();
}

// The order's item editor asks before closing when something was typed: "Cancelar" of the
// question stays, "Não" stores nothing; left as shown, it closes without a word.
TEST_F(PedidoTelasTest, ItemDoPedidoPerguntaAntesDeFechar)
{
    pedido(1, {1});
    TFrm_Comercial_Pedido lista;
    ASSERT_TRUE(dm().cdsPedido->locate("VND_ID", 1));
    lista.Btn_EditarClick();
    auto* ed = lista.editor;
    for (const auto& [nome, sair] : kSaidas)
        for (bool digitado : {false, true}) {
            SCOPED_TRACE(std::string(nome) + (digitado ? " digitado" : " intocado"));
            ed->Btn_NovoItemClick();
            auto* item = ed->itens;
            ASSERT_NE(item, nullptr);
            item->show();
            if (digitado) {
                item->DBEdit_Quantidade->setFocus();
                QTest::keyClicks(item->DBEdit_Quantidade, "3");
                dialogs.clear();
                dialogs.answer(zel::ui::BtnCancel);
                sair(*item);
                EXPECT_EQ(dialogs.texts(), QStringList{kPergunta});
                EXPECT_TRUE(item->isVisible());
            }
            dialogs.clear();
            dialogs.answer(zel::ui::BtnNo);
            sair(*item);
            EXPECT_EQ(dialogs.texts(), digitado ? QStringList{kPergunta} : QStringList{});
            EXPECT_FALSE(item->isVisible());
            EXPECT_FALSE(dm().cdsPedidoItem->editing());
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM VENDA_ITEM").toInt(), 1);
        }
    ed->Btn_CancelarClick();
    lista.onClose();
}
