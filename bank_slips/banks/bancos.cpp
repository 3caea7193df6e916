#include "bank_slips/banks/bancos.h"

#include "bank_slips/banks/banco_amazonia/vorq_banco_amazonia.h"
#include "bank_slips/banks/banco_brasil/vorq_banco_brasil.h"
#include "bank_slips/banks/banco_brasil_sicoob/vorq_banco_brasil_sicoob.h"
#include "bank_slips/banks/banco_nordeste/vorq_banco_nordeste.h"
#include "bank_slips/banks/banestes/vorq_banco_banestes.h"
#include "bank_slips/banks/banrisul/vorq_banco_banrisul.h"
#include "bank_slips/banks/bic/vorq_banco_bic.h"
#include "bank_slips/banks/bradesco/vorq_banco_bradesco.h"
#include "bank_slips/banks/bradesco_sicoob/vorq_banco_bradesco_sicoob.h"
#include "bank_slips/banks/brb/vorq_banco_brb.h"
#include "bank_slips/banks/caixa/vorq_banco_caixa.h"
#include "bank_slips/banks/caixa_sicob/vorq_banco_caixa_sicob.h"
#include "bank_slips/banks/cecred/vorq_banco_cecred.h"
#include "bank_slips/banks/hsbc/vorq_banco_hsbc.h"
#include "bank_slips/banks/itau/vorq_banco_itau.h"
#include "bank_slips/banks/mercantil/vorq_banco_mercantil.h"
#include "bank_slips/banks/safra/vorq_banco_safra.h"
#include "bank_slips/banks/safra_bradesco/vorq_banco_safra_bradesco.h"
#include "bank_slips/banks/santander/vorq_banco_santander.h"
#include "bank_slips/banks/sicoob/vorq_banco_sicoob.h"
#include "bank_slips/banks/sicredi/vorq_banco_sicredi.h"

namespace vorq {

namespace {

// One row per bank with a layout of its own, in the order of TVorqTipoCobranca.
struct TLayoutBanco {
    TVorqTipoCobranca Tipo;
    std::unique_ptr<TVorqBancoClass> (*Cria)(TVorqBanco*);
};

template <class T>
std::unique_ptr<TVorqBancoClass> Criar(TVorqBanco* AOwner)
{
    return std::make_unique<T>(AOwner);
}

const TLayoutBanco Layouts[] = {
    {cobBancoDoBrasil, Criar<TVorqBancoBrasil>},
    {cobSantander, Criar<TVorqBancoSantander>},
    {cobCaixaEconomica, Criar<TVorqCaixaEconomica>},
    {cobCaixaSicob, Criar<TVorqCaixaEconomicaSICOB>},
    {cobBradesco, Criar<TVorqBancoBradesco>},
    {cobItau, Criar<TVorqBancoItau>},
    {cobBancoMercantil, Criar<TVorqBancoMercantil>},
    {cobSicred, Criar<TVorqBancoSicredi>},
    {cobBancoob, Criar<TVorqBancoob>},
    {cobBanrisul, Criar<TVorqBanrisul>},
    {cobBanestes, Criar<TVorqBancoBanestes>},
    {cobHSBC, Criar<TVorqBancoHSBC>},
    {cobBancoDoNordeste, Criar<TVorqBancoNordeste>},
    {cobBRB, Criar<TVorqBancoBRB>},
    {cobBicBanco, Criar<TVorqBancoBic>},
    {cobBradescoSICOOB, Criar<TVorqBancoBradescoSICOOB>},
    {cobBancoSafra, Criar<TVorqBancoSafra>},
    {cobSafraBradesco, Criar<TVorqBancoSafraBradesco>},
    {cobBancoCECRED, Criar<TVorqBancoCecred>},
    {cobBancoDaAmazonia, Criar<TVorqBancoAmazonia>},
    {cobBancoDoBrasilSICOOB, Criar<TVorqBancoBrasilSICOOB>},
};

} // namespace

std::unique_ptr<TVorqBancoClass> CriarBancoClass(TVorqTipoCobranca Tipo, TVorqBanco* AOwner)
{
    for (const TLayoutBanco& l : Layouts)
        if (l.Tipo == Tipo)
            return l.Cria(AOwner);
    return std::make_unique<TVorqBancoClass>(AOwner);
}

bool BancoDisponivel(TVorqTipoCobranca Tipo)
{
    for (const TLayoutBanco& l : Layouts)
        if (l.Tipo == Tipo)
            return true;
    return false;
}

} // namespace vorq
