// Fuzz target: the return reader of Safra in the Bradesco format on random bytes, and on a valid
// return of that format with the input spliced into one of its lines. Bad input must end in
// EVorqBoleto with a message, never in a crash, a hang or any other exception.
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
        Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "01234001234567"}, {47, "ZELMORA"}, {77, "422BANCO SAFRA"},
                    {95, "250325"}, {392, "005000001"}}) +
        Linha(400, {{1, "1021122233300018101234001234567"}, {38, "CTRL-1"}, {63, "000012345"}, {102, "000028903240325NF1234"},
                    {147, "2003250000000010000"}, {176, "00000000000000000000000000000000000000000000000000000000000000000"},
                    {241, "000000000000000000000000099500000000000000000000000000000025"}, {296, "260325"},
                    {395, "000002"}}) +
        Linha(400, {{1, "9"}, {395, "000003"}});
    return m;
}

void Ler(const QByteArray& dados, bool leCedente)
{
    vorq::TVorqBoleto boleto;
    boleto.Banco().setTipoCobranca(vorq::cobSafraBradesco);
    boleto.Cedente().setTipoInscricao(vorq::pJuridica);
    boleto.Cedente().setCNPJCPF(QStringLiteral("11222333000181"));
    boleto.Cedente().CodigoCedente = QStringLiteral("01234001234567");
    boleto.Cedente().setAgencia(QStringLiteral("1234"));
    boleto.Cedente().setConta(QStringLiteral("1234567"));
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
