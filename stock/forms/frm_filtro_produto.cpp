#include "stock/forms/frm_filtro_produto.h"

#include "platform/dialogs/dialogs.h"
#include "registrations/parties/forms/protegido.h"

#include <QLineEdit>

using estoque::seletor::TipoSeletor;

namespace {
QList<zel::ui::GridColumn> colunas()
{
    return {{QStringLiteral("codigo"), QStringLiteral("Codigo"), 100},
            {QStringLiteral("nome"), QStringLiteral("Nome"), 320},
            {QStringLiteral("codigo_barras"), QStringLiteral("Codigo de Barras"), 140}};
}
} // namespace

TFrm_Filtro_Produto::TFrm_Filtro_Produto(TipoSeletor tipo, const QString& caption, QWidget* parent)
    : TFrm_Filtro_Base(caption, colunas(), parent), tipo_(tipo)
{
}

TFiltro TFrm_Filtro_Produto::ShowForm(const QString& codigo) { return executar(&codigo); }
TFiltro TFrm_Filtro_Produto::ShowForm() { return executar(nullptr); }

TFiltro TFrm_Filtro_Produto::executar(const QString* codigo)
{
    CDS_Filtro->close();
    status = false;
    Edt_Pesquisa->clear();
    if (codigo)
        estoque::seletor::AbrirPorCodigo(*CDS_Filtro, tipo_, *codigo);
    exibir();
    const TFiltro r = estoque::seletor::Resultado(*CDS_Filtro, tipo_, codigo != nullptr, status);
    CDS_Filtro->close();
    return r;
}

void TFrm_Filtro_Produto::Btn_PesquisarClick()
{
    if (Edt_Pesquisa->text().isEmpty()) {
        zel::ui::Dialogs::instance().information(QStringLiteral("Digite um valor para pesquisar!"));
        return;
    }
    estoque::seletor::Pesquisar(*CDS_Filtro, tipo_, Edt_Pesquisa->text());
}

TFrm_Filtro_ProdutoPAMA::TFrm_Filtro_ProdutoPAMA(QWidget* parent)
    : TFrm_Filtro_Produto(TipoSeletor::Produto, QStringLiteral("Produto"), parent)
{
    setObjectName(QStringLiteral("Frm_Filtro_ProdutoPAMA"));
}
TFrm_Filtro_MP::TFrm_Filtro_MP(QWidget* parent)
    : TFrm_Filtro_Produto(TipoSeletor::MateriaPrima, QStringLiteral("Materia Prima"), parent)
{
    setObjectName(QStringLiteral("Frm_Filtro_MP"));
}
TFrm_Filtro_PA::TFrm_Filtro_PA(QWidget* parent)
    : TFrm_Filtro_Produto(TipoSeletor::ProdutoAcabado, QStringLiteral("Produto Acabado"), parent)
{
    setObjectName(QStringLiteral("Frm_Filtro_PA"));
}

TFrm_Filtro_ProdutoPAMA& Frm_Filtro_ProdutoPAMA()
{
    static auto* f = new TFrm_Filtro_ProdutoPAMA();
    return *f;
}
TFrm_Filtro_MP& Frm_Filtro_MP()
{
    static auto* f = new TFrm_Filtro_MP();
    return *f;
}
TFrm_Filtro_PA& Frm_Filtro_PA()
{
    static auto* f = new TFrm_Filtro_PA();
    return *f;
}

void InstalarSeletoresProduto()
{
    estoque::seletor::SeletorInstalado() = [](TipoSeletor tipo, bool comCodigo, const QString& codigo) {
        TFrm_Filtro_Produto* f = nullptr;
        switch (tipo) {
        case TipoSeletor::Produto: f = &Frm_Filtro_ProdutoPAMA(); break;
        case TipoSeletor::MateriaPrima: f = &Frm_Filtro_MP(); break;
        case TipoSeletor::ProdutoAcabado: f = &Frm_Filtro_PA(); break;
        }
        return comCodigo ? f->ShowForm(codigo) : f->ShowForm();
    };
}
