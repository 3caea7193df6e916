#include "bank_slips/banks/bancos.h"

#include "bank_slips/banks/banco_brasil/vorq_banco_brasil.h"
#include "bank_slips/banks/bradesco/vorq_banco_bradesco.h"
#include "bank_slips/banks/cecred/vorq_banco_cecred.h"
#include "bank_slips/banks/sicoob/vorq_banco_sicoob.h"

namespace vorq {

std::unique_ptr<TVorqBancoClass> CriarBancoClass(TVorqTipoCobranca Tipo, TVorqBanco* AOwner)
{
    switch (Tipo) {
    case cobBancoDoBrasil:
        return std::make_unique<TVorqBancoBrasil>(AOwner);
    case cobBradesco:
        return std::make_unique<TVorqBancoBradesco>(AOwner);
    case cobBancoob:
        return std::make_unique<TVorqBancoob>(AOwner);
    case cobBancoCECRED:
        return std::make_unique<TVorqBancoCecred>(AOwner);
    default:
        return std::make_unique<TVorqBancoClass>(AOwner);
    }
}

bool BancoDisponivel(TVorqTipoCobranca Tipo)
{
    return Tipo == cobBancoDoBrasil || Tipo == cobBradesco || Tipo == cobBancoob || Tipo == cobBancoCECRED;
}

} // namespace vorq
