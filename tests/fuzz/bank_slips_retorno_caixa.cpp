// Fuzz target: the Caixa return readers on random bytes, and on valid Caixa CNAB 240 (T, U and W
// segments) and CNAB 400 returns with the input spliced into one of their lines. Bad input must
// end in EVorqBoleto with a message, never in a crash, a hang or any other exception.
#include "fuzz_retorno_cnab.h"

namespace {

using fuzz_cnab::Linha;

const QByteArray& Modelo240()
{
    static const QByteArray m =
        fuzz_cnab::Inteiro(Linha(240, {{1, "10400000"}, {18, "211222333000181"}, {33, "00000000000000000000012345123456"},
                    {73, "ZELMORA"}, {143, "211042025083000000077050"}}) +
        Linha(240, {{1, "10400011T0100030 2011222333000181123456"}, {54, "01234"}, {184, "000000771104202512042025"}}) +
        Linha(240, {{1, "1040001300001T 06012345123456"}, {40, "14000000000000123"}, {58, "1NF1234"},
                    {74, "10042025000000000015075104012340000000"}, {149, "PADARIA"}, {199, "000000000000250"},
                    {214, "0300"}}) +
        Linha(240, {{1, "1040001300002U 06000000000000050"},
                    {33, "000000000000000000000000000000000000000000000000000000000000015125000000000014875"},
                    {108, "000000000000000000000000000000"}, {138, "0904202511042025"}}) +
        Linha(240, {{1, "1040001300003W 03"}, {29, "48"}}) + Linha(240, {{1, "10400015"}, {18, "000005"}}) +
        Linha(240, {{1, "10499999"}, {18, "000001000007"}}));
    return m;
}

const QByteArray& Modelo400()
{
    static const QByteArray m =
        fuzz_cnab::Inteiro(Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "123412300098765ZELMORA"}, {77, "104C ECON FEDERAL"},
                    {95, "110425"}, {390, "00055000001"}}) +
        Linha(400, {{1, "10211222333000181123412345"}, {57, "14000000000000123"}, {107, "0121090425NF1234"},
                    {147, "1004250000000015075104012340"}, {176, "0000000000250"},
                    {215, "0000000000000000000000000100000000000000000000000001512500000000000500000000000000"},
                    {294, "110425"}, {395, "000002"}}) +
        Linha(400, {{1, "9201104"}, {395, "000003"}}));
    return m;
}

void Ler(const QByteArray& dados, bool leCedente)
{
    const auto preparar = [&](vorq::TVorqBoleto& boleto) {
        boleto.Banco().setTipoCobranca(vorq::cobCaixaEconomica);
        boleto.Cedente().CodigoCedente = QStringLiteral("123456");
        boleto.Cedente().setAgencia(QStringLiteral("1234"));
        boleto.Cedente().setConta(QStringLiteral("98765"));
        boleto.Cedente().setCNPJCPF(QStringLiteral("11222333000181"));
        boleto.LeCedenteRetorno = leCedente;
    };
    // What was read must be usable: every title's texts and codes readable.
    const auto conferir = [](vorq::TVorqBoleto& boleto, const vorq::TVorqTitulo& t) {
        (void)t.OcorrenciaOriginal.Descricao();
        (void)boleto.Banco().CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, 60);
    };
    fuzz_cnab::Ler(dados, preparar, conferir);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz_cnab::Testar(data, size, Ler, Modelo400(), Modelo240());
}
