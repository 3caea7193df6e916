#pragma once
// The older notes' screens reached from the ribbon: the registrations of the older tax model.
void RegistrarNotasAntigas();
