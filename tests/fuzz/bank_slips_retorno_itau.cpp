// Fuzz target: the Itaú return readers (CNAB 400 and 240) on random bytes, and on valid Itaú
// returns with the input spliced into one of their lines. Bad input must end in EVorqBoleto with a
// message, never in a crash, a hang or any other exception.
#include <cstddef>
#include <cstdint>

#include <QBuffer>
#include <QByteArray>

#include "bank_slips/vorq_boleto.h"

namespace {

QByteArray Linha(int tamanho, std::initializer_list<std::pair<int, const char*>> campos)
{
    QByteArray l(tamanho, ' ');
    for (const auto& [pos, texto] : campos)
        l.replace(pos - 1, qstrlen(texto), texto);
    return l + "\r\n";
}

// Header, a payment, a rejected entry with reasons and a payer's claim, trailer.
const QByteArray& Modelo400()
{
    // Fees 2.10, paid 151.25, interest 0.50; every other amount zero (positions 176-292).
    static const char* const valores = "00000000002100000000000000000000000000000000000000000000000000000000000000000000"
                                       "0000001512500000000000500000000000000";
    auto detalhe = [](const char* ocorrencia, const char* motivo302, const char* motivos, const char* seq) {
        return Linha(400, {{1, "10211222333000181005700123456"}, {38, "CTRL"}, {63, "12345678"}, {83, "109"},
                           {108, "I"}, {109, ocorrencia}, {111, "110425NF1234"}, {147, "1004250000000015075341"},
                           {174, "01"}, {176, valores}, {296, "120425"}, {302, motivo302}, {378, motivos},
                           {393, "AA"}, {395, seq}});
    };
    static const QByteArray m =
        Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "005700123456"}, {47, "ZELMORA"}, {77, "341BANCO ITAU SA"},
                    {95, "120425"}, {109, "00321140425"}, {395, "000001"}}) +
        detalhe("06", "0000", "00000000", "000002") + detalhe("03", "0000", "00050007", "000003") +
        detalhe("25", "1339", "00000000", "000004") + Linha(400, {{1, "9201341"}, {395, "000005"}});
    return m;
}

// File header, batch header, T and U of a payment, T of a rejection with reasons, trailers.
const QByteArray& Modelo240()
{
    static const QByteArray m =
        Linha(240, {{1, "34100000"}, {18, "211222333000181"}, {53, "00057 0000000123456 ZELMORA"},
                    {143, "212042025103000000007040"}}) +
        Linha(240, {{1, "34100011T01  030 2"}}) +
        Linha(240, {{1, "3410001300001T 06"}, {38, "10912345678"}, {59, "NF1234"}, {74, "10042025000000000015075341"},
                    {199, "000000000000210"}}) +
        Linha(240, {{1, "3410001300002U 06"}, {18, "000000000000050000000000000000000000000000000000000000000000"},
                    {78, "000000000015125"}, {93, "000000000000000000000000000000000000000000000"},
                    {138, "1104202512042025"}}) +
        Linha(240, {{1, "3410001300003T 03"}, {38, "10900000077"}, {59, "NF99"}, {74, "00000000000000000015075341"},
                    {199, "000000000000000"}, {214, "00A1  14"}}) +
        Linha(240, {{1, "34100015"}, {18, "000005"}}) + Linha(240, {{1, "34199999"}, {18, "000001000007"}});
    return m;
}

void Ler(const QByteArray& dados, bool leCedente)
{
    vorq::TVorqBoleto boleto;
    boleto.Banco().setTipoCobranca(vorq::cobItau);
    boleto.Cedente().setCNPJCPF(QStringLiteral("11222333000181"));
    boleto.Cedente().setAgencia(QStringLiteral("0057"));
    boleto.Cedente().setConta(QStringLiteral("12345"));
    boleto.LeCedenteRetorno = leCedente;
    QByteArray copia = dados;
    QBuffer b(&copia);
    b.open(QIODevice::ReadOnly);
    try {
        boleto.LerRetorno(&b);
        // What was read must be usable: every title's texts and codes readable.
        for (int i = 0; i < boleto.ListadeBoletos().Count(); ++i) {
            const auto& t = boleto.ListadeBoletos()[i];
            (void)t.OcorrenciaOriginal.Descricao();
            (void)boleto.Banco().MontarCampoNossoNumero(t);
        }
    } catch (const vorq::EVorqBoleto&) {
        // a clear refusal is the expected outcome of bad input
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray entrada(reinterpret_cast<const char*>(data), qsizetype(size));
    Ler(entrada, false);
    if (size < 2)
        return 0;
    // Splice into a valid file: the first byte picks the layout, the beneficiary mode and the
    // line, the second the offset.
    const bool c240 = data[0] & 1;
    const QByteArray& modelo = c240 ? Modelo240() : Modelo400();
    const int largura = (c240 ? 240 : 400) + 2;
    const int linhas = int(modelo.size() / largura);
    const int linha = (data[0] >> 2) % linhas;
    const int pos = linha * largura + (data[1] % largura);
    QByteArray emendado = modelo;
    emendado.replace(pos, std::min<qsizetype>(entrada.size() - 2, modelo.size() - pos), entrada.mid(2));
    Ler(emendado, (data[0] & 2) != 0);
    return 0;
}
