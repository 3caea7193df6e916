#pragma once
// Structure check of an outside XML document before the text-scanning readers take it: those
// readers find tags by text and would read a truncated file as an empty one.
#include <QString>

namespace vorq {

// Raises EVorqDFeException when Texto is not one complete, well-formed document (root closed)
// or carries a DOCTYPE. Parsed without network, DTD loading or entity expansion.
void ExigirDocumentoXmlCompleto(const QString& Texto);

} // namespace vorq
