#pragma once
// The product pickers: "Produto" (any product), "Materia Prima" and "Produto Acabado". Modal
// search dialogs created once and reused; each opening starts from a closed list and an empty
// search box. InstalarSeletores() makes them the pickers of estoque::seletor.
#include "registrations/parties/forms/frm_filtro_clifor.h"
#include "stock/seletor_produto.h"

class TFrm_Filtro_Produto : public TFrm_Filtro_Base {
    Q_OBJECT
public:
    TFrm_Filtro_Produto(estoque::seletor::TipoSeletor tipo, const QString& caption, QWidget* parent = nullptr);
    TFiltro ShowForm(const QString& codigo);
    TFiltro ShowForm();
    void Btn_PesquisarClick() override;

private:
    TFiltro executar(const QString* codigo);
    estoque::seletor::TipoSeletor tipo_;
};

class TFrm_Filtro_ProdutoPAMA : public TFrm_Filtro_Produto {
    Q_OBJECT
public:
    explicit TFrm_Filtro_ProdutoPAMA(QWidget* parent = nullptr);
};
class TFrm_Filtro_MP : public TFrm_Filtro_Produto {
    Q_OBJECT
public:
    explicit TFrm_Filtro_MP(QWidget* parent = nullptr);
};
class TFrm_Filtro_PA : public TFrm_Filtro_Produto {
    Q_OBJECT
public:
    explicit TFrm_Filtro_PA(QWidget* parent = nullptr);
};

TFrm_Filtro_ProdutoPAMA& Frm_Filtro_ProdutoPAMA();
TFrm_Filtro_MP& Frm_Filtro_MP();
TFrm_Filtro_PA& Frm_Filtro_PA();

// Installs the three dialogs as estoque::seletor's pickers.
void InstalarSeletoresProduto();
