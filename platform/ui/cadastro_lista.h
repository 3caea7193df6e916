#pragma once
// The registration list frame: left panel "Cadastro" ("Novo", "Editar", "Atualizar", optional
// paging and search), right panel "Registros" with a read-only grid on the shared dataset and its
// "Editar" pop-up item. The edit dialog is created on first use, reused, and freed in onClose.
#include "platform/ui/db_controls.h"
#include "platform/ui/tela.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QDialog;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QVBoxLayout;

namespace zel::ui {

struct ConfigLista {
    QString titulo;
    db::DataSet* ds = nullptr;
    QList<GridColumn> colunas;
    bool paginada = false;          // page label, previous/next and the search box
    int registrosPorPagina = 1000;
    // Connects and opens the datasets (Create and show).
    std::function<void()> inicializar;
    // Opens one page for the search text; returns the number of matching rows.
    std::function<qint64(const QString& pesquisa, int inicio, int quantidade)> carregarPagina;
    // In place of carregarPagina, for large tables: the page alone (true when rows follow it) and
    // the count of the rows matching the search text, which the list runs only when that text
    // changes (or on "Pesquisar", "Atualizar" and a new start). The count may stop past
    // limiteContagem: the list then says "mais de N registros".
    std::function<bool(const QString& pesquisa, int inicio, int quantidade)> abrirPagina;
    std::function<qint64(const QString& pesquisa)> contar;
    qint64 limiteContagem = 0;   // 0: counts are exact
    std::function<void()> atualizar;   // "Atualizar"
    std::function<void()> fechar;      // closes the datasets (onClose)
    std::function<QDialog*(QWidget* dono)> criarDialogo;
    std::function<void()> aposNovo;    // after the empty row is appended
    // Shows the dialog for the current row, for dialogs that load themselves (default: Exibir).
    std::function<void(QDialog*)> exibirDialogo;
    bool excluir = true;               // the (hidden) delete handler exists
};

class CadastroLista : public QWidget, public Tela {
    Q_OBJECT
public:
    CadastroLista(const ConfigLista& c, QWidget* parent = nullptr);
    ~CadastroLista() override;

    QPushButton* Btn_Novo;
    QPushButton* Btn_Editar;
    QPushButton* Btn_Atualizar;
    QPushButton* Btn_Excluir;   // hidden: no visible control deletes
    QLabel* Lbl_Pg = nullptr;
    QPushButton* Btn_Anterior = nullptr;
    QPushButton* Btn_PG_Proxi = nullptr;
    QLineEdit* Edt_Pesquisa = nullptr;
    QPushButton* Button1 = nullptr;   // "Pesquisar"
    DBGrid* DBGrid1;
    QMenu* PopupMenu1;
    QVBoxLayout* painelEsquerdo;

    int n_registros = 1000;
    int pg = 0;

    QString getTitulo() const override { return cfg_.titulo; }
    void Inicializar();
    // Re-initialises and makes the frame visible (apart from QWidget::show, which it must not hide).
    void mostrar();
    void onClose() override;
    void CarregarPagina();
    void Btn_NovoClick();
    void Btn_EditarClick();
    void Btn_AtualizarClick();
    void Btn_AnteriorClick();
    void Btn_PG_ProxiClick();
    void Button1Click();
    void Btn_ExcluirClick();

    QDialog* dialogo() const { return dlg_; }
    db::DataSet* dataSet() const { return cfg_.ds; }

protected:
    // Leaving the area closes the datasets; coming back starts afresh at page 1.
    void hideEvent(QHideEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void abrirDialogo();
    bool fechado_ = false;
    // The last count and the search text it was for (contado_ false: count again).
    bool contado_ = false;
    QString pesquisaContada_;
    qint64 total_ = 0;
    ConfigLista cfg_;
    QPointer<QDialog> dlg_;
};

} // namespace zel::ui
