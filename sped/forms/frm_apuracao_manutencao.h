#pragma once
// The record editors of the tax assessment: one small dialog per SPED_E table on the base edit
// dialog, each over the fiscal maintenance module's dataset that the caller has already opened on
// one row and put into insert or edit. The ICMS (E111) and ST (E220) adjustment dialogs also list
// and edit their processes and documents, which exist only under a saved adjustment.
#include "app/base/forms/frm_manutencao_base.h"
#include "sped/apuracao/apuracao_sped_fiscal.h"
#include "sped/forms/frm_apuracao_comum.h"

#include <QLineEdit>
#include <QPointer>

class QLabel;

namespace zel::ui {
class DBComboBox;
}
namespace zel::fiscal::telas {
class DBRadioGroup;
}

// A month reference typed as MM/YYYY and stored as six digits (MMYYYY).
class TEditReferenciaMes : public QLineEdit {
    Q_OBJECT
public:
    explicit TEditReferenciaMes(QWidget* parent = nullptr);
    void bind(zel::db::DataSet* ds, const QString& campo);

private:
    void carregar();
    QPointer<zel::db::DataSet> ds_;
    QString campo_;
    bool carregando_ = false;
};

// Base of the twelve editors: a form of labelled controls over DsPrincipal.
class TfrmManutencaoApuracao : public TfrmManutencaoBase {
    Q_OBJECT
public:
    TfrmManutencaoApuracao(QWidget* parent, const QString& Nome, const QString& Titulo, zel::db::DataSet* ds);

protected:
    zel::ui::DBEdit* Campo(const QString& Rotulo, const QString& CampoNome, bool SomenteLeitura = false);
    zel::ui::DBMemo* Memo(const QString& Rotulo, const QString& CampoNome);
    zel::fiscal::telas::DBRadioGroup* Radio(const QString& Titulo, const QString& CampoNome, const QStringList& Itens,
                                            const QStringList& Valores, int Colunas);
    zel::ui::DBComboBox* ListaCodigos(const QString& Rotulo, const QString& CampoNome);
    TEditReferenciaMes* Referencia(const QString& Rotulo, const QString& CampoNome);
    // Fills a code list's items from its dataset: "code - description", storing the key.
    static void PreencherCodigos(zel::ui::DBComboBox* cb, zel::db::DataSet* ds, const QString& Campo,
                                 const QString& Chave, const QString& Codigo, const QString& Descricao);
    class QFormLayout* form;
};

class TfrmManutencaoE110 : public TfrmManutencaoApuracao {
    Q_OBJECT
public:
    explicit TfrmManutencaoE110(QWidget* parent = nullptr);
};

class TfrmManutencaoE112 : public TfrmManutencaoApuracao {
    Q_OBJECT
public:
    explicit TfrmManutencaoE112(QWidget* parent = nullptr);
};

class TfrmManutencaoE113 : public TfrmManutencaoApuracao {
    Q_OBJECT
public:
    explicit TfrmManutencaoE113(QWidget* parent = nullptr);
};

class TfrmManutencaoE116 : public TfrmManutencaoApuracao {
    Q_OBJECT
public:
    explicit TfrmManutencaoE116(QWidget* parent = nullptr);
    zel::ui::DBComboBox* cbObrigacao;
    zel::fiscal::telas::DBRadioGroup* rgOrigem;
    TEditReferenciaMes* edtReferencia;
    void AbrirListaCodigos();

protected:
    void showEvent(QShowEvent* e) override;
};

class TfrmManutencaoE210 : public TfrmManutencaoApuracao {
    Q_OBJECT
public:
    explicit TfrmManutencaoE210(QWidget* parent = nullptr);
};

class TfrmManutencaoE230 : public TfrmManutencaoApuracao {
    Q_OBJECT
public:
    explicit TfrmManutencaoE230(QWidget* parent = nullptr);
};

class TfrmManutencaoE240 : public TfrmManutencaoApuracao {
    Q_OBJECT
public:
    explicit TfrmManutencaoE240(QWidget* parent = nullptr);
};

class TfrmManutencaoE250 : public TfrmManutencaoApuracao {
    Q_OBJECT
public:
    explicit TfrmManutencaoE250(QWidget* parent = nullptr);
    zel::ui::DBComboBox* cbObrigacao;
    TEditReferenciaMes* edtReferencia;
    void AbrirListaCodigos();

protected:
    void showEvent(QShowEvent* e) override;
};

class TfrmManutencaoE510 : public TfrmManutencaoApuracao {
    Q_OBJECT
public:
    explicit TfrmManutencaoE510(QWidget* parent = nullptr);
};

class TfrmManutencaoE530 : public TfrmManutencaoApuracao {
    Q_OBJECT
public:
    explicit TfrmManutencaoE530(QWidget* parent = nullptr);
    zel::ui::DBComboBox* cbAjuste;
    void AbrirListaCodigos();

protected:
    void showEvent(QShowEvent* e) override;
};

// The adjustment dialogs with their two child pages.
class TfrmManutencaoAjusteComFilhos : public TfrmManutencaoApuracao {
    Q_OBJECT
public:
    TfrmManutencaoAjusteComFilhos(QWidget* parent, const QString& Nome, const QString& Titulo, zel::db::DataSet* ds,
                                  zel::sped::TFilhoApuracao Processos, zel::sped::TFilhoApuracao Documentos,
                                  const QString& PaginaProcessos, const QString& PaginaDocumentos);
    zel::ui::DBComboBox* cbAjuste = nullptr;
    zel::sped::telas::PaginaRegistros Processos, Documentos;
    void CarregarFilhos();
    void Novo(zel::sped::TFilhoApuracao f);
    void Editar(zel::sped::TFilhoApuracao f);
    void Excluir(zel::sped::TFilhoApuracao f);

protected:
    virtual std::unique_ptr<QDialog> EditorFilho(zel::sped::TFilhoApuracao f) = 0;
    zel::sped::TFilhoApuracao fProcessos_, fDocumentos_;
};

class TfrmManutencaoE111 : public TfrmManutencaoAjusteComFilhos {
    Q_OBJECT
public:
    explicit TfrmManutencaoE111(QWidget* parent = nullptr);
    void AbrirListaCodigos();

protected:
    void showEvent(QShowEvent* e) override;
    std::unique_ptr<QDialog> EditorFilho(zel::sped::TFilhoApuracao f) override;
};

class TfrmManutencaoE220 : public TfrmManutencaoAjusteComFilhos {
    Q_OBJECT
public:
    explicit TfrmManutencaoE220(QWidget* parent = nullptr);
    void AbrirListaCodigos();

protected:
    void showEvent(QShowEvent* e) override;
    std::unique_ptr<QDialog> EditorFilho(zel::sped::TFilhoApuracao f) override;
};
