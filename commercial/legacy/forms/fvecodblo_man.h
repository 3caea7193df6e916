/*
 * Declares the forms so that the maintenance one can open the search and read its result, while
 * the order list takes its keys from public fields instead of constructor arguments.
 */
#pragma once
// Order block codes: the maintenance of their activation and parameters, their search, the code
// list print and the read-only list of one order's blocks.
#include "app/config/forms/frm_pesquisa_padrao.h"
#include "commercial/legacy/forms/impressao_faixa.h"
#include "commercial/legacy/forms/legado_base.h"
#include "platform/ui/db_controls.h"

class QLabel;

namespace zel::comercial::legado {

class Tfvecodblo_pes : public TPesquisaPadrao {
    Q_OBJECT
public:
    explicit Tfvecodblo_pes(QWidget* parent = nullptr);
    // Active state of the chosen row, kept beside the code the base returns; empty when nothing
    // was chosen.
    QString ati_inat_retorno;
    void FormShow() override;
    void b_selecionaClick() override;
};

class Tfvecodblo_man : public TLegadoBase {
    Q_OBJECT
public:
    explicit Tfvecodblo_man(QWidget* parent = nullptr);

    QLineEdit* codigo;
    zel::ui::DBEdit *descricao, *num_pedidos, *margem_menor, *margem_maior;
    zel::ui::DBComboBox* situacao;
    QLabel *lbl_num_pedidos, *lbl_margem_menor, *lbl_margem_maior;
    QLineEdit *data_cad, *data_alt;
    QPushButton *b_novo, *b_excluir, *b_pesquisa, *b_imprimir, *b_gravar, *b_sair;
    zel::db::DataSet *cds_vecodblo, *cds_vebloati;

    void Reset();
    void codigoEnter();
    void codigoExit();
    void situacaoEnter();
    void situacaoExit();
    void b_gravarClick();
    void Novo() override;
    void Pesquisar() override;

protected:
    void AoAbrir() override;
    void AoFechar() override;

private:
    // Shows the parameter fields a code uses and hides the others; pass -1 to hide them all.
    void mostrarParametros(int codigo);
};

class Tfvecodblo_imp : public TImpressaoFaixa {
    Q_OBJECT
public:
    explicit Tfvecodblo_imp(QWidget* parent = nullptr);
};

class Tfvecadped_blo : public TLegadoBase {
    Q_OBJECT
public:
    explicit Tfvecadped_blo(QWidget* parent = nullptr);
    // Set both keys before the form opens, because AoAbrir queries with them at once.
    int estab_par = 0;
    int pedido_par = 0;
    QLabel *lbl_pedido, *lbl_cliente;
    zel::ui::DBGrid* grid_bloqueios;
    zel::db::DataSet* cds_bloqueios;
    QPushButton* b_sair;
    // Can be called again after changing the keys: it closes the current list and reads the new
    // order.
    void FormShow();

protected:
    void AoAbrir() override;
    void AoFechar() override;
};

} // namespace zel::comercial::legado
