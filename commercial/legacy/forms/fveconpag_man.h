/*
 * Declares a search dialog and an edit form for payment conditions. The form spreads its bound
 * controls over two datasets, cds_faconpag and cds_faitecpg, and fontesAtivas takes a separate
 * flag for the header and for the lines.
 */
#pragma once
// "Tipos de Pagamento": the older payment conditions with their due-date lines, and the
// payment-condition search.
#include "app/config/forms/frm_pesquisa_padrao.h"
#include "commercial/legacy/forms/legado_base.h"
#include "platform/ui/db_controls.h"

class QGroupBox;

namespace zel::comercial::legado {

class Tfveconpag_pes : public TPesquisaPadrao {
    Q_OBJECT
public:
    explicit Tfveconpag_pes(QWidget* parent = nullptr);
};

class Tfveconpag_man : public TLegadoBase {
    Q_OBJECT
public:
    explicit Tfveconpag_man(QWidget* parent = nullptr);

    // A plain edit like num_dup, with no dataset column behind it, so code has to fill and read
    // it; both have their own Enter and Exit handlers.
    QLineEdit* codigo;
    zel::ui::DBEdit *descricao, *encargos, *valor_minimo, *qtde_dup, *dias_multiplos;
    zel::ui::DBComboBox *divisao, *flag_ipi, *flag_icms, *flag_icms_st;
    zel::ui::DBCheckBox *altera_vencimentos, *flag_boleto, *flag_nota_debito;
    // Index 0 is Monday, so a Qt dayOfWeek() value, which starts at 1 for Monday, needs 1
    // subtracted.
    zel::ui::DBCheckBox* dias[7];   // FLAG_SEG .. FLAG_DOM
    QGroupBox* group_vencimentos;
    QLineEdit* num_dup;
    zel::ui::DBEdit *qtde_dias, *percentual;
    zel::ui::DBComboBox *cod_vencto, *texto;
    zel::ui::DBGrid* grid_vencimentos;
    QPushButton *b_novo, *b_excluir, *b_salvar, *b_finalizar, *b_pesquisa, *b_sair;
    zel::db::DataSet *cds_faconpag, *cds_faitecpg;
    bool finalizando = false;

    void Reset();
    void codigoEnter();
    void codigoExit();
    void num_dupEnter();
    void num_dupExit();
    // Field checks on leaving: the column whose control was left.
    void campoExit(const QString& campo, QWidget* controle);
    void b_salvarClick();
    void b_finalizarClick();
    void Novo() override;
    void Excluir() override;
    void Pesquisar() override;

protected:
    void AoAbrir() override;
    void AoFechar() override;

private:
    void fontesAtivas(bool cabecalho, bool linhas);
};

} // namespace zel::comercial::legado
