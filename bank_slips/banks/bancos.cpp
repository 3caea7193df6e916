#include "bank_slips/banks/bancos.h"

#include "bank_slips/banks/banco_brasil/vorq_banco_brasil.h"
#include "bank_slips/banks/bradesco/vorq_banco_bradesco.h"
#include "bank_slips/banks/itau/vorq_banco_itau.h"

namespace vorq {

std::unique_ptr<TVorqBancoClass> CriarBancoClass(TVorqTipoCobranca Tipo, TVorqBanco* AOwner)
{
    switch (Tipo) {
    case cobBancoDoBrasil:
        return std::make_unique<TVorqBancoBrasil>(AOwner);
    case cobBradesco:
        return std::make_unique<TVorqBancoBradesco>(AOwner);
    case cobItau:
        return std::make_unique<TVorqBancoItau>(AOwner);
    default:
        return std::make_unique<TVorqBancoClass>(AOwner);
    }
}

bool BancoDisponivel(TVorqTipoCobranca Tipo)
{
    return Tipo == cobBancoDoBrasil || Tipo == cobBradesco || Tipo == cobItau;
}

} // namespace vorq
