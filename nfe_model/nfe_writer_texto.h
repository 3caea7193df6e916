#pragma once
// Literal names, ids and descriptions of the NF-e writer as views whose length is known when
// compiling: u"..."_sv. A plain u"..." turned into a QStringView is measured again at every
// call, and a QStringLiteral is a string to make and destroy at every call.
#include <QStringView>
#include <cstddef>

namespace nfe_escrita {
constexpr QStringView operator""_sv(const char16_t* texto, std::size_t tamanho)
{
    return QStringView(texto, qsizetype(tamanho));
}
} // namespace nfe_escrita
