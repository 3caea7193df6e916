#pragma once
#include <QStringList>

// Registers every screen of the registrations with Alvos (frames and modal forms).
void RegistrarTelasCadastros();
// The action names registered (tests check each one builds its screen).
QStringList AcoesFrameCadastros();
QStringList AcoesFormCadastros();
