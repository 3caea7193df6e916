#pragma once
// The older notes' screens reached from the ribbon: the registrations of the older tax model
// and the tax-transparency rates import.
void RegistrarNotasAntigas();
