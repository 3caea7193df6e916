#pragma once
// Sets the planning controller's factories of the goals-side screens (goals, physical goals, goals
// per product or seller, budget stock movement, consolidated and projected views, cost sheet).
void RegistrarTelasMetas();
