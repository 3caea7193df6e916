#include "bank_slips/banks/bancos.h"

#include "bank_slips/banks/banco_amazonia/vorq_banco_amazonia.h"
#include "bank_slips/banks/banco_brasil/vorq_banco_brasil.h"
#include "bank_slips/banks/banestes/vorq_banco_banestes.h"
#include "bank_slips/banks/bradesco/vorq_banco_bradesco.h"
#include "bank_slips/banks/mercantil/vorq_banco_mercantil.h"

namespace vorq {

std::unique_ptr<TVorqBancoClass> CriarBancoClass(TVorqTipoCobranca Tipo, TVorqBanco* AOwner)
{
    switch (Tipo) {
    case cobBancoDoBrasil:
        return std::make_unique<TVorqBancoBrasil>(AOwner);
    case cobBradesco:
        return std::make_unique<TVorqBancoBradesco>(AOwner);
    case cobBancoDaAmazonia:
        return std::make_unique<TVorqBancoAmazonia>(AOwner);
    case cobBancoMercantil:
        return std::make_unique<TVorqBancoMercantil>(AOwner);
    case cobBanestes:
        return std::make_unique<TVorqBancoBanestes>(AOwner);
    default:
        return std::make_unique<TVorqBancoClass>(AOwner);
    }
}

bool BancoDisponivel(TVorqTipoCobranca Tipo)
{
    return Tipo == cobBancoDoBrasil || Tipo == cobBradesco || Tipo == cobBancoDaAmazonia || Tipo == cobBancoMercantil ||
           Tipo == cobBanestes;
}

} // namespace vorq
