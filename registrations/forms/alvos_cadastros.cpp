#include "registrations/forms/alvos_cadastros.h"

#include "app/mainwindow/alvos.h"
#include "registrations/forms/frm_catalogos.h"

#include <QWidget>

QStringList AcoesFrameCadastros()
{
    QStringList l;
    for (const Catalogo& c : Catalogos())
        l << c.acao;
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
}
