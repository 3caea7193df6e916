// Fuzz target: Banestes' CNAB 400 return reader on random bytes, and on a valid return of the
// bank with the input spliced into one of its lines. Bad input must end in EVorqBoleto with a
// message, never in a crash, a hang or any other exception.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QBuffer>
#include <QByteArray>

#include "bank_slips/vorq_boleto.h"

namespace {

QByteArray Linha(std::initializer_list<std::pair<int, const char*>> campos)
{
    QByteArray l(400, ' ');
    for (const auto& [pos, texto] : campos)
        l.replace(pos - 1, qstrlen(texto), texto);
    return l + "\r\n";
}

const QByteArray& Modelo()
{
    static const QByteArray m =
        Linha({{1, "02RETORNO01COBRANCA"}, {27, "00012345678"}, {47, "ZELMORA"}, {77, "021BANESTES"}, {95, "250325"},
               {395, "000001"}}) +
        Linha({{1, "10211222333000181"}, {18, "00012345678"}, {38, "CTRL"}, {63, "1234567890"}, {83, "03"},
               {108, "106090425NF1234"}, {147, "100425"}, {156, "0000015075"}, {174, "010000000000000"},
               {215, "000000000000000000000000000000000000000000000000000000000000000000000000000000"},
               {378, "03010899"}, {395, "000002"}}) +
        Linha({{1, "9"}, {395, "000003"}});
    return m;
}

void Ler(const QByteArray& dados, bool leCedente)
{
    vorq::TVorqBoleto boleto;
    boleto.Banco().setTipoCobranca(vorq::cobBanestes);
    boleto.Cedente().setAgencia(QStringLiteral("123"));
    boleto.Cedente().setConta(QStringLiteral("12345678"));
    boleto.Cedente().setCNPJCPF(QStringLiteral("11222333000181"));
    boleto.LeCedenteRetorno = leCedente;
    QByteArray copia = dados;
    QBuffer b(&copia);
    b.open(QIODevice::ReadOnly);
    try {
        boleto.LerRetorno(&b);
        // What was read must be usable: every title's texts, codes and bar code.
        for (int i = 0; i < boleto.ListadeBoletos().Count(); ++i) {
            const auto& t = boleto.ListadeBoletos()[i];
            (void)t.OcorrenciaOriginal.Descricao();
            (void)boleto.Banco().MontarCampoNossoNumero(t);
            (void)boleto.Banco().MontarCodigoBarras(t);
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
    // Splice into the valid file: the first byte picks the line, the second the offset.
    const QByteArray& modelo = Modelo();
    const int largura = 402;
    const int linhas = int(modelo.size() / largura);
    const int linha = (data[0] >> 1) % linhas;
    const int pos = linha * largura + (data[1] % largura);
    QByteArray emendado = modelo;
    emendado.replace(pos, std::min<qsizetype>(entrada.size() - 2, modelo.size() - pos), entrada.mid(2));
    Ler(emendado, (data[0] & 1) != 0);
    return 0;
}
