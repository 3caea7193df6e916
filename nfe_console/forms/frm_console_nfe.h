#pragma once
// TfrmIntegracaoNFe, "Integração NF-e": the NF-e issuance console. The top panel names the note,
// the page "Comunicação" holds the operation tabs and the answer pages, the page "Configuração"
// the settings that persist in the ini file named like the program and are applied to the fiscal
// data module's NF-e component.
#include "nfe_console/configuracao_console.h"
#include "fiscal/importacao_nfe.h"
#include "nfe_console/envio_nfe.h"

#include <QDialog>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

class QCheckBox;
class QComboBox;
class QFileDialog;
class QFormLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QWidget;
class QButtonGroup;
class QGroupBox;
class TfrmManutencaoInutilizacao;

enum TTipoIntegracaoNF { tiEnvio, tiInutilizacao, tiImportacao };

class TfrmIntegracaoNFe : public QDialog {
    Q_OBJECT
public:
    explicit TfrmIntegracaoNFe(QWidget* parent = nullptr);
    ~TfrmIntegracaoNFe() override;

    TTipoIntegracaoNF TipoIntegracaoNF() const { return FTipoIntegracaoNF; }
    void SetTipoIntegracaoNF(TTipoIntegracaoNF v) { FTipoIntegracaoNF = v; }

    // Top panel
    QWidget* pnlIdentificador;
    QLineEdit *edtIdentificador, *edtNumero, *edtChave;

    QTabWidget* pgcPrincipal;
    QWidget *tsComunicacao, *tsConfiguracao;
    QTabWidget* pgcFuncionalidades;
    QWidget *tsNFe, *tsImportacao, *tsInutilizacao, *tsAuxiliar;
    QTabWidget* pgRespostas;
    QPlainTextEdit *MemoResp, *memoLog, *memoRespWS, *MemoDados;
    QTreeWidget *WBResposta, *trvwNFe, *TreeViewRetornoConsulta;

    // Settings page
    QComboBox *cbTipoEmissao, *cbModeloDF, *cbVersaoDF, *cbUF;
    QLineEdit *edtCaminho, *edtSenha, *edtNumSerie;
    QToolButton *sbtnCaminhoCert, *sbtnGetCert;
    QCheckBox *cbxAtualizarXML, *cbxExibirErroSchema, *cbxRetirarAcentos, *ckSalvar;
    QLineEdit *edtFormatoAlerta, *edtIdToken, *edtToken, *edtPathLogs, *edtPathSchemas;
    QToolButton *sbtnPathSalvar, *spPathSchemas;
    QGroupBox* rgTipoAmb;
    QButtonGroup* rgTipoAmbGrupo;
    QCheckBox *cbxVisualizar, *cbxSalvarSOAP, *cbxAjustarAut;
    QLineEdit *edtAguardar, *edtTentativas, *edtIntervalo;
    QLineEdit* edtArquivoCA;
    QToolButton* sbtnArquivoCA;
    // "AC das assinaturas" (TConfiguracaoConsole::CAsAssinantes), a line of the certificate group.
    QLineEdit* edtCAsAssinantes;
    QToolButton* sbtnCAsAssinantes;
    void CriarCAsAssinantes(QWidget* Grupo, QFormLayout* Linhas);
    QLineEdit *edtProxyHost, *edtProxyPorta, *edtProxyUser, *edtProxySenha;
    QCheckBox *cbxSalvarArqs, *cbxPastaMensal, *cbxAdicionaLiteral, *cbxEmissaoPathNFe,
        *cbxSalvaCCeCancelamentoPathEvento, *cbxSepararPorCNPJ, *cbxSepararPorModelo;
    QLineEdit *edtPathNFe, *edtPathCan, *edtPathInu, *edtPathDPEC, *edtPathCCe, *edtPathEvento, *edtPathPDF;
    QLineEdit* edtPastaAutorizados; // read only: where the authorised XML and events are kept
    QToolButton *sbPathNFe, *sbPathCan, *sbPathInu, *sbPathDPEC, *sbPathCCe, *sbPathEvento, *btnPathPDF;
    QGroupBox* rgTipoDanfe;
    QButtonGroup* rgTipoDanfeGrupo;
    QLineEdit *edtLogoMarca, *edtArquivoDANFE, *edtArquivoEvento;
    QToolButton *sbtnLogoMarca, *sbtnArquivoDANFE, *sbtnArquivoEvento;
    QPushButton* btnSalvarConfig;

    // Settings file and the component it configures.
    void GravarConfiguracao();
    void LerConfiguracao();
    void btnSalvarConfigClick();
    void cbTipoEmissaoChange();

    // Pickers: the chosen file or folder goes into the edit. The choosers can be replaced (tests).
    void sbtnCaminhoCertClick();
    void sbtnLogoMarcaClick();
    void sbtnGetCertClick();
    void PathClick(QLineEdit* Edit);
    struct TEscolhaArquivo {
        QString titulo, extensao, filtro, pasta;
    };
    static std::function<QString(QWidget*, const TEscolhaArquivo&)>& EscolherArquivo();
    // Picking a note's file: the notes as sent ("-nfe.xml") and as authorised ("-procNFe.xml"),
    // in any case, are shown at first; TXT files are offered where a note may come as text.
    static TEscolhaArquivo EscolhaArquivoNFe(bool ComTXT, const QString& Pasta);
    // The file dialog the default chooser shows (tests look at it without showing it).
    static std::unique_ptr<QFileDialog> DialogoArquivo(QWidget* Pai, const TEscolhaArquivo& Escolha);
    static std::function<QString(QWidget*, const QString& inicio)>& EscolherPasta();
    static std::function<QString()>& SelecionarCertificado();

    // The answer as text in "Respostas" and as a tree in "XML Resposta".
    void ExibirXMLResposta(QPlainTextEdit* Memo, QTreeWidget* Arvore);
    // Replaces the tree with the elements of the XML text; false when it is not well formed.
    static bool CarregarArvoreXML(QTreeWidget* Arvore, const QByteArray& XML);

    // The current note's XML file: the component's NF-e folder for the company and the note the
    // console was opened for (its model and issue date read by its id), then its key + "-nfe.xml".
    QString CaminhoArquivoNFe();
    // The note the console acts on, as the forms name it: number, series and key.
    QString NotaEscolhida() const;
    // The note chosen in the console and one of its events, as they were kept: only what is not
    // kept is asked for, starting in the folder where it would be. False when the user gives up;
    // a note that is optional may come back empty.
    bool EscolherNotaEEvento(bool NotaOpcional, QString& Nota, QString& Evento);

    // "Tipo de Ação": the by-file variant when the user picks "XML", the by-key one for any other
    // item; nothing when the dialog is not confirmed. Cancel and consult choose with it.
    void EscolherVariante(const std::function<void()>& PorChave, const std::function<void()>& PorXML);
    // Shows the dialog and returns the chosen item (-1 when not confirmed); replaceable in tests.
    static std::function<int(QWidget*)>& EscolherTipoSelecao();

    void FormShow();

    // Operations on the note: transmission and service status ("Principal"), queries, protocol,
    // resending and the checks of a file ("Auxiliares").
    QPushButton *btnCriarEnviar, *btnStatusServ, *btnConsultaGeral;
    QPushButton *btnConsultar, *btnConsultarChave, *btnConsultarRecibo, *btnCarregarXMLEnviar, *btnValidarXML;
    QPushButton *btnAdicionarProtNFe, *btnValidarAssinatura;
    void btnCriarEnviarClick();
    void btnStatusServClick();
    void btnConsultaGeralClick();
    void btnConsultarClick();
    void btnConsultarChaveClick();
    void btnConsultarReciboClick();
    void btnAdicionarProtNFeClick();
    void btnCarregarXMLEnviarClick();
    void btnValidarXMLClick();
    void btnValidarAssinaturaClick();
    // The answer in "Respostas", "Retorno Completo WS" and "XML Resposta"; its lines into "Dados".
    void MostrarResposta(const TRespostaConsole& Resposta);
    // Lines added to "Dados" below what it holds.
    void AcrescentarDados(const QStringList& Linhas);
    // Connects each operation button to its handler, through the last-resort error handler. A file
    // refused at the door is told in the import's words, ending with what the button did not do
    // (NadaFeito); the notice that no trusted list of authorities is set follows the first signature
    // check of this opening of the console.
    void LigarBotoes(std::initializer_list<std::pair<QPushButton*, void (TfrmIntegracaoNFe::*)()>> Acoes);
    // What a button did not do when its file was refused ("Nada foi impresso.").
    static QString NadaFeito(const QString& Botao);
    // Shows the notice the signature checks left with the component, once in this opening.
    void MostrarAvisoAssinatura(const QString& Aviso = QString());
    // "Selecione a NFE" in the component's save folder; empty when cancelled.
    QString EscolherArquivoNFe();
    // The note's authorised XML as kept on its authorisation; the chosen file when it has none.
    QString ArquivoAutorizadoOuEscolhido();
    // An input box (caption, prompt, text in and out); false on Cancel. Replaceable in tests.
    static std::function<bool(QWidget*, const QString&, const QString&, QString&)>& PerguntarTexto();

    // --- Events: cancellation, correction letter, EPEC and event files (frm_console_nfe_eventos.cpp) ---
    void CriarOperacoesEventos();   // by the constructor
    QPushButton *btnCancelar, *btnCancNF, *btnCancelarChave, *btnCartadeCorrecao, *btnEPEC, *btnImprimirEvento,
        *btnEnviarEvento;
    void btnCancelarClick();
    void btnCancNFClick();
    void btnCancelarChaveClick();
    void btnCartadeCorrecaoClick();
    void btnEPECClick();
    void btnImprimirEventoClick();
    void btnEnviarEventoClick();
    // The letter picker over the note's open letters (TDMPesquisaFiscal.cdsCartaCorrecaoPesquisar, its
    // current row the chosen one), naming the note; true when one was chosen. Replaceable in tests.
    static std::function<bool(QWidget*, const QString& Nota)>& EscolherCartaCorrecao();
    // Chooses one of a note's kept events (their files), each listed whole by its type and
    // sequence number, under the note's name; empty when none is chosen. Can be replaced (tests).
    static std::function<QString(QWidget*, const QString& Nota, const QStringList& Arquivos)>& EscolherEvento();
    // The input boxes of an operation on the note (PerguntarTexto), each naming the note above its
    // prompt.
    std::function<bool(const QString&, const QString&, QString&)> PerguntaDaNota();
    // The chosen note's key: as stored with it, else as the console shows it.
    QString ChaveEscolhida() const;
    // The event read (and the note loaded with it, if any) must be the chosen note's: its chNFe and
    // the key of its Id, and the note's key. Otherwise the clerk is told which note they are of and
    // NadaFeito, and the operation stops (SilentAbort).
    void ConferirEventoDaNota(const QString& Nota, const QString& Evento, const QString& NadaFeito);
    // Recipient manifest, addressed notes and distribution ("Auxiliares / Gerais"); number voiding
    // ("Inutilização") and the registry query ("Auxiliares / Escpecíficos").
    QPushButton *btnManifDestConfirmacao, *btnNfeDestinadas, *btnDistribuicaoDFe, *btnInutilizar, *btnConsCad;
    void btnManifDestConfirmacaoClick();
    void btnNfeDestinadasClick();
    void btnDistribuicaoDFeClick();
    void btnInutilizarClick();
    void btnConsCadClick();
    // Shows the voiding request form modally; true when it closed with OK. Replaceable in tests.
    static std::function<bool(TfrmManutencaoInutilizacao&)>& ExibirPedidoInutilizacao();
    void CriarOperacoesDestinatarioInutilizacao();
    // --- DANFE, XML and TXT files, slips and e-mail; the NF-e file viewer; the import of NF-e files
    QPushButton *btnPrevisualizar, *btnImprimir, *btnGerarNFE, *btnGerarBoleto, *btnEnviarEmail;
    QPushButton *btnGerarTXT, *btnImportarXML, *btnGerarPDF, *btnImportacao;
    void btnPrevisualizarClick();
    void btnImprimirClick();
    void btnGerarNFEClick();
    void btnGerarBoletoClick();
    void btnEnviarEmailClick();
    void btnGerarTXTClick();
    void btnImportarXMLClick();
    void btnGerarPDFClick();
    void btnImportacaoClick();
    // The import run over the chosen file's notes, with the screens below.
    void ImportarNFe();
    // The screens the import opens (party, carrier, item relation); replaceable in tests.
    static std::function<zel::fiscal::TelasImportacao(QWidget*)>& TelasImportacaoConsole();
    // --- end of the files block

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormCreate();
    void CriarOperacoesEnvio();
    void CriarOperacoesArquivos();
    TConfiguracaoConsole DaTela() const;
    void ParaTela(const TConfiguracaoConsole& c);
    void MostrarSenha(QLineEdit* e, const QString& senha);
    // The note's identifier as typed in the console; none when it is not a whole number.
    std::optional<int> IdentificadorDigitado() const;
    // The processed document kept on the typed note's authorisation; empty when none is kept.
    QString ArquivoAutorizado() const;
    // The event file read into the emptied event list of the component, its signature checked; a
    // refused file raises zel::console::ERecusaDocumento.
    void LerEventoVerificado(const QString& Evento);

    TTipoIntegracaoNF FTipoIntegracaoNF = tiEnvio;
    QString FSenhaGuardada, FProxySenhaGuardada;
    bool FMostrado = false;
    bool FAvisoAssinaturaMostrado = false;
};

// Runs an operation whose answer may arrive before a later step fails: what the authority answered
// is shown either way (after a success an empty answer too, unless SoPreenchida).
void ComResposta(TfrmIntegracaoNFe& f, TRespostaConsole& r, const std::function<void()>& operacao,
                 bool SoPreenchida = false);
