// Fuzz target: the Banrisul return readers on random bytes, and on valid Banrisul CNAB 400 and
// 240 returns with the input spliced into one of their lines. Bad input must end in EVorqBoleto
// with a message, never in a crash, a hang or any other exception.
#include "fuzz_retorno_cnab.h"

namespace {

using fuzz_cnab::Linha;

const QByteArray& Modelo400()
{
    static const QByteArray m =
        fuzz_cnab::Inteiro(Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "1234123456789"}, {47, "ZELMORA"}, {77, "041BANRISUL"},
                    {95, "250325"}, {386, "000000015000001"}}) +
        Linha(400, {{1, "1"}, {18, "1234123456789"}, {63, "00000001"}, {108, "103240325NF1001"},
                    {147, "2003250000000015075041"}, {176, "00000000001500000000000000"},
                    {228, "0000000000000000000000000000000000000001485000000000000000000000000000000000000000"},
                    {296, "260325"}, {383, "0801XYAA  "}, {395, "000002"}}) +
        Linha(400, {{1, "9"}, {395, "000003"}}));
    return m;
}

const QByteArray& Modelo240()
{
    static const QByteArray m =
        fuzz_cnab::Inteiro(Linha(240, {{1, "04100000"}, {18, "211222333000181"}, {73, "ZELMORA"}, {143, "225032025120000000042"}}) +
        Linha(240, {{1, "04100011T01  040 211222333000181"}, {34, "0000001234567"}, {54, "012345000000098765 "},
                    {200, "26032025"}}) +
        Linha(240, {{1, "0410001300001T 03"}, {38, "00000001"}, {58, "1NF1001"}, {74, "20032025000000000015075"},
                    {133, "2011444777000161PADARIA"}, {199, "0000000000002500163"}}) +
        Linha(240, {{1, "0410001300002U 03"}, {18, "000000000000125"}, {33, "000000000000000000000000000000000000000000000"},
                    {78, "000000000014950000000000014850000000000000000000000000000000"}, {138, "2403202526032025"}}) +
        Linha(240, {{1, "04100015"}}) + Linha(240, {{1, "04199999"}}));
    return m;
}

void Ler(const QByteArray& dados, bool leCedente)
{
    fuzz_cnab::Ler(dados, [&](vorq::TVorqBoleto& boleto) {
        boleto.Banco().setTipoCobranca(vorq::cobBanrisul);
        boleto.Cedente().setTipoInscricao(vorq::pJuridica);
        boleto.Cedente().setCNPJCPF(QStringLiteral("11222333000181"));
        boleto.Cedente().CodigoCedente = QStringLiteral("123456789");
        boleto.Cedente().setAgencia(QStringLiteral("1234"));
        boleto.Cedente().setConta(QStringLiteral("98765"));
        boleto.LeCedenteRetorno = leCedente;
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz_cnab::Testar(data, size, Ler, Modelo400(), Modelo240());
}
