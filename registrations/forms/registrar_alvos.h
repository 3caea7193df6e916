#pragma once
// Registers, under their ribbon action names, the screens of the registrations area and of the
// older registration forms, so the main window can open them.
void RegistrarAlvosCadastros();
