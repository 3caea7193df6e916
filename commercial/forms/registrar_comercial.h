#pragma once
// Registers the commercial area's table: its ribbon actions (names in commercial/acoes_comercial.h),
// their flags and the screens they open (order list, catalogues, quotes, sales parameters,
// packing list, the older forms).
void RegistrarComercial();
