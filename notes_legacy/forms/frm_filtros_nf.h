#pragma once
// Pickers of the older tax registrations: CST, IPI CST, CFOP (the notes' one and the one of the
// operation editor) and fiscal operation. Each is a modal search dialog created once and reused;
// the caller tests F_retorno (or the returned status) before using the result.
#include "registrations/parties/forms/frm_filtro_clifor.h"

struct TFiltrocst {
    QString F_id;
    QString F_nome;
    bool F_retorno = false;
};

struct TFiltrocstipi {
    QString F_id;
    QString F_nome;
    bool F_retorno = false;
};

struct TFiltro_Operacao {
    QString F_id, F_descricao_op, F_tipo, F_f_ativo, F_id_grupo_operacoes, F_id_grupo_controle, F_f_calc_custo,
        F_f_atualiza_estoque, F_id_nat_oper_inter, F_cfop_interno, F_cfop_externo, F_cfop_st_interno,
        F_cfop_st_externo, F_id_nat_oper_ext, F_id_tipo_valor, F_f_cst_produto, F_cst, F_calcula_icms,
        F_f_movimenta_caixa, F_consumo_p, F_permite_desconto, F_tipo_desconto, F_z_franca, F_cst_pis, F_cst_cofins;
    bool F_retorno = false;
};

// "CST IPI" over nf_cst: every change of the search text filters codes and descriptions.
class TFrm_Filtro_CST : public TFrm_Filtro_Base {
    Q_OBJECT
public:
    explicit TFrm_Filtro_CST(QWidget* parent = nullptr);
    TFiltrocst ShowForm();
    TFiltrocst ShowForm(const QString& codigo);
    void Btn_PesquisarClick() override;
    void Pesquisar(const QString& texto);

private:
    TFiltrocst executar(const QString& texto);
};

// Shared by the CFOP pickers: the search box takes digits only and moves to the equal code.
class TFrm_Filtro_Codigo : public TFrm_Filtro_Base {
    Q_OBJECT
public:
    TFrm_Filtro_Codigo(const QString& caption, const QList<zel::ui::GridColumn>& colunas, QWidget* parent);
    void Btn_PesquisarClick() override {}
    // Moves to the row whose code equals the text's number (0 when it is no number).
    void Localizar(const QString& texto);

protected:
    QString campoCodigo = QStringLiteral("codigo");
    void preparar(const QString* codigo);
};

// "CFOP" over nf_cfop, for the notes.
class TFrm_Filtro_CFOP : public TFrm_Filtro_Codigo {
    Q_OBJECT
public:
    explicit TFrm_Filtro_CFOP(QWidget* parent = nullptr);
    TFiltro ShowForm();
    TFiltro ShowForm(const QString& codigo);

private:
    TFiltro executar(const QString* codigo);
};

// "CST IPI" over nf_cst_ipi.
class TFrm_Filtro_CSTIPI : public TFrm_Filtro_Codigo {
    Q_OBJECT
public:
    explicit TFrm_Filtro_CSTIPI(QWidget* parent = nullptr);
    TFiltrocstipi ShowForm();
    TFiltrocstipi ShowForm(const QString& codigo);

private:
    TFiltrocstipi executar(const QString* codigo);
};

// "CFOP" of the operation editor, on the data module's Filtro_CFOP chain: returns the status;
// the caller reads codigo of that chain's current row.
class TFrm_Cadastro_Filtro_CFOP : public TFrm_Filtro_Codigo {
    Q_OBJECT
public:
    explicit TFrm_Cadastro_Filtro_CFOP(QWidget* parent = nullptr);
    bool ShowForm();
    // Takes the code and opens on the first row all the same.
    bool ShowForm(const QString& codigo);
};

// "Operação": active operations of the picker's type.
class TFrm_Filtro_Operacao : public TFrm_Filtro_Base {
    Q_OBJECT
public:
    explicit TFrm_Filtro_Operacao(QWidget* parent = nullptr);
    // The list starts empty until a search.
    TFiltro_Operacao ShowForm(const QString& tipo);
    // The list starts with the operation codigo, whatever its type or activity.
    TFiltro_Operacao ShowForm(const QString& codigo, const QString& tipo);
    void Btn_PesquisarClick() override;
    QString f_tipo;

private:
    TFiltro_Operacao resultado(bool comPisCofins);
};

TFrm_Filtro_CST& Frm_Filtro_CST();
TFrm_Filtro_CFOP& Frm_Filtro_CFOP();
TFrm_Filtro_CSTIPI& Frm_Filtro_CSTIPI();
TFrm_Cadastro_Filtro_CFOP& Frm_Cadastro_Filtro_CFOP();
TFrm_Filtro_Operacao& Frm_Filtro_Operacao();
