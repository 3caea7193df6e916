#pragma once
// Company databases reused between test processes. Creating a company database from db/schema
// and db/routines costs the server far more than a whole test usually does, so each schema (by
// the hash of its scripts) gets a template database made once, and a pool of working copies:
// a test takes a free copy (a server lock held by its own connection marks it taken until the
// process ends), and the copy is brought back to the template's state before the test gets it:
// the tables whose rows or counters differ are emptied and refilled from the template; a copy
// whose structure changed (tables, columns, routines, triggers, views) is made again from the
// scripts. Every test still starts from a clean company database on the real server.
#include <QString>

namespace zeltest::pool {

// False where copies must not be kept (ZELMORA_TEST_DB_POOL=0, or the cluster suite, whose
// servers replicate every statement to the other node).
bool enabled();

// A clean company database of the kind asked, taken for this process until release().
QString acquire(bool withDemo);
// True when the name is a copy of the pool (taken by this process); the copy is freed for the
// next test, which resets it.
bool release(const QString& name);

} // namespace zeltest::pool
