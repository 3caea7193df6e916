#pragma once
// Registers the commercial page's ribbon targets (order list, catalogues, quotes, sales
// parameters, packing list).
void RegistrarComercial();
