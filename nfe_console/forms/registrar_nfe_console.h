#pragma once
// The NF-e console area's screens reached from the ribbon.
void RegistrarNFeConsole();
