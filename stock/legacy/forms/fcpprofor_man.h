#pragma once
// "Produtos por fornecedor": how each item is bought from one supplier (purchase unit and factor,
// tolerances, taxation, supplier kind and classification, minimum lot, lead time), with the
// sub-forms "Valorização do item de estoque", "CST especiais" and "Retenções" over the same
// record. Older-screen conventions: checks when a field is left, "Consistência" messages, F4
// search.
#include <QDialog>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
namespace zel::db {
class DataSet;
}
namespace zel::ui {
class DBComboBox;
class DBEdit;
class DBMemo;
}

class Tfcpprofor_man : public QDialog {
    Q_OBJECT
public:
    explicit Tfcpprofor_man(QWidget* parent = nullptr);
    ~Tfcpprofor_man() override;

    bool ocupado = false;

    void LimparTela();
    bool fornecedorExit();
    bool tipo_materialExit();
    bool materialExit();
    bool group_chaveExit();
    bool Gravar();
    void b_salvarClick();
    void b_novoClick();
    void b_excluirClick();
    void b_finalizarClick();
    void Pesquisar();   // "Pesquisa" / F4 on the focused key field
    void reducaoExit();
    bool classificacaoExit();
    bool tributacaoExit(zel::ui::DBComboBox* c, const QString& mensagem);
    bool flagReducaoExit();
    void abrirSubForm(int qual);   // 0 valorização, 1 CST, 2 retenções

    zel::db::DataSet* cpprofor;
    QLineEdit *fornecedor, *desc_fornecedor, *material, *desc_material, *unid_material;
    QComboBox* tipo_material;
    QGroupBox *group_chave, *group_dados;
    zel::ui::DBEdit *UNIDADE, *FATOR_TRANSF, *PERC_ISS, *PERC_IPI, *TOLER_MAIOR, *TOLER_MENOR, *PERC_ICMS, *LOTE_MIN_COMPRA,
        *ICMS_FRETE, *IPI_FRETE, *LEAD_TIME, *REDUCAO_ICMS, *PERC_MVA, *RED_BASE_SUB;
    zel::ui::DBComboBox *COD_TRIB_PIS, *COD_TRIB_ISS, *COD_TRIB_COFINS, *COD_TRIB_IPI, *COD_TRIB_ICMS, *TIPO_FORN,
        *CLASSIFICACAO, *FLAG_RED_ICMS, *EXIGENCIA_CERTIFICADO, *TRIB_ICMS_RED, *CONVENIO_SUB;
    zel::ui::DBMemo *DESCRICAO_MAT, *OBSERVACAO;
    QPushButton *b_salvar, *b_contrato, *b_novo, *b_pesquisa, *b_excluir, *b_valorizacao, *b_sit_trib, *b_retencoes,
        *b_finalizar;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QMetaObject::Connection foco_;   // focus checks; cut before the widgets go
    void Consistencia(const QString& texto, QWidget* foco);
    void habilitarDados(bool sim);
    bool carregado_ = false;
};

// The three sub-forms: each opens its own copy of the record of the main form's key.
class Tfcpprofor_sub : public QDialog {
    Q_OBJECT
public:
    enum Tipo { Valorizacao, CodigosST, Retencoes };
    Tfcpprofor_sub(Tipo tipo, int fornecedor, const QString& tipoMaterial, const QString& material, QWidget* parent = nullptr);
    void b_finalizarClick();
    Tipo tipo;
    zel::db::DataSet* registro;
    QPushButton* b_finalizar;
};
