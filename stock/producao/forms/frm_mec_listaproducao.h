#pragma once
// "Lista Itens em Produção": items of approved orders not started or in production, filtered by
// delivery date and product, with the item's detail and the list's print.
#include "platform/ui/db_controls.h"
#include "platform/ui/tela.h"
#include "stock/producao/forms/frm_mec_detalhesproducao.h"

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;
class TDM_MRP_Mec;


class TFrm_Mec_ListaProducao : public QWidget, public zel::ui::Tela {
    Q_OBJECT
public:
    explicit TFrm_Mec_ListaProducao(QWidget* parent = nullptr);
    ~TFrm_Mec_ListaProducao() override;

    QString getTitulo() const override { return titulo; }
    void recarregar() override { Inicializar(); }
    void onClose() override;

    void Inicializar();
    bool Filtrar();
    void Btn_DetalhesClick();
    void Btn_ProdutoClick();
    void Btn_RelatorioClick();

    QString titulo;
    QString id_produto;
    QPushButton* Btn_Atualizar;   // no action
    QPushButton* Btn_Detalhes;
    QCheckBox* CheckBox_Prazo;
    QLineEdit* Edit_Data1;
    QLineEdit* Edit_Data2;
    QCheckBox* CheckBox_Produto;
    QLineEdit* Edt_Produto;
    QPushButton* Btn_Produto;
    QPushButton* Btn_Relatorio;
    QPushButton* Btn_Filtrar;
    zel::ui::DBGrid* DBGrid1;

    TFrm_Mec_DetalhesProducao* dialogoDetalhes() const { return detalhes_; }

private:
    TDM_MRP_Mec& dm_;
    QPointer<TFrm_Mec_DetalhesProducao> detalhes_;
};
