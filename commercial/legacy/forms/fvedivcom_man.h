#pragma once
// The commission split of one document item among representatives, the sales-team member choice,
// and the seller and price-table searches.
#include "app/config/forms/frm_pesquisa_padrao.h"
#include "commercial/legacy/forms/legado_base.h"
#include "platform/ui/db_controls.h"

class QDateEdit;
class QLabel;

namespace zel::comercial::legado {

class Tfvecadrep_pes : public TPesquisaPadrao {
    Q_OBJECT
public:
    explicit Tfvecadrep_pes(QWidget* parent = nullptr);
};

class Tfvecadpre_pes : public TPesquisaPadrao {
    Q_OBJECT
public:
    explicit Tfvecadpre_pes(QWidget* parent = nullptr);
    QLineEdit* data_inicio;   // "Data ínicio", dd/mm/yyyy
    void Aplicar();
};

class Tfvedivcom_man : public TLegadoBase {
    Q_OBJECT
public:
    explicit Tfvedivcom_man(QWidget* parent = nullptr);

    // Set by the opener: the document kind (in quem_chamou) and its current item, the principal
    // representative.
    zel::db::DataSet* header_source = nullptr;
    int rep_principal = 0;
    QString desc_rep_principal;

    QLabel* lbl_cabecalho;
    QLineEdit* representante;
    QLabel* desc_representante;
    zel::ui::DBEdit *perc_comiss, *valor_comiss;
    zel::ui::DBGrid* grid_comissao;
    QPushButton *b_gravar, *b_excluir, *b_limpar, *b_finalizar, *b_pesquisa;
    zel::db::DataSet* cds_vedivcom;
    bool finalizado = false;

    void FormShow();
    void representanteExit();
    void perc_comissExit();
    void b_gravarClick();
    void b_limparClick();
    void b_finalizarClick();
    void Excluir() override;
    void Novo() override { b_limparClick(); }
    void Pesquisar() override;

protected:
    void AoAbrir() override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    double base_ = 0, perc_ = 0, valor_ = 0;
    int estab_ = 0, numero_ = 0, item_ = 0;
};

class Tfveequipe_man : public TLegadoBase {
    Q_OBJECT
public:
    explicit Tfveequipe_man(QWidget* parent = nullptr);
    QString representante;          // the sales team's representative
    int representante_default = 0;  // proposed when the member box is entered empty
    QLineEdit* representante_eqp;
    QLabel *desc_representante_eqp, *tabela_preco;
    zel::ui::DBGrid* grid_equipe;
    zel::db::DataSet* cds_equipe;
    QPushButton* b_finalizar;

    void FormShow();
    void representante_eqpEnter();
    void representante_eqpExit();

protected:
    void AoAbrir() override;
};

} // namespace zel::comercial::legado
