// Fuzz target: the HSBC return readers on random bytes, and on valid HSBC CNAB 400 (registered
// and unregistered collection) and CNAB 240 returns with the input spliced into one of their
// lines. Bad input must end in EVorqBoleto with a message, never in a crash, a hang or any other
// exception.
#include "fuzz_retorno_cnab.h"

namespace {

using fuzz_cnab::Linha;

QByteArray Modelo400(const char* servico)
{
    return Linha(400, {{1, "02RETORNO01"}, {12, servico}, {28, "1234"}, {38, "123456"}, {47, "ZELMORA"}, {77, "399HSBC"},
                       {95, "250325"}, {109, "00001234567260325"}, {389, "00042000001"}}) +
           Linha(400, {{1, "10211222333000181"}, {38, "CTRL"}, {63, "0000009876543"}, {83, "270325"}, {108, "106240325NF1"},
                       {127, "00045001237"}, {147, "1004250000000015075"}, {176, "0000000000250"},
                       {228, "000000000010000000000000500000000001507500000000000300"}, {319, "0015000000"}, {395, "000002"}}) +
           Linha(400, {{1, "10211222333000181"}, {63, "0000009876543"}, {83, "000000"}, {108, "119240325NF2"},
                       {127, "00045001245"}, {147, "0000000000000015075"}, {176, "0000000000000"},
                       {228, "000000000000000000000000000000000000000000000000000000"}, {295, "A"}, {319, "0000000000"},
                       {395, "000003"}}) +
           Linha(400, {{1, "9201399"}, {395, "000004"}});
}

const QByteArray& Modelo240()
{
    static const QByteArray m =
        fuzz_cnab::Inteiro(Linha(240, {{1, "39900000"}, {53, "1234"}, {59, "12345       6ZELMORA"}, {143, "225032025"}, {158, "000042"}}) +
        Linha(240, {{1, "39900011R01"}, {18, "2011222333000181"}, {200, "26032025"}}) +
        Linha(240, {{1, "3990001300001T 06"}, {38, "0000009876543"}, {58, "2NF1"}, {74, "10042025000000000015075"},
                    {97, "00001234"}, {199, "0000000000002500948"}}) +
        Linha(240, {{1, "3990001300002U 06"}, {18, "000000000000030000000000000020000000000000010000000000000000"},
                    {78, "000000000015105000000000014855000000000000000000000000000000"}, {138, "2403202500000000"}}) +
        Linha(240, {{1, "39900015"}}) + Linha(240, {{1, "39999999"}}));
    return m;
}

const QByteArray& Modelo(int i)
{
    static const QByteArray csb = fuzz_cnab::Inteiro(Modelo400("COBRANCA")), cnr = fuzz_cnab::Inteiro(Modelo400("COBRANCA CNR"));
    return i == 0 ? csb : i == 1 ? cnr : Modelo240();
}

void Ler(const QByteArray& dados, bool leCedente)
{
    fuzz_cnab::Ler(dados, [&](vorq::TVorqBoleto& boleto) {
        boleto.Banco().setTipoCobranca(vorq::cobHSBC);
        boleto.Cedente().CodigoCedente = QStringLiteral("1234567");
        boleto.Cedente().setAgencia(QStringLiteral("1234"));
        boleto.Cedente().setConta(QStringLiteral("12345"));
        boleto.Cedente().setCNPJCPF(QStringLiteral("11222333000181"));
        boleto.LeCedenteRetorno = leCedente;
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray entrada = fuzz_cnab::Entrada(data, size);
    Ler(entrada, false);
    if (size < 2)
        return 0;
    // The first byte picks the model, the beneficiary check and the line; the second the offset.
    const int qual = (data[0] & 3) % 3;
    Ler(fuzz_cnab::Emendar(Modelo(qual), qual == 2 ? 240 : 400, data[0] >> 3, entrada), (data[0] & 4) != 0);
    return 0;
}
