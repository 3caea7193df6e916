#pragma once
// Registers what the party ribbon actions open (customers, suppliers, sellers, carriers and the
// company form) and hands the party picker to the company form.
void RegistrarAlvosParticipantes();
