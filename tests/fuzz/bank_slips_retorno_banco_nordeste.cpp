// Fuzz target: the Banco do Nordeste CNAB 400 return reader on random bytes, and on a valid
// return of that bank (rejection flags included) with the input spliced into one of its lines.
// Bad input must end in EVorqBoleto with a message, never in a crash, a hang or any other
// exception.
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
        Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "12340000987654"}, {47, "ZELMORA"}, {77, "004B. DO NORDESTE"},
                    {95, "250325"}, {109, "00031"}, {120, "260325"}, {395, "000001"}}) +
        Linha(400, {{1, "10211222333000181"}, {38, "CTRL-1"}, {63, "0000123"}, {108, "406240325NF1234"},
                    {147, "1004250000000015075"}, {176, "00000000000000000000000000000000000000000000000000000000000000000"},
                    {241, "000000000000000000000001507500000000000001"}, {280, "100000000000000026032510000"},
                    {395, "000002"}}) +
        Linha(400, {{1, "10211222333000181"}, {63, "0000124"}, {108, "403240325NF1235"},
                    {147, "0000000000000015075"}, {176, "00000000000000000000000000000000000000000000000000000000000000000"},
                    {241, "000000000000000000000000000000000000000000"}, {280, "1               1"}, {356, "1"},
                    {395, "000003"}}) +
        Linha(400, {{1, "9"}, {395, "000004"}});
    return m;
}

void Ler(const QByteArray& dados, bool leCedente)
{
    vorq::TVorqBoleto boleto;
    boleto.Banco().setTipoCobranca(vorq::cobBancoDoNordeste);
    boleto.Cedente().setTipoInscricao(vorq::pJuridica);
    boleto.Cedente().setCNPJCPF(QStringLiteral("11222333000181"));
    boleto.Cedente().setAgencia(QStringLiteral("1234"));
    boleto.Cedente().setConta(QStringLiteral("98765"));
    boleto.LeCedenteRetorno = leCedente;
    QByteArray copia = dados;
    QBuffer b(&copia);
    b.open(QIODevice::ReadOnly);
    try {
        boleto.LerRetorno(&b);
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
    // The first byte picks the beneficiary check and the line, the second the offset.
    const QByteArray& modelo = Modelo400();
    const int largura = 402;
    const int linhas = int(modelo.size() / largura);
    const int pos = ((data[0] >> 1) % linhas) * largura + (data[1] % largura);
    QByteArray emendado = modelo;
    emendado.replace(pos, std::min<qsizetype>(entrada.size() - 2, modelo.size() - pos), entrada.mid(2));
    Ler(emendado, (data[0] & 1) != 0);
    return 0;
}
