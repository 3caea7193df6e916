#pragma once
// Sets the planning controller's factories of the goals-side screens (goals, physical goals,
// budget stock movement, consolidated and projected views, product cost sheet).
void RegistrarTelasMetas();
