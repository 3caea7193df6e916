#pragma once
// Registers the older-notes area's table: its ribbon actions (names in
// notes_legacy/acoes_notas_antigas.h), their flags and screens (the lists of the older tax model,
// the documents list, the tax-transparency rates import), and installs the editors the documents
// list opens.
void RegistrarNotasAntigas();
