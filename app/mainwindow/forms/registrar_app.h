#pragma once
// Registers this subsystem's own ribbon actions (the users list, backup, database settings, the
// maintenance routines, the update runner and the handlers that do nothing).
void RegistrarApp();
