#pragma once
// Registers the fiscal area's screens on its ribbon actions (app/mainwindow/alvos.h): "Nota
// Fiscal" (ShowNF, flag F_NF_NOTA_FISCAL) opens the note list.
void RegistrarFiscal();
