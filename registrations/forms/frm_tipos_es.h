#pragma once
// Entry and exit types of the older stock documents (ESTIPENT, ESTIPSAI) and their searches.
#include "app/config/forms/frm_editor_codigo.h"

class QButtonGroup;
class QGroupBox;
class TPesquisaPadrao;

class TEditorTipoES : public TEditorCodigo {
    Q_OBJECT
public:
    TEditorTipoES(bool saida, QWidget* parent = nullptr);
    zel::ui::DBComboBox* cod_trib_ipi;
    zel::ui::DBComboBox* cod_trib_icms;
    QGroupBox* grupo_baixa = nullptr;   // exit types only
    QButtonGroup* tipo_baixa = nullptr;

    void tributacaoExit(zel::ui::DBComboBox* lista);
    void tipo_baixaEnter();
    void tipo_baixaExit();

protected:
    void aposCarregar() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool saida_;
};

class Tfestipsai_man : public TEditorTipoES {
    Q_OBJECT
public:
    explicit Tfestipsai_man(QWidget* parent = nullptr) : TEditorTipoES(true, parent) {}
};

class Tfestipent_man : public TEditorTipoES {
    Q_OBJECT
public:
    explicit Tfestipent_man(QWidget* parent = nullptr) : TEditorTipoES(false, parent) {}
};

// "Pesquisa Tipo de entrada" / "Pesquisa tipo de saida".
TPesquisaPadrao* CriarPesquisaTipoES(bool saida, QWidget* parent);
// The other searches of the same family: operations, purchase types of one establishment
// (inactive ones only when asked) and states.
TPesquisaPadrao* CriarPesquisaOperacoes(QWidget* parent);
TPesquisaPadrao* CriarPesquisaTipoCompra(int cod_estab, bool mostrarInativos, QWidget* parent);
TPesquisaPadrao* CriarPesquisaEstados(QWidget* parent);
