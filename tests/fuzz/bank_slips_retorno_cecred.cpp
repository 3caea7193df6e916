// Fuzz target: the Cecred return readers (CNAB 400 and 240) on random bytes, and on valid Cecred
// returns with the input spliced into one of their lines. Bad input must end in EVorqBoleto with
// a message, never in a crash, a hang or any other exception.
#include "fuzz_retorno_cnab.h"

namespace {

using fuzz_cnab::Linha;

const QByteArray& Modelo400()
{
    static const QByteArray m =
        fuzz_cnab::Inteiro(Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "01019000012345000042ZELMORA"}, {77, "085CECRED"},
                    {95, "110425"}, {395, "000001"}}) +
        Linha(400, {{1, "70211222333000181010190000123450123456"}, {38, "CTRL-1234"}, {64, "0001234500000000101"},
                    {107, "0103090425NF1234"}, {147, "1004250000000015075"}, {176, "1104250000210"},
                    {189, "0000000000000"}, {215, "000000000000000000000000000000000000000"},
                    {267, "00000000001550000000000000"}, {306, "0000000015230"}, {395, "000002"}}) +
        Linha(400, {{1, "9"}, {395, "000003"}}));
    return m;
}

const QByteArray& Modelo240()
{
    static const QByteArray m =
        fuzz_cnab::Inteiro(Linha(240, {{1, "08500000"}, {18, "211222333000181123456"}, {53, "0010190000000012345 ZELMORA"},
                    {143, "211042025120000000077"}}) +
        Linha(240, {{1, "08500011T01  045 2011222333000181"}}) +
        Linha(240, {{1, "0850001300001T 09"}, {38, "00012345000000001   1NF1234"}, {74, "10042025000000000015075085"},
                    {106, "CTRL-1234"}, {199, "0000000000002101590"}}) +
        Linha(240, {{1, "0850001300002U 09000000000000155"}, {33, "000000000000000000000000000000000000000000000"},
                    {78, "000000000015230000000000000000000000000000000000000000000000"}, {138, "0904202511042025"}}) +
        Linha(240, {{1, "08500015"}}) + Linha(240, {{1, "08599999"}}));
    return m;
}

void Ler(const QByteArray& dados, bool leCedente)
{
    fuzz_cnab::Ler(dados, [&](vorq::TVorqBoleto& boleto) {
        boleto.Banco().setTipoCobranca(vorq::cobBancoCECRED);
        vorq::TVorqCedente& c = boleto.Cedente();
        c.setAgencia(QStringLiteral("0101"));
        c.setConta(QStringLiteral("0001234"));
        c.ContaDigito = QStringLiteral("5");
        c.setCNPJCPF(QStringLiteral("11222333000181"));
        boleto.LeCedenteRetorno = leCedente;
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz_cnab::Testar(data, size, Ler, Modelo400(), Modelo240());
}
