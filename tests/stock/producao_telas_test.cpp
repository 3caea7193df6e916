// The production screens: the area controller and its ribbon actions under F_PRODUCAO, the
// order list's filter, the order editor's states, approve/reject/finish and item editing, the
// production list and item detail, and pictures of each screen for the eye.
#include "stock/acoes_estoque.h"
#include "app/mainwindow/alvos.h"
#include "app/mainwindow/forms/controladores.h"
#include "app/mainwindow/forms/frm_model_principal.h"
#include "app/mainwindow/forms/frm_principal.h"
#include "app/mainwindow/forms/registrar_app.h"
#include "platform/ui/db_controls.h"
#include "producao_fixture.h"
#include "stock/forms/registrar_estoque.h"
#include "stock/producao/forms/frm_mec_detalhesproducao.h"
#include "stock/producao/forms/frm_mec_listaproducao.h"
#include "stock/producao/forms/frm_mec_oproducao.h"
#include "stock/seletor_produto.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using zel::db::DataSet;
using zel::ui::BtnYes;

class TelasProducaoTest : public ProducaoTest {
protected:
    void SetUp() override
    {
        ProducaoTest::SetUp();
        TPermissoes& p = *Sistema_Global().permissoes;
        p.F_Login = "adm";
        p.F_Nome = "Administrador";
        int n = 0;
        const TPermissoes::Flag* f = TPermissoes::flags(&n);
        for (int i = 0; i < n; ++i)
            p.*(f[i].field) = "S";
        Alvos::limpar();
        RegistrarApp();
        RegistrarEstoque();
    }
    void TearDown() override
    {
        Alvos::limpar();
        estoque::seletor::SeletorInstalado() = nullptr;
        ProducaoTest::TearDown();
    }
    // A picture of a top-level window (a dialog) when ZELMORA_SCREENSHOT_DIR is set.
    static void foto(QWidget& w, const QString& nome, const QSize& tamanho = {})
    {
        if (qEnvironmentVariable("ZELMORA_SCREENSHOT_DIR").isEmpty())
            return;
        if (tamanho.isValid())
            w.resize(tamanho);
        fotografar(w, nome);
    }
    // Two orders with items: one open for "Cliente Um", one approved with an item started.
    void dados()
    {
        parte(7, "Cliente Um");
        parte(8, "Indústria Dois Ltda");
        parte(9, "Vendedor Nove", "vendedor");
        produto(1, "0001", "Mesa de jantar", 11, "1");
        produto(2, "0002", "Cadeira estofada", 11, "1");
        produto(10, "0010", "Tampo de madeira");
        produto(11, "0011", "Perna torneada");
        ordem(1, "1", 7, QDate(2026, 1, 20));
        ordem(2, "2", 8, QDate(2026, 1, 25));
        sql("UPDATE mrp_mec_oproducao SET id_vendedor = 9 WHERE id_orcamento = 2");
        item(1, 1, 1, 2, "0", "20260110000001", QDate(2026, 1, 15));
        item(2, 2, 1, 4, "1", "20260110000002", QDate(2026, 1, 18));
        item(3, 2, 2, 8, "0", "20260110000003", QDate(2026, 1, 19));
        materialItem(2, 10, "S", 4, 1.5);
        materialItem(2, 11, "S", 16, 16);
        materialItem(2, 11, "N", 0, 2);
        setorItem(2, "Corte", "2");
        setorItem(2, "Montagem", "1");
        setorItem(2, "Pintura", "0");
        sql("UPDATE mrp_mec_oproducao_itens SET data_inicio = '2026-01-12' WHERE id = 2");
    }
};

TEST_F(TelasProducaoTest, EachShowRebuildsTheListAndHidingClearsTheSubTitle)
{
    QWidget painel;
    painel.setLayout(new QVBoxLayout);
    painel.resize(1100, 600);
    painel.show();
    QWidget dono;
    TPri_MRP_MEC c(&painel, &dono);
    c.ShowOproducao();
    auto* primeira = qobject_cast<TFrm_Mec_OProducao*>(c.telaAtual());
    ASSERT_NE(primeira, nullptr);
    EXPECT_EQ(c.areaFrame()->Lbl_Sub_Titulo->text(), "Ordem de Produção");
    EXPECT_EQ(c.areaFrame()->Lbl_Separador->text(), "  -  ");
    QPointer<QWidget> vigia(primeira);
    primeira->CheckBox_ID->setChecked(true);
    primeira->Edt_ID->setText("99");
    c.ShowOproducao();
    EXPECT_TRUE(vigia.isNull());
    auto* segunda = qobject_cast<TFrm_Mec_OProducao*>(c.telaAtual());
    ASSERT_NE(segunda, nullptr);
    EXPECT_FALSE(segunda->CheckBox_ID->isChecked());
    EXPECT_TRUE(segunda->Edt_ID->text().isEmpty());

    c.ShowListaProducao();
    EXPECT_NE(qobject_cast<TFrm_Mec_ListaProducao*>(c.telaAtual()), nullptr);
    EXPECT_EQ(c.areaFrame()->Lbl_Sub_Titulo->text(), "Lista Itens em Produção");
    c.HiddenListaProducao();
    EXPECT_EQ(c.telaAtual(), nullptr);
    EXPECT_TRUE(c.areaFrame()->Lbl_Sub_Titulo->text().isEmpty());
    EXPECT_TRUE(c.areaFrame()->Lbl_Separador->text().isEmpty());
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
}

TEST_F(TelasProducaoTest, ProductionActionsOpenTheirListsUnderTheProductionFlag)
{
    TFrm_Principal w;
    w.executarModal = [](QDialog&) {};
    w.show();
    ASSERT_TRUE(w.FormShow());
    TPermissoes& p = *Sistema_Global().permissoes;
    struct Caso {
        const char* acao;
        const char* titulo;
    };
    for (const Caso& c : {Caso{Acao::AC_MRP_MEC_ListaOProducao, "Lista Itens em Produção"},
                          Caso{Acao::AC_MPR_MEC_Oproducao, "Ordem de Produção"},
                          Caso{Acao::AC_MRP_MEC_OCompra, "Relação de Ordem de Compra"},
                          Caso{Acao::AC_MRP_MEC_OrdemCompra, "Ordem de Compra"}}) {
        SCOPED_TRACE(c.acao);
        *p.flag("F_PRODUCAO") = "N";
        dialogs.clear();
        w.executarAcao(c.acao);
        EXPECT_EQ(dialogs.texts(), QStringList{"Usuário: Administrador, não possui permissão para esta área do sistema!"});
        *p.flag("F_PRODUCAO") = "S";
        dialogs.clear();
        w.executarAcao(c.acao);
        EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
        QWidget* f = w.Pri_MRP_MEC->listaFrame(QLatin1String(c.acao));
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(w.Pri_MRP_MEC->areaFrame()->Lbl_Sub_Titulo->text(), QString::fromUtf8(c.titulo));
    }
}

TEST_F(TelasProducaoTest, OrderListFiltersAndKeepsTheListOnABadDate)
{
    dados();
    TFrm_Mec_OProducao f;
    EXPECT_EQ(f.getTitulo(), "Ordem de Produção");
    DataSet& l = *dm().CDS_Mec_OProducao;
    ASSERT_EQ(l.recordCount(), 2);   // every panel collapsed
    EXPECT_EQ(f.Edit_Data1->text(), "20/01/2026");   // the earliest deadline before today
    f.CheckBox_Prazo->setChecked(true);
    f.Edit_Data1->setText("21/01/2026");
    f.Edit_Data2->setText("31/01/2026");
    ASSERT_TRUE(f.Filtrar());
    ASSERT_EQ(l.recordCount(), 1);
    EXPECT_EQ(l.value("nome_clifor").toString(), "Indústria Dois Ltda");
    EXPECT_EQ(l.value("f_status").toString(), "Aprovado");

    f.Edit_Data1->setText("31/02/2024");
    EXPECT_FALSE(f.Filtrar());
    EXPECT_EQ(dialogs.lastText(), "Prazo de Entrega é inválido");
    EXPECT_EQ(l.recordCount(), 1);

    f.CheckBox_Prazo->setChecked(false);
    f.CheckBox_Cliente->setChecked(true);
    EXPECT_FALSE(f.Filtrar());
    EXPECT_EQ(dialogs.lastText(), "Preencha o campo Cliente para filtrar");
    EscolherParteMRP() = [](QWidget*, const QString&, const QString& tipo) {
        TFiltro r;
        r.F_retorno = tipo == "all";
        r.F_id = "7";
        r.F_nome = "Cliente Um";
        return r;
    };
    f.Btn_ClienteClick();
    ASSERT_TRUE(f.Filtrar());
    ASSERT_EQ(l.recordCount(), 1);
    EXPECT_EQ(l.value("id_orcamento").toInt(), 1);
    f.CheckBox_Cliente->setChecked(false);
    f.CheckBox_ID->setChecked(true);
    f.Edt_ID->setText("2' OR '1'='1");   // typed text is a value, never SQL
    ASSERT_TRUE(f.Filtrar());
    EXPECT_LE(l.recordCount(), 1);
    EscolherParteMRP() = nullptr;
}

TEST_F(TelasProducaoTest, EditorStatesFollowTheOrderStatus)
{
    struct Caso {
        const char* status;
        bool editavel, finalizarVisivel, finalizarHabilitado, detalhes;
    };
    const Caso casos[] = {
        {"0", true, false, false, false}, {"1", true, false, false, false}, {"2", false, true, true, true},
        {"3", false, false, true, false}, {"4", false, true, false, true},
    };
    parte(7, "Cliente Um");
    produto(1, "0001", "Mesa");
    int id = 0;
    for (const Caso& c : casos) {
        ++id;
        ordem(id, c.status, 7);
        item(id, id, 1, 1, "0", QStringLiteral("L%1").arg(id));
    }
    TFrm_Mec_OProducao f;
    TFrm_Mec_OProducao_Cadastro_Update* e = nullptr;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.status);
        ASSERT_TRUE(dm().CDS_Mec_OProducao->locate("status_orcamento", c.status));
        f.Btn_EditarClick();
        e = f.dialogoEditor();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->Btn_Salvar->isEnabled(), c.editavel);
        EXPECT_EQ(e->Btn_Aprovar->isEnabled(), c.editavel);
        EXPECT_EQ(e->Btn_NovoItem->isEnabled(), c.editavel);
        EXPECT_EQ(e->DBEdit_PrazoEntrega->isEnabled(), c.editavel);
        EXPECT_EQ(e->Btn_Finalizar->isVisibleTo(e), c.finalizarVisivel);
        EXPECT_EQ(e->Btn_Finalizar->isEnabled(), c.finalizarHabilitado);
        EXPECT_EQ(e->Btn_Detalhes->isEnabled(), c.detalhes);
        EXPECT_EQ(dm().CDS_Mec_OProducao->editing(), c.editavel);
        EXPECT_EQ(dm().CDS_Tmp_Orcamento_Itens->recordCount(), 1);
        e->Btn_FecharClick();
    }
}

TEST_F(TelasProducaoTest, ApprovingWithoutItemsIsRefusedAndASavedOrderWritesItsItemsBack)
{
    parte(7, "Cliente Um");
    produto(1, "0001", "Mesa");
    produto(2, "0002", "Cadeira");
    TFrm_Mec_OProducao f;
    f.Btn_NovoClick();
    auto* e = f.dialogoEditor();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Edt_Status->text(), "Aberto");
    e->Btn_AprovarClick();
    EXPECT_EQ(dialogs.lastText(), "Campos Cliente, Itens,  devem estar preenchidos antes de salvar!");
    EXPECT_EQ(dialogs.shown().back().caption, "Atenção");
    EXPECT_EQ(dm().CDS_Mec_OProducao->value("status_orcamento").toString(), "1");
    EXPECT_EQ(contar("SELECT COUNT(*) FROM mrp_mec_oproducao"), 0);

    EscolherParteMRP() = [](QWidget*, const QString&, const QString&) {
        TFiltro r;
        r.F_retorno = true;
        r.F_id = "7";
        r.F_nome = "Cliente Um";
        return r;
    };
    e->Btn_ClienteClick();
    EscolherParteMRP() = nullptr;
    dialogs.clear();
    e->Btn_AprovarClick();
    EXPECT_EQ(dialogs.lastText(), "Campos Itens,  devem estar preenchidos antes de salvar!");

    // Two items through the item editor, then saved.
    int escolha = 1;
    estoque::seletor::SeletorInstalado() = [&](estoque::seletor::TipoSeletor, bool, const QString&) {
        TFiltro r;
        r.F_retorno = true;
        r.F_id = QString::number(escolha);
        r.F_nome = escolha == 1 ? "Mesa" : "Cadeira";
        return r;
    };
    for (int p : {1, 2}) {
        escolha = p;
        e->Btn_NovoItemClick();
        auto* it = e->dialogoItens();
        ASSERT_NE(it, nullptr);
        it->Btn_ProdutoClick();
        it->DBEdit_Quantidade->setText(p == 1 ? "3" : "5,5");
        it->Btn_SalvarClick();
    }
    ASSERT_EQ(dm().CDS_Tmp_Orcamento_Itens->recordCount(), 2);
    dialogs.clear();
    e->Btn_SalvarClick();
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    const int id = valor("SELECT MAX(id_orcamento) FROM mrp_mec_oproducao").toInt();
    ASSERT_GT(id, 0);
    EXPECT_EQ(valor("SELECT COALESCE(temp, '') FROM mrp_mec_oproducao WHERE id_orcamento = :p0", {id}).toString(), "");
    EXPECT_EQ(contar("SELECT COUNT(*) FROM mrp_mec_oproducao_itens WHERE id_orcamento = :p0", {id}), 2);
    EXPECT_DOUBLE_EQ(valor("SELECT quantidade FROM mrp_mec_oproducao_itens WHERE id_produto = 2").toDouble(), 5.5);
    const int idMesa = valor("SELECT id FROM mrp_mec_oproducao_itens WHERE id_produto = 1").toInt();

    // Removing one item and adding another: the removed one is deleted, the new one gets an id.
    ASSERT_TRUE(dm().CDS_Mec_OProducao->locate("id_orcamento", id));
    f.Btn_EditarClick();
    DataSet& b = *dm().CDS_Tmp_Orcamento_Itens;
    ASSERT_TRUE(b.locate("id_produto", 2));
    dialogs.answer(BtnYes);
    e->Btn_ExcluirItemClick();
    escolha = 2;
    e->Btn_NovoItemClick();
    e->dialogoItens()->Btn_ProdutoClick();
    e->dialogoItens()->DBEdit_Quantidade->setText("1");
    e->dialogoItens()->DBEdit_Lote->setText("MEU-LOTE");
    e->dialogoItens()->Btn_SalvarClick();
    dialogs.clear();
    e->Btn_AprovarClick();
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    EXPECT_EQ(valor("SELECT status_orcamento FROM mrp_mec_oproducao WHERE id_orcamento = :p0", {id}).toString(), "2");
    EXPECT_EQ(contar("SELECT COUNT(*) FROM mrp_mec_oproducao_itens WHERE id_orcamento = :p0", {id}), 2);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM mrp_mec_oproducao_itens WHERE id = :p0", {idMesa}), 1);
    EXPECT_EQ(valor("SELECT quantidade FROM mrp_mec_oproducao_itens WHERE lote = 'MEU-LOTE'").toDouble(), 1);
}

TEST_F(TelasProducaoTest, FinishingAnOrderNeedsEveryItemFinishedAndKeepsWhatProductionWrote)
{
    dados();
    sql("UPDATE mrp_mec_oproducao_itens SET status = '2' WHERE id = 2");
    sql("UPDATE mrp_mec_oproducao_itens SET status = '3' WHERE id = 3");   // cancelled
    TFrm_Mec_OProducao f;
    ASSERT_TRUE(dm().CDS_Mec_OProducao->locate("id_orcamento", 2));
    f.Btn_EditarClick();
    auto* e = f.dialogoEditor();
    e->Btn_FinalizarClick();
    EXPECT_EQ(dialogs.lastText(), "Para finalizar a Ordem de Produção deve finalizar todos os itens. Favor verificar.");
    EXPECT_EQ(valor("SELECT status_orcamento FROM mrp_mec_oproducao WHERE id_orcamento = 2").toString(), "2");
    e->Btn_FecharClick();

    sql("UPDATE mrp_mec_oproducao_itens SET status = '2', data_fim = '2026-01-30' WHERE id = 3");
    ASSERT_TRUE(dm().CDS_Mec_OProducao->locate("id_orcamento", 2));
    f.Btn_EditarClick();
    // Production control changes an item while the editor is open: the editor's copy is older.
    sql("UPDATE mrp_mec_oproducao_itens SET data_vencimento = '2027-01-01' WHERE id = 3");
    dialogs.clear();
    e->Btn_FinalizarClick();
    EXPECT_EQ(dialogs.lastText(), "Ordem de Produção fechada com sucesso.");
    EXPECT_EQ(valor("SELECT status_orcamento FROM mrp_mec_oproducao WHERE id_orcamento = 2").toString(), "4");
    EXPECT_EQ(valor("SELECT status FROM mrp_mec_oproducao_itens WHERE id = 3").toString(), "2");
    EXPECT_EQ(valor("SELECT data_vencimento FROM mrp_mec_oproducao_itens WHERE id = 3").toDate(), QDate(2027, 1, 1));
}

TEST_F(TelasProducaoTest, TheDetailShowsTheItemWithButtonsForItsStatus)
{
    dados();
    TFrm_Mec_ListaProducao l;
    EXPECT_EQ(l.getTitulo(), "Lista Itens em Produção");
    EXPECT_TRUE(l.CheckBox_Prazo->isChecked());
    EXPECT_EQ(l.Edit_Data1->text(), "15/01/2026");   // the earliest delivery of any open item
    DataSet& lp = *dm().CDS_ListaProducao;
    ASSERT_EQ(lp.recordCount(), 2);   // items 2 and 3: item 1's order is not approved
    ASSERT_TRUE(lp.locate("id", 2));
    l.Btn_DetalhesClick();
    TFrm_Mec_DetalhesProducao* d = l.dialogoDetalhes();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->DBEdit_Lote->text(), "20260110000002");
    EXPECT_EQ(d->DBEdit_DataInicio->text(), "12/01/2026");
    EXPECT_FALSE(d->Btn_Inicializar->isVisibleTo(d));
    EXPECT_TRUE(d->Btn_Finalizar->isVisibleTo(d));
    EXPECT_TRUE(d->Btn_NovoMateria->isEnabled());
    EXPECT_EQ(dm().CDS_DetalhesMateriaPrima->recordCount(), 3);
    DataSet& st = *dm().CDS_DetalhesSetores;
    ASSERT_TRUE(st.locate("setor", "Montagem"));
    EXPECT_FALSE(d->Btn_FinalizarSetor->isHidden());
    EXPECT_TRUE(d->Btn_IniciarSetor->isHidden());
    ASSERT_TRUE(st.locate("setor", "Pintura"));
    EXPECT_FALSE(d->Btn_IniciarSetor->isHidden());
    d->Btn_IniciarSetorClick();
    EXPECT_EQ(st.value("setor").toString(), "Pintura");
    EXPECT_EQ(st.value("f_status").toString(), "Iniciado");
    EXPECT_FALSE(d->Btn_FinalizarSetor->isHidden());

    ASSERT_TRUE(lp.locate("id", 3));
    l.Btn_DetalhesClick();
    EXPECT_TRUE(d->Btn_Inicializar->isVisibleTo(d));
    EXPECT_FALSE(d->Btn_Finalizar->isVisibleTo(d));
    EXPECT_FALSE(d->Btn_NovoMateria->isEnabled());
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
}

// Pictures of the screens, with data, for the eye (ZELMORA_SCREENSHOT_DIR under a display).
TEST_F(TelasProducaoTest, Screenshots)
{
    if (qEnvironmentVariable("ZELMORA_SCREENSHOT_DIR").isEmpty())
        GTEST_SKIP() << "ZELMORA_SCREENSHOT_DIR not set";
    dados();
    {
        QWidget painel;
        painel.setLayout(new QVBoxLayout);
        QWidget dono;
        TPri_MRP_MEC c(&painel, &dono);
        c.ShowOproducao();
        painel.resize(1150, 560);
        fotografar(painel, "producao_ordens");
        c.ShowListaProducao();
        auto* lista = qobject_cast<TFrm_Mec_ListaProducao*>(c.telaAtual());
        ASSERT_NE(lista, nullptr);
        lista->CheckBox_Produto->setChecked(true);
        fotografar(painel, "producao_lista_itens");
    }
    TFrm_Mec_OProducao f;
    ASSERT_TRUE(dm().CDS_Mec_OProducao->locate("id_orcamento", 2));
    f.Btn_EditarClick();
    foto(*f.dialogoEditor(), "producao_ordem_editor_aprovada");
    f.dialogoEditor()->Btn_FecharClick();
    ASSERT_TRUE(dm().CDS_Mec_OProducao->locate("id_orcamento", 1));
    f.Btn_EditarClick();
    auto* e = f.dialogoEditor();
    e->Edt_Cliente->setText("Cliente Um");
    foto(*e, "producao_ordem_editor_aberta");
    dm().CDS_Tmp_Orcamento_Itens->first();
    e->Btn_EditarItemClick();
    foto(*e->dialogoItens(), "producao_ordem_item");
    e->dialogoItens()->Btn_CancelarClick();
    e->Btn_FecharClick();

    TFrm_Mec_ListaProducao l;
    ASSERT_TRUE(dm().CDS_ListaProducao->locate("id", 2));
    l.Btn_DetalhesClick();
    auto* d = l.dialogoDetalhes();
    foto(*d, "producao_detalhe_materiais");
    d->PageControl1->setCurrentIndex(1);
    foto(*d, "producao_detalhe_setores");
    d->PageControl1->setCurrentIndex(0);
    d->Btn_BaixaIndividualClick();
    foto(*d->dialogoBaixaIndividual(), "producao_baixa_individual");
    d->dialogoBaixaIndividual()->reject();
    d->Btn_NovoMateriaClick();
    foto(*d->dialogoBaixaAdicional(), "producao_material_adicional");
    d->dialogoBaixaAdicional()->Btn_Cancelar->click();
    d->PageControl1->setCurrentIndex(1);
    d->Btn_DetalhesSetorClick();
    foto(*d->dialogoSetorIndividual(), "producao_setor_detalhe");
    d->dialogoSetorIndividual()->Btn_Cancelar->click();
    d->Btn_NovoSetorClick();
    foto(*d->dialogoSetorAdicional(), "producao_setor_adicional");
    d->dialogoSetorAdicional()->Btn_Cancelar->click();
}

TEST_F(TelasProducaoTest, TwoItemsOfOneOrderWithOneLotAreRefusedAtTheSave)
{
    parte(7, "Cliente Um");
    produto(1, "0001", "Mesa");
    estoque::seletor::SeletorInstalado() = [](estoque::seletor::TipoSeletor, bool, const QString&) {
        TFiltro r;
        r.F_retorno = true;
        r.F_id = "1";
        r.F_nome = "Mesa";
        return r;
    };
    TFrm_Mec_OProducao f;
    f.Btn_NovoClick();
    auto* e = f.dialogoEditor();
    dm().CDS_Mec_OProducao->setValue("id_cliente", 7);
    for (int i = 0; i < 2; ++i) {
        e->Btn_NovoItemClick();
        e->dialogoItens()->Btn_ProdutoClick();
        e->dialogoItens()->DBEdit_Quantidade->setText("1");
        e->dialogoItens()->DBEdit_Lote->setText("REPETIDO");
        e->dialogoItens()->Btn_SalvarClick();
    }
    ASSERT_EQ(dm().CDS_Tmp_Orcamento_Itens->recordCount(), 2);
    e->Btn_Salvar->click();
    EXPECT_EQ(dialogs.lastText(), "Já existe item de produção com o lote especificado. Favor verificar.");
    EXPECT_EQ(contar("SELECT COUNT(*) FROM mrp_mec_oproducao"), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM mrp_mec_oproducao_itens"), 0);
    EXPECT_TRUE(dm().CDS_Mec_OProducao->editing());   // the editor stays with its data
}
