// The list frames on the database: opened from the ribbon under their flags, rows and colours,
// totals, the status check, the settlement window and the custody dialog they open.
#include "financeiro_fixture.h"

#include "financial/acoes_financeiro.h"
#include "financial/forms/tabela_financeiro.h"
#include "app/mainwindow/alvos.h"
#include "app/mainwindow/forms/controladores.h"
#include "app/mainwindow/forms/frm_model_principal.h"
#include "app/mainwindow/forms/frm_principal.h"
#include "app/mainwindow/forms/registrar_app.h"
#include "financial/forms/frm_caixa_contas.h"
#include "financial/forms/frm_caixa_custodia.h"
#include "financial/forms/frm_caixa_multiplos_dialogos.h"
#include "financial/forms/frm_caixa_pagamentomultiplos.h"
#include "financial/forms/registrar_listas.h"
#include "platform/ui/br_edits.h"
#include "platform/ui/cadastro_dialogo.h"
#include "platform/ui/checked_combo_box.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace zel::financeiro;

namespace {
class ListaTelaTest : public FinanceiroDbTest {
protected:
    void SetUp() override
    {
        FinanceiroDbTest::SetUp();
        zel::ui::ExibirModal() = false;
        TPermissoes& p = *Sistema_Global().permissoes;
        p.F_Login = "adm";
        p.F_Nome = "Administrador";
        int n = 0;
        const TPermissoes::Flag* f = TPermissoes::flags(&n);
        for (int i = 0; i < n; ++i)
            p.*(f[i].field) = "S";
        Alvos::limpar();
        RegistrarApp();
        RegistrarFinanceiro();
        RegistrarListasFinanceiro();
    }
    void TearDown() override
    {
        Alvos::limpar();
        zel::ui::ExibirModal() = true;
        FinanceiroDbTest::TearDown();
    }
    // Accounts with rows of every colour for the two lists.
    void dados()
    {
        const QDate hoje = QDate::currentDate();
        const int a = conta("despesa", 9001, "NF-100");
        parcela(a, 1, "100.00", hoje);
        parcela(a, 2, "100.00", hoje);
        parcela(a, 3, "50.00", hoje.addDays(-2));
        const int b = conta("despesa", 9001, "NF-101");
        parcela(b, 1, "1234.56", hoje.addDays(10));
        const int r = conta("receita", 9002, "PED-7");
        parcela(r, 1, "300.00", hoje);
        parcela(r, 2, "300.00", hoje.addDays(30));
        const int r2 = conta("receita", 9003, "PED-8");
        parcela(r2, 1, "80.00", hoje.addDays(-1));
    }
};
}

TEST_F(ListaTelaTest, RibbonAbreAsListasSobSuasPermissoes)
{
    dados();
    TFrm_Principal w;
    w.executarModal = [](QDialog&) {};
    w.show();
    ASSERT_TRUE(w.FormShow());
    TPermissoes& p = *Sistema_Global().permissoes;
    for (auto [acao, flag] : {std::pair{Acao::AC_Caixa_ContasPagar, "F_CONTAS_PAGAR"},
                              std::pair{Acao::AC_Caixa_ContasReceber, "F_CONTAS_RECEBER"}}) {
        *p.flag(flag) = "N";
        dialogs.clear();
        w.executarAcao(acao);
        EXPECT_EQ(dialogs.texts(),
                  QStringList{"Usuário: Administrador, não possui permissão para esta área do sistema!"});
        EXPECT_EQ(w.Pri_Caixa->listaFrame(acao), nullptr);
        *p.flag(flag) = "S";
        dialogs.clear();
        w.executarAcao(acao);
        EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
        auto* lista = qobject_cast<TFrm_Caixa_Contas*>(w.Pri_Caixa->listaFrame(acao));
        ASSERT_NE(lista, nullptr);
        EXPECT_TRUE(lista->isVisible());
        EXPECT_GE(lista->VTT->topLevelItemCount(), 1);
    }
}

TEST_F(ListaTelaTest, LinhasCoresTotaisEStatus)
{
    dados();
    TFrm_Caixa_ContasPagar f;
    // Opened, the list reaches the last open instalment: the account due in ten days is there.
    EXPECT_EQ(f.Edt_Vencimento2->date(), QDate::currentDate().addDays(10));
    EXPECT_EQ(f.VTT->topLevelItemCount(), 2);
    f.Edt_Vencimento2->setDate(QDate::currentDate());
    ASSERT_TRUE(f.Btn_FiltrarClick());
    EXPECT_EQ(f.VTT->topLevelItemCount(), 1);
    f.Edt_Vencimento2->setDate(QDate::currentDate().addDays(30));
    ASSERT_TRUE(f.Btn_FiltrarClick());
    ASSERT_EQ(f.VTT->topLevelItemCount(), 2);
    QTreeWidgetItem* a = f.VTT->topLevelItem(0);
    EXPECT_EQ(a->text(1), "Fornecedor Alfa");
    EXPECT_EQ(a->background(0).color(), QColor(255, 117, 117));
    EXPECT_TRUE(a->font(0).bold());
    ASSERT_EQ(a->childCount(), 3);
    EXPECT_EQ(a->child(0)->background(2).color(), QColor(255, 255, 153));
    EXPECT_EQ(a->child(2)->background(2).color(), QColor(255, 117, 117));
    EXPECT_EQ(f.VTT->topLevelItem(1)->background(0).color(), QColor(153, 255, 102));
    EXPECT_EQ(f.Lbl_Totais->text(), "Total a Pagar R$ 1.484,56        Total Paga R$ 0,00      Saldo R$ -1.484,56");
    EXPECT_EQ(f.CheckedComboBox_Status->displayText(), "Aberta, Reembolso");

    f.CheckedComboBox_Status->checkAll(false);
    EXPECT_FALSE(f.Btn_FiltrarClick());
    EXPECT_EQ(dialogs.lastText(), "Selecione ao menos um status");
    EXPECT_EQ(f.VTT->topLevelItemCount(), 2);   // the tree stays as it was

    dialogs.clear();
    f.VTT->setCurrentItem(nullptr);
    f.Btn_PagamentoClick();
    EXPECT_EQ(dialogs.lastText(), "Antes você deve escolher um item!");

    // "Atualizar" brings every filter back
    f.Btn_Atualizar->click();
    EXPECT_EQ(f.CheckedComboBox_Status->checkedCount(), 2);
    EXPECT_EQ(f.Edt_Vencimento2->date(), QDate::currentDate().addDays(10));
    EXPECT_EQ(f.VTT->topLevelItemCount(), 2);
}

// A sale's instalments fall due after today: the receivables open showing them, from the oldest
// overdue one on.
TEST_F(ListaTelaTest, RecebiveisAbremComAsParcelasFuturas)
{
    dados();
    TFrm_Caixa_ContasReceber f;
    EXPECT_EQ(f.Edt_Vencimento1->date(), QDate::currentDate().addDays(-1));
    EXPECT_EQ(f.Edt_Vencimento2->date(), QDate::currentDate().addDays(30));
    EXPECT_EQ(f.VTT->topLevelItemCount(), 2);
    int parcelas = 0;
    for (int i = 0; i < f.VTT->topLevelItemCount(); ++i)
        parcelas += f.VTT->topLevelItem(i)->childCount();
    EXPECT_EQ(parcelas, 3);
}

TEST_F(ListaTelaTest, JanelaDeRecebimentoQuitaPeloCaixa)
{
    dados();
    TFrm_Caixa_ContasReceber lista;
    lista.Edt_Vencimento2->setDate(QDate::currentDate());   // the instalment due in 30 days left out
    ASSERT_TRUE(lista.Btn_FiltrarClick());
    const int conta = lista.VTT->topLevelItem(0)->text(12).toInt();
    TFrm_Caixa_pagamentomultiplos j(TipoConta::Receber, conta, MontarFiltro(TipoConta::Receber, lista.Painel()));
    ASSERT_EQ(j.VTT_Parcelas->topLevelItemCount(), 1);   // the list's due-date range still applies
    j.MostrarPagina(2);
    j.Btn_SalvarClick();
    EXPECT_EQ(dialogs.lastText(), "Selecione ao menos uma parcela a ser paga!");
    j.VTT_Parcelas->topLevelItem(0)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(j.Edt_TotalSelecionado->text(), "300");
    j.Btn_SalvarClick();
    EXPECT_EQ(j.pagina(), 0);
    EXPECT_EQ(j.Edt_TotalSelecionado->text(), "0");
    EXPECT_EQ(j.VTT_Parcelas->topLevelItemCount(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM contas_pagar_receber_parcelas WHERE id_contas_pagar_receber=:c AND status='Paga'",
                     {{"c", conta}}).toInt(), 1);
}

TEST_F(ListaTelaTest, CustodiaPelaTela)
{
    dados();
    TFrm_Caixa_ContasReceber_Custodia d;
    d.Iniciar();
    ASSERT_EQ(d.VTT->topLevelItemCount(), 2);
    QTreeWidgetItem* t = d.VTT->topLevelItem(0)->child(0);
    t->setCheckState(0, Qt::Checked);
    EXPECT_EQ(d.Edt_Total->text(), "300");
    d.Edt_Bordero->setText("B-77");
    d.Cmb_Conta->setCurrentIndex(d.Cmb_Conta->findData(banco));
    ASSERT_TRUE(d.Salvar());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM contas_pagar_receber_parcelas WHERE status='20' AND bordero='B-77'").toInt(), 1);
}

// Pictures of both lists to look at: ZELMORA_FIN_SCREENSHOTS=<folder>.
TEST_F(ListaTelaTest, Fotos)
{
    const QString pasta = qEnvironmentVariable("ZELMORA_FIN_SCREENSHOTS");
    if (pasta.isEmpty())
        GTEST_SKIP() << "ZELMORA_FIN_SCREENSHOTS not set";
    dados();
    TFrm_Caixa_ContasPagar p;
    TFrm_Caixa_ContasReceber r;
    for (TFrm_Caixa_Contas* f : {static_cast<TFrm_Caixa_Contas*>(&p), static_cast<TFrm_Caixa_Contas*>(&r)}) {
        f->resize(1300, 640);
        f->Edt_Vencimento2->setDate(QDate::currentDate().addDays(40));
        f->Btn_FiltrarClick();
        f->VTT->expandAll();
        f->show();
        QCoreApplication::processEvents();
        ASSERT_TRUE(f->grab().save(QDir(pasta).filePath(f->objectName() + ".png")));
    }
    const int conta = p.VTT->topLevelItem(0)->text(12).toInt();
    TFrm_Caixa_pagamentomultiplos j(TipoConta::Pagar, conta, MontarFiltro(TipoConta::Pagar, p.Painel()));
    j.MostrarPagina(1);
    j.VTT_Parcelas->topLevelItem(0)->setCheckState(0, Qt::Checked);
    j.AdicionarNova({"4", QDate::currentDate().addDays(30).toString("dd/MM/yyyy"), "100,00", doc, false});
    j.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(j.grab().save(QDir(pasta).filePath("pagamento_multiplo.png")));
    TFrm_Caixa_ContasReceber_Custodia d;
    d.show();
    d.VTT->topLevelItem(0)->child(0)->setCheckState(0, Qt::Checked);
    QCoreApplication::processEvents();
    ASSERT_TRUE(d.grab().save(QDir(pasta).filePath("custodia.png")));
}

// Renegotiation through the window, its interest and new-instalment dialogs included.
TEST_F(ListaTelaTest, RenegociacaoPelaJanelaComOsDialogos)
{
    const QDate hoje = QDate::currentDate();
    const int c = conta("despesa", 9001, "NF-200");
    const int p2 = parcela(c, 2, "100.00", hoje);
    const int p3 = parcela(c, 3, "50.00", hoje, "Reembolso");
    TFrm_Caixa_ContasPagar lista;
    TFrm_Caixa_pagamentomultiplos j(TipoConta::Pagar, c, MontarFiltro(TipoConta::Pagar, lista.Painel()));
    ASSERT_EQ(j.VTT_Parcelas->topLevelItemCount(), 2);
    j.VTT_Parcelas->topLevelItem(0)->setCheckState(0, Qt::Checked);
    j.VTT_Parcelas->topLevelItem(1)->setCheckState(0, Qt::Checked);
    j.VTT_Parcelas->setCurrentItem(j.VTT_Parcelas->topLevelItem(0));
    TFrm_Caixa_Update_JurDes::AoExibir() = [](TFrm_Caixa_Update_JurDes& d) {
        d.Edt_Juros->setText("10,00");
        d.Btn_SalvarClick();
    };
    j.Btn_JurosDescontos->click();
    EXPECT_EQ(j.Edt_TotalSelecionado->text(), "160");
    TFrm_Caixa_Update_Parcelas_ReceMultiplos::AoExibir() = [&](TFrm_Caixa_Update_Parcelas_ReceMultiplos& p) {
        p.Edt_Numero->setText("4");
        p.Edt_Valor->setText("159,99");
        p.DBComboBox_Doc->setCurrentIndex(p.DBComboBox_Doc->findData(doc));
        p.Edt_Vencimento->setDate(hoje.addDays(30));
        p.Btn_SalvarClick();
    };
    j.Btn_NovoParcela->click();
    TFrm_Caixa_Update_JurDes::AoExibir() = nullptr;
    TFrm_Caixa_Update_Parcelas_ReceMultiplos::AoExibir() = nullptr;
    j.MostrarPagina(4);
    j.Btn_SalvarClick();
    EXPECT_EQ(dialogs.lastText(), "Total de parcelas a serem renegociadas deve ser igual ao total das parcelas novas!");
    EXPECT_EQ(status(p2), "Aberta");
    j.VTT_Novo->topLevelItem(0)->setText(4, "160,00");
    j.Btn_SalvarClick();
    EXPECT_EQ(status(p2), "12");
    EXPECT_EQ(status(p3), "13");
    EXPECT_EQ(scalar("SELECT numero_ass FROM contas_pagar_receber_parcelas WHERE id_contas_pagar_receber=:c AND numero=4",
                     {{"c", c}}).toString(), "2;3");
    EXPECT_EQ(j.pagina(), 0);
    EXPECT_EQ(j.VTT_Parcelas->topLevelItemCount(), 0);   // the new one falls after the list's dates
}
