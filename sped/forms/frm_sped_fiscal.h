#pragma once
// "SPED Fiscal": the modal window in which the user produces the month's EFD ICMS/IPI file. One
// button per block fills that block from the fiscal tables; "Gerar TXT" writes the whole file, or
// in the concurrent mode ("Gerar Concomitante") each block is written as soon as it is filled and
// "Gravar Bloco 9" finishes the file. The file name comes from a save dialog, and an existing file
// is replaced only when the user agrees. Problems the writer reports go to "Lista de erros".
#include "sped/geracao/geracao_efd.h"

#include <QDate>
#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;

class TfrmSPEDFiscal : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSPEDFiscal(QWidget* parent = nullptr);
    ~TfrmSPEDFiscal() override;

    TGeracaoEFD& Geracao() { return *geracao_; }

    // Handlers, callable from tests as the buttons call them.
    void FormShow();
    void cbMesExit();
    void lkpPerfilChange();
    void cbConcomitanteClick();
    void btnB_0Click();
    void btnB_CClick();
    void btnB_DClick();
    void btnB_EClick();
    void btnB_GClick();
    void btnB_HClick();
    void btnB_KClick();
    void btnB_1Click();
    void btnB_9Click();
    void btnB_CompletoClick();
    void btnTXTClick();
    void btnErrorClick();
    void btnCancelaGeracaoClick();
    void MostraArquivoGerado();

    // The save dialog (title, proposed full name; empty: cancelled); tests replace it.
    static std::function<QString(QWidget* Dono, const QString& Titulo, const QString& Proposto)>& EscolherArquivo();
    // Today's date, for the proposed month; tests replace it.
    static std::function<QDate()>& Hoje();
    // The question asked before an existing file is replaced.
    static QString MsgSubstituirArquivo(const QString& Arquivo);

    // group " Específicos: "
    QComboBox* cbMes;
    QComboBox* cbAno;
    QLineEdit* edtFile;
    QCheckBox* cbConcomitante;
    QLineEdit* edNotas;
    // group " Gerais: "
    QComboBox* lkpVersaoLayout;
    QComboBox* cbFinalidade;
    QComboBox* lkpPerfil;
    QComboBox* cbAtividade;
    // blocks
    QPushButton* btnB_Completo;
    QPushButton* btnB_0;
    QPushButton* btnB_C;
    QPushButton* btnB_D;
    QPushButton* btnB_E;
    QPushButton* btnB_G;
    QPushButton* btnB_H;
    QPushButton* btnB_K;
    QPushButton* btnB_1;
    // middle
    QProgressBar* pbNotas;
    QPlainTextEdit* memoError;
    QPlainTextEdit* memoTXT;
    // bottom bar
    QLineEdit* edBufLinhas;
    QLineEdit* edBufNotas;
    QPushButton* btnCancelaGeracao;
    QPushButton* btnB_9;
    QPushButton* btnError;
    QPushButton* btnTXT;
    QStatusBar* StatusBar1;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    // Runs one button's work; a failure is shown as the program shows any failure.
    bool executar(const std::function<void()>& acao);
    // The refusal of entries whose items carry an exit CFOP, with the way to their correspondence
    // offered for the suppliers' notes among them.
    void oferecerCFOPDeEntrada(const QString& Recusa, const QList<int>& Notas);
    // A block that failed or was refused closes the generation (what was filled is dropped) and puts
    // the window back at "Bloco 0": no file is ever written from a run that lost a block.
    void recomecar();
    // The block's work run by executar; false (and the window back at "Bloco 0") when it failed.
    bool bloco(const std::function<void()>& acao);
    void VorqSPEDFiscalError(const QString& MsnError);
    // The file to write, from the save dialog: false when the user cancelled it or refused to
    // replace an existing file. On true the writer's folder and file name are set.
    bool escolherArquivo();
    // The writer's file exists and the user does not want it replaced.
    bool recusaSubstituir();
    void lerOpcoes();
    void habilitarDuranteBlocoC(bool preenchendo);

    std::unique_ptr<TGeracaoEFD> geracao_;
    bool mostrado_ = false;
    bool ok_ = false;   // the last block button's work was done
    QString pasta_;
};

// "SPED Fiscal" from the ribbon: the window shown modally and freed.
void ShowSPED(QWidget* Janela);
