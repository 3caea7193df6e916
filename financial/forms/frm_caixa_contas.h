#pragma once
// The payables and receivables list frames (TFrm_Caixa_ContasPagar, TFrm_Caixa_ContasReceber):
// one frame told apart by the kind, with the filter panels, the two-level tree with its colours,
// the totals label and the buttons that start the other financial operations.
#include "financial/lista_arvore.h"
#include "platform/report/documento.h"
#include "platform/ui/tela.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace zel::ui {
class TCheckedComboBox;
class DateEdit;
}

class TFrm_Caixa_Contas : public QWidget, public zel::ui::Tela {
    Q_OBJECT
public:
    TFrm_Caixa_Contas(zel::financeiro::TipoConta tipo, QWidget* parent = nullptr);
    ~TFrm_Caixa_Contas() override;

    QString getTitulo() const override { return titulo_; }
    void recarregar() override { Inicializar(); }
    void onClose() override;

    // Every filter back to its first value ("Tipo" kept after the first time), then filter.
    void Inicializar();
    // Builds the filter; shows its message and returns false when invalid, else reloads the tree.
    bool Btn_FiltrarClick();
    void Btn_PagamentoClick();
    void Btn_TitulosDescontadosClick();
    void Btn_NovoClick();
    void Btn_EstornarClick();
    // "Relatorio": the filter (tree reloaded), then the report of the filtered instalments in the
    // preview; false, with the filter's message, when the filter is invalid.
    bool Btn_RelatorioClick();

    zel::financeiro::PainelFiltro Painel() const;
    // The account id of the focused row; 0 when none.
    int ContaFocada() const;

    // Screens of other parts of the financial area, set by its registration.
    static std::function<void(QWidget* dono)>& AbrirEntrada(zel::financeiro::TipoConta t);
    static std::function<void(QWidget* dono, int idConta)>& AbrirEstorno();
    // Where the report goes: the report engine's preview (tests keep the document instead).
    static std::function<void(const zel::report::Documento&, QWidget* dono)>& SaidaRelatorio();

    zel::financeiro::TipoConta tipo() const { return tipo_; }

    QLabel* Lbl_Titulo;
    zel::ui::TCheckedComboBox* CheckedComboBox_Status;
    QGroupBox *Panel_Status, *Panel_Vencimento, *Panel_Emissao, *Panel_CliFor, *Panel_Vendedor,
        *Panel_PlanoContas, *Panel_Tipo, *Panel_Obs, *Panel_TipoDocumento;
    zel::ui::DateEdit *Edt_Vencimento1, *Edt_Vencimento2, *Edt_Emissao1, *Edt_Emissao2;
    QLineEdit *Edt_CliFor, *Edt_Vendedor, *Edt_Obs;
    QPushButton *Btn_CliFor, *Btn_Vendedor;
    QComboBox *Cmb_Sintetico, *Cmb_Analitico, *Cmb_TipoDocumento;
    QList<QCheckBox*> Chk_Tipos;
    QPushButton *Btn_Novo, *Btn_Pagamento, *Btn_Estornar, *Btn_TitulosDescontados, *Btn_Atualizar,
        *Btn_Filtrar, *Btn_Relatorio;
    QTreeWidget* VTT;
    QLabel* Lbl_Totais;

private:
    void preencherArvore(const zel::financeiro::MontadorLista& m);
    void escolherParte(bool vendedor);
    void carregarListas();

    zel::financeiro::TipoConta tipo_;
    QString titulo_;
    int cliForId_ = 0;
    int vendedorId_ = 0;
    bool tipoIniciado_ = false;
};

class TFrm_Caixa_ContasPagar : public TFrm_Caixa_Contas {
    Q_OBJECT
public:
    explicit TFrm_Caixa_ContasPagar(QWidget* parent = nullptr)
        : TFrm_Caixa_Contas(zel::financeiro::TipoConta::Pagar, parent) {}
};

class TFrm_Caixa_ContasReceber : public TFrm_Caixa_Contas {
    Q_OBJECT
public:
    explicit TFrm_Caixa_ContasReceber(QWidget* parent = nullptr)
        : TFrm_Caixa_Contas(zel::financeiro::TipoConta::Receber, parent) {}
};
