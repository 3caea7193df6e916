// The console's operations on the note: transmission and service status, the queries, the
// protocol added to a file, resending a file and the checks of a file.
#include "fiscal/forms/controles_nf.h"
#include "fiscal/forms/lista_nota_fiscal.h"
#include "nfe_console/consultas_nfe.h"
#include "nfe_console/dm_fiscal.h"
#include "nfe_console/forms/frm_console_nfe.h"
#include "platform/dialogs/dialogs.h"

#include <QButtonGroup>
#include <QFile>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

using zel::fiscal::telas::Seguro;

namespace {

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    return b;
}

// Buttons laid in rows of three at the top of the page.
void dispor(QWidget* pagina, std::initializer_list<QPushButton*> botoes)
{
    auto* g = new QGridLayout(pagina);
    int i = 0;
    for (QPushButton* b : botoes) {
        g->addWidget(b, i / 3, i % 3);
        ++i;
    }
    g->setRowStretch(i / 3 + 1, 1);
}

// Lines added below what the memo holds; a leading empty line shows even on an empty memo.
void acrescentar(QPlainTextEdit* m, const QStringList& linhas)
{
    if (linhas.isEmpty())
        return;
    if (m->document()->isEmpty()) {
        m->setPlainText(linhas.join(QLatin1Char('\n')));
        return;
    }
    for (const QString& l : linhas)
        m->appendPlainText(l);
}

} // namespace

std::function<bool(QWidget*, const QString&, const QString&, QString&)>& TfrmIntegracaoNFe::PerguntarTexto()
{
    static std::function<bool(QWidget*, const QString&, const QString&, QString&)> f =
        [](QWidget* pai, const QString& titulo, const QString& pergunta, QString& valor) {
            bool ok = false;
            const QString t = QInputDialog::getText(pai, titulo, pergunta, QLineEdit::Normal, valor, &ok);
            if (ok)
                valor = t;
            return ok;
        };
    return f;
}

void TfrmIntegracaoNFe::CriarOperacoesEnvio()
{
    btnCriarEnviar = botao(tsNFe, "btnCriarEnviar", QStringLiteral("Transmitir"));
    btnStatusServ = botao(tsNFe, "btnStatusServ", QStringLiteral(" Status de Serviço"));
    btnConsultaGeral = botao(tsNFe, "btnConsultaGeral", QStringLiteral("Consultar na SEFAZ"));
    dispor(tsNFe, {btnCriarEnviar, btnStatusServ, btnConsultaGeral});

    QWidget* especificos = tsAuxiliar->findChild<QWidget*>(QStringLiteral("tsEspecificos"));
    QWidget* gerais = tsAuxiliar->findChild<QWidget*>(QStringLiteral("tsGerais"));
    btnConsultar = botao(especificos, "btnConsultar", QStringLiteral("Consultar carregando XML"));
    btnConsultarChave = botao(especificos, "btnConsultarChave", QStringLiteral("Consultar pela Chave"));
    btnConsultarRecibo = botao(especificos, "btnConsultarRecibo", QStringLiteral("Consultar Recibo Lote"));
    btnCarregarXMLEnviar = botao(especificos, "btnCarregarXMLEnviar", QStringLiteral("Carregar XML e Enviar"));
    btnValidarXML = botao(especificos, "btnValidarXML", QStringLiteral("Validar XML"));
    dispor(especificos, {btnConsultar, btnConsultarChave, btnConsultarRecibo, btnCarregarXMLEnviar, btnValidarXML});
    btnAdicionarProtNFe = botao(gerais, "btnAdicionarProtNFe", QStringLiteral("Adicionar nfeProc ao XML"));
    btnValidarAssinatura = botao(gerais, "btnValidarAssinatura", QStringLiteral("Validar Assinatura"));
    dispor(gerais, {btnAdicionarProtNFe, btnValidarAssinatura});

    LigarBotoes({
        {btnCriarEnviar, &TfrmIntegracaoNFe::btnCriarEnviarClick},
        {btnStatusServ, &TfrmIntegracaoNFe::btnStatusServClick},
        {btnConsultaGeral, &TfrmIntegracaoNFe::btnConsultaGeralClick},
        {btnConsultar, &TfrmIntegracaoNFe::btnConsultarClick},
        {btnConsultarChave, &TfrmIntegracaoNFe::btnConsultarChaveClick},
        {btnConsultarRecibo, &TfrmIntegracaoNFe::btnConsultarReciboClick},
        {btnAdicionarProtNFe, &TfrmIntegracaoNFe::btnAdicionarProtNFeClick},
        {btnCarregarXMLEnviar, &TfrmIntegracaoNFe::btnCarregarXMLEnviarClick},
        {btnValidarXML, &TfrmIntegracaoNFe::btnValidarXMLClick},
        {btnValidarAssinatura, &TfrmIntegracaoNFe::btnValidarAssinaturaClick}});
}

void TfrmIntegracaoNFe::AcrescentarDados(const QStringList& Linhas)
{
    acrescentar(MemoDados, Linhas);
}

void TfrmIntegracaoNFe::MostrarResposta(const TRespostaConsole& Resposta)
{
    MemoResp->setPlainText(QString::fromUtf8(Resposta.RetWS));
    memoRespWS->setPlainText(QString::fromUtf8(Resposta.RetornoWS));
    ExibirXMLResposta(MemoResp, WBResposta);
    acrescentar(MemoDados, Resposta.Dados);
}

QString TfrmIntegracaoNFe::EscolherArquivoNFe()
{
    return EscolherArquivo()(this, EscolhaArquivoNFe(false, QString()));
}

namespace {

// A protocol query: its answer shown, its lines in "Dados", and its outcome told in a message.
void ConsultarNaSefaz(TfrmIntegracaoNFe& f, const std::function<void(TRespostaConsole&)>& Consulta)
{
    const QString antes = EnvioNFe::StatusDaNota(f.edtIdentificador->text());
    TRespostaConsole r;
    ComResposta(f, r, [&] {
        // The lines too when what follows the answer fails: the answer is shown all the same.
        struct Linhas {
            TRespostaConsole& r;
            ~Linhas()
            {
                if (r.Preenchida)
                    r.Dados = EnvioNFe::DadosConsulta();
            }
        } linhas{r};
        Consulta(r);
    });
    EnvioNFe::InformarConsulta(f.edtIdentificador->text(), antes);
}

} // namespace

void TfrmIntegracaoNFe::btnCriarEnviarClick()
{
    const int id = EnvioNFe::IdentificadorNota(edtIdentificador->text());
    QString chave = edtChave->text();
    const OpcoesMontarNFe opcoes{rgTipoAmbGrupo->checkedId(), rgTipoDanfeGrupo->checkedId()};
    // No operation starts while the note is being sent: the window keeps processing clicks while
    // the authority answers, and every operation works on the same component.
    struct Bloqueio {
        QWidget* w;
        bool antes;
        explicit Bloqueio(QWidget* p) : w(p), antes(p->isEnabled()) { w->setEnabled(false); }
        ~Bloqueio() { w->setEnabled(antes); }
    } bloqueio(pgcFuncionalidades);
    TRespostaConsole r;
    try {
        ComResposta(*this, r, [&] { EnvioNFe::Transmitir(id, chave, opcoes, r); });
    } catch (...) {
        // A key stored before the failure stays shown.
        edtChave->setText(chave);
        throw;
    }
    edtChave->setText(chave);
    pgRespostas->setCurrentWidget(WBResposta);
    // The note lists behind show the note's new status while the console stays open.
    zel::fiscal::AvisarNotasGravadas();
    EnvioNFe::ImprimirConfirmadas();
    EnvioNFe::LimparNotas();
}

void TfrmIntegracaoNFe::btnStatusServClick()
{
    MostrarResposta(EnvioNFe::StatusServico());
    pgRespostas->setCurrentWidget(WBResposta);
}

void TfrmIntegracaoNFe::btnConsultaGeralClick()
{
    EscolherVariante([this] { btnConsultarChaveClick(); }, [this] { btnConsultarClick(); });
}

void TfrmIntegracaoNFe::btnConsultarClick()
{
    QString arquivo = CaminhoArquivoNFe();
    if (!QFile::exists(arquivo)) {
        arquivo = EscolherArquivoNFe();
        if (arquivo.isEmpty())
            return;
    }
    ConsultasNFe::CarregarArquivoVerificado(arquivo);
    if (!ConsultasNFe::ConfereChave(edtChave->text()))
        return;
    ConsultarNaSefaz(*this,
                     [&](TRespostaConsole& r) { ConsultasNFe::ConsultarCarregado(edtIdentificador->text(), r); });
}

void TfrmIntegracaoNFe::btnConsultarChaveClick()
{
    ConsultarNaSefaz(*this, [&](TRespostaConsole& r) {
        ConsultasNFe::ConsultarChave(edtIdentificador->text(), edtChave->text(), r);
    });
}

void TfrmIntegracaoNFe::btnConsultarReciboClick()
{
    QString recibo;
    if (!PerguntarTexto()(this, QStringLiteral("Consultar Recibo Lote"), QStringLiteral("Número do Recibo"), recibo))
        return;
    const TRespostaConsole r = ConsultasNFe::ConsultarRecibo(recibo);
    MemoResp->setPlainText(QString::fromUtf8(r.RetWS));
    memoRespWS->setPlainText(QString::fromUtf8(r.RetornoWS));
    ExibirXMLResposta(MemoResp, WBResposta);
    pgRespostas->setCurrentIndex(1);
    acrescentar(MemoDados, r.Dados);
    // The receipt of a note's kept send: an answer that settles the note is kept as "Transmitir"
    // keeps it.
    EnvioNFe::GuardarRespostaDoRecibo(recibo, edtIdentificador->text(),
                                      {rgTipoAmbGrupo->checkedId(), rgTipoDanfeGrupo->checkedId()});
}

void TfrmIntegracaoNFe::btnAdicionarProtNFeClick()
{
    const QString arquivo = EscolherArquivoNFe();
    if (arquivo.isEmpty())
        return;
    ConsultasNFe::CarregarArquivoVerificado(arquivo);
    TRespostaConsole r;
    const QString protocolo = ConsultasNFe::ConsultarProtocoloCarregado(r);
    zel::ui::Dialogs::instance().plain(protocolo);
    MostrarResposta(r);
    const QString nome = ConsultasNFe::NomeArquivoProc(arquivo);
    ConsultasNFe::GravarCarregado(nome);
    const QString texto = QStringLiteral("Arquivo gravado em: ") + nome;
    zel::ui::Dialogs::instance().plain(texto);
    memoLog->appendPlainText(texto);
}

void TfrmIntegracaoNFe::btnCarregarXMLEnviarClick()
{
    const QString arquivo = EscolherArquivoNFe();
    if (arquivo.isEmpty())
        return;
    ConsultasNFe::CarregarArquivoVerificado(arquivo);
    MostrarResposta(ConsultasNFe::EnviarCarregado());
    EnvioNFe::ImprimirConfirmadas();
}

void TfrmIntegracaoNFe::btnValidarXMLClick()
{
    ConsultasNFe::PrepararValidacao();
    const QString arquivo = EscolherArquivoNFe();
    if (arquivo.isEmpty())
        return;
    ConsultasNFe::CarregarArquivo(arquivo);
    QStringList dados;
    const bool valida = ConsultasNFe::ValidarCarregado(dados);
    if (!valida)
        pgRespostas->setCurrentWidget(MemoDados);
    acrescentar(MemoDados, dados);
    if (valida)
        zel::ui::Dialogs::instance().plain(QStringLiteral("Nota Fiscal Eletrônica Válida"));
}

void TfrmIntegracaoNFe::btnValidarAssinaturaClick()
{
    const QString arquivo = EscolherArquivoNFe();
    if (arquivo.isEmpty())
        return;
    // Why a file fails is told, not only kept in "Dados".
    const QString recusa = ConsultasNFe::VerificarAssinaturaArquivo(arquivo);
    if (recusa.isEmpty()) {
        zel::ui::Dialogs::instance().plain(QStringLiteral("Assinatura Válida"));
        return;
    }
    acrescentar(MemoDados, {QStringLiteral("Erro: ") + recusa});
    zel::ui::Dialogs::instance().warning(recusa);
}
