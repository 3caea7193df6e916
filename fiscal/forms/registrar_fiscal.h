#pragma once
// Registers the fiscal area's screens on its ribbon actions (app/mainwindow/alvos.h), each under
// its permission flag: "Nota Fiscal" (the note list), "Tributação", "Tributação Cust. ICMS" and
// "CFOP Correspondência", "Inutilização" (list frames), "Parâmetros da NF" (the parameters dialog), and installs
// the note writes of the commercial order import.
void RegistrarFiscal();
