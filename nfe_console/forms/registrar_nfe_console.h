#pragma once
// Registers the NF-e console area's table ("XML", the inbound-document tool) and installs the
// console that the note and voiding lists open.
void RegistrarNFeConsole();
