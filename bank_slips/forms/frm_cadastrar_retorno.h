#pragma once
// "Retorno Bancário": a bank's return file read for an account, its titles shown against the
// open slip receivables with the file's payment date and amount, and "Baixar" settling the paid
// ones as "Banco Paga".
#include <QDialog>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace zel::ui { class DBGrid; }

namespace vorq {
class TRetornoBancario;
class TVorqBoleto;
}

class TfrmCadastrarRetorno : public QDialog {
    Q_OBJECT
public:
    TfrmCadastrarRetorno(vorq::TVorqBoleto& Boleto, QWidget* parent = nullptr);

    void FormShow();
    void btnArquivoClick();
    void btnCarregarClick();
    void btnBaixarClick();
    void btnFecharClick();

    vorq::TRetornoBancario& Retorno() const { return *retorno_; }
    // The file chooser ("Favor selecionar o arquivo de retorno", from the program's folder);
    // tests replace it. Empty: nothing chosen.
    static std::function<QString(QWidget* Dono, const QString& Titulo, const QString& Pasta)>& EscolherArquivo();

    QComboBox* cbConta;
    QLineEdit* edtArquivo;
    QPushButton* btnArquivo;
    QPushButton* btnCarregar;
    zel::ui::DBGrid* grdTitulo;
    // The titles of the file left aside, each with why.
    zel::ui::DBGrid* grdIgnorados;
    QPushButton* btnBaixar;
    QPushButton* btnFechar;

protected:
    void showEvent(QShowEvent* e) override;

private:
    vorq::TRetornoBancario* retorno_;
    bool mostrado_ = false;
};
