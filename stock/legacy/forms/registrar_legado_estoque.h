#pragma once
// Registers the older purchasing and stock forms with their ribbon actions: "Implatação de Saldo"
// and "Produtos por Forncedor".
void RegistrarLegadoEstoque();
