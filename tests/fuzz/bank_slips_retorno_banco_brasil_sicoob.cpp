// Fuzz target: the CNAB 240 return reader of Banco do Brasil slips collected through SICOOB, on
// random bytes and on a valid return of bank 756 with the input spliced into one of its lines.
// Bad input must end in EVorqBoleto with a message, never in a crash, a hang or any other
// exception.
#include "fuzz_retorno_cnab.h"

namespace {

using fuzz_cnab::Linha;

QByteArray SegmentoT(const char* seq, const char* ocorrencia, const char* motivos)
{
    return Linha(240, {{1, "75600013"}, {9, seq}, {14, "T "}, {16, ocorrencia}, {38, "12345678900000123"}, {58, "01NF1234"},
                       {75, "10042025000000000015075"}, {106, "CTRL-1"}, {200, "000000000000210"}, {215, motivos}});
}

QByteArray SegmentoU(const char* seq)
{
    return Linha(240, {{1, "75600013"}, {9, seq}, {14, "U "},
                       {18, "000000000000035000000000000000000000000000000000000000000000000000000000000015110"},
                       {93, "000000000000000000000000000000000000000000000"}, {138, "2403202525032025"}});
}

const QByteArray& Modelo()
{
    static const QByteArray m =
        fuzz_cnab::Inteiro(Linha(240, {{1, "75600000"}, {71, "ZELMORA"}, {143, "2"}, {158, "000321"}, {189, "25032025"}}) +
        Linha(240, {{1, "75600011R01"}, {134, "0211222333000181"}}) + SegmentoT("00001", "06", "") + SegmentoU("00002") +
        SegmentoT("00003", "03", "0814  99") + SegmentoU("00004") + Linha(240, {{1, "75600015"}}) +
        Linha(240, {{1, "75699999"}}));
    return m;
}

void Ler(const QByteArray& dados, bool leCedente)
{
    fuzz_cnab::Ler(dados, [&](vorq::TVorqBoleto& boleto) {
        boleto.Banco().setTipoCobranca(vorq::cobBancoDoBrasilSICOOB);
        boleto.Cedente().Convenio = QStringLiteral("1234567890");
        boleto.Cedente().setCNPJCPF(QStringLiteral("11222333000181"));
        boleto.LeCedenteRetorno = leCedente;
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz_cnab::Testar(data, size, Ler, Modelo(), 240);
}
