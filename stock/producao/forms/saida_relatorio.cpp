/*
 * Keeps one replaceable target for production prints. By default a document opens in an
 * application-modal preview window, which deletes itself when closed.
 */
#include "stock/producao/forms/saida_relatorio.h"

#include "app/forms/frm_vizu_imp.h"

namespace producao {

Saida& SaidaRelatorio()
{
    static Saida f = [](QWidget* dono, const zel::report::Documento& doc, const QString& titulo) {
        auto* w = new Tfrm_vizu_imp(dono, doc, titulo);
        w->nome_default = titulo;
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->setWindowModality(Qt::ApplicationModal);
        w->show();
    };
    return f;
}

} // namespace producao
