#pragma once
// A unit of work whose outcome is known even when the link to the server goes while its COMMIT is
// on the way: the server may have stored the unit without the answer ever arriving, and saving it
// again would apply it twice. The unit writes a mark of its own (a random id in UNIDADE_MARCA);
// after a lost link a new session looks for the mark.
#include "platform/db/connection.h"

#include <functional>

namespace zel::db {

// The link was lost and a new session could not tell whether the unit was stored.
class DesfechoIncerto : public DbError {
public:
    explicit DesfechoIncerto(const QString& text) : DbError(text) {}
};

enum class DesfechoUnidade {
    Gravada,            // committed and answered
    GravadaAposQueda,   // the answer was lost with the link, but the mark shows it was stored
};

// Runs body as one unit of work (runUnit, retried alike) that also writes its mark. A failure
// other than a lost link is passed on as it came. On a lost link (at any statement or at COMMIT)
// a new session waits for whatever the old one still held on the mark and looks for it: found,
// the unit was stored (GravadaAposQueda); not found, nothing of it was stored and the loss is
// passed on, saying so; no new session: DesfechoIncerto. Must be the outermost unit.
DesfechoUnidade runUnitConfirmada(Connection& c, const std::function<void()>& body);

} // namespace zel::db
