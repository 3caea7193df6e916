// Fuzz target: the Sicredi return readers on random bytes, and on valid Sicredi CNAB 400 and 240
// returns with the input spliced into one of their lines. Bad input must end in EVorqBoleto with
// a message, never in a crash, a hang or any other exception.
#include "fuzz_retorno_cnab.h"

namespace {

using fuzz_cnab::Linha;

// Portfolio "1" (five reasons), another portfolio (one reason) and a protest answer.
const QByteArray& Modelo400()
{
    static const QByteArray m =
        fuzz_cnab::Inteiro(Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "1234511222333000181"}, {77, "748SICREDI"}, {95, "20250411"},
                    {111, "0000077"}, {391, "2.00000001"}}) +
        Linha(400, {{1, "1"}, {14, "1"}, {48, "252000010"}, {109, "06090425NF1234"}, {147, "1004250000000123456"},
                    {175, "A00000000001900000000000000"}, {228, "0000000000000000000000000000000000000123456"},
                    {267, "00000000000000000000000000"}, {319, "0000X1A8  20250411"}, {395, "000002"}}) +
        Linha(400, {{1, "1"}, {14, "3"}, {48, "252000029"}, {109, "03090425NF99"}, {153, "0000000015075"},
                    {228, "0000000000000000000000000000000000000000000000000000000000000000000"},
                    {319, "A1"}, {329, "00000000"}, {395, "000003"}}) +
        Linha(400, {{1, "1"}, {14, "A"}, {48, "252000037"}, {109, "19090425NF7"}, {147, "100425"},
                    {153, "0000000015075K"}, {176, "00000000000000000000000000"},
                    {228, "0000000000000000000000000000000000000000000000000000000000000000000"}, {295, "A"},
                    {395, "000004"}}) +
        Linha(400, {{1, "9274812345"}, {395, "000005"}}));
    return m;
}

const QByteArray& Modelo240()
{
    static const QByteArray m =
        fuzz_cnab::Inteiro(Linha(240, {{1, "74800000"}, {18, "21122233300018112345"}, {53, "001652000000012345 6"},
                    {73, "ZELMORA"}, {143, "211042025103000000077"}}) +
        Linha(240, {{1, "74800011T01  040 2"}, {200, "11042025"}}) +
        Linha(240, {{1, "74800013"}, {9, "00001T 03"}, {38, "25200001"}, {58, "1NF1234"}, {74, "10042025000000000123456"},
                    {133, "2011444777000161PADARIA"}, {199, "000000000000190A104AB  ZZ"}}) +
        Linha(240, {{1, "74800013"}, {9, "00002U 03"}, {18, "000000000000041000000000000000000000000000000000000000000000"},
                    {78, "000000000123497000000000123307000000000000000000000000000000"}, {138, "0904202511042025"}}) +
        Linha(240, {{1, "74800013"}, {9, "00003T 09"}, {38, "25200002"}, {58, "1NF99"}, {74, "10042025000000000015075"},
                    {133, "1000052998224725JOSE"}, {199, "00000000000000014"}}) +
        Linha(240, {{1, "74800013"}, {9, "00004U 09"}, {18, "000000000000000000000000000000000000000000000000000000000000"},
                    {78, "000000000000000000000000000000000000000000000000000000000000"}, {138, "09042025"}}) +
        Linha(240, {{1, "74800015"}, {18, "000006"}}) + Linha(240, {{1, "74899999"}, {18, "000001000008"}}));
    return m;
}

void Ler(const QByteArray& dados, bool leCedente)
{
    const auto preparar = [&](vorq::TVorqBoleto& boleto) {
        boleto.Banco().setTipoCobranca(vorq::cobSicred);
        boleto.Cedente().CodigoCedente = QStringLiteral("12345");
        boleto.Cedente().setAgencia(QStringLiteral("0165"));
        boleto.Cedente().setConta(QStringLiteral("12345"));
        boleto.Cedente().setCNPJCPF(QStringLiteral("11222333000181"));
        boleto.LeCedenteRetorno = leCedente;
    };
    // What was read must be usable: every title's texts and slip fields.
    const auto conferir = [](vorq::TVorqBoleto& boleto, const vorq::TVorqTitulo& t) {
        (void)t.OcorrenciaOriginal.Descricao();
        (void)t.OcorrenciaOriginal.CodigoBanco();
        (void)boleto.Banco().MontarCampoNossoNumero(t);
    };
    fuzz_cnab::Ler(dados, preparar, conferir);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz_cnab::Testar(data, size, Ler, Modelo400(), Modelo240());
}
