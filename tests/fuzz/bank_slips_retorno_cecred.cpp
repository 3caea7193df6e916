// Fuzz target: the Cecred return readers (CNAB 400 and 240) on random bytes, and on valid Cecred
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
        Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "01019000012345000042ZELMORA"}, {77, "085CECRED"},
                    {95, "110425"}, {395, "000001"}}) +
        Linha(400, {{1, "70211222333000181010190000123450123456"}, {38, "CTRL-1234"}, {64, "0001234500000000101"},
                    {107, "0103090425NF1234"}, {147, "1004250000000015075"}, {176, "1104250000210"},
                    {189, "0000000000000"}, {215, "000000000000000000000000000000000000000"},
                    {267, "00000000001550000000000000"}, {306, "0000000015230"}, {395, "000002"}}) +
        Linha(400, {{1, "9"}, {395, "000003"}});
    return m;
}

const QByteArray& Modelo240()
{
    static const QByteArray m =
        Linha(240, {{1, "08500000"}, {18, "211222333000181123456"}, {53, "0010190000000012345 ZELMORA"},
                    {143, "211042025120000000077"}}) +
        Linha(240, {{1, "08500011T01  045 2011222333000181"}}) +
        Linha(240, {{1, "0850001300001T 09"}, {38, "00012345000000001   1NF1234"}, {74, "10042025000000000015075085"},
                    {106, "CTRL-1234"}, {199, "0000000000002101590"}}) +
        Linha(240, {{1, "0850001300002U 09000000000000155"}, {33, "000000000000000000000000000000000000000000000"},
                    {78, "000000000015230000000000000000000000000000000000000000000000"}, {138, "0904202511042025"}}) +
        Linha(240, {{1, "08500015"}}) + Linha(240, {{1, "08599999"}});
    return m;
}

void Ler(const QByteArray& dados, bool leCedente)
{
    vorq::TVorqBoleto boleto;
    boleto.Banco().setTipoCobranca(vorq::cobBancoCECRED);
    vorq::TVorqCedente& c = boleto.Cedente();
    c.setAgencia(QStringLiteral("0101"));
    c.setConta(QStringLiteral("0001234"));
    c.ContaDigito = QStringLiteral("5");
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
