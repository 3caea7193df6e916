#include "app/mainwindow/forms/controladores.h"

#include "app/mainwindow/acoes_por_vir.h"
#include "app/mainwindow/alvos.h"
#include "app/mainwindow/forms/frm_inicial.h"
#include "app/mainwindow/forms/frm_model_principal.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ui/tela.h"

#include <QLayout>
#include <QWidget>

namespace {

zel::ui::Tela* tela(QWidget* w) { return dynamic_cast<zel::ui::Tela*>(w); }

} // namespace

TPri_Modulo::TPri_Modulo(Modulo m, QWidget* fobj_parent, QObject* fobj_pai)
    : obj_parent(fobj_parent), obj_pai(fobj_pai), modulo_(m)
{
}

// The frames belong to the main window; the controller only forgets them.
TPri_Modulo::~TPri_Modulo() = default;

const QString& TPri_Modulo::MsgIndisponivel()
{
    static const QString m = QStringLiteral("Esta área do sistema ainda não está disponível.");
    return m;
}

TFrm_Model_Principal* TPri_Modulo::criarArea() { return new TFrm_Model_Principal(TituloModulo(modulo_), obj_parent); }

void TPri_Modulo::Show()
{
    esconderListas();
    if (!area_) {
        area_ = criarArea();
        if (area_->objectName().isEmpty())
            area_->setObjectName(QStringLiteral("Frm_Area_%1").arg(int(modulo_)));
        if (obj_parent && obj_parent->layout())
            obj_parent->layout()->addWidget(area_);
    }
    area_->setTitulo(QString());
    area_->setVisible(true);
}

void TPri_Modulo::Hidden()
{
    if (!area_)
        return;
    esconderListas();
    area_->setTitulo(QString());
    area_->setVisible(false);
}

void TPri_Modulo::esconderListas(const QString& exceto)
{
    const QStringList chaves = listas_.keys();
    for (const QString& a : chaves) {
        if (a == exceto)
            continue;
        if (recriarListas_ && manterListas_.contains(a)) {
            if (QWidget* w = listas_.value(a); w && !w->isHidden()) {
                if (zel::ui::Tela* t = tela(w))
                    t->onClose();
                w->setVisible(false);
            }
        } else if (recriarListas_)
            liberarLista(a);
        else if (QWidget* w = listas_.value(a))
            w->setVisible(false);
    }
}

void TPri_Modulo::liberarLista(const QString& acao)
{
    QPointer<QWidget> w = listas_.take(acao);
    if (!w)
        return;
    if (zel::ui::Tela* t = tela(w))
        t->onClose();
    delete w.data();
}

QString TPri_Modulo::tituloLista(QWidget* frame)
{
    if (zel::ui::Tela* t = tela(frame))
        return t->getTitulo();
    return {};
}

void TPri_Modulo::Abrir(const QString& acao)
{
    if (Alvos::frame(acao)) {
        ShowLista(acao);
        return;
    }
    if (const Alvos::AbrirForm* f = Alvos::form(acao)) {
        if (modulo_ == Modulo::Relatorio && (!area_ || !area_->isVisible()))
            Show();
        // The fiscal parameters and the inbound-document tool take the place of the list shown.
        if (acao == QLatin1String(Acao::ACM_NF_Parametro) || acao == QLatin1String(Acao::AC_Distribuicao_DFe)) {
            esconderListas();
            if (area_)
                area_->setTitulo(QString());
        }
        (*f)(qobject_cast<QWidget*>(obj_pai));
        return;
    }
    zel::ui::Dialogs::instance().information(MsgIndisponivel());
}

void TPri_Modulo::ShowLista(const QString& acao)
{
    const Alvos::FabricaFrame* fabrica = Alvos::frame(acao);
    if (!fabrica)
        return;
    if (recriarListas_ && sobrepostas_.contains(acao)) {
        for (const QPointer<QWidget>& outra : std::as_const(listas_))
            if (outra)
                outra->setVisible(false);
    } else {
        esconderListas(recriarListas_ ? QString() : acao);
    }
    // The area frame itself, not the window: a window not on screen yet keeps its lists.
    if (!area_ || area_->isHidden())
        Show();
    QWidget* w = listas_.value(acao);
    if (w) {
        if (zel::ui::Tela* t = tela(w))
            t->recarregar();
    } else {
        w = (*fabrica)(area_->Panel_Area_Trabalho);
        if (!w)
            return;
        if (w->parentWidget() != area_->Panel_Area_Trabalho)
            w->setParent(area_->Panel_Area_Trabalho);
        area_->Panel_Area_Trabalho->layout()->addWidget(w);
        listas_.insert(acao, w);
    }
    w->setVisible(true);
    QString titulo = tituloLista(w);
    if (titulo.isEmpty())   // a frame that does not tell its title is named like its button
        if (const AcaoPrincipal* a = AcaoPorNome(acao))
            titulo = QString::fromUtf8(a->caption);
    area_->setTitulo(titulo);
}

void TPri_Modulo::HiddenLista(const QString& acao)
{
    if (recriarListas_ && manterListas_.contains(acao)) {
        QWidget* w = listas_.value(acao);
        if (!w)
            return;
        if (!w->isHidden()) {
            if (zel::ui::Tela* t = tela(w))
                t->onClose();
            w->setVisible(false);
        }
    } else if (recriarListas_) {
        liberarLista(acao);
    } else if (QWidget* w = listas_.value(acao)) {
        w->setVisible(false);
    } else {
        return;
    }
    if (area_)
        area_->setTitulo(QString());
}

TPri_CadastroNF::TPri_CadastroNF(QWidget* fobj_parent, QObject* fobj_pai)
    : TPri_Modulo(Modulo::CadastroNF, fobj_parent, fobj_pai)
{
    recriarListas_ = true;
    manterListas_.insert(QLatin1String(Acao::AC_CadNF_NF));
}

TPri_Comercial::TPri_Comercial(QWidget* fobj_parent, QObject* fobj_pai)
    : TPri_Modulo(Modulo::Comercial, fobj_parent, fobj_pai)
{
    recriarListas_ = true;
    // "Pedido" and "Orcamento" (ShowPedido, ShowOrcamento), by their action names.
    sobrepostas_ = {QStringLiteral("ACM_Comercial_Pedido"), QStringLiteral("AC_Extra_Orcamento")};
}

TFrm_Model_Principal* TPri_Inicial::criarArea() { return new TFrm_Inicial(obj_parent); }

TFrm_Inicial* TPri_Inicial::frame() const { return static_cast<TFrm_Inicial*>(area_.data()); }

// app/ does not name the registrations' actions: the list is found by its operation.
QString TPri_Contas::acaoContas()
{
    for (const AcaoPrincipal& a : AcoesPrincipal())
        if (qstrcmp(a.operacao, "ShowContas") == 0)
            return QLatin1String(a.nome);
    return {};
}

void TPri_Contas::ShowContas()
{
    const QString acao = acaoContas();
    if (acao.isEmpty() || !Alvos::frame(acao)) {
        zel::ui::Dialogs::instance().information(MsgIndisponivel());
        return;
    }
    ShowLista(acao);
}

void TPri_Contas::HiddenContas()
{
    const QString acao = acaoContas();
    if (!acao.isEmpty())
        HiddenLista(acao);
}

void TPri_Caixa::mostrar(const char* acao)
{
    const QString a = QLatin1String(acao);
    if (Alvos::frame(a))
        ShowLista(a);
    else
        zel::ui::Dialogs::instance().information(MsgIndisponivel());
}

void TPri_Caixa::ShowContasPagar() { mostrar(Acao::AC_Caixa_ContasPagar); }
void TPri_Caixa::ShowContasReceber() { mostrar(Acao::AC_Caixa_ContasReceber); }
void TPri_Caixa::ShowCaixa() { mostrar(Acao::AC_Caixa_Caixa); }
void TPri_Caixa::ShowFluxo() { mostrar(Acao::AC_Caixa_Fluxo); }
void TPri_Caixa::ShowCustodia() { mostrar(Acao::AC_Caixa_Custodia); }
void TPri_Caixa::ShowExtrato() { mostrar(Acao::AC_Caixa_Extrato); }
void TPri_Caixa::ShowTransferencia() { mostrar(Acao::AC_Caixa_Tranferencia); }
void TPri_Caixa::ShowFaturamento() { mostrar(Acao::AC_Caixa_Faturamento); }
void TPri_Caixa::ShowRemessa() { mostrar(Acao::AC_Caixa_Remessa); }
void TPri_Caixa::ShowRetorno() { Abrir(QLatin1String(Acao::AC_Caixa_Retorno)); }
void TPri_Caixa::HiddenContasPagar() { HiddenLista(QLatin1String(Acao::AC_Caixa_ContasPagar)); }
void TPri_Caixa::HiddenContasReceber() { HiddenLista(QLatin1String(Acao::AC_Caixa_ContasReceber)); }
void TPri_Caixa::HiddenCaixa() { HiddenLista(QLatin1String(Acao::AC_Caixa_Caixa)); }
void TPri_Caixa::HiddenFluxo() { HiddenLista(QLatin1String(Acao::AC_Caixa_Fluxo)); }
void TPri_Caixa::HiddenCustodia() { HiddenLista(QLatin1String(Acao::AC_Caixa_Custodia)); }
void TPri_Caixa::HiddenExtrato() { HiddenLista(QLatin1String(Acao::AC_Caixa_Extrato)); }
void TPri_Caixa::HiddenTransferencia() { HiddenLista(QLatin1String(Acao::AC_Caixa_Tranferencia)); }
void TPri_Caixa::HiddenFaturamento() { HiddenLista(QLatin1String(Acao::AC_Caixa_Faturamento)); }
void TPri_Caixa::HiddenRemessa() { HiddenLista(QLatin1String(Acao::AC_Caixa_Remessa)); }

QWidget* TPri_Caixa::telaAtual() const
{
    for (const QPointer<QWidget>& w : listas_)
        if (w)
            return w.data();
    return nullptr;
}

TPri_Programacao::TPri_Programacao(QWidget* fobj_parent, QObject* fobj_pai)
    : TPri_Modulo(Modulo::Programacao, fobj_parent, fobj_pai)
{
    recriarListas_ = true;
    manterListas_.insert(QLatin1String(Acao::AC_Programacao_MovimentoEstoque));
}

void TPri_Programacao::mostrar(const char* acao)
{
    const QString a = QLatin1String(acao);
    if (Alvos::frame(a))
        ShowLista(a);
    else
        zel::ui::Dialogs::instance().information(MsgIndisponivel());
}

void TPri_Programacao::ShowOrcamentoGeral() { mostrar(Acao::AC_Programacao_OrcamentoGeral); }
void TPri_Programacao::ShowOrcamento() { mostrar(Acao::AC_Programacao_Orcamento); }
void TPri_Programacao::ShowDRE() { mostrar(Acao::AC_Pro_DRE); }
void TPri_Programacao::ShowMetas() { mostrar(Acao::AC_Programacao_Metas); }
void TPri_Programacao::ShowMetasFisica() { mostrar(Acao::AC_Programacao_MetasFisica); }
void TPri_Programacao::ShowMetas_20() { mostrar(Acao::AC_METAS); }
void TPri_Programacao::ShowMovimentoEstoque() { mostrar(Acao::AC_Programacao_MovimentoEstoque); }
void TPri_Programacao::ShowConsolidado() { mostrar(Acao::AC_Programacao_Consolidado); }
void TPri_Programacao::ShowProjetado() { mostrar(Acao::AC_Programacao_Projetado); }
void TPri_Programacao::ShowFichaTecnica() { mostrar(Acao::AC_Programacao_FichaTecnica); }
void TPri_Programacao::HiddenOrcamentoGeral() { HiddenLista(QLatin1String(Acao::AC_Programacao_OrcamentoGeral)); }
void TPri_Programacao::HiddenOrcamento() { HiddenLista(QLatin1String(Acao::AC_Programacao_Orcamento)); }
void TPri_Programacao::HiddenDRE() { HiddenLista(QLatin1String(Acao::AC_Pro_DRE)); }
void TPri_Programacao::HiddenMetas() { HiddenLista(QLatin1String(Acao::AC_Programacao_Metas)); }
void TPri_Programacao::HiddenMetasFisica() { HiddenLista(QLatin1String(Acao::AC_Programacao_MetasFisica)); }
void TPri_Programacao::HiddenMetas_20() { HiddenLista(QLatin1String(Acao::AC_METAS)); }
void TPri_Programacao::HiddenMovimentoEstoque() { HiddenLista(QLatin1String(Acao::AC_Programacao_MovimentoEstoque)); }
void TPri_Programacao::HiddenConsolidado() { HiddenLista(QLatin1String(Acao::AC_Programacao_Consolidado)); }
void TPri_Programacao::HiddenProjetado() { HiddenLista(QLatin1String(Acao::AC_Programacao_Projetado)); }
void TPri_Programacao::HiddenFichaTecnica() { HiddenLista(QLatin1String(Acao::AC_Programacao_FichaTecnica)); }

void TPri_Programacao::FecharTelas()
{
    HiddenOrcamento();
    HiddenMetas();
    HiddenOrcamentoGeral();
    HiddenMovimentoEstoque();
    HiddenMetasFisica();
    HiddenConsolidado();
    HiddenProjetado();
    HiddenFichaTecnica();
    HiddenDRE();
    HiddenMetas_20();
}

QWidget* TPri_Programacao::telaAtual() const
{
    for (const QPointer<QWidget>& w : listas_)
        if (w && !w->isHidden())
            return w.data();
    return nullptr;
}

void TPri_MRP_MEC::mostrar(const char* acao)
{
    const QString a = QLatin1String(acao);
    if (Alvos::frame(a))
        ShowLista(a);
    else
        zel::ui::Dialogs::instance().information(MsgIndisponivel());
}

void TPri_MRP_MEC::ShowOproducao() { mostrar(Acao::AC_MPR_MEC_Oproducao); }
void TPri_MRP_MEC::ShowListaProducao() { mostrar(Acao::AC_MRP_MEC_ListaOProducao); }
void TPri_MRP_MEC::ShowLista_OCompra() { mostrar(Acao::AC_MRP_MEC_OCompra); }
void TPri_MRP_MEC::ShowOrdemCompra() { mostrar(Acao::AC_MRP_MEC_OrdemCompra); }
void TPri_MRP_MEC::HiddenOproducao() { HiddenLista(QLatin1String(Acao::AC_MPR_MEC_Oproducao)); }
void TPri_MRP_MEC::HiddenListaProducao() { HiddenLista(QLatin1String(Acao::AC_MRP_MEC_ListaOProducao)); }
void TPri_MRP_MEC::HiddenLista_OCompra() { HiddenLista(QLatin1String(Acao::AC_MRP_MEC_OCompra)); }
void TPri_MRP_MEC::HiddenOrdemCompra() { HiddenLista(QLatin1String(Acao::AC_MRP_MEC_OrdemCompra)); }

QWidget* TPri_MRP_MEC::telaAtual() const
{
    for (const QPointer<QWidget>& w : listas_)
        if (w && !w->isHidden())
            return w.data();
    return nullptr;
}
