/*
 * Declares two maintenance windows, the search and print windows that go with them, and one
 * product check kept as a free function. The maintenance windows expose their widgets, data set
 * and event handlers as public members, and override the base class's actions for new, delete,
 * search and print as well as its open and close hooks. The product search has no return value to
 * carry a choice, so its input and result travel in public strings.
 */
#pragma once
// Packagings (code, description, weight) with their search and list print, and the products each
// packaging may hold with the quantity per package and the tolerances.
#include "app/config/forms/frm_pesquisa_padrao.h"
#include "commercial/legacy/forms/impressao_faixa.h"
#include "commercial/legacy/forms/legado_base.h"
#include "platform/ui/db_controls.h"

class QGroupBox;
class QLabel;

namespace zel::comercial::legado {

class Tfvecademb_pes : public TPesquisaPadrao {
    Q_OBJECT
public:
    explicit Tfvecademb_pes(QWidget* parent = nullptr);
};

class Tfvecademb_imp : public TImpressaoFaixa {
    Q_OBJECT
public:
    explicit Tfvecademb_imp(QWidget* parent = nullptr);
};

class Tfvecademb_man : public TLegadoBase {
    Q_OBJECT
public:
    explicit Tfvecademb_man(QWidget* parent = nullptr);

    // None of these pointers has an initialiser, so they hold no usable value until the
    // constructor assigns them; nothing that runs during base construction may touch them.
    QLineEdit* codigo;
    zel::ui::DBEdit *descricao, *peso;
    QLineEdit *data_cad, *data_alt;
    QPushButton *b_novo, *b_excluir, *b_pesquisa, *b_imprimir, *b_gravar, *b_sair;
    zel::db::DataSet* cds_facademb;

    void Reset();
    void codigoEnter();
    void codigoExit();
    void descricaoExit();
    void b_gravarClick();
    void Novo() override;
    void Excluir() override;
    void Pesquisar() override;
    void Imprimir() override;

protected:
    void AoAbrir() override;
    void AoFechar() override;
};

// The product code check of the older screens: false after telling the user.
bool VerificaProduto(const QString& codigo);

class Tfveembpro_man : public TLegadoBase {
    Q_OBJECT
public:
    explicit Tfveembpro_man(QWidget* parent = nullptr);

    QLineEdit* codigo_emb;
    QLabel *desc_embalagem, *peso_embalagem;
    QGroupBox* group_produto;
    QLineEdit *produto, *desc_produto, *unidade;
    zel::ui::DBEdit *quantidade, *marg_menos, *marg_mais;
    zel::ui::DBGrid* grid_produtos;
    QPushButton *b_novo, *b_excluir, *b_pesquisa, *b_imprimir, *b_gravar, *b_finalizar, *b_sair;
    zel::db::DataSet* cds_faembpro;
    // Initialised here, so it already reads false while the constructor body is creating and
    // connecting widgets.
    bool finalizando = false;

    void Reset();
    void codigo_embExit();
    void produtoEnter();
    void produtoExit();
    void quantidadeExit();
    void group_produtoExit();
    void NovaLinha();
    void b_gravarClick();
    void b_finalizarClick();
    void Novo() override;
    void Excluir() override;
    void Pesquisar() override;
    bool focoNoProduto = false;   // the focus is inside the product group

protected:
    void AoAbrir() override;
    void AoFechar() override;
};

class Tfveembpro_pes : public TLegadoBase {
    Q_OBJECT
public:
    explicit Tfveembpro_pes(QWidget* parent = nullptr);
    // Both handlers below return void, so these strings are the way a choice gets out to the
    // opener.
    QString produto, retorno, desc_retorno;
    zel::ui::DBGrid* grid_pesq;
    zel::db::DataSet* cds_pesq;
    QPushButton *b_seleciona, *b_cancela;
    void FormShow();
    void b_selecionaClick();

protected:
    void AoAbrir() override;
    void AoFechar() override;
};

} // namespace zel::comercial::legado
