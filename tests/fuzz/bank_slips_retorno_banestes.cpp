// Fuzz target: Banestes' CNAB 400 return reader on random bytes, and on a valid return of the
// bank with the input spliced into one of its lines. Bad input must end in EVorqBoleto with a
// message, never in a crash, a hang or any other exception.
#include "fuzz_retorno_cnab.h"

namespace {

using fuzz_cnab::Linha;

const QByteArray& Modelo()
{
    static const QByteArray m =
        fuzz_cnab::Inteiro(Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "00012345678"}, {47, "ZELMORA"}, {77, "021BANESTES"},
                    {95, "250325"}, {395, "000001"}}) +
        Linha(400, {{1, "10211222333000181"}, {18, "00012345678"}, {38, "CTRL"}, {63, "1234567890"}, {83, "03"},
                    {108, "106090425NF1234"}, {147, "100425"}, {156, "0000015075"}, {174, "010000000000000"},
                    {215, "000000000000000000000000000000000000000000000000000000000000000000000000000000"},
                    {378, "03010899"}, {395, "000002"}}) +
        Linha(400, {{1, "9"}, {395, "000003"}}));
    return m;
}

void Ler(const QByteArray& dados, bool leCedente)
{
    const auto preparar = [&](vorq::TVorqBoleto& boleto) {
        boleto.Banco().setTipoCobranca(vorq::cobBanestes);
        boleto.Cedente().setAgencia(QStringLiteral("123"));
        boleto.Cedente().setConta(QStringLiteral("12345678"));
        boleto.Cedente().setCNPJCPF(QStringLiteral("11222333000181"));
        boleto.LeCedenteRetorno = leCedente;
    };
    // What was read must be usable: every title's texts, codes and bar code.
    const auto conferir = [](vorq::TVorqBoleto& boleto, const vorq::TVorqTitulo& t) {
        (void)t.OcorrenciaOriginal.Descricao();
        (void)boleto.Banco().MontarCampoNossoNumero(t);
        (void)boleto.Banco().MontarCodigoBarras(t);
    };
    fuzz_cnab::Ler(dados, preparar, conferir);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz_cnab::Testar(data, size, Ler, Modelo(), 400);
}
