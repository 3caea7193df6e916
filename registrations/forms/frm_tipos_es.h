#pragma once
// Entry and exit types of the older stock documents (ESTIPENT, ESTIPSAI) and their searches.
#include "app/config/forms/frm_editor_codigo.h"
#include "app/config/forms/frm_pesquisa_padrao.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;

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
// The other searches of the same family: operations and states.
TPesquisaPadrao* CriarPesquisaOperacoes(QWidget* parent);
TPesquisaPadrao* CriarPesquisaEstados(QWidget* parent);

// "Pesquisa tiipo de compra": the purchase types of the establishment cod_estab (set before it is
// shown), the active ones only unless "Mostrar tipos de compra inativos" is ticked when
// "&Aplicar" runs.
class Tfcptipcpr_pes : public TPesquisaPadrao {
    Q_OBJECT
public:
    explicit Tfcptipcpr_pes(QWidget* parent = nullptr);
    QCheckBox* chk_inativos;
    QString cod_estab;
    void FormShow() override;

private:
    void aplicarFiltro();
};
