#include "bank_slips/banks/bancos.h"

#include "bank_slips/banks/banco_brasil/vorq_banco_brasil.h"
#include "bank_slips/banks/bradesco/vorq_banco_bradesco.h"
#include "bank_slips/banks/caixa/vorq_banco_caixa.h"

namespace vorq {

std::unique_ptr<TVorqBancoClass> CriarBancoClass(TVorqTipoCobranca Tipo, TVorqBanco* AOwner)
{
    switch (Tipo) {
    case cobBancoDoBrasil:
        return std::make_unique<TVorqBancoBrasil>(AOwner);
    case cobBradesco:
        return std::make_unique<TVorqBancoBradesco>(AOwner);
    case cobCaixaEconomica:
        return std::make_unique<TVorqCaixaEconomica>(AOwner);
    default:
        return std::make_unique<TVorqBancoClass>(AOwner);
    }
}

bool BancoDisponivel(TVorqTipoCobranca Tipo)
{
    return Tipo == cobBancoDoBrasil || Tipo == cobBradesco || Tipo == cobCaixaEconomica;
}

} // namespace vorq
