// Fuzz target: Banco da Amazônia's return readers (CNAB 240 and 400 in Banco do Brasil's layouts,
// with this bank's nosso-número sizes and code tables) on random bytes, and on valid returns of
// the bank with the input spliced into one of their lines. Bad input must end in EVorqBoleto with
// a message, never in a crash, a hang or any other exception.
#include "fuzz_retorno_cnab.h"

namespace {

using fuzz_cnab::Linha;

const QByteArray& Modelo240()
{
    static const QByteArray m =
        fuzz_cnab::Inteiro(Linha(240, {{1, "00300000"}, {18, "211222333000181000001234"}, {53, "0012340000000987651"}, {73, "ZELMORA"},
                    {143, "225032025120000000001090"}}) +
        Linha(240, {{1, "00300011T01"}}) +
        Linha(240, {{1, "00300013"}, {9, "00001T 06"}, {18, "0012340000000987651"}, {38, "00012341234567890"},
                    {58, "1NF1234"}, {74, "10042025000000000015075"}, {199, "000000000000000"}, {214, "14"}}) +
        Linha(240, {{1, "00300013"}, {9, "00002U 06"}, {18, "000000000000155000000000000000000000000000000000000000000000"},
                    {78, "000000000015230"}, {93, "000000000000000000000000000000000000000000000"},
                    {138, "0904202511042025"}}) +
        Linha(240, {{1, "00300015"}}) + Linha(240, {{1, "00399999"}}));
    return m;
}

const QByteArray& Modelo400()
{
    static const QByteArray m =
        fuzz_cnab::Inteiro(Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "123 4000987651001234ZELMORA"}, {77, "003BANCO DA AMAZONIA"},
                    {95, "2503250000123"}, {395, "000001"}}) +
        Linha(400, {{1, "1"}, {38, "CTRL"}, {63, "00000000001"}, {81, "05"}, {107, "0103090425NF1234"},
                    {147, "1004250000000015075"}, {176, "110425000000000000000000000"},
                    {215, "000000000000000000000000000000000000000"}, {254, "0000000015075"},
                    {267, "00000000000000000000000000"}, {395, "000002"}}) +
        Linha(400, {{1, "9"}, {395, "000003"}}));
    return m;
}

void Ler(const QByteArray& dados, bool leCedente, const QString& convenio)
{
    const auto preparar = [&](vorq::TVorqBoleto& boleto) {
        boleto.Banco().setTipoCobranca(vorq::cobBancoDaAmazonia);
        boleto.Cedente().Convenio = convenio;
        boleto.Cedente().setAgencia(QStringLiteral("123"));
        boleto.Cedente().AgenciaDigito = QStringLiteral("4");
        boleto.Cedente().setConta(QStringLiteral("98765"));
        boleto.Cedente().setCNPJCPF(QStringLiteral("11222333000181"));
        boleto.LeCedenteRetorno = leCedente;
    };
    // What was read must be usable: texts, codes and a bar code of every title.
    const auto conferir = [](vorq::TVorqBoleto& boleto, const vorq::TVorqTitulo& t) {
        (void)t.OcorrenciaOriginal.Descricao();
        for (const QString& m : t.MotivoRejeicaoComando)
            (void)boleto.Banco().CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, m.toInt());
        (void)boleto.Banco().MontarCampoNossoNumero(t);
        (void)boleto.Banco().MontarCodigoBarras(t);
    };
    fuzz_cnab::Ler(dados, preparar, conferir);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray entrada = fuzz_cnab::Entrada(data, size);
    Ler(entrada, false, QStringLiteral("1234"));
    if (size < 2)
        return 0;
    // Splice into a valid file: the first byte picks the layout, the agreement and the line, the
    // second the offset.
    const bool c240 = data[0] & 1;
    const bool leCedente = (data[0] & 2) != 0;
    const QString convenio = (data[0] & 4) ? QStringLiteral("12345") : QStringLiteral("1234");
    Ler(fuzz_cnab::Emendar(c240 ? Modelo240() : Modelo400(), c240 ? 240 : 400, data[0] >> 3, entrada), leCedente,
        convenio);
    return 0;
}
