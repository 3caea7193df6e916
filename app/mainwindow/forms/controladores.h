#pragma once
// The module controllers (TPri_ + area): each owns its area frame in the main window's work
// panel and the list frames of the area, one visible at a time. What an action opens is looked
// up by action name in Alvos when it runs:
//  - a registered frame is created once inside the area's work panel (the stock and production
//    areas build a fresh one on every use) and shown again later; frames implement
//    zel::ui::Tela: its getTitulo() is the area's sub-title (empty, or a frame without it: the
//    action's caption), recarregar() runs when an existing frame is shown again, onClose()
//    before a frame is freed;
//  - a registered form is opened with the main window as parent;
//  - nothing registered: "Esta área do sistema ainda não está disponível.".
#include "app/mainwindow/acoes.h"

#include <QHash>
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

    Modulo modulo_;
    bool recriarListas_ = false;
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
    void ShowPais() { Abrir(QStringLiteral("AC_Cat_Pri_Pais")); }
    void ShowEstados() { Abrir(QStringLiteral("AC_Cat_Ger_Estados")); }
    void ShowCidades() { Abrir(QStringLiteral("AC_Cat_Ger_Cidades")); }
    void ShowCatClienteFornecedor() { Abrir(QStringLiteral("AC_Cat_Ger_CatClienteFornecedor")); }
    void ShowClasClienteFornecedor() { Abrir(QStringLiteral("AC_Cat_Ger_ClassClienteFornecedor")); }
    void ShowCargos() { Abrir(QStringLiteral("AC_Cat_Ger_Cargos")); }
    void ShowTabelaPreco() { Abrir(QStringLiteral("AC_CAT_TabelaPreco")); }
    void ShowDocumentos() { Abrir(QStringLiteral("AC_Cat_Fin_Documentos")); }
    void ShowBancos() { Abrir(QStringLiteral("AC_Cat_Fin_Bancos")); }
    void ShowTipoConta() { Abrir(QStringLiteral("AC_Cat_Fin_TipoContas")); }
    void ShowCentroCustos() { Abrir(QStringLiteral("AC_Cat_Fin_CentroCusto")); }
    void ShowContas() { Abrir(QStringLiteral("Action5")); }
    void ShowClientes() { Abrir(QStringLiteral("Action1")); }
    void ShowFornecedores() { Abrir(QStringLiteral("Action2")); }
    void ShowVendedores() { Abrir(QStringLiteral("Action4")); }
    void ShowTranportadores() { Abrir(QStringLiteral("Action8")); }
    void ShowLogin() { Abrir(QStringLiteral("AC_Login")); }
    void ShowEmpresa() { Abrir(QStringLiteral("AC_Empresa")); }
    void ShowParametros() { Abrir(QStringLiteral("AC_CAT_Parametros")); }
    void ShowParametroNotaFiscal() { Abrir(QStringLiteral("AC_ParametroNF")); }
    void ShowCor() { Abrir(QStringLiteral("ACM_Cor")); }
    void ShowTamanho() { Abrir(QStringLiteral("ACM_Tamanho")); }
};

class TPri_Comercial : public TPri_Modulo {
public:
    TPri_Comercial(QWidget* fobj_parent, QObject* fobj_pai) : TPri_Modulo(Modulo::Comercial, fobj_parent, fobj_pai) {}
    void ShowParametroPedido() { Abrir(QStringLiteral("ACM_Comercial_Parametro_Pedido")); }
    void ShowClassificacao() { Abrir(QStringLiteral("ACM_Comercial_Classificacao")); }
    void ShowCondicao() { Abrir(QStringLiteral("ACM_Comercial_Condicao")); }
    void ShowOrcamento() { Abrir(QStringLiteral("AC_Extra_Orcamento")); }
    void ShowPedido() { Abrir(QStringLiteral("ACM_Comercial_Pedido")); }
    void ShowRomaneio() { Abrir(QStringLiteral("ACM_Comercial_Romaneio")); }
};

class TPri_ClienteFornecedor : public TPri_Modulo {
public:
    TPri_ClienteFornecedor(QWidget* fobj_parent, QObject* fobj_pai) : TPri_Modulo(Modulo::ClienteFornecedor, fobj_parent, fobj_pai) {}
    void ShowClientes() { Abrir(QStringLiteral("Action1")); }
    void ShowFornecedores() { Abrir(QStringLiteral("Action2")); }
    void ShowVendedores() { Abrir(QStringLiteral("Action4")); }
};

class TPri_Contas : public TPri_Modulo {
public:
    TPri_Contas(QWidget* fobj_parent, QObject* fobj_pai) : TPri_Modulo(Modulo::Contas, fobj_parent, fobj_pai) {}
};

class TPri_Programacao : public TPri_Modulo {
public:
    TPri_Programacao(QWidget* fobj_parent, QObject* fobj_pai) : TPri_Modulo(Modulo::Programacao, fobj_parent, fobj_pai) {}
    void ShowOrcamentoGeral() { Abrir(QStringLiteral("AC_Programacao_OrcamentoGeral")); }
    void ShowMetas() { Abrir(QStringLiteral("AC_Programacao_Metas")); }
    void ShowMovimentoEstoque() { Abrir(QStringLiteral("AC_Programacao_MovimentoEstoque")); }
    void ShowOrcamento() { Abrir(QStringLiteral("AC_Programacao_Orcamento")); }
    void ShowProjetado() { Abrir(QStringLiteral("AC_Programacao_Projetado")); }
    void ShowConsolidado() { Abrir(QStringLiteral("AC_Programacao_Consolidado")); }
    void ShowDRE() { Abrir(QStringLiteral("AC_Pro_DRE")); }
    void ShowFichaTecnica() { Abrir(QStringLiteral("AC_Programacao_FichaTecnica")); }
    void ShowMetas_20() { Abrir(QStringLiteral("AC_METAS")); }
    void ShowMetasFisica() { Abrir(QStringLiteral("AC_Programacao_MetasFisica")); }
};

class TPri_Caixa : public TPri_Modulo {
public:
    TPri_Caixa(QWidget* fobj_parent, QObject* fobj_pai) : TPri_Modulo(Modulo::Caixa, fobj_parent, fobj_pai) {}
    void ShowContasPagar() { Abrir(QStringLiteral("AC_Caixa_ContasPagar")); }
    void ShowContasReceber() { Abrir(QStringLiteral("AC_Caixa_ContasReceber")); }
    void ShowCustodia() { Abrir(QStringLiteral("AC_Caixa_Custodia")); }
    void ShowFluxo() { Abrir(QStringLiteral("AC_Caixa_Fluxo")); }
    void ShowCaixa() { Abrir(QStringLiteral("AC_Caixa_Caixa")); }
    void ShowTransferencia() { Abrir(QStringLiteral("AC_Caixa_Tranferencia")); }
    void ShowExtrato() { Abrir(QStringLiteral("AC_Caixa_Extrato")); }
    void ShowRemessa() { Abrir(QStringLiteral("AC_Caixa_Remessa")); }
    void ShowRetorno() { Abrir(QStringLiteral("AC_Caixa_Retorno")); }
    void ShowFaturamento() { Abrir(QStringLiteral("AC_Caixa_Faturamento")); }
};

class TPri_Estoque : public TPri_Modulo {
public:
    TPri_Estoque(QWidget* fobj_parent, QObject* fobj_pai) : TPri_Modulo(Modulo::Estoque, fobj_parent, fobj_pai) { recriarListas_ = true; }
    void ShowSubGrupo() { Abrir(QStringLiteral("AC_Estouque_SubGrupos")); }
    void ShowProduto() { Abrir(QStringLiteral("AC_Estoque_Produto")); }
    void ShowGrade() { Abrir(QStringLiteral("actGrade")); }
    void ShowTabelaProduto() { Abrir(QStringLiteral("ACT_Tabela_Produto")); }
    void ShowMovimentoEstoque() { Abrir(QStringLiteral("AC_Estoque_Movimento")); }
    void ShowMP() { Abrir(QStringLiteral("AC_Estoque_MP")); }
};

class TPri_Extra : public TPri_Modulo {
public:
    TPri_Extra(QWidget* fobj_parent, QObject* fobj_pai) : TPri_Modulo(Modulo::Extra, fobj_parent, fobj_pai) {}
};

class TPri_CadastroNF : public TPri_Modulo {
public:
    TPri_CadastroNF(QWidget* fobj_parent, QObject* fobj_pai) : TPri_Modulo(Modulo::CadastroNF, fobj_parent, fobj_pai) {}
    void ShowSPED() { Abrir(QStringLiteral("AC_SPED_Fiscal")); }
    void ShowSPEDApuracao() { Abrir(QStringLiteral("AC_SPED_Apucacao")); }
    void ShowParametroNotaFiscal() { Abrir(QStringLiteral("ACM_NF_Parametro")); }
    void ShowNcm() { Abrir(QStringLiteral("AC_CadNF_NCM")); }
    void ShowCFOP() { Abrir(QStringLiteral("AC_CFOP")); }
    void ShowCFOPCorrespondenciaNF() { Abrir(QStringLiteral("AC_Cad_CFOP_Correspondencia")); }
    void ShowTributacaoNF() { Abrir(QStringLiteral("AC_CadNF_Tributacao_NF")); }
    void ShowTributacaoICMSCustNF() { Abrir(QStringLiteral("AC_CadNF_TributacaoCustIMCS_NF")); }
    void ShowNF() { Abrir(QStringLiteral("AC_CadNF_NF")); }
    void ShowDistribuicao() { Abrir(QStringLiteral("AC_Distribuicao_DFe")); }
    void ShowInutilizacao() { Abrir(QStringLiteral("AC_Cad_Inutilizacao")); }
    void ShowDetalhesTributacao() { Abrir(QStringLiteral("AC_CadNF_DetalhesTributacao")); }
    void ShowTributacao() { Abrir(QStringLiteral("AC_CadNF_Tributacao")); }
    void ShowCst() { Abrir(QStringLiteral("AC_CadNF_CST")); }
    void ShowOpercao() { Abrir(QStringLiteral("AC_CadNF_Operacao")); }
    void ShowOBS() { Abrir(QStringLiteral("AC_OBS")); }
};

class TPri_MRP_MEC : public TPri_Modulo {
public:
    TPri_MRP_MEC(QWidget* fobj_parent, QObject* fobj_pai) : TPri_Modulo(Modulo::MRP_MEC, fobj_parent, fobj_pai) { recriarListas_ = true; }
    void ShowListaProducao() { Abrir(QStringLiteral("AC_MRP_MEC_ListaOProducao")); }
    void ShowOproducao() { Abrir(QStringLiteral("AC_MPR_MEC_Oproducao")); }
    void ShowLista_OCompra() { Abrir(QStringLiteral("AC_MRP_MEC_OCompra")); }
    void ShowOrdemCompra() { Abrir(QStringLiteral("AC_MRP_MEC_OrdemCompra")); }
};

class TPri_Relatorio : public TPri_Modulo {
public:
    TPri_Relatorio(QWidget* fobj_parent, QObject* fobj_pai) : TPri_Modulo(Modulo::Relatorio, fobj_parent, fobj_pai) {}
    void ShowRelatorioCliente() { Abrir(QStringLiteral("ACM_RelatorioCliente")); }
    void ShowRelatorioFornecedor() { Abrir(QStringLiteral("ACM_RelatorioFornecedor")); }
    void ShowRelatorioVendedor() { Abrir(QStringLiteral("ACM_RelatorioVendedor")); }
    void ShowRelatorioProduto() { Abrir(QStringLiteral("ACM_RelatorioProduto")); }
    void ShowRelatorioInventario() { Abrir(QStringLiteral("ACM_RelatorioInventario")); }
    void ShowRelatorioPedido() { Abrir(QStringLiteral("ACM_Relatorio_Pedido")); }
    void ShowRelatorioComissao() { Abrir(QStringLiteral("ACM_Relatorio_Comissao")); }
    void ShowRelatorioNotaFiscal() { Abrir(QStringLiteral("ACM_Nota_Fiscal")); }
    void ShowRelatorioImpostos() { Abrir(QStringLiteral("ACM_RelatorioEstimativa")); }
    void ShowRelatorioLote() { Abrir(QStringLiteral("actLote")); }
    void ShowRelatorioProdutoPedido() { Abrir(QStringLiteral("actProdutoPorPedido")); }
    void ShowRelatorioRastreabilidade() { Abrir(QStringLiteral("actRastreabilidade")); }
};
