/*
 * Ties action names to the registration screens. Frames come from the catalogue list plus the
 * cost-centre screen, and modal forms from one static table of name and opener pairs. The
 * functions that list the names and the one that registers them read the same sources, so a new
 * catalogue or table entry shows up in both. The cost-centre action is the exception: it is
 * written out in the frame list and in the registration, and the two must stay equal.
 */
#include "registrations/forms/alvos_cadastros.h"

#include "app/config/forms/frm_manutencao_padrao.h"
#include "app/config/forms/frm_sis_parametros.h"
#include "app/mainwindow/alvos.h"
#include "registrations/dm_categorias.h"
#include "registrations/forms/frm_base_monetaria.h"
#include "registrations/forms/frm_catalogos.h"
#include "registrations/forms/frm_centro_custo.h"
#include "registrations/forms/frm_tipos_es.h"

#include <QWidget>
#include <functional>
#include <memory>

namespace {
// Modal forms created for one use and released after it.
template <class F> Alvos::AbrirForm modal()
{
    return [](QWidget* janela) {
        auto f = std::make_unique<F>(janela);
        zel::ui::Exibir(f.get());
        // On true the unique_ptr destroys the form here. On false the form has to outlive this
        // call, so ownership is released and the form deletes itself when closed.
        if (!zel::ui::ExibirModal())
            f.release()->setAttribute(Qt::WA_DeleteOnClose);
    };
}

const QList<QPair<QString, Alvos::AbrirForm>>& forms()
{
    static const QList<QPair<QString, Alvos::AbrirForm>> l = {
        {QStringLiteral("AC_CAT_Parametros"),
         [](QWidget* janela) {
             auto f = std::make_unique<TFrm_Sis_Parametros>(DM_Categorias().CDS_Parametros, janela);
             f->tratarErro = MostrarFalhaGravacao;
             zel::ui::Exibir(f.get());
             if (!zel::ui::ExibirModal())
                 f.release()->setAttribute(Qt::WA_DeleteOnClose);
         }},
        {QStringLiteral("AC_Caixa_BaseMonetaria"), modal<Tfficadbas_man>()},
        {QStringLiteral("AC_Caixa_ValBaseMonetaria"), modal<Tffivalbas_man>()},
        {QStringLiteral("AC_Estoque_Tiposaida"), modal<Tfestipsai_man>()},
        {QStringLiteral("ACM_Tipo_PDV"), modal<Tfutmanpad_man>()},
    };
    return l;
}
} // namespace

QStringList AcoesFrameCadastros()
{
    QStringList l;
    for (const Catalogo& c : Catalogos())
        l << c.acao;
    l << QStringLiteral("AC_Cat_Fin_CentroCusto");
    return l;
}

QStringList AcoesFormCadastros()
{
    QStringList l;
    for (const auto& f : forms())
        l << f.first;
    return l;
}

void RegistrarTelasCadastros()
{
    for (const Catalogo& c : Catalogos()) {
        const QString acao = c.acao;
        // Only the action name is captured; the catalogue is looked up when the frame is built.
        // The lookup cannot give null, because the name was taken from the same static list.
        Alvos::registrarFrame(acao, [acao](QWidget* painel) -> QWidget* {
            return CriarListaCatalogo(*CatalogoPorAcao(acao), painel);
        });
    }
    Alvos::registrarFrame(QStringLiteral("AC_Cat_Fin_CentroCusto"),
                          [](QWidget* painel) -> QWidget* { return new TFrm_Categorias_Centro_Custo(painel); });
    for (const auto& f : forms())
        Alvos::registrarForm(f.first, f.second);
}
