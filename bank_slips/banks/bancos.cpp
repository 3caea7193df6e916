#include "bank_slips/banks/bancos.h"

#include "bank_slips/banks/banco_brasil/vorq_banco_brasil.h"
#include "bank_slips/banks/banco_brasil_sicoob/vorq_banco_brasil_sicoob.h"
#include "bank_slips/banks/bic/vorq_banco_bic.h"
#include "bank_slips/banks/bradesco/vorq_banco_bradesco.h"
#include "bank_slips/banks/brb/vorq_banco_brb.h"
#include "bank_slips/banks/caixa_sicob/vorq_banco_caixa_sicob.h"

namespace vorq {

std::unique_ptr<TVorqBancoClass> CriarBancoClass(TVorqTipoCobranca Tipo, TVorqBanco* AOwner)
{
    switch (Tipo) {
    case cobBancoDoBrasil:
        return std::make_unique<TVorqBancoBrasil>(AOwner);
    case cobBradesco:
        return std::make_unique<TVorqBancoBradesco>(AOwner);
    case cobBRB:
        return std::make_unique<TVorqBancoBRB>(AOwner);
    case cobBancoDoBrasilSICOOB:
        return std::make_unique<TVorqBancoBrasilSICOOB>(AOwner);
    case cobBicBanco:
        return std::make_unique<TVorqBancoBic>(AOwner);
    case cobCaixaSicob:
        return std::make_unique<TVorqCaixaEconomicaSICOB>(AOwner);
    default:
        return std::make_unique<TVorqBancoClass>(AOwner);
    }
}

bool BancoDisponivel(TVorqTipoCobranca Tipo)
{
    return Tipo == cobBancoDoBrasil || Tipo == cobBradesco || Tipo == cobBRB || Tipo == cobBancoDoBrasilSICOOB ||
           Tipo == cobBicBanco || Tipo == cobCaixaSicob;
}

} // namespace vorq
