#include "fiscal/escrita_nf.h"

#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"

namespace zel::fiscal {

void EscreverNF(bool Transacao, const QString& Motivo, const std::function<void()>& Corpo)
{
    auto& c = zel::db::Connection::shared();
    if (!Transacao) {
        try {
            Corpo();
        } catch (const zel::ui::SilentAbort&) {
            throw;
        } catch (const std::exception& e) {
            if (zel::db::ehRepetidoPelaUnidade(c, e))
                throw;
            throw zel::db::DbError(Motivo + QString::fromUtf8(e.what()));
        }
        return;
    }
    try {
        zel::db::runUnit(c, Corpo);
    } catch (const zel::ui::SilentAbort&) {
        throw;
    } catch (const std::exception& e) {
        if (zel::db::ehRepetidoPelaUnidade(c, e))   // an outer unit runs it all again
            throw;
        zel::ui::Dialogs::instance().warning(Motivo + QString::fromUtf8(e.what()));
        throw zel::ui::SilentAbort();
    }
}

} // namespace zel::fiscal
