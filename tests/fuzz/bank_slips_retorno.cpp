// Fuzz target: the return reader on random bytes, and on valid Bradesco and Banco do Brasil
// CNAB 400 and 240 returns with the input spliced into one of their lines. Bad input must end in EVorqBoleto with a
// message, never in a crash, a hang or any other exception.
#include "fuzz_retorno_cnab.h"

namespace {

using fuzz_cnab::Linha;

const QByteArray& Modelo400()
{
    static const QByteArray m =
        fuzz_cnab::Inteiro(Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "00000000000004567890"}, {47, "ZELMORA"}, {77, "237BRADESCO"},
                    {95, "250325"}, {109, "00001"}, {380, "250325"}, {395, "000001"}}) +
        Linha(400, {{1, "10211222333000181"}, {18, "00000090123400123456"}, {38, "CTRL"}, {63, "00000000"},
                    {71, "000000012340"}, {83, "0000000000000000000000"}, {105, "0009"}, {109, "06240325"},
                    {117, "NF1234"}, {127, "00000000000000000000"}, {147, "200325"}, {153, "0000000015075"},
                    {166, "23701234"}, {174, "01"}, {176, "0000000000000000000000000000000000000000000000000000"},
                    {228, "00000000000000000000000000000000000000000000000000000000000000000"}, {293, "  "},
                    {295, " 250325000"}, {315, "00000000000000"}, {395, "000002"}}) +
        Linha(400, {{1, "9201237"}, {395, "000003"}}));
    return m;
}

const QByteArray& Modelo240()
{
    static const QByteArray m =
        fuzz_cnab::Inteiro(Linha(240, {{1, "23700000"}, {18, "211222333000181"}, {73, "ZELMORA"}, {143, "225032025120000000001"}}) +
        Linha(240, {{1, "23700011T01"}}) +
        Linha(240, {{1, "23700013"}, {9, "00001T 06"}, {38, "00000001234"}, {58, "9NF1234"}, {74, "20032025"},
                    {82, "000000000015075237"}, {199, "000000000000000"}}) +
        Linha(240, {{1, "23700013"}, {9, "00002U 06"}, {18, "000000000000000000000000000000000000000000000000000000000000"},
                    {78, "000000000015075"}, {93, "000000000000000000000000000000000000000000000"},
                    {138, "2403202525032025"}}) +
        Linha(240, {{1, "23700015"}}) + Linha(240, {{1, "23799999"}}));
    return m;
}

// Banco do Brasil: a 240 return of a 7-digit agreement, and 400 returns of both agreement forms.
const QByteArray& ModeloBB240()
{
    static const QByteArray m =
        fuzz_cnab::Inteiro(Linha(240, {{1, "00100000"}, {18, "211222333000181001234567"}, {53, "012345000000098765X"}, {73, "ZELMORA"},
                    {143, "22503202512000000001503000"}}) +
        Linha(240, {{1, "00100011T01"}}) +
        Linha(240, {{1, "00100013"}, {9, "00001T 06012345000000098765X"}, {38, "12345670000000123"}, {58, "7NF1234"},
                    {74, "10042025000000000015075001"}, {199, "000000000000210030614"}}) +
        Linha(240, {{1, "00100013"}, {9, "00002U 06"}, {18, "000000000000155000000000000000000000000000000000000000000000"},
                    {78, "000000000015230"}, {93, "000000000000000000000000000000000000000000000"},
                    {138, "0904202511042025"}}) +
        Linha(240, {{1, "00100015"}}) + Linha(240, {{1, "00199999"}}));
    return m;
}

QByteArray DetalheBB400(const char* inicio, const char* nosso, int posNosso)
{
    return Linha(400, {{1, inicio}, {posNosso, nosso}, {107, "1706090425NF1234"}, {147, "1004250000000015075"},
                       {176, "110425000000000000000000000"}, {215, "0000000000000000000000000000000000000000000000000000"},
                       {254, "00000000150750000000000000000000000000000"}, {395, "000002"}});
}

const QByteArray& ModeloBB400(bool convenio7)
{
    static const QByteArray seis =
        fuzz_cnab::Inteiro(Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "1234500098765X123456ZELMORA"}, {77, "001BANCO DO BRASIL"},
                    {95, "2503250000123"}, {395, "000001"}}) +
        DetalheBB400("10211222333000181123450009876 X123456CTRL", "1234560000705", 63) + Linha(400, {{1, "9"}, {395, "000003"}}));
    static const QByteArray sete =
        fuzz_cnab::Inteiro(Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "1234500098765X000000ZELMORA"}, {77, "001BANCO DO BRASIL"},
                    {95, "2503250000123"}, {150, "1234567"}, {395, "000001"}}) +
        DetalheBB400("70211222333000181123450009876 X1234567CTRL", "000000012300000005", 71) +
        Linha(400, {{1, "9"}, {395, "000003"}}));
    return convenio7 ? sete : seis;
}

void Ler(const QByteArray& dados, bool leCedente, vorq::TVorqTipoCobranca banco = vorq::cobBradesco,
         const QString& convenio = QString())
{
    fuzz_cnab::Ler(dados, [&](vorq::TVorqBoleto& boleto) {
        boleto.Banco().setTipoCobranca(banco);
        boleto.Cedente().Convenio = convenio;
        boleto.Cedente().CodigoCedente = QStringLiteral("4567890");
        boleto.Cedente().setAgencia(QStringLiteral("1234"));
        boleto.Cedente().setConta(banco == vorq::cobBancoDoBrasil ? QStringLiteral("98765") : QStringLiteral("12345"));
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
    // Splice into a valid file: the first byte picks the bank, the model and the line, the second
    // the offset.
    const bool c240 = data[0] & 1;
    const int bancoModelo = (data[0] >> 2) % 3; // Bradesco, Banco do Brasil 6-digit, Banco do Brasil 7-digit
    const bool bb = bancoModelo > 0;
    const QByteArray& modelo = bb ? (c240 ? ModeloBB240() : ModeloBB400(bancoModelo == 2))
                                  : (c240 ? Modelo240() : Modelo400());
    const QByteArray emendado = fuzz_cnab::Emendar(modelo, c240 ? 240 : 400, data[0] >> 4, entrada);
    const bool leCedente = (data[0] & 2) != 0;
    if (bb)
        Ler(emendado, leCedente, vorq::cobBancoDoBrasil,
            c240 || bancoModelo == 2 ? QStringLiteral("1234567") : QStringLiteral("123456"));
    else
        Ler(emendado, leCedente);
    return 0;
}
