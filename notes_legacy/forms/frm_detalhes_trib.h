#pragma once
// "Detalhes da Tributação": the tax details of one state (nf_detalhes_trib) on its first page and
// the NCM codes that follow other rules in that state (nf_ncm_uf) on the second; "Regras " edits
// one such rule.
#include "platform/db/dataset.h"
#include "platform/ui/cadastro_dialogo.h"
#include "platform/ui/db_controls.h"

#include <QPointer>
#include <functional>

class QComboBox;
class QLineEdit;
class QTabWidget;
class QToolButton;

class Tfrm_detalhes_trib;

class Tfrm_regras : public zel::ui::CadastroDialogo {
    Q_OBJECT
public:
    Tfrm_regras(zel::db::DataSet* regras, QWidget* parent = nullptr);
    QPushButton* Btn_NCM;   // "..."
    // A new rule whose state already has this NCM is refused first; then the NCM is required.
    bool Validar() override;
    void Btn_NCMClick();
};

class Tfrm_detalhes_trib : public zel::ui::TFrm_Cadastro_Model {
    Q_OBJECT
public:
    explicit Tfrm_detalhes_trib(QWidget* parent = nullptr);

    zel::db::DataSet* CDS_Estados;
    zel::db::DataSet* CDS_Detalhes;
    zel::db::DataSet* CDS_Regras;

    QTabWidget* PageControl1;
    QComboBox* DBLCB_UF;
    QLineEdit* Edt_FiltroNCM;
    QPushButton* Btn_FiltroNCM;   // "..."
    zel::ui::DBGrid* DBGrid_Regras;
    QPushButton* Btn_Salvar;
    QPushButton* Btn_Cancelar;
    QToolButton* Btn_PesquisaTexto;   // F4
    QPushButton* Btn_Adicionar;
    QPushButton* Btn_Editar;
    QPushButton* Btn_Excluir;
    QPushButton* Btn_Cancelar2;
    Tfrm_regras* frm_regras;

    // Resets, shows the first page with the states read again and pUF chosen (empty: none) and
    // shows the dialog modally.
    void show_tributacao(const QString& pUF);
    // The chosen state (empty when none).
    QString ufEscolhida() const;
    // What leaving the state drop-down does: the state's details and rules read.
    void CarregarUF();
    void Btn_SalvarClick();
    void Btn_CancelarClick();
    // F4: on either legal-text field, the picked additional text's id written into it.
    void PesquisarTexto();
    void Btn_AdicionarClick();
    void Btn_EditarClick();
    void Btn_ExcluirClick();
    void Btn_FiltroNCMClick();
    void FiltrarRegras(const QString& texto);
    zel::ui::DBEdit* edit(const QString& campo) const;

    // The additional-text picker F4 opens (the registrations' one); returns the chosen id, empty
    // when nothing was chosen. Tests replace it.
    static std::function<QString()>& EscolherTexto();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void reset();
    void paginaMudou(int i);
    QString ufCarregada_;
    QPointer<QWidget> campoTexto_;   // the legal-text field last focused
};

// The one dialog of the program (created on first use).
Tfrm_detalhes_trib& frm_detalhes_trib();
