#pragma once
// "Opções de Enviar": the send form of a note of the older model. Panel "NF-e" sends, cancels,
// prints and saves the NF-e; panel "NF Modelo 1" finishes a paper note. The steps live in
// nf20::TNF_Envio.
#include "notes_legacy/nf20_envio.h"

#include <QDialog>
#include <functional>
#include <memory>

class QGroupBox;
namespace zel::report {
struct Documento;
}
class QPushButton;

class TFrm_NF_Enviar : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_NF_Enviar(QWidget* parent = nullptr);
    ~TFrm_NF_Enviar() override;

    QGroupBox* Pnl_NFe;
    QGroupBox* Pnl_NF1;
    QPushButton* Btn_EnviarNFe;
    QPushButton* Btn_Cancelar;
    QPushButton* Btn_ImprimirDanfe;
    QPushButton* Btn_SalvarDanfePDF;
    QPushButton* Btn_EnviarEmail;
    QPushButton* Btn_SalvarXML;
    QPushButton* Btn_EnviarNF1;
    QPushButton* Btn_Fechar;

    // Loads note `id` and shows the panel of its model (ShowEnvia without the modal show).
    void PrepararEnvio(int id);
    // PrepararEnvio, then the modal show.
    void ShowEnvia(int id);

    void Btn_EnviarNFeClick();
    void Btn_EnviarNF1Click();
    void Btn_CancelarClick();
    void Btn_ImprimirDanfeClick();
    void Btn_SalvarDanfePDFClick();
    void Btn_EnviarEmailClick();
    void Btn_SalvarXMLClick();

    nf20::TNF_Envio& envio() { return *FEnvio; }

    // What the form asks the user; tests replace them.
    static std::function<QString(QWidget*, const QString& titulo)>& EscolherPasta();
    static std::function<QString(QWidget*)>& EscolherArquivoXML();
    static std::function<bool(QWidget*, const QString& titulo, const QString& texto, QString& valor)>& PerguntarTexto();
    static std::function<FCancelamento(QWidget*)>& PedirJustificativa();
    // Where the printed paper note goes: the print preview.
    static std::function<void(QWidget*, const zel::report::Documento&)>& SaidaNF1();

private:
    // Runs a button's work; a failure is shown and the form stays open.
    void executar(const std::function<void()>& acao);
    std::unique_ptr<nf20::TNF_Envio> FEnvio;
};

// Opens the send form on note `id` over `janela` (the documents list's "Enviar").
void AbrirEnvioNF(QWidget* janela, int id);
