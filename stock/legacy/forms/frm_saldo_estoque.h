#pragma once
// "Consulta Saldo do Estoque" (balance, open sales-order lines and invoices not yet issued of one
// product, with their detail lists) and "Pesquisa Fatura" (the older invoices by number, party,
// date, request or status).
#include "platform/db/dataset.h"
#include "platform/ui/db_controls.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace zel::ui {
class DateEdit;
}

class Tfrm_saldo_estoque : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_saldo_estoque(QWidget* parent = nullptr);
    void b_aplicarClick();
    void PesquisarProduto();   // F4 / the search button on the code
    void AbrirDetalhe(bool pedidos);

    QLineEdit* produto;
    QLineEdit* desc_produto;
    QPushButton* b_pesquisa;
    QPushButton* b_aplicar;
    QLabel* lbl_saldo;
    QLabel* lbl_pedido;
    QLabel* lbl_faturamento;
    QPushButton* b_pdv;   // ">" of the orders
    QPushButton* b_fat;   // ">" of the invoices
    zel::db::DataSet* cds_pdv;
    zel::db::DataSet* cds_fat;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// The detail list of the enquiry: a read-only grid, the product header and "&Fechar".
class Tfrm_estoque_detalhe : public QDialog {
    Q_OBJECT
public:
    Tfrm_estoque_detalhe(const QString& caption, zel::db::DataSet* ds, const QList<zel::ui::GridColumn>& colunas,
                         const QString& cabecalho, QWidget* parent = nullptr);
    QLabel* cabecalho;
    zel::ui::DBGrid* grid;
};

class Tffacadnot_pes : public QDialog {
    Q_OBJECT
public:
    explicit Tffacadnot_pes(QWidget* parent = nullptr);
    void cod_estabEnter();
    bool clienteExit();
    bool fornecedorExit();
    void b_aplicarClick();
    void b_selecionaClick();
    int Executar();
    static std::function<void(Tffacadnot_pes&)>& Simulador();

    QLineEdit* cod_estab;
    QComboBox* opcao;   // "Opções de consulta"
    QLineEdit *nota_fiscal, *serie, *cliente, *desc_cliente, *fornecedor, *desc_fornecedor, *solicitacao;
    QPushButton* b_pesq_fornecedor;
    zel::ui::DateEdit* data_inicio;
    QComboBox* situacao;
    QPushButton *b_aplicar, *b_seleciona, *b_cancela;
    zel::ui::DBGrid* grid;
    zel::db::DataSet* cds_pesq;
    // The choice, empty / 0 when none.
    QString cod_estab_retorno, serie_retorno;
    int solicitacao_retorno = 0, nf_retorno = 0;
};
