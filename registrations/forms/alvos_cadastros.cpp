#include "registrations/forms/alvos_cadastros.h"

#include "app/mainwindow/alvos.h"
#include "registrations/forms/frm_catalogos.h"
#include "registrations/forms/frm_centro_custo.h"

#include <QWidget>

QStringList AcoesFrameCadastros()
{
    QStringList l;
    for (const Catalogo& c : Catalogos())
        l << c.acao;
    l << QStringLiteral("AC_Cat_Fin_CentroCusto");
    return l;
}

QStringList AcoesFormCadastros() { return {}; }

void RegistrarTelasCadastros()
{
    for (const Catalogo& c : Catalogos()) {
        const QString acao = c.acao;
        Alvos::registrarFrame(acao, [acao](QWidget* painel) -> QWidget* {
            return CriarListaCatalogo(*CatalogoPorAcao(acao), painel);
        });
    }
    Alvos::registrarFrame(QStringLiteral("AC_Cat_Fin_CentroCusto"),
                          [](QWidget* painel) -> QWidget* { return new TFrm_Categorias_Centro_Custo(painel); });
}
