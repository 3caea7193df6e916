#pragma once
// Registers this subsystem's own ribbon actions (the users list, backup, database settings, the
// maintenance routines, the update runner) and declares those of the areas still to come.
void RegistrarApp();
