// Fuzz target: the return reader of Safra in the Bradesco format on random bytes, and on a valid
// return of that format with the input spliced into one of its lines. Bad input must end in
// EVorqBoleto with a message, never in a crash, a hang or any other exception.
#include "fuzz_retorno_cnab.h"

namespace {

using fuzz_cnab::Linha;

const QByteArray& Modelo400()
{
    static const QByteArray m =
        fuzz_cnab::Inteiro(Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "01234001234567"}, {47, "ZELMORA"}, {77, "422BANCO SAFRA"},
                    {95, "250325"}, {392, "005000001"}}) +
        Linha(400, {{1, "1021122233300018101234001234567"}, {38, "CTRL-1"}, {63, "000012345"}, {102, "000028903240325NF1234"},
                    {147, "2003250000000010000"}, {176, "00000000000000000000000000000000000000000000000000000000000000000"},
                    {241, "000000000000000000000000099500000000000000000000000000000025"}, {296, "260325"},
                    {395, "000002"}}) +
        Linha(400, {{1, "9"}, {395, "000003"}}));
    return m;
}

void Ler(const QByteArray& dados, bool leCedente)
{
    fuzz_cnab::Ler(dados, [&](vorq::TVorqBoleto& boleto) {
        boleto.Banco().setTipoCobranca(vorq::cobSafraBradesco);
        boleto.Cedente().setTipoInscricao(vorq::pJuridica);
        boleto.Cedente().setCNPJCPF(QStringLiteral("11222333000181"));
        boleto.Cedente().CodigoCedente = QStringLiteral("01234001234567");
        boleto.Cedente().setAgencia(QStringLiteral("1234"));
        boleto.Cedente().setConta(QStringLiteral("1234567"));
        boleto.LeCedenteRetorno = leCedente;
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz_cnab::Testar(data, size, Ler, Modelo400(), 400);
}
