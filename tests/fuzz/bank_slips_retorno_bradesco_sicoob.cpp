// Fuzz target: the return reader of Bradesco through the SICOOB correspondent on random bytes, and
// on a valid CNAB 400 return with the input spliced into one of its lines. Bad input must end in
// EVorqBoleto with a message, never in a crash, a hang or any other exception.
#include "fuzz_retorno_cnab.h"

namespace {

using fuzz_cnab::Linha;

const QByteArray& Modelo400()
{
    static const QByteArray m =
        fuzz_cnab::Inteiro(Linha(400, {{1, "02RETORNO01COBRANCA"}, {47, "ZELMORA"}, {77, "756BANCOOB"}, {95, "250325"}, {101, "1234500123456"},
                    {395, "000001"}}) +
        Linha(400, {{1, "10211222333000181"}, {38, "CTRL"}, {71, "241230000018"}, {108, "903240325NF1"},
                    {147, "1004250000000015075"}, {176, "00000000002500000000000040"},
                    {215, "0000000000000000000000100000000000000500000000001507500000000000300000000000000"},
                    {295, " 260325"}, {319, "0900000044"}, {395, "000002"}}) +
        Linha(400, {{1, "10211222333000181"}, {71, "241230000026"}, {108, "919240325NF2"}, {147, "0000000000000015075"},
                    {176, "00000000000000000000000000"},
                    {215, "0000000000000000000000000000000000000000000000000000000000000000000000000000000"},
                    {295, "A000000"}, {319, "0000000000"}, {395, "000003"}}) +
        Linha(400, {{1, "9"}, {395, "000004"}}));
    return m;
}

void Ler(const QByteArray& dados, bool leCedente)
{
    fuzz_cnab::Ler(dados, [&](vorq::TVorqBoleto& boleto) {
        boleto.Banco().setTipoCobranca(vorq::cobBradescoSICOOB);
        boleto.Cedente().Convenio = QStringLiteral("123");
        boleto.Cedente().setAgencia(QStringLiteral("1234"));
        boleto.Cedente().setConta(QStringLiteral("12345"));
        boleto.Cedente().setCNPJCPF(QStringLiteral("11222333000181"));
        boleto.LeCedenteRetorno = leCedente;
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz_cnab::Testar(data, size, Ler, Modelo400(), 400);
}
