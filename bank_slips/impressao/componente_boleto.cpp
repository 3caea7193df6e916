#include "bank_slips/impressao/componente_boleto.h"

namespace vorq {

namespace {

struct Componente {
    TVorqBoleto boleto;
    TVorqBoletoFCFortes impressora;
    Componente() { boleto.setVorqBoletoFC(&impressora); }
    ~Componente() { boleto.setVorqBoletoFC(nullptr); }
};

Componente& componente()
{
    static Componente c;
    return c;
}

} // namespace

TVorqBoleto& ComponenteBoleto()
{
    return componente().boleto;
}

TVorqBoletoFCFortes& ImpressoraBoleto()
{
    return componente().impressora;
}

} // namespace vorq
