// Fuzz target: the return reader of Bradesco through the SICOOB correspondent on random bytes, and
// on a valid CNAB 400 return with the input spliced into one of its lines. Bad input must end in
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
        Linha(400, {{1, "02RETORNO01COBRANCA"}, {47, "ZELMORA"}, {77, "756BANCOOB"}, {95, "250325"}, {101, "1234500123456"},
                    {395, "000001"}}) +
        Linha(400, {{1, "10211222333000181"}, {38, "CTRL"}, {71, "241230000018"}, {108, "903240325NF1"},
                    {147, "1004250000000015075"}, {176, "00000000002500000000000040"},
                    {215, "0000000000000000000000100000000000000500000000001507500000000000300000000000000"},
                    {295, " 260325"}, {319, "0900000044"}, {395, "000002"}}) +
        Linha(400, {{1, "10211222333000181"}, {71, "241230000026"}, {108, "919240325NF2"}, {147, "0000000000000015075"},
                    {176, "00000000000000000000000000"},
                    {215, "0000000000000000000000000000000000000000000000000000000000000000000000000000000"},
                    {295, "A000000"}, {319, "0000000000"}, {395, "000003"}}) +
        Linha(400, {{1, "9"}, {395, "000004"}});
    return m;
}

void Ler(const QByteArray& dados, bool leCedente)
{
    vorq::TVorqBoleto boleto;
    boleto.Banco().setTipoCobranca(vorq::cobBradescoSICOOB);
    boleto.Cedente().Convenio = QStringLiteral("123");
    boleto.Cedente().setAgencia(QStringLiteral("1234"));
    boleto.Cedente().setConta(QStringLiteral("12345"));
    boleto.Cedente().setCNPJCPF(QStringLiteral("11222333000181"));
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
    // The first byte picks the beneficiary check and the line; the second the offset.
    const QByteArray& modelo = Modelo400();
    const int largura = 402;
    const int linhas = int(modelo.size() / largura);
    const int linha = (data[0] >> 1) % linhas;
    const int pos = linha * largura + (data[1] % largura);
    QByteArray emendado = modelo;
    emendado.replace(pos, std::min<qsizetype>(entrada.size() - 2, modelo.size() - pos), entrada.mid(2));
    Ler(emendado, (data[0] & 1) != 0);
    return 0;
}
