#pragma once
// The report preview with page navigation, zoom, a split view of two consecutive pages, saving,
// printing and e-mail; the print dialog; and the copy-recipients dialog of the e-mail.
#include "platform/report/documento.h"

#include <QDialog>
#include <QLabel>
#include <QList>
#include <QMainWindow>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPrinter;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QSplitter;
class QToolButton;
class QWidget;

// One page of a rendered report drawn at a zoom (percent).
class PreviewPagina : public QLabel {
    Q_OBJECT
public:
    explicit PreviewPagina(const zel::report::Documento* doc, QWidget* parent = nullptr);
    // Draws page n (1-based); false when the report has no such page.
    bool RenderPage(int n);
    int CurrentPage() const { return pagina_; }
    int Pages() const;
    int ZoomFactor() const { return zoom_; }
    void SetZoom(int percent);
    // One step of the zoom list (25 to 200 by 25).
    void ZoomIn();
    void ZoomOut();
    // Page size at 100 % in pixels.
    QSizeF TamanhoPagina() const;

private:
    void desenhar();
    const zel::report::Documento* doc_;
    int pagina_ = 1;
    int zoom_ = 100;
};

class Tfrm_vizu_imp : public QMainWindow {
    Q_OBJECT
public:
    Tfrm_vizu_imp(QWidget* AOwner, zel::report::Documento Relatorio, const QString& Titulo);

    QString nome_default;
    QString email_destinatario;
    QString assunto_email;
    int codCliFor = 0;

    QScrollArea* ScrollBox1;
    QScrollArea* ScrollBox2;
    QSplitter* Splitter1;
    PreviewPagina* RvRenderPreview1;
    PreviewPagina* RvRenderPreview2;
    QSpinBox* num_pag;
    QLabel* tot_pag;
    QComboBox* perc_zoom;
    QCheckBox* solicita_confirmacao;
    QCheckBox* solicita_copia;
    QToolButton* b_divide_tela;
    QAction* email;
    QAction* email_botao;

    const zel::report::Documento& Relatorio() const { return doc_; }
    bool Pressionado() const { return pressionado_; }

    // Writes the report in the format of the tag (1 PDF, 2 RTF, 3 HTML, 4 TXT) as the nome_default
    // file of the folder "relatorios" of the user's data, which only the user reaches; with
    // abrir_diretorio "Sim" the folder is opened afterwards.
    // Returns the file written.
    QString SalvarComo(int Index, const QString& abrir_diretorio);
    // "Salvar como..." of the menu: asks where, proposing the report's name in the user's
    // documents folder, and writes there; empty when the user gave up.
    QString SalvarPerguntando(int Index);
    // The save-file question (replaced by tests); empty when cancelled.
    static std::function<QString(QWidget* Dono, const QString& Titulo, const QString& Proposto,
                                 const QString& Filtro)>& EscolherArquivo();

    void FormShow();
    void primeiraClick();
    void anteriorClick();
    void proximaClick();
    void ultimaClick();
    void num_pagChange();
    void mais_zoomClick();
    void menos_zoomClick();
    void perc_zoomChange();
    void ToolButton11Click();   // page width
    void ToolButton12Click();   // whole page
    void b_divide_telaClick();
    void imprimirClick();
    void emailClick();
    void Sair1Click();

protected:
    QString SalvarEm(int Index, const QString& arquivo, const QString& abrir_diretorio);

    void showEvent(QShowEvent* e) override;

private:
    void segundaSegue();
    void mostrarPagina();
    zel::report::Documento doc_;
    bool pressionado_ = false;
    bool mostrado_ = false;
    bool abrirPasta_ = true;
};

class Tfrm_imprimir_rave : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_imprimir_rave(Tfrm_vizu_imp* preview);
    ~Tfrm_imprimir_rave() override;

    QLabel* lblImpressora;
    QSpinBox* copias;
    QGroupBox* group_paginas;
    QRadioButton* todas;
    QRadioButton* selecao_radio;
    QRadioButton* paginas_radio;
    QWidget* painel_selecao;
    QWidget* painel_paginas;
    QLineEdit* selecao;
    QLineEdit* de;
    QLineEdit* ate;
    QPushButton* btnImprimir;
    QPushButton* btnCancelar;
    QPushButton* btnOpcoes;
    // The printer pages go to (tests point it at a PDF file).
    std::unique_ptr<QPrinter> impressora;

    void group_paginasClick();
    void copiasChange();
    void btnOpcoesClick();
    void btnImprimirClick();
    void btnCancelarClick();
    // The pages (1-based, in order) the choice prints; a bad number raises std::invalid_argument.
    QList<int> PaginasEscolhidas() const;

private:
    Tfrm_vizu_imp* preview_;
};

class Tfrm_envio_email : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_envio_email(Tfrm_vizu_imp* preview);

    QListWidget* ListContatos;
    QPlainTextEdit* memoCopia;
    QPlainTextEdit* mmEmailMsg;
    QPushButton* b_finalizar;
    QString email_copias;
    QString obs_copias;

    static QString busca_email(const QString& s);
    void ListContatosClickCheck();
    void b_finalizarClick();
};
