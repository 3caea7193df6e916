// Fuzz target: the Banco do Nordeste CNAB 400 return reader on random bytes, and on a valid
// return of that bank (rejection flags included) with the input spliced into one of its lines.
// Bad input must end in EVorqBoleto with a message, never in a crash, a hang or any other
// exception.
#include "fuzz_retorno_cnab.h"

namespace {

using fuzz_cnab::Linha;

const QByteArray& Modelo400()
{
    static const QByteArray m =
        fuzz_cnab::Inteiro(Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "12340000987654"}, {47, "ZELMORA"}, {77, "004B. DO NORDESTE"},
                    {95, "250325"}, {109, "00031"}, {120, "260325"}, {395, "000001"}}) +
        Linha(400, {{1, "10211222333000181"}, {38, "CTRL-1"}, {63, "0000123"}, {108, "406240325NF1234"},
                    {147, "1004250000000015075"}, {176, "00000000000000000000000000000000000000000000000000000000000000000"},
                    {241, "000000000000000000000001507500000000000001"}, {280, "100000000000000026032510000"},
                    {395, "000002"}}) +
        Linha(400, {{1, "10211222333000181"}, {63, "0000124"}, {108, "403240325NF1235"},
                    {147, "0000000000000015075"}, {176, "00000000000000000000000000000000000000000000000000000000000000000"},
                    {241, "000000000000000000000000000000000000000000"}, {280, "1               1"}, {356, "1"},
                    {395, "000003"}}) +
        Linha(400, {{1, "9"}, {395, "000004"}}));
    return m;
}

void Ler(const QByteArray& dados, bool leCedente)
{
    fuzz_cnab::Ler(dados, [&](vorq::TVorqBoleto& boleto) {
        boleto.Banco().setTipoCobranca(vorq::cobBancoDoNordeste);
        boleto.Cedente().setTipoInscricao(vorq::pJuridica);
        boleto.Cedente().setCNPJCPF(QStringLiteral("11222333000181"));
        boleto.Cedente().setAgencia(QStringLiteral("1234"));
        boleto.Cedente().setConta(QStringLiteral("98765"));
        boleto.LeCedenteRetorno = leCedente;
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz_cnab::Testar(data, size, Ler, Modelo400(), 400);
}
