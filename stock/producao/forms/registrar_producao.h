#pragma once
// Registers the production module's screens for the ribbon page "Produção" and its prints.
void RegistrarProducao();
