#pragma once
// The bank registry: which layout class a TipoCobranca creates (the bank ordinal of a bank
// number is TUtil::GetBanco, util_boleto.h). A new bank is one line in bancos.cpp (explicit, so
// the linker never drops a layout that only registers itself).
#include <QString>
#include <memory>

#include "bank_slips/vorq_banco_class.h"

namespace vorq {

// The layout of a TipoCobranca, owned by the caller (the facade). A value whose layout is not
// built yet, and cobNenhum, give the abstract layout ("Não definido").
std::unique_ptr<TVorqBancoClass> CriarBancoClass(TVorqTipoCobranca Tipo, TVorqBanco* AOwner);

// Whether a TipoCobranca has a layout of its own in this build.
bool BancoDisponivel(TVorqTipoCobranca Tipo);

} // namespace vorq
