// The console's events on the note: cancellation (from its XML or by key), the correction letter,
// the EPEC declaration and the print of an event file.
#include "fiscal/forms/controles_nf.h"
#include "fiscal_toolkit/xml/chave_acesso.h"
#include "fiscal/dm_pesquisa_fiscal.h"
#include "fiscal/forms/frm_carta_correcao.h"
#include "fiscal/identificacao_nota.h"
#include "nfe_console/consultas_nfe.h"
#include "nfe_console/dm_fiscal.h"
#include "nfe_console/eventos_nfe.h"
#include "nfe_console/forms/frm_console_nfe.h"
#include "nfe_console/recusa_documento.h"
#include "nfe_console/xml_autorizados.h"
#include "nfe_services/evento_nfe.h"
#include "nfe_services/notas_fiscais.h"
#include "platform/db/dataset.h"
#include "platform/dialogs/dialogs.h"
#include "platform/text/texto.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QInputDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

using zel::fiscal::telas::Seguro;

namespace {

// Buttons added below those the page already lays in rows of three.
void acrescentarBotoes(QWidget* pagina, std::initializer_list<QPushButton*> botoes)
{
    auto* g = qobject_cast<QGridLayout*>(pagina->layout());
    if (!g) {
        g = new QGridLayout(pagina);
    }
    int n = 0;
    for (int i = 0; i < g->count(); ++i)
        if (qobject_cast<QPushButton*>(g->itemAt(i)->widget()))
            ++n;
    for (int r = 0; r < g->rowCount(); ++r)
        g->setRowStretch(r, 0);
    for (QPushButton* b : botoes) {
        g->addWidget(b, n / 3, n % 3);
        ++n;
    }
    g->setRowStretch(n / 3 + 1, 1);
}

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    return b;
}

const QString kFiltroXML = QStringLiteral("Arquivos XML (*.XML);;Todos os Arquivos (*.*)");

} // namespace

void TfrmIntegracaoNFe::CriarOperacoesEventos()
{
    QWidget* especificos = tsAuxiliar->findChild<QWidget*>(QStringLiteral("tsEspecificos"));
    QWidget* gerais = tsAuxiliar->findChild<QWidget*>(QStringLiteral("tsGerais"));
    btnCancelar = botao(tsNFe, "btnCancelar", QStringLiteral("Cancelar NF-e"));
    btnCartadeCorrecao = botao(tsNFe, "btnCartadeCorrecao", QStringLiteral("Carta de Correção"));
    btnEPEC = botao(tsNFe, "btnEPEC", QStringLiteral("Enviar EPEC"));
    btnImprimirEvento = botao(tsNFe, "btnImprimirEvento", QStringLiteral("Imprimir Evento"));
    acrescentarBotoes(tsNFe, {btnCancelar, btnCartadeCorrecao, btnEPEC, btnImprimirEvento});
    btnCancNF = botao(especificos, "btnCancNF", QStringLiteral("Cancelamento NFe com XML"));
    acrescentarBotoes(especificos, {btnCancNF});
    btnCancelarChave = botao(gerais, "btnCancelarChave", QStringLiteral("Cancelamento NFe pela Chave"));
    btnEnviarEvento = botao(gerais, "btnEnviarEvento", QStringLiteral("Enviar Evento Email"));
    acrescentarBotoes(gerais, {btnCancelarChave, btnEnviarEvento});

    LigarBotoes({
        {btnCancelar, &TfrmIntegracaoNFe::btnCancelarClick},
        {btnCancNF, &TfrmIntegracaoNFe::btnCancNFClick},
        {btnCancelarChave, &TfrmIntegracaoNFe::btnCancelarChaveClick},
        {btnCartadeCorrecao, &TfrmIntegracaoNFe::btnCartadeCorrecaoClick},
        {btnEPEC, &TfrmIntegracaoNFe::btnEPECClick},
        {btnImprimirEvento, &TfrmIntegracaoNFe::btnImprimirEventoClick},
        {btnEnviarEvento, &TfrmIntegracaoNFe::btnEnviarEventoClick}});
}

std::function<bool(QWidget*, const QString&)>& TfrmIntegracaoNFe::EscolherCartaCorrecao()
{
    static std::function<bool(QWidget*, const QString&)> f = [](QWidget* pai, const QString& nota) {
        TfrmPesquisarCartaCorrecao d(DMPesquisaFiscal().cdsCartaCorrecaoPesquisar, pai, nota);
        return d.exec() == QDialog::Accepted;
    };
    return f;
}

std::function<QString(QWidget*, const QString&, const QStringList&)>& TfrmIntegracaoNFe::EscolherEvento()
{
    static std::function<QString(QWidget*, const QString&, const QStringList&)> f =
        [](QWidget* pai, const QString& nota, const QStringList& arquivos) {
            QStringList itens;
            for (const QString& a : arquivos)
                itens << XMLAutorizados::DescricaoEvento(a);
            bool escolhido = false;
            const QString item = QInputDialog::getItem(pai, QStringLiteral("Selecione o Evento"),
                                                       nota + QStringLiteral("\n\nEvento"), itens, 0, false, &escolhido);
            const qsizetype i = escolhido ? itens.indexOf(item) : -1;
            return i < 0 ? QString() : arquivos.at(i);
        };
    return f;
}

namespace {

// Events show their answer only when the authority gave one.
template <class F>
void ComRespostaEvento(TfrmIntegracaoNFe& f, TRespostaConsole& r, F&& operacao)
{
    ComResposta(f, r, operacao, true);
}

} // namespace

void TfrmIntegracaoNFe::btnCancelarClick()
{
    EscolherVariante([this] { btnCancelarChaveClick(); }, [this] { btnCancNFClick(); });
}

void TfrmIntegracaoNFe::btnCancNFClick()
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
    const int id = EnvioNFe::IdentificadorNota(edtIdentificador->text());
    TRespostaConsole r;
    EventosNFe::TDesfecho desfecho;
    ComRespostaEvento(*this, r, [&] {
        desfecho = EventosNFe::CancelarCarregado(id, PerguntaDaNota(), r);
    });
    desfecho.Avisar();
}

void TfrmIntegracaoNFe::btnCancelarChaveClick()
{
    const int id = EnvioNFe::IdentificadorNota(edtIdentificador->text());
    TRespostaConsole r;
    EventosNFe::TDesfecho desfecho;
    ComRespostaEvento(*this, r, [&] {
        desfecho = EventosNFe::CancelarPelaChave(id, edtChave->text(), PerguntaDaNota(), r);
    });
    desfecho.Avisar();
}

void TfrmIntegracaoNFe::btnCartadeCorrecaoClick()
{
    const int id = EnvioNFe::IdentificadorNota(edtIdentificador->text());
    TRespostaConsole r;
    auto mostrar = [&] {
        // Only the answer XML and the event in "Dados": the complete web-service answer is left
        // as it was.
        if (!r.Preenchida)
            return;
        MemoResp->setPlainText(QString::fromUtf8(r.RetWS));
        ExibirXMLResposta(MemoResp, WBResposta);
        AcrescentarDados(r.Dados);
    };
    EventosNFe::TDesfecho desfecho;
    try {
        desfecho = EventosNFe::EnviarCartaCorrecao(
            id, edtChave->text(),
            [this](zel::db::DataSet& abertas) {
                // An empty picker would leave the clerk with nothing to choose and no word why.
                if (abertas.isEmpty()) {
                    zel::ui::Dialogs::instance().warning(zel::fiscal::kAvisoSemCartaAberta + QStringLiteral("\n") +
                                                         NotaEscolhida());
                    return false;
                }
                return EscolherCartaCorrecao()(this, NotaEscolhida());
            },
            r);
    } catch (...) {
        mostrar();
        throw;
    }
    mostrar();
    desfecho.Avisar();
}

void TfrmIntegracaoNFe::btnEPECClick()
{
    const int id = EnvioNFe::IdentificadorNota(edtIdentificador->text());
    const OpcoesMontarNFe opcoes{rgTipoAmbGrupo->checkedId(), rgTipoDanfeGrupo->checkedId()};
    TRespostaConsole r;
    ComRespostaEvento(*this, r, [&] { EventosNFe::EnviarEPEC(id, opcoes, cbVersaoDF->currentIndex(), r); });
}

std::function<bool(const QString&, const QString&, QString&)> TfrmIntegracaoNFe::PerguntaDaNota()
{
    // Each input box of the operation names the note it acts on above its prompt.
    return [this](const QString& Titulo, const QString& Texto, QString& Valor) {
        return PerguntarTexto()(this, Titulo, NotaEscolhida() + QStringLiteral("\n\n") + Texto, Valor);
    };
}

QString TfrmIntegracaoNFe::ChaveEscolhida() const
{
    const std::optional<int> id = IdentificadorDigitado();
    const QString daNota = id ? zel::fiscal::ChaveDaNota(*id) : QString();
    return daNota.isEmpty() ? edtChave->text().trimmed() : daNota;
}

bool TfrmIntegracaoNFe::EscolherNotaEEvento(bool NotaOpcional, QString& Nota, QString& Evento)
{
    const std::optional<int> id = IdentificadorDigitado();
    Nota = ArquivoAutorizado();
    if (Nota.isEmpty())
        Nota = CaminhoArquivoNFe();
    if (!QFile::exists(Nota)) {
        Nota = EscolherArquivo()(this, {QStringLiteral("Selecione a NFE"), QStringLiteral("*.XML"), kFiltroXML, QString()});
        if (Nota.isEmpty() && !NotaOpcional)
            return false;
    }
    const QStringList guardados = id ? XMLAutorizados::ArquivosEventos(*id) : QStringList();
    if (guardados.size() == 1)
        Evento = guardados.first();
    else if (guardados.size() > 1)
        // A file dialog cuts such long names in the middle: the events are listed whole.
        Evento = EscolherEvento()(this, NotaEscolhida(), guardados);
    else
        Evento = EscolherArquivo()(this, {NotaOpcional ? QStringLiteral("Selecione ao Evento")
                                                       : QStringLiteral("Selecione o Evento"),
                                          QStringLiteral("*.XML"), kFiltroXML, QString()});
    return !Evento.isEmpty();
}

void TfrmIntegracaoNFe::LerEventoVerificado(const QString& Evento)
{
    vorq::TEventoNFe& ev = DMFiscal().VorqNFe.EventoNFe();
    ev.Evento.Clear();
    try {
        ev.LerXMLVerificado(Evento, DMFiscal().VorqNFe);
    } catch (const vorq::EVorqDFeException& e) {
        ev.Evento.Clear();
        throw zel::console::RecusaDoArquivo(zel::console::ERecusaDocumento::tdEvento, Evento, e, DMFiscal().VorqNFe);
    }
}

void TfrmIntegracaoNFe::ConferirEventoDaNota(const QString& Nota, const QString& Evento, const QString& NadaFeito)
{
    const auto recusar = [&](const QString& texto) {
        zel::ui::Dialogs::instance().warning(texto + QLatin1Char(' ') + NadaFeito);
        throw zel::ui::SilentAbort();
    };
    const QString chave = ChaveEscolhida();
    if (chave.isEmpty())
        recusar(QStringLiteral("A nota escolhida (%1) não tem evento: ela ainda não foi assinada nem enviada.")
                    .arg(NotaEscolhida()));
    const vorq::TEventoNFe& ev = DMFiscal().VorqNFe.EventoNFe();
    for (int i = 0; i < ev.Evento.Count(); ++i) {
        const vorq::TInfEvento& e = ev.Evento.Items(i).InfEvento;
        // Its key as it says it and as its Id names it: both must be the chosen note's.
        const QString doId = vorq::FiltrarChave(e.id).mid(6, 44);
        const QString outra = e.chNFe != chave ? e.chNFe : doId != chave ? doId : QString();
        if (!outra.isEmpty())
            recusar(QStringLiteral("O evento do arquivo \"%1\" é da NF-e de chave %2, e não da nota escolhida (%3).")
                        .arg(QFileInfo(Evento).fileName(), outra, NotaEscolhida()));
    }
    vorq::TNotasFiscais& notas = DMFiscal().VorqNFe.NotasFiscais();
    for (int i = 0; i < notas.Count(); ++i)
        if (notas.Items(i).NumID() != chave)
            recusar(QStringLiteral("O XML do arquivo \"%1\" é da NF-e de chave %2, e não da nota escolhida (%3).")
                        .arg(QFileInfo(Nota).fileName(), notas.Items(i).NumID(), NotaEscolhida()));
}

void TfrmIntegracaoNFe::btnImprimirEventoClick()
{
    QString nota, evento;
    if (!EscolherNotaEEvento(false, nota, evento))
        return;
    ConsultasNFe::CarregarArquivoVerificado(nota);
    LerEventoVerificado(evento);
    ConferirEventoDaNota(nota, evento, NadaFeito(QStringLiteral("btnImprimirEvento")));
    DMFiscal().VorqNFe.ImprimirEvento();
}

void TfrmIntegracaoNFe::btnEnviarEventoClick()
{
    QString para;
    if (!PerguntarTexto()(this, QStringLiteral("Enviar Email"), QStringLiteral("Email de destino"), para))
        return;
    vorq::TVorqNFe& nfe = DMFiscal().VorqNFe;
    // The note is optional: it only completes the event's print. Without it, no note left in the
    // component's list by an earlier operation completes it either.
    QString nota, evento;
    if (!EscolherNotaEEvento(true, nota, evento))
        return;
    if (nota.isEmpty())
        nfe.NotasFiscais().Clear();
    else
        ConsultasNFe::CarregarArquivoVerificado(nota);
    LerEventoVerificado(evento);
    ConferirEventoDaNota(nota, evento, NadaFeito(QStringLiteral("btnEnviarEvento")));
    const QStringList anexos{evento};
    nfe.EnviarEmailEvento(para.trimmed(), QStringLiteral("Evento da NF-e"),
                          {QStringLiteral("Segue em anexo o evento da NF-e.")}, nullptr, &anexos, nullptr);
    zel::ui::Dialogs::instance().information(nfe.MAIL->Enviado());
}
