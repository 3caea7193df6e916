#pragma once
// "Entradas e Saidas": the documents list of the older note model with its filter panels and the
// buttons that open the model's editors and actions.
#include "platform/ui/tela.h"

#include <QString>
#include <QVariantMap>
#include <QWidget>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
namespace zel::ui {
class DBGrid;
class TCheckedComboBox;
}

// The condition the filter panels build; its values are bound through `params`.
struct TFiltro_SQLNF {
    bool F_Retorno = false;
    QString F_sql_filtro;
    QVariantMap params;
};

class TFrm_Estoque_MP : public QWidget, public zel::ui::Tela {
    Q_OBJECT
public:
    explicit TFrm_Estoque_MP(QWidget* parent = nullptr);
    ~TFrm_Estoque_MP() override;

    // The editors and actions the buttons open (entry, exit and sales-note editors, send form,
    // batch dialog). Until one is installed its button says the area is not available.
    struct Acoes {
        std::function<void(QWidget*)> novaEntrada, novaSaida, novaNota, multiNotas;
        std::function<void(QWidget*, int id)> editarEntrada, editarSaida, enviar;
    };
    static Acoes& acoes();

    QString titulo;
    int FornecedoresId = 0;
    int VendedorId = 0;

    QPushButton* Btn_NovaEntrada;
    QPushButton* Btn_NovaSaida;
    QPushButton* Btn_NovaNota;
    QPushButton* Btn_Editar;
    QPushButton* Btn_Enviar;
    QPushButton* Btn_MultiNotas;

    // A checked group box is an expanded panel: it takes part in the filter.
    QGroupBox* Pnl_Status;
    QGroupBox* Pnl_Tipo;
    QGroupBox* Pnl_Numero;
    QGroupBox* Pnl_CliFor;
    QGroupBox* Pnl_Vendedor;
    QGroupBox* Pnl_Data;
    QGroupBox* Pnl_Filtro;
    zel::ui::TCheckedComboBox* Cbx_Status;
    QCheckBox* Chk_Entrada;
    QCheckBox* Chk_Saida;
    QLineEdit* Edt_Numero;
    QLineEdit* Edt_CliFor;
    QPushButton* Btn_CliFor;
    QLineEdit* Edt_Vendedor;
    QPushButton* Btn_Vendedor;
    QLineEdit* Edt_DataIni;
    QLineEdit* Edt_DataFim;
    QPushButton* Btn_Filtrar;
    zel::ui::DBGrid* DBGrid_Registros;

    void show();
    void Btn_AtualizarClick() { CarregaLista(); }
    QString getTitulo() const override { return titulo; }
    // Shown again by the work area: the list is reloaded.
    void recarregar() override { CarregaLista(); }
    void onClose() override;

    void CarregaLista();
    bool FiltraLista();
    TFiltro_SQLNF MontaFiltro();

    void Btn_CliForClick();
    void Btn_VendedorClick();
    void Btn_NovaEntradaClick();
    void Btn_NovaSaidaClick();
    void Btn_NovaNotaClick();
    void Btn_EditarClick();
    void Btn_EnviarClick();
    void AbreMultiNotas();

private:
    void expandir(QGroupBox* painel, bool aberto);
    int linhasSelecionadas() const;
    void executar(const std::function<void(QWidget*)>& acao);
    // The last accepted filter: CarregaLista reopens the list with it.
    QString condicao_;
    QVariantMap params_;
};

// The frame of the ribbon's "Nota Fiscal".
QWidget* CriarListaNF20(QWidget* painel);
