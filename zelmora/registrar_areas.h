#pragma once
// The composition root's registration: each area's table of ribbon actions and screens, in the
// order of the areas (one call per area that exists).
void RegistrarAreas();
