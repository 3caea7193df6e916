// Fuzz target: the Itaú return readers (CNAB 400 and 240) on random bytes, and on valid Itaú
// returns with the input spliced into one of their lines. Bad input must end in EVorqBoleto with a
// message, never in a crash, a hang or any other exception.
#include "fuzz_retorno_cnab.h"

namespace {

using fuzz_cnab::Linha;

// Header, a payment, a rejected entry with reasons and a payer's claim, trailer.
const QByteArray& Modelo400()
{
    // Fees 2.10, paid 151.25, interest 0.50; every other amount zero (positions 176-292).
    static const char* const valores = "00000000002100000000000000000000000000000000000000000000000000000000000000000000"
                                       "0000001512500000000000500000000000000";
    auto detalhe = [](const char* ocorrencia, const char* motivo302, const char* motivos, const char* seq) {
        return Linha(400, {{1, "10211222333000181005700123456"}, {38, "CTRL"}, {63, "12345678"}, {83, "109"},
                           {108, "I"}, {109, ocorrencia}, {111, "110425NF1234"}, {147, "1004250000000015075341"},
                           {174, "01"}, {176, valores}, {296, "120425"}, {302, motivo302}, {378, motivos},
                           {393, "AA"}, {395, seq}});
    };
    static const QByteArray m =
        fuzz_cnab::Inteiro(Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "005700123456"}, {47, "ZELMORA"}, {77, "341BANCO ITAU SA"},
                    {95, "120425"}, {109, "00321140425"}, {395, "000001"}}) +
        detalhe("06", "0000", "00000000", "000002") + detalhe("03", "0000", "00050007", "000003") +
        detalhe("25", "1339", "00000000", "000004") + Linha(400, {{1, "9201341"}, {395, "000005"}}));
    return m;
}

// File header, batch header, T and U of a payment, T of a rejection with reasons, trailers.
const QByteArray& Modelo240()
{
    static const QByteArray m =
        fuzz_cnab::Inteiro(Linha(240, {{1, "34100000"}, {18, "211222333000181"}, {53, "00057 0000000123456 ZELMORA"},
                    {143, "212042025103000000007040"}}) +
        Linha(240, {{1, "34100011T01  030 2"}}) +
        Linha(240, {{1, "3410001300001T 06"}, {38, "10912345678"}, {59, "NF1234"}, {74, "10042025000000000015075341"},
                    {199, "000000000000210"}}) +
        Linha(240, {{1, "3410001300002U 06"}, {18, "000000000000050000000000000000000000000000000000000000000000"},
                    {78, "000000000015125"}, {93, "000000000000000000000000000000000000000000000"},
                    {138, "1104202512042025"}}) +
        Linha(240, {{1, "3410001300003T 03"}, {38, "10900000077"}, {59, "NF99"}, {74, "00000000000000000015075341"},
                    {199, "000000000000000"}, {214, "00A1  14"}}) +
        Linha(240, {{1, "34100015"}, {18, "000005"}}) + Linha(240, {{1, "34199999"}, {18, "000001000007"}}));
    return m;
}

void Ler(const QByteArray& dados, bool leCedente)
{
    fuzz_cnab::Ler(dados, [&](vorq::TVorqBoleto& boleto) {
        boleto.Banco().setTipoCobranca(vorq::cobItau);
        boleto.Cedente().setCNPJCPF(QStringLiteral("11222333000181"));
        boleto.Cedente().setAgencia(QStringLiteral("0057"));
        boleto.Cedente().setConta(QStringLiteral("12345"));
        boleto.LeCedenteRetorno = leCedente;
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz_cnab::Testar(data, size, Ler, Modelo400(), Modelo240());
}
