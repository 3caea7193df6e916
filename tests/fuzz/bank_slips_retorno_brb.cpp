// Fuzz target: BRB's CNAB 400 return reader on random bytes, and on a valid BRB return with the
// input spliced into one of its lines. Bad input must end in EVorqBoleto with a message, never in
// a crash, a hang or any other exception.
#include "fuzz_retorno_cnab.h"

namespace {

using fuzz_cnab::Linha;

QByteArray Detalhe(const char* nosso, const char* ocorrencia)
{
    return Linha(400, {{1, "1"}, {71, nosso}, {93, "CTRL-1"}, {109, ocorrencia}, {111, "24032025"}, {129, "NF1234"},
                       {149, "100420250000000015075"}, {180, "0000000000190"}, {206, "0000000000035"},
                       {219, "000000000000000000000000000000000000000"}, {258, "0000000014910"},
                       {284, "0000000000000"}, {300, "00000000"}});
}

const QByteArray& Modelo()
{
    static const QByteArray m = fuzz_cnab::Inteiro(Linha(400, {{1, "02RETORNO01COBRANCA"}, {77, "070BRB"}, {95, "25032025"}}) +
                                Detalhe("200012307098", "06") + Linha(400, {{1, "9"}}) + Detalhe("000000000124", "02") +
                                Linha(400, {{1, "9"}}));
    return m;
}

void Ler(const QByteArray& dados)
{
    fuzz_cnab::Ler(dados, [&](vorq::TVorqBoleto& boleto) {
        boleto.Banco().setTipoCobranca(vorq::cobBRB);
        boleto.Cedente().Modalidade = QStringLiteral("2");
        boleto.Cedente().setAgencia(QStringLiteral("123"));
        boleto.Cedente().setConta(QStringLiteral("123456"));
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray entrada = fuzz_cnab::Entrada(data, size);
    Ler(entrada);
    if (size < 2)
        return 0;
    // The first byte picks the line, the second the offset.
    Ler(fuzz_cnab::Emendar(Modelo(), 400, data[0], entrada));
    return 0;
}
