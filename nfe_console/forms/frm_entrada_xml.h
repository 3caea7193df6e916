#pragma once
// Tfrmxml: "Manifestação e Download de XML", the screen of the inbound-document tool: its
// settings, the summaries not yet downloaded, the downloaded notes, the documents the queries set
// aside (to be taken again or discarded) and the message list kept in a daily log file. While it
// is open the data module's timer runs its cycle.
#include <QDialog>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QStatusBar;
class QLineEdit;
class Tdtmxml;

namespace zel::ui {
class DBEdit;
class DBCheckBox;
class DBComboBox;
class DBGrid;
class DateEdit;
} // namespace zel::ui

class Tfrmxml : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmxml(QWidget* parent = nullptr, Tdtmxml* dm = nullptr);
    ~Tfrmxml() override;

    // The automatic cycle: query, pick up the complete notes, manifest.
    void AutoExecuteProcessos();
    void AdicionarMensagem(const QString& texto);
    QString FFileLog;

    QPushButton *btnConsultarSefaz, *btnAtualizarLista, *btnManifestarNotas, *btnXMLsBaixados, *btnRecusados,
        *btnConfiguracoes;
    QStackedWidget* PageControl;
    QListWidget* ListBoxError;
    // Settings page.
    zel::ui::DBEdit *edtUltNSU, *edtNumeroSerie, *edtIdDFeAutoInc, *edtAutoTimer, *edtArquivoPFX;
    QLineEdit* edtSenha;
    zel::ui::DBComboBox* cbUF;
    zel::ui::DBCheckBox* edtAutoExecute;
    QRadioButton *rbNativoWindows, *rbOpenSSL;
    QPushButton *btnPesquisarCertificado, *btnPesquisarArquivoPFX, *btnPost, *btnLimparBaseDados;
    // Summaries and downloaded notes.
    zel::ui::DBGrid *grdDFe, *grdNFe;
    QSpinBox* edtNFeNumero;
    zel::ui::DateEdit *edtDataInicial, *edtDataFinal;
    QPushButton *btnNFePesquisar, *btnNFePreview, *btnNFeImprimir, *btnNFeGerarPDF;
    // Documents set aside (page 3).
    zel::ui::DBGrid* grdRecusados;
    QPushButton *btnRecusadoTentar, *btnRecusadoDescartar;    QStatusBar* StatusBar;
    QLabel *lblEmpresa, *lblCNPJ, *lblValidade;

    void btnConsultarSefazClick();
    void btnAtualizarListaClick();
    void btnManifestarNotasClick();
    void btnXMLsBaixadosClick();
    void btnRecusadosClick();
    void btnRecusadoTentarClick();
    void btnRecusadoDescartarClick();
    void btnConfiguracoesClick();
    void btnNFePesquisarClick();
    void btnNFePreviewClick();
    void btnNFeImprimirClick();
    void btnNFeGerarPDFClick();
    void btnPostClick();
    void btnLimparBaseDadosClick();
    void btnPesquisarCertificadoClick();
    void btnPesquisarArquivoPFXClick();
    void SSLLibChange();
    void dscfgStateChange();
    void edtAutoExecuteChange();

protected:
    void closeEvent(QCloseEvent* e) override;
    void done(int r) override;

private:
    void MostrarDadosCertificado();
    // "Documentos Recusados" with how many there are.
    void MostrarQuantidadeRecusados();
    // The NSU of the set-aside row chosen on page 3; 0 when none.
    qlonglong RecusadoEscolhido() const;
    void SalvarLog();
    // Runs a step of the screen: its failure shown, then the notice the signature checks left.
    void Acao(const std::function<void()>& f);
    // The notice that no trusted list of authorities is set, in a message and in the list, once in
    // this opening of the tool.
    void MostrarAvisoAssinatura();
    Tdtmxml& dm;
    bool FLogSalvo = false;
    bool FAvisoAssinaturaMostrado = false;
};

// Opens the tool as the fiscal navigator does: modal, freed when it closes.
void ShowDistribuicao(QWidget* janela);
