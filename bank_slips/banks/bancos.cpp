#include "bank_slips/banks/bancos.h"

#include "bank_slips/banks/banco_brasil/vorq_banco_brasil.h"
#include "bank_slips/banks/bradesco/vorq_banco_bradesco.h"
#include "bank_slips/banks/banrisul/vorq_banco_banrisul.h"
#include "bank_slips/banks/safra/vorq_banco_safra.h"
#include "bank_slips/banks/safra_bradesco/vorq_banco_safra_bradesco.h"
#include "bank_slips/banks/banco_nordeste/vorq_banco_nordeste.h"

namespace vorq {

std::unique_ptr<TVorqBancoClass> CriarBancoClass(TVorqTipoCobranca Tipo, TVorqBanco* AOwner)
{
    switch (Tipo) {
    case cobBancoDoBrasil:
        return std::make_unique<TVorqBancoBrasil>(AOwner);
    case cobBradesco:
        return std::make_unique<TVorqBancoBradesco>(AOwner);
    case cobBanrisul:
        return std::make_unique<TVorqBanrisul>(AOwner);
    case cobBancoSafra:
        return std::make_unique<TVorqBancoSafra>(AOwner);
    case cobSafraBradesco:
        return std::make_unique<TVorqBancoSafraBradesco>(AOwner);
    case cobBancoDoNordeste:
        return std::make_unique<TVorqBancoNordeste>(AOwner);
    default:
        return std::make_unique<TVorqBancoClass>(AOwner);
    }
}

bool BancoDisponivel(TVorqTipoCobranca Tipo)
{
    return Tipo == cobBancoDoBrasil || Tipo == cobBradesco || Tipo == cobBanrisul || Tipo == cobBancoSafra ||
           Tipo == cobSafraBradesco || Tipo == cobBancoDoNordeste;
}

} // namespace vorq
