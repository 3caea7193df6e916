#pragma once
// "MultiNotas": acts on every note of the documents list as filtered: their XML files, DANFEs
// and PDFs.
#include "notes_legacy/nf20_envio.h"

#include <QDialog>
#include <memory>

class QPushButton;
namespace zel::db {
class DataSet;
}

class TFrm_NF_MultiNotas : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_NF_MultiNotas(QWidget* parent = nullptr);
    ~TFrm_NF_MultiNotas() override;

    QPushButton* Btn_SalvarXMLs;
    QPushButton* Btn_ImprimirDanfes;
    QPushButton* Btn_SalvarPDFs;
    QPushButton* Btn_Fechar;

    // Checks the list (the refusal shown, false returned); true when the dialog may be shown.
    bool Preparar(zel::db::DataSet& lista);
    // Preparar, then the modal show.
    void showMultiNotas(zel::db::DataSet& lista);

    void Btn_SalvarXMLsClick();
    void Btn_ImprimirDanfesClick();
    void Btn_SalvarPDFsClick();

private:
    void executar(const std::function<void()>& acao);
    zel::db::DataSet* FLista = nullptr;
    std::unique_ptr<nf20::TNF_Envio> FEnvio;
};

// The documents list's "MultiNotas" over `janela`.
void AbrirMultiNotas(QWidget* janela);
