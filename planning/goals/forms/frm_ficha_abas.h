#pragma once
// The component tabs of the product cost sheet: one list each of raw materials, outsourced
// services, packaging, labour (direct fixed cost), mark-up items and industrialisation sectors of
// the finished product loaded by atualizar. The first five fire OnAfeterSalve after every save.
#include "planning/goals/ficha_tecnica.h"

#include <QWidget>

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// Services, packaging, labour and mark-up: a list on the left, the edit panel on the right.
class TFrm_Programacao_AbaFicha : public QWidget {
    Q_OBJECT
public:
    TFrm_Programacao_AbaFicha(AbaFicha aba, QWidget* owner);
    void show_();                      // the set-up again (no product)
    void atualizar(const QString& id); // loads the product's rows
    void clearAll();
    bool editavel = false;
    int id_produto_acabado = 0;

    void Btn_NovoClick();
    void Btn_SalvarClick();

    QTreeWidget* VTT;
    QPushButton* Btn_Novo;
    QPushButton* Btn_Salvar;
    QLineEdit* Edt_Nome;
    QLineEdit* Edt_Uni_Medida = nullptr;     // services and packaging
    QLineEdit* Edt_Quantidade = nullptr;     // not mark-up
    QLineEdit* Edt_Custo_Unitario = nullptr; // not mark-up
    QLineEdit* Edt_Total = nullptr;          // not mark-up
    QLineEdit* Edt_Valor = nullptr;          // mark-up

signals:
    void OnAfeterSalve(QObject* sender);

private:
    QTreeWidgetItem* adicionar(const TLinhaFicha& l);
    void preencher(QTreeWidgetItem* it, const TLinhaFicha& l);
    void ValuesTOPanelEdit(QTreeWidgetItem* it);
    void totalCabecalho();
    void calcularTotal();
    AbaFicha aba_;
    int colunaTotal_ = 0;
    QString tituloTotal_;
};

class TFrm_Programacao_ServicoTerceiro : public TFrm_Programacao_AbaFicha {
    Q_OBJECT
public:
    explicit TFrm_Programacao_ServicoTerceiro(QWidget* o) : TFrm_Programacao_AbaFicha(AbaFicha::ServicoTerceiro, o) {}
};
class TFrm_Programacao_Embalagem : public TFrm_Programacao_AbaFicha {
    Q_OBJECT
public:
    explicit TFrm_Programacao_Embalagem(QWidget* o) : TFrm_Programacao_AbaFicha(AbaFicha::Embalagem, o) {}
};
class TFrm_Programacao_MaoObra : public TFrm_Programacao_AbaFicha {
    Q_OBJECT
public:
    explicit TFrm_Programacao_MaoObra(QWidget* o) : TFrm_Programacao_AbaFicha(AbaFicha::MaoObra, o) {}
};
class TFrm_Programacao_Despesas : public TFrm_Programacao_AbaFicha {
    Q_OBJECT
public:
    explicit TFrm_Programacao_Despesas(QWidget* o) : TFrm_Programacao_AbaFicha(AbaFicha::Despesas, o) {}
};

// Raw materials and inputs picked from the product register, with a quantity each.
class TFrm_Programacao_MatreriaPrima : public QWidget {
    Q_OBJECT
public:
    explicit TFrm_Programacao_MatreriaPrima(QWidget* owner);
    void show_();
    void atualizar(const QString& id);
    void clearAll();
    bool editavel = false;
    int id_produto_acabado = 0;

    void Btn_NovoClick();
    void Btn_SalvarClick();
    void Button1Click(); // another material for the row
    void Button2Click(); // "Excluir"

    QTreeWidget* VTT;
    QPushButton* Btn_Novo;
    QPushButton* Btn_Salvar;
    QPushButton* Button1;
    QPushButton* Button2;
    QLineEdit* Edt_Produto;
    QLineEdit* Edt_Codigo;
    QLineEdit* Edt_UnidadeMedida;
    QLineEdit* Edt_CustoUnitario;
    QLineEdit* Edt_Quantidade;
    QLineEdit* Edt_Total;
    QLineEdit* Edt_ID_MateriaPrima;

signals:
    void OnAfeterSalve(QObject* sender);

private:
    QTreeWidgetItem* adicionar(const TLinhaFicha& l);
    void ValuesTOPanelEdit(QTreeWidgetItem* it);
    bool verificar();
};

// The sectors the product passes through: a plain list of names.
class TFrm_Programacao_Setores : public QWidget {
    Q_OBJECT
public:
    explicit TFrm_Programacao_Setores(QWidget* owner);
    void show_();
    void atualizar(const QString& id);
    bool editavel = false;
    int id_produto_acabado = 0;

    void Btn_NovoClick();
    void Btn_SalvarClick();

    QTreeWidget* DBGrid1;
    QLineEdit* DBEdit1;
    QPushButton* Btn_Novo;
    QPushButton* Btn_Salvar;

private:
    void carregar();
    bool novo_ = false;
};
