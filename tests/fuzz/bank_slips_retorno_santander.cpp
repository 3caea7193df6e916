// Fuzz target: the Santander return readers on random bytes, and on valid Santander CNAB 400 and
// 240 returns with the input spliced into one of their lines. Bad input must end in EVorqBoleto
// with a message, never in a crash, a hang or any other exception.
#include "fuzz_retorno_cnab.h"

namespace {

using fuzz_cnab::Linha;

const QByteArray& Modelo400()
{
    static const QByteArray m =
        fuzz_cnab::Inteiro(Linha(400, {{1, "02RETORNO01COBRANCA"}, {47, "ZELMORA"}, {77, "033SANTANDER"}, {95, "250325"}, {395, "000001"}}) +
        Linha(400, {{1, "10211222333000181"}, {18, "12340130045"}, {38, "CTRL"}, {63, "00000019"}, {108, "506240325NF1"},
                    {135, "01001013   "}, {147, "1004250000000015075"}, {174, "01"},
                    {176, "000000000025000000000000400000000000030"},
                    {215, "0000000000000000000000000000000000000000000000000000000000000000000000000000120000000000000"},
                    {294, "N 260325PADARIA"}, {384, "67"}, {395, "000002"}}) +
        Linha(400, {{1, "9201033"}, {395, "000003"}}));
    return m;
}

const QByteArray& Modelo240()
{
    static const QByteArray m =
        fuzz_cnab::Inteiro(Linha(240, {{1, "03300000"}, {17, "2011222333000181"}, {33, "12345001300456"}, {47, "7"}, {53, "001234567"},
                    {73, "ZELMORA"}, {143, "225032025"}, {158, "000042"}}) +
        Linha(240, {{1, "03300011T01"}}) +
        Linha(240, {{1, "0330001300001T 03"}, {41, "0000000000019"}, {54, "5NF1"}, {70, "10042025000000000015075"},
                    {128, "2011444777000161PADARIA"}, {194, "0000000000002500113000000"}}) +
        Linha(240, {{1, "0330001300002U 06"}, {18, "000000000000030000000000000000000000000000000000000000000000"},
                    {78, "000000000016000000000000000000000000000000000000000000000000000"}, {138, "2403202526032025"}}) +
        Linha(240, {{1, "03300015"}}) + Linha(240, {{1, "03399999"}}));
    return m;
}

void Ler(const QByteArray& dados, bool leCedente)
{
    fuzz_cnab::Ler(dados, [&](vorq::TVorqBoleto& boleto) {
        boleto.Banco().setTipoCobranca(vorq::cobSantander);
        boleto.Cedente().setAgencia(QStringLiteral("1234"));
        boleto.Cedente().setConta(QStringLiteral("1300456"));
        boleto.Cedente().setCNPJCPF(QStringLiteral("11222333000181"));
        boleto.LeCedenteRetorno = leCedente;
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz_cnab::Testar(data, size, Ler, Modelo400(), Modelo240());
}
