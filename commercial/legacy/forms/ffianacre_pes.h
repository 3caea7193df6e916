#pragma once
// Credit analysis of one customer, its block record, and the customers released for invoicing on a
// day despite their debt.
#include "commercial/legacy/forms/legado_base.h"
#include "platform/ui/db_controls.h"

class QGroupBox;
class QLabel;

namespace zel::comercial::legado {

class Tffianacre_blo : public TLegadoBase {
    Q_OBJECT
public:
    explicit Tffianacre_blo(QWidget* parent = nullptr);
    int cod_cliente = 0;
    QString desc_cliente, cnpj_cliente;
    zel::db::DataSet* fonte = nullptr;   // the analysis's cliente_bloqueado rows, open for the customer
    QLabel* lbl_cliente;
    QLineEdit *data_bloqueio, *motivo_blo, *responsavel_blo, *data_liberacao, *motivo_lib, *responsavel_lib;
    QPushButton* b_sair;
    void FormShow();

protected:
    void AoAbrir() override;
};

class Tffianacre_pes : public TLegadoBase {
    Q_OBJECT
public:
    explicit Tffianacre_pes(QWidget* parent = nullptr);

    QGroupBox* group_posicao;
    QLineEdit *cliente, *nome, *cnpj_cpf, *cli_desde, *bloqueio;
    QLineEdit *limite_credito, *atualizacao, *responsavel;
    QLineEdit *a_vencer, *vencidos, *docs_receber, *disponivel, *pedidos;
    // Issued, within due date, up to 10 days, more than 10 days: count, value, percentage.
    QLineEdit *qtd[4], *valor[4], *perc[4];
    QLineEdit* media_atraso;
    QPushButton *b_pesquisar, *b_aplicar, *b_bloqueio, *b_consumo, *b_sair;
    zel::db::DataSet* cds_bloqueado;

    void FormShow();
    void clienteEnter();
    void clienteExit();
    void b_aplicarClick();
    void b_bloqueioClick();
    void Pesquisar() override;

protected:
    void AoAbrir() override;
    void AoFechar() override;
};

class Tffilibfat_man : public TLegadoBase {
    Q_OBJECT
public:
    explicit Tffilibfat_man(QWidget* parent = nullptr);

    QLineEdit *data_liberada, *cod_estab, *cliente, *responsavel, *observacao;
    QLabel* nome_cliente;
    zel::ui::DBGrid* grid_liberacoes;
    zel::db::DataSet* cds_libera;
    QPushButton *b_pesquisa, *b_liberar, *b_excluir, *b_sair;

    void FormShow();
    void ListarLiberacoes(const QDate& data);
    void data_liberadaExit();
    void cod_estabEnter();
    void clienteEnter();
    void clienteExit();
    void b_liberarClick();
    void b_excluirClick();
    void Pesquisar() override;

protected:
    void AoAbrir() override;
    void AoFechar() override;
};

} // namespace zel::comercial::legado
