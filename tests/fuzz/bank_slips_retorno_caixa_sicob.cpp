// Fuzz target: Caixa SICOB's CNAB 400 and CNAB 240 return readers on random bytes, and on valid
// returns of both layouts with the input spliced into one of their lines. Bad input must end in
// EVorqBoleto with a message, never in a crash, a hang or any other exception.
#include "fuzz_retorno_cnab.h"

namespace {

using fuzz_cnab::Linha;

QByteArray Detalhe400(const char* inicio, const char* ocorrencia, const char* motivo)
{
    return Linha(400, {{1, inicio}, {38, "CTRL-1"}, {63, "82456789019"}, {87, motivo}, {107, "14"}, {109, ocorrencia},
                       {111, "240325NF1234"}, {147, "1004250000000015075"}, {176, "2603250000110"},
                       {189, "0000000000000"}, {215, "0000000000000000000000000000000000000000000000000000"},
                       {254, "000000001510000000000000250000000000000"}, {294, "260325"}});
}

const QByteArray& Modelo400()
{
    static const QByteArray m =
        fuzz_cnab::Inteiro(Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "1234012345678"}, {40, "9"}, {47, "ZELMORA"}, {77, "104C ECON FEDERAL"},
                    {95, "2503250000012"}, {150, "7654321"}}) +
        Detalhe400("1", "21", "  ") + Linha(400, {{1, "9"}}) + Detalhe400("7", "02", "03") + Linha(400, {{1, "9"}}));
    return m;
}

QByteArray SegmentoT(const char* seq, const char* ocorrencia, const char* motivo)
{
    return Linha(240, {{1, "10400013"}, {9, seq}, {14, "T "}, {16, ocorrencia}, {47, "9000000012"}, {59, "CTRL-1"},
                       {74, "10042025000000000015075"}, {106, "NF1234"}, {199, "000000000000195"}, {214, motivo}});
}

QByteArray SegmentoU(const char* seq)
{
    return Linha(240, {{1, "10400013"}, {9, seq}, {14, "U "},
                       {18, "000000000000040000000000000000000000000000000000000000000000000000000000000015115"},
                       {93, "000000000000000000000000000000000000000000000"}, {138, "2403202500000000"}});
}

const QByteArray& Modelo240()
{
    static const QByteArray m =
        fuzz_cnab::Inteiro(Linha(240, {{1, "10400000"}, {53, "01234"}, {63, "12345678 9ZELMORA"}, {143, "225032025"}, {158, "000007"}}) +
        Linha(240, {{1, "10400011R01"}, {18, "2011222333000181"}, {200, "26032025"}}) + SegmentoT("00001", "06", "00") +
        SegmentoU("00002") + SegmentoT("00003", "03", "08") + SegmentoU("00004") + Linha(240, {{1, "10400015"}}) +
        Linha(240, {{1, "10499999"}}));
    return m;
}

void Ler(const QByteArray& dados, bool leCedente)
{
    fuzz_cnab::Ler(dados, [&](vorq::TVorqBoleto& boleto) {
        boleto.Banco().setTipoCobranca(vorq::cobCaixaSicob);
        boleto.Cedente().setCNPJCPF(QStringLiteral("11222333000181"));
        boleto.Cedente().setAgencia(QStringLiteral("1234"));
        boleto.Cedente().setConta(QStringLiteral("12345678"));
        boleto.Cedente().CodigoCedente = QStringLiteral("87012345678");
        boleto.LeCedenteRetorno = leCedente;
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz_cnab::Testar(data, size, Ler, Modelo400(), Modelo240());
}
