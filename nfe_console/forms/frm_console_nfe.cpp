#include "nfe_console/forms/frm_console_nfe.h"

#include "fiscal/dm_manutencao_fiscal.h"
#include "fiscal/dm_pesquisa_fiscal.h"
#include "fiscal/forms/controles_nf.h"
#include "fiscal/forms/lista_nota_fiscal.h"
#include "fiscal/identificacao_nota.h"
#include "nfe_console/arquivos_nfe.h"
#include "nfe_console/dm_fiscal.h"
#include "nfe_console/forms/frm_console_nfe_selecao.h"
#include "nfe_console/recusa_documento.h"
#include "nfe_console/xml_autorizados.h"
#include "platform/db/dataset.h"
#include "platform/dialogs/dialogs.h"
#include "platform/settings/ini_file.h"
#include "platform/sys/system.h"
#include "platform/ui/dialogo_arquivo.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QXmlStreamReader>

using zel::fiscal::telas::Seguro;
using zel::settings::IniFile;
namespace CC = ConfiguracaoConsole;

namespace {

QLineEdit* edit(QWidget* pai, const char* nome, bool somenteLeitura = false)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setReadOnly(somenteLeitura);
    return e;
}

// The folder where the authorised XML and the events are kept whatever the folders of the
// settings say: shown, not chosen.
QLineEdit* pastaAutorizados(QWidget* pai)
{
    QLineEdit* e = edit(pai, "edtPastaAutorizados", true);
    e->setText(QDir::toNativeSeparators(XMLAutorizados::Pasta()));
    e->setCursorPosition(0);
    return e;
}

QCheckBox* caixa(QWidget* pai, const char* nome, const QString& texto)
{
    auto* c = new QCheckBox(texto, pai);
    c->setObjectName(QLatin1String(nome));
    return c;
}

QToolButton* botaoPasta(QWidget* pai, const char* nome)
{
    auto* b = new QToolButton(pai);
    b->setObjectName(QLatin1String(nome));
    b->setText(QStringLiteral("..."));
    return b;
}

QPlainTextEdit* memo(QWidget* pai, const char* nome)
{
    auto* m = new QPlainTextEdit(pai);
    m->setObjectName(QLatin1String(nome));
    m->setReadOnly(true);
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    return m;
}

QTreeWidget* arvore(QWidget* pai, const char* nome)
{
    auto* t = new QTreeWidget(pai);
    t->setObjectName(QLatin1String(nome));
    t->setHeaderHidden(true);
    return t;
}

QWidget* pagina(const char* nome)
{
    auto* w = new QWidget;
    w->setObjectName(QLatin1String(nome));
    return w;
}

// An edit with its picker button on one row.
QWidget* comBotao(QLineEdit* e, QToolButton* b)
{
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(e, 1);
    l->addWidget(b);
    return w;
}

QGroupBox* grupoRadio(QWidget* pai, const char* nome, const QString& titulo, const QStringList& itens,
                      QButtonGroup*& grupo)
{
    auto* g = new QGroupBox(titulo, pai);
    g->setObjectName(QLatin1String(nome));
    grupo = new QButtonGroup(g);
    auto* l = new QHBoxLayout(g);
    for (int i = 0; i < itens.size(); ++i) {
        auto* r = new QRadioButton(itens.at(i), g);
        grupo->addButton(r, i);
        l->addWidget(r);
    }
    l->addStretch();
    return g;
}

void marcar(QButtonGroup* g, int indice)
{
    if (QAbstractButton* b = g->button(indice)) {
        b->setChecked(true);
        return;
    }
    // No item: every button off.
    g->setExclusive(false);
    for (QAbstractButton* b : g->buttons())
        b->setChecked(false);
    g->setExclusive(true);
}

} // namespace

std::function<QString(QWidget*, const TfrmIntegracaoNFe::TEscolhaArquivo&)>& TfrmIntegracaoNFe::EscolherArquivo()
{
    static std::function<QString(QWidget*, const TEscolhaArquivo&)> f = [](QWidget* pai, const TEscolhaArquivo& e) {
        const auto d = DialogoArquivo(pai, e);
        return d->exec() == QDialog::Accepted && !d->selectedFiles().isEmpty() ? d->selectedFiles().first() : QString();
    };
    return f;
}

std::unique_ptr<QFileDialog> TfrmIntegracaoNFe::DialogoArquivo(QWidget* Pai, const TEscolhaArquivo& Escolha)
{
    auto d = zel::ui::NovoDialogoArquivo(Pai, Escolha.titulo, Escolha.pasta, Escolha.filtro);
    d->setObjectName(QStringLiteral("OpenDialog1"));
    d->setDefaultSuffix(QString(Escolha.extensao).remove(QStringLiteral("*.")));
    d->setFileMode(QFileDialog::ExistingFile);
    return d;
}

TfrmIntegracaoNFe::TEscolhaArquivo TfrmIntegracaoNFe::EscolhaArquivoNFe(bool ComTXT, const QString& Pasta)
{
    // The file dialog matches its filters in any case.
    return {QStringLiteral("Selecione a NFE"), QStringLiteral("*-nfe.xml"),
            QStringLiteral("Arquivos NFE (*-nfe.xml *-procNFe.xml);;Arquivos XML (*.xml);;") +
                (ComTXT ? QStringLiteral("Arquivos TXT (*.txt);;") : QString()) +
                QStringLiteral("Todos os Arquivos (*)"),
            Pasta};
}

std::function<QString(QWidget*, const QString&)>& TfrmIntegracaoNFe::EscolherPasta()
{
    static std::function<QString(QWidget*, const QString&)> f = [](QWidget* pai, const QString& inicio) {
        return zel::ui::EscolherPastaArquivos(pai, QString(), inicio);
    };
    return f;
}

std::function<QString()>& TfrmIntegracaoNFe::SelecionarCertificado()
{
    static std::function<QString()> f = [] { return DMFiscal().VorqNFe.SSL().SelecionarCertificado(); };
    return f;
}

TfrmIntegracaoNFe::TfrmIntegracaoNFe(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmIntegracaoNFe"));
    setWindowTitle(QStringLiteral("Integração NF-e"));
    resize(940, 680);
    auto* raiz = new QVBoxLayout(this);

    // ---- top panel
    pnlIdentificador = new QWidget(this);
    pnlIdentificador->setObjectName(QStringLiteral("pnlIdentificador"));
    {
        auto* l = new QHBoxLayout(pnlIdentificador);
        l->setContentsMargins(0, 0, 0, 0);
        edtIdentificador = edit(pnlIdentificador, "edtIdentificador", true);
        edtNumero = edit(pnlIdentificador, "edtNumero", true);
        edtChave = edit(pnlIdentificador, "edtChave", true);
        l->addWidget(new QLabel(QStringLiteral("Identificador:")));
        l->addWidget(edtIdentificador);
        l->addWidget(new QLabel(QStringLiteral("Número:")));
        l->addWidget(edtNumero);
        l->addWidget(new QLabel(QStringLiteral("Chave:")));
        l->addWidget(edtChave, 2);
    }
    raiz->addWidget(pnlIdentificador);

    pgcPrincipal = new QTabWidget(this);
    pgcPrincipal->setObjectName(QStringLiteral("pgcPrincipal"));
    pgcPrincipal->setDocumentMode(true);
    raiz->addWidget(pgcPrincipal, 1);

    // ---- "Comunicação": operations above, answers below
    tsComunicacao = pagina("tsComunicacao");
    {
        auto* l = new QVBoxLayout(tsComunicacao);
        pgcFuncionalidades = new QTabWidget(tsComunicacao);
        pgcFuncionalidades->setObjectName(QStringLiteral("pgcFuncionalidades"));
        tsNFe = pagina("tsNFe");
        tsImportacao = pagina("tsImportacao");
        tsInutilizacao = pagina("tsInutilizacao");
        tsAuxiliar = pagina("tsAuxiliar");
        pgcFuncionalidades->addTab(tsNFe, QStringLiteral("Principal"));
        pgcFuncionalidades->addTab(tsImportacao, QStringLiteral("Importação"));
        pgcFuncionalidades->addTab(tsInutilizacao, QStringLiteral("Inutilização"));
        pgcFuncionalidades->addTab(tsAuxiliar, QStringLiteral("Auxiliares"));
        for (QWidget* p : {tsNFe, tsImportacao, tsInutilizacao, tsAuxiliar})
            p->setMinimumHeight(90);
        {
            auto* la = new QVBoxLayout(tsAuxiliar);
            auto* sub = new QTabWidget(tsAuxiliar);
            sub->setObjectName(QStringLiteral("pgcAuxiliares"));
            sub->addTab(pagina("tsEspecificos"), QStringLiteral("Escpecíficos"));
            sub->addTab(pagina("tsGerais"), QStringLiteral("Gerais"));
            sub->addTab(pagina("tsExibicao"), QStringLiteral("Exibição"));
            la->addWidget(sub);
        }
        l->addWidget(pgcFuncionalidades);

        pgRespostas = new QTabWidget(tsComunicacao);
        pgRespostas->setObjectName(QStringLiteral("pgRespostas"));
        MemoResp = memo(pgRespostas, "MemoResp");
        WBResposta = arvore(pgRespostas, "WBResposta");
        memoLog = memo(pgRespostas, "memoLog");
        trvwNFe = arvore(pgRespostas, "trvwNFe");
        memoRespWS = memo(pgRespostas, "memoRespWS");
        MemoDados = memo(pgRespostas, "MemoDados");
        TreeViewRetornoConsulta = arvore(pgRespostas, "TreeViewRetornoConsulta");
        pgRespostas->addTab(MemoResp, QStringLiteral("Respostas"));
        pgRespostas->addTab(WBResposta, QStringLiteral("XML Resposta"));
        pgRespostas->addTab(memoLog, QStringLiteral("Log"));
        pgRespostas->addTab(trvwNFe, QStringLiteral("NFe"));
        pgRespostas->addTab(memoRespWS, QStringLiteral("Retorno Completo WS"));
        pgRespostas->addTab(MemoDados, QStringLiteral("Dados"));
        const int oculta = pgRespostas->addTab(TreeViewRetornoConsulta, QStringLiteral("RetornoConsulta NFe 2.01"));
        pgRespostas->setTabVisible(oculta, false);
        l->addWidget(pgRespostas, 1);
    }
    pgcPrincipal->addTab(tsComunicacao, QStringLiteral("Comunicação"));

    // ---- "Configuração"
    tsConfiguracao = pagina("tsConfiguracao");
    {
        auto* rolagem = new QScrollArea(tsConfiguracao);
        rolagem->setWidgetResizable(true);
        auto* conteudo = new QWidget;
        auto* grade = new QGridLayout(conteudo);
        rolagem->setWidget(conteudo);
        auto* lc = new QVBoxLayout(tsConfiguracao);
        lc->addWidget(rolagem, 1);

        // Certificate
        auto* gCert = new QGroupBox(QStringLiteral("Certificado"), conteudo);
        {
            auto* f = new QFormLayout(gCert);
            cbTipoEmissao = new QComboBox(gCert);
            cbTipoEmissao->setObjectName(QStringLiteral("cbTipoEmissao"));
            f->addRow(QStringLiteral("Tipo de Emissão"), cbTipoEmissao);
            edtCaminho = edit(gCert, "edtCaminho");
            sbtnCaminhoCert = botaoPasta(gCert, "sbtnCaminhoCert");
            f->addRow(QStringLiteral("Caminho"), comBotao(edtCaminho, sbtnCaminhoCert));
            edtSenha = edit(gCert, "edtSenha");
            edtSenha->setEchoMode(QLineEdit::Password);
            f->addRow(QStringLiteral("Senha"), edtSenha);
            edtNumSerie = edit(gCert, "edtNumSerie");
            sbtnGetCert = botaoPasta(gCert, "sbtnGetCert");
            f->addRow(QStringLiteral("Número de Série"), comBotao(edtNumSerie, sbtnGetCert));
            CriarCAsAssinantes(gCert, f);
        }
        // General
        auto* gGeral = new QGroupBox(QStringLiteral("Geral"), conteudo);
        {
            auto* f = new QFormLayout(gGeral);
            cbxAtualizarXML = caixa(gGeral, "cbxAtualizarXML", QStringLiteral("Atualizar XML"));
            cbxExibirErroSchema = caixa(gGeral, "cbxExibirErroSchema", QStringLiteral("Exibir Erro Schema"));
            cbxRetirarAcentos = caixa(gGeral, "cbxRetirarAcentos", QStringLiteral("Retirar Acentos dos XMLs enviados"));
            ckSalvar = caixa(gGeral, "ckSalvar", QStringLiteral("Salvar Arquivos de Envio e Resposta"));
            auto* caixas = new QWidget;
            auto* lcx = new QGridLayout(caixas);
            lcx->setContentsMargins(0, 0, 0, 0);
            lcx->addWidget(cbxAtualizarXML, 0, 0);
            lcx->addWidget(cbxExibirErroSchema, 0, 1);
            lcx->addWidget(cbxRetirarAcentos, 1, 0);
            lcx->addWidget(ckSalvar, 1, 1);
            f->addRow(caixas);
            edtFormatoAlerta = edit(gGeral, "edtFormatoAlerta");
            f->addRow(QStringLiteral("Formato Alerta"), edtFormatoAlerta);
            cbModeloDF = new QComboBox(gGeral);
            cbModeloDF->setObjectName(QStringLiteral("cbModeloDF"));
            cbModeloDF->setVisible(false);
            cbVersaoDF = new QComboBox(gGeral);
            cbVersaoDF->setObjectName(QStringLiteral("cbVersaoDF"));
            cbVersaoDF->setVisible(false);
            edtIdToken = edit(gGeral, "edtIdToken");
            f->addRow(QStringLiteral("IdToken/IdCSC"), edtIdToken);
            edtToken = edit(gGeral, "edtToken");
            f->addRow(QStringLiteral("Token/CSC"), edtToken);
            edtPathLogs = edit(gGeral, "edtPathLogs");
            sbtnPathSalvar = botaoPasta(gGeral, "sbtnPathSalvar");
            f->addRow(QStringLiteral("Pasta dos Logs"), comBotao(edtPathLogs, sbtnPathSalvar));
            edtPathSchemas = edit(gGeral, "edtPathSchemas");
            spPathSchemas = botaoPasta(gGeral, "spPathSchemas");
            f->addRow(new QLabel(QStringLiteral("Diretórios com os arquivos XSD(Schemas)")));
            f->addRow(comBotao(edtPathSchemas, spPathSchemas));
        }
        // Web service
        auto* gWS = new QGroupBox(QStringLiteral("WebService"), conteudo);
        {
            auto* f = new QFormLayout(gWS);
            cbUF = new QComboBox(gWS);
            cbUF->setObjectName(QStringLiteral("cbUF"));
            f->addRow(QStringLiteral("UF de Destino:"), cbUF);
            rgTipoAmb = grupoRadio(gWS, "rgTipoAmb", QStringLiteral("Selecione o Ambiente de Destino"),
                                   {QStringLiteral("Produção"), QStringLiteral("Homologação")}, rgTipoAmbGrupo);
            f->addRow(rgTipoAmb);
            cbxVisualizar = caixa(gWS, "cbxVisualizar", QStringLiteral("Visualizar Mensagem"));
            cbxSalvarSOAP = caixa(gWS, "cbxSalvarSOAP", QStringLiteral("Salvar envelope SOAP"));
            f->addRow(cbxVisualizar);
            f->addRow(cbxSalvarSOAP);
            cbxAjustarAut = caixa(gWS, "cbxAjustarAut", QStringLiteral(" \"Aguardar\""));
            f->addRow(cbxAjustarAut);
            edtAguardar = edit(gWS, "edtAguardar");
            edtTentativas = edit(gWS, "edtTentativas");
            edtIntervalo = edit(gWS, "edtIntervalo");
            f->addRow(QStringLiteral("Aguardar"), edtAguardar);
            f->addRow(QStringLiteral("Tentativas"), edtTentativas);
            f->addRow(QStringLiteral("Intervalo"), edtIntervalo);
            // The authorities' servers are checked against these CAs (empty: the system's).
            edtArquivoCA = edit(gWS, "edtArquivoCA");
            sbtnArquivoCA = botaoPasta(gWS, "sbtnArquivoCA");
            f->addRow(QStringLiteral("Certificados das AC"), comBotao(edtArquivoCA, sbtnArquivoCA));
        }
        // Proxy
        auto* gProxy = new QGroupBox(QStringLiteral("Proxy"), conteudo);
        {
            auto* f = new QFormLayout(gProxy);
            edtProxyHost = edit(gProxy, "edtProxyHost");
            edtProxyPorta = edit(gProxy, "edtProxyPorta");
            edtProxyUser = edit(gProxy, "edtProxyUser");
            edtProxySenha = edit(gProxy, "edtProxySenha");
            edtProxySenha->setEchoMode(QLineEdit::Password);
            f->addRow(QStringLiteral("Host"), edtProxyHost);
            f->addRow(QStringLiteral("Porta"), edtProxyPorta);
            f->addRow(QStringLiteral("Usuário"), edtProxyUser);
            f->addRow(QStringLiteral("Senha"), edtProxySenha);
        }
        // Files
        auto* gArq = new QGroupBox(QStringLiteral("Arquivos"), conteudo);
        {
            auto* f = new QFormLayout(gArq);
            cbxSalvarArqs = caixa(gArq, "cbxSalvarArqs", QStringLiteral("Salvar Arquivos em Pastas Separadas"));
            cbxPastaMensal = caixa(gArq, "cbxPastaMensal", QStringLiteral("Criar Pastas Mensalmente"));
            cbxAdicionaLiteral = caixa(gArq, "cbxAdicionaLiteral", QStringLiteral("Adicionar Literal no nome das pastas"));
            cbxEmissaoPathNFe = caixa(gArq, "cbxEmissaoPathNFe", QStringLiteral("Salvar NFe pelo campo Data de Emissão"));
            cbxSalvaCCeCancelamentoPathEvento = caixa(gArq, "cbxSalvaCCeCancelamentoPathEvento",
                                                      QStringLiteral("Salvar Arqs Canc./CCe na pasta Eventos"));
            cbxSepararPorCNPJ = caixa(gArq, "cbxSepararPorCNPJ", QStringLiteral("Separar Arqs pelo CNPJ do Certificado"));
            cbxSepararPorModelo = caixa(gArq, "cbxSepararPorModelo", QStringLiteral("Separar Arqs pelo Modelo do Documento"));
            auto* caixas = new QWidget;
            auto* lcx = new QGridLayout(caixas);
            lcx->setContentsMargins(0, 0, 0, 0);
            int i = 0;
            for (QCheckBox* c : {cbxSalvarArqs, cbxPastaMensal, cbxAdicionaLiteral, cbxEmissaoPathNFe,
                                 cbxSalvaCCeCancelamentoPathEvento, cbxSepararPorCNPJ, cbxSepararPorModelo}) {
                lcx->addWidget(c, i / 2, i % 2);
                ++i;
            }
            f->addRow(caixas);
            edtPathNFe = edit(gArq, "edtPathNFe");
            sbPathNFe = botaoPasta(gArq, "sbPathNFe");
            f->addRow(QStringLiteral("Pasta Arquivos NFe"), comBotao(edtPathNFe, sbPathNFe));
            edtPathInu = edit(gArq, "edtPathInu");
            sbPathInu = botaoPasta(gArq, "sbPathInu");
            f->addRow(QStringLiteral("Pasta Arquivos Inutilização"), comBotao(edtPathInu, sbPathInu));
            edtPathEvento = edit(gArq, "edtPathEvento");
            sbPathEvento = botaoPasta(gArq, "sbPathEvento");
            f->addRow(QStringLiteral("Pasta Arquivos Evento"), comBotao(edtPathEvento, sbPathEvento));
            edtPathPDF = edit(gArq, "edtPathPDF");
            btnPathPDF = botaoPasta(gArq, "btnPathPDF");
            f->addRow(QStringLiteral("Pasta Arquivos PDF"), comBotao(edtPathPDF, btnPathPDF));
            edtPastaAutorizados = pastaAutorizados(gArq);
            f->addRow(QStringLiteral("XML Autorizados e Eventos"), edtPastaAutorizados);
            // Kept in the file, not shown.
            edtPathCan = edit(gArq, "edtPathCan");
            sbPathCan = botaoPasta(gArq, "sbPathCan");
            edtPathDPEC = edit(gArq, "edtPathDPEC");
            sbPathDPEC = botaoPasta(gArq, "sbPathDPEC");
            edtPathCCe = edit(gArq, "edtPathCCe");
            sbPathCCe = botaoPasta(gArq, "sbPathCCe");
            for (QWidget* w : std::initializer_list<QWidget*>{edtPathCan, sbPathCan, edtPathDPEC, sbPathDPEC, edtPathCCe, sbPathCCe})
                w->setVisible(false);
        }
        // DANFE
        auto* gDanfe = new QGroupBox(QStringLiteral("DANFE"), conteudo);
        {
            auto* f = new QFormLayout(gDanfe);
            rgTipoDanfe = grupoRadio(gDanfe, "rgTipoDanfe", QStringLiteral("DANFE"),
                                     {QStringLiteral("Retrato"), QStringLiteral("Paisagem")}, rgTipoDanfeGrupo);
            f->addRow(rgTipoDanfe);
            edtLogoMarca = edit(gDanfe, "edtLogoMarca");
            sbtnLogoMarca = botaoPasta(gDanfe, "sbtnLogoMarca");
            f->addRow(QStringLiteral("Logo Marca"), comBotao(edtLogoMarca, sbtnLogoMarca));
            edtArquivoDANFE = edit(gDanfe, "edtArquivoDANFE");
            sbtnArquivoDANFE = botaoPasta(gDanfe, "sbtnArquivoDANFE");
            edtArquivoEvento = edit(gDanfe, "edtArquivoEvento");
            sbtnArquivoEvento = botaoPasta(gDanfe, "sbtnArquivoEvento");
            for (QWidget* w : std::initializer_list<QWidget*>{edtArquivoDANFE, sbtnArquivoDANFE, edtArquivoEvento, sbtnArquivoEvento})
                w->setVisible(false);
        }
        grade->addWidget(gCert, 0, 0);
        grade->addWidget(gWS, 0, 1);
        grade->addWidget(gGeral, 1, 0);
        grade->addWidget(gProxy, 1, 1);
        grade->addWidget(gArq, 2, 0);
        grade->addWidget(gDanfe, 2, 1, Qt::AlignTop);
        grade->setRowStretch(3, 1);
        grade->setColumnStretch(0, 3);
        grade->setColumnStretch(1, 2);

        btnSalvarConfig = new QPushButton(QStringLiteral("Salvar Configurações"), tsConfiguracao);
        btnSalvarConfig->setObjectName(QStringLiteral("btnSalvarConfig"));
        auto* lb = new QHBoxLayout;
        lb->addStretch();
        lb->addWidget(btnSalvarConfig);
        lc->addLayout(lb);
    }
    pgcPrincipal->addTab(tsConfiguracao, QStringLiteral("Configuração"));

    connect(btnSalvarConfig, &QPushButton::clicked, this, Seguro([this] { btnSalvarConfigClick(); }));
    connect(cbTipoEmissao, &QComboBox::currentIndexChanged, this, Seguro([this] { cbTipoEmissaoChange(); }));
    connect(sbtnCaminhoCert, &QToolButton::clicked, this, Seguro([this] { sbtnCaminhoCertClick(); }));
    connect(sbtnLogoMarca, &QToolButton::clicked, this, Seguro([this] { sbtnLogoMarcaClick(); }));
    connect(sbtnGetCert, &QToolButton::clicked, this, Seguro([this] { sbtnGetCertClick(); }));
    connect(sbtnArquivoCA, &QToolButton::clicked, this, Seguro([this] {
                const QString f = EscolherArquivo()(
                    this, {QStringLiteral("Selecione os certificados das AC"), QStringLiteral("*.pem"),
                           QStringLiteral("Certificados PEM (*.pem *.crt);;Todos os Arquivos (*)"), QString()});
                if (!f.isEmpty())
                    edtArquivoCA->setText(f);
            }));
    const std::pair<QToolButton*, QLineEdit*> pastas[] = {
        {sbtnPathSalvar, edtPathLogs}, {btnPathPDF, edtPathPDF},     {sbPathNFe, edtPathNFe},
        {sbPathInu, edtPathInu},       {sbPathEvento, edtPathEvento}, {spPathSchemas, edtPathSchemas},
        {sbPathCan, edtPathCan},       {sbPathCCe, edtPathCCe},       {sbPathDPEC, edtPathDPEC}};
    for (const auto& [botao, alvo] : pastas) {
        QLineEdit* e = alvo;
        connect(botao, &QToolButton::clicked, this, Seguro([this, e] { PathClick(e); }));
    }

    CriarOperacoesEnvio();
    CriarOperacoesEventos();
    CriarOperacoesDestinatarioInutilizacao();
    CriarOperacoesArquivos();
    FormCreate();
}

void TfrmIntegracaoNFe::CriarCAsAssinantes(QWidget* Grupo, QFormLayout* Linhas)
{
    // The authorities the signers of the notes and events read must chain to: a folder of CA
    // certificates or a file of them, either picked from the button's menu.
    edtCAsAssinantes = edit(Grupo, "edtCAsAssinantes");
    edtCAsAssinantes->setPlaceholderText(
        QStringLiteral("pasta ou arquivo; vazio: a AC de quem assina não é conferida"));
    sbtnCAsAssinantes = botaoPasta(Grupo, "sbtnCAsAssinantes");
    auto* escolhas = new QMenu(sbtnCAsAssinantes);
    QAction* arquivo = escolhas->addAction(QStringLiteral("Arquivo de certificados..."));
    arquivo->setObjectName(QStringLiteral("actCAsArquivo"));
    QAction* pasta = escolhas->addAction(QStringLiteral("Pasta de certificados..."));
    pasta->setObjectName(QStringLiteral("actCAsPasta"));
    sbtnCAsAssinantes->setMenu(escolhas);
    sbtnCAsAssinantes->setPopupMode(QToolButton::InstantPopup);
    Linhas->addRow(QStringLiteral("AC das assinaturas"), comBotao(edtCAsAssinantes, sbtnCAsAssinantes));
    connect(arquivo, &QAction::triggered, this, Seguro([this] {
                const QString atual = edtCAsAssinantes->text().trimmed();
                const QString f = EscolherArquivo()(
                    this, {QStringLiteral("Selecione os certificados das AC"), QStringLiteral("*.pem"),
                           QStringLiteral("Certificados PEM (*.pem *.crt);;Todos os Arquivos (*)"),
                           atual.isEmpty() ? QString() : QFileInfo(atual).absolutePath()});
                if (!f.isEmpty())
                    edtCAsAssinantes->setText(f);
            }));
    connect(pasta, &QAction::triggered, this, Seguro([this] { PathClick(edtCAsAssinantes); }));
}

TfrmIntegracaoNFe::~TfrmIntegracaoNFe()
{
    // Later log lines must not find a memo that is gone.
    if (DMFiscalCriado())
        DMFiscal().SetMemoLog(nullptr, {});
}

void TfrmIntegracaoNFe::FormCreate()
{
    QPlainTextEdit* log = memoLog;
    DMFiscal().SetMemoLog(log, [log](const QString& linha) { log->appendPlainText(linha); });
    // Each opening of the console is told again, at its first signature check, that no trusted
    // list of authorities is set (the component says it once until asked again).
    DMFiscal().VorqNFe.SSL().AvisoSemCAsDado = false;
    DMFiscal().VorqNFe.TomarAviso();

    {
        const QSignalBlocker b(cbTipoEmissao);
        cbTipoEmissao->addItems(CC::ListaSSLLib());
        cbTipoEmissao->setCurrentIndex(0);
    }
    cbModeloDF->addItems(CC::ListaModeloDF());
    cbModeloDF->setCurrentIndex(0);
    cbVersaoDF->addItems(CC::ListaVersaoDF());
    cbVersaoDF->setCurrentIndex(0);
    cbUF->addItems(CC::ListaUF());

    // A failure while applying is shown; the console still opens.
    Seguro([this] { LerConfiguracao(); })();

    pgcFuncionalidades->setCurrentWidget(tsNFe);
    pgRespostas->setCurrentWidget(MemoResp);
    // SOAP envelopes are kept while this console is open, until the settings are saved again.
    DMFiscal().VorqNFe.Configuracoes().WebServices().Salvar = true;
    FTipoIntegracaoNF = tiEnvio;
}

void TfrmIntegracaoNFe::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!FMostrado) {
        FMostrado = true;
        Seguro([this] { FormShow(); })();
    }
}

void TfrmIntegracaoNFe::done(int r)
{
    QDialog::done(r);
    // The note lists behind show what the console did to the note (sent, cancelled, ...).
    Seguro([] { zel::fiscal::AvisarNotasGravadas(); })();
}

void TfrmIntegracaoNFe::FormShow()
{
    {
        auto p = DMManutencaoFiscal().GetParametros();
        if (!p->isEmpty() && p->field(QStringLiteral("PNF_NFE_INTEGRACAO_AUXILIAR")).asString() == QLatin1String("N"))
            pgcFuncionalidades->setTabVisible(pgcFuncionalidades->indexOf(tsAuxiliar), false);
    }
    auto ocultar = [this](QWidget* aba) { pgcFuncionalidades->setTabVisible(pgcFuncionalidades->indexOf(aba), false); };
    switch (FTipoIntegracaoNF) {
    case tiEnvio:
        ocultar(tsImportacao);
        ocultar(tsInutilizacao);
        break;
    case tiInutilizacao:
        ocultar(tsNFe);
        ocultar(tsImportacao);
        ocultar(tsAuxiliar);
        pnlIdentificador->setVisible(false);
        pgcFuncionalidades->setCurrentWidget(tsInutilizacao);
        break;
    case tiImportacao:
        ocultar(tsNFe);
        ocultar(tsInutilizacao);
        ocultar(tsAuxiliar);
        pnlIdentificador->setVisible(false);
        pgcFuncionalidades->setCurrentWidget(tsImportacao);
        break;
    }
}

void TfrmIntegracaoNFe::MostrarSenha(QLineEdit* e, const QString& senha)
{
    e->setText(senha.isEmpty() ? QString() : CC::PlaceholderSenha());
}

TConfiguracaoConsole TfrmIntegracaoNFe::DaTela() const
{
    TConfiguracaoConsole c;
    c.TipoEmissao = cbTipoEmissao->currentIndex();
    c.Caminho = edtCaminho->text();
    c.Senha = CC::SenhaDigitada(edtSenha->text(), FSenhaGuardada);
    c.NumSerie = edtNumSerie->text();
    c.CAsAssinantes = edtCAsAssinantes->text().trimmed();
    c.AtualizarXML = cbxAtualizarXML->isChecked();
    c.ExibirErroSchema = cbxExibirErroSchema->isChecked();
    c.FormatoAlerta = edtFormatoAlerta->text();
    c.ModeloDF = cbModeloDF->currentIndex();
    c.VersaoDF = cbVersaoDF->currentIndex();
    c.IdToken = edtIdToken->text();
    c.Token = edtToken->text();
    c.RetirarAcentos = cbxRetirarAcentos->isChecked();
    c.Salvar = ckSalvar->isChecked();
    c.PathSalvar = edtPathLogs->text();
    c.PathSchemas = edtPathSchemas->text();
    c.UF = cbUF->currentIndex() >= 0 ? cbUF->currentText() : QString();
    c.Ambiente = rgTipoAmbGrupo->checkedId();
    c.Visualizar = cbxVisualizar->isChecked();
    c.SalvarSOAP = cbxSalvarSOAP->isChecked();
    c.AjustarAut = cbxAjustarAut->isChecked();
    c.Aguardar = edtAguardar->text();
    c.Tentativas = edtTentativas->text();
    c.Intervalo = edtIntervalo->text();
    c.ArquivoCA = edtArquivoCA->text();
    c.ProxyHost = edtProxyHost->text();
    c.ProxyPorta = edtProxyPorta->text();
    c.ProxyUser = edtProxyUser->text();
    c.ProxySenha = CC::SenhaDigitada(edtProxySenha->text(), FProxySenhaGuardada);
    c.SalvarArqs = cbxSalvarArqs->isChecked();
    c.PastaMensal = cbxPastaMensal->isChecked();
    c.AddLiteral = cbxAdicionaLiteral->isChecked();
    c.EmissaoPathNFe = cbxEmissaoPathNFe->isChecked();
    c.SalvarCCeCanPathEvento = cbxSalvaCCeCancelamentoPathEvento->isChecked();
    c.SepararPorCNPJ = cbxSepararPorCNPJ->isChecked();
    c.SepararPorModelo = cbxSepararPorModelo->isChecked();
    c.PathNFe = edtPathNFe->text();
    c.PathCan = edtPathCan->text();
    c.PathInu = edtPathInu->text();
    c.PathDPEC = edtPathDPEC->text();
    c.PathCCe = edtPathCCe->text();
    c.PathEvento = edtPathEvento->text();
    c.PathPDF = edtPathPDF->text();
    c.TipoDanfe = rgTipoDanfeGrupo->checkedId();
    c.LogoMarca = edtLogoMarca->text();
    c.ArquivoDANFE = edtArquivoDANFE->text();
    c.ArquivoEvento = edtArquivoEvento->text();
    return c;
}

void TfrmIntegracaoNFe::ParaTela(const TConfiguracaoConsole& c)
{
    {
        // Reading the file is not a change of the security library by the user.
        const QSignalBlocker b(cbTipoEmissao);
        cbTipoEmissao->setCurrentIndex(c.TipoEmissao);
    }
    edtCaminho->setText(c.Caminho);
    FSenhaGuardada = c.Senha;
    MostrarSenha(edtSenha, c.Senha);
    edtNumSerie->setText(c.NumSerie);
    edtCAsAssinantes->setText(c.CAsAssinantes);
    cbxAtualizarXML->setChecked(c.AtualizarXML);
    cbxExibirErroSchema->setChecked(c.ExibirErroSchema);
    edtFormatoAlerta->setText(c.FormatoAlerta);
    cbModeloDF->setCurrentIndex(c.ModeloDF >= 0 && c.ModeloDF < cbModeloDF->count() ? c.ModeloDF : -1);
    cbVersaoDF->setCurrentIndex(c.VersaoDF >= 0 && c.VersaoDF < cbVersaoDF->count() ? c.VersaoDF : -1);
    edtIdToken->setText(c.IdToken);
    edtToken->setText(c.Token);
    cbxRetirarAcentos->setChecked(c.RetirarAcentos);
    ckSalvar->setChecked(c.Salvar);
    edtPathLogs->setText(c.PathSalvar);
    edtPathSchemas->setText(c.PathSchemas);
    cbUF->setCurrentIndex(cbUF->findText(c.UF));
    if (c.UF.isEmpty())
        cbUF->setCurrentIndex(-1);
    marcar(rgTipoAmbGrupo, c.Ambiente);
    cbxVisualizar->setChecked(c.Visualizar);
    cbxSalvarSOAP->setChecked(c.SalvarSOAP);
    cbxAjustarAut->setChecked(c.AjustarAut);
    edtAguardar->setText(c.Aguardar);
    edtTentativas->setText(c.Tentativas);
    edtIntervalo->setText(c.Intervalo);
    edtArquivoCA->setText(c.ArquivoCA);
    edtProxyHost->setText(c.ProxyHost);
    edtProxyPorta->setText(c.ProxyPorta);
    edtProxyUser->setText(c.ProxyUser);
    FProxySenhaGuardada = c.ProxySenha;
    MostrarSenha(edtProxySenha, c.ProxySenha);
    cbxSalvarArqs->setChecked(c.SalvarArqs);
    cbxPastaMensal->setChecked(c.PastaMensal);
    cbxAdicionaLiteral->setChecked(c.AddLiteral);
    cbxEmissaoPathNFe->setChecked(c.EmissaoPathNFe);
    cbxSalvaCCeCancelamentoPathEvento->setChecked(c.SalvarCCeCanPathEvento);
    cbxSepararPorCNPJ->setChecked(c.SepararPorCNPJ);
    cbxSepararPorModelo->setChecked(c.SepararPorModelo);
    edtPathNFe->setText(c.PathNFe);
    edtPathCan->setText(c.PathCan);
    edtPathInu->setText(c.PathInu);
    edtPathDPEC->setText(c.PathDPEC);
    edtPathCCe->setText(c.PathCCe);
    edtPathEvento->setText(c.PathEvento);
    edtPathPDF->setText(c.PathPDF);
    marcar(rgTipoDanfeGrupo, c.TipoDanfe);
    edtLogoMarca->setText(c.LogoMarca);
    edtArquivoDANFE->setText(c.ArquivoDANFE);
    edtArquivoEvento->setText(c.ArquivoEvento);
}

void TfrmIntegracaoNFe::GravarConfiguracao()
{
    IniFile ini(CC::ArquivoConfiguracao());
    CC::Gravar(ini, DaTela());
}

void TfrmIntegracaoNFe::LerConfiguracao()
{
    const IniFile ini(CC::ArquivoConfiguracao());
    TConfiguracaoConsole c = CC::Ler(ini);
    ParaTela(c);
    vorq::TVorqNFe& nfe = DMFiscal().VorqNFe;
    CC::AplicarGeral(nfe, c);

    // The stored state must be the company's before any operation may start.
    QString ufEmpresa;
    {
        auto emp = DMManutencaoFiscal().GetEmpresa();
        if (!emp->isEmpty())
            ufEmpresa = emp->field(QStringLiteral("EMP_UF")).asString();
    }
    // Saving the company's state enables the operations again, as reopening the console would.
    const bool ufConfere = CC::UFGravada(ini) == ufEmpresa;
    pgcFuncionalidades->setEnabled(ufConfere);
    if (!ufConfere) {
        zel::ui::Dialogs::instance().message(
            QStringLiteral("Atenção"),
            QStringLiteral("A UF selecionada está diferente da UF do cadastro de empresa. ") + QChar(13) +
                QStringLiteral("Faça o ajuste nas configurações para utilizar as funcionalidades."),
            zel::ui::Icon::Warning, zel::ui::BtnOk);
    }

    try {
        CC::AplicarWebServices(nfe, c);
    } catch (...) {
        // What was filled in before the failure still shows.
        edtAguardar->setText(c.Aguardar);
        edtTentativas->setText(c.Tentativas);
        edtIntervalo->setText(c.Intervalo);
        throw;
    }
    edtAguardar->setText(c.Aguardar);
    edtTentativas->setText(c.Tentativas);
    edtIntervalo->setText(c.Intervalo);
    CC::AplicarArquivos(nfe, c);
    CC::AplicarDANFE(nfe, c);
}

void TfrmIntegracaoNFe::btnSalvarConfigClick()
{
    GravarConfiguracao();
    // A file that could not be written raised above: reaching here, it is stored. What reading it
    // back finds wrong (a state other than the company's) is told after.
    zel::ui::Dialogs::instance().information(QStringLiteral("Configurações salvas com sucesso!"));
    LerConfiguracao();
}

void TfrmIntegracaoNFe::cbTipoEmissaoChange()
{
    const int i = cbTipoEmissao->currentIndex();
    if (i != -1)
        DMFiscal().VorqNFe.Configuracoes().Geral().SetSSLLib(vorq::TSSLLib(i));
}

void TfrmIntegracaoNFe::sbtnCaminhoCertClick()
{
    const QString f = EscolherArquivo()(this, {QStringLiteral("Selecione o Certificado"), QStringLiteral("*.pfx"),
                                               QStringLiteral("Arquivos PFX (*.pfx);;Todos os Arquivos (*.*)"),
                                               QString()});
    if (!f.isEmpty())
        edtCaminho->setText(f);
}

void TfrmIntegracaoNFe::sbtnLogoMarcaClick()
{
    const QString f = EscolherArquivo()(this, {QStringLiteral("Selecione o Logo"), QStringLiteral("*.bmp"),
                                               QStringLiteral("Arquivos BMP (*.bmp);;Todos os Arquivos (*.*)"),
                                               QString()});
    if (!f.isEmpty())
        edtLogoMarca->setText(f);
}

void TfrmIntegracaoNFe::sbtnGetCertClick()
{
    edtNumSerie->setText(SelecionarCertificado()());
}

void TfrmIntegracaoNFe::PathClick(QLineEdit* Edit)
{
    // The folder set now, when the user sees it; else where the dialogs start.
    const QString p = EscolherPasta()(this, zel::ui::PastaInicialDialogo(Edit->text()));
    if (!p.isEmpty()) {
        Edit->setText(p);
        zel::sys::rememberFileDialogDir(p);
    }
}

bool TfrmIntegracaoNFe::CarregarArvoreXML(QTreeWidget* Arvore, const QByteArray& XML)
{
    Arvore->clear();
    // The stream reader resolves no external entity and fetches nothing.
    QXmlStreamReader r(XML);
    QList<QTreeWidgetItem*> pilha;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            QString rotulo = QLatin1Char('<') + r.qualifiedName().toString();
            for (const QXmlStreamAttribute& a : r.attributes())
                rotulo += QStringLiteral(" %1=\"%2\"").arg(a.qualifiedName().toString(), a.value().toString());
            rotulo += QLatin1Char('>');
            auto* item = pilha.isEmpty() ? new QTreeWidgetItem(Arvore, {rotulo}) : new QTreeWidgetItem(pilha.last(), {rotulo});
            pilha.append(item);
        } else if (r.isEndElement()) {
            if (!pilha.isEmpty())
                pilha.removeLast();
        } else if (r.isCharacters() && !r.isWhitespace() && !pilha.isEmpty()) {
            new QTreeWidgetItem(pilha.last(), {r.text().toString()});
        }
    }
    if (r.hasError()) {
        Arvore->clear();
        new QTreeWidgetItem(Arvore, {QStringLiteral("XML inválido: ") + r.errorString()});
        return false;
    }
    Arvore->expandAll();
    return true;
}

void TfrmIntegracaoNFe::ExibirXMLResposta(QPlainTextEdit* Memo, QTreeWidget* Arvore)
{
    // Read from the text itself: no scratch copy of an answer naming the company's clients is
    // left on disk.
    CarregarArvoreXML(Arvore, Memo->toPlainText().toUtf8());
}

QString TfrmIntegracaoNFe::CaminhoArquivoNFe()
{
    // The note the console was opened for, read by its id: the note list behind it may have moved
    // to another row meanwhile.
    const std::optional<int> id = IdentificadorDigitado();
    return id ? ArquivosNFe::ArquivoXMLNota(*id, edtChave->text().trimmed()) : QString();
}

QString TfrmIntegracaoNFe::NotaEscolhida() const
{
    const std::optional<int> id = IdentificadorDigitado();
    const QString nota = id ? zel::fiscal::IdentificacaoNota(*id) : QString();
    return nota.isEmpty() ? QStringLiteral("NF-e nº %1").arg(edtNumero->text().trimmed()) : nota;
}

std::function<int(QWidget*)>& TfrmIntegracaoNFe::EscolherTipoSelecao()
{
    static std::function<int(QWidget*)> f = [](QWidget* pai) {
        TfrmTipoSelecaoNF d(pai);
        return d.exec() == QDialog::Accepted ? d.ItemIndex() : -1;
    };
    return f;
}

void TfrmIntegracaoNFe::EscolherVariante(const std::function<void()>& PorChave, const std::function<void()>& PorXML)
{
    const int item = EscolherTipoSelecao()(this);
    if (item == -1)
        return;
    if (item == TfrmTipoSelecaoNF::tsXML)
        PorXML();
    else
        PorChave();
}

QString TfrmIntegracaoNFe::NadaFeito(const QString& Botao)
{
    static const QHash<QString, QString> textos{
        {QStringLiteral("btnConsultar"), QStringLiteral("Nada foi consultado na SEFAZ.")},
        {QStringLiteral("btnConsultaGeral"), QStringLiteral("Nada foi consultado na SEFAZ.")},
        {QStringLiteral("btnCancNF"), QStringLiteral("Nenhum cancelamento foi enviado à SEFAZ.")},
        {QStringLiteral("btnCancelar"), QStringLiteral("Nenhum cancelamento foi enviado à SEFAZ.")},
        {QStringLiteral("btnAdicionarProtNFe"), QStringLiteral("Nenhum arquivo foi gravado.")},
        {QStringLiteral("btnCarregarXMLEnviar"), QStringLiteral("Nada foi enviado à SEFAZ.")},
        {QStringLiteral("btnImprimir"), QStringLiteral("Nada foi impresso.")},
        {QStringLiteral("btnGerarPDF"), QStringLiteral("Nenhum PDF foi gerado.")},
        {QStringLiteral("btnEnviarEmail"), QStringLiteral("Nenhum e-mail foi enviado.")},
        {QStringLiteral("btnImprimirEvento"), QStringLiteral("Nada foi impresso.")},
        {QStringLiteral("btnEnviarEvento"), QStringLiteral("Nenhum e-mail foi enviado.")},
    };
    return textos.value(Botao, QStringLiteral("Nada foi feito com o arquivo."));
}

void TfrmIntegracaoNFe::MostrarAvisoAssinatura(const QString& Aviso)
{
    const QString pendente = DMFiscal().VorqNFe.TomarAviso();
    const QString texto = Aviso.isEmpty() ? pendente : Aviso;
    if (texto.isEmpty() || FAvisoAssinaturaMostrado)
        return;
    FAvisoAssinaturaMostrado = true;
    zel::ui::Dialogs::instance().warning(texto);
}

void TfrmIntegracaoNFe::LigarBotoes(std::initializer_list<std::pair<QPushButton*, void (TfrmIntegracaoNFe::*)()>> Acoes)
{
    for (const auto& [b, acao] : Acoes) {
        auto a = acao;
        const QString botao = b->objectName();
        connect(b, &QPushButton::clicked, this, Seguro([this, a, botao] {
                    // A warning about the file the action read is told before its success.
                    zel::ui::AvisosAntesDoSucesso ordem([this] { MostrarAvisoAssinatura(); });
                    try {
                        (this->*a)();
                    } catch (const zel::console::ERecusaDocumento& e) {
                        MostrarAvisoAssinatura();
                        zel::ui::Dialogs::instance().warning(e.Texto(NadaFeito(botao)));
                        return;
                    } catch (...) {
                        MostrarAvisoAssinatura();
                        throw;
                    }
                    MostrarAvisoAssinatura();
                }));
    }
}

void ComResposta(TfrmIntegracaoNFe& f, TRespostaConsole& r, const std::function<void()>& operacao, bool SoPreenchida)
{
    try {
        operacao();
    } catch (...) {
        if (r.Preenchida)
            f.MostrarResposta(r);
        throw;
    }
    if (r.Preenchida || !SoPreenchida)
        f.MostrarResposta(r);
}
