#pragma once
// Registers the SPED area's table (app/mainwindow/alvos.h): "SPED Fiscal" (ShowSPED, flag
// F_NF_TRIBUTACAO_NF) opens the EFD generation window modally; "Apuração SPED"
// (ShowApuracaoSPEDFiscal, same flag) opens the tax assessment screen.
void RegistrarSped();
