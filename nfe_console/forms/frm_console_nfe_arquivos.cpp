// The console's outputs of the note (DANFE, XML, TXT, slips, e-mail), the NF-e file viewer and
// the import of NF-e files into the note tables.
#include "fiscal/forms/controles_nf.h"
#include "fiscal/forms/frm_importacao_nfe.h"
#include "fiscal/forms/lista_nota_fiscal.h"
#include "fiscal/dm_manutencao_fiscal.h"
#include "nfe_console/importacao_arquivo_nfe.h"
#include "nfe_console/arquivos_nfe.h"
#include "nfe_console/dm_fiscal.h"
#include "nfe_console/envio_nfe.h"
#include "nfe_console/xml_autorizados.h"
#include "nfe_console/forms/frm_console_nfe.h"
#include "nfe_services/notas_fiscais.h"
#include "platform/dialogs/dialogs.h"
#include "platform/sys/system.h"

#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QStyle>
#include <QTreeWidget>

using zel::fiscal::telas::Seguro;

namespace {

QPushButton* botaoArquivos(QWidget* pai, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    return b;
}

// Buttons appended, three a row, to the page's grid (made when the page has none).
void acrescentarBotoes(QWidget* pagina, std::initializer_list<QPushButton*> botoes)
{
    auto* g = qobject_cast<QGridLayout*>(pagina->layout());
    if (!g)
        g = new QGridLayout(pagina);
    int ocupados = 0;
    for (int i = 0; i < g->count(); ++i)
        if (g->itemAt(i)->widget())
            ++ocupados;
    for (QPushButton* b : botoes) {
        g->addWidget(b, ocupados / 3, ocupados % 3);
        ++ocupados;
    }
    g->setRowStretch(ocupados / 3 + 1, 1);
}

void adicionarNos(QTreeWidgetItem* pai, const QList<ArquivosNFe::TNoArvore>& nos)
{
    for (const ArquivosNFe::TNoArvore& no : nos) {
        auto* item = new QTreeWidgetItem(pai, {no.Texto});
        adicionarNos(item, no.Filhos);
    }
}

} // namespace

std::function<zel::fiscal::TelasImportacao(QWidget*)>& TfrmIntegracaoNFe::TelasImportacaoConsole()
{
    static std::function<zel::fiscal::TelasImportacao(QWidget*)> f = [](QWidget* pai) {
        return TelasImportacaoPadrao(pai);
    };
    return f;
}

void TfrmIntegracaoNFe::CriarOperacoesArquivos()
{
    btnPrevisualizar = botaoArquivos(tsNFe, "btnPrevisualizar", QStringLiteral("Pré-Visualizar DANFE"));
    btnImprimir = botaoArquivos(tsNFe, "btnImprimir", QStringLiteral("Imprimir DANFE"));
    btnGerarNFE = botaoArquivos(tsNFe, "btnGerarNFE", QStringLiteral("Gerar NFe"));
    btnGerarBoleto = botaoArquivos(tsNFe, "btnGerarBoleto", QStringLiteral("Boleto"));
    btnEnviarEmail = botaoArquivos(tsNFe, "btnEnviarEmail", QStringLiteral("Email"));
    acrescentarBotoes(tsNFe, {btnPrevisualizar, btnImprimir, btnGerarNFE, btnGerarBoleto, btnEnviarEmail});

    QWidget* especificos = tsAuxiliar->findChild<QWidget*>(QStringLiteral("tsEspecificos"));
    QWidget* exibicao = tsAuxiliar->findChild<QWidget*>(QStringLiteral("tsExibicao"));
    btnGerarTXT = botaoArquivos(especificos, "btnGerarTXT", QStringLiteral("Gerar TXT"));
    btnImportarXML = botaoArquivos(especificos, "btnImportarXML", QStringLiteral("Importar TXT/XML"));
    acrescentarBotoes(especificos, {btnGerarTXT, btnImportarXML});
    btnGerarPDF = botaoArquivos(exibicao, "btnGerarPDF", QStringLiteral("Gerar PDF"));
    acrescentarBotoes(exibicao, {btnGerarPDF});

    btnImportacao = botaoArquivos(tsImportacao, "btnImportacao", QStringLiteral("Importação"));
    acrescentarBotoes(tsImportacao, {btnImportacao});

    LigarBotoes({
        {btnPrevisualizar, &TfrmIntegracaoNFe::btnPrevisualizarClick},
        {btnImprimir, &TfrmIntegracaoNFe::btnImprimirClick},
        {btnGerarNFE, &TfrmIntegracaoNFe::btnGerarNFEClick},
        {btnGerarBoleto, &TfrmIntegracaoNFe::btnGerarBoletoClick},
        {btnEnviarEmail, &TfrmIntegracaoNFe::btnEnviarEmailClick},
        {btnGerarTXT, &TfrmIntegracaoNFe::btnGerarTXTClick},
        {btnImportarXML, &TfrmIntegracaoNFe::btnImportarXMLClick},
        {btnGerarPDF, &TfrmIntegracaoNFe::btnGerarPDFClick},
        {btnImportacao, &TfrmIntegracaoNFe::btnImportacaoClick}});
}

void TfrmIntegracaoNFe::btnPrevisualizarClick()
{
    const int id = EnvioNFe::IdentificadorNota(edtIdentificador->text());
    QString chave = edtChave->text();
    const OpcoesMontarNFe opcoes{rgTipoAmbGrupo->checkedId(), rgTipoDanfeGrupo->checkedId()};
    try {
        ArquivosNFe::PrevisualizarDANFE(id, chave, opcoes);
    } catch (...) {
        edtChave->setText(chave);
        throw;
    }
    edtChave->setText(chave);
}

void TfrmIntegracaoNFe::btnGerarNFEClick()
{
    const int id = EnvioNFe::IdentificadorNota(edtIdentificador->text());
    QString chave = edtChave->text();
    const OpcoesMontarNFe opcoes{rgTipoAmbGrupo->checkedId(), rgTipoDanfeGrupo->checkedId()};
    QString arquivo;
    try {
        arquivo = ArquivosNFe::GerarNFe(id, chave, opcoes);
    } catch (...) {
        edtChave->setText(chave);
        throw;
    }
    edtChave->setText(chave);
    const QString texto = QStringLiteral("Arquivo gerado em: ") + arquivo;
    zel::ui::Dialogs::instance().plain(texto);
    MemoDados->appendPlainText(texto);
    QFile f(arquivo);
    if (f.open(QIODevice::ReadOnly))
        MemoResp->setPlainText(QString::fromUtf8(f.readAll()));
    ExibirXMLResposta(MemoResp, WBResposta);
    pgRespostas->setCurrentIndex(1);
}

std::optional<int> TfrmIntegracaoNFe::IdentificadorDigitado() const
{
    bool numero = false;
    const int id = edtIdentificador->text().trimmed().toInt(&numero);
    return numero ? std::optional<int>(id) : std::nullopt;
}

QString TfrmIntegracaoNFe::ArquivoAutorizado() const
{
    const std::optional<int> id = IdentificadorDigitado();
    return id ? XMLAutorizados::ArquivoNFeProc(*id) : QString();
}

QString TfrmIntegracaoNFe::ArquivoAutorizadoOuEscolhido()
{
    const QString guardado = ArquivoAutorizado();
    return guardado.isEmpty() ? EscolherArquivoNFe() : guardado;
}

void TfrmIntegracaoNFe::btnImprimirClick()
{
    const QString arquivo = ArquivoAutorizadoOuEscolhido();
    if (arquivo.isEmpty())
        return;
    ArquivosNFe::ImprimirDANFE(arquivo, EnvioNFe::IdentificadorNota(edtIdentificador->text()), edtChave->text());
}

void TfrmIntegracaoNFe::btnGerarPDFClick()
{
    DMFiscal().VorqNFe.NotasFiscais().Clear();
    const QString arquivo = ArquivoAutorizadoOuEscolhido();
    const QStringList pdfs = ArquivosNFe::GerarPDF(arquivo, edtPathPDF->text());
    if (pdfs.isEmpty())
        return;
    // Where the files went, as the remittance tells it.
    QString texto = QStringLiteral("PDF do DANFE gerado com sucesso!");
    for (const QString& pdf : pdfs) {
        texto += QStringLiteral("\nArquivo: ") + QDir::toNativeSeparators(pdf);
        MemoDados->appendPlainText(QStringLiteral("Arquivo gerado em: ") + QDir::toNativeSeparators(pdf));
    }
    zel::ui::Dialogs::instance().information(texto);
}

void TfrmIntegracaoNFe::btnGerarTXTClick()
{
    QString nota, lote;
    if (!PerguntarTexto()(this, QStringLiteral("WebServices Enviar"), QStringLiteral("Numero da Nota"), nota))
        return;
    if (!PerguntarTexto()(this, QStringLiteral("WebServices Enviar"), QStringLiteral("Numero do Lote"), lote))
        return;
    ArquivosNFe::GerarTXT(nota, lote, [this](QString& serie) {
        return PerguntarTexto()(this, QStringLiteral("WebServices Enviar"), QStringLiteral("Série da Nota"), serie);
    });
}

void TfrmIntegracaoNFe::btnGerarBoletoClick()
{
    ArquivosNFe::ImprimirBoletos(EnvioNFe::IdentificadorNota(edtIdentificador->text()), edtNumero->text());
}

void TfrmIntegracaoNFe::btnEnviarEmailClick()
{
    const int id = EnvioNFe::IdentificadorNota(edtIdentificador->text());
    zel::ui::Dialogs::instance().information(
        ArquivosNFe::EnviarEmail(id, edtChave->text(), edtNumero->text(), edtPathPDF->text()));
}

void TfrmIntegracaoNFe::btnImportarXMLClick()
{
    const QString arquivo = EscolherArquivo()(this, EscolhaArquivoNFe(true, QString()));
    if (arquivo.isEmpty())
        return;
    QString conferencia;
    if (!ArquivosNFe::CarregarArquivoVisualizar(arquivo, conferencia)) {
        zel::ui::Dialogs::instance().plain(QStringLiteral("Arquivo NFe Inválido"));
        return;
    }
    trvwNFe->clear();
    if (!conferencia.isEmpty()) {
        // Above the contents: what follows was not checked, and why.
        auto* aviso = new QTreeWidgetItem(
            trvwNFe, {QStringLiteral("ATENÇÃO: arquivo não conferido pela assinatura digital. O conteúdo abaixo não "
                                     "foi conferido.")});
        aviso->setIcon(0, style()->standardIcon(QStyle::SP_MessageBoxWarning));
        QFont negrito = aviso->font(0);
        negrito.setBold(true);
        aviso->setFont(0, negrito);
        aviso->setForeground(0, QBrush(QColor(0xB0, 0x00, 0x00)));
        for (const QString& frase : conferencia.split(QStringLiteral("\n\n"), Qt::SkipEmptyParts)) {
            auto* linha = new QTreeWidgetItem(aviso, {frase});
            linha->setToolTip(0, frase);   // a long cause stays readable where the tree cuts it
        }
        aviso->setExpanded(true);
    }
    for (const ArquivosNFe::TNoArvore& raiz : ArquivosNFe::ArvoreNotasCarregadas()) {
        auto* item = new QTreeWidgetItem(trvwNFe, {raiz.Texto});
        adicionarNos(item, raiz.Filhos);
        item->setExpanded(true);
    }
    pgRespostas->setCurrentIndex(3);
}

void TfrmIntegracaoNFe::btnImportacaoClick()
{
    ImportarNFe();
}

void TfrmIntegracaoNFe::ImportarNFe()
{
    const QString arquivo = EscolherArquivo()(this, EscolhaArquivoNFe(true, QString()));
    if (arquivo.isEmpty())
        return;
    // Refused by its size before it is read; its notes checked (number, signature, authorisation)
    // before anything reaches the tables.
    const QString cnpjEmpresa = DMManutencaoFiscal().GetEmpresaCNPJ();
    const zel::console::LeituraImportacao lidos =
        zel::console::LerArquivoImportacao(arquivo, DMFiscal().VorqNFe.NotasFiscais(), cnpjEmpresa);
    // Said once in this opening, and to the clerk, not only in the log.
    MostrarAvisoAssinatura(lidos.Aviso);
    if (!lidos.Recusa.isEmpty()) {
        zel::ui::Dialogs::instance().warning(lidos.Recusa);
        return;
    }
    // The note lists open behind show the imported notes at once.
    zel::fiscal::TelasImportacao telas = TelasImportacaoConsole()(this);
    QList<int> gravadas;
    telas.NotasGravadas = [&gravadas](const QList<int>& notas) { gravadas = notas; };
    if (!zel::fiscal::ImportarNFe(lidos.Documentos, telas, cnpjEmpresa).isEmpty())
        zel::fiscal::AvisarNotasGravadas(gravadas);
}
