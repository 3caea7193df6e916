#include "nfe_console/forms/frm_entrada_xml.h"

#include "app/config/dm_manutencao_configuracao.h"
#include "nfe_console/entrada/dtmxml.h"
#include "platform/dialogs/dialogs.h"
#include "platform/sys/arquivo_em_gravacao.h"
#include "platform/sys/system.h"
#include "platform/ui/br_edits.h"
#include "platform/ui/cadastro_dialogo.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/dialogo_arquivo.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTextStream>
#include <QVBoxLayout>

using zel::ui::Dialogs;

namespace {

const QStringList kUFs = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                          "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};

QPushButton* Botao(const QString& texto, const QString& nome, QWidget* pai)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    return b;
}

template <class T>
T* Nomear(T* w, const QString& nome)
{
    w->setObjectName(nome);
    return w;
}

} // namespace

Tfrmxml::Tfrmxml(QWidget* parent, Tdtmxml* dmx) : QDialog(parent), dm(dmx ? *dmx : dtmxml())
{
    setObjectName(QStringLiteral("frmxml"));
    setWindowTitle(QStringLiteral("Manifestação e Download de XML"));
    resize(980, 640);

    auto* raiz = new QVBoxLayout(this);
    auto* corpo = new QHBoxLayout;
    raiz->addLayout(corpo, 1);

    // Left panel of buttons.
    auto* esquerda = new QVBoxLayout;
    btnConsultarSefaz = Botao(QStringLiteral("Consultar SEFAZ"), QStringLiteral("btnConsultarSefaz"), this);
    btnAtualizarLista = Botao(QStringLiteral("Atualizar Lista"), QStringLiteral("btnAtualizarLista"), this);
    btnManifestarNotas = Botao(QStringLiteral("Manifestar Notas"), QStringLiteral("btnManifestarNotas"), this);
    btnXMLsBaixados = Botao(QStringLiteral("XML's Baixados"), QStringLiteral("btnXMLsBaixados"), this);
    btnRecusados = Botao(QStringLiteral("Documentos Recusados"), QStringLiteral("btnRecusados"), this);
    btnConfiguracoes = Botao(QStringLiteral("Configurações"), QStringLiteral("btnConfiguracoes"), this);
    for (QPushButton* b : {btnConsultarSefaz, btnAtualizarLista, btnManifestarNotas, btnXMLsBaixados, btnRecusados}) {
        b->setMinimumHeight(40);
        esquerda->addWidget(b);
    }
    esquerda->addStretch(1);
    btnConfiguracoes->setMinimumHeight(40);
    esquerda->addWidget(btnConfiguracoes);
    corpo->addLayout(esquerda);

    auto* direita = new QVBoxLayout;
    corpo->addLayout(direita, 1);
    PageControl = Nomear(new QStackedWidget(this), QStringLiteral("PageControl"));
    direita->addWidget(PageControl, 3);

    // Page 0: settings.
    auto* pgCfg = new QWidget(PageControl);
    auto* cfg = new QFormLayout(pgCfg);
    edtUltNSU = Nomear(new zel::ui::DBEdit(pgCfg), QStringLiteral("edtUltNSU"));
    cbUF = Nomear(new zel::ui::DBComboBox(pgCfg), QStringLiteral("cbUF"));
    edtNumeroSerie = Nomear(new zel::ui::DBEdit(pgCfg), QStringLiteral("edtNumeroSerie"));
    btnPesquisarCertificado = Botao(QStringLiteral(". . ."), QStringLiteral("btnPesquisarCertificado"), pgCfg);
    edtSenha = Nomear(new QLineEdit(pgCfg), QStringLiteral("edtSenha"));
    edtSenha->setEchoMode(QLineEdit::Password);
    edtIdDFeAutoInc = Nomear(new zel::ui::DBEdit(pgCfg), QStringLiteral("edtIdDFeAutoInc"));
    edtAutoTimer = Nomear(new zel::ui::DBEdit(pgCfg), QStringLiteral("edtAutoTimer"));
    edtAutoTimer->setEnabled(false);
    edtAutoExecute = Nomear(new zel::ui::DBCheckBox(QStringLiteral("Automatizar o processo de Consulta no SEFAZ"), pgCfg),
                            QStringLiteral("edtAutoExecute"));
    auto* grpSSL = Nomear(new QGroupBox(QStringLiteral("Modo de uso do Certificado"), pgCfg), QStringLiteral("SSLLib"));
    auto* lSSL = new QHBoxLayout(grpSSL);
    rbNativoWindows = Nomear(new QRadioButton(QStringLiteral("Nativo Windows"), grpSSL), QStringLiteral("rbNativoWindows"));
    rbOpenSSL = Nomear(new QRadioButton(QStringLiteral("OpenSSL"), grpSSL), QStringLiteral("rbOpenSSL"));
    lSSL->addWidget(rbNativoWindows);
    lSSL->addWidget(rbOpenSSL);
    edtArquivoPFX = Nomear(new zel::ui::DBEdit(pgCfg), QStringLiteral("edtArquivoPFX"));
    btnPesquisarArquivoPFX = Botao(QStringLiteral(". . ."), QStringLiteral("btnPesquisarArquivoPFX"), pgCfg);
    btnPost = Botao(QStringLiteral("Salvar Alterações"), QStringLiteral("btnPost"), pgCfg);
    btnLimparBaseDados = Botao(QStringLiteral("Limpar base de dados"), QStringLiteral("btnLimparBaseDados"), pgCfg);

    auto linha = [pgCfg](QWidget* a, QWidget* b) {
        auto* w = new QWidget(pgCfg);
        auto* l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(a, 1);
        l->addWidget(b);
        return w;
    };
    cfg->addRow(QStringLiteral("Último NSU :"), edtUltNSU);
    cfg->addRow(QStringLiteral("UF do Certificado :"), cbUF);
    cfg->addRow(QStringLiteral("Número de Série :"), linha(edtNumeroSerie, btnPesquisarCertificado));
    cfg->addRow(QStringLiteral("Senha :"), edtSenha);
    cfg->addRow(QStringLiteral("Último AutoInc ID :"), edtIdDFeAutoInc);
    cfg->addRow(QStringLiteral("Tempo p/ Auto Execução Processo :"), edtAutoTimer);
    auto* conselho = new QLabel(QStringLiteral("Não defina intervalo de minutos curtos, isso poderão ocasionar lentidão no "
                                               "computador, use o bom senso, aconselho o tempo ser maior que 30 minutos."),
                                pgCfg);
    conselho->setWordWrap(true);
    cfg->addRow(conselho);
    cfg->addRow(edtAutoExecute);
    cfg->addRow(grpSSL);
    cfg->addRow(QStringLiteral("Número de Série :"), linha(edtArquivoPFX, btnPesquisarArquivoPFX));
    auto* botoesCfg = new QHBoxLayout;
    botoesCfg->addWidget(btnPost);
    botoesCfg->addWidget(btnLimparBaseDados);
    botoesCfg->addStretch(1);
    cfg->addRow(botoesCfg);
    PageControl->addWidget(pgCfg);

    // Page 1: summaries not yet downloaded.
    auto* pgDFe = new QWidget(PageControl);
    auto* lDFe = new QVBoxLayout(pgDFe);
    grdDFe = Nomear(new zel::ui::DBGrid(pgDFe), QStringLiteral("grdDFe"));
    lDFe->addWidget(grdDFe);
    PageControl->addWidget(pgDFe);

    // Page 2: downloaded notes.
    auto* pgNFe = new QWidget(PageControl);
    auto* lNFe = new QVBoxLayout(pgNFe);
    auto* opcoes = Nomear(new QGroupBox(QStringLiteral("Opções"), pgNFe), QStringLiteral("gbOpcoes"));
    auto* lOp = new QHBoxLayout(opcoes);
    edtNFeNumero = Nomear(new QSpinBox(opcoes), QStringLiteral("edtNFeNumero"));
    edtNFeNumero->setRange(0, 999999999);
    edtDataInicial = Nomear(new zel::ui::DateEdit(opcoes), QStringLiteral("edtDataInicial"));
    edtDataFinal = Nomear(new zel::ui::DateEdit(opcoes), QStringLiteral("edtDataFinal"));
    for (QWidget* w : {static_cast<QWidget*>(edtDataInicial), static_cast<QWidget*>(edtDataFinal)})
        w->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 12);
    edtNFeNumero->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("9999999999")) + 30);
    btnNFePesquisar = Botao(QStringLiteral("Pesquisar"), QStringLiteral("btnNFePesquisar"), opcoes);
    btnNFePreview = Botao(QStringLiteral("Visualizar"), QStringLiteral("btnNFePreview"), opcoes);
    btnNFeImprimir = Botao(QStringLiteral("Imprimir"), QStringLiteral("btnNFeImprimir"), opcoes);
    btnNFeGerarPDF = Botao(QStringLiteral("Gerar PDFs"), QStringLiteral("btnNFeGerarPDF"), opcoes);
    lOp->addWidget(new QLabel(QStringLiteral("Número NFe :"), opcoes));
    lOp->addWidget(edtNFeNumero);
    lOp->addWidget(new QLabel(QStringLiteral("Data Inicial :"), opcoes));
    lOp->addWidget(edtDataInicial);
    lOp->addWidget(new QLabel(QStringLiteral("Data Final :"), opcoes));
    lOp->addWidget(edtDataFinal);
    for (QPushButton* b : {btnNFePesquisar, btnNFePreview, btnNFeImprimir, btnNFeGerarPDF})
        lOp->addWidget(b);
    lNFe->addWidget(opcoes);
    grdNFe = Nomear(new zel::ui::DBGrid(pgNFe), QStringLiteral("grdNFe"));
    lNFe->addWidget(grdNFe, 1);
    PageControl->addWidget(pgNFe);

    // Page 3: documents the queries set aside.
    auto* pgRecusados = new QWidget(PageControl);
    auto* lRec = new QVBoxLayout(pgRecusados);
    grdRecusados = Nomear(new zel::ui::DBGrid(pgRecusados), QStringLiteral("grdRecusados"));
    lRec->addWidget(grdRecusados, 1);
    auto* botoesRec = new QHBoxLayout;
    btnRecusadoTentar = Botao(QStringLiteral("Tentar de Novo"), QStringLiteral("btnRecusadoTentar"), pgRecusados);
    btnRecusadoDescartar = Botao(QStringLiteral("Descartar"), QStringLiteral("btnRecusadoDescartar"), pgRecusados);
    botoesRec->addWidget(btnRecusadoTentar);
    botoesRec->addWidget(btnRecusadoDescartar);
    botoesRec->addStretch(1);
    lRec->addLayout(botoesRec);
    PageControl->addWidget(pgRecusados);

    direita->addWidget(new QLabel(QStringLiteral("Lista de mensagens"), this));
    ListBoxError = Nomear(new QListWidget(this), QStringLiteral("ListBoxError"));
    direita->addWidget(ListBoxError, 1);

    StatusBar = Nomear(new QStatusBar(this), QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    auto* painel = new QLabel(this);
    painel->setFrameShape(QFrame::Panel);
    painel->setFixedWidth(16);
    lblEmpresa = Nomear(new QLabel(this), QStringLiteral("lblEmpresa"));
    lblCNPJ = Nomear(new QLabel(this), QStringLiteral("lblCNPJ"));
    lblValidade = Nomear(new QLabel(this), QStringLiteral("lblValidade"));
    StatusBar->addWidget(new QLabel(QStringLiteral("Certificado :"), this));
    StatusBar->addWidget(painel);
    StatusBar->addWidget(new QLabel(QStringLiteral("Empresa :"), this));
    StatusBar->addWidget(lblEmpresa, 1);
    StatusBar->addWidget(new QLabel(QStringLiteral("CNPJ :"), this));
    StatusBar->addWidget(lblCNPJ);
    StatusBar->addWidget(new QLabel(QStringLiteral("Validade :"), this));
    StatusBar->addWidget(lblValidade);
    raiz->addWidget(StatusBar);

    // Data.
    dm.OnMensagem = [this](const QString& m) { AdicionarMensagem(m); };
    // Each opening of the tool is told again, at its first signature check, that no trusted list
    // of authorities is set (the component says it once until asked again).
    dm.VorqNFe1.SSL().AvisoSemCAsDado = false;
    dm.VorqNFe1.TomarAviso();
    try {
        dm.AbrirConfiguracao();
    } catch (const std::exception& e) {
        AdicionarMensagem(QString::fromUtf8(e.what()));
    }
    edtUltNSU->bind(&dm.XmlCfg, QStringLiteral("ultNSU"));
    cbUF->bind(&dm.XmlCfg, QStringLiteral("UF"), kUFs);
    edtNumeroSerie->bind(&dm.XmlCfg, QStringLiteral("NumeroSerie"));
    edtIdDFeAutoInc->bind(&dm.XmlCfg, QStringLiteral("idDFeAutoInc"));
    edtAutoTimer->bind(&dm.XmlCfg, QStringLiteral("AutoTimer"));
    edtAutoExecute->bind(&dm.XmlCfg, QStringLiteral("AutoExecute"), QStringLiteral("1"), QStringLiteral("0"));
    edtArquivoPFX->bind(&dm.XmlCfg, QStringLiteral("ArquivoPFX"));
    if (dm.XmlCfg.active())
        edtSenha->setText(TDMManutencaoConfiguracao::TextoSenha(dm.XmlCfg, QStringLiteral("Senha")));
    grdDFe->bind(&dm.XmlDfe, {{QStringLiteral("xNumeroNFe"), QStringLiteral("Número NFe"), 90},
                              {QStringLiteral("tpNF"), QStringLiteral("Tipo"), 40},
                              {QStringLiteral("dhEmi"), QStringLiteral("Emissão"), 90},
                              {QStringLiteral("xNome"), QStringLiteral("Emitente"), 300},
                              {QStringLiteral("chNFe"), QStringLiteral("Chave"), 330}});
    grdNFe->bind(&dm.XmlNfe, {{QStringLiteral("xNumeroNFe"), QStringLiteral("Número NFe"), 90},
                              {QStringLiteral("dhEmi"), QStringLiteral("Emissão"), 90},
                              {QStringLiteral("xNome"), QStringLiteral("Emitente"), 300},
                              {QStringLiteral("chNFe"), QStringLiteral("Chave"), 330}});
    grdRecusados->bind(&dm.XmlRecusado, {{QStringLiteral("NSU"), QStringLiteral("NSU"), 130},
                                         {QStringLiteral("dhRecusa"), QStringLiteral("Recusado em"), 120},
                                         {QStringLiteral("Motivo"), QStringLiteral("Motivo"), 440},
                                         {QStringLiteral("chNFe"), QStringLiteral("Chave"), 330}});
    const bool nativo = !dm.XmlCfg.active() || dm.XmlCfg.isEmpty() ||
                        dm.XmlCfg.field(QStringLiteral("SSLLib")).asString() != QLatin1String("02");
    rbNativoWindows->setChecked(nativo);
    rbOpenSSL->setChecked(!nativo);
    SSLLibChange();
    dscfgStateChange();
    edtAutoExecuteChange();

    connect(btnConsultarSefaz, &QPushButton::clicked, this, [this] { Acao([this] { btnConsultarSefazClick(); }); });
    connect(btnAtualizarLista, &QPushButton::clicked, this, [this] { Acao([this] { btnAtualizarListaClick(); }); });
    connect(btnManifestarNotas, &QPushButton::clicked, this, [this] { Acao([this] { btnManifestarNotasClick(); }); });
    connect(btnXMLsBaixados, &QPushButton::clicked, this, [this] { Acao([this] { btnXMLsBaixadosClick(); }); });
    connect(btnRecusados, &QPushButton::clicked, this, [this] { Acao([this] { btnRecusadosClick(); }); });
    connect(btnRecusadoTentar, &QPushButton::clicked, this, [this] { Acao([this] { btnRecusadoTentarClick(); }); });
    connect(btnRecusadoDescartar, &QPushButton::clicked, this,
            [this] { Acao([this] { btnRecusadoDescartarClick(); }); });
    connect(btnConfiguracoes, &QPushButton::clicked, this, [this] { Acao([this] { btnConfiguracoesClick(); }); });
    connect(btnNFePesquisar, &QPushButton::clicked, this, [this] { Acao([this] { btnNFePesquisarClick(); }); });
    connect(btnNFePreview, &QPushButton::clicked, this, [this] { Acao([this] { btnNFePreviewClick(); }); });
    connect(btnNFeImprimir, &QPushButton::clicked, this, [this] { Acao([this] { btnNFeImprimirClick(); }); });
    connect(btnNFeGerarPDF, &QPushButton::clicked, this, [this] { Acao([this] { btnNFeGerarPDFClick(); }); });
    connect(btnPost, &QPushButton::clicked, this, [this] { Acao([this] { btnPostClick(); }); });
    connect(btnLimparBaseDados, &QPushButton::clicked, this, [this] { Acao([this] { btnLimparBaseDadosClick(); }); });
    connect(btnPesquisarCertificado, &QPushButton::clicked, this,
            [this] { Acao([this] { btnPesquisarCertificadoClick(); }); });
    connect(btnPesquisarArquivoPFX, &QPushButton::clicked, this,
            [this] { Acao([this] { btnPesquisarArquivoPFXClick(); }); });
    connect(rbNativoWindows, &QRadioButton::toggled, this, [this](bool) { Acao([this] { SSLLibChange(); }); });
    connect(&dm.XmlCfg, &zel::db::DataSet::stateChanged, this, [this] { dscfgStateChange(); });
    // The interval can be typed while the automatic cycle is ticked.
    connect(edtAutoExecute, &QCheckBox::toggled, this, [this] { edtAutoExecuteChange(); });
    connect(edtSenha, &QLineEdit::textEdited, this, [this] {
        if (dm.XmlCfg.active() && !dm.XmlCfg.isEmpty() && !dm.XmlCfg.editing())
            dm.XmlCfg.edit();
    });

    // FormCreate: the day's log, the summaries page, the certificate.
    // The day's log lives in the user's data folder, wherever the program was started from.
    FFileLog = zel::sys::userDataFile(QStringLiteral("Log/log-") + QDate::currentDate().toString(QStringLiteral("ddMMyyyy"))
                                      + QStringLiteral(".txt"));
    PageControl->setCurrentIndex(1);
    zel::sys::criarPastaPrivada(QFileInfo(FFileLog).absolutePath());
    QFile log(FFileLog);
    if (log.exists() && log.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&log);
        while (!in.atEnd())
            ListBoxError->addItem(in.readLine());
    }
    MostrarDadosCertificado();
    try {
        MostrarQuantidadeRecusados();
    } catch (const std::exception& e) {
        AdicionarMensagem(QString::fromUtf8(e.what()));
    }
    dm.InstalarCiclo([this] { AutoExecuteProcessos(); });
}

Tfrmxml::~Tfrmxml()
{
    SalvarLog();
    dm.InstalarCiclo({});
    dm.OnMensagem = {};
}

void Tfrmxml::Acao(const std::function<void()>& f)
{
    // A warning about the files the action read is told before its success.
    zel::ui::AvisosAntesDoSucesso ordem([this] { MostrarAvisoAssinatura(); });
    try {
        f();
    } catch (const std::exception& e) {
        MostrarAvisoAssinatura();
        Dialogs::instance().error(QString::fromUtf8(e.what()));
        return;
    }
    MostrarAvisoAssinatura();
}

void Tfrmxml::MostrarAvisoAssinatura()
{
    const QString aviso = dm.VorqNFe1.TomarAviso();
    if (aviso.isEmpty() || FAvisoAssinaturaMostrado)
        return;
    FAvisoAssinaturaMostrado = true;
    AdicionarMensagem(aviso);
    Dialogs::instance().warning(aviso);
}

void Tfrmxml::AdicionarMensagem(const QString& texto)
{
    ListBoxError->addItem(QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) +
                          QStringLiteral(" - ") + texto.trimmed());
    ListBoxError->scrollToBottom();
}

void Tfrmxml::MostrarDadosCertificado()
{
    auto& c = dm.VorqNFe1.ConfiguracoesNFe().Certificados();
    if (c.NumeroSerie().isEmpty() && c.ArquivoPFX().isEmpty())
        return;
    try {
        auto& ssl = dm.VorqNFe1.SSL();
        lblEmpresa->setText(ssl.CertRazaoSocial());
        const QString cnpj = ssl.CertCNPJ();
        lblCNPJ->setText(cnpj.size() == 14 ? cnpj.left(2) + QLatin1Char('.') + cnpj.mid(2, 3) + QLatin1Char('.') +
                                                 cnpj.mid(5, 3) + QLatin1Char('/') + cnpj.mid(8, 4) + QLatin1Char('-') +
                                                 cnpj.mid(12, 2)
                                           : cnpj);
        lblValidade->setText(ssl.CertDataVenc().date().toString(QStringLiteral("dd/MM/yyyy")));
    } catch (const std::exception& e) {
        AdicionarMensagem(QString::fromUtf8(e.what()));
    }
}

void Tfrmxml::btnConsultarSefazClick()
{
    PageControl->setCurrentIndex(1);
    dm.ConsultarSefaz();
    MostrarQuantidadeRecusados();
}

void Tfrmxml::MostrarQuantidadeRecusados()
{
    const int n = dm.QuantidadeRecusados();
    btnRecusados->setText(n > 0 ? QStringLiteral("Documentos Recusados (%1)").arg(n)
                                : QStringLiteral("Documentos Recusados"));
}

void Tfrmxml::btnRecusadosClick()
{
    PageControl->setCurrentIndex(3);
    dm.AbrirRecusados();
    MostrarQuantidadeRecusados();
}

qlonglong Tfrmxml::RecusadoEscolhido() const
{
    if (!dm.XmlRecusado.active() || dm.XmlRecusado.isEmpty())
        return 0;
    return dm.XmlRecusado.field(QStringLiteral("NSU")).asString().toLongLong();
}

void Tfrmxml::btnRecusadoTentarClick()
{
    const qlonglong nsu = RecusadoEscolhido();
    if (nsu <= 0)
        return;
    struct Contar {
        Tfrmxml* f;
        ~Contar() { f->MostrarQuantidadeRecusados(); }
    } contar{this};
    if (dm.TentarRecusadoDeNovo(nsu))
        Dialogs::instance().information(QStringLiteral("Documento NSU %1 recebido.").arg(nsu, 15, 10, QLatin1Char('0')));
    else
        Dialogs::instance().warning(QStringLiteral("O documento NSU %1 continua recusado: veja o motivo na lista.")
                                        .arg(nsu, 15, 10, QLatin1Char('0')));
}

void Tfrmxml::btnRecusadoDescartarClick()
{
    const qlonglong nsu = RecusadoEscolhido();
    if (nsu <= 0)
        return;
    if (Dialogs::instance().confirm(QStringLiteral("Deseja realmente descartar o documento NSU %1? Ele não será pedido de "
                                                   "novo à SEFAZ.")
                                        .arg(nsu, 15, 10, QLatin1Char('0')),
                                    QStringLiteral("Descartar"), zel::ui::BtnYes | zel::ui::BtnNo,
                                    zel::ui::Icon::Question, zel::ui::BtnNo) != zel::ui::BtnYes)
        return;
    dm.DescartarRecusado(nsu);
    MostrarQuantidadeRecusados();
}

void Tfrmxml::btnManifestarNotasClick()
{
    PageControl->setCurrentIndex(1);
    grdDFe->setUpdatesEnabled(false);
    struct Liberar {
        QWidget* w;
        ~Liberar() { w->setUpdatesEnabled(true); }
    } liberar{grdDFe};
    dm.ManifestarNotas();
}

void Tfrmxml::btnAtualizarListaClick()
{
    PageControl->setCurrentIndex(1);
    grdDFe->setUpdatesEnabled(false);
    struct Liberar {
        QWidget* w;
        ~Liberar() { w->setUpdatesEnabled(true); }
    } liberar{grdDFe};
    dm.AtualizarLista();
}

void Tfrmxml::btnXMLsBaixadosClick()
{
    PageControl->setCurrentIndex(2);
    edtNFeNumero->setFocus();
    const QDate hoje = QDate::currentDate();
    edtDataInicial->setDate(QDate(hoje.year(), hoje.month(), 1));
    edtDataFinal->setDate(QDate(hoje.year(), hoje.month(), hoje.daysInMonth()));
    dm.AbrirBaixados(edtDataInicial->date(), edtDataFinal->date());
}

void Tfrmxml::btnNFePesquisarClick()
{
    dm.PesquisarBaixados(edtNFeNumero->value(), edtDataInicial->date(), edtDataFinal->date());
}

void Tfrmxml::btnNFePreviewClick() { dm.ImprimirDANFESelecionada(true); }
void Tfrmxml::btnNFeImprimirClick() { dm.ImprimirDANFESelecionada(false); }
void Tfrmxml::btnNFeGerarPDFClick() { dm.GerarPDFs(); }

void Tfrmxml::btnConfiguracoesClick()
{
    PageControl->setCurrentIndex(0);
    dm.XmlNfe.close();
}

void Tfrmxml::btnPostClick()
{
    if (!dm.XmlCfg.editing())
        return;
    for (zel::ui::DBEdit* e : {edtUltNSU, edtNumeroSerie, edtIdDFeAutoInc, edtAutoTimer, edtArquivoPFX})
        if (!e->updateRecord())
            return;
    cbUF->updateRecord();
    edtAutoExecute->updateRecord();
    dm.XmlCfg.setValue(QStringLiteral("SSLLib"), rbOpenSSL->isChecked() ? QStringLiteral("02") : QStringLiteral("01"));
    dm.GravarSenha(edtSenha->text());
    dm.SalvarConfiguracao();
    edtSenha->setText(TDMManutencaoConfiguracao::TextoSenha(dm.XmlCfg, QStringLiteral("Senha")));
    MostrarDadosCertificado();
}

void Tfrmxml::btnLimparBaseDadosClick()
{
    if (Dialogs::instance().confirm(QStringLiteral("Deseja realmente apagar todas as notas fiscais?"),
                                    QStringLiteral("Apagar"), zel::ui::BtnYes | zel::ui::BtnNo,
                                    zel::ui::Icon::Question) != zel::ui::BtnYes)
        return;
    dm.LimparBaseDados();
    if (dm.XmlDfe.active())
        dm.XmlDfe.refresh();
}

void Tfrmxml::btnPesquisarCertificadoClick()
{
    if (dm.XmlCfg.editing())
        throw std::runtime_error("Favor salvar as alterações antes de continuar!");
    try {
        const QString serie = dm.VorqNFe1.SSL().SelecionarCertificado();
        MostrarDadosCertificado();
        if (serie.isEmpty())
            return;
        dm.XmlCfg.edit();
        dm.XmlCfg.setValue(QStringLiteral("NumeroSerie"), serie);
    } catch (const std::exception& e) {
        AdicionarMensagem(QString::fromUtf8(e.what()));
    }
}

void Tfrmxml::btnPesquisarArquivoPFXClick()
{
    if (dm.XmlCfg.editing())
        throw std::runtime_error("Favor salvar as alterações antes de continuar!");
    const auto dlg = zel::ui::NovoDialogoArquivo(this, QString(), QString(), QStringLiteral("Arquivo Certificado A1 (*.pfx)"));
    dlg->setDefaultSuffix(QStringLiteral("pfx"));
    dlg->setFileMode(QFileDialog::ExistingFile);
    if (zel::ui::Exibir(dlg.get()) != QDialog::Accepted || dlg->selectedFiles().isEmpty())
        return;
    dm.XmlCfg.edit();
    dm.XmlCfg.setValue(QStringLiteral("ArquivoPFX"), dlg->selectedFiles().first());
}

void Tfrmxml::SSLLibChange()
{
    const bool nativo = rbNativoWindows->isChecked();
    edtNumeroSerie->setEnabled(nativo);
    btnPesquisarCertificado->setEnabled(nativo);
    edtArquivoPFX->setEnabled(!nativo);
    btnPesquisarArquivoPFX->setEnabled(!nativo);
    if (!dm.XmlCfg.active() || dm.XmlCfg.isEmpty())
        return;
    const QString valor = nativo ? QStringLiteral("01") : QStringLiteral("02");
    if (dm.XmlCfg.field(QStringLiteral("SSLLib")).asString() != valor) {
        if (!dm.XmlCfg.editing())
            dm.XmlCfg.edit();
        dm.XmlCfg.setValue(QStringLiteral("SSLLib"), valor);
    }
}

void Tfrmxml::dscfgStateChange() { btnPost->setEnabled(dm.XmlCfg.editing()); }

void Tfrmxml::edtAutoExecuteChange() { edtAutoTimer->setEnabled(edtAutoExecute->isChecked()); }

void Tfrmxml::AutoExecuteProcessos()
{
    Acao([this] { btnConsultarSefazClick(); });
    QApplication::processEvents();
    Acao([this] { btnAtualizarListaClick(); });
    QApplication::processEvents();
    Acao([this] { btnManifestarNotasClick(); });
    QApplication::processEvents();
}

void Tfrmxml::SalvarLog()
{
    if (FLogSalvo)
        return;
    FLogSalvo = true;
    dm.InstalarCiclo({});
    // The messages name suppliers and their notes: for the user alone, in folders of his alone.
    QFile log(FFileLog);
    if (!zel::sys::abrirArquivoPrivado(log, QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    QTextStream out(&log);
    for (int i = 0; i < ListBoxError->count(); ++i)
        out << ListBoxError->item(i)->text() << '\n';
}

void Tfrmxml::closeEvent(QCloseEvent* e)
{
    SalvarLog();
    QDialog::closeEvent(e);
}

void Tfrmxml::done(int r)
{
    SalvarLog();
    QDialog::done(r);
}

void ShowDistribuicao(QWidget* janela)
{
    auto f = std::make_unique<Tfrmxml>(janela);
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    zel::ui::ExibirELiberar(std::move(f));
}
