#pragma once
// "Implantação de Saldo": opening stock balance documents, driven as the older screens are by
// leaving their groups and fields: leaving the document group loads or creates the header,
// entering the items saves it, leaving the item number loads or proposes an item, "&Salvar"
// checks and stores the item with its stock entry, "&Finalizar" closes the document.
#include "stock/legacy/saldo_inicial.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace zel::db {
class DataSet;
}
namespace zel::ui {
class DateEdit;
class NumberEdit;
class DBGrid;
}

class Tfesimpsld_man : public QDialog {
    Q_OBJECT
public:
    explicit Tfesimpsld_man(QWidget* parent = nullptr);
    ~Tfesimpsld_man() override;

    // Flags of the older screens: busy (clearing or closing: checks are quiet), finalizing (the
    // item number check is skipped), in the items group.
    bool ocupado = false, finalizando = false, em_itens = false;

    void LimparTela();
    void cod_estabEnter();
    bool cod_estabExit();
    void registroEnter();
    bool registroExit();
    bool group_documentoExit();
    bool group_itensEnter();
    void group_itensExit();
    void NovoItem();
    bool itemExit();
    void produtoExit();
    void valor_totalEnter();
    void valor_totalExit();
    void PesquisarProduto();   // F4 on "Produto"
    void EscolherProduto();    // "..." beside "Produto"
    bool GravarItem();
    void b_salvarClick();
    void b_novoClick();
    void b_finalizarClick();
    void b_excluirClick();

    estoque::legado::CabecalhoSaldo cabecalho;
    bool cabecalhoCarregado = false;
    bool itemNovo = false;   // the item on screen is not stored yet
    int idProdutoEscolhido = 0;

    QLabel *lbl_data_cad, *lbl_data_alt;
    QGroupBox *group_documento, *group_outras, *group_itens;
    QLineEdit *cod_estab, *desc_estab, *registro;
    zel::ui::DateEdit* data;
    QLineEdit *documento, *especie;
    QLineEdit *item, *material, *unid_material, *desc_material;
    QPushButton* b_produto;
    zel::ui::NumberEdit *quantidade, *valor_unit, *valor_total, *preco_maximo;
    QLineEdit* lote;
    zel::ui::DateEdit *vencimento, *fabricacao;
    zel::ui::DBGrid* grid_itens;
    zel::db::DataSet* cds_itens;
    QPushButton *b_salvar, *b_finalizar, *b_novo, *b_pesquisa, *b_excluir;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QMetaObject::Connection foco_;   // focus checks; cut before the widgets go
    void Consistencia(const QString& texto, QWidget* foco);
    void habilitarItens(bool sim);
    void abrirItens();
    void mostrarDatas();
};
