#include "bank_slips/banks/bancos.h"

#include "bank_slips/banks/banco_brasil/vorq_banco_brasil.h"
#include "bank_slips/banks/bradesco/vorq_banco_bradesco.h"
#include "bank_slips/banks/bradesco_sicoob/vorq_banco_bradesco_sicoob.h"
#include "bank_slips/banks/hsbc/vorq_banco_hsbc.h"
#include "bank_slips/banks/santander/vorq_banco_santander.h"

namespace vorq {

std::unique_ptr<TVorqBancoClass> CriarBancoClass(TVorqTipoCobranca Tipo, TVorqBanco* AOwner)
{
    switch (Tipo) {
    case cobBancoDoBrasil:
        return std::make_unique<TVorqBancoBrasil>(AOwner);
    case cobBradesco:
        return std::make_unique<TVorqBancoBradesco>(AOwner);
    case cobSantander:
        return std::make_unique<TVorqBancoSantander>(AOwner);
    case cobHSBC:
        return std::make_unique<TVorqBancoHSBC>(AOwner);
    case cobBradescoSICOOB:
        return std::make_unique<TVorqBancoBradescoSICOOB>(AOwner);
    default:
        return std::make_unique<TVorqBancoClass>(AOwner);
    }
}

bool BancoDisponivel(TVorqTipoCobranca Tipo)
{
    return Tipo == cobBancoDoBrasil || Tipo == cobBradesco || Tipo == cobSantander || Tipo == cobHSBC ||
           Tipo == cobBradescoSICOOB;
}

} // namespace vorq
