#pragma once
// Puts the NF-e issuance console in place: the fiscal data module's status window and the note
// list's and voiding list's openers of the console.
void RegistrarConsoleNFe();
