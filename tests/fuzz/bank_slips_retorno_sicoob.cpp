// Fuzz target: the SICOOB return readers (CNAB 400 and 240) on random bytes, and on valid SICOOB
// returns with the input spliced into one of their lines. Bad input must end in EVorqBoleto with
// a message, never in a crash, a hang or any other exception.
#include "fuzz_retorno_cnab.h"

namespace {

using fuzz_cnab::Linha;

const QByteArray& Modelo400()
{
    static const QByteArray m =
        fuzz_cnab::Inteiro(Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "30692000012345"}, {47, "ZELMORA"}, {77, "756BANCOOBCED"},
                    {95, "1104250000037"}, {395, "000001"}}) +
        Linha(400, {{1, "10211222333000181306920001234566"}, {38, "CTRL-1234"}, {63, "000000000011"}, {86, "001"},
                    {109, "06090425NF1234"}, {147, "1004250000000015075"}, {176, "1104250000210"},
                    {189, "0000000000000"}, {215, "0000000000000000000000000000000000000000000000000000"},
                    {254, "000000001523000000000001550000000000000"}, {395, "000002"}}) +
        Linha(400, {{1, "9"}, {395, "000003"}}));
    return m;
}

const QByteArray& Modelo240()
{
    static const QByteArray m =
        fuzz_cnab::Inteiro(Linha(240, {{1, "75600000"}, {18, "211222333000181"}, {53, "0306920000000123456 ZELMORA"},
                    {143, "211042025120000000058"}}) +
        Linha(240, {{1, "75600011T01  045 2011222333000181"}, {200, "11042025"}}) +
        Linha(240, {{1, "7560001300001T 06"}, {38, "000000001010"}, {58, "1NF1234"}, {74, "10042025000000000015075756"},
                    {106, "CTRL-1234"}, {199, "0000000000002100005"}}) +
        Linha(240, {{1, "7560001300002U 06000000000000155"}, {33, "000000000000000000000000000000000000000000000"},
                    {78, "000000000000000000000000015230000000000000000000000000000000"},
                    {138, "0904202511042025"}}) +
        Linha(240, {{1, "7560001300003W 03"}, {29, "45"}}) + Linha(240, {{1, "75600015"}}) + Linha(240, {{1, "75699999"}}));
    return m;
}

void Ler(const QByteArray& dados, bool leCedente)
{
    fuzz_cnab::Ler(dados, [&](vorq::TVorqBoleto& boleto) {
        boleto.Banco().setTipoCobranca(vorq::cobBancoob);
        vorq::TVorqCedente& c = boleto.Cedente();
        c.CodigoCedente = QStringLiteral("12345");
        c.setAgencia(QStringLiteral("3069"));
        c.setConta(QStringLiteral("12345"));
        c.ContaDigito = QStringLiteral("6");
        c.setCNPJCPF(QStringLiteral("11222333000181"));
        boleto.LeCedenteRetorno = leCedente;
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz_cnab::Testar(data, size, Ler, Modelo400(), Modelo240());
}
