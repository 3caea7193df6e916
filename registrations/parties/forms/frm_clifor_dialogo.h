#pragma once
// What the customer, supplier and seller dialogs share: the pages, data-aware boxes bound to the
// list's dataset, the address blocks (state list, city and country look-ups), the as-you-type
// masks, the relabelling by person type, the close question and the public registry fill-in.
#include "platform/db/dataset.h"
#include "platform/ui/cadastro_dialogo.h"
#include "platform/ui/db_controls.h"

#include <QList>
#include <QMap>

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QTabWidget;
class TDBLookupCombo;
enum class TipoListaParticipante;

class TFrm_ClieFor_Dialogo : public zel::ui::TFrm_Cadastro_Model {
    Q_OBJECT
public:
    TFrm_ClieFor_Dialogo(zel::db::DataSet* ds, const QString& caption, QWidget* parent = nullptr);

    zel::db::DataSet* dataSet() const { return ds_; }
    QTabWidget* PageControl;
    QPushButton* Btn_Salvar;
    QPushButton* Btn_Cancel;
    QPushButton* Btn_Consultar = nullptr;
    zel::ui::DBComboBox* CB_Pessoa = nullptr;
    zel::ui::DBEdit* DBEdit_CNPJ_CPF = nullptr;
    zel::ui::DBEdit* DBEdit_Nome = nullptr;
    zel::ui::DBEdit* DBEdit_Empresa = nullptr;
    zel::ui::DBEdit* DBEdit_RG = nullptr;
    zel::ui::DBEdit* DBEdit_Nascimento = nullptr;
    zel::ui::DBEdit* DBEdit_IdEstrangeiro = nullptr;
    zel::ui::DBComboBox* CB_IndicadorIE = nullptr;
    QLabel* Lbl_Nome = nullptr;
    QLabel* Lbl_Empresa = nullptr;
    QLabel* Lbl_CNPJ_CPF = nullptr;
    QLabel* Lbl_RG = nullptr;
    QLabel* Lbl_Nascimento = nullptr;

    struct BlocoEndereco {
        QComboBox* estado = nullptr;
        TDBLookupCombo* cidade = nullptr;
        TDBLookupCombo* pais = nullptr;
        zel::db::DataSet* cidades = nullptr;
        QString campoCidade;
    };
    QList<BlocoEndereco> enderecos;

    // The box bound to a field (nullptr when none).
    QWidget* editor(const QString& campo) const { return editores_.value(campo); }
    // Text the box shows (what the checks read).
    QString textoEditor(const QString& campo) const;

    virtual bool Validar() = 0;
    virtual void Btn_SalvarClick() = 0;
    void Btn_CancelClick();
    bool FormCloseQuery();
    // Leaving the document box / the person list, choosing a state of an address block.
    virtual void DBEdit_CNPJ_CPFExit() {}
    virtual void CB_PessoaExit() {}
    void EstadoChange(int bloco);

    // Person (true) or company labels; the person registration label differs between routines.
    void Rotular(bool pessoa, const QString& rotuloRG);
    // Choosing "Física" or "Jurídica" in the person list relabels the boxes.
    void CB_PessoaChange();

protected:
    // Page and box builders.
    QFormLayout* novaPagina(const QString& titulo);
    zel::ui::DBEdit* edit(QFormLayout* f, const QString& rotulo, const QString& campo, const QString& nome,
                          QLabel** lbl = nullptr);
    zel::ui::DBComboBox* lista(QFormLayout* f, const QString& rotulo, const QString& campo, const QString& nome,
                               const QStringList& itens, const QStringList& valores = {});
    TDBLookupCombo* lookup(QFormLayout* f, const QString& rotulo, const QString& campo, const QString& nome,
                           zel::db::DataSet* lista, const QString& chave, const QString& texto);
    zel::ui::DBMemo* memo(QFormLayout* f, const QString& rotulo, const QString& campo, const QString& nome, int maximo);
    void mascara(zel::ui::DBEdit* e, std::function<QString()> mascara);
    void blocoEndereco(QFormLayout* f, int n, const QString& campoCidade, const QString& campoPais,
                       zel::db::DataSet* cidades, zel::db::DataSet* paises);
    // Show steps shared by the dialogs: state lists filled, each stored city loaded alone with its
    // state selected; countries reopened.
    void prepararEnderecos();
    void gravarEditores();
    void fechar();
    bool pendente() const { return ds_->editing(); }
    // The typed document already belongs to a party of the other kind (tipoOutro): warn, drop the
    // edit and open that party in this list (tipo) for editing as both kinds. False when not found.
    bool AssumirCadastroDoOutroTipo(const QString& tipoOutro, TipoListaParticipante tipo, const QString& aviso);
    // Warns and returns true when another party already has this document.
    bool AvisarDocumentoDuplicado(const QString& doc);
    // A CNPJ or CPF whose check digits do not match is refused with the validator's message
    // (a person's CPF, a company's CNPJ). True when it was refused.
    bool AvisarDocumentoInvalido(const QString& doc);
    // A document that passed the check, put in the row and the box in its one punctuated form (a
    // CNPJ keeps its letters), as the imports and the duplicate check look it up; returned.
    QString PontuarDocumento(const QString& doc);
    // Captcha, lookup and copy into the row. Returns false when nothing was written.
    bool PreencherDaReceita(bool cliente);
    // After a CNPJ lookup: the state and city found (city 0 when not registered) and the city name.
    virtual void aposConsultaCNPJ(int idEstado, int idCidade, const QString& nomeCidade) = 0;

    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

    zel::db::DataSet* ds_;
    QMap<QString, QWidget*> editores_;
    bool fechando_ = false;
};
