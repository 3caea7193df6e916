#pragma once
// The module controllers (TPri_ + area): each owns its area frame in the main window's work
// panel and the list frames of the area, one visible at a time. What an action opens is looked
// up by action name in Alvos when it runs (Abrir; the controllers' Show<X> operations are the actions'
// "operacao" in the areas' tables, through which they find their action):
//  - a registered frame is created once inside the area's work panel (the stock and production
//    areas build a fresh one on every use) and shown again later; frames implement
//    zel::ui::Tela: its getTitulo() is the area's sub-title (empty, or a frame without it: the
//    action's caption), recarregar() runs when an existing frame is shown again, onClose()
//    before a frame is freed;
//  - a registered form is opened with the main window as parent;
//  - nothing registered: "Esta área do sistema ainda não está disponível.".
#include "app/mainwindow/acoes.h"

#include <QHash>
#include <QSet>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;
class TFrm_Model_Principal;
class TFrm_Inicial;

class TPri_Modulo {
public:
    TPri_Modulo(Modulo m, QWidget* fobj_parent, QObject* fobj_pai);
    virtual ~TPri_Modulo();
    TPri_Modulo(const TPri_Modulo&) = delete;
    TPri_Modulo& operator=(const TPri_Modulo&) = delete;

    QWidget* obj_parent;   // the main window's work panel
    QObject* obj_pai;      // the main window

    Modulo modulo() const { return modulo_; }
    // Creates the area frame on first use and shows it with no list and no sub-title.
    virtual void Show();
    // Hides the area frame and its lists.
    virtual void Hidden();
    // Runs what is registered for the action in this area.
    void Abrir(const QString& acao);
    void HiddenLista(const QString& acao);

    TFrm_Model_Principal* areaFrame() const { return area_; }
    QWidget* listaFrame(const QString& acao) const { return listas_.value(acao); }
    static QString tituloLista(QWidget* frame);

    static const QString& MsgIndisponivel();

protected:
    virtual TFrm_Model_Principal* criarArea();
    void esconderListas(const QString& exceto = {});
    void liberarLista(const QString& acao);
    void ShowLista(const QString& acao);
    // HiddenLista of the area's action whose operation this is ("ShowNF").
    void esconder(const char* operacao);
    bool manter(const QString& acao) const;
    bool sobreposta(const QString& acao) const;

    Modulo modulo_;
    bool recriarListas_ = false;
    // With recriarListas_: the lists of these operations ("ShowNF") are only hidden (after their
    // onClose) instead of freed, and shown again through their recarregar.
    QSet<QString> manterOperacoes_;
    // With recriarListas_: the operations of the lists shown over the others, which stay alive
    // (hidden) behind them until a list that is not one of these opens, the area's start is shown
    // or the page changes; shown again through their recarregar while they live.
    QSet<QString> sobrepostas_;
    QPointer<TFrm_Model_Principal> area_;
    QHash<QString, QPointer<QWidget>> listas_;
};

// The start page.
class TPri_Inicial : public TPri_Modulo {
public:
    TPri_Inicial(QWidget* fobj_parent, QObject* fobj_pai) : TPri_Modulo(Modulo::Inicial, fobj_parent, fobj_pai) {}
    TFrm_Inicial* frame() const;

protected:
    TFrm_Model_Principal* criarArea() override;
};

class TPri_Categorias : public TPri_Modulo {
public:
    TPri_Categorias(QWidget* fobj_parent, QObject* fobj_pai) : TPri_Modulo(Modulo::Categorias, fobj_parent, fobj_pai) {}
};

// The commercial area ("Comercial"): opening the classifications or the payment conditions closes
// and frees every list first (the order list with its editors included); the order list and the
// quotes open over the lists shown, which stay behind them until another list, the area's start
// or another page closes them.
class TPri_Comercial : public TPri_Modulo {
public:
    TPri_Comercial(QWidget* fobj_parent, QObject* fobj_pai);
};

class TPri_ClienteFornecedor : public TPri_Modulo {
public:
    TPri_ClienteFornecedor(QWidget* fobj_parent, QObject* fobj_pai) : TPri_Modulo(Modulo::ClienteFornecedor, fobj_parent, fobj_pai) {}
};

// The accounts area ("Contas"): its one list is the bank account list, the screen the
// registrations table declares for the operation "ShowContas".
class TPri_Contas : public TPri_Modulo {
public:
    TPri_Contas(QWidget* fobj_parent, QObject* fobj_pai) : TPri_Modulo(Modulo::Contas, fobj_parent, fobj_pai) {}
    // Shows the account list in this area (created once) with its title as the sub-title.
    void ShowContas();
    // Hides the account list, keeping it, and clears the sub-title.
    void HiddenContas();

private:
    static QString acaoContas();
};

// The planning area ("Planejamento Financeiro"): one screen at a time, built anew every time it is
// opened (the one shown before gets its onClose and is freed), except the budget stock movement,
// which is only hidden and shown again through its recarregar. The screens are the ones the
// planning area registers for its actions (planning/forms/fabricas_telas.h).
class TPri_Programacao : public TPri_Modulo {
public:
    TPri_Programacao(QWidget* fobj_parent, QObject* fobj_pai);
    void ShowOrcamentoGeral();
    void ShowOrcamento();
    void ShowDRE();
    void ShowMetas();
    void ShowMetasFisica();
    void ShowMetas_20();
    void ShowMovimentoEstoque();
    void ShowConsolidado();
    void ShowProjetado();
    void ShowFichaTecnica();
    void HiddenOrcamentoGeral();
    void HiddenOrcamento();
    void HiddenDRE();
    void HiddenMetas();
    void HiddenMetasFisica();
    void HiddenMetas_20();
    void HiddenMovimentoEstoque();
    void HiddenConsolidado();
    void HiddenProjetado();
    void HiddenFichaTecnica();
    // Closes every screen, in the order budget, goals, budget list, stock movement, physical
    // goals, consolidated, projected, cost sheet, income statement, goals 2.0.
    void FecharTelas();
    // The screen shown (nullptr when none).
    QWidget* telaAtual() const;

private:
    void mostrar(const char* operacao);
};

// The financial area: one screen at a time, each built anew by its Show<X> (the one shown before
// is closed and freed, so a screen always opens with its filters at their first values). The
// screens are the financial table's (financial/forms/tabela_financeiro); "Remessa" and "Retorno"
// are the bank-slip area's.
class TPri_Caixa : public TPri_Modulo {
public:
    TPri_Caixa(QWidget* fobj_parent, QObject* fobj_pai) : TPri_Modulo(Modulo::Caixa, fobj_parent, fobj_pai) { recriarListas_ = true; }
    void ShowContasPagar();
    void ShowContasReceber();
    void ShowCaixa();
    void ShowFluxo();
    void ShowCustodia();
    void ShowExtrato();
    void ShowTransferencia();
    void ShowFaturamento();
    void ShowRemessa();
    // The bank return form, modal; the screen shown stays.
    void ShowRetorno();
    void HiddenContasPagar();
    void HiddenContasReceber();
    void HiddenCaixa();
    void HiddenFluxo();
    void HiddenCustodia();
    void HiddenExtrato();
    void HiddenTransferencia();
    void HiddenFaturamento();
    void HiddenRemessa();
    // The screen frame shown (nullptr when none).
    QWidget* telaAtual() const;

private:
    void mostrar(const char* operacao);
};

class TPri_Estoque : public TPri_Modulo {
public:
    TPri_Estoque(QWidget* fobj_parent, QObject* fobj_pai) : TPri_Modulo(Modulo::Estoque, fobj_parent, fobj_pai) { recriarListas_ = true; }
};

class TPri_Extra : public TPri_Modulo {
public:
    TPri_Extra(QWidget* fobj_parent, QObject* fobj_pai) : TPri_Modulo(Modulo::Extra, fobj_parent, fobj_pai) {}
};

// The fiscal area ("Fiscal"): one list at a time; every list but the NF-e list is freed when
// another screen, page or the area's start is shown (so it opens afresh), while the NF-e list,
// once created, is only hidden and reloaded when shown again.
class TPri_CadastroNF : public TPri_Modulo {
public:
    TPri_CadastroNF(QWidget* fobj_parent, QObject* fobj_pai);
};

// The production area ("Produção"): one of four lists at a time, each built anew by its Show<X>
// (the one shown before is closed and freed, so a list opens with its filters at their defaults).
class TPri_MRP_MEC : public TPri_Modulo {
public:
    TPri_MRP_MEC(QWidget* fobj_parent, QObject* fobj_pai) : TPri_Modulo(Modulo::MRP_MEC, fobj_parent, fobj_pai) { recriarListas_ = true; }
    void ShowOproducao();
    void ShowListaProducao();
    void ShowLista_OCompra();
    void ShowOrdemCompra();
    void HiddenOproducao();
    void HiddenListaProducao();
    void HiddenLista_OCompra();
    void HiddenOrdemCompra();
    // The list shown (nullptr when none).
    QWidget* telaAtual() const;

private:
    void mostrar(const char* operacao);
};

class TPri_Relatorio : public TPri_Modulo {
public:
    TPri_Relatorio(QWidget* fobj_parent, QObject* fobj_pai) : TPri_Modulo(Modulo::Relatorio, fobj_parent, fobj_pai) {}
};
