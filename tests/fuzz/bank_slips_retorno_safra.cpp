// Fuzz target: the Banco Safra CNAB 400 return reader on random bytes, and on a valid Safra
// return with the input spliced into one of its lines. Bad input must end in EVorqBoleto with a
// message, never in a crash, a hang or any other exception.
#include "fuzz_retorno_cnab.h"

namespace {

using fuzz_cnab::Linha;

const QByteArray& Modelo400()
{
    static const QByteArray m =
        fuzz_cnab::Inteiro(Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "00000123456789"}, {47, "ZELMORA"}, {77, "422BANCO SAFRA"},
                    {95, "250325"}, {392, "012000001"}}) +
        Linha(400, {{1, "10211222333000181123451234567890"}, {63, "000000012"}, {102, "000013103240325ctrl-1"},
                    {147, "2003250000000015075"}, {174, "010000000000000000000000000000000000000000000000000000000038"},
                    {228, "0000000000000000000000000000000000000001492500000000000000000000000000000000000000"},
                    {296, "260325"}, {395, "000002"}}) +
        Linha(400, {{1, "9"}, {395, "000003"}}));
    return m;
}

void Ler(const QByteArray& dados, bool leCedente)
{
    fuzz_cnab::Ler(dados, [&](vorq::TVorqBoleto& boleto) {
        boleto.Banco().setTipoCobranca(vorq::cobBancoSafra);
        boleto.Cedente().setTipoInscricao(vorq::pJuridica);
        boleto.Cedente().setCNPJCPF(QStringLiteral("11222333000181"));
        boleto.Cedente().CodigoCedente = QStringLiteral("123456789");
        boleto.Cedente().setAgencia(QStringLiteral("1234"));
        boleto.Cedente().setConta(QStringLiteral("12345678"));
        boleto.LeCedenteRetorno = leCedente;
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz_cnab::Testar(data, size, Ler, Modelo400(), 400);
}
