// The console's operations for the company as recipient (the confirmation of the operation, the
// addressed-notes query and the distribution query), number voiding and the registry query:
// their buttons and the input boxes that collect what they send.
#include "fiscal/forms/controles_nf.h"
#include "fiscal/forms/frm_inutilizacao.h"
#include "nfe_console/forms/frm_console_nfe.h"
#include "nfe_console/inutilizacao_nfe.h"
#include "nfe_console/manifesto_nfe.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ui/br_edits.h"
#include "platform/ui/cadastro_dialogo.h"

#include <QComboBox>
#include <cmath>
#include <QGridLayout>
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

// The button joins the page's rows of three, after those already there; the free space stays below.
void acrescentar(QWidget* pagina, QPushButton* b)
{
    auto* g = qobject_cast<QGridLayout*>(pagina->layout());
    if (!g) {
        g = new QGridLayout(pagina);
        for (int c = 0; c < 3; ++c)
            g->setColumnStretch(c, 1);
    }
    const int n = g->count();
    for (int r = 0; r < g->rowCount(); ++r)
        g->setRowStretch(r, 0);
    g->addWidget(b, n / 3, n % 3);
    g->setRowStretch(n / 3 + 1, 1);
}

// The input boxes of one operation in turn; false as soon as one is cancelled.
bool Perguntar(QWidget* pai, const QString& titulo, std::initializer_list<std::pair<QString, QString*>> perguntas)
{
    for (const auto& [pergunta, valor] : perguntas)
        if (!TfrmIntegracaoNFe::PerguntarTexto()(pai, titulo, pergunta, *valor))
            return false;
    return true;
}

} // namespace

void TfrmIntegracaoNFe::CriarOperacoesDestinatarioInutilizacao()
{
    QWidget* especificos = tsAuxiliar->findChild<QWidget*>(QStringLiteral("tsEspecificos"));
    QWidget* gerais = tsAuxiliar->findChild<QWidget*>(QStringLiteral("tsGerais"));
    btnManifDestConfirmacao =
        botao(gerais, "btnManifDestConfirmacao", QStringLiteral("Manif. Dest. - Conf. Operação"));
    btnNfeDestinadas = botao(gerais, "btnNfeDestinadas", QStringLiteral("Consulta NFe Destinadas"));
    btnDistribuicaoDFe = botao(gerais, "btnDistribuicaoDFe", QStringLiteral("Distribuição Documentos Fiscais"));
    for (QPushButton* b : {btnManifDestConfirmacao, btnNfeDestinadas, btnDistribuicaoDFe})
        acrescentar(gerais, b);
    btnConsCad = botao(especificos, "btnConsCad", QStringLiteral("Consulta Cadastro"));
    acrescentar(especificos, btnConsCad);
    btnInutilizar = botao(tsInutilizacao, "btnInutilizar", QStringLiteral("Inutilizar Numeração"));
    acrescentar(tsInutilizacao, btnInutilizar);

    LigarBotoes({
        {btnManifDestConfirmacao, &TfrmIntegracaoNFe::btnManifDestConfirmacaoClick},
        {btnNfeDestinadas, &TfrmIntegracaoNFe::btnNfeDestinadasClick},
        {btnDistribuicaoDFe, &TfrmIntegracaoNFe::btnDistribuicaoDFeClick},
        {btnInutilizar, &TfrmIntegracaoNFe::btnInutilizarClick},
        {btnConsCad, &TfrmIntegracaoNFe::btnConsCadClick}});
}

void TfrmIntegracaoNFe::btnManifDestConfirmacaoClick()
{
    const QString titulo = QStringLiteral("WebServices Eventos: Manif. Destinatario - Conf. Operacao");
    QString chave, lote = QStringLiteral("1"), cnpj;
    if (!Perguntar(this, titulo,
                   {{QStringLiteral("Chave da NF-e"), &chave},
                    {QStringLiteral("Identificador de controle do Lote de envio do Evento"), &lote},
                    {QStringLiteral("CNPJ ou o CPF do autor do Evento"), &cnpj}}))
        return;
    TRespostaConsole r;
    QString resultado;
    ComResposta(*this, r, [&] { resultado = ManifestoNFe::ConfirmarOperacao(chave, lote, cnpj, r); });
    if (!resultado.isEmpty())
        zel::ui::Dialogs::instance().plain(resultado);
}

void TfrmIntegracaoNFe::btnNfeDestinadasClick()
{
    const QString titulo = QStringLiteral("WebServices Consulta NFe Destinadas");
    QString cnpj, indNFe = QStringLiteral("0"), indEmi = QStringLiteral("0"), ultNSU = QStringLiteral("0");
    if (!Perguntar(this, titulo,
                   {{QStringLiteral("CNPJ do destinatário da NFe"), &cnpj},
                    {QStringLiteral("Indicador de NF-e consultada"), &indNFe},
                    {QStringLiteral("Indicador do Emissor da NF-e"), &indEmi},
                    {QStringLiteral("Último NSU recebido pela Empresa"), &ultNSU}}))
        return;
    ManifestoNFe::ConsultarNFeDestinadas(cnpj, indNFe, indEmi, ultNSU);
}

void TfrmIntegracaoNFe::btnDistribuicaoDFeClick()
{
    const QString titulo = QStringLiteral("WebServices Distribuição Documentos Fiscais");
    QString uf, cnpj, ultNSU, nsu;
    if (!Perguntar(this, titulo,
                   {{QStringLiteral("Código da UF do Autor"), &uf},
                    {QStringLiteral("CNPJ/CPF do interessado no DF-e"), &cnpj},
                    {QStringLiteral("Último NSU recebido pelo ator"), &ultNSU},
                    {QStringLiteral("NSU específico"), &nsu}}))
        return;
    TRespostaConsole r;
    ComResposta(*this, r, [&] { ManifestoNFe::Distribuicao(uf, cnpj, ultNSU, nsu, r); });
}

std::function<bool(TfrmManutencaoInutilizacao&)>& TfrmIntegracaoNFe::ExibirPedidoInutilizacao()
{
    static std::function<bool(TfrmManutencaoInutilizacao&)> f = [](TfrmManutencaoInutilizacao& d) {
        return zel::ui::Exibir(&d) == QDialog::Accepted;
    };
    return f;
}

void TfrmIntegracaoNFe::btnInutilizarClick()
{
    if (!InutilizacaoNFe::ParticipantePadraoDefinido()) {
        zel::ui::Dialogs::instance().error(
            QStringLiteral("Favor preencher o Participante Default da Configuração de Nota Fiscal."));
        return;
    }
    InutilizacaoNFe::TPedidoInutilizacao pedido;
    {
        TfrmManutencaoInutilizacao d(this);
        if (!ExibirPedidoInutilizacao()(d))
            return;
        pedido.Ano = d.cbAno->currentText();
        pedido.Modelo = d.edtModelo->text();
        pedido.Serie = d.edtSerie->text();
        pedido.Justificativa = d.edtJustificativa->toPlainText();
        // The integer part of what was typed.
        pedido.NumeroInicial = static_cast<int>(std::trunc(d.edtInicial->value()));
        pedido.NumeroFinal = static_cast<int>(std::trunc(d.edtFinal->value()));
    }
    TRespostaConsole r;
    EventosNFe::TDesfecho desfecho;
    try {
        ComResposta(*this, r, [&] { desfecho = InutilizacaoNFe::Inutilizar(pedido, r); });
    } catch (...) {
        if (r.Preenchida)
            pgRespostas->setCurrentIndex(1);
        throw;
    }
    pgRespostas->setCurrentIndex(1);
    desfecho.Avisar();
}

void TfrmIntegracaoNFe::btnConsCadClick()
{
    const QString titulo = QStringLiteral("WebServices Consulta Cadastro ");
    QString uf, documento;
    if (!Perguntar(this, titulo,
                   {{QStringLiteral("UF do Documento a ser Consultado:"), &uf},
                    {QStringLiteral("Documento(CPF/CNPJ)"), &documento}}))
        return;
    MostrarResposta(InutilizacaoNFe::ConsultarCadastro(uf, documento));
    pgRespostas->setCurrentIndex(1);
}
