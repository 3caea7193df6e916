#pragma once
// Around the older sales orders: the order search, the items view of one order, the order print
// and the return data of a returned item.
#include "commercial/legacy/forms/legado_base.h"
#include "platform/ui/db_controls.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;

namespace zel::report { struct Documento; }

namespace zel::comercial::legado {

class Tfvecadped_pes : public TLegadoBase {
    Q_OBJECT
public:
    explicit Tfvecadped_pes(QWidget* parent = nullptr);
    QString pedido_retorno;

    QLineEdit *cod_estab, *cliente, *texto, *data;
    QLabel* desc_cliente;
    QComboBox *situacao, *bloqueio, *opcao;
    zel::ui::DBGrid* grid_pedidos;
    zel::db::DataSet* cds_pedidos;
    QPushButton *b_pesquisa_cliente, *b_aplicar, *b_selecionar, *b_cancelar;

    void FormShow();
    void opcaoChange();
    void clienteExit();
    void b_aplicarClick();
    void b_selecionarClick();
    void b_cancelarClick();
    void Pesquisar() override;

protected:
    void AoAbrir() override;
};

class Tffacadnot_fat_ped : public TLegadoBase {
    Q_OBJECT
public:
    explicit Tffacadnot_fat_ped(QWidget* parent = nullptr);
    QString cod_estab, pedido;
    QLabel* lbl_pedido;
    zel::ui::DBGrid* grid_itens;
    QCheckBox* marcar_todos;
    QPushButton* b_sair;
    zel::db::DataSet* cds_itens;
    void FormShow();

protected:
    void AoAbrir() override;
};

// The print of one older order: company, customer, order data and its items.
zel::report::Documento RelatorioPedidoLegado(int codEstab, int pedido);

class Tfvecadped_rel : public TLegadoBase {
    Q_OBJECT
public:
    explicit Tfvecadped_rel(QWidget* parent = nullptr);
    int cod_estab = 1, pedido = 0;
    void Imprimir() override;
};

class Tffadigdev_man : public TLegadoBase {
    Q_OBJECT
public:
    explicit Tffadigdev_man(QWidget* parent = nullptr);
    ~Tffadigdev_man() override;
    // Set by the opener.
    QString classificacao, cod_cliente, cod_fornecedor, produto;
    int cod_estab = 0, oper_fat = 0;
    bool cancelou = false;
    // The opener's returned item, edited in place.
    void setFonte(zel::db::DataSet* fadigdev_source);

    zel::ui::DBEdit *nf_fat, *serie_nf_fat, *data_ref_fat, *registro_dev, *item_dev;
    zel::ui::DBComboBox* tipo_devolucao;
    QPushButton *b_confirmar, *b_cancelar;

    void tipo_devolucaoExit();
    // Leaving the reference note: the sales return's note is checked against the older invoices.
    bool group_referenciaExit();
    // F4 on the note number: the older invoice search of the establishment.
    void Pesquisar() override;
    QGroupBox* group_referencia;
    QMetaObject::Connection foco_;   // the reference check on leaving; cut before the widgets go
    void b_confirmarClick();
    void b_cancelarClick();

protected:
    void AoAbrir() override;
    void reject() override { b_confirmarClick(); }
};

} // namespace zel::comercial::legado
