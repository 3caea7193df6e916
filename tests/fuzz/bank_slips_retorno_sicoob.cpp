// Fuzz target: the SICOOB return readers (CNAB 400 and 240) on random bytes, and on valid SICOOB
// returns with the input spliced into one of their lines. Bad input must end in EVorqBoleto with
// a message, never in a crash, a hang or any other exception.
#include <algorithm>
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

const QByteArray& Modelo400()
{
    static const QByteArray m =
        Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "30692000012345"}, {47, "ZELMORA"}, {77, "756BANCOOBCED"},
                    {95, "1104250000037"}, {395, "000001"}}) +
        Linha(400, {{1, "10211222333000181306920001234566"}, {38, "CTRL-1234"}, {63, "000000000011"}, {86, "001"},
                    {109, "06090425NF1234"}, {147, "1004250000000015075"}, {176, "1104250000210"},
                    {189, "0000000000000"}, {215, "0000000000000000000000000000000000000000000000000000"},
                    {254, "000000001523000000000001550000000000000"}, {395, "000002"}}) +
        Linha(400, {{1, "9"}, {395, "000003"}});
    return m;
}

const QByteArray& Modelo240()
{
    static const QByteArray m =
        Linha(240, {{1, "75600000"}, {18, "211222333000181"}, {53, "0306920000000123456 ZELMORA"},
                    {143, "211042025120000000058"}}) +
        Linha(240, {{1, "75600011T01  045 2011222333000181"}, {200, "11042025"}}) +
        Linha(240, {{1, "7560001300001T 06"}, {38, "000000001010"}, {58, "1NF1234"}, {74, "10042025000000000015075756"},
                    {106, "CTRL-1234"}, {199, "0000000000002100005"}}) +
        Linha(240, {{1, "7560001300002U 06000000000000155"}, {33, "000000000000000000000000000000000000000000000"},
                    {78, "000000000000000000000000015230000000000000000000000000000000"},
                    {138, "0904202511042025"}}) +
        Linha(240, {{1, "7560001300003W 03"}, {29, "45"}}) + Linha(240, {{1, "75600015"}}) + Linha(240, {{1, "75699999"}});
    return m;
}

void Ler(const QByteArray& dados, bool leCedente)
{
    vorq::TVorqBoleto boleto;
    boleto.Banco().setTipoCobranca(vorq::cobBancoob);
    vorq::TVorqCedente& c = boleto.Cedente();
    c.CodigoCedente = QStringLiteral("12345");
    c.setAgencia(QStringLiteral("3069"));
    c.setConta(QStringLiteral("12345"));
    c.ContaDigito = QStringLiteral("6");
    c.setCNPJCPF(QStringLiteral("11222333000181"));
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
