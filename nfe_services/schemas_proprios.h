#pragma once
// The NF-e schemas the program carries (nfe_services/schemas/): a structure check of the note and
// of the event batch, used only when the configured schema folder holds none of the published files.
#include <QString>

namespace vorq {

struct SchemaProprio {
    const char* nome;    // file name, as the published set names its files ("nfe_v4.00.xsd")
    const char* texto;
};

// Every schema the program carries, ending with {nullptr, nullptr}.
const SchemaProprio* SchemasProprios();

// A private folder, written once per process, that holds them (with a final "/"); empty when it
// could not be written.
QString PastaSchemasProprios();

} // namespace vorq
